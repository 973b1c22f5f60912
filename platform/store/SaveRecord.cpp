/*
 * Stores typed fields in an ordered JSON object and reads them back with checks. Setters turn a
 * value into JSON and pass it to Put. Getters look the field up with Field and convert it. A
 * missing field gives the default, and one that does not convert goes through WrongType first. The
 * converters return nullopt instead of throwing, so damaged or hand-edited data costs a field, not
 * the whole record.
 */
#include "platform/store/SaveRecord.h"

#include <cmath>
#include <limits>

#include "platform/services/Log.h"
#include "platform/services/StrictJson.h"

namespace eng {
namespace {

using Json = SaveRecord::Json;

Json DoubleToJson(double v) {
    if (std::isfinite(v)) return v;
    // NaN is tested before the sign, because v > 0 is false for it and it would be stored as
    // "-inf". Strings are used since JSON has no numbers for these values.
    if (std::isnan(v)) return "nan";
    return v > 0 ? "inf" : "-inf";
}

std::optional<double> JsonToDouble(const Json& j) {
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "inf") return std::numeric_limits<double>::infinity();
        if (s == "-inf") return -std::numeric_limits<double>::infinity();
        if (s == "nan") return std::numeric_limits<double>::quiet_NaN();
    }
    return std::nullopt;
}

std::optional<int64_t> JsonToInt64(const Json& j) {
    // nlohmann counts unsigned numbers as integers too, and its parser makes 5 unsigned but -5
    // signed. The two cases are split so that large unsigned values reach the range check below.
    if (j.is_number_integer() && !j.is_number_unsigned()) return j.get<int64_t>();
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return int64_t(u);
    }
    if (j.is_number_float()) {
        // Whole floats such as 3.0 are accepted; 2^63 itself is out of range.
        const double d = j.get<double>();
        // The range is checked before the cast, which is undefined for a double that does not fit.
        // 3.5 truncates to 3, differs from itself and is refused; NaN fails the comparisons.
        if (std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0) return int64_t(d);
    }
    return std::nullopt;
}

std::optional<int32_t> JsonToInt32(const Json& j) {
    const auto v = JsonToInt64(j);
    // A value that does not fit is refused, not wrapped: 2147483648 gives nullopt, so GetInt warns
    // and returns its default.
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return int32_t(*v);
}

// Converts every element or fails as a whole.
template <typename T, typename Conv>
std::optional<std::vector<T>> ConvertList(const Json& j, Conv conv) {
    if (!j.is_array()) return std::nullopt;
    std::vector<T> out;
    out.reserve(j.size());
    for (const Json& e : j) {
        auto v = conv(e);
        if (!v) return std::nullopt;
        out.push_back(std::move(*v));
    }
    return out;
}

}  // namespace

// The pointer leads into json_ and holds only until the record changes, because ordered JSON keeps
// its fields in a vector that may move them.
const Json* SaveRecord::Field(std::string_view name) const {
    const auto it = json_.find(name);
    return it == json_.end() ? nullptr : &*it;
}

// Setting an existing name replaces its value in its old position; a new name goes to the end.
void SaveRecord::Put(std::string_view name, Json v) { json_[std::string(name)] = std::move(v); }

void SaveRecord::WrongType(std::string_view name, const char* expected) const {
    // Only logs. The stored value stays as it is, so reading the field again warns again.
    Log::Warning("save record: field \"" + std::string(name) + "\" is not " + expected + "; using the default");
}

bool SaveRecord::Has(std::string_view name) const { return Field(name) != nullptr; }

void SaveRecord::Remove(std::string_view name) {
    const auto it = json_.find(name);
    if (it != json_.end()) json_.erase(it);
}

void SaveRecord::SetInt(std::string_view name, int32_t v) { Put(name, v); }
void SaveRecord::SetInt64(std::string_view name, int64_t v) { Put(name, v); }
void SaveRecord::SetBool(std::string_view name, bool v) { Put(name, v); }
void SaveRecord::SetDouble(std::string_view name, double v) { Put(name, DoubleToJson(v)); }
void SaveRecord::SetString(std::string_view name, std::string_view v) { Put(name, std::string(v)); }
// The nested braces form name and value pairs, which nlohmann turns into an object. The floats are
// widened to double, so a finite value narrows back to the same float in GetVec2.
void SaveRecord::SetVec2(std::string_view name, Vec2 v) { Put(name, Json{{"x", v.x}, {"y", v.y}}); }

void SaveRecord::SetIntList(std::string_view name, const std::vector<int32_t>& v) { Put(name, Json(v)); }

void SaveRecord::SetDoubleList(std::string_view name, const std::vector<double>& v) {
    Json a = Json::array();
    for (double d : v) a.push_back(DoubleToJson(d));
    Put(name, std::move(a));
}

void SaveRecord::SetStringList(std::string_view name, const std::vector<std::string>& v) { Put(name, Json(v)); }

// Put takes its JSON by value, so the nested record is copied before this one changes. Even a
// record stored inside itself works.
void SaveRecord::SetRecord(std::string_view name, const SaveRecord& v) { Put(name, v.json_); }

void SaveRecord::SetRecordList(std::string_view name, const std::vector<SaveRecord>& v) {
    Json a = Json::array();
    for (const SaveRecord& r : v) a.push_back(r.json_);
    Put(name, std::move(a));
}

void SaveRecord::SetRecordList(std::string_view name, std::vector<SaveRecord>&& v) {
    Json a = Json::array();
    a.get_ref<Json::array_t&>().reserve(v.size());
    for (SaveRecord& r : v) a.push_back(std::move(r.json_));
    // A moved-from record holds a JSON null instead of an object, so the list is emptied rather
    // than left with unusable records.
    v.clear();
    Put(name, std::move(a));
}

int32_t SaveRecord::GetInt(std::string_view name, int32_t def) const {
    const Json* f = Field(name);
    if (!f) return def;
    if (auto v = JsonToInt32(*f)) return *v;
    WrongType(name, "a 32-bit integer");
    return def;
}

int64_t SaveRecord::GetInt64(std::string_view name, int64_t def) const {
    const Json* f = Field(name);
    if (!f) return def;
    if (auto v = JsonToInt64(*f)) return *v;
    WrongType(name, "a 64-bit integer");
    return def;
}

bool SaveRecord::GetBool(std::string_view name, bool def) const {
    const Json* f = Field(name);
    if (!f) return def;
    if (f->is_boolean()) return f->get<bool>();
    // 0 and 1 count as booleans, also as 0.0 and 1.0. Any other number, such as 2, is a wrong
    // type.
    if (auto v = JsonToInt64(*f); v && (*v == 0 || *v == 1)) return *v == 1;
    WrongType(name, "a boolean");
    return def;
}

double SaveRecord::GetDouble(std::string_view name, double def) const {
    const Json* f = Field(name);
    if (!f) return def;
    if (auto v = JsonToDouble(*f)) return *v;
    WrongType(name, "a number");
    return def;
}

std::string SaveRecord::GetString(std::string_view name, std::string_view def) const {
    const Json* f = Field(name);
    if (!f) return std::string(def);
    if (f->is_string()) return f->get<std::string>();
    WrongType(name, "a string");
    return std::string(def);
}

Vec2 SaveRecord::GetVec2(std::string_view name, Vec2 def) const {
    const Json* f = Field(name);
    if (!f) return def;
    if (f->is_object()) {
        auto asFloat = [&](Json::const_iterator it) -> std::optional<float> {
            // The end check must come first, as a missing x or y gives an iterator that may not be
            // dereferenced.
            if (it == f->end() || !it->is_number()) return std::nullopt;
            const double d = it->get<double>();
            // Written as a negated <= so that NaN is refused too. 1e39 is a valid double but
            // beyond the largest float, about 3.4e38, and is also refused.
            if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) return std::nullopt;
            return float(d);
        };
        const auto x = asFloat(f->find("x")), y = asFloat(f->find("y"));
        // Both halves must be good; a valid x is not combined with the default's y. Other members
        // of the object are ignored.
        if (x && y) return {*x, *y};
    }
    WrongType(name, "a pair {x, y}");
    return def;
}

std::vector<int32_t> SaveRecord::GetIntList(std::string_view name, const std::vector<int32_t>& def) const {
    const Json* f = Field(name);
    if (!f) return def;
    // The converted vector sits inside an optional, so it has to be moved out explicitly to avoid
    // a copy.
    if (auto v = ConvertList<int32_t>(*f, JsonToInt32)) return std::move(*v);
    WrongType(name, "a list of 32-bit integers");
    return def;
}

std::vector<double> SaveRecord::GetDoubleList(std::string_view name, const std::vector<double>& def) const {
    const Json* f = Field(name);
    if (!f) return def;
    if (auto v = ConvertList<double>(*f, JsonToDouble)) return std::move(*v);
    WrongType(name, "a list of numbers");
    return def;
}

std::vector<std::string> SaveRecord::GetStringList(std::string_view name, const std::vector<std::string>& def) const {
    const Json* f = Field(name);
    if (!f) return def;
    auto conv = [](const Json& e) -> std::optional<std::string> {
        if (!e.is_string()) return std::nullopt;
        return e.get<std::string>();
    };
    if (auto v = ConvertList<std::string>(*f, conv)) return std::move(*v);
    WrongType(name, "a list of strings");
    return def;
}

SaveRecord SaveRecord::GetRecord(std::string_view name, const SaveRecord& def) const {
    const Json* f = Field(name);
    if (!f) return def;
    // The caller gets a copy: changes to it reach this record only through another SetRecord.
    if (f->is_object()) return SaveRecord(*f);
    WrongType(name, "a record");
    return def;
}

std::vector<SaveRecord> SaveRecord::GetRecordList(std::string_view name, const std::vector<SaveRecord>& def) const {
    const Json* f = Field(name);
    if (!f) return def;
    // Checking for an object here keeps the rule that json_ is one, which Put relies on. One
    // element of another type fails the whole list.
    auto conv = [](const Json& e) -> std::optional<SaveRecord> {
        if (!e.is_object()) return std::nullopt;
        return SaveRecord(e);
    };
    if (auto v = ConvertList<SaveRecord>(*f, conv)) return std::move(*v);
    WrongType(name, "a list of records");
    return def;
}

std::string SaveRecord::ToText() const { return json_.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<SaveRecord> SaveRecord::FromText(std::string_view text, std::string* error) {
    std::string why;
    std::optional<Json> j = ParseStrictOrderedJson(text, &why);
    if (!j) {
        if (error) *error = "not valid JSON: " + why;
        return std::nullopt;
    }
    // Valid JSON such as [1, 2] is still refused, because setting a named field on an array would
    // throw. The error text is written only on failure.
    if (!j->is_object()) {
        if (error) *error = "not a record (JSON object)";
        return std::nullopt;
    }
    return SaveRecord(std::move(*j));
}

}  // namespace eng
