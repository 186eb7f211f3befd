// The settings file: any bytes as the store's file (and, after a marker, as its write-ahead log) must open,
// by using it or by moving it aside, and then keep what is written to it, across a reopen too.
#include "FuzzApp.h"
#include "FuzzInput.h"

#include "platform/core/Log.h"
#include "platform/sqlite/SqliteSettingsStore.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using namespace qb;

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void expectKept(const SettingsStore& store, const char* when) {
    if (store.getInt("recClctCard3") != 1 || store.getFloat("recBestScr0") != 12.5F ||
        store.getString("setUUIDmock") != "abcdefghijklmnop") {
        fuzz::fail(std::string("a returned write is not there ") + when);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = fs::path(fuzz::FuzzApp::scratchDir()) / "store";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const fs::path file = dir / "settings.db";
    const auto parts = fuzz::FuzzInput(data, size).split("QBWAL|", 2);
    writeFile(file, parts[0]);
    if (parts.size() > 1) {
        writeFile(dir / "settings.db-wal", parts[1]);
    }
    bool inMemory = false;
    {
        auto store = SqliteSettingsStore::open(file.string());
        inMemory = store->inMemory();
        // Whatever the file held, reading is safe and writing takes.
        (void)store->getInt("recClctCard0");
        (void)store->getFloat("recBestScr1");
        (void)store->getString("setUUIDmock");
        (void)store->hasKey("setBgmFlag");
        store->setInt("recClctCard3", 1);
        store->setFloat("recBestScr0", 12.5F);
        store->setString("setUUIDmock", "abcdefghijklmnop");
        store->deleteKey("recAttCnt");
        expectKept(*store, "at once");
        store->save();
    }
    if (!inMemory) {
        auto again = SqliteSettingsStore::open(file.string());
        if (again->inMemory()) {
            fuzz::fail("a file the store wrote could not be opened again");
        }
        expectKept(*again, "after a reopen");
    }
    fs::remove_all(dir, ec);
    return 0;
}
