/*
 * Null-tolerant readers that let the state writers pass on pointers without checking them first.
 */
#include "app/headless/RunnerState.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace orvale {
using nlohmann::json;

namespace runner_state {

std::string TextOf(const eng::Text* t) { return t ? t->text : std::string(); }
bool ShownText(const eng::Text* t) { return t && t->gameObject()->activeInHierarchy(); }

json TextJson(const eng::Text* t) {
    if (!t) return nullptr;
    return {{"text", t->text}, {"plain", t->plainText()}};
}

json Plain(const eng::Text* t) { return t ? json(t->plainText()) : json(nullptr); }
bool Shown(const eng::GameObject* o) { return o && o->activeInHierarchy(); }
// Looks at the button's own flag only, so a hidden button can be ready too.
bool Ready(const eng::Button* b) { return b && b->interactable; }
// Ignores the parents: an object switched on under a hidden parent is Active but not Shown.
bool Active(const eng::Component* c) { return c && c->gameObject()->activeSelf(); }

}  // namespace runner_state

}  // namespace orvale
