#pragma once
// The web save store: the browser's localStorage, keys namespaced by a prefix. localStorage has
// no transactions, so a batch is first written whole under a journal key, byte for byte; a batch
// cut off by a closed tab is finished from the journal on the next start, and a batch that fails
// half way (storage quota) is undone. A journal that cannot be finished yet stays the truth: reads
// see its values, and no new batch is written until it has been finished.
//
// Only one tab of the game writes: the page takes a lock before the game starts
// (Module.orvaleOpenElsewhere says when another tab holds it), and a second tab reads the store
// but refuses every write, telling the player that the game is open elsewhere.
#ifdef __EMSCRIPTEN__
#include <string>
#include <vector>

#include "platform/store/SaveStore.h"

namespace eng {

class LocalStorageStore : public SaveStore {
  public:
    explicit LocalStorageStore(std::string prefix = "orvale/");

    StoreRead Read(std::string_view key) const override;
    bool Commit(const SaveBatch& batch) override;
    bool Writable() const override { return available_ && !openElsewhere_; }
    std::string Notice() const override;

    // False when the browser gives no localStorage (private mode, disabled storage).
    bool IsAvailable() const { return available_; }
    bool IsOpenElsewhere() const { return openElsewhere_; }

  private:
    std::string Full(std::string_view key) const { return prefix_ + std::string(key); }
    bool Apply(const std::vector<SaveBatch::Op>& ops, size_t& done);
    void Undo(const std::vector<SaveBatch::Op>& ops, const std::vector<std::optional<std::string>>& old, size_t done);
    // Finishes a journal left by an earlier save; true when none is left.
    bool ReplayJournal();

    std::string prefix_;
    std::string journalKey_;
    std::vector<SaveBatch::Op> pending_;  // a journal not finished yet
    bool available_ = false;
    bool openElsewhere_ = false;
};

}  // namespace eng
#endif
