/*
 * Awake publishes the panel as the shared instance, OnDestroy withdraws it, SetHUDTexts counts
 * requests.
 */
#include "game/economy/UI_Panel_Quest.h"

UI_Panel_Quest* UI_Panel_Quest::instance = nullptr;

void UI_Panel_Quest::Awake() { instance = this; }

void UI_Panel_Quest::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Panel_Quest::SetHUDTexts() { ++setHUDTextsCalls; }
