#pragma once
// The game's texts in one language at a time. Every text a player reads comes from the text
// tables in the content data (data/texts/*.json), each entry a key with its English ("en") and
// Chinese ("zh") text:
//     { "settings.title": { "en": "Settings", "zh": "设置" }, ... }
// Views ask `lang::T(key)` when they set a label and set it again when `Texts::changed` is raised.
// A key missing from the tables is logged once and shown as the other language's text, or, when
// no table has it, as the key itself, so a missing text is visible but never a crash.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace lang {

enum class Language : uint8_t { English = 0, Chinese = 1 };
constexpr int kLanguageCount = 2;

// "en" or "zh".
const char* Code(Language _l);
// A language code, browser language or locale ("zh", "zh-CN", "zh_TW.UTF-8", "en-GB", "C"):
// Chinese for any Chinese code, English for English ones, nothing for the rest.
std::optional<Language> FromCode(std::string_view _code);

class Texts {
  public:
    static Texts& Get();

    // Reads every *.json file of `_dir` (data/texts of the assets). A file that cannot be read is
    // refused whole with the reason in `_error`; entries already read stay.
    bool LoadDir(const std::string& _dir, std::string& _error);
    // One table's text; `_name` names it in messages.
    bool AddTable(std::string_view _json, const std::string& _name, std::string& _error);
    // The shipped tables (eng::AssetDir() + "/data/texts"), read once; later calls do nothing.
    bool LoadShipped();
    void Clear();

    const std::string& T(std::string_view _key) const;
    // The text of `_key` in `_l`, whatever the current language (missing: as `T` shows it).
    const std::string& In(std::string_view _key, Language _l) const;
    // The first key starting with `_prefix` whose text in `_l` is `_text`; "" when none is.
    std::string KeyOf(std::string_view _prefix, std::string_view _text, Language _l) const;
    // The same for texts made from a pattern with one number: the first key starting with
    // `_prefix` whose text in `_l` is a pattern "...{0}..." that `_text` fills with a whole number,
    // which goes into `_number`; "" when none is.
    std::string KeyOfNumbered(std::string_view _prefix, std::string_view _text, Language _l,
                              std::string& _number) const;
    bool Has(std::string_view _key) const;
    // Keys without a text in `_l`.
    std::vector<std::string> MissingIn(Language _l) const;
    std::vector<std::string> Keys() const;

    Language Current() const { return current_; }
    // Raises `changed` when the language really changes.
    void SetLanguage(Language _l);
    eng::Event<Language> changed;

  private:
    struct Entry {
        std::string text[kLanguageCount];
        bool has[kLanguageCount] = {false, false};
    };
    std::map<std::string, Entry, std::less<>> entries_;
    Language current_ = Language::English;
    bool shippedLoaded_ = false;
    // What a missing key showed, by "<code>:<key>": logged once, kept so references stay valid.
    mutable std::map<std::string, std::string, std::less<>> missing_;
};

// The current language's text of `_key`.
inline const std::string& T(std::string_view _key) { return Texts::Get().T(_key); }
// `_pattern` with {0}, {1}, ... replaced by the arguments; an unknown or malformed placeholder
// stays as written.
std::string Fill(std::string_view _pattern, std::initializer_list<std::string_view> _args);
// The same, appended to `_out` (nothing allocated once `_out` has grown to its size).
void AppendFill(std::string& _out, std::string_view _pattern, std::initializer_list<std::string_view> _args);

}  // namespace lang
