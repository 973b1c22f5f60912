#pragma once
// The native save store: one SQLite database file in WAL mode, one transaction per batch.
//
// - One copy of the game writes the store at a time: an exclusive lock on "<file>.lock" (flock,
//   per open file, released by the kernel when the process ends however it ends) is taken when the
//   store opens and held for its lifetime. A second copy opens the database read only: reads work,
//   every write fails, Writable() is false and Notice() says the game is open elsewhere. Each
//   commit it tries the lock again; once the first copy has gone it takes the store over and
//   Notice() says saving works again.
// - Every commit is made durable (synchronous=FULL) and then checkpointed into the database file
//   and the log truncated, so a confirmed save never lives in the write-ahead log alone and a lost
//   or damaged log cannot take it away. Flush() (pause, quit) does the same and writes the backup.
// - Every commit carries a generation number (table store_meta, with the row count it left); after
//   the commit it is also written to the side file "<file>.gen" (temporary file, fsync, rename).
//   A database found older than its side file (a lost log, an older copy put back) says so in
//   Notice(): how many saves it is behind.
// - A copy of the whole store, the backup generation "<file>.bak", is written after the first
//   commit, every few commits and on Flush(), through SQLite's online backup into a new file that
//   then replaces the old copy, so a backup is never half written. A backup holding rows is never
//   replaced by one holding none, and with a guard key (SqliteStoreOptions::guardKey) a backup
//   holding that key is never replaced by one without it.
// - A store that opens empty (an empty or missing file, no table, or a table emptied by something
//   other than this store's own commits) while its backup holds rows gets the backup's rows back,
//   and Notice() says so. A table emptied on purpose through Commit stays empty (its last commit
//   recorded 0 rows), and the backup keeps the last game until a game is saved again.
// - A damaged database found at open is moved aside (never deleted, never changed); every row
//   that still reads is salvaged from it, rows it lost are taken from the backup, and the game
//   goes on with the recovered store. Notice() tells what happened in one line.
// - A database in a folder or file that cannot be written is opened read only: reads work, every
//   write fails, and Notice() says that progress cannot be saved.
// - A store that could not be opened (e.g. a full disk) tries again on the next commit.
#ifndef __EMSCRIPTEN__
#include <map>
#include <string>
#include <utility>

#include "platform/store/SaveStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

struct SqliteStoreOptions {
    int busyTimeoutMs = 2000;
    int backupEvery = 10;                     // commits between backup generations
    int autoCheckpointPages = 64;             // of 4 KB
    long long journalSizeLimit = 256 * 1024;  // bytes the log keeps after a checkpoint
    // A backup holding this key is never replaced by one without it; empty: only a backup holding
    // rows is kept from being replaced by one holding none.
    std::string guardKey;
};

class SqliteStore : public SaveStore {
  public:
    enum class Recovery {
        None,
        Salvaged,         // a damaged file, every row read from it
        FromBackup,       // a damaged file, some rows from the backup
        Lost,             // a damaged file, nothing read
        EmptyFromBackup,  // an emptied file, every row from the backup
        Behind,           // a database older than the last confirmed commit
    };

    explicit SqliteStore(std::string path, SqliteStoreOptions options = {});
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    StoreRead Read(std::string_view key) const override;
    bool Commit(const SaveBatch& batch) override;
    bool Writable() const override { return db_ != nullptr && !readOnly_; }
    bool Flush() override;
    std::string Notice() const override { return notice_; }
    bool TakeChangedElsewhere() override { return std::exchange(changedElsewhere_, false); }

    // False when no database could be opened at all: reads answer Missing, writes fail.
    bool IsOpen() const { return db_ != nullptr; }
    bool IsReadOnly() const { return readOnly_; }
    // True while another copy of the game holds the store's lock.
    bool HeldElsewhere() const { return heldElsewhere_; }
    // The generation of the last commit (0 before the first).
    long long Generation() const { return generation_; }
    // How many confirmed commits the database was found behind when it opened.
    long long SavesBehind() const { return savesBehind_; }
    const std::string& Path() const { return path_; }
    std::string BackupPath() const { return path_ + ".bak"; }
    std::string LockPath() const { return path_ + ".lock"; }
    std::string GenerationPath() const { return path_ + ".gen"; }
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
    bool TakeLock();
    void OpenHeldElsewhere();
    bool TakeOver();
    void AfterOpen();
    bool RestoreEmptyFromBackup();
    bool Checkpoint();
    void WriteGenerationFile();
    bool BackupMayBeReplaced();

    std::string path_;
    SqliteStoreOptions options_;
    std::string movedAside_;
    std::string notice_;
    Recovery recovery_ = Recovery::None;
    bool readOnly_ = false;
    bool heldElsewhere_ = false;
    bool heldElsewhereLogged_ = false;
    bool checkpointLogged_ = false;
    bool genFileLogged_ = false;
    int lockFd_ = -1;
    long long generation_ = 0;
    long long sideGeneration_ = 0;  // read from the side file at open
    long long seenGeneration_ = 0;  // the newest commit a copy locked out has read
    bool changedElsewhere_ = false;
    long long savesBehind_ = 0;
    bool reopenLogged_ = false;
    int lastRc_ = 0;  // of the last failed open step
    int commitsSinceBackup_ = 0;
    bool backupDue_ = true;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* meta_ = nullptr;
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
