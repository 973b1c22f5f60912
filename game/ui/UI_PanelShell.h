#pragma once
// What every full-screen panel has in common: it is told when the panel manager shows it and
// when it starts to hide it, and keeps whether it is open and how often it was opened and closed.
// A panel with no content of its own (the splash's cover) is just this: a titled, empty panel
// with a close control.
//
// Every panel registers itself under its id while it exists, so the panel manager finds it
// without knowing its type.
#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

enum class PanelId : uint8_t {
    addCards,
    levelUp,
    quests,
    shop,
    settings,
    ad,
    x2Ads,
    splash,
    welcome,
    reward,
    replaceTile,
    won,
    count
};

class UI_PanelShell : public eng::Component {
  public:
    bool opened = false;
    int32_t openCount = 0;
    int32_t closeCount = 0;
    // Played when the panel opens and when it starts to close (empty: none).
    std::string feedback_panel_open;
    std::string feedback_panel_close;

    void OpenPanel();
    void ClosePanel();

    // What the panel manager tells a panel: it was just shown; it starts to hide (`_cancel`: the
    // player backed out); show page `_page` of it. A panel with its own opening and closing
    // answers these with them; the shell's are the defaults.
    virtual void PanelShown() { OpenPanel(); }
    virtual void PanelHiding(bool /*_cancel*/) { ClosePanel(); }
    static constexpr int32_t kMainPage = INT32_MIN;
    virtual void ShowPage(int32_t /*_page*/) {}

    // The panel's name for the runner's state answer.
    virtual const char* PanelName() const = 0;

    // The panel registered under `_id`, or null.
    static UI_PanelShell* Find(PanelId _id) { return registry_[size_t(_id)]; }

  protected:
    // Called from the panel's Awake and OnDestroy.
    void Register(PanelId _id);
    void Unregister();

  private:
    static std::array<UI_PanelShell*, size_t(PanelId::count)> registry_;
    PanelId id_ = PanelId::count;
};

// A panel class with its own scene-wide instance, registered under its id when the object first
// wakes.
#define ORVALE_PANEL_INSTANCE(Class, Name, Id)    \
  public:                                         \
    static Class* instance;                       \
    static Class* Instance() { return instance; } \
    void Awake() override {                       \
        instance = this;                          \
        Register(Id);                             \
    }                                             \
    void OnDestroy() override {                   \
        Unregister();                             \
        if (instance == this) instance = nullptr; \
    }                                             \
    const char* PanelName() const override { return Name; }
