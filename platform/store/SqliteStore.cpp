#ifndef __EMSCRIPTEN__
#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/services/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Extended result codes keep the primary code in the low byte, so the mask lets every variant
// match. SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff gives 11, which is SQLITE_CORRUPT.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Err(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// "20240305-140709", in UTC from the real system clock: the name is about the file on disk.
std::string TimestampNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A file: URI for SQLite, with every byte outside the plain path characters escaped.
std::string FileUri(const std::string& path, const char* params) {
    std::string out = "file:";
    static const char* hex = "0123456789ABCDEF";
    for (const unsigned char c : path) {
        // A raw '?' would start the URI parameters, '#' would end the path and '%' would be
        // decoded, so such bytes become %XX. A space is 0x20: hex[2] and hex[0] turn "my save.db"
        // into "my%20save.db".
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + "?" + params;
}

bool FileExists(const std::string& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// Opens a database file only for reading: in place when it can, else as an unchanging file (a
// folder where not even the shared-memory file of the log can be made).
sqlite3* OpenForReading(const std::string& file, int busyMs, bool allowImmutable) {
    for (const char* params : {"mode=ro", "mode=ro&immutable=1"}) {
        if (!allowImmutable && std::string(params).find("immutable") != std::string::npos) break;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(FileUri(file, params).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, busyMs);
            // Opening is lazy: touch the schema to learn whether the file can be read at all.
            rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            // A damaged file is returned open as well: SalvageRows wants whatever rows still read,
            // and Prepare reports the damage through its own checks.
            if (rc == SQLITE_OK || IsDamage(rc)) return db;
        }
        // SQLite can hand out a connection even when opening fails, so it is closed on this path
        // too; closing null does nothing.
        sqlite3_close_v2(db);
    }
    return nullptr;
}

// Whether the table kv of `db` holds `key` (any row when `key` is empty): 1 yes, 0 no (also when
// there is no such table), -1 when it cannot be read.
int Holds(sqlite3* db, const std::string& key) {
    sqlite3_stmt* st = nullptr;
    int out = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'", -1, &st,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        out = sqlite3_column_int(st, 0) > 0 ? 1 : 0;
    sqlite3_finalize(st);
    if (out != 1) return out;
    st = nullptr;
    out = -1;
    const char* sql =
        key.empty() ? "SELECT EXISTS (SELECT 1 FROM kv)" : "SELECT EXISTS (SELECT 1 FROM kv WHERE key = ?1)";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        if (!key.empty()) sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0) != 0 ? 1 : 0;
    }
    sqlite3_finalize(st);
    return out;
}

// A value of the table store_meta, `def` when it or the table is missing.
long long MetaValue(sqlite3* db, const char* name, long long def) {
    sqlite3_stmt* st = nullptr;
    long long out = def;
    if (sqlite3_prepare_v2(db, "SELECT value FROM store_meta WHERE name = ?1", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) == SQLITE_INTEGER)
            out = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    return out;
}

// The generation number in the side file: 0 when there is none; a file that does not hold one
// (damaged, edited, too long) is logged and counts as none.
long long ReadGenerationFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    char buf[32];
    in.read(buf, sizeof buf);
    std::string text(buf, size_t(in.gcount()));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const bool digits = !text.empty() && text.size() <= 15 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        Log::Warning("save store: \"" + file + "\" does not hold a generation number; it is ignored");
        return 0;
    }
    return std::stoll(text);
}

std::string SavesEarlier(long long n) { return std::to_string(n) + (n == 1 ? " save" : " saves") + " earlier"; }

}  // namespace

SalvagedRows SalvageRows(const std::string& file) {
    SalvagedRows out;
    sqlite3* db = OpenForReading(file, 200, true);
    if (!db) return out;
    sqlite3_stmt* st = nullptr;
    auto text = [](sqlite3_stmt* s, int col) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        // The byte count is asked for after the text, so it is the length of the UTF-8 form just
        // fetched. Passing it explicitly keeps values with embedded zero bytes whole.
        return std::string(p ? p : "", size_t(sqlite3_column_bytes(s, col)));
    };
    // The table in order first; where a page of it is lost, the keys from the key index, each
    // looked up on its own, reach the rows behind the damage.
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr) == SQLITE_OK) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) out.rows.insert_or_assign(text(st, 0), text(st, 1));
        // Only a scan that ran to its end counts as complete. The key lookups below leave this
        // false even if they find more rows, so Recover still consults the backup.
        out.complete = rc == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    st = nullptr;
    if (!out.complete && sqlite3_prepare_v2(db, "SELECT key FROM kv ORDER BY key", -1, &st, nullptr) == SQLITE_OK) {
        // The keys are collected before any lookup, so an index that breaks off halfway still
        // yields the keys read up to that point.
        std::vector<std::string> keys;
        while (sqlite3_step(st) == SQLITE_ROW) keys.push_back(text(st, 0));
        sqlite3_finalize(st);
        st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            for (const auto& k : keys) {
                // Rows the table scan already delivered are kept; only the keys it did not reach
                // are looked up.
                if (out.rows.count(k)) continue;
                sqlite3_bind_text(st, 1, k.data(), int(k.size()), SQLITE_STATIC);
                if (sqlite3_step(st) == SQLITE_ROW) out.rows.emplace(k, text(st, 0));
                sqlite3_reset(st);
            }
        }
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return out;
}

SqliteStore::SqliteStore(std::string path, SqliteStoreOptions options) : path_(std::move(path)), options_(options) {
    std::error_code ec;
    const fs::path parent = fs::path(path_).parent_path();
    // An error here is not handled on the spot: if the folder is still missing, FolderWritable
    // fails and Open takes the read-only path.
    if (!parent.empty()) fs::create_directories(parent, ec);
    Open();
}

SqliteStore::~SqliteStore() {
    if (db_ && !readOnly_) Flush();
    Close();
    if (lockFd_ >= 0) ::close(lockFd_);  // also released by the kernel when the process dies
}

// The folder counts as well as the file, because SQLite creates its log and shared-memory files
// beside the database. A file that does not exist yet passes when its folder is writable, since
// opening will create it.
bool SqliteStore::FolderWritable() const {
    const fs::path parent = fs::path(path_).parent_path();
    const std::string dir = parent.empty() ? "." : parent.string();
    if (access(dir.c_str(), W_OK) != 0) return false;
    return !FileExists(path_) || access(path_.c_str(), W_OK) == 0;
}

void SqliteStore::Open() {
    std::string reason;
    if (FolderWritable()) {
        if (!TakeLock()) return OpenHeldElsewhere();
        sideGeneration_ = ReadGenerationFile(GenerationPath());
        generation_ = std::max(generation_, sideGeneration_);
        const OpenResult r = TryOpen(reason);
        if (r == OpenResult::Ok) return AfterOpen();
        if (r == OpenResult::Damaged) return Recover(reason);
        Close();
        std::error_code ec;
        const int primary = lastRc_ & 0xff;
        const bool denied = primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
                            primary == SQLITE_AUTH;
        if (!fs::is_regular_file(path_, ec) || !denied) {
            // Busy, locked, out of room or an I/O error: a passing state. Reads answer
            // "unreadable" and the next commit tries again.
            Log::Error("save store: cannot open \"" + path_ + "\" (" + reason + "); nothing will be saved");
            return;
        }
        // An existing file that cannot be opened for writing may still be read.
    }
    readOnly_ = true;
    notice_ = "Your progress cannot be saved: the save folder is read only.";
    std::string why;
    OpenResult r = FileExists(path_) ? TryOpenReadOnly(path_, why) : OpenResult::Failed;
    if (r != OpenResult::Ok) {
        Close();
        if (FileExists(BackupPath()) && TryOpenReadOnly(BackupPath(), why) == OpenResult::Ok) {
            recovery_ = Recovery::FromBackup;
            notice_ = "Your save could not be read; the last backup is shown, and progress cannot be saved.";
        } else {
            Close();
        }
    }
    Log::Warning("save store: \"" + path_ + "\" cannot be written; opened read only" +
                 (db_ ? "" : " (nothing to read)") + ", progress will not be saved");
}

bool SqliteStore::TakeLock() {
    if (lockFd_ >= 0) return true;
    // Per open file: a second store in this process conflicts as a second process does.
    int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(LockPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Warning("save store: cannot open the lock file \"" + LockPath() + "\" (" + std::strerror(errno) +
                     "); another copy of the game on this folder would not be noticed");
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return false;
        Log::Warning("save store: cannot lock \"" + LockPath() + "\" (" + std::strerror(e) +
                     "); another copy of the game on this folder would not be noticed");
        return true;
    }
    lockFd_ = fd;
    return true;
}

void SqliteStore::OpenHeldElsewhere() {
    heldElsewhere_ = true;
    readOnly_ = true;
    notice_ = "The game is already open in another window; progress made here is not saved.";
    std::string why;
    if (FileExists(path_) && TryOpenReadOnly(path_, why) != OpenResult::Ok) Close();
    // What this copy's game is about to read: a newer commit found at take-over came from the other.
    seenGeneration_ = std::max(ReadGenerationFile(GenerationPath()), db_ ? MetaValue(db_, "generation", 0) : 0);
    Log::Warning("save store: \"" + path_ + "\" is in use by another copy of the game; opened read only" +
                 (db_ ? "" : " (nothing to read)") + ", progress made here is not saved");
}

bool SqliteStore::TakeOver() {
    if (!TakeLock()) return false;
    Close();
    heldElsewhere_ = false;
    heldElsewhereLogged_ = false;
    readOnly_ = false;
    notice_.clear();
    recovery_ = Recovery::None;
    Log::Info("save store: the other copy of the game has let go of \"" + path_ + "\"; saving here again");
    Open();
    if (generation_ > seenGeneration_) {
        // The other copy saved after this one read the store: this copy's game is older than what
        // is stored. Its write is refused, and it is told to read the store again.
        changedElsewhere_ = true;
        notice_ = "Your island was played in another window; here it is as it was saved there.";
        Log::Warning("save store: \"" + path_ + "\" was saved by the other copy (generation " +
                     std::to_string(seenGeneration_) + " -> " + std::to_string(generation_) +
                     "); this copy must read it again before it saves");
        return false;
    }
    if (notice_.empty()) notice_ = "The game is no longer open in another window; your progress is saved again.";
    return true;
}

void SqliteStore::AfterOpen() {
    const long long dbGeneration = MetaValue(db_, "generation", 0);
    const long long lastRows = MetaValue(db_, "rows", -1);
    generation_ = std::max(generation_, dbGeneration);
    // Emptied by this store's own commit (the player deleted the game) is a real state; emptied
    // any other way (a file cut to nothing, a table cleared or dropped) is a loss.
    const bool emptied = Holds(db_, "") == 0 && !(lastRows == 0 && dbGeneration > 0);
    if (emptied && RestoreEmptyFromBackup()) return;
    if (sideGeneration_ <= dbGeneration) return;
    savesBehind_ = sideGeneration_ - dbGeneration;
    recovery_ = Recovery::Behind;
    if (emptied) {
        notice_ = "Your save file was found empty, and no backup could bring your island back.";
    } else {
        notice_ =
            "Your last saves could not be read; your island is back as it was " + SavesEarlier(savesBehind_) + ".";
    }
    Log::Error("save store: \"" + path_ + "\" holds generation " + std::to_string(dbGeneration) + " but " +
               std::to_string(sideGeneration_) + " was confirmed (" + GenerationPath() + "); " +
               SavesEarlier(savesBehind_) + " are lost");
}

bool SqliteStore::RestoreEmptyFromBackup() {
    if (!FileExists(BackupPath())) return false;
    const SalvagedRows got = SalvageRows(BackupPath());
    if (got.rows.empty()) return false;
    SaveBatch batch;
    for (const auto& [k, v] : got.rows) batch.Set(k, v);
    if (!Commit(batch)) {
        Log::Error("save store: \"" + path_ + "\" is empty and the rows of its backup could not be written into it");
        notice_ = "Your save file was found empty; its backup is kept but could not be restored.";
        recovery_ = Recovery::Lost;
        return true;
    }
    recovery_ = Recovery::EmptyFromBackup;
    notice_ = "Your save file was empty; your island is back from its backup.";
    Log::Warning("save store: \"" + path_ + "\" was found empty; " + std::to_string(got.rows.size()) +
                 " record(s) restored from \"" + BackupPath() + "\"" +
                 (got.complete ? "" : " (part of it was unreadable)"));
    return true;
}

// Opens or creates the file for writing, then lets Prepare judge its contents. On failure db_ may
// stay set, so that its message can be read; the caller has to call Close.
SqliteStore::OpenResult SqliteStore::TryOpen(std::string& reason) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::error_code ec;
        // A folder or a missing file at this path cannot be a damaged database, so only a regular
        // file may be sent to recovery.
        const bool isFile = fs::is_regular_file(path_, ec);
        reason = "open: " + Err(db_);
        lastRc_ = rc;
        return isFile && IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    return Prepare(reason, true);
}

SqliteStore::OpenResult SqliteStore::TryOpenReadOnly(const std::string& file, std::string& reason) {
    db_ = OpenForReading(file, options_.busyTimeoutMs, true);
    if (!db_) {
        reason = "cannot be opened for reading";
        return OpenResult::Failed;
    }
    return Prepare(reason, false);
}

SqliteStore::OpenResult SqliteStore::Prepare(std::string& reason, bool writable) {
    // Only SQLITE_CORRUPT / SQLITE_NOTADB, a failed integrity check or a table we cannot use mean
    // the file is damaged; anything else (permissions, I/O) leaves the file alone.
    auto fail = [&](int rc, std::string what) {
        reason = std::move(what) + ": " + Err(db_);
        lastRc_ = rc;
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    };
    // Look before changing anything: a file we move aside must stay exactly as it was found.
    std::string check;
    int rc = sqlite3_exec(
        db_, "PRAGMA quick_check",
        [](void* out, int n, char** values, char**) {
            auto& s = *static_cast<std::string*>(out);
            if (n > 0 && values[0] && s.empty()) s = values[0];
            return 0;
        },
        &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "integrity check");
    if (check != "ok") {
        reason = "integrity check: " + check.substr(0, 200);
        return OpenResult::Damaged;
    }

    int tables = 0;
    rc = sqlite3_exec(
        db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'",
        [](void* out, int n, char** values, char**) {
            if (n > 0 && values[0]) *static_cast<int*>(out) = std::atoi(values[0]);
            return 0;
        },
        &tables, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "schema");
    if (tables == 0) {
        if (!writable) return OpenResult::Ok;  // an empty store: every key is missing
        rc = sqlite3_exec(db_, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)", nullptr, nullptr,
                          nullptr);
        if (rc != SQLITE_OK) return fail(rc, "create table");
    }

    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } stmts[] = {
        {&get_, "SELECT value FROM kv WHERE key = ?1"},
        {&put_, "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&del_, "DELETE FROM kv WHERE key = ?1"},
    };
    for (const auto& s : stmts) {
        if (!writable && s.stmt != &get_) continue;
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) {
            // A table "kv" of another shape: some other program's database, not ours to change.
            reason = std::string("unexpected table layout: ") + Err(db_);
            return (rc & 0xff) == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
        }
    }
    if (!writable) return OpenResult::Ok;

    // The generation of the last commit and the rows it left, written in each commit.
    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS store_meta (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "create table store_meta");
    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO store_meta (name, value) VALUES ('generation', ?1), ('rows', (SELECT count(*) "
                            "FROM kv)) ON CONFLICT(name) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &meta_, nullptr);
    if (rc != SQLITE_OK) {
        reason = std::string("unexpected table layout: ") + Err(db_);
        return (rc & 0xff) == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }

    const std::string pragmas[] = {
        "PRAGMA journal_mode=WAL",
        // Each commit is on the device when it returns (and is checkpointed straight after).
        "PRAGMA synchronous=FULL",
        "PRAGMA journal_size_limit=" + std::to_string(options_.journalSizeLimit),
        "PRAGMA wal_autocheckpoint=" + std::to_string(options_.autoCheckpointPages),
    };
    for (const auto& p : pragmas)
        if ((rc = sqlite3_exec(db_, p.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc, p);
    return OpenResult::Ok;
}

void SqliteStore::Close() {
    for (sqlite3_stmt** s : {&get_, &put_, &del_, &meta_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Renames the database and its side files to a free name. The main file goes first: if that rename
// fails, nothing has moved and Recover leaves the file in place.
bool SqliteStore::MoveAside() {
    std::error_code ec;
    const std::string base = path_ + ".corrupt-" + TimestampNow();
    std::string target = base;
    // Two moves within one second would share a name, so the second gets "-2", the next "-3". A
    // leftover "-wal" also rules a name out, since SQLite would take it for the log of the file
    // moved there.
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) return false;
    // The write-ahead log belongs to the damaged file; keep it next to it, under the matching name.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code e2;
        if (fs::exists(path_ + suffix, e2)) fs::rename(path_ + suffix, target + suffix, e2);
    }
    movedAside_ = target;
    return true;
}

// Replaces a damaged database with a new one filled from what can be read. The order matters:
// close, move aside, gather rows from the old file and the backup, and only then create the new
// file at the original path.
void SqliteStore::Recover(const std::string& reason) {
    Close();
    if (!MoveAside()) {
        Log::Error("save store: \"" + path_ + "\" is damaged (" + reason +
                   ") and could not be moved aside; the file is left as it is and nothing will be saved");
        notice_ = "Your save file is damaged and progress cannot be saved.";
        return;
    }
    const SalvagedRows got = SalvageRows(movedAside_);
    std::map<std::string, std::string> rows = got.rows;
    size_t fromBackup = 0;
    // The backup is older, so it only fills gaps: emplace keeps a salvaged value when both have
    // the key. After a complete salvage it is not used, as it could bring back deleted keys. It
    // has to be read before the Commit below, which writes a new backup over it.
    if (!got.complete && FileExists(BackupPath())) {
        for (auto& [k, v] : SalvageRows(BackupPath()).rows)
            if (rows.emplace(k, v).second) ++fromBackup;
    }
    std::string why;
    // TryOpen is called instead of Open, which could lead back into Recover.
    if (TryOpen(why) != OpenResult::Ok) {
        Close();
        Log::Error("save store: \"" + path_ + "\" is damaged (" + reason + "); moved it to \"" + movedAside_ +
                   "\" but cannot open a new store (" + why + "); nothing will be saved");
        notice_ = "Your save file is damaged and progress cannot be saved.";
        return;
    }
    // All rows go in as one batch, so the new store gets every recovered record or none. db_ is
    // open by now, so Commit does not try to open it again.
    SaveBatch batch;
    for (const auto& [k, v] : rows) batch.Set(k, v);
    if (!rows.empty() && !Commit(batch)) {
        Log::Error("save store: could not write the recovered records into \"" + path_ + "\"");
        rows.clear();
    }
    if (rows.empty()) {
        recovery_ = Recovery::Lost;
        notice_ = "Your save file was damaged and could not be recovered; it was kept aside.";
    } else if (fromBackup == 0) {
        recovery_ = Recovery::Salvaged;
        notice_ = "Your save file was damaged; your island was recovered from it.";
    } else {
        recovery_ = Recovery::FromBackup;
        notice_ = "Your save file was damaged; what could not be read was restored from the last backup.";
    }
    Log::Error("save store: \"" + path_ + "\" is damaged (" + reason + "); moved it to \"" + movedAside_ + "\"; " +
               std::to_string(rows.size() - fromBackup) + " record(s) salvaged" +
               (got.complete ? " (all of them)" : "") + ", " + std::to_string(fromBackup) + " taken from the backup");
}

bool SqliteStore::TryReopen() {
    // A read-only store is not opened again, even when it has no connection.
    if (!db_ && !readOnly_) Open();
    return db_ != nullptr;
}

StoreRead SqliteStore::Read(std::string_view key) const {
    if (!db_) {
        // A file we could not open may hold the game: it is not missing.
        return {FileExists(path_) ? ReadStatus::Unreadable : ReadStatus::Missing, {}};
    }
    if (!get_) return {ReadStatus::Missing, {}};  // a read-only database without our table
    // SQLITE_STATIC makes SQLite use the key's bytes in place. They outlive the step, and the
    // bindings are cleared before returning so that no pointer to them stays in the statement.
    sqlite3_bind_text(get_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    StoreRead out;
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
        // The value is copied here because the column pointer is no longer valid after the reset
        // below.
        out = {ReadStatus::Found, std::string(p ? p : "", size_t(sqlite3_column_bytes(get_, 0)))};
    } else if (rc == SQLITE_DONE) {
        out.status = ReadStatus::Missing;
    } else {
        out.status = ReadStatus::Unreadable;
        Log::Error("save store: reading \"" + std::string(key) + "\" failed: " + Err(db_));
    }
    // Without the reset the statement would keep its read transaction open, and checkpoints could
    // not truncate the log.
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return out;
}

bool SqliteStore::Commit(const SaveBatch& batch) {
    if (heldElsewhere_ && !TakeOver()) {
        if (changedElsewhere_) return false;  // taken over, but the game must read the store first
        if (!heldElsewhereLogged_) Log::Warning("save store: not saved, the game is open in another window");
        heldElsewhereLogged_ = true;
        return false;
    }
    if (readOnly_) {
        Log::Warning("save store: not saved, the store is read only");
        return false;
    }
    if (!db_) {
        // Opening may have failed for want of space or a passing error: try again.
        Open();
        if (!db_ || readOnly_) {
            if (!reopenLogged_) Log::Warning("save store: not saved, no database is open");
            reopenLogged_ = true;
            return false;
        }
        Log::Info("save store: \"" + path_ + "\" opened again");
        reopenLogged_ = false;
    }
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("save store: cannot start a save: " + Err(db_));
        return false;
    }
    auto giveBackRoom = [&] {
        // A failed write on a full device: hand the log's pages back so the next save has room.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    };
    for (const auto& op : batch.Ops()) {
        sqlite3_stmt* s = op.value ? put_ : del_;
        sqlite3_bind_text(s, 1, op.key.data(), int(op.key.size()), SQLITE_STATIC);
        if (op.value) sqlite3_bind_text(s, 2, op.value->data(), int(op.value->size()), SQLITE_STATIC);
        rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE) {
            Log::Error("save store: writing \"" + op.key + "\" failed (" + Err(db_) +
                       "); the save was rolled back, stored data is unchanged");
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            giveBackRoom();
            return false;
        }
    }
    sqlite3_bind_int64(meta_, 1, generation_ + 1);
    rc = sqlite3_step(meta_);
    sqlite3_reset(meta_);
    sqlite3_clear_bindings(meta_);
    if (rc != SQLITE_DONE) {
        Log::Error("save store: writing the generation failed (" + Err(db_) +
                   "); the save was rolled back, stored data is unchanged");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        giveBackRoom();
        return false;
    }
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("save store: committing the save failed (" + Err(db_) +
                   "); the save was rolled back, stored data is unchanged");
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        giveBackRoom();
        return false;
    }
    ++generation_;
    // The commit is durable in the log; put it into the database file too, so that it never
    // depends on the log alone, then confirm its generation beside the file.
    Checkpoint();
    WriteGenerationFile();
    if (backupDue_ || ++commitsSinceBackup_ >= options_.backupEvery) WriteBackup();
    return true;
}

bool SqliteStore::Checkpoint() {
    int logFrames = 0, done = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &done);
    if (rc != SQLITE_OK) {
        if (!checkpointLogged_)
            Log::Warning("save store: could not write the log into \"" + path_ + "\" (" + Err(db_) +
                         "); the last save is kept in the log until the next one");
        checkpointLogged_ = true;
        return false;
    }
    checkpointLogged_ = false;
    return true;
}

void SqliteStore::WriteGenerationFile() {
    const std::string file = GenerationPath(), tmp = file + "-new";
    const std::string text = std::to_string(generation_) + "\n";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), file.c_str()) == 0;
    if (ok) {
        // The rename itself is on the device once the folder is.
        const fs::path parent = fs::path(file).parent_path();
        const int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        genFileLogged_ = false;
        return;
    }
    ::unlink(tmp.c_str());
    if (!genFileLogged_)
        Log::Warning("save store: could not write \"" + file + "\"; a later rollback of the saves may go unnoticed");
    genFileLogged_ = true;
}

bool SqliteStore::BackupMayBeReplaced() {
    if (Holds(db_, options_.guardKey) == 1 || !FileExists(BackupPath())) return true;
    // The store holds no game: only a backup known to hold none either may be replaced.
    sqlite3* b = OpenForReading(BackupPath(), 200, true);
    const int held = b ? Holds(b, options_.guardKey) : -1;
    sqlite3_close_v2(b);
    return held == 0;
}

bool SqliteStore::Flush() {
    if (readOnly_) return true;  // nothing was written
    if (!db_) return false;
    const bool ok = Checkpoint();
    WriteBackup();
    return ok;
}

bool SqliteStore::WriteBackup() {
    if (!db_ || readOnly_) return false;
    if (!BackupMayBeReplaced()) {
        Log::Info("save store: \"" + path_ + "\" holds " +
                  (options_.guardKey.empty() ? std::string("no rows") : "no \"" + options_.guardKey + "\"") +
                  "; the backup that does is kept as it is");
        backupDue_ = false;
        commitsSinceBackup_ = 0;
        return false;
    }
    const std::string tmp = path_ + ".bak-new";
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(tmp + suffix, ec);
    sqlite3* dst = nullptr;
    bool ok = sqlite3_open_v2(tmp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", db_, "main");
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
        // A plain rollback-journal file: it reads without a log or shared memory beside it.
        ok = ok && sqlite3_exec(dst, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close_v2(dst);
    if (ok) fs::rename(tmp, BackupPath(), ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        Log::Warning("save store: could not write the backup of \"" + path_ + "\"");
        return false;
    }
    backupDue_ = false;
    commitsSinceBackup_ = 0;
    return true;
}

}  // namespace eng
#endif
