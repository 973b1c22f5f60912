/*
 * Gives UI tests a running headless app, a driver that plays the pointer, and an overlay canvas to
 * build on. Elements are placed in canvas units, while raycasts and the driver use screen pixels;
 * at 1080x1920 the tests treat the two as equal.
 */
#pragma once
#include <gtest/gtest.h>

#include "app/headless/HeadlessApp.h"
#include "app/headless/TestDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/model/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBuilder.h"

// A headless app with one overlay canvas at the reference resolution.
class UiFixture : public ::testing::Test {
  protected:
    // Declaration order is construction order: the driver and canvas need the app, and root needs
    // the canvas.
    orvale::HeadlessApp app{1080, 1920};
    orvale::TestDriver driver{app};
    eng::Canvas* canvas = eng::UIBuilder::NewOverlayCanvas(*app.scene(), "Canvas");
    eng::GameObject* root = canvas->gameObject();

    eng::Image* Box(const char* name, eng::Vec2 centreFromCanvasCentre, eng::Vec2 size,
                    eng::GameObject* parent = nullptr) {
        return eng::UIBuilder::NewImage(parent ? parent : root, name, centreFromCanvasCentre, size);
    }
    std::string HitName(eng::Vec2 screen) {
        auto hit = app.eventSystem().Raycast(screen);
        // "-" stands for no hit, so a miss can be compared like any name.
        return hit ? hit.gameObject->name : "-";
    }
};
