/*
 * Checks request fields one at a time and gathers at most one reason for refusal. Each reader
 * looks the field up, tests its type, then its range, and writes the output only after all tests
 * pass. Callers can therefore chain readers with || and return Answer at the first false, with
 * their defaults still intact.
 */
#include "app/headless/Request.h"

#include <cmath>
#include <limits>

namespace orvale {
using nlohmann::json;

namespace {

std::string Quoted(const char* key) { return std::string("'") + key + "'"; }

// %g-style text without the trailing zeros of std::to_string.
std::string Shown(double d) {
    // A limit of 1e6 is shown as 1000000, without a decimal point. The size test comes before the
    // cast, which keeps the value well within long long; larger and fractional values use the JSON
    // number format.
    if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string((long long)d);
    return json(d).dump();
}

}  // namespace

std::string JsonKind(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "a whole number";
        case json::value_t::number_float: return "a fraction";
        default: return "another value";
    }
}

// Returns false in every case so that a reader can record the reason and leave in one statement.
bool Request::Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
}

// A null result means either an earlier failure or a missing field; in both cases a reason is
// already stored and the reader just returns false. The pointer leads into the caller's request,
// which must outlive this object.
const json* Request::Find(const char* key, const char* what) {
    if (!ok()) return nullptr;
    auto it = req_.find(key);
    if (it == req_.end()) {
        Fail(std::string("missing ") + what + " " + Quoted(key));
        return nullptr;
    }
    return &*it;
}

// The limits are long long but the result is an int, so callers must pass limits that fit an int
// for the final cast to keep the value.
bool Request::Int(const char* key, long long min, long long max, int& out) {
    const json* v = Find(key, "whole number");
    if (!v) return false;
    const std::string range = " from " + std::to_string(min) + " to " + std::to_string(max);
    if (!v->is_number_integer()) return Fail(Quoted(key) + " must be a whole number" + range + ", not " + JsonKind(*v));
    // Unsigned values above the signed range would wrap in get<long long>().
    const bool inRange = v->is_number_unsigned() ? v->get<unsigned long long>() <=
                                                           (unsigned long long)std::numeric_limits<long long>::max() &&
                                                       v->get<long long>() >= min && v->get<long long>() <= max
                                                 : v->get<long long>() >= min && v->get<long long>() <= max;
    if (!inRange) return Fail(Quoted(key) + " must be a whole number" + range + ", not " + v->dump());
    out = int(v->get<long long>());
    return true;
}

bool Request::OptionalInt(const char* key, long long min, long long max, int& out) {
    // An absent field passes only while nothing has failed. After a failure the call goes on to
    // Int, which returns false at its lookup. A field set to null counts as present and is
    // refused.
    if (ok() && !Has(key)) return true;
    return Int(key, min, max, out);
}

bool Request::Number(const char* key, double min, double max, double& out) {
    const json* v = Find(key, "number");
    if (!v) return false;
    const std::string range = " from " + Shown(min) + " to " + Shown(max);
    if (!v->is_number()) return Fail(Quoted(key) + " must be a number" + range + ", not " + JsonKind(*v));
    const double d = v->get<double>();
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(d >= min && d <= max)) return Fail(Quoted(key) + " must be a number" + range + ", not " + v->dump());
    out = d;
    return true;
}

bool Request::OptionalNumber(const char* key, double min, double max, double& out) {
    if (ok() && !Has(key)) return true;
    return Number(key, min, max, out);
}

bool Request::OptionalBool(const char* key, bool& out) {
    // Looks the field up itself, because Find would record an absent field as an error.
    if (!ok()) return false;
    auto it = req_.find(key);
    if (it == req_.end()) return true;
    if (!it->is_boolean()) return Fail(Quoted(key) + " must be true or false, not " + JsonKind(*it));
    out = it->get<bool>();
    return true;
}

bool Request::String(const char* key, std::string& out) {
    const json* v = Find(key, "string");
    if (!v) return false;
    if (!v->is_string()) return Fail(Quoted(key) + " must be a string, not " + JsonKind(*v));
    out = v->get<std::string>();
    return true;
}

// Meant for use after a reader has returned false: "ok" is false here whatever the state, and
// without a failure the reason would be empty.
json Request::Answer() const { return json{{"ok", false}, {"error", error_}}; }

}  // namespace orvale
