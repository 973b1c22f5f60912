/*
 * Builds a small interface in code and wires it to a component that turns clicks into visible
 * changes. Build creates the widgets first, then attaches the component and hands it weak
 * references to four of them. Each click raises one count, and a single refresh derives the label,
 * the slider and the ring from it, so the three agree.
 */
#include "app/headless/RunnerDemoScene.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace orvale {
using namespace eng;

namespace {

class DemoCounter : public Component {
  public:
    Weak<Button> button;
    Weak<Text> label;
    Weak<Slider> slider;
    Weak<Image> ring;
    int taps = 0;
    EventToken token = 0;

    void Awake() override {
        // Subscribes only if `button` is set by the time this runs; the token is kept for
        // OnDestroy.
        if (Button* b = button.get()) token = b->onClick.Subscribe([this] { OnTap(); });
        Refresh();
    }
    void OnDestroy() override {
        // The handler holds a raw `this`, so it must go before the component does. The button may
        // already be gone, hence the check.
        if (Button* b = button.get()) b->onClick.Unsubscribe(token);
    }
    void OnTap() {
        ++taps;
        Refresh();
    }
    void Refresh() {
        if (Text* t = label.get()) t->text = "Taps: <color=#FFD700>" + std::to_string(taps) + "</color>";
        // The remainder runs from 0 to 10: tap 10 fills to 1.0, tap 11 drops back to 0 while the
        // label goes on to 11.
        float f = float(taps % 11) / 10.0f;
        if (Slider* s = slider.get()) s->SetValue(f);
        if (Image* r = ring.get()) r->fillAmount = f;
    }
};

}  // namespace

void RunnerDemoScene::Build(Scene& scene) {
    Canvas* canvas = UIBuilder::NewOverlayCanvas(scene, "Canvas");
    RectTransform* panel = UIBuilder::NewRect(canvas->gameObject(), "Panel");
    panel->StretchToParent();
    Button* button = UIBuilder::NewButton(panel->gameObject(), "Button", {0, -200}, {400, 160}, "Tap me");
    Text* counter = UIBuilder::NewText(panel->gameObject(), "Counter", {0, 200}, {600, 100}, "");

    RectTransform* bar = UIBuilder::NewRect(panel->gameObject(), "Progress", {0, 0}, {600, 40});
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->interactable = false;
    Image* fill = UIBuilder::NewImage(bar->gameObject(), "Fill", {}, {});
    fill->rectTransform()->Set({0, 0}, {0, 1}, {0, 0}, {0, 0});
    fill->raycastTarget = false;
    slider->fillRect = fill->rectTransform();

    Image* ring = UIBuilder::NewImage(panel->gameObject(), "Ring", {0, 500}, {200, 200}, 1);
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillAmount = 0;
    ring->raycastTarget = false;

    auto* logic = panel->gameObject()->AddComponent<DemoCounter>();
    logic->button = button;
    logic->label = counter;
    logic->slider = slider;
    logic->ring = ring;
}

}  // namespace orvale
