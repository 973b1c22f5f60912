#pragma once
// A label that shows a text of the tables and follows the language: it sets its text when it is
// made, when it becomes active and whenever `Texts::changed` is raised.
#include <string>
#include <vector>

#include "game/lang/Texts.h"
#include "platform/core/Component.h"

namespace eng {
class Text;
}

namespace lang {

class TextKey : public eng::Component {
  public:
    std::string key;
    std::vector<std::string> args;  // fills of the text's {0}, {1}, ...
    eng::Text* target = nullptr;

    void Awake() override;
    void OnEnable() override { Apply(); }
    // Sets the target's text from the key in the current language.
    void Apply();

  private:
    eng::Subscription changedSub_;
};

// Binds `_text` to `_key` (with fills `_args`): sets it now and again on every language change.
// A second bind of the same label replaces the first. Returns `_text`.
eng::Text* Bind(eng::Text* _text, std::string _key, std::vector<std::string> _args = {});

}  // namespace lang
