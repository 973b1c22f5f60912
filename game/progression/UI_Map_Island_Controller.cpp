/*
 * Draws one island of the map as done, current or locked and passes taps on it to the map
 * controller. SetIsland compares the island's index with the controller's lvlsDone to choose the
 * state and the looks. Both sprite_nr and crownsCollected must be set before that call, since it
 * only reads them.
 */
#include "game/progression/UI_Map_Island_Controller.h"

#include "game/progression/IslandProgress.h"
#include "game/progression/UI_Map_Controller.h"
#include "platform/feedback/Feedback.h"
#include "platform/services/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

void Apply(eng::Image* _img, const UI_Map_Controller::Look& _look) {
    if (!_img) return;
    _img->sprite = _look.sprite;
    _img->color = eng::Color::FromHex(_look.colour);
}

// Wraps the number around the list, so 7 with three looks gives index 1. The fallback is static
// because a reference to it is returned.
const UI_Map_Controller::Look& Pick(const std::vector<UI_Map_Controller::Look>& _looks, int32_t _nr) {
    static const UI_Map_Controller::Look kPlain;
    if (_looks.empty()) return kPlain;
    return _looks[size_t(_nr) % _looks.size()];
}

}  // namespace

void UI_Map_Island_Controller::Awake() { RandomSprite(); }

void UI_Map_Island_Controller::RandomSprite() { sprite_nr = MenuRandom().Range(0, 9); }

void UI_Map_Island_Controller::SetIsland(int32_t _id) {
    if (!mapC) mapC = UI_Map_Controller::Instance();
    if (!mapC) return;
    id = _id;
    const int32_t d = mapC->lvlsDone;
    if (text_nr) text_nr->SetText(std::to_string(_id + 1));
    // With lvlsDone 2, indices 0 and 1 are done, 2 is current and 3 onward are locked.
    if (_id < d) {
        state = State::done;
        Apply(img_island, Pick(mapC->sprites_done, sprite_nr));
        Apply(img_label_nr, mapC->sprite_label_nr_white);
        if (text_nr) text_nr->color = eng::Color::FromHex(mapC->color_text_grey);
    } else if (_id == d) {
        state = State::current;
        Apply(img_island, Pick(mapC->sprites_active, sprite_nr));
        Apply(img_label_nr, mapC->sprite_label_nr_white);
        if (text_nr) text_nr->color = eng::Color::FromHex(mapC->color_text_grey);
    } else {
        state = State::locked;
        Apply(img_island, Pick(mapC->sprites_locked, sprite_nr));
        Apply(img_label_nr, mapC->sprite_label_nr_dark);
        if (text_nr) text_nr->color = {1, 1, 1, 1};
    }
    eng::Image* crowns[3] = {img_crown_0, img_crown_1, img_crown_2};
    // Crowns fill from the first: crownsCollected 2 gives two images the earned look and the third
    // the other.
    for (int i = 0; i < 3; ++i) Apply(crowns[i], i < crownsCollected ? mapC->sprite_crown_y : mapC->sprite_crown_g);
}

// The sound follows the state from the last SetIsland; the controller decides for itself whether
// the tap opens the game.
void UI_Map_Island_Controller::PickIsland() {
    eng::Feedback::Default().Play(state == State::current ? feedback_button_active : feedback_button_inactive);
    if (mapC) mapC->IslandTapped(id);
}
