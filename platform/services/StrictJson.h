#pragma once
// Strict reading of JSON text from outside the program (data files, save records, runner lines,
// the sprite table). Stricter than the library's own parser in what it refuses:
//   - nesting deeper than a limit, so that no later copy, comparison or dump of the value can run
//     out of stack;
//   - a key written twice in one object (the library would keep the last silently);
//   - any NUL byte (the library stops reading at one and ignores what follows);
//   - a number too large for a double (the library would give infinity).
// Every refusal comes with a one-line reason.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// Deeper than anything the game writes or reads (its deepest files nest five levels).
inline constexpr int kJsonMaxDepth = 48;

std::optional<nlohmann::json> ParseStrictJson(std::string_view text, std::string* error = nullptr,
                                              int maxDepth = kJsonMaxDepth);
// The same, keeping the keys of every object in the order they were written.
std::optional<nlohmann::ordered_json> ParseStrictOrderedJson(std::string_view text, std::string* error = nullptr,
                                                             int maxDepth = kJsonMaxDepth);

// Reads a whole file of at most `maxBytes` bytes (reading stops there, so an endless file or a
// device costs no more). False with a reason when it is missing, unreadable or larger.
bool ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& out, std::string* error = nullptr);

}  // namespace eng
