#pragma once
// The upgrade view inside the tile-pack shop: the name of one normal type and its three upgrade
// cards (production, build cost, tile pack).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace eng {
class Text;
}

class DataContainer;
class UI_Card_Upgrade;

class UI_Panel_UpgradeTiles : public eng::Component {
  public:
    static UI_Panel_UpgradeTiles* instance;
    static UI_Panel_UpgradeTiles* Instance() { return instance; }

    DataContainer* dataC = nullptr;
    UI_Card_Upgrade* card_0 = nullptr;
    UI_Card_Upgrade* card_1 = nullptr;
    UI_Card_Upgrade* card_2 = nullptr;
    eng::Text* text_subtitle = nullptr;
    int32_t id = 0;

    void Awake() override;
    void OnDestroy() override;

    void SetWindow();
    void Openpanel(int32_t _id);
    void ClosePanel() {}

  private:
    eng::Subscription languageSub_;
};
