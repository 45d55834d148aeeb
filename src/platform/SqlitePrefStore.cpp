#include "platform/SqlitePrefStore.h"

#include "platform/PrefRow.h"
#include "platform/SaveBackups.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace ac {

namespace {

// Past this many distinct keys in one commit interval the whole map is written instead.
constexpr size_t kMaxTrackedKeys = 128;
// How long opening waits for another connection's lock before giving up. Commits never wait: they
// run on the main thread a few times a second, and a commit that finds the file locked is simply
// tried again at the next interval, so a lock held elsewhere costs no frames.
constexpr int kOpenBusyTimeoutMs = 100;
// A small log is folded back into the file often, so a nearly full disk is not filled by the log.
constexpr int kAutoCheckpointPages = 64;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    "name TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), "
    "value) WITHOUT ROWID";
// The objects SQLite keeps for our table; anything else in the file (a trigger, another table, an
// index, a view) is not ours and could change or drop what we write.
constexpr const char* kAutoIndex = "sqlite_autoindex_prefs_1";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO prefs (name, type, value) VALUES (?1, ?2, ?3)";

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

enum class Outcome { Ok, Damaged, Failed };

// Only these codes say something about the file's contents; every other failure (permissions, a
// full disk, a lock held by another process) says nothing against the file, which must then be
// left alone.
Outcome Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return Outcome::Ok;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Outcome::Damaged;
        default:
            return Outcome::Failed;
    }
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    if (text == nullptr)
        return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column)));
}

StoredValue StoredColumn(sqlite3_stmt* s, int column) {
    StoredValue v;
    switch (sqlite3_column_type(s, column)) {
        case SQLITE_INTEGER:
            v.kind = StoredValue::Kind::Integer;
            v.integer = sqlite3_column_int64(s, column);
            break;
        case SQLITE_FLOAT:
            v.kind = StoredValue::Kind::Real;
            v.real = sqlite3_column_double(s, column);
            break;
        case SQLITE_TEXT:
            v.kind = StoredValue::Kind::Text;
            v.text = ColumnText(s, column);
            break;
        case SQLITE_BLOB:
            v.kind = StoredValue::Kind::Blob;
            break;
        default:
            v.kind = StoredValue::Kind::Null;
            break;
    }
    return v;
}

}  // namespace

namespace detail {

// The open database and the statements a commit needs, prepared once.
class SqliteConnection {
public:
    ~SqliteConnection() {
        begin.reset();
        commit.reset();
        rollback.reset();
        upsert.reset();
        checkpoint.reset();
        sqlite3_close_v2(db);
    }

    sqlite3* db = nullptr;
    Statement begin, commit, rollback, upsert, checkpoint;
};

}  // namespace detail

namespace {

using detail::SqliteConnection;

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string why;
    std::unique_ptr<SqliteConnection> connection;
    PrefMap values;
    // One line per dropped row.
    std::vector<std::string> notes;
};

// Each step of opening either succeeds or records in `attempt` why not and whether that is a fault
// of the file.
class Opener {
public:
    explicit Opener(Attempt& attempt) : attempt_(attempt) {}

    bool Check(int rc, const char* what) {
        Outcome o = Classify(rc);
        if (o == Outcome::Ok)
            return true;
        return Fail(o, std::string(what) + ": " + ErrorText(rc));
    }

    bool Fail(Outcome o, std::string why) {
        attempt_.outcome = o;
        attempt_.why = std::move(why);
        return false;
    }

    bool Prepare(const char* sql, Statement& out, const char* what = "preparing a statement") {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(db(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return Check(rc, what);
    }

    // Runs a statement that returns at most one row of interest; the first column of the first
    // row lands in `firstRow`.
    bool Run(const char* sql, const char* what, std::string* firstRow = nullptr) {
        Statement s;
        if (!Prepare(sql, s, what))
            return false;
        int rc;
        bool first = true;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            if (first && firstRow != nullptr)
                *firstRow = ColumnText(s.get(), 0);
            first = false;
        }
        return Check(rc, what);
    }

    sqlite3* db() { return attempt_.connection->db; }

private:
    std::string ErrorText(int rc) {
        if (db() == nullptr)
            return sqlite3_errstr(rc);
        std::string text = sqlite3_errmsg(db());
        // SQLite's own words ("unable to open database file") rarely say what the system refused.
        if (int err = sqlite3_system_errno(db()); err != 0 && Classify(rc) == Outcome::Failed)
            text += std::string(" (") + std::strerror(err) + ")";
        return text;
    }

    Attempt& attempt_;
};

bool CheckIntegrity(Opener& op) {
    std::string verdict;
    if (!op.Run("PRAGMA quick_check", "checking the file", &verdict))
        return false;
    if (verdict != "ok")
        return op.Fail(Outcome::Damaged, "integrity check: " + verdict);
    return true;
}

// SQLite quietly opens a file it may not write (no write permission, an immutable file, a header
// that asks for a newer writer) read-only, and then every commit fails. That is the same case as a
// folder the game cannot write in, and it is refused before the first frame. Asked after the first
// read, when the header has been seen.
bool CheckWritable(Opener& op) {
    if (sqlite3_db_readonly(op.db(), "main") == 1)
        return op.Fail(Outcome::Failed, "the file can only be read, so nothing could be saved");
    return true;
}

// WAL lets a commit append to one file instead of rewriting pages in place, and a reader (a second
// instance, a test) never blocks it. With WAL, synchronous=NORMAL writes every committed
// transaction into the log before COMMIT returns and skips only the fsync: a killed or crashed
// process loses nothing that was committed, because the data is already in the kernel's page
// cache; only a power cut or kernel crash can drop the last few commits, and even then the file
// stays consistent. FULL would add an fsync to every commit, a stall of the main thread a few times
// a second for protection against power loss alone. A file system without shared memory keeps the
// rollback journal, which is just as safe against a process crash, so that is not an error.
bool ConfigureJournal(Opener& op) {
    std::string mode;
    if (!op.Run("PRAGMA journal_mode = WAL", "switching to write-ahead logging", &mode)) {
        return false;
    }
    return op.Run("PRAGMA synchronous = NORMAL", "setting the sync mode");
}

// The table must be exactly the one we create (a narrower CHECK would make every commit fail) and
// nothing else may live beside it (a trigger could drop or change what we write).
bool CheckOnlyOurObjects(Opener& op) {
    Statement objects;
    if (!op.Prepare("SELECT type, name, sql FROM sqlite_master", objects))
        return false;
    int rc;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
        const std::string type = ColumnText(objects.get(), 0);
        const std::string name = ColumnText(objects.get(), 1);
        if (type == "table" && name == "prefs") {
            if (ColumnText(objects.get(), 2) != kCreateTable)
                return op.Fail(Outcome::Damaged, "table prefs has unknown constraints");
        } else if (!(type == "index" && name == kAutoIndex)) {
            return op.Fail(Outcome::Damaged,
                           "it holds a " + type + " '" + name + "' of unknown use");
        }
    }
    return op.Check(rc, "reading the schema");
}

// A file that holds anything but our table is someone else's data or a damaged store: it is moved
// aside rather than reused, so nothing in it is lost to our writes. Only reads happen here; an
// empty file is given its table later, once it is known to be ours.
bool CheckSchema(Opener& op, bool& needsTable) {
    needsTable = false;
    Statement info;
    if (!op.Prepare("SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", info)) {
        return false;
    }
    struct Column {
        const char* name;
        const char* type;
        int pk;
    };
    static constexpr Column kExpected[] = {
        {"name", "TEXT", 1}, {"type", "TEXT", 0}, {"value", "", 0}};
    size_t count = 0;
    bool matches = true;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        if (count < std::size(kExpected)) {
            const Column& c = kExpected[count];
            matches = matches && ColumnText(info.get(), 0) == c.name &&
                      ColumnText(info.get(), 1) == c.type &&
                      sqlite3_column_int(info.get(), 2) == c.pk;
        }
        ++count;
    }
    if (!op.Check(rc, "reading the table layout"))
        return false;
    if (count != 0) {
        if (count != std::size(kExpected) || !matches) {
            return op.Fail(Outcome::Damaged, "table prefs has an unknown layout");
        }
        return CheckOnlyOurObjects(op);
    }
    std::string objects;
    if (!op.Run("SELECT count(*) FROM sqlite_master", "reading the schema", &objects))
        return false;
    if (objects != "0")
        return op.Fail(Outcome::Damaged, "it holds other tables and no prefs table");
    needsTable = true;
    return true;
}

bool CreateTableIfNeeded(Opener& op, bool needsTable) {
    return !needsTable || op.Run(kCreateTable, "creating the table");
}

// Until the file has passed every check, closing it must neither fold its log into it nor delete
// the log: a damaged store is moved aside exactly as it was found.
void KeepLogOnClose(sqlite3* db, bool keep) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
}

// A row whose name is not text, or whose value does not fit its type, says nothing about the rest
// of the file: it alone is dropped, and the player is told which key was reset.
bool ReadRow(sqlite3_stmt* s, PrefMap& values, std::string& why) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
        why = "a key whose name is not text";
        return false;
    }
    std::string name = ColumnText(s, 0);
    PrefValue value;
    if (!DecodePrefRow(ColumnText(s, 1), StoredColumn(s, 2), value, why)) {
        why = "key '" + name + "' " + why;
        return false;
    }
    values.emplace(std::move(name), std::move(value));
    return true;
}

bool LoadValues(Opener& op, PrefMap& values, std::vector<std::string>& notes,
                std::vector<std::string>& badNames, std::vector<std::string>& badBlobNames) {
    Statement select;
    if (!op.Prepare("SELECT name, type, value FROM prefs", select))
        return false;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string why;
        if (!ReadRow(select.get(), values, why)) {
            notes.push_back(why);
            const auto* raw = static_cast<const char*>(sqlite3_column_blob(select.get(), 0));
            std::string stored(raw ? raw : "",
                               static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)));
            if (sqlite3_column_type(select.get(), 0) == SQLITE_TEXT)
                badNames.push_back(std::move(stored));
            else
                badBlobNames.push_back(std::move(stored));
        }
    }
    return op.Check(rc, "reading the preferences");
}

// The dropped rows leave the file in one transaction, so a later open does not report them again.
bool DeleteBadRows(Opener& op, const std::vector<std::string>& names,
                   const std::vector<std::string>& blobNames) {
    if (names.empty() && blobNames.empty())
        return true;
    if (!op.Run("BEGIN IMMEDIATE", "dropping unreadable keys"))
        return false;
    Statement del;
    if (!op.Prepare("DELETE FROM prefs WHERE name = ?1", del))
        return false;
    auto run = [&](const std::string& n, bool blob) {
        if (blob)
            sqlite3_bind_blob64(del.get(), 1, n.data(), n.size(), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text64(del.get(), 1, n.data(), n.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        int rc = sqlite3_step(del.get());
        sqlite3_reset(del.get());
        return op.Check(rc, "dropping unreadable keys");
    };
    bool ok = true;
    for (const std::string& n : names)
        ok = ok && run(n, false);
    for (const std::string& n : blobNames)
        ok = ok && run(n, true);
    del.reset();
    if (!ok) {
        // The failure is already recorded; the rollback only releases the file.
        sqlite3_exec(op.db(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return op.Run("COMMIT", "dropping unreadable keys");
}

Attempt TryOpen(const std::filesystem::path& path) {
    Attempt attempt;
    attempt.connection = std::make_unique<SqliteConnection>();
    Opener op(attempt);
    auto& c = *attempt.connection;
    int rc =
        sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (!op.Check(rc, "opening the file"))
        return attempt;
    KeepLogOnClose(c.db, true);
    sqlite3_busy_timeout(c.db, kOpenBusyTimeoutMs);
    bool needsTable = false;
    std::vector<std::string> badNames, badBlobNames;
    bool ok =
        CheckIntegrity(op) && CheckWritable(op) && CheckSchema(op, needsTable) &&
        (needsTable || LoadValues(op, attempt.values, attempt.notes, badNames, badBlobNames)) &&
        ConfigureJournal(op) && CreateTableIfNeeded(op, needsTable) &&
        DeleteBadRows(op, badNames, badBlobNames) &&
        op.Run(("PRAGMA wal_autocheckpoint = " + std::to_string(kAutoCheckpointPages)).c_str(),
               "setting the log size") &&
        op.Prepare("BEGIN IMMEDIATE", c.begin) && op.Prepare("COMMIT", c.commit) &&
        op.Prepare("ROLLBACK", c.rollback) && op.Prepare(kUpsert, c.upsert) &&
        op.Prepare("PRAGMA wal_checkpoint(TRUNCATE)", c.checkpoint);
    if (ok) {
        KeepLogOnClose(c.db, false);
        sqlite3_busy_timeout(c.db, 0);
    } else {
        attempt.connection.reset();
    }
    return attempt;
}

std::string Quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

std::string Stamp(std::chrono::system_clock::time_point now) {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

// Renames without ever replacing an existing file. Returns 0 or an errno value.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The file system cannot rename exclusively; a hard link fails on an existing target just the
    // same.
    if (link(from.c_str(), to.c_str()) == 0)
        return unlink(from.c_str()) == 0 ? 0 : errno;
    if (errno == EEXIST)
        return errno;
    if (Exists(to))
        return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

// The log, index and rollback journal that SQLite keeps next to a database file.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

bool NameIsFree(const std::filesystem::path& target) {
    if (Exists(target))
        return false;
    for (std::string_view suffix : kCompanions) {
        if (Exists(WithSuffix(target, suffix)))
            return false;
    }
    return true;
}

// Moves the database and the files that belong to it to a name no file has yet. Returns an empty
// string on success, else why it failed.
std::string MoveAside(const std::filesystem::path& file, std::chrono::system_clock::time_point now,
                      std::filesystem::path& movedTo) {
    const std::string base = file.string() + ".damaged-" + Stamp(now);
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path target = n == 1 ? base : base + "-" + std::to_string(n);
        if (!NameIsFree(target))
            continue;
        int err = RenameNoReplace(file, target);
        if (err == EEXIST)
            continue;
        if (err != 0)
            return std::strerror(err);
        movedTo = target;
        for (std::string_view suffix : kCompanions) {
            std::filesystem::path from = WithSuffix(file, suffix);
            if (!Exists(from))
                continue;
            // A log left behind would be replayed into the new, empty file.
            if (int e = RenameNoReplace(from, WithSuffix(target, suffix)); e != 0) {
                return "moving " + Quoted(from) + ": " + std::strerror(e);
            }
        }
        return {};
    }
    return "every name for the moved file is taken";
}

}  // namespace

SqlitePrefStore::OpenResult SqlitePrefStore::Open(const std::filesystem::path& path,
                                                  const Options& options) {
    OpenResult result;
    Attempt attempt = TryOpen(path);
    if (attempt.outcome == Outcome::Damaged) {
        attempt.connection.reset();  // closed before the file is moved
        std::string damage = attempt.why;
        if (std::string err = MoveAside(path, options.now, result.movedTo); !err.empty()) {
            result.message = "Preferences file " + Quoted(path) + " is damaged (" + damage +
                             ") and could not be moved aside (" + err + "); it was left untouched.";
            return result;
        }
        attempt = TryOpen(path);
        if (attempt.outcome == Outcome::Ok) {
            result.message = "Preferences file " + Quoted(path) + " is damaged (" + damage +
                             "); it was moved to " + Quoted(result.movedTo) +
                             " and the game starts with empty preferences in a new " +
                             Quoted(path) + ".";
        } else {
            result.message = "Preferences file " + Quoted(path) + " is damaged (" + damage +
                             "); it was moved to " + Quoted(result.movedTo) +
                             " but a new file could not be made: " + attempt.why + ".";
            return result;
        }
    } else if (attempt.outcome == Outcome::Failed) {
        result.message = "Cannot open preferences file " + Quoted(path) + ": " + attempt.why + ".";
        return result;
    }
    if (!attempt.notes.empty()) {
        std::string dropped;
        for (const std::string& note : attempt.notes)
            dropped += (dropped.empty() ? "" : "; ") + note;
        const std::string line = "Preferences file " + Quoted(path) +
                                 ": unreadable keys were reset to their defaults (" + dropped +
                                 "); every other key was kept.";
        result.message += (result.message.empty() ? "" : " ") + line;
    }
    result.store.reset(new SqlitePrefStore(path, std::move(attempt.connection), options));
    result.store->mutableValues() = std::move(attempt.values);
    result.store->openNotice_ = result.message;
    // The first backup of a run holds the save exactly as the last run left it.
    if (!options.backupFolder.empty())
        result.store->MakeBackup();
    return result;
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::OpenOrExit(const std::filesystem::path& path,
                                                             const Options& options) {
    OpenResult result = Open(path, options);
    // A store that opened keeps its message for the game, which shows it in the window and on
    // stderr (TakeOpenNotice).
    if (!result.store) {
        std::fprintf(stderr, "%s\n", result.message.c_str());
        std::exit(2);
    }
    return std::move(result.store);
}

SqlitePrefStore::SqlitePrefStore(std::filesystem::path path, std::unique_ptr<SqliteConnection> db,
                                 const Options& options)
    : path_(std::move(path)),
      db_(std::move(db)),
      commitInterval_(options.commitInterval),
      backupFolder_(options.backupFolder) {
    dirty_.reserve(kMaxTrackedKeys);
}

SqlitePrefStore::~SqlitePrefStore() {
    Flush();
}

void SqlitePrefStore::OnWrite(std::string_view key) {
    if (allDirty_)
        return;
    auto it = values().find(key);
    if (it == values().end())
        return;
    const PrefMap::value_type* entry = &*it;
    if (std::find(dirty_.begin(), dirty_.end(), entry) != dirty_.end())
        return;
    if (dirty_.size() >= kMaxTrackedKeys) {
        allDirty_ = true;
        dirty_.clear();
        return;
    }
    dirty_.push_back(entry);
}

void SqlitePrefStore::EndOfFrame(double realtimeSinceStartup) {
    lastFrameTime_ = realtimeSinceStartup;
    if (!backupFolder_.empty() && realtimeSinceStartup - lastBackupTime_ >= SaveBackups::kPeriod) {
        lastBackupTime_ = realtimeSinceStartup;
        MakeBackup();
    }
    if (!HasDirtyKeys())
        return;
    // A clock that went backwards counts as time passed, so commits never stall.
    double since = realtimeSinceStartup - lastCommitTime_;
    if (haveCommitTime_ && since >= 0.0 && since < commitInterval_)
        return;
    lastCommitTime_ = realtimeSinceStartup;
    haveCommitTime_ = true;
    Commit();
}

void SqlitePrefStore::Flush() {
    if (!HasDirtyKeys())
        return;
    lastCommitTime_ = lastFrameTime_;
    haveCommitTime_ = true;
    Commit();
}

void SqlitePrefStore::Commit() {
    if (!WriteDirtyKeys())
        return;
    dirty_.clear();
    allDirty_ = false;
    ++commitCount_;
    if (failureReported_) {
        std::fprintf(stderr, "Saving preferences to %s works again.\n", Quoted(path_).c_str());
    }
    lastError_.clear();
    failureReported_ = false;
    failing_ = false;
}

namespace {

int WriteOne(sqlite3_stmt* upsert, const PrefMap::value_type& entry) {
    const std::string& key = entry.first;
    sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* i = std::get_if<int>(&entry.second)) {
        sqlite3_bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&entry.second)) {
        sqlite3_bind_text(upsert, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(entry.second);
        sqlite3_bind_text(upsert, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text64(upsert, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    return rc;
}

int StepAndReset(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc;
}

}  // namespace

bool SqlitePrefStore::WriteDirtyKeys() {
    int rc = TryWriteDirtyKeys();
    // A full disk is often a log that has not been folded back into the file yet: folding it
    // (which needs no new space) and truncating it makes room for the next attempt.
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL || primary == SQLITE_IOERR) {
        StepAndReset(db_->checkpoint.get());
        rc = TryWriteDirtyKeys();
    }
    if (rc == SQLITE_DONE)
        return true;
    ReportCommitFailure(sqlite3_errmsg(db_->db));
    return false;
}

int SqlitePrefStore::TryWriteDirtyKeys() {
    sqlite3* db = db_->db;
    int rc = StepAndReset(db_->begin.get());
    if (rc != SQLITE_DONE)
        return rc;
    if (allDirty_) {
        for (const auto& entry : values()) {
            if ((rc = WriteOne(db_->upsert.get(), entry)) != SQLITE_DONE)
                break;
        }
    } else {
        for (const auto* entry : dirty_) {
            if ((rc = WriteOne(db_->upsert.get(), *entry)) != SQLITE_DONE)
                break;
        }
    }
    if (rc == SQLITE_DONE)
        rc = StepAndReset(db_->commit.get());
    if (rc == SQLITE_DONE)
        return rc;
    if (sqlite3_get_autocommit(db) == 0) {
        // The error text of the failed step is what the player is told, not the rollback's.
        std::string why = sqlite3_errmsg(db);
        StepAndReset(db_->rollback.get());
        lastStepError_ = std::move(why);
    } else {
        lastStepError_ = sqlite3_errmsg(db);
    }
    return rc;
}

void SqlitePrefStore::ReportCommitFailure(std::string why) {
    lastError_ = lastStepError_.empty() ? std::move(why) : lastStepError_;
    lastStepError_.clear();
    if (!failing_) {
        failing_ = true;
        failingSince_ = lastFrameTime_;
    }
    // Once per run of failures: a full disk would otherwise print a line every interval.
    if (failureReported_)
        return;
    failureReported_ = true;
    std::fprintf(stderr, "Could not save preferences to %s: %s; will retry.\n",
                 Quoted(path_).c_str(), lastError_.c_str());
}

std::string SqlitePrefStore::WriteCopy(const std::filesystem::path& to) {
    Flush();
    Statement s;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_->db, "VACUUM INTO ?1", -1, &raw, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db_->db);
    s.reset(raw);
    const std::string target = to.string();
    sqlite3_bind_text64(raw, 1, target.data(), target.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (sqlite3_step(raw) != SQLITE_DONE)
        return sqlite3_errmsg(db_->db);
    return {};
}

std::string SqlitePrefStore::MakeBackup() {
    if (backupFolder_.empty())
        return "no backup folder";
    SaveBackups backups(backupFolder_);
    std::string why;
    const std::filesystem::path temp = backups.TemporaryName(why);
    if (why.empty()) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);  // left by a run killed while copying
        why = WriteCopy(temp);
        if (why.empty())
            why = backups.Adopt(temp, std::chrono::system_clock::now());
        else
            std::filesystem::remove(temp, ec);
    }
    if (!why.empty() && !backupFailureReported_) {
        backupFailureReported_ = true;
        std::fprintf(stderr, "Could not back up preferences into %s: %s.\n",
                     Quoted(backupFolder_).c_str(), why.c_str());
    }
    return why;
}

std::string SqlitePrefStore::ReplaceAll(PrefMap values) {
    Flush();
    sqlite3* db = db_->db;
    if (StepAndReset(db_->begin.get()) != SQLITE_DONE)
        return sqlite3_errmsg(db);
    int rc = sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK
                 ? SQLITE_DONE
                 : SQLITE_ERROR;
    for (const auto& entry : values) {
        if (rc != SQLITE_DONE)
            break;
        rc = WriteOne(db_->upsert.get(), entry);
    }
    if (rc == SQLITE_DONE)
        rc = StepAndReset(db_->commit.get());
    if (rc != SQLITE_DONE) {
        std::string why = sqlite3_errmsg(db);
        if (sqlite3_get_autocommit(db) == 0)
            StepAndReset(db_->rollback.get());
        return why;
    }
    mutableValues() = std::move(values);
    dirty_.clear();
    allDirty_ = false;
    ++commitCount_;
    return {};
}

std::string SqlitePrefStore::SaveProblem() const {
    if (!failing_ || lastFrameTime_ - failingSince_ < kFailureGrace)
        return {};
    return lastError_;
}

std::string SqlitePrefStore::TakeOpenNotice() {
    return std::exchange(openNotice_, std::string());
}

}  // namespace ac
