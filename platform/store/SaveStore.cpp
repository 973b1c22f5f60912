#include "platform/store/SaveStore.h"

#include "platform/services/Log.h"

namespace eng {

std::string SaveStore::Get(std::string_view key, std::string_view def) const {
    auto v = Find(key);
    return v ? std::move(*v) : std::string(def);
}

bool SaveStore::Set(std::string_view key, std::string_view value) { return Commit(SaveBatch().Set(key, value)); }

bool SaveStore::Delete(std::string_view key) { return Commit(SaveBatch().Delete(key)); }

bool SaveStore::SetRecord(std::string_view key, const SaveRecord& record) {
    return Commit(SaveBatch().SetRecord(key, record));
}

SaveRecord SaveStore::GetRecord(std::string_view key, const SaveRecord& def) {
    const auto text = Find(key);
    if (!text) return def;
    std::string why;
    if (auto rec = SaveRecord::FromText(*text, &why)) return std::move(*rec);
    const std::string aside = std::string(key) + ".unreadable";
    const bool kept = Set(aside, *text);
    Log::Error("save store: the record under \"" + std::string(key) + "\" is unreadable (" + why + "); " +
               (kept ? "kept a copy under \"" + aside + "\"" : "could not keep a copy") + ", using the default");
    return def;
}

}  // namespace eng
