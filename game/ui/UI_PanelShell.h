#pragma once
// What every full-screen panel has in common: it is told when the panel manager shows it and
// when it starts to hide it, and keeps whether it is open and how often it was opened and closed.
// A panel with no content of its own (the splash's cover) is just this: a titled, empty panel
// with a close control.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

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

    // The panel's name for the runner's state answer.
    virtual const char* PanelName() const = 0;
};

// A panel class with its own scene-wide instance, registered when the object first wakes.
#define ORVALE_PANEL_INSTANCE(Class, Name)        \
  public:                                         \
    static Class* instance;                       \
    static Class* Instance() { return instance; } \
    void Awake() override { instance = this; }    \
    void OnDestroy() override {                   \
        if (instance == this) instance = nullptr; \
    }                                             \
    const char* PanelName() const override { return Name; }
