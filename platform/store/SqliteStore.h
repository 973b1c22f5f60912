#pragma once
// The native save store: one SQLite database file in WAL mode, one transaction per batch.
//
// - The write-ahead log is bounded (small auto-checkpoint, journal size limit) and Flush() (pause,
//   quit) truncates it into the database file with a full sync, so a full disk cannot wedge the
//   store and what was saved on pause is on the device.
// - A copy of the whole store, the backup generation "<file>.bak", is written after the first
//   commit, every few commits and on Flush(), through SQLite's online backup into a new file that
//   then replaces the old copy, so a backup is never half written.
// - A damaged database found at open is moved aside (never deleted, never changed); every row
//   that still reads is salvaged from it, rows it lost are taken from the backup, and the game
//   goes on with the recovered store. Notice() tells what happened in one line.
// - A database in a folder or file that cannot be written is opened read only: reads work, every
//   write fails, and Notice() says that progress cannot be saved.
// - A store that could not be opened (e.g. a full disk) tries again on the next commit.
#ifndef __EMSCRIPTEN__
#include <map>
#include <string>

#include "platform/store/SaveStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

struct SqliteStoreOptions {
    int busyTimeoutMs = 2000;
    int backupEvery = 10;                     // commits between backup generations
    int autoCheckpointPages = 64;             // of 4 KB
    long long journalSizeLimit = 256 * 1024;  // bytes the log keeps after a checkpoint
};

class SqliteStore : public SaveStore {
  public:
    enum class Recovery { None, Salvaged, FromBackup, Lost };

    explicit SqliteStore(std::string path, SqliteStoreOptions options = {});
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    StoreRead Read(std::string_view key) const override;
    bool Commit(const SaveBatch& batch) override;
    bool Writable() const override { return db_ != nullptr && !readOnly_; }
    bool Flush() override;
    std::string Notice() const override { return notice_; }

    // False when no database could be opened at all: reads answer Missing, writes fail.
    bool IsOpen() const { return db_ != nullptr; }
    bool IsReadOnly() const { return readOnly_; }
    const std::string& Path() const { return path_; }
    std::string BackupPath() const { return path_ + ".bak"; }
    // Where a damaged database was moved to when this store opened it; empty if it was not.
    const std::string& MovedAsidePath() const { return movedAside_; }
    Recovery RecoveryDone() const { return recovery_; }
    // Opens the store again when it could not be opened before (busy, full device); true when open.
    bool TryReopen();
    // Writes the backup generation now; false when it could not be written.
    bool WriteBackup();
    // For tests and tools (e.g. PRAGMA max_page_count to simulate a full disk).
    sqlite3* NativeHandle() const { return db_; }

  private:
    enum class OpenResult { Ok, Damaged, Failed };
    void Open();
    OpenResult TryOpen(std::string& reason);
    OpenResult TryOpenReadOnly(const std::string& file, std::string& reason);
    OpenResult Prepare(std::string& reason, bool writable);
    void Close();
    bool MoveAside();
    void Recover(const std::string& reason);
    bool FolderWritable() const;

    std::string path_;
    SqliteStoreOptions options_;
    std::string movedAside_;
    std::string notice_;
    Recovery recovery_ = Recovery::None;
    bool readOnly_ = false;
    bool reopenLogged_ = false;
    int lastRc_ = 0;  // of the last failed open step
    int commitsSinceBackup_ = 0;
    bool backupDue_ = true;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
};

// Every row of the table kv that can still be read from a database file, opened read only and
// left unchanged. `complete` is false when some of it could not be read.
struct SalvagedRows {
    std::map<std::string, std::string> rows;
    bool complete = false;
};
SalvagedRows SalvageRows(const std::string& file);

}  // namespace eng
#endif
