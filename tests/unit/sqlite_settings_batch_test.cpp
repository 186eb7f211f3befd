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
    int syncs = 0;
    // While this is set, xSync reports SQLITE_IOERR_FSYNC without reaching the real file, and the
    // call still counts in syncs.
    bool failing = false;

    // SQLite hands out one block of szOsFile bytes for each open file and knows it as a
    // sqlite3_file. So base has to come first for the casts to hold, and the real file's own
    // object lies in the same block, right behind this struct.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods io{};

    // The one shim of the process: SQLite keeps a pointer to it.
    static SyncCounter& the() {
        static SyncCounter counter;
        return counter;
    }

    static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    // Starts from a copy of the default file system, so that whatever is not replaced here works
    // as before. The shim becomes the default itself, so without the guard a second call would
    // find the shim, take it for the real one, and xOpen would call itself without end.
    static void install() {
        SyncCounter& c = the();
        if (c.real != nullptr) {
            return;
        }
        c.real = sqlite3_vfs_find(nullptr);
        c.vfs = *c.real;
        c.vfs.zName = "sync-counter";
        // Room for both objects: if File took 16 bytes and the real file 120, SQLite would set
        // aside 136, and the real one would start at byte 16.
        c.vfs.szOsFile = static_cast<int>(sizeof(File)) + c.real->szOsFile;
        c.vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
            auto* file = reinterpret_cast<File*>(f);
            file->real = reinterpret_cast<sqlite3_file*>(file + 1);
            const int rc = the().real->xOpen(the().real, name, file->real, flags, out);
            // Null methods tell SQLite that the open left nothing to close.
            file->base.pMethods = rc == SQLITE_OK ? &the().io : nullptr;
            return rc;
        };
        // Version 3 promises the shared memory calls, which a write-ahead log needs, and the two
        // fetch calls, so all of them have to be filled in below.
        c.io.iVersion = 3;
        c.io.xClose = [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); };
        c.io.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return inner(f)->pMethods->xRead(inner(f), b, n, o);
        };
        c.io.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return inner(f)->pMethods->xWrite(inner(f), b, n, o);
        };
        c.io.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            return inner(f)->pMethods->xTruncate(inner(f), n);
        };
        c.io.xSync = [](sqlite3_file* f, int flags) {
            ++the().syncs;
            return the().failing ? SQLITE_IOERR_FSYNC : inner(f)->pMethods->xSync(inner(f), flags);
        };
        c.io.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return inner(f)->pMethods->xFileSize(inner(f), n);
        };
        c.io.xLock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); };
        c.io.xUnlock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); };
        c.io.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return inner(f)->pMethods->xCheckReservedLock(inner(f), r);
        };
        c.io.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return inner(f)->pMethods->xFileControl(inner(f), op, a);
        };
        c.io.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
        c.io.xDeviceCharacteristics = [](sqlite3_file* f) {
            return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
        };
        c.io.xShmMap = [](sqlite3_file* f, int i, int n, int w, void volatile** p) {
            return inner(f)->pMethods->xShmMap(inner(f), i, n, w, p);
        };
        c.io.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
            return inner(f)->pMethods->xShmLock(inner(f), o, n, fl);
        };
        c.io.xShmBarrier = [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
        c.io.xShmUnmap = [](sqlite3_file* f, int d) { return inner(f)->pMethods->xShmUnmap(inner(f), d); };
        c.io.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return inner(f)->pMethods->xFetch(inner(f), o, n, p);
        };
        c.io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return inner(f)->pMethods->xUnfetch(inner(f), o, p);
        };
        // The 1 makes the shim the default, so a connection that names no file system goes through
        // it.
        sqlite3_vfs_register(&c.vfs, 1);
    }
};

class SettingsBatch : public ::testing::Test {
  protected:
    // Runs ahead of the first test, because a connection keeps the file system it was opened with.
    static void SetUpTestSuite() { SyncCounter::install(); }
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quibbet-batch-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The counter belongs to the whole process and would otherwise carry over the syncs of the
        // test before.
        SyncCounter::the().syncs = 0;
        SyncCounter::the().failing = false;
    }
    void TearDown() override {
        SyncCounter::the().failing = false;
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
        // From here 56 numbers, one string and a save must leave the count at 0, and endBatch
        // alone brings it to 1.
        store->beginBatch();
        for (int i = 0; i < 56; ++i) {
            store->setInt("recClctCard" + std::to_string(i), i);
        }
        store->setString("setUUIDmock", "abc");
        store->save();
        EXPECT_EQ(store->getInt("recClctCard55"), 55); // the batch's writes read back before its end
        EXPECT_EQ(SyncCounter::the().syncs, 0);
        store->endBatch();
        EXPECT_EQ(SyncCounter::the().syncs, 1);
        EXPECT_FALSE(store->inMemory());
    }
    // The first store is gone by now, so these values can only come from the file.
    const auto again = SqliteSettingsStore::open(file());
    EXPECT_EQ(again->getInt("recClctCard55"), 55);
    EXPECT_EQ(again->getString("setUUIDmock"), "abc");
}

TEST_F(SettingsBatch, AWriteOutsideABatchIsSyncedBeforeItReturns) {
    auto store = SqliteSettingsStore::open(file());
    // Opening may sync as well, so the writes are counted from here: one for setInt, then one each
    // for setFloat and deleteKey, three in all.
    const int opened = SyncCounter::the().syncs;
    store->setInt("a", 1);
    EXPECT_EQ(SyncCounter::the().syncs, opened + 1);
    store->setFloat("b", 2.0F);
    store->deleteKey("a");
    EXPECT_EQ(SyncCounter::the().syncs, opened + 3);
}

TEST_F(SettingsBatch, ABatchThatCannotBeSyncedKeepsItsValuesForTheRun) {
    auto store = SqliteSettingsStore::open(file());
    // Written outside the batch, so it is on disk before the batch deletes it. The deletion must
    // hold in memory too, though the commit that carries it fails.
    store->setInt("before", 7);
    store->beginBatch();
    store->setInt("recBestScr0", 9999);
    store->setString("setUUIDmock", "abc");
    store->deleteKey("before");
    // Switched on only now, so that the commit in endBatch is what meets the failure and not an
    // earlier write.
    SyncCounter::the().failing = true;
    store->endBatch();
    EXPECT_TRUE(store->inMemory());
    EXPECT_EQ(store->getInt("recBestScr0"), 9999);
    EXPECT_EQ(store->getString("setUUIDmock"), "abc");
    EXPECT_FALSE(store->hasKey("before"));
}

} // namespace
} // namespace qb
