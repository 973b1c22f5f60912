/*
 * Turns presses, drags and taps into pointer states for the host's input, each followed by frames
 * that let the game react. Gestures go through Inject, which remembers the last point and whether
 * the pointer is down, so a later move, hold or scroll carries on from there. Taps on widgets
 * first resolve a path to a screen point and check that the point can be reached. The remaining
 * methods read the scene without running a frame.
 */
#include "app/headless/TestDriver.h"

#ifndef __EMSCRIPTEN__
#include <cxxabi.h>
#endif
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "app/headless/RunnerHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace orvale {
using namespace eng;

namespace {

// Tries the cheap parser first and falls back to the demangler only for names it turns down.
std::string TypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    std::string s = BareTypeName(mangled);
    if (!s.empty()) return s;
#ifndef __EMSCRIPTEN__
    // Anything else (a class template keeps its whole name). The browser build goes without the
    // demangler, a twentieth of its code, and shows the compiler's name.
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free, which also
    // accepts the null of a failed call.
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    if (status == 0 && d) s = d;
    std::free(d);
    // A name with template arguments is left whole, because the last "::" may lie inside them:
    // cutting "a::Box<b::C>" there would leave "C>".
    if (size_t colon = s.rfind("::"); colon != std::string::npos && s.find('<') == std::string::npos)
        s.erase(0, colon + 2);
    if (!s.empty()) return s;
#endif
    return mangled;
}

// Looks up the parents from both sides, so an ancestor and a descendant both count, but siblings
// do not. A ray that hits a button's label therefore still counts as hitting the button.
bool IsSelfOrRelative(const GameObject* a, const GameObject* b) {
    for (const GameObject* g = a; g; g = g->parent())
        if (g == b) return true;
    for (const GameObject* g = b; g; g = g->parent())
        if (g == a) return true;
    return false;
}

}  // namespace

// Reads length-prefixed parts and keeps the last one. "N3eng4TextE" gives "eng", then "Text", and
// the closing E must end the string. Without the leading N exactly one part is read, so "7UI_Card"
// gives "UI_Card".
std::string BareTypeName(const char* mangled) {
    if (!mangled) return {};
    const char* p = mangled;
    const char* end = p + std::strlen(p);
    const bool nested = *p == 'N';
    if (nested) ++p;
    if (end - p >= 2 && p[0] == 'S' && p[1] == 't') p += 2;  // std::
    std::string last;
    while (p < end && std::isdigit(static_cast<unsigned char>(*p))) {
        size_t length = 0;
        // Stops taking digits once the length exceeds what is left of the string, so a long run of
        // digits cannot overflow it. The next check then rejects that length.
        while (p < end && std::isdigit(static_cast<unsigned char>(*p)) && length <= size_t(end - p))
            length = length * 10 + size_t(*p++ - '0');
        if (length == 0 || length > size_t(end - p)) return {};
        last.assign(p, length);
        p += length;
        if (!nested) break;
    }
    if (nested) {
        if (p == end || *p != 'E') return {};
        ++p;
    }
    // Leftover characters mean the name was not a plain one. In "3BoxIiE" the template arguments
    // follow "Box", so the result is empty.
    return p == end ? last : std::string();
}

// Runs no frame itself; the callers decide how many states go in before the game sees them.
void TestDriver::Inject(bool down, Vec2 p) {
    pointer_ = p;
    down_ = down;
    app_.input().SetPointer(down, p.x, p.y);
}

void TestDriver::Press(Vec2 p) {
    Inject(true, p);
    app_.Step();
}

// Keeps the button state, so this drags after a Press and merely hovers after a Release.
void TestDriver::MoveTo(Vec2 p) {
    Inject(down_, p);
    app_.Step();
}

void TestDriver::Release(Vec2 p) {
    Inject(false, p);
    app_.Step();
}

void TestDriver::Release() { Release(pointer_); }

// Injects the same state again before every frame. A count of zero or less runs none.
void TestDriver::Hold(int frames) {
    for (int i = 0; i < frames; ++i) {
        Inject(down_, pointer_);
        app_.Step();
    }
}

void TestDriver::HoldSeconds(double seconds) {
    Inject(down_, pointer_);
    app_.Advance(seconds);
}

void TestDriver::Tap(Vec2 p) {
    Press(p);
    Release(p);
}

void TestDriver::QuickTap(Vec2 p) {
    Inject(true, p);
    Inject(false, p);
    app_.Step();
}

// An empty path does nothing, and a single point becomes a press and release in place. Each
// segment's last step has a factor of 1 and so lands on its end point. Three points at 5 steps
// take 1 + 10 + 1 = 12 frames.
void TestDriver::Drag(const std::vector<Vec2>& path, int framesPerSegment, bool release) {
    if (path.empty()) return;
    if (framesPerSegment < 1) framesPerSegment = 1;
    Press(path.front());
    for (size_t i = 1; i < path.size(); ++i)
        for (int k = 1; k <= framesPerSegment; ++k)
            MoveTo(Vec2::Lerp(path[i - 1], path[i], float(k) / float(framesPerSegment)));
    if (release) Release(path.back());
}

void TestDriver::Scroll(Vec2 p, float notches) {
    Inject(down_, p);
    app_.input().AddScroll(notches);
    app_.Step();
}

GameObject* TestDriver::Find(std::string_view path) const {
    Scene* s = app_.scene();
    return s ? s->Find(path) : nullptr;
}

// Leaves `out` untouched on failure.
bool TestDriver::WidgetCenter(std::string_view path, Vec2& out) const {
    GameObject* g = Find(path);
    if (!g || !g->activeInHierarchy()) return false;
    auto* rt = g->GetComponent<RectTransform>();
    UIRect r;
    if (!rt || !rt->GetScreenRect(r)) return false;
    out = r.center();
    return true;
}

// The checks run in order and the first to fail sets the message. It is cleared at the start, so
// an empty lastError means the last lookup succeeded.
bool TestDriver::WidgetTapPoint(std::string_view path, Vec2& out) {
    lastError_.clear();
    GameObject* g = Find(path);
    if (!g) {
        lastError_ = "no object at '" + std::string(path) + "'";
        return false;
    }
    if (!g->activeInHierarchy()) {
        lastError_ = "'" + std::string(path) + "' is not active";
        return false;
    }
    Vec2 c;
    if (!WidgetCenter(path, c)) {
        lastError_ = "'" + std::string(path) + "' has no screen rectangle";
        return false;
    }
    auto& a = app_.engine().app();
    if (c.x < 0 || c.y < 0 || c.x > float(a.screenWidth) || c.y > float(a.screenHeight)) {
        lastError_ = "'" + std::string(path) + "' is off screen";
        return false;
    }
    // Only a hit on an unrelated object refuses the tap. No hit at all passes.
    RaycastResult hit = app_.eventSystem().Raycast(c);
    if (hit && !IsSelfOrRelative(hit.gameObject, g)) {
        lastError_ = "'" + std::string(path) + "' is covered by '" + hit.gameObject->Path() + "'";
        return false;
    }
    out = c;
    return true;
}

bool TestDriver::TapWidget(std::string_view path) {
    Vec2 c;
    if (!WidgetTapPoint(path, c)) return false;
    Tap(c);
    return true;
}

// Empty both for a missing object and for an empty label; State tells the two apart through found
// and hasText.
std::string TestDriver::TextOf(std::string_view path) const {
    GameObject* g = Find(path);
    if (!g) return {};
    auto* t = g->GetComponentInChildren<Text>(true);
    return t ? t->text : std::string{};
}

// Fields without a matching component keep their defaults, so check hasText, hasFill and hasValue
// before reading the values: a fill of 0 may mean an empty bar or no filled image.
WidgetState TestDriver::State(std::string_view path) const {
    WidgetState s;
    s.path.assign(path);
    GameObject* g = Find(path);
    if (!g) return s;
    s.found = true;
    s.active = g->activeInHierarchy();
    if (auto* sel = g->GetComponent<Selectable>()) s.interactable = sel->IsInteractable();
    if (auto* t = g->GetComponentInChildren<Text>(true)) {
        s.hasText = true;
        s.text = t->text;
        s.plainText = t->plainText();
    }
    if (auto* img = g->GetComponent<Image>(); img && img->type == Image::Type::Filled) {
        s.hasFill = true;
        s.fill = img->fillAmount;
    }
    if (auto* sl = g->GetComponent<Slider>()) {
        s.hasValue = true;
        s.value = sl->value();
    }
    // The rectangle is asked for before the active flag is tested, so screenRect can be filled in
    // for an inactive widget while onScreen stays false.
    if (auto* rt = g->GetComponent<RectTransform>()) s.onScreen = rt->GetScreenRect(s.screenRect) && s.active;
    s.alpha = CanvasGroup::InheritedAlpha(g);
    return s;
}

std::vector<TreeEntry> TestDriver::Tree(bool includeInactive) const {
    std::vector<TreeEntry> out;
    Scene* s = app_.scene();
    if (!s) return out;
    for (auto& root : s->roots()) {
        if (!includeInactive && !root->activeSelf()) continue;
        root->ForEachInTree([&](GameObject& g) {
            bool active = g.activeInHierarchy();
            if (!includeInactive && !active) return;
            // Destroyed objects are left out even when inactive ones are asked for.
            if (g.isDestroyed()) return;
            TreeEntry e;
            e.path = g.Path();
            e.active = active;
            for (auto& c : g.components()) e.components.push_back(TypeName(*c));
            out.push_back(std::move(e));
        });
    }
    return out;
}

}  // namespace orvale
