#pragma once
// A save store in memory, for tests and the headless front end. Reads and writes can be made to
// fail, to exercise the callers' failure paths.
#include <map>
#include <string>

#include "platform/store/SaveStore.h"

namespace eng {

class MemoryStore : public SaveStore {
  public:
    StoreRead Read(std::string_view key) const override;
    bool Commit(const SaveBatch& batch) override;
    bool Writable() const override { return !writesFail_; }
    bool Flush() override {
        ++flushes_;
        return !writesFail_;
    }

    // While set, every Commit fails and changes nothing (like a full disk).
    void SetWritesFail(bool fail) { writesFail_ = fail; }
    // While set, every read of an existing key answers Unreadable (like a busy or failing device).
    void SetReadsFail(bool fail) { readsFail_ = fail; }
    size_t Size() const { return values_.size(); }
    size_t CommitCount() const { return commits_; }
    size_t FlushCount() const { return flushes_; }
    const std::map<std::string, std::string, std::less<>>& Values() const { return values_; }

  private:
    std::map<std::string, std::string, std::less<>> values_;
    bool writesFail_ = false;
    bool readsFail_ = false;
    size_t commits_ = 0;
    size_t flushes_ = 0;
};

}  // namespace eng
