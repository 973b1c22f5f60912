#pragma once
// Several writes and deletes that a store applies all together or not at all, in order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/SaveRecord.h"

namespace eng {

class SaveBatch {
  public:
    struct Op {
        std::string key;
        std::optional<std::string> value;  // nullopt deletes the key
    };

    SaveBatch& Set(std::string_view key, std::string_view value);
    SaveBatch& SetRecord(std::string_view key, const SaveRecord& record);
    SaveBatch& Delete(std::string_view key);

    const std::vector<Op>& Ops() const { return ops_; }
    bool Empty() const { return ops_.empty(); }

  private:
    std::vector<Op> ops_;
};

}  // namespace eng
