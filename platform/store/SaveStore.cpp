/*
 * Builds the store's convenience calls on two primitives, Read and Commit, which a concrete store
 * supplies. Each single write becomes a batch of one operation, so it shares Commit's
 * all-or-nothing promise. ReadRecord adds parsing and, whenever it has no usable record, returns
 * the caller's default with a status that tells why.
 */
#include "platform/store/SaveStore.h"

#include "platform/services/Log.h"

namespace eng {

std::optional<std::string> SaveStore::Find(std::string_view key) const {
    StoreRead r = Read(key);
    if (!r.found()) return std::nullopt;
    return std::move(r.value);
}

std::string SaveStore::Get(std::string_view key, std::string_view def) const {
    auto v = Find(key);
    return v ? std::move(*v) : std::string(def);
}

bool SaveStore::Set(std::string_view key, std::string_view value) { return Commit(SaveBatch().Set(key, value)); }

bool SaveStore::Delete(std::string_view key) { return Commit(SaveBatch().Delete(key)); }

bool SaveStore::SetRecord(std::string_view key, const SaveRecord& record) {
    return Commit(SaveBatch().SetRecord(key, record));
}

RecordRead SaveStore::ReadRecord(std::string_view key, const SaveRecord& def) {
    StoreRead r = Read(key);
    if (r.status == ReadStatus::Missing) return {RecordStatus::Missing, def};
    if (r.status == ReadStatus::Unreadable) {
        Log::Error("save store: \"" + std::string(key) + "\" could not be read; it is left as it is");
        return {RecordStatus::Unreadable, def};
    }
    std::string why;
    if (auto rec = SaveRecord::FromText(r.value, &why)) return {RecordStatus::Found, std::move(*rec)};
    const std::string aside = std::string(key) + ".unreadable";
    // The copy is made before returning, because the caller may save over the key next. For the
    // key "slot" it goes under "slot.unreadable". A failed copy changes only the log line; the
    // answer is still Damaged.
    const bool kept = Set(aside, r.value);
    Log::Error("save store: the record under \"" + std::string(key) + "\" is unreadable (" + why + "); " +
               (kept ? "kept a copy under \"" + aside + "\"" : "could not keep a copy") + ", using the default");
    return {RecordStatus::Damaged, def};
}

}  // namespace eng
