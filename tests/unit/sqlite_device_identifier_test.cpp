// The installation's identifier on the desktop's own store: made on the first start, read back on every later
// one.
#include "FakeHttpClient.h"
#include "GameFixture.h"

#include "app/GameSetup.h"
#include "platform/sqlite/SqliteSettingsStore.h"
#include "shell/CmnMng.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qb::test {
namespace {

using DeviceIdentifier = GameFixture;

// Two starts over one data folder, as two runs of the app are: a store opened and closed each time, and a
// different random seed each time (the desktop host seeds from its clock).
TEST_F(DeviceIdentifier, MadeOnceAndReadBackOnTheNextStart) {
    FakeHttpClient server;
    server.answerNormally();
    http = &server;
    std::filesystem::create_directories(info.persistentDataPath);
    const std::string file = info.persistentDataPath + "/settings.db";
    std::vector<std::string> seen;
    for (const std::uint64_t seed : {11U, 12U}) {
        std::unique_ptr<SqliteSettingsStore> disk = SqliteSettingsStore::open(file);
        ASSERT_FALSE(disk->inMemory());
        store = disk.get();
        startApp(seed);
        frames(2);
        seen.push_back(CmnMng::UUID);
        EXPECT_EQ(disk->getString("setUUIDmock"), CmnMng::UUID);
        engine.reset();
        resetGameStatics();
        store = &settings;
    }
    ASSERT_EQ(seen[0].size(), 16U);
    EXPECT_TRUE(std::all_of(seen[0].begin(), seen[0].end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
    })) << seen[0];
    EXPECT_EQ(seen[1], seen[0]);
}

} // namespace
} // namespace qb::test
