// The settings store's batch: its writes reach the disk with one sync instead of one each, writes outside a
// batch are synced before they return, and a batch whose commit fails keeps its values for the run. Syncs
// are counted by a file system shim under SQLite.
#include "platform/sqlite/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace qb {
namespace {

namespace fs = std::filesystem;

// SQLite's own file system, with every sync counted and, when asked, failed.
struct SyncCounter {
    static inline int syncs = 0;
    static inline bool failing = false;

    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods io{};

    static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static void install() {
        if (real != nullptr) {
            return;
        }
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "sync-counter";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
            auto* file = reinterpret_cast<File*>(f);
            file->real = reinterpret_cast<sqlite3_file*>(file + 1);
            const int rc = real->xOpen(real, name, file->real, flags, out);
            file->base.pMethods = rc == SQLITE_OK ? &io : nullptr;
            return rc;
        };
        io.iVersion = 3;
        io.xClose = [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); };
        io.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return inner(f)->pMethods->xRead(inner(f), b, n, o);
        };
        io.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return inner(f)->pMethods->xWrite(inner(f), b, n, o);
        };
        io.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            return inner(f)->pMethods->xTruncate(inner(f), n);
        };
        io.xSync = [](sqlite3_file* f, int flags) {
            ++syncs;
            return failing ? SQLITE_IOERR_FSYNC : inner(f)->pMethods->xSync(inner(f), flags);
        };
        io.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return inner(f)->pMethods->xFileSize(inner(f), n);
        };
        io.xLock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); };
        io.xUnlock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); };
        io.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return inner(f)->pMethods->xCheckReservedLock(inner(f), r);
        };
        io.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return inner(f)->pMethods->xFileControl(inner(f), op, a);
        };
        io.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
        io.xDeviceCharacteristics = [](sqlite3_file* f) {
            return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
        };
        io.xShmMap = [](sqlite3_file* f, int i, int n, int w, void volatile** p) {
            return inner(f)->pMethods->xShmMap(inner(f), i, n, w, p);
        };
        io.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
            return inner(f)->pMethods->xShmLock(inner(f), o, n, fl);
        };
        io.xShmBarrier = [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
        io.xShmUnmap = [](sqlite3_file* f, int d) { return inner(f)->pMethods->xShmUnmap(inner(f), d); };
        io.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return inner(f)->pMethods->xFetch(inner(f), o, n, p);
        };
        io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return inner(f)->pMethods->xUnfetch(inner(f), o, p);
        };
        sqlite3_vfs_register(&vfs, 1);
    }
};

class SettingsBatch : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { SyncCounter::install(); }
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quibbet-batch-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        SyncCounter::syncs = 0;
        SyncCounter::failing = false;
    }
    void TearDown() override {
        SyncCounter::failing = false;
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    [[nodiscard]] std::string file() const { return (dir / "settings.db").string(); }
    fs::path dir;
};

// As a first start does: a new file, then every default.
TEST_F(SettingsBatch, ANewFileAndItsDefaultsCostOneSync) {
    {
        auto store = SqliteSettingsStore::open(file());
        store->beginBatch();
        for (int i = 0; i < 56; ++i) {
            store->setInt("recClctCard" + std::to_string(i), i);
        }
        store->setString("setUUIDmock", "abc");
        store->save();
        EXPECT_EQ(store->getInt("recClctCard55"), 55); // the batch's writes read back before its end
        EXPECT_EQ(SyncCounter::syncs, 0);
        store->endBatch();
        EXPECT_EQ(SyncCounter::syncs, 1);
        EXPECT_FALSE(store->inMemory());
    }
    const auto again = SqliteSettingsStore::open(file());
    EXPECT_EQ(again->getInt("recClctCard55"), 55);
    EXPECT_EQ(again->getString("setUUIDmock"), "abc");
}

TEST_F(SettingsBatch, AWriteOutsideABatchIsSyncedBeforeItReturns) {
    auto store = SqliteSettingsStore::open(file());
    const int opened = SyncCounter::syncs;
    store->setInt("a", 1);
    EXPECT_EQ(SyncCounter::syncs, opened + 1);
    store->setFloat("b", 2.0F);
    store->deleteKey("a");
    EXPECT_EQ(SyncCounter::syncs, opened + 3);
}

TEST_F(SettingsBatch, ABatchThatCannotBeSyncedKeepsItsValuesForTheRun) {
    auto store = SqliteSettingsStore::open(file());
    store->setInt("before", 7);
    store->beginBatch();
    store->setInt("recBestScr0", 9999);
    store->setString("setUUIDmock", "abc");
    store->deleteKey("before");
    SyncCounter::failing = true;
    store->endBatch();
    EXPECT_TRUE(store->inMemory());
    EXPECT_EQ(store->getInt("recBestScr0"), 9999);
    EXPECT_EQ(store->getString("setUUIDmock"), "abc");
    EXPECT_FALSE(store->hasKey("before"));
}

} // namespace
} // namespace qb
