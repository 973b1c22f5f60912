/*
 * Appends operations in call order without merging repeated keys. Keys and values are copied at
 * once, records as text, so later changes to them have no effect.
 */
#include "platform/store/SaveBatch.h"

namespace eng {

SaveBatch& SaveBatch::Set(std::string_view key, std::string_view value) {
    ops_.push_back({std::string(key), std::string(value)});
    return *this;
}

SaveBatch& SaveBatch::SetRecord(std::string_view key, const SaveRecord& record) {
    ops_.push_back({std::string(key), record.ToText()});
    return *this;
}

SaveBatch& SaveBatch::Delete(std::string_view key) {
    ops_.push_back({std::string(key), std::nullopt});
    return *this;
}

}  // namespace eng
