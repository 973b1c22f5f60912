#pragma once
// A save store in memory, for tests and the headless front end. Writes can be made to fail, to
// exercise the callers' failure paths.
#include <map>
#include <string>

#include "platform/store/SaveStore.h"

namespace eng {

class MemoryStore : public SaveStore {
  public:
    bool Has(std::string_view key) const override;
    std::optional<std::string> Find(std::string_view key) const override;
    bool Commit(const SaveBatch& batch) override;

    // While set, every Commit fails and changes nothing (like a full disk).
    void SetWritesFail(bool fail) { writesFail_ = fail; }
    size_t Size() const { return values_.size(); }
    size_t CommitCount() const { return commits_; }
    const std::map<std::string, std::string, std::less<>>& Values() const { return values_; }

  private:
    std::map<std::string, std::string, std::less<>> values_;
    bool writesFail_ = false;
    size_t commits_ = 0;
};

}  // namespace eng
