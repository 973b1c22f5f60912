/*
 * Builds JSON documents from the library's parser events, so refused input stops the parse as soon
 * as it is met. StrictSax stores each value in the root document and keeps a stack of the open
 * containers; an event that returns false ends the parse, and the first reason recorded goes to
 * the caller. Both public parsers share one template and differ only in the JSON type they give
 * it. The file reader is independent of them and gathers bytes up to a limit.
 */
#include "platform/services/StrictJson.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>
#include <utility>
#include <vector>

namespace eng {
namespace {

constexpr size_t kMaxReason = 200;
constexpr size_t kMaxShownKey = 40;

// The dots count towards max: at 40, a string of 41 bytes keeps 37 and gains three dots. A max
// below 3 would wrap the subtraction.
std::string Clipped(std::string s, size_t max) {
    if (s.size() > max) s = s.substr(0, max - 3) + "...";
    return s;
}

// Builds the document like the library's own parser, refusing what ParseStrictJson promises to.
template <typename J>
class StrictSax {
  public:
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    StrictSax(J& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    std::string reason;

    bool null() { return Put(J(nullptr)); }
    bool boolean(bool v) { return Put(J(v)); }
    bool number_integer(number_integer_t v) { return Put(J(v)); }
    bool number_unsigned(number_unsigned_t v) { return Put(J(v)); }
    bool number_float(number_float_t v, const string_t& text) {
        if (!std::isfinite(v)) return Fail("the number " + Clipped(text, kMaxShownKey) + " is too large");
        return Put(J(v));
    }
    bool string(string_t& v) { return Put(J(std::move(v))); }
    bool binary(binary_t&) { return Fail("binary values are not JSON text"); }

    bool start_object(std::size_t) { return Open(J::object()); }
    // The key arrives before its value, so it waits in the level until Place uses it. The set
    // takes a copy, because the text is still needed for the message or the move below.
    bool key(string_t& k) {
        Level& level = stack_.back();
        if (!level.keys.insert(k).second)
            return Fail("the key \"" + Clipped(k, kMaxShownKey) + "\" appears twice in " + Where(stack_.size() - 1));
        level.key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(J::array()); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        // "[json.exception.parse_error.101] parse error at line 1, column 4: ..." without the tag.
        std::string what = ex.what();
        // Only the common prefix is tested, so the tag of other exception kinds is cut off as
        // well.
        if (const size_t tag = what.find("] "); what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos)
            what = what.substr(tag + 2);
        return Fail(what);
    }

  private:
    // One open object or array.
    struct Level {
        // Points into the parent's own storage. It stays valid because only the innermost open
        // container gains elements; a parent cannot grow, and so move its children, until this
        // level is popped.
        J* value;
        std::unordered_set<std::string> keys;  // of an object: the keys so far
        std::string key;                       // of an object: the key whose value is read now
    };

    // Returns false so that an event can pass the result straight on and stop the parser.
    bool Fail(std::string why) {
        if (reason.empty()) reason = Clipped(std::move(why), kMaxReason);
        return false;
    }

    // Where the container at stack level n stands, as "buildings[3].shapes", or "the top".
    std::string Where(size_t n) const {
        if (n == 0) return "the top";
        std::string path;
        // Each parent knows the position of its child, so levels 0 to n-1 give the path. For
        // "buildings[3].shapes" n is 3: the root adds its key, the array of 4 elements adds 4 - 1,
        // and the object inside adds its key.
        for (size_t i = 0; i < n && path.size() < kMaxReason; ++i) {
            const Level& l = stack_[i];
            if (l.value->is_array()) path += "[" + std::to_string(l.value->size() - 1) + "]";
            else path += (path.empty() ? "" : ".") + Clipped(l.key, kMaxShownKey);
        }
        return path;
    }

    // Stores a value where the parser stands: the root, the next array element or the last key.
    J* Place(J&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Level& level = stack_.back();
        J& parent = *level.value;
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        // Creates the entry, as key() has already refused a repeated name.
        J& slot = parent[level.key];
        slot = std::move(v);
        return &slot;
    }
    bool Put(J&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(J&& container) {
        // Placing comes before the depth check because Where takes the last index from the array's
        // size, which must already include this container.
        J* placed = Place(std::move(container));
        // With a limit of 2, "[[[" is refused at the third bracket, when two levels are open.
        if (int(stack_.size()) >= maxDepth_)
            return Fail("nested deeper than " + std::to_string(maxDepth_) + " levels, in " + Where(stack_.size()));
        stack_.push_back(Level{placed, {}, {}});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    J& root_;
    int maxDepth_;
    std::vector<Level> stack_;
};

template <typename J>
std::optional<J> Parse(std::string_view text, std::string* error, int maxDepth) {
    auto refuse = [&](std::string why) -> std::optional<J> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        // For an opening brace, a newline and then a NUL, the offset is 2 and the line is 2.
        const size_t line = 1 + size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(nul), '\n'));
        return refuse("a NUL byte at offset " + std::to_string(nul) + " (line " + std::to_string(line) + ")");
    }
    // The handler only refers to this value, so a refusal discards the half-built document with
    // it.
    J root;
    StrictSax<J> sax(root, maxDepth);
    const bool ok = J::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json,
                                 /*strict=*/true);
    if (!ok) return refuse(sax.reason.empty() ? "not valid JSON" : sax.reason);
    return root;
}

}  // namespace

std::optional<nlohmann::json> ParseStrictJson(std::string_view text, std::string* error, int maxDepth) {
    return Parse<nlohmann::json>(text, error, maxDepth);
}

std::optional<nlohmann::ordered_json> ParseStrictOrderedJson(std::string_view text, std::string* error, int maxDepth) {
    return Parse<nlohmann::ordered_json>(text, error, maxDepth);
}

bool ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& out, std::string* error) {
    out.clear();
    // C streams rather than the C++ ones: this is the only file reading the browser build has, and
    // the C++ streams bring their locale machinery with them (a twentieth of its code).
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        if (error) *error = "cannot be read at " + path;
        return false;
    }
    char buf[65536];
    bool failed = false;
    for (;;) {
        const size_t got = std::fread(buf, 1, sizeof buf, in);
        // Tested before appending, so out never exceeds maxBytes; a file of exactly that size is
        // accepted.
        if (out.size() + got > maxBytes) {
            std::fclose(in);
            out.clear();
            if (error) *error = "is larger than " + std::to_string(maxBytes) + " bytes: " + path;
            return false;
        }
        out.append(buf, got);
        // A short read means the end of the file or an error, and ferror must tell which before
        // the stream is closed. A file of exactly 65536 bytes takes a second read, which returns
        // 0.
        if (got < sizeof buf) {
            failed = std::ferror(in) != 0;
            break;
        }
    }
    std::fclose(in);
    if (failed) {
        // Bytes read before the error are dropped, so a failure never leaves part of a file in
        // out.
        out.clear();
        if (error) *error = "cannot be read at " + path;
        return false;
    }
    return true;
}

}  // namespace eng
