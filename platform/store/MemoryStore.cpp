/*
 * Applies batches to a map in order, so the last operation on a key wins. Simulated write failure
 * is checked before the first operation.
 */
#include "platform/store/MemoryStore.h"

namespace eng {

StoreRead MemoryStore::Read(std::string_view key) const {
    const auto it = values_.find(key);
    // An absent key answers Missing even while reads are set to fail.
    if (it == values_.end()) return {ReadStatus::Missing, {}};
    if (readsFail_) return {ReadStatus::Unreadable, {}};
    return {ReadStatus::Found, it->second};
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
