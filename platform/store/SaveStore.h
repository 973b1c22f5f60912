#pragma once
// The key-value save store the game keeps its progress in. Keys map to text; records (SaveRecord)
// are stored as their JSON text. Every write reports whether it took effect; a failed write
// changes nothing, so the previous value stays readable.
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/SaveBatch.h"
#include "platform/store/SaveRecord.h"

namespace eng {

class SaveStore {
  public:
    virtual ~SaveStore() = default;

    virtual bool Has(std::string_view key) const = 0;
    virtual std::optional<std::string> Find(std::string_view key) const = 0;
    // Applies every operation of the batch, in order, or none of them.
    virtual bool Commit(const SaveBatch& batch) = 0;

    std::string Get(std::string_view key, std::string_view def) const;
    bool Set(std::string_view key, std::string_view value);
    // Succeeds also when the key was not there.
    bool Delete(std::string_view key);

    bool SetRecord(std::string_view key, const SaveRecord& record);
    // The stored record, or `def` when the key is missing. Stored text that is not a record is
    // logged, copied aside under "<key>.unreadable" (so the next save cannot destroy it) and
    // `def` is returned.
    SaveRecord GetRecord(std::string_view key, const SaveRecord& def);
};

}  // namespace eng
