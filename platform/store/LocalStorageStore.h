#pragma once
// The web save store. Two copies of the store's keys and values, each with the generation of the
// save that wrote it (counted up by every commit):
//  - localStorage, keys namespaced by a prefix, written synchronously. It has no transactions, so a
//    batch is first written whole under a journal key, byte for byte; a batch cut off by a closed tab
//    is finished from the journal on the next start, and a batch that fails half way (storage quota)
//    is undone. A journal that cannot be finished yet stays the truth: reads see its values.
//    The browser puts localStorage on disk only seconds after a write.
//  - the browser's database (IndexedDB, LocalStorageStore.js), written once per commit as one record
//    of the whole store, in a transaction of strict durability: on disk when it completes, though
//    it completes after Commit returns. It is read before the game starts.
// The store reads from a view in memory taken at start from the newer of the two copies. A commit
// counts as done when either copy took it; a copy that missed commits is written whole the next time
// it takes one. So a full localStorage still lets the game read, and save into the database; a
// browser without the database keeps saving into localStorage alone.
//
// Only one tab of the game writes: the page takes a lock before the game starts
// (Module.orvaleOpenElsewhere says when another tab holds it; Module.orvaleOwnsStore, where the page
// gives it, whether this tab still owns the store), and a second tab reads the store but refuses
// every write, telling the player that the game is open elsewhere.
#ifdef __EMSCRIPTEN__
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/store/SaveStore.h"

namespace eng {

class LocalStorageStore : public SaveStore {
  public:
    explicit LocalStorageStore(std::string prefix = "orvale/");

    StoreRead Read(std::string_view key) const override;
    bool Commit(const SaveBatch& batch) override;
    bool Writable() const override;
    std::string Notice() const override;

    // False when the browser gives neither localStorage nor its database (private mode, disabled
    // storage): nothing can be read or kept.
    bool IsAvailable() const { return localReadable_ || DurableUsable(); }
    bool IsOpenElsewhere() const { return openElsewhere_; }
    // The generation of the newest commit, and whether the database copy is the one read at start.
    int64_t Generation() const { return gen_; }
    bool LoadedFromDurable() const { return loadedFromDurable_; }

  private:
    using View = std::map<std::string, std::string, std::less<>>;
    std::string Full(std::string_view key) const { return prefix_ + std::string(key); }
    bool DurableUsable() const;
    bool StillOwner();
    // localStorage: the batch through its journal; true when every write took effect.
    bool CommitLocal(const std::vector<SaveBatch::Op>& ops);
    bool Apply(const std::vector<SaveBatch::Op>& ops, size_t& done);
    void Undo(const std::vector<SaveBatch::Op>& ops, const std::vector<std::optional<std::string>>& old, size_t done);
    // Finishes a journal left by an earlier save; true when none is left.
    bool ReplayJournal();
    // The game's keys in localStorage, journal applied; false when the storage cannot be listed.
    bool ReadLocal(View& view, int64_t& gen);
    // The database's record as read at start; false when there is none or it is damaged.
    bool ReadDurable(View& view, int64_t& gen) const;
    // Writes that make localStorage hold exactly `view`.
    std::vector<SaveBatch::Op> WholeLocal(const View& view) const;

    std::string prefix_;
    std::string journalKey_;
    std::string genKey_;
    std::vector<SaveBatch::Op> pending_;  // a journal not finished yet
    View view_;
    std::set<std::string, std::less<>> unreadable_;  // keys localStorage could not give
    int64_t gen_ = 0;
    bool localReadable_ = false;
    bool localWritable_ = false;
    bool localBehind_ = false;  // localStorage missed a commit: written whole with the next one
    bool loadedFromDurable_ = false;
    bool openElsewhere_ = false;
    bool tookOver_ = false;
};

}  // namespace eng
#endif
