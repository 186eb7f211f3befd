/*
 * Checks what a start of the app does to the stored records: missing keys get defaults, stored
 * values survive, and a content folder with too few card faces is refused. The record tests put
 * values into the fixture's settings before startApp and read them back afterwards, so that order
 * matters.
 */
#include "GameFixture.h"

#include "app/GameSetup.h"
#include "platform/services/SettingsStore.h"
#include "shell/DataMng.h"

#include <string>
#include <vector>

namespace qb::test {
namespace {

using Records = GameFixture;

TEST_F(Records, FirstStartWritesEveryDefaultAndTheIdentityList) {
    startApp();
    frames(1);
    const auto n = static_cast<int>(DataMng::clctCards.size());
    // The number of faces drives every loop below; with too few of them the checks would prove
    // little.
    ASSERT_GE(n, DataMng::minimumFaces);
    EXPECT_FLOAT_EQ(settings.getFloat("recBestScr0"), 9999.0F);
    EXPECT_FLOAT_EQ(settings.getFloat("recBestScr1"), 9999.0F);
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(settings.hasKey("recClctCard" + std::to_string(i))) << i;
        EXPECT_EQ(settings.getInt("recClctCard" + std::to_string(i)), 0);
        EXPECT_EQ(DataMng::cardNo[static_cast<std::size_t>(i)], i);
    }
    // The defaults end with the last face: for n faces the keys run from 0 to n - 1.
    EXPECT_FALSE(settings.hasKey("recClctCard" + std::to_string(n)));
    EXPECT_EQ(DataMng::mng->cardCnt, n);
    EXPECT_TRUE(settings.hasKey("setBgmFlag"));
    EXPECT_EQ(settings.getInt("setBgmFlag"), 0);
    EXPECT_EQ(settings.getString("setUUIDmock").size(), 16U);
    // Faces in file-name order, the same on every run.
    for (int i = 1; i < n; ++i) {
        // A strict comparison, so two faces with the same name fail as well.
        EXPECT_LT(DataMng::clctCards[static_cast<std::size_t>(i - 1)]->name,
                  DataMng::clctCards[static_cast<std::size_t>(i)]->name);
    }
}

TEST_F(Records, ALaterStartKeepsEveryStoredValue) {
    settings.setFloat("recBestScr0", 12.5F);
    settings.setInt("recClctCard3", 1);
    settings.setInt("recClctCard999", 1); // a face that no longer exists
    startApp();
    EXPECT_FLOAT_EQ(settings.getFloat("recBestScr0"), 12.5F);
    // Defaults are filled in key by key: score 0 was stored and stays 12.5, score 1 was missing
    // and gets 9999.
    EXPECT_FLOAT_EQ(settings.getFloat("recBestScr1"), 9999.0F);
    EXPECT_EQ(settings.getInt("recClctCard3"), 1);
    EXPECT_EQ(settings.getInt("recClctCard4"), 0);
    EXPECT_EQ(settings.getInt("recClctCard999"), 1);
}

TEST_F(Records, TooFewFacesRefuseToStartNamingTheFolderAndTheCount) {
    EngineServices services;
    services.settings = &settings;
    Engine e(services, 1);
    e.setContentDir("/somewhere/content");
    // One face short of the minimum, so the message has to give minimumFaces - 1 as the count.
    for (int i = 0; i < DataMng::minimumFaces - 1; ++i) {
        e.images().add("Cards/" + std::to_string(100 + i) + "@2x", 200, 260);
    }
    std::vector<std::string> errors;
    EXPECT_FALSE(prepareGame(e, std::string(QUIBBET_TEST_SOURCE_DIR) + "/content/config.json", errors));
    ASSERT_FALSE(errors.empty());
    const std::string& msg = errors.back();
    EXPECT_NE(msg.find("/somewhere/content/Cards"), std::string::npos) << msg;
    EXPECT_NE(msg.find(std::to_string(DataMng::minimumFaces - 1)), std::string::npos) << msg;

    e.images().add("Cards/999@2x", 200, 260);
    errors.clear();
    // One more face reaches the minimum exactly. The return value is left unchecked, since only
    // complaints about the Cards folder matter here.
    prepareGame(e, std::string(QUIBBET_TEST_SOURCE_DIR) + "/content/config.json", errors);
    for (const auto& m : errors) {
        EXPECT_EQ(m.find("/Cards"), std::string::npos) << m;
    }
}

} // namespace
} // namespace qb::test
