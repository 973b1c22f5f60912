#pragma once
// The native save store: one SQLite database file in WAL mode, one transaction per batch.
// A damaged or foreign database found at open is moved aside (never deleted) and the game goes
// on with an empty store.
#ifndef __EMSCRIPTEN__
#include <string>

#include "platform/store/SaveStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore : public SaveStore {
  public:
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool Has(std::string_view key) const override;
    std::optional<std::string> Find(std::string_view key) const override;
    bool Commit(const SaveBatch& batch) override;

    // False when no database could be opened at all: reads give defaults, writes fail.
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }
    // Where a damaged database was moved to when this store opened it; empty if it was not.
    const std::string& MovedAsidePath() const { return movedAside_; }
    // For tests and tools (e.g. PRAGMA max_page_count to simulate a full disk).
    sqlite3* NativeHandle() const { return db_; }

  private:
    enum class OpenResult { Ok, Damaged, Failed };
    OpenResult TryOpen(std::string& reason);
    void Close();
    bool MoveAside();
    std::optional<std::string> Lookup(std::string_view key, bool wantValue) const;

    std::string path_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
};

}  // namespace eng
#endif
