#pragma once
// One stored record: named fields in the order they were written, lists with their length,
// nested records. Stored as JSON text. Readers always give a default: a missing field silently,
// a field of the wrong type with a warning in the log.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace eng {

class SaveRecord {
  public:
    using Json = nlohmann::ordered_json;

    SaveRecord() : json_(Json::object()) {}

    bool Has(std::string_view name) const;
    void Remove(std::string_view name);
    size_t FieldCount() const { return json_.size(); }
    bool operator==(const SaveRecord& o) const { return json_ == o.json_; }

    void SetInt(std::string_view name, int32_t v);
    void SetInt64(std::string_view name, int64_t v);
    void SetBool(std::string_view name, bool v);
    // Non-finite values are kept too (as "inf", "-inf", "nan"), unlike plain JSON.
    void SetDouble(std::string_view name, double v);
    void SetString(std::string_view name, std::string_view v);
    void SetVec2(std::string_view name, Vec2 v);  // stored as {"x": .., "y": ..}
    void SetIntList(std::string_view name, const std::vector<int32_t>& v);
    void SetDoubleList(std::string_view name, const std::vector<double>& v);
    void SetStringList(std::string_view name, const std::vector<std::string>& v);
    void SetRecord(std::string_view name, const SaveRecord& v);
    void SetRecordList(std::string_view name, const std::vector<SaveRecord>& v);
    void SetRecordList(std::string_view name, std::vector<SaveRecord>&& v);  // no copies

    // An int field must be a whole number inside the int32 range.
    int32_t GetInt(std::string_view name, int32_t def) const;
    int64_t GetInt64(std::string_view name, int64_t def) const;
    bool GetBool(std::string_view name, bool def) const;
    double GetDouble(std::string_view name, double def) const;
    std::string GetString(std::string_view name, std::string_view def) const;
    Vec2 GetVec2(std::string_view name, Vec2 def) const;
    // A list with any element of the wrong type is wrong as a whole and gives the default.
    std::vector<int32_t> GetIntList(std::string_view name, const std::vector<int32_t>& def) const;
    std::vector<double> GetDoubleList(std::string_view name, const std::vector<double>& def) const;
    std::vector<std::string> GetStringList(std::string_view name, const std::vector<std::string>& def) const;
    SaveRecord GetRecord(std::string_view name, const SaveRecord& def) const;
    std::vector<SaveRecord> GetRecordList(std::string_view name, const std::vector<SaveRecord>& def) const;

    // Compact JSON; never throws (invalid UTF-8 in strings is replaced).
    std::string ToText() const;
    // The text must hold a JSON object, read strictly (no key twice in one object, no NUL byte,
    // nested no deeper than kJsonMaxDepth). On failure: nullopt and, if asked, the reason.
    static std::optional<SaveRecord> FromText(std::string_view text, std::string* error = nullptr);

    // Direct access for tools and tests.
    const Json& json() const { return json_; }

  private:
    explicit SaveRecord(Json j) : json_(std::move(j)) {}
    const Json* Field(std::string_view name) const;
    void Put(std::string_view name, Json v);
    void WrongType(std::string_view name, const char* expected) const;

    Json json_;
};

}  // namespace eng
