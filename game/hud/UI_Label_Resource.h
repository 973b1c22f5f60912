#pragma once
// One resource label of the HUD's row: the tile type's icon, the resource's level, the amount
// against the level target, two rings that fill smoothly (a preview ring runs ahead, the main ring
// follows half a second after it got there) and a button that opens the level-up panel once the
// target is reached.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

class DataContainer;

class UI_Label_Resource : public eng::Component {
  public:
    DataContainer* dataC = nullptr;

    int32_t id = 0;
    eng::Text* text_value = nullptr;
    eng::Text* text_icon = nullptr;
    eng::Text* text_lvl = nullptr;
    eng::Text* text_lvlUp = nullptr;
    eng::Image* img_circle_top = nullptr;
    eng::Image* img_circle_temp = nullptr;

    double res_value = 0;
    double res_needed = 0;
    double res_value_actual = 0;
    double res_value_temp = 0;
    float chargeSpeed = 8;  // amount per second, both rings
    bool top_cirlce_move = false;
    int32_t t = 0;  // pending half-second steps of the catch-up delay
    bool active = false;
    bool doneFeedbackisPlaying = false;
    bool handShowed = false;

    eng::Button* button_levelUp = nullptr;
    std::string feedback_add = "resource_label_add";
    std::string feedback_tap_active = "resource_label_tap";
    std::string feedback_lvlDone = "resource_label_lvlDone";

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void UpdateLabel(double _res_v, double _res_n, int32_t _icon_nr, int32_t _id, bool _all);
    void Button_LevelUp();

    // The crowns a level-up at `_lvl` pays.
    static int32_t LevelUpReward(int32_t _lvl) { return _lvl * 2 + 4; }

    // A full label was tapped: the level-up panel takes its resource and reward, then shows.
    static eng::Event<const UI_Label_Resource&> levelUpTapped;
    // The game's first level-up is ready (true) or taken (false): the tutorial's hand points at it.
    static eng::Event<bool> levelUpHand;
    // The level shown (the economy's level of this resource; 0 without an economy).
    int32_t Level() const;

  private:
    void TopCircleCanMove();
    static float Fill(double _value, double _needed);
};
