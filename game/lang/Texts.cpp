/*
 * Holds the game's texts by key and language and answers lookups in both directions. LoadDir feeds
 * each JSON file through AddTable into one sorted table, T reads it in the current language, and
 * SetLanguage raises `changed` so that bound labels read again. KeyOf and KeyOfNumbered go back
 * from a shown text to its key. A missing text is not an error: T shows a substitute, remembers it
 * and logs it once.
 */
#include "game/lang/Texts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/AssetDir.h"
#include "platform/services/Log.h"
#include "platform/services/StrictJson.h"

namespace lang {

namespace {
// A text table is a few kilobytes; anything near this is not one.
constexpr size_t kMaxTableBytes = 1 << 20;
constexpr size_t kMaxKeyLength = 96;
constexpr size_t kMaxTextLength = 2048;
}  // namespace

const char* Code(Language _l) { return _l == Language::Chinese ? "zh" : "en"; }

// Takes the language from a longer locale code: "en-US" and "EN" give English, while "eng" is
// refused because its third character is no separator. A code of one letter fails the size test
// before its third character is read.
std::optional<Language> FromCode(std::string_view _code) {
    std::string c;
    for (char ch : _code.substr(0, 2)) c += char(std::tolower(static_cast<unsigned char>(ch)));
    if (c.size() == 2 && (_code.size() == 2 || _code[2] == '-' || _code[2] == '_' || _code[2] == '.')) {
        if (c == "zh") return Language::Chinese;
        if (c == "en") return Language::English;
    }
    return std::nullopt;
}

Texts& Texts::Get() {
    static Texts texts;
    return texts;
}

bool Texts::AddTable(std::string_view _json, const std::string& _name, std::string& _error) {
    std::string why;
    std::optional<nlohmann::json> doc = eng::ParseStrictJson(_json, &why);
    if (!doc) {
        _error = _name + ": " + why;
        return false;
    }
    if (!doc->is_object()) {
        _error = _name + ": a text table is an object of keys";
        return false;
    }
    // The whole table is read in here first, so an error halfway through leaves the existing
    // entries untouched.
    std::map<std::string, Entry, std::less<>> read;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const std::string& key = it.key();
        if (key.empty() || key.size() > kMaxKeyLength) {
            _error = _name + ": a key is empty or longer than " + std::to_string(kMaxKeyLength);
            return false;
        }
        if (!it->is_object()) {
            _error = _name + ": " + key + ": not an object of languages";
            return false;
        }
        Entry e;
        for (auto lt = it->begin(); lt != it->end(); ++lt) {
            // FromCode alone would also accept "en-US"; the size test holds tables to plain
            // two-letter codes.
            std::optional<Language> l = lt.key().size() == 2 ? FromCode(lt.key()) : std::nullopt;
            if (!l) {
                _error = _name + ": " + key + ": unknown language \"" + lt.key() + "\"";
                return false;
            }
            if (!lt->is_string() || lt->get_ref<const std::string&>().size() > kMaxTextLength) {
                _error = _name + ": " + key + ": " + lt.key() + ": not a text of at most " +
                         std::to_string(kMaxTextLength) + " bytes";
                return false;
            }
            e.text[int(*l)] = lt->get<std::string>();
            e.has[int(*l)] = true;
        }
        read[key] = std::move(e);
    }
    for (auto& [key, e] : read) {
        if (entries_.count(key))
            eng::Log::Warning("texts: " + _name + ": " + key + " is given again; the later one holds");
        // Replaces the whole entry and does not merge languages: if the later table gives only
        // "en", an earlier "zh" text of that key is gone.
        entries_[key] = std::move(e);
    }
    return true;
}

bool Texts::LoadDir(const std::string& _dir, std::string& _error) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::directory_iterator(_dir, ec))
        if (f.path().extension() == ".json") files.push_back(f.path());
    if (ec) {
        _error = _dir + ": " + ec.message();
        return false;
    }
    // The order of a directory listing is not specified. Sorting makes the file name decide which
    // of two tables with the same key holds.
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const auto& path : files) {
        std::string text, why;
        if (!eng::ReadBoundedFile(path.string(), kMaxTableBytes, text, &why)) {
            // Only the first error is reported, but the remaining files are still loaded.
            if (ok) _error = path.filename().string() + ": " + why;
            ok = false;
            continue;
        }
        std::string e;
        if (!AddTable(text, path.filename().string(), e)) {
            if (ok) _error = e;
            ok = false;
        }
    }
    return ok;
}

bool Texts::LoadShipped() {
    if (shippedLoaded_) return true;
    // Set before reading, so a failed load is not tried again at each call; Clear opens the way
    // for another try.
    shippedLoaded_ = true;
    std::string error;
    if (!LoadDir(eng::AssetDir() + "/data/texts", error)) {
        eng::Log::Error("texts: " + error);
        return false;
    }
    return true;
}

// The substitutes in missing_ are kept, since T has handed out references to them. References to
// the entries themselves end here.
void Texts::Clear() {
    entries_.clear();
    shippedLoaded_ = false;
}

const std::string& Texts::T(std::string_view _key) const {
    auto it = entries_.find(_key);
    const int want = int(current_);
    if (it != entries_.end() && it->second.has[want]) return it->second.text[want];
    // Returned references stay valid: what was shown for a missing key is kept for good.
    const std::string missingKey = std::string(Code(current_)) + ":" + std::string(_key);
    // The language is part of this key, because the substitute for one language must not be shown
    // for another.
    auto m = missing_.find(missingKey);
    if (m != missing_.end()) return m->second;
    // Starts from the key itself and lets a text in any other language replace it; if several have
    // one, the last in enum order wins.
    std::string shown(_key);
    if (it != entries_.end())
        for (int l = 0; l < kLanguageCount; ++l)
            if (it->second.has[l]) shown = it->second.text[l];
    eng::Log::Warning("texts: no " + std::string(Code(current_)) + " text for \"" + std::string(_key) + "\"");
    return missing_.emplace(missingKey, std::move(shown)).first->second;
}

const std::string& Texts::In(std::string_view _key, Language _l) const {
    auto it = entries_.find(_key);
    if (it != entries_.end() && it->second.has[int(_l)]) return it->second.text[int(_l)];
    // Falls back to the current language, not to `_l`, and from there to T's substitutes.
    return T(_key);
}

std::string Texts::KeyOf(std::string_view _prefix, std::string_view _text, Language _l) const {
    // In a sorted table the keys with one prefix stand side by side, so the search starts at the
    // first of them and stops at the first key without it. If several keys have the same text, the
    // first in key order is returned.
    for (auto it = entries_.lower_bound(_prefix); it != entries_.end() && it->first.starts_with(_prefix); ++it)
        if (it->second.has[int(_l)] && it->second.text[int(_l)] == _text) return it->first;
    return "";
}

// Finds the key whose pattern, with a number for {0}, gives `_text`. The pattern "Level {0} done"
// and the text "Level 12 done" leave "12" between the fixed parts. `_number` is written only on a
// match.
std::string Texts::KeyOfNumbered(std::string_view _prefix, std::string_view _text, Language _l,
                                 std::string& _number) const {
    for (auto it = entries_.lower_bound(_prefix); it != entries_.end() && it->first.starts_with(_prefix); ++it) {
        if (!it->second.has[int(_l)]) continue;
        const std::string_view pattern = it->second.text[int(_l)];
        const size_t at = pattern.find("{0}");
        if (at == std::string_view::npos) continue;
        const std::string_view before = pattern.substr(0, at), after = pattern.substr(at + 3);
        // The text must be longer than both fixed parts together, which leaves at least one digit
        // and keeps the two parts from overlapping.
        if (_text.size() <= before.size() + after.size() || !_text.starts_with(before) || !_text.ends_with(after))
            continue;
        const std::string_view digits = _text.substr(before.size(), _text.size() - before.size() - after.size());
        // Any number of up to 18 digits fits a signed 64-bit integer.
        if (digits.size() > 18 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        _number = std::string(digits);
        return it->first;
    }
    return "";
}

bool Texts::Has(std::string_view _key) const { return entries_.find(_key) != entries_.end(); }

std::vector<std::string> Texts::MissingIn(Language _l) const {
    std::vector<std::string> out;
    for (const auto& [key, e] : entries_)
        if (!e.has[int(_l)]) out.push_back(key);
    return out;
}

std::vector<std::string> Texts::Keys() const {
    std::vector<std::string> out;
    for (const auto& kv : entries_) out.push_back(kv.first);
    return out;
}

void Texts::SetLanguage(Language _l) {
    if (_l == current_) return;
    // Changed before the event is raised, because the listeners call T, which reads it.
    current_ = _l;
    changed.Raise(_l);
}

std::string Fill(std::string_view _pattern, std::initializer_list<std::string_view> _args) {
    std::string out;
    out.reserve(_pattern.size() + 16);
    AppendFill(out, _pattern, _args);
    return out;
}

// Replaces {n} by argument n and copies everything else as it stands: "{0}/{1}" with the single
// argument "3" gives "3/{1}". Inserted text is not searched again, so braces inside an argument
// stay as they are.
void AppendFill(std::string& _out, std::string_view _pattern, std::initializer_list<std::string_view> _args) {
    for (size_t i = 0; i < _pattern.size(); ++i) {
        if (_pattern[i] == '{') {
            size_t close = _pattern.find('}', i);
            // The distance allows one or two digits between the braces, which also keeps n from
            // overflowing.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
                std::string_view digits = _pattern.substr(i + 1, close - i - 1);
                if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                    size_t n = 0;
                    for (char c : digits) n = n * 10 + size_t(c - '0');
                    if (n < _args.size()) {
                        _out += *(_args.begin() + n);
                        // Moves to the closing brace; the loop's own step then passes it.
                        i = close;
                        continue;
                    }
                }
            }
        }
        _out += _pattern[i];
    }
}

}  // namespace lang
