/*
 * Shows short messages one at a time and keeps their box off the controls on screen.
 * ShowNotificationSmall takes a request, sets the text, calls Place and starts HideNotification,
 * which later clears `opened`; until then `opened` turns further requests away. Place gathers the
 * rectangles to avoid, tries several widths through Fit and several heights through ChooseTop,
 * then moves the box. LateUpdate calls Place again at intervals. Sizes in the fields are layer
 * units while the search runs in screen pixels, and UnitsPerPixel links the two.
 */
#include "game/ui/UI_Panel_Notifications.h"

#include <algorithm>
#include <cmath>

#include "game/lang/Texts.h"
#include "game/persistence/SaveEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

UI_Panel_Notifications* UI_Panel_Notifications::instance = nullptr;

namespace {

using eng::UIRect;

// The part of `r` inside `clip` (empty when none).
UIRect Clip(const UIRect& r, const UIRect& clip) {
    const float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
    const float x1 = std::min(r.xMax(), clip.xMax()), y1 = std::min(r.yMax(), clip.yMax());
    // For rectangles that lie apart the differences turn negative, so they are held at 0: x 0 to
    // 10 against 20 to 30 gives 10 - 20, hence width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool IsBlank(char32_t c) { return c == U' ' || c == 0x3000 || c == U'\t' || c == U'\n' || c == U'\r'; }

}  // namespace

void UI_Panel_Notifications::Awake() {
    instance = this;
    // What the save driver has to tell the player about their save.
    tellSub_ =
        eng::Subscription(SaveRequests::tellPlayer, [this](const std::string& _line) { ShowNotificationSmall(_line); });
    // A message of the text tables showing while the language changes is said again in the new one
    // and fitted to its length; it keeps its time.
    languageSub_ = eng::Subscription(lang::Texts::Get().changed, [this](lang::Language) {
        // An empty key marks a message given as plain text, which has no entry to look up again
        // and stays as it is.
        if (!opened || key_.empty()) return;
        text_ = lang::T(key_);
        if (text_notification_small) text_notification_small->SetText(text_);
        Place(true);
    });
    // A group set beforehand is kept; otherwise it is looked up on the box. The box starts
    // invisible by alpha, not by deactivating it.
    if (notification_small && !cg_notification_small)
        cg_notification_small = notification_small->GetComponent<eng::CanvasGroup>();
    if (cg_notification_small) cg_notification_small->alpha = 0;
}

// The hide routine stops with the panel: put the box away so the next message can show.
void UI_Panel_Notifications::OnDisable() {
    if (!opened) return;
    if (cg_notification_small) cg_notification_small->alpha = 0;
    opened = false;
    text_.clear();
}

// Both handlers capture `this`, so they must be let go before the panel is gone. `instance` is
// cleared only while it still points here, so another panel that has taken it over keeps it.
void UI_Panel_Notifications::OnDestroy() {
    tellSub_.Reset();
    languageSub_.Reset();
    if (instance == this) instance = nullptr;
}

// One second plus length / 15, held between 2.5 and 10. 30 characters give 1 + 2 = 3 s, 10 give
// 1.67 and are raised to 2.5 s, and from 135 on it stays at 10 s.
float UI_Panel_Notifications::ShowSeconds(float _length) {
    return std::clamp(kNoticeSeconds + std::max(0.0f, _length) / kCharsPerSecond, kMinSeconds, kMaxSeconds);
}

size_t UI_Panel_Notifications::ReadLength(std::string_view _text) {
    std::vector<eng::TextRun> runs;
    eng::RichText::Parse(_text, runs);
    const std::string plain = eng::RichText::PlainText(runs);
    // Without the blanks at either end (some messages are padded with them).
    size_t first = plain.size(), last = 0;
    // `first` becomes the byte where the first non-blank character starts and `last` the byte just
    // after the latest one, since Next moves `i` past the whole character. For two spaces, "Hi"
    // and a space they end as 2 and 4, so the length is 2.
    for (size_t i = 0; i < plain.size();) {
        const size_t at = i;
        const char32_t c = eng::Utf8::Next(plain, i);
        if (IsBlank(c)) continue;
        if (first == plain.size()) first = at;
        last = i;
    }
    // Text that is empty or all blanks never moves `first` off the end, so it counts as 0.
    if (first >= last) return 0;
    return eng::Utf8::Utf16Length(std::string_view(plain).substr(first, last - first));
}

bool UI_Panel_Notifications::ShowNotificationKey(std::string_view _key) {
    const bool shown = ShowNotificationSmall(lang::T(_key));
    // The key is stored after the call because ShowNotificationSmall clears it. `opened` is tested
    // too, since a disabled panel returns true with the message already put away. A dropped
    // request leaves the key of the message still showing untouched.
    if (shown && opened) key_.assign(_key);
    return shown;
}

bool UI_Panel_Notifications::ShowNotificationSmall(std::string_view _text) {
    // Recorded before the test of `opened`, so dropped requests are listed too. The oldest entry
    // goes first once 32 are held.
    if (messages.size() >= 32) messages.erase(messages.begin());
    messages.emplace_back(_text);
    if (opened) {
        ++dropped_;
        return false;
    }
    opened = true;
    // Without this, a plain message following a keyed one would be replaced by the old key's text
    // on a language change.
    key_.clear();
    lengthOfString = float(ReadLength(_text));
    showSeconds_ = ShowSeconds(lengthOfString);
    text_.assign(_text);
    eng::Feedback::Default().Play(feedback_show);
    if (cg_notification_small) cg_notification_small->alpha = 1;
    if (text_notification_small) text_notification_small->SetText(_text);
    // Must follow SetText, because Fit measures the glyphs of the text now in the box.
    Place(true);
    if (isActiveAndEnabled()) {
        eng::StartRoutine(this, HideNotification());
    } else {
        // Nothing can time the message: it goes at once rather than staying for good.
        if (cg_notification_small) cg_notification_small->alpha = 0;
        opened = false;
        text_.clear();
    }
    return true;
}

// `opened` stays true through the fade, so a request in that time is still dropped. The alpha is
// not stepped here: it drops to 0 only when the 0.4 s are over.
eng::Routine UI_Panel_Notifications::HideNotification() {
    co_await eng::Seconds{showSeconds_};
    eng::Feedback::Default().Play(feedback_hide);
    co_await eng::Seconds{kHideSeconds};
    if (cg_notification_small) cg_notification_small->alpha = 0;
    opened = false;
    text_.clear();
}

// ---- the box's size and place ----

float UI_Panel_Notifications::UnitsPerPixel() const {
    UIRect screen;
    const float layerH = layer ? layer->rect().height : 0;
    // 0 tells Fit and Place to leave the box alone, and also keeps the division below from meeting
    // a zero height. A layer 1920 units high on 960 pixels gives 2 units per pixel.
    if (!layer || !layer->GetScreenRect(screen) || screen.height <= 0 || layerH <= 0) return 0;
    return layerH / screen.height;
}

void UI_Panel_Notifications::Fit(float _widest) {
    auto* box = notification_small ? notification_small->GetComponent<eng::RectTransform>() : nullptr;
    eng::Text* t = text_notification_small;
    const float upp = UnitsPerPixel();
    if (!box || !t || upp <= 0) return;
    const eng::Application& a = eng::engine().app();
    // At most the safe area's width less its margins.
    const float room = float(a.safeArea.width) * upp - 2 * edgeMargin;
    // Leaves the text at least one unit of width, even when the safe area is so narrow that `room`
    // turns negative. With a padding of 44 this is 89.
    const float minWidth = 2 * padding.x + 1;
    const float width = std::max(minWidth, std::min({_widest, maxWidth, room}));
    t->wordWrap = true;
    // A negative sizeDelta insets the text by the padding on each side, provided its anchors
    // stretch over the box.
    if (auto* trt = t->rectTransform()) trt->sizeDelta = {-2 * padding.x, -2 * padding.y};
    box->sizeDelta = eng::Vec2{width, box->sizeDelta.y};
    // As narrow as its widest line, leaving out blanks at the ends of lines.
    auto measure = [&](float& widest) {
        int lines = 0;
        widest = 0;
        float lineStart = 0, lineEnd = 0;
        int line = -1;
        for (const eng::TextGlyph& g : t->glyphs()) {
            // A new line closes the one before it; the last line has no successor and is closed
            // after the loop. Sprites count as visible whatever their codepoint.
            if (g.line != line) {
                widest = std::max(widest, lineEnd - lineStart);
                line = g.line;
                lineStart = g.x;
                lineEnd = g.x;
            }
            lines = std::max(lines, g.line + 1);
            if (g.sprite >= 0 || !IsBlank(g.codepoint)) lineEnd = g.x + g.advance;
        }
        widest = std::max(widest, lineEnd - lineStart);
        return std::max(1, lines);
    };
    float widest = 0;
    measure(widest);
    // Shrinks from the allowed width to the widest line plus padding and 2 units of slack. A
    // widest line of 300 gives 300 + 88 + 2 = 390.
    box->sizeDelta = eng::Vec2{std::clamp(widest + 2 * padding.x + 2, minWidth, width), box->sizeDelta.y};
    // Wrapping depends on the width, so the lines are counted again in the narrowed box before the
    // height is taken from them.
    lines_ = measure(widest);
    const float lineHeight = eng::FontMetrics::Current().LineHeight(t->fontSize) * t->lineSpacing;
    box->sizeDelta = eng::Vec2{box->sizeDelta.x, float(lines_) * lineHeight + 2 * padding.y};
}

void UI_Panel_Notifications::ControlRects(std::vector<UIRect>& _out) const {
    _out.clear();
    const eng::Application& a = eng::engine().app();
    const float screenArea = float(a.screenWidth) * float(a.screenHeight);
    std::vector<eng::Button*> buttons;
    for (const eng::Weak<eng::GameObject>& weak : controls) {
        const eng::GameObject* root = weak.get();
        if (!root || !root->activeInHierarchy()) continue;
        buttons.clear();
        root->GetComponentsInChildren<eng::Button>(buttons);
        for (const eng::Button* b : buttons) {
            // Only buttons that can be pressed and seen count. Those disabled, blocked by a canvas
            // group or almost transparent may be covered.
            if (!b->IsInteractable() || !eng::CanvasGroup::AllowsRaycasts(b->gameObject()) ||
                eng::CanvasGroup::InheritedAlpha(b->gameObject()) <= 0.01f)
                continue;
            const eng::RectTransform* rt = b->rectTransform();
            UIRect r;
            if (!rt || !rt->GetScreenRect(r) || r.width <= 0 || r.height <= 0) continue;
            // A cover over the whole screen (a backdrop that closes its panel) is no place to avoid.
            if (r.width * r.height > screenArea * 0.4f) continue;
            // Only the part a scroll view shows.
            for (const eng::GameObject* p = b->gameObject()->parent(); p && r.width > 0; p = p->parent()) {
                const auto* mask = p->GetComponent<eng::RectMask>();
                const auto* prt = mask && mask->enabled() ? p->GetComponent<eng::RectTransform>() : nullptr;
                UIRect m;
                if (prt && prt->GetScreenRect(m)) r = Clip(r, m);
            }
            if (r.width <= 0 || r.height <= 0) continue;
            _out.push_back(r);
        }
    }
    // These are taken whole: neither the size limit nor the clipping by masks applies to them.
    for (const eng::Weak<eng::RectTransform>& weak : clearOf) {
        const eng::RectTransform* rt = weak.get();
        UIRect r;
        if (rt && rt->gameObject()->activeInHierarchy() && eng::CanvasGroup::InheritedAlpha(rt->gameObject()) > 0.01f &&
            rt->GetScreenRect(r))
            _out.push_back(r);
    }
}

float UI_Panel_Notifications::ChooseTop(float _preferredTop, float _x, float _width, float _height, float _lowest,
                                        float _highest, const std::vector<UIRect>& _avoid) {
    if (_highest - _lowest < _height) return _highest;  // no room to choose: the top stays in view
    // Keeps the whole box within the range: with `_lowest` 0 and a height of 100 the top cannot go
    // under 100.
    const float first = std::clamp(_preferredTop, _lowest + _height, _highest);
    float best = first;
    float bestCovered = eng::CoveredArea({_x, first - _height, _width, _height}, _avoid);
    float bestDistance = 0;
    if (bestCovered <= 0) return first;
    const float step = std::max(2.0f, _height / 32);
    // Scans from the top down in steps of 1/32 of the height, at least 2 pixels, so the nearest
    // clear place is found to within a step. The 0.01 lets rounding still reach the lowest place.
    for (float top = _highest; top >= _lowest + _height - 0.01f; top -= step) {
        const float covered = eng::CoveredArea({_x, top - _height, _width, _height}, _avoid);
        const float distance = std::fabs(top - _preferredTop);
        // Less cover wins first, then the shorter distance. As the first place starts with
        // distance 0, only a place covering less can replace it.
        if (covered < bestCovered || (covered == bestCovered && distance < bestDistance)) {
            best = top;
            bestCovered = covered;
            bestDistance = distance;
        }
    }
    return best;
}

void UI_Panel_Notifications::Place(bool _always) {
    auto* box = notification_small ? notification_small->GetComponent<eng::RectTransform>() : nullptr;
    const float upp = UnitsPerPixel();
    if (!box || upp <= 0) return;
    const float ppu = 1 / upp;  // pixels per layer unit
    const eng::Application& a = eng::engine().app();
    ControlRects(avoid_);
    // Grows each rectangle by `gap` on all four sides, so a box that merely clears the grown one
    // keeps its distance from the control.
    for (UIRect& r : avoid_) r = {r.x - gap * ppu, r.y - gap * ppu, r.width + 2 * gap * ppu, r.height + 2 * gap * ppu};
    const float margin = edgeMargin * ppu;
    const float left = float(a.safeArea.x) + margin, right = float(a.safeArea.x + a.safeArea.width) - margin;
    const float lowest = float(a.safeArea.y) + margin;
    const float highest = float(a.safeArea.y + a.safeArea.height) - margin;
    const float preferred = float(a.safeArea.y + a.safeArea.height) - preferredTop * ppu;
    if (!_always) {
        // Stays where it is unless a control came under it.
        UIRect now;
        if (!box->GetScreenRect(now)) return;
        // The size comes from sizeDelta, as it did when the box was placed, so both covered areas
        // are measured alike.
        const float w = box->sizeDelta.x * ppu, h = box->sizeDelta.y * ppu;
        const UIRect still{now.center().x - w * 0.5f, now.center().y - h * 0.5f, w, h};
        // Nor when it stands on as little as it did where it was put (no place was clear then).
        if (eng::CoveredArea(still, avoid_) <= coveredWhenPlaced_ * 1.05f) return;
        ++moves_;
    }
    // The widest box that finds a clear place, beside a control if it must (narrower boxes wrap
    // to more lines); failing all, the place that covers least.
    struct Choice {
        float widest = 0, x = 0, top = 0, covered = 1e30f, distance = 1e30f;
    } best;
    // With maxWidth 960 these are 960, 768, 614.4 and 480 units. The full width is tried even when
    // maxWidth is small; narrower ones stop below the padding plus 200.
    for (float share : {1.0f, 0.8f, 0.64f, 0.5f}) {
        const float widest = maxWidth * share;
        if (share < 1 && widest < 2 * padding.x + 200) break;
        Fit(widest);
        const float w = box->sizeDelta.x * ppu, h = box->sizeDelta.y * ppu;
        if (w > right - left + 1) continue;
        const float centred = float(a.safeArea.x) + (float(a.safeArea.width) - w) * 0.5f;
        for (float x : {centred, left, right - w}) {
            const float top = ChooseTop(preferred, x, w, h, lowest, highest, avoid_);
            const float covered = eng::CoveredArea({x, top - h, w, h}, avoid_);
            const float distance = std::fabs(top - preferred) + std::fabs(x - centred);
            if (covered < best.covered || (covered == best.covered && distance < best.distance))
                best = {widest, x, top, covered, distance};
        }
        if (best.covered <= 0) break;
    }
    // The loop leaves the box at the last width tried, so it is fitted again to the chosen one
    // before its size is read.
    Fit(best.widest);
    coveredWhenPlaced_ = best.covered;
    const float w = box->sizeDelta.x * ppu, h = box->sizeDelta.y * ppu;
    eng::Vec2 local;
    // `best.top` is the upper edge with y pointing up, so the centre lies half a height below it.
    // With anchors and pivot at the middle, anchoredPosition is the offset from the layer's
    // centre.
    if (!layer->ScreenToLocal({best.x + w * 0.5f, best.top - h * 0.5f}, local)) return;
    box->anchorMin = box->anchorMax = {0.5f, 0.5f};
    box->pivot = {0.5f, 0.5f};
    box->anchoredPosition = local - layer->rect().center();
}

void UI_Panel_Notifications::LateUpdate() {
    if (!opened || !layer) return;
    const double now = eng::Time().realtimeSinceStartup();
    // `lastLook_` starts far in the past, so the first look is not held back.
    if (now - lastLook_ < lookSeconds) return;
    lastLook_ = now;
    Place(false);
}
