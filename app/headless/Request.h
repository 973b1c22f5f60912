#pragma once
// Reading the fields of one runner request. Nothing is converted or guessed: a reader refuses a
// missing required field, a value of another JSON type (true is no number, 2.0 and 4294967301 are
// no int), and a value outside its range, and keeps the first reason for the answer. Once one
// reader has failed, the others fail too and leave their outputs alone.
#include <string>

#include <nlohmann/json.hpp>

namespace orvale {

class Request {
  public:
    explicit Request(const nlohmann::json& req) : req_(req) {}

    bool Has(const char* key) const { return req_.contains(key); }

    // A whole number from min to max.
    bool Int(const char* key, long long min, long long max, int& out);
    // The same, keeping `out` when the field is absent.
    bool OptionalInt(const char* key, long long min, long long max, int& out);
    // Any number (whole or not) from min to max; never infinite or NaN.
    bool Number(const char* key, double min, double max, double& out);
    bool OptionalNumber(const char* key, double min, double max, double& out);
    bool OptionalBool(const char* key, bool& out);
    bool String(const char* key, std::string& out);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // {"ok": false, "error": reason}.
    nlohmann::json Answer() const;

  private:
    bool Fail(std::string why);
    const nlohmann::json* Find(const char* key, const char* what);

    const nlohmann::json& req_;
    std::string error_;
};

// The JSON type of a value in words, for reasons: "a string", "true", "an object", ...
std::string JsonKind(const nlohmann::json& v);

}  // namespace orvale
