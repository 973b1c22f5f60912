#pragma once
// The web save store: the browser's localStorage, keys namespaced by a prefix. localStorage has
// no transactions, so a batch is first written whole under a journal key; a batch cut off by a
// closed tab is finished from the journal on the next start, and a batch that fails half way
// (storage quota) is undone.
#ifdef __EMSCRIPTEN__
#include <string>

#include "platform/store/SaveStore.h"

namespace eng {

class LocalStorageStore : public SaveStore {
  public:
    explicit LocalStorageStore(std::string prefix = "orvale/");

    bool Has(std::string_view key) const override;
    std::optional<std::string> Find(std::string_view key) const override;
    bool Commit(const SaveBatch& batch) override;

    // False when the browser gives no localStorage (private mode, disabled storage).
    bool IsAvailable() const { return available_; }

  private:
    std::string Full(std::string_view key) const { return prefix_ + std::string(key); }
    bool Apply(const std::vector<SaveBatch::Op>& ops, size_t& done);
    void Undo(const std::vector<SaveBatch::Op>& ops, const std::vector<std::optional<std::string>>& old, size_t done);
    void ReplayJournal();

    std::string prefix_;
    std::string journalKey_;
    bool available_ = false;
};

}  // namespace eng
#endif
