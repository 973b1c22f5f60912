#pragma once
// The island map of the start scene. It lays out the islands (done, current, locked, each with its
// number and up to three crowns) from the islands' stored record, then opens the game scene:
// after `showSeconds` (0: at once, in the first frame after the layout), at once when the player
// taps the current island or the play button, and only on a tap when the map was asked for (after
// an island was finished, so that the player sees the next one become current).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace eng {
class Text;
class GameObject;
}  // namespace eng

class DataContainer;
class UI_Map_Island_Controller;

class UI_Map_Controller : public eng::Component {
  public:
    static UI_Map_Controller* instance;
    static UI_Map_Controller* Instance() { return instance; }

    // How long the map shows before the game opens by itself; the player's front ends set it.
    static double showSeconds;
    // The next map waits for a tap (set when the player is sent to the map).
    static bool holdForTap;
    // Maps laid out since the program started (each load of scene 0 lays one out).
    static int timesLaidOut;

    DataContainer* dataC = nullptr;
    int32_t lvlsDone = 0;
    std::vector<UI_Map_Island_Controller*> islands;
    // Island looks by variant: sprite ids with their colours.
    struct Look {
        int sprite = 2;
        uint32_t colour = 0xFFFFFF;
    };
    std::vector<Look> sprites_locked, sprites_active, sprites_done;
    Look sprite_label_nr_white{1, 0xFFFFFF}, sprite_label_nr_dark{1, 0x2D3A4A};
    Look sprite_crown_y{10, 0xFFC53D}, sprite_crown_g{10, 0x6B7785};
    uint32_t color_text_grey = 0x7A8591;
    eng::GameObject* scrollsnap = nullptr;
    eng::Text* text_hint = nullptr;
    // Where the islands' record was read from: "new", "stored", "damaged", "unreadable".
    std::string storeState = "new";
    bool waitingForTap = false;
    bool opening = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;

    // Reads lvlsDone and every island's crowns from the store (damaged: logged, the defaults).
    void ReadRecord();
    void UpdateIslands();
    void OpenScene();
    // A tap on island `_id`: the current one opens the game; the others say why they do not.
    void IslandTapped(int32_t _id);

  private:
    void SetHint();
    eng::Subscription langSub_;
};
