#include "platform/store/MemoryStore.h"

namespace eng {

bool MemoryStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<std::string> MemoryStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryStore::Commit(const SaveBatch& batch) {
    if (writesFail_) return false;
    for (const auto& op : batch.Ops()) {
        if (op.value) {
            values_.insert_or_assign(op.key, *op.value);
        } else {
            const auto it = values_.find(op.key);
            if (it != values_.end()) values_.erase(it);
        }
    }
    ++commits_;
    return true;
}

}  // namespace eng
