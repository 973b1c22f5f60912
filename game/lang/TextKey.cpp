/*
 * Keeps a label in step with the language: Apply looks its key up in the shared Texts and fills in
 * the arguments, and Awake subscribes it to language changes.
 */
#include "game/lang/TextKey.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace lang {

void TextKey::Awake() {
    changedSub_ = eng::Subscription(Texts::Get().changed, [this](Language) { Apply(); });
    Apply();
}

void TextKey::Apply() {
    // Bind adds the component before it sets key and target, so an earlier call must pass quietly.
    if (!target || key.empty()) return;
    if (args.empty()) {
        target->text = T(key);
        return;
    }
    std::string pattern = T(key);
    switch (args.size()) {
        case 1: target->text = Fill(pattern, {args[0]}); break;
        case 2: target->text = Fill(pattern, {args[0], args[1]}); break;
        // Arguments after the third are not used.
        default: target->text = Fill(pattern, {args[0], args[1], args[2]}); break;
    }
}

eng::Text* Bind(eng::Text* _text, std::string _key, std::vector<std::string> _args) {
    if (!_text) return nullptr;
    TextKey* k = _text->gameObject()->GetComponent<TextKey>();
    if (!k) k = _text->gameObject()->AddComponent<TextKey>();
    k->key = std::move(_key);
    k->args = std::move(_args);
    k->target = _text;
    k->Apply();
    return _text;
}

}  // namespace lang
