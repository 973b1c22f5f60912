/*
 * Both queries go to the current event system and answer false while there is none.
 */
#include "game/board/ClickDetector.h"

#include "platform/ui/EventSystem.h"

bool ClickDetector::IsPointerOverUIObject() {
    auto* es = eng::EventSystem::current();
    return es && es->IsPointerOverUI();
}

bool ClickDetector::PressBeganOverUI() {
    auto* es = eng::EventSystem::current();
    return es && es->pressBeganOverUI();
}
