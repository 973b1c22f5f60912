#ifndef __EMSCRIPTEN__
#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/services/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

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

}  // namespace

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    const fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string reason;
    OpenResult r = TryOpen(reason);
    if (r == OpenResult::Damaged) {
        Close();
        if (!MoveAside()) {
            Log::Error("save store: \"" + path_ + "\" is damaged (" + reason +
                       ") and could not be moved aside; the file is left as it is and nothing will be saved");
            return;
        }
        Log::Error("save store: \"" + path_ + "\" is damaged (" + reason + "); moved it to \"" + movedAside_ +
                   "\" and starting with an empty store");
        r = TryOpen(reason);
    }
    if (r != OpenResult::Ok) {
        Close();
        Log::Error("save store: cannot open \"" + path_ + "\" (" + reason + "); nothing will be saved");
    }
}

SqliteStore::~SqliteStore() { Close(); }

SqliteStore::OpenResult SqliteStore::TryOpen(std::string& reason) {
    // Only SQLITE_CORRUPT / SQLITE_NOTADB, a failed integrity check or a table we cannot use mean
    // the file is damaged; anything else (permissions, I/O) leaves the file alone.
    auto fail = [&](int rc, std::string what) {
        reason = std::move(what) + ": " + Err(db_);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    };
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::error_code ec;
        const bool isFile = fs::is_regular_file(path_, ec);
        reason = "open: " + Err(db_);
        return isFile && IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // Look before changing anything: a file we move aside must stay exactly as it was found.
    std::string check;
    rc = sqlite3_exec(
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
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) {
            // A table "kv" of another shape: some other program's database, not ours to change.
            reason = std::string("unexpected table layout: ") + Err(db_);
            return (rc & 0xff) == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
        }
    }

    if ((rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "journal mode");
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "synchronous");
    return OpenResult::Ok;
}

void SqliteStore::Close() {
    for (sqlite3_stmt** s : {&get_, &put_, &del_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteStore::MoveAside() {
    std::error_code ec;
    const std::string base = path_ + ".corrupt-" + TimestampNow();
    std::string target = base;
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

std::optional<std::string> SqliteStore::Lookup(std::string_view key, bool wantValue) const {
    if (!db_) return std::nullopt;
    sqlite3_bind_text(get_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    std::optional<std::string> out;
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        if (wantValue) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
            out.emplace(p ? p : "", size_t(sqlite3_column_bytes(get_, 0)));
        } else {
            out.emplace();
        }
    } else if (rc != SQLITE_DONE) {
        Log::Error("save store: reading \"" + std::string(key) + "\" failed: " + Err(db_));
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return out;
}

bool SqliteStore::Has(std::string_view key) const { return Lookup(key, false).has_value(); }

std::optional<std::string> SqliteStore::Find(std::string_view key) const { return Lookup(key, true); }

bool SqliteStore::Commit(const SaveBatch& batch) {
    if (!db_) {
        Log::Warning("save store: not saved, no database is open");
        return false;
    }
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("save store: cannot start a save: " + Err(db_));
        return false;
    }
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
            return false;
        }
    }
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("save store: committing the save failed (" + Err(db_) +
                   "); the save was rolled back, stored data is unchanged");
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

}  // namespace eng
#endif
