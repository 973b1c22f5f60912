#pragma once
// Plays the player against a RunnerHost (the headless front end or the web page): pointer presses, holds, drags and
// taps at screen points (bottom-left origin, pixels), and taps on widgets found by their path in the scene, so the real
// interface ray cast and the board's input both see them. Reads widget texts and states back.
//
// Every pointer call injects its input and then runs one frame, so its effect is visible when the
// call returns.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UIRect.h"

namespace eng {
class GameObject;
}

namespace orvale {

class RunnerHost;

// The bare class name in a type's mangled name as typeid gives it ("N6orvale7UI_CardE" ->
// "UI_Card", namespaces dropped, anonymous ones too); empty for anything else (a template, a
// local class, text that is no such name).
std::string BareTypeName(const char* mangled);

struct WidgetState {
    bool found = false;
    std::string path;
    bool active = false;        // active in the hierarchy
    bool interactable = false;  // a button or slider on it takes input now
    bool hasText = false;
    std::string text;       // the label on it or below it, markup included
    std::string plainText;  // the same without markup
    bool hasFill = false;
    float fill = 0;  // a filled image's fillAmount
    bool hasValue = false;
    float value = 0;  // a slider's value
    bool onScreen = false;
    eng::UIRect screenRect;  // pixels
    float alpha = 1;         // canvas-group alpha reaching it
};

struct TreeEntry {
    std::string path;
    bool active = false;
    std::vector<std::string> components;
};

class TestDriver {
  public:
    explicit TestDriver(RunnerHost& app) : app_(app) {}

    void Press(eng::Vec2 p);
    void MoveTo(eng::Vec2 p);
    void Release(eng::Vec2 p);
    void Release();
    // Frames with the pointer as it is (held or not).
    void Hold(int frames);
    void HoldSeconds(double seconds);
    // Press in one frame, release in the next, at the same point.
    void Tap(eng::Vec2 p);
    // Press and release both before a single frame.
    void QuickTap(eng::Vec2 p);
    // Press at the first point, move through the others in framesPerSegment steps each, then
    // release at the last one (unless release is false).
    void Drag(const std::vector<eng::Vec2>& path, int framesPerSegment = 5, bool release = true);
    void Scroll(eng::Vec2 p, float notches);

    eng::GameObject* Find(std::string_view path) const;
    // Centre of a widget's screen rectangle; false if missing, inactive or not on screen.
    bool WidgetCenter(std::string_view path, eng::Vec2& out) const;
    // Where a tap on the widget lands: its centre. False (and lastError) when it is missing,
    // inactive, off screen or covered there by another widget.
    bool WidgetTapPoint(std::string_view path, eng::Vec2& out);
    // Taps a widget at its centre. False (and lastError) when it is missing, inactive, off screen
    // or covered there by another widget; nothing is tapped then.
    bool TapWidget(std::string_view path);
    std::string TextOf(std::string_view path) const;
    WidgetState State(std::string_view path) const;
    std::vector<TreeEntry> Tree(bool includeInactive = false) const;

    const std::string& lastError() const { return lastError_; }
    eng::Vec2 pointer() const { return pointer_; }

  private:
    void Inject(bool down, eng::Vec2 p);
    RunnerHost& app_;
    eng::Vec2 pointer_{};
    bool down_ = false;
    std::string lastError_;
};

}  // namespace orvale
