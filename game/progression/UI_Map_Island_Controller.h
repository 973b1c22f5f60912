#pragma once
// One island of the map: its picture (done, current or locked, in one of nine looks), its number
// plate and three crowns, the first `crownsCollected` of them earned.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace eng {
class Image;
class Text;
class Button;
}  // namespace eng

class DataContainer;
class UI_Map_Controller;

class UI_Map_Island_Controller : public eng::Component {
  public:
    enum class State { done, current, locked };

    DataContainer* dataC = nullptr;
    UI_Map_Controller* mapC = nullptr;
    eng::Image* img_island = nullptr;
    eng::Image* img_label_nr = nullptr;
    eng::Image* img_crown_0 = nullptr;
    eng::Image* img_crown_1 = nullptr;
    eng::Image* img_crown_2 = nullptr;
    eng::Text* text_nr = nullptr;
    eng::Button* button = nullptr;
    int32_t id = 0;
    int32_t sprite_nr = 0;
    int32_t crownsCollected = 0;
    State state = State::locked;
    std::string feedback_button_active = "map_island_active";
    std::string feedback_button_inactive = "map_island_inactive";

    void Awake() override;
    void RandomSprite();
    void SetIsland(int32_t _id);
    void PickIsland();
};
