#pragma once
// Short messages over the game (a toast). One shows at a time; a request that comes while one
// shows, or while it fades out, is dropped. A message stays long enough to be read at about 15
// characters a second (with a moment to notice it, at least 2.5 s and at most 10 s), then takes
// 0.4 s to go.
//
// The box wraps its text to as many lines as it needs inside the screen's safe area, and stands
// where it covers no control: under the heads-up display when that spot is clear, otherwise the
// nearest height where no button is (an open panel's body, the board). While it shows it looks
// again a few times a second and moves only when a control has come under it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"
#include "platform/ui/UIRect.h"

namespace eng {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace eng

class UI_Panel_Notifications : public eng::Component {
  public:
    static UI_Panel_Notifications* instance;
    static UI_Panel_Notifications* Instance() { return instance; }

    eng::GameObject* notification_small = nullptr;
    eng::CanvasGroup* cg_notification_small = nullptr;  // taken from notification_small
    eng::Text* text_notification_small = nullptr;
    std::string feedback_show = "note_show";
    std::string feedback_hide = "note_hide";
    bool opened = false;
    float lengthOfString = 0;  // characters the player reads (UTF-16 units, without blanks at the ends)

    // Where the box may stand. Without a layer the box stays as the scene made it.
    eng::RectTransform* layer = nullptr;                 // full screen; the box lies on it
    std::vector<eng::Weak<eng::GameObject>> controls;    // every button under these is kept clear
    std::vector<eng::Weak<eng::RectTransform>> clearOf;  // and these, while they show (the counters)
    float maxWidth = 960;                                // layer units
    float edgeMargin = 36;                               // from the safe area's edges
    eng::Vec2 padding{44, 26};                           // the text inside the box
    float preferredTop = 300;  // the box's top edge under the safe area's top: below the HUD's counters
    float gap = 14;            // kept from a control
    float lookSeconds = 0.1f;  // how often a showing box looks at what it must keep clear of

    // Reading time of a message of `_length` characters.
    static float ShowSeconds(float _length);
    static constexpr float kCharsPerSecond = 15;
    static constexpr float kNoticeSeconds = 1.0f;  // to notice the box before reading it
    static constexpr float kMinSeconds = 2.5f;
    static constexpr float kMaxSeconds = 10.0f;
    static constexpr float kHideSeconds = 0.4f;
    // The characters of a message the player reads: without markup and blanks at either end.
    static size_t ReadLength(std::string_view _text);

    // The top edge (screen pixels, bottom-left origin) for a box `_height` high over `_x`..`_x +
    // _width`, between `_lowest` (its bottom edge at the least) and `_highest` (its top edge at
    // the most): the nearest to `_preferredTop` that covers none of `_avoid`, else the one that
    // covers least.
    static float ChooseTop(float _preferredTop, float _x, float _width, float _height, float _lowest, float _highest,
                           const std::vector<eng::UIRect>& _avoid);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shows the message unless one shows already; whether it shows.
    bool ShowNotificationSmall(std::string_view _text);
    // Shows the text of `_key` from the text tables the same way; it is said again in the other
    // language when the language changes while it shows.
    bool ShowNotificationKey(std::string_view _key);
    // The message showing ("" when none), and how many requests were dropped so far.
    const std::string& text() const { return text_; }
    int dropped() const { return dropped_; }
    // Every message asked for, shown or dropped (the last 32).
    std::vector<std::string> messages;
    // How long the message showing stays before it fades, its lines, and how often it moved off a
    // control that came under it.
    float showSeconds() const { return showSeconds_; }
    int lines() const { return lines_; }
    int moves() const { return moves_; }
    // The screen rectangles of the controls the box keeps clear of, as they stand now.
    void ControlRects(std::vector<eng::UIRect>& _out) const;

  private:
    eng::Subscription tellSub_, languageSub_;
    eng::Routine HideNotification();
    // Sizes the box to its text, at most `_widest` layer units wide.
    void Fit(float _widest);
    void Place(bool _always);
    float UnitsPerPixel() const;  // of the layer, 0 when it cannot be seen
    std::string text_;
    std::string key_;  // the text's key, "" for a text given as it is
    int dropped_ = 0;
    float showSeconds_ = 0;
    int lines_ = 0;
    int moves_ = 0;
    double lastLook_ = -1e9;
    float coveredWhenPlaced_ = 0;  // screen area of controls under the box where it was put
    std::vector<eng::UIRect> avoid_;
};
