/*
 * Checks the settings store against real files in a temporary folder: values round-trip, damaged
 * or wrongly built files are moved aside, and healthy files that cannot be used are left alone
 * while the store runs in memory. A typical test prepares a file, opens the store on it, judges
 * the result through the shared expect helpers, and reopens the file to see what reached the disk.
 * Fixtures the store would not write itself are made by patching bytes or by SQL on a separate
 * connection. Tests that need process limits, another user or a sudden death fork a child, which
 * reports through a pipe.
 */
#include "platform/core/Log.h"
#include "platform/sqlite/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <variant>
#include <vector>

namespace qb {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<std::int32_t, float, std::string>;

// A file that cannot be opened reads as an empty string.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for both reading and writing keeps the present contents, so a few bytes can be patched
// at an offset. That mode fails when the file does not exist, and only then does the second open
// create it.
void writeBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) {
        out.open(file, std::ios::binary | std::ios::out);
    }
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Checked with a connection of its own, so the store's own check on open cannot hide a damaged file.
std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Without the create flag a missing file gives "cannot open", where a newly made empty one
    // would pass as "ok".
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        // A sound file gives the single row "ok", a damaged one gives a row describing the damage,
        // and only the first row is looked at. If the statement could not be prepared, st is null,
        // the step fails and the connection's error text is returned. Either text is copied before
        // the statement and the connection that own it go away.
        result = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                                                : sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    // SQLite usually hands back a connection even when opening fails, so it is closed on both
    // paths.
    sqlite3_close(db);
    return result;
}

// Checks the value through the getter of its own type and also that the key has no value of
// another type: for the float 12.5, getInt must give 0 and getString an empty string.
void expectStored(const SettingsStore& store, const std::string& key, const Value& value) {
    SCOPED_TRACE("key " + key);
    EXPECT_TRUE(store.hasKey(key));
    // The getters of the two other types must read their zero.
    const auto* i = std::get_if<std::int32_t>(&value);
    const auto* f = std::get_if<float>(&value);
    const auto* s = std::get_if<std::string>(&value);
    EXPECT_EQ(store.getInt(key), i != nullptr ? *i : 0);
    // Compared as bits, because a NaN is unequal even to itself, and -0.0F would pass as equal to
    // 0.0F.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(key)),
              std::bit_cast<std::uint32_t>(f != nullptr ? *f : 0.0F));
    EXPECT_EQ(store.getString(key), s != nullptr ? *s : std::string{});
}

// A missing key differs from a stored zero or empty string only in hasKey, which is why that is
// asked as well as the getters.
void expectAbsent(const SettingsStore& store, const std::string& key) {
    SCOPED_TRACE("key " + key);
    EXPECT_FALSE(store.hasKey(key));
    EXPECT_EQ(store.getInt(key), 0);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(key)), 0U);
    EXPECT_EQ(store.getString(key), "");
}

// Picks the setter by the type the variant holds, so one table of cases can drive all three.
void put(SettingsStore& store, const std::string& key, const Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        store.setInt(key, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        store.setFloat(key, *f);
    } else {
        store.setString(key, std::get<std::string>(value));
    }
}

class SqliteSettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "quibbet-store-XXXXXX").string();
        // mkdtemp writes the final name over the Xs in the string itself, so tmpl cannot be const.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code, remove_all does not throw when something cannot be deleted.
        fs::remove_all(dir_, ec);
    }

    // The data folder does not exist at first. The store has to create it, and a test that writes
    // its own file there must create it beforehand.
    [[nodiscard]] std::string path() const { return (dir_ / "data" / "settings.db").string(); }

    // Lists the main files that were set aside, so one bad file counts once even if its log moved
    // with it. The data folder must exist, or the directory iterator throws.
    [[nodiscard]] std::vector<fs::path> movedAside() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir_ / "data")) {
            // Side files travel with their main file under its new name.
            static const std::regex sideFile(".*-(wal|shm|journal)");
            const std::string name = e.path().filename().string();
            if (name.find("corrupt") != std::string::npos && !std::regex_match(name, sideFile)) {
                found.push_back(e.path());
            }
        }
        return found;
    }

    fs::path dir_;
};

TEST_F(SqliteSettingsStoreTest, TypedValuesRoundTripExactlyAndSurviveReopen) {
    // Values that a careless conversion would change: the ends of both number ranges, a NaN with
    // its own payload, and text that is empty, not ASCII or holds a zero byte. That last one is
    // built with its length of 3, since it would otherwise end after "a". One key is SQL that
    // would do harm if it were pasted into a statement.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"setBgmFlag", std::int32_t{1}},
        {"intMin", std::numeric_limits<std::int32_t>::min()},
        {"intMax", std::numeric_limits<std::int32_t>::max()},
        {"recBestScr0", 12.5F},
        {"tenth", 0.1F},
        {"negativeZero", -0.0F},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"floatMax", std::numeric_limits<float>::max()},
        {"nanPayload", std::bit_cast<float>(0x7fc12345U)},
        {"setUUIDmock", std::string("a1b2c3d4e5f60718")},
        {"emptyText", std::string()},
        {"utf8", std::string("Ünïcødé カード 🃏")},
        {"embeddedNul", std::string("a\0b", 3)},
        {"sql'; DROP TABLE settings;--", std::string("it's \"quoted\"")},
        {"ключ", std::int32_t{-7}},
    };
    {
        // This store closes at the end of the block, so the second round of checks reads what is
        // in the file.
        auto store = SqliteSettingsStore::open(path());
        ASSERT_FALSE(store->inMemory());
        for (const auto& [key, value] : cases) {
            put(*store, key, value);
        }
        for (const auto& [key, value] : cases) {
            expectStored(*store, key, value);
        }
        store->save();
    }
    auto reopened = SqliteSettingsStore::open(path());
    for (const auto& [key, value] : cases) {
        expectStored(*reopened, key, value);
    }
}

TEST_F(SqliteSettingsStoreTest, AbsentDeletedAndRetypedKeys) {
    auto store = SqliteSettingsStore::open(path());
    expectAbsent(*store, "recAttCnt");

    store->setInt("recAttCnt", 3);
    store->deleteKey("recAttCnt");
    // Deleting a key that was never there must do no harm.
    store->deleteKey("neverStored");
    expectAbsent(*store, "recAttCnt");

    // A key holds one value of one type: writing another type replaces it.
    store->setFloat("retyped", 9999.0F);
    // expectStored then also proves that the float is gone, as getFloat has to read 0.
    store->setString("retyped", "True");
    expectStored(*store, "retyped", std::string("True"));

    store->setInt("kept", 5);
    store->setInt("gone", 6);
    store->deleteKey("gone");
    // Closes the store, so that the next one starts from the file.
    store.reset();
    auto reopened = SqliteSettingsStore::open(path());
    expectStored(*reopened, "kept", std::int32_t{5});
    expectAbsent(*reopened, "gone");
}

struct BadFileCase {
    const char* name;
    bool damagedTablePage; // else not a database at all
};
// GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class SqliteSettingsStoreBadFileTest : public SqliteSettingsStoreTest,
                                       public ::testing::WithParamInterface<BadFileCase> {};

// Both kinds of damage must end the same way: the bad file keeps its bytes under a new name, the
// log says where it is, and a new file takes writes at the old path.
TEST_P(SqliteSettingsStoreBadFileTest, BadFileIsMovedAsideIntactAndStoreStartsEmpty) {
    std::string staleWal;
    if (GetParam().damagedTablePage) {
        {
            auto store = SqliteSettingsStore::open(path());
            for (int i = 0; i < 300; ++i) {
                store->setInt("recClctCard" + std::to_string(i), 1);
            }
        }
        // Page 2 is the root of the only table; page 1 (the schema) stays readable.
        writeBytes(path(), std::string(4096, '\xff'), 4096);
    } else {
        fs::create_directories(fs::path(path()).parent_path());
        std::string garbage;
        // Gives 11, 48, 85 and so on, wrapping at 256, so the eighth byte is 270 - 256 = 14. An
        // SQLite file begins with the letter S, which is 83, so this cannot pass for one.
        for (int i = 0; i < 3000; ++i) {
            garbage += static_cast<char>((i * 37 + 11) % 256);
        }
        writeBytes(path(), garbage);
        // A log left under the old name would lie beside the new database, which it does not
        // belong to, so it has to move along with its file.
        staleWal = "stale log bytes";
        writeBytes(path() + "-wal", staleWal);
    }
    // Taken after the damage and before the store opens the file, to compare with the moved one.
    const std::string badBytes = readBytes(path());

    LogCapture log;
    auto store = SqliteSettingsStore::open(path());

    const auto moved = movedAside();
    // Asserted, because the checks below index the first entry.
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_TRUE(
        std::regex_match(moved[0].filename().string(), std::regex(R"(settings\.db\.corrupt-\d{8}-\d{6})")))
        << moved[0];
    EXPECT_EQ(readBytes(moved[0]), badBytes);
    // Empty in the damaged page case, which puts no log of its own beside the file.
    if (!staleWal.empty()) {
        EXPECT_EQ(readBytes(moved[0].string() + "-wal"), staleWal);
    }
    EXPECT_TRUE(log.contains(moved[0].string()));

    EXPECT_FALSE(store->inMemory());
    expectAbsent(*store, "recClctCard0");
    store->setInt("recClctCard0", 1);
    // The new file must be a lasting one, so it is closed, read by another store and then checked
    // on a separate connection.
    store.reset();
    expectStored(*SqliteSettingsStore::open(path()), "recClctCard0", std::int32_t{1});
    EXPECT_EQ(integrityOf(path()), "ok");
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SqliteSettingsStoreBadFileTest,
                         ::testing::Values(BadFileCase{"NotADatabase", false},
                                           BadFileCase{"DamagedTablePage", true}),
                         [](const ::testing::TestParamInfo<BadFileCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(SqliteSettingsStoreTest, UncreatableFolderFallsBackToMemory) {
    // A regular file standing where a folder is needed stops root as well, which a folder's mode
    // would not.
    const fs::path blocker = dir_ / "blocker";
    writeBytes(blocker, "a file where a folder should be");

    LogCapture log;
    auto store = SqliteSettingsStore::open((blocker / "settings.db").string());

    EXPECT_TRUE(store->inMemory());
    EXPECT_TRUE(log.contains("in memory"));
    store->setString("setUUIDmock", "abc");
    // Saving must also be harmless when there is no file behind the store.
    store->save();
    expectStored(*store, "setUUIDmock", std::string("abc"));
    EXPECT_EQ(readBytes(blocker), "a file where a folder should be");
}

// A locked file is busy and not broken, so the store has to leave it where it is and work in
// memory.
TEST_F(SqliteSettingsStoreTest, FileLockedByAnotherProcessIsNotMovedAside) {
    fs::create_directories(fs::path(path()).parent_path());
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &holder), SQLITE_OK);
    // The exclusive transaction stays open until the COMMIT below, so the store meets the lock for
    // the whole of its opening. The holder is a second connection in this process, and SQLite
    // keeps those apart by its locks too.
    ASSERT_EQ(sqlite3_exec(holder, "CREATE TABLE other(x); BEGIN EXCLUSIVE; INSERT INTO other VALUES(1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    LogCapture log;
    auto store = SqliteSettingsStore::open(path());

    EXPECT_TRUE(store->inMemory());
    EXPECT_TRUE(movedAside().empty());
    EXPECT_TRUE(log.contains("in memory"));
    // The holder's own work must still go through after the store has tried the file.
    EXPECT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    EXPECT_EQ(integrityOf(path()), "ok");
}

// Runs SQL on a connection of the test's own (building fixtures the store would never write).
void execOn(const std::string& path, const std::string& sql) {
    // An ASSERT leaves the function with a plain return, so a helper using it has to return void.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err != nullptr ? err : "") << " in " << sql;
    sqlite3_free(err);
    sqlite3_close(db);
}

// The settings table keeps a float as the integer with the same bits, so fixtures written in SQL
// need it in that form: 1.0F becomes 1065353216.
std::string floatBits(float f) {
    return std::to_string(std::bit_cast<std::uint32_t>(f));
}

// A store of a game that has been played: a best time, a collection, an identifier; closed cleanly.
void writePlayedStore(const std::string& path) {
    // The store closes when the function returns, and callers count on that when they read the
    // file's bytes straight afterwards.
    auto store = SqliteSettingsStore::open(path);
    store->setFloat("recBestScr0", 9.13F);
    store->setString("setUUIDmock", "a1b2c3d4e5f60718");
    for (int i = 0; i < 40; ++i) {
        store->setInt("recClctCard" + std::to_string(i), 1);
    }
}

// Conditions under which a healthy file cannot be written. Root writes through file modes, so where the
// test runs as root the store is opened by a child process that runs as an ordinary user.
struct Trouble {
    // The defaults describe a file without trouble, so each case names only what differs, up to
    // the last member it has to set.
    const char* name;
    mode_t fileMode = 0644;
    mode_t folderMode = 0755;
    bool othersFile = false;     // the file belongs to another user (made with root's help)
    bool fullFromStart = false;  // no file may grow by a byte
    bool fillsDuringRun = false; // as above, from after the store was opened
    // Whether the child can read the stored values at all; if not, it must see zeros.
    bool readable = true;
};
void PrintTo(const Trouble& t, std::ostream* os) {
    *os << t.name;
}

class SqliteSettingsStoreTroubleTest : public SqliteSettingsStoreTest,
                                       public ::testing::WithParamInterface<Trouble> {};

// What the child saw, one line: in memory, best time (bits), best time after a write, error lines, store
// lines.
std::string openInChild(const std::string& path, const Trouble& t, uid_t runAs) {
    // A child is needed because a process that has given up root cannot take it back, and a file
    // size limit would hamper the tests that follow.
    int fds[2];
    if (pipe(fds) != 0) {
        return "no pipe";
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::ostringstream out;
        // The groups go first and the user last, because after setuid the process may no longer
        // change its groups.
        if (runAs != 0 && (setgroups(0, nullptr) != 0 || setgid(runAs) != 0 || setuid(runAs) != 0)) {
            // The caller knows a skip by this prefix and hands the rest on as the reason.
            out << "skip: this system lets root not become user " << runAs;
        } else if (::access(fs::path(path).parent_path().c_str(), X_OK) != 0) {
            out << "skip: user " << runAs << " cannot reach the test's folder " << path;
        } else {
            // A file that would grow past the limit gets EFBIG instead, as it gets ENOSPC from a full disk.
            const rlimit none{0, RLIM_INFINITY};
            // By default this signal would kill the child at the first write past the limit,
            // before the store could see an error.
            std::signal(SIGXFSZ, SIG_IGN);
            if (t.fullFromStart) {
                setrlimit(RLIMIT_FSIZE, &none);
            }
            // Set up before the store opens, so that the lines written while opening are counted
            // too.
            LogCapture log;
            auto store = SqliteSettingsStore::open(path);
            // The store has its file by now, so the trouble first shows at the write below.
            if (t.fillsDuringRun) {
                setrlimit(RLIMIT_FSIZE, &none);
            }
            const float before = store->getFloat("recBestScr0");
            store->setFloat("recBestScr0", 5.25F);
            // Asked only after the write, since a disk that fills during the run sends the store
            // into memory no earlier than that.
            out << store->inMemory() << " " << std::bit_cast<std::uint32_t>(before) << " "
                << std::bit_cast<std::uint32_t>(store->getFloat("recBestScr0")) << " " << log.errorCount()
                << " " << log.count("Settings store");
        }
        const std::string text = out.str();
        // The file size limit does not hold for a pipe, so the report gets out even in the full
        // disk cases.
        const ssize_t sent = write(fds[1], text.data(), text.size());
        // Ends the child here, before it can return into its copy of the test program and run on
        // as a second one.
        _exit(sent == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    // While the parent held its own copy of the writing end, the read loop would never see the end
    // of the data.
    close(fds[1]);
    std::string text;
    char buf[256];
    ssize_t got = 0;
    // Runs until the child's end closes. An interrupted read returns -1, which the max turns into
    // 0 so that nothing is appended, and the loop goes round again.
    while ((got = read(fds[0], buf, sizeof buf)) > 0 || (got < 0 && errno == EINTR)) {
        text.append(buf, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return text;
}

// Leaves the file intact under each trouble, checks what the child could still read and write,
// then removes the trouble and expects the values of the played store back.
TEST_P(SqliteSettingsStoreTroubleTest, HealthyFileIsNeverMovedAsideAndItsValuesStayInUse) {
    const Trouble& t = GetParam();
    const bool root = getuid() == 0;
    if (t.othersFile && !root) {
        GTEST_SKIP() << "a file of another user can only be made as root";
    }
    writePlayedStore(path());
    const std::string bytes = readBytes(path());
    const fs::path folder = fs::path(path()).parent_path();
    // The child's user: nobody, where root would write through the modes; a full disk stops root as well.
    const uid_t user = root && (t.fileMode != 0644 || t.folderMode != 0755 || t.othersFile) ? 65534 : 0;
    // A user of 0 means the child stays who it is, which also covers a run without root, where the
    // modes work on their own.
    if (user != 0) {
        // mkdtemp makes its folder for the owner alone, so the other user could not even pass
        // through it.
        fs::permissions(dir_, fs::perms(0755));
        ASSERT_EQ(chown(folder.c_str(), user, user), 0);
        // The folder goes to the child's user even when the file stays root's. Renaming the file
        // would therefore be allowed, and the store must still not do it.
        const uid_t fileOwner = t.othersFile ? 0 : user;
        ASSERT_EQ(chown(path().c_str(), fileOwner, fileOwner), 0);
    }
    ASSERT_EQ(chmod(path().c_str(), t.fileMode), 0);
    ASSERT_EQ(chmod(folder.c_str(), t.folderMode), 0);

    const std::string report = openInChild(path(), t, user);
    if (report.rfind("skip: ", 0) == 0) {
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        // Drops the six characters of "skip: ".
        GTEST_SKIP() << report.substr(6);
    }
    std::istringstream seen(report);
    bool inMemory = false;
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    int errors = -1;
    int storeLines = -1;
    seen >> inMemory >> before >> after >> errors >> storeLines;
    // A child that died early or could not report leaves fewer than five numbers, which fails here
    // and not as a puzzling wrong value.
    ASSERT_FALSE(seen.fail()) << seen.str();

    EXPECT_TRUE(inMemory);
    EXPECT_EQ(before, std::bit_cast<std::uint32_t>(t.readable ? 9.13F : 0.0F));
    // The run goes on with what it wrote.
    EXPECT_EQ(after, std::bit_cast<std::uint32_t>(5.25F));
    // Said once, as one error line (an opened file also says which it uses).
    EXPECT_EQ(errors, 1);
    // The disk that fills during the run gives two lines, one from opening the file and one for
    // the failure. In the other cases the failure is the only one.
    EXPECT_EQ(storeLines, t.fillsDuringRun ? 2 : 1);

    // The folder must be writable again for the later store and for the clean-up, which deletes
    // the file in it.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(path().c_str(), 0644), 0);
    // EXPECT_EQ would print both files in full on a mismatch.
    EXPECT_TRUE(readBytes(path()) == bytes) << "the file changed";
    EXPECT_TRUE(movedAside().empty());
    // Nothing lost: once the trouble is gone the next start has every value.
    auto later = SqliteSettingsStore::open(path());
    EXPECT_FALSE(later->inMemory());
    expectStored(*later, "recBestScr0", 9.13F);
    expectStored(*later, "setUUIDmock", std::string("a1b2c3d4e5f60718"));
    expectStored(*later, "recClctCard39", std::int32_t{1});
}

// The values follow the members of Trouble in order. DiskFullAtStart, for example, keeps modes
// 0644 and 0755, sets othersFile to false and fullFromStart to true, and leaves the rest at their
// defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteSettingsStoreTroubleTest,
    ::testing::Values(Trouble{"ReadOnlyFile", 0444}, Trouble{"ReadOnlyFolder", 0644, 0555},
                      Trouble{"AnotherUsersFile", 0644, 0755, true},
                      Trouble{"AnotherUsersUnreadableFile", 0600, 0755, true, false, false, false},
                      Trouble{"DiskFullAtStart", 0644, 0755, false, true},
                      Trouble{"DiskFillsDuringRun", 0644, 0755, false, false, true}),
    [](const ::testing::TestParamInfo<Trouble>& p) { return std::string(p.param.name); });

// Files that pass a quick check and open, but in which writes would not stick.
struct WrongFormCase {
    const char* name;
    std::string sql; // run on the played store's file, or on a new file where it builds its own settings
    // If false, the SQL creates the file and the whole of its contents.
    bool fromPlayedStore;
    // Whether the values can be carried into the new file. If not, the new file starts empty.
    bool keepsValues;
};
void PrintTo(const WrongFormCase& c, std::ostream* os) {
    *os << c.name;
}

class SqliteSettingsStoreWrongFormTest : public SqliteSettingsStoreTest,
                                         public ::testing::WithParamInterface<WrongFormCase> {};

// Such a file is set aside like a damaged one, but what can be read from it is carried over. The
// test then writes to the new file and reopens it to see that the writes last.
TEST_P(SqliteSettingsStoreWrongFormTest, IsMovedAsideAndWritesStickInTheNewFile) {
    const WrongFormCase& c = GetParam();
    fs::create_directories(fs::path(path()).parent_path());
    if (c.fromPlayedStore) {
        writePlayedStore(path());
    }
    execOn(path(), c.sql);
    // This case's SQL first moves the log into the main file, so that both keys can be found in
    // its bytes. Each key is 13 bytes long, so swapping them shifts nothing, and both hold 1, so
    // the expected values stay the same.
    if (std::string(c.name) == "RowsOutOfKeyOrder") {
        // Two keys of one length trade places inside their page: every page still looks sound.
        std::string bytes = readBytes(path());
        const auto a = bytes.find("recClctCard10");
        const auto b = bytes.find("recClctCard20");
        ASSERT_NE(a, std::string::npos);
        ASSERT_NE(b, std::string::npos);
        bytes.replace(a, 13, "recClctCard20");
        bytes.replace(b, 13, "recClctCard10");
        writeBytes(path(), bytes);
    }
    // Read after all the tampering, so that it is what the moved file must still hold.
    const std::string bad = readBytes(path());

    LogCapture log;
    auto store = SqliteSettingsStore::open(path());
    const auto moved = movedAside();
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_TRUE(readBytes(moved[0]) == bad) << "the moved file changed";
    EXPECT_FALSE(store->inMemory());
    EXPECT_EQ(log.errorCount(), 1);
    if (c.keepsValues) {
        // The last write of each key is the one carried over.
        expectStored(*store, "recBestScr0", 9.13F);
        // The table without its key holds this one twice, first as 0 and then as 1, just as the
        // best time is there as 9999 and then 9.13. Reading 1 here shows that the later row won.
        expectStored(*store, "recClctCard10", std::int32_t{1});
    } else {
        expectAbsent(*store, "recBestScr0");
    }
    // Two writes of one key, because a table that does not keep its keys unique could end up with
    // a row for each. After reopening, only the second value may be read.
    store->setFloat("recBestScr0", 8.5F);
    store->setFloat("recBestScr0", 7.25F);
    store.reset();
    auto reopened = SqliteSettingsStore::open(path());
    expectStored(*reopened, "recBestScr0", 7.25F);
    // Still one: the new file has the right form, so opening it again sets nothing aside.
    EXPECT_EQ(movedAside().size(), 1U);
}

// In these rows kind 1 is an integer and kind 2 a float, whose bits stand in ival. The view offers
// the same four columns but cannot take an INSERT, and its values are not expected to be carried
// over.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteSettingsStoreWrongFormTest,
    ::testing::Values(
        WrongFormCase{
            "TableWithoutItsKey",
            "CREATE TABLE settings(key TEXT NOT NULL, kind INTEGER NOT NULL, ival INTEGER, sval TEXT);"
            "INSERT INTO settings VALUES('recBestScr0', 2, " +
                floatBits(9999.0F) +
                ", NULL), ('recClctCard10', 1, 0, NULL);"
                "INSERT INTO settings VALUES('recBestScr0', 2, " +
                floatBits(9.13F) + ", NULL), ('recClctCard10', 1, 1, NULL);",
            false, true},
        WrongFormCase{"RowsOutOfKeyOrder", "PRAGMA wal_checkpoint(TRUNCATE)", true, true},
        WrongFormCase{
            "SettingsIsAView",
            "CREATE TABLE kept(k TEXT, v INTEGER); CREATE VIEW settings AS SELECT k AS key, 1 AS kind, "
            "v AS ival, NULL AS sval FROM kept;",
            false, false}),
    [](const ::testing::TestParamInfo<WrongFormCase>& p) { return std::string(p.param.name); });

// The file is in good form apart from its triggers, so the store must use it where it lies and
// still keep them from firing.
TEST_F(SqliteSettingsStoreTest, CodeInsideTheFileNeverRuns) {
    writePlayedStore(path());
    // A trigger that would bend every write. (One that never ends would stop at the allowance below.)
    execOn(path(), "CREATE TABLE seen(key TEXT);"
                   "CREATE TRIGGER bend AFTER INSERT ON settings BEGIN INSERT INTO seen VALUES(new.key);"
                   " UPDATE settings SET ival = 666 WHERE key = new.key; END;"
                   "CREATE TRIGGER undo AFTER DELETE ON settings BEGIN INSERT INTO settings VALUES(old.key,"
                   " old.kind, old.ival, old.sval); END;");

    auto store = SqliteSettingsStore::open(path());
    ASSERT_FALSE(store->inMemory());
    // If bend fired, this would read back as 666, and if undo fired, the deleted key below would
    // return.
    store->setInt("setBgmFlag", 1);
    store->deleteKey("recClctCard3");
    expectStored(*store, "setBgmFlag", std::int32_t{1});
    expectAbsent(*store, "recClctCard3");
    expectStored(*store, "recBestScr0", 9.13F);
    store.reset();

    // Looks on a separate connection for traces of bend, which adds a row to seen each time it
    // fires. A SELECT fires no trigger, so looking does not change the count.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM seen", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A check that is cut short says nothing about the file's health, so the store must go into memory
// and leave the file in place.
TEST_F(SqliteSettingsStoreTest, NoStatementRunsPastItsAllowance) {
    {
        auto store = SqliteSettingsStore::open(path());
        for (int i = 0; i < 1000; ++i) {
            store->setInt("recClctCard" + std::to_string(i), 1);
        }
    }
    const std::string bytes = readBytes(path());
    // The check of a thousand keys takes about ten thousand steps.
    {
        LogCapture log;
        // The second argument is the number of steps a statement may take, here about half of what
        // the check needs.
        auto store = SqliteSettingsStore::open(path(), 5000);
        EXPECT_TRUE(store->inMemory());
        EXPECT_TRUE(log.contains("more than 5000 steps"));
        // The check did not finish, so none of the stored values may be in use.
        expectAbsent(*store, "recClctCard0");
    }
    EXPECT_TRUE(readBytes(path()) == bytes) << "the file changed";
    EXPECT_TRUE(movedAside().empty());
    // With the default allowance the same file opens, down to its last key.
    auto store = SqliteSettingsStore::open(path());
    EXPECT_FALSE(store->inMemory());
    expectStored(*store, "recClctCard999", std::int32_t{1});
}

// SQLite's unix file layer takes paths of up to 512 bytes and keeps room for "-journal" in them.
TEST_F(SqliteSettingsStoreTest, PathTooLongForSqliteIsSaidClearly) {
    // Links are resolved first, so that the length counted here is that of the path SQLite ends up
    // with.
    const std::string base = fs::canonical(dir_).string() + "/";
    const std::string file = "settings.db";
    // "-journal" is 8 bytes, so 504 comes to exactly 512 and 505 is one too many.
    for (const std::size_t length : {std::size_t{504}, std::size_t{505}}) {
        SCOPED_TRACE(length);
        std::string middle;
        // Fills the gap with folder names, each costing its length and a slash. A need of 450
        // gives names of 200, 200 and 47 letters. A need of 203 gives 200 and then 1, so a lone
        // byte that would mean an empty name is never left over.
        for (std::size_t need = length - base.size() - file.size(); need > 0;) {
            const std::size_t part = need > 202 ? 200 : need - 1; // never an empty name
            // 504 leaves 10 when divided by 26 and 505 leaves 11, so the two paths use the letters
            // k and l and share none of these folders.
            middle += std::string(part, static_cast<char>('a' + length % 26)) + "/";
            need -= part + 1;
        }
        const std::string longPath = base + middle + file;
        ASSERT_EQ(longPath.size(), length);
        LogCapture log;
        auto store = SqliteSettingsStore::open(longPath);
        // Writing before the checks brings in the side files, whose names are longer than the path
        // itself.
        store->setInt("setBgmFlag", 1);
        const bool fits = length == 504;
        EXPECT_EQ(store->inMemory(), !fits);
        EXPECT_EQ(log.contains(
                      "its path is 505 bytes long, and SQLite opens no file whose path is longer than 504"),
                  !fits);
        EXPECT_EQ(log.errorCount(), fits ? 0 : 1);
    }
}

// In xdg, no value means that the variable is unset, which is a different case from one that is
// set but empty.
struct DefaultPathCase {
    std::string overrideDir;
    std::optional<std::string> xdg;
    std::string expected;
};

// An override is used as it is, without a quibbet folder under it. A data folder from the
// environment counts only if it is an absolute path, so relative, empty and unset ones all lead to
// the home folder.
TEST(SqliteSettingsStoreDefaultPath, FollowsOverrideThenXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings at once, because the pointers from getenv may no longer hold after
    // setenv.
    const std::optional<std::string> savedXdg =
        oldXdg != nullptr ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> savedHome =
        oldHome != nullptr ? std::optional<std::string>(oldHome) : std::nullopt;
    setenv("HOME", "/home/kid", 1);

    const std::vector<DefaultPathCase> cases = {
        {"/opt/run", "/xdg", "/opt/run/settings.db"},
        {"", "/xdg", "/xdg/quibbet/settings.db"},
        {"", "relative/xdg", "/home/kid/.local/share/quibbet/settings.db"},
        {"", "", "/home/kid/.local/share/quibbet/settings.db"},
        {"", std::nullopt, "/home/kid/.local/share/quibbet/settings.db"},
    };
    for (const auto& c : cases) {
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(SqliteSettingsStore::defaultPath(c.overrideDir), c.expected)
            << "xdg " << c.xdg.value_or("unset");
    }

    // The environment belongs to the whole process, so later tests must find it as it was, with an
    // unset variable unset again.
    for (const auto& [name, saved] : {std::pair{"XDG_DATA_HOME", savedXdg}, std::pair{"HOME", savedHome}}) {
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
}

// The crash test's writer: the value of key n is derived from n, and its type cycles through all three.
std::string crashKey(int n) {
    // The value can be worked out from n alone, so the parent can check a key without being told
    // what the child wrote.
    return "k" + std::to_string(n);
}
Value crashValue(int n) {
    // For example, 3 gives the integer 100, 4 the float 4/3, and 5 the text "v5 ✓".
    switch (n % 3) {
    case 0:
        return std::int32_t{n * 31 + 7};
    case 1:
        return static_cast<float>(n) / 3.0F;
    default:
        return "v" + std::to_string(n) + " ✓";
    }
}

// Writes without end, so the child stops only when it is killed or when a report cannot be sent
// whole.
[[noreturn]] void runWriter(const std::string& path, int first, int reportFd) {
    auto store = SqliteSettingsStore::open(path);
    for (int n = first;; ++n) {
        put(*store, crashKey(n), crashValue(n));
        // Holds the newest key's number, so that the parent can see how far the writer got beyond
        // its last report.
        store->setInt("last", n);
        // Reported only once both writes have returned.
        if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
            _exit(1);
        }
    }
}

// Reads whole reports until `want` of them arrived (0 = until the writer is gone).
void readReports(int fd, std::vector<int>& reports, std::size_t want) {
    // Keeps the bytes of a report that has arrived only in part. With an int of 4 bytes, a read of
    // 10 gives two reports and leaves 2 bytes for the next read.
    std::string pending;
    // One read can bring many reports, so more than want may be returned.
    while (want == 0 || reports.size() < want) {
        char buf[256];
        const ssize_t got = read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return;
        }
        pending.append(buf, static_cast<std::size_t>(got));
        while (pending.size() >= sizeof(int)) {
            int n = 0;
            // Copied byte by byte, since the characters in a string need not be aligned for an
            // int.
            std::copy_n(pending.data(), sizeof n, reinterpret_cast<char*>(&n));
            reports.push_back(n);
            pending.erase(0, sizeof n);
        }
    }
}

TEST_F(SqliteSettingsStoreTest, KilledWriterLosesNoReportedWrite) {
    // Shown in the trace of a failure, so that the same random choices can be made again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // At least one report comes before the kill, because the checks below use the last one.
    std::uniform_int_distribution<std::size_t> reportsBeforeKill(1, 12);
    std::uniform_int_distribution<int> extraMicros(0, 3000);

    // The first number not yet reported. The file lives on from round to round, so each writer
    // carries on where the reports ended.
    int next = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // Does not return, so the child never reaches the parent's code below.
            runWriter(path(), next, fds[1]);
        }
        // If it stayed open, the reading that waits for the writer's end would wait forever.
        close(fds[1]);

        std::vector<int> reports;
        readReports(fds[0], reports, reportsBeforeKill(rng));
        // Up to 3 milliseconds more, so that the kill can fall anywhere within a write.
        usleep(static_cast<useconds_t>(extraMicros(rng)));
        kill(pid, SIGKILL);
        // Reports still in the pipe at the kill count too, since their writes had already
        // returned.
        readReports(fds[0], reports, 0);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A writer that ended by itself would leave nothing for this test to prove.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended early: " << status;
        ASSERT_FALSE(reports.empty());

        EXPECT_EQ(integrityOf(path()), "ok");
        LogCapture log;
        auto store = SqliteSettingsStore::open(path());
        ASSERT_FALSE(store->inMemory());
        EXPECT_FALSE(log.contains("unusable"));
        EXPECT_TRUE(movedAside().empty());
        // Starts from 0, so that the writes of all earlier rounds are checked again after each
        // kill.
        for (int n = 0; n <= reports.back(); ++n) {
            expectStored(*store, crashKey(n), crashValue(n));
        }
        // The write after the last report may or may not have landed, but nothing before it is lost.
        const int last = store->getInt("last");
        EXPECT_TRUE(last == reports.back() || last == reports.back() + 1) << last << " vs " << reports.back();
        // A write that landed without its report is done again in the next round, with the same
        // key and the same value, so it does no harm.
        next = reports.back() + 1;
        // Later rounds would build on the same file and only repeat the failure.
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace qb
