#pragma once
// The player's coins, crowns and gems shown in three labels of the interface, rewritten from the
// economy whenever one of them changes.
#include "platform/core/Component.h"

namespace eng {
class Text;
}  // namespace eng

class BalanceView : public eng::Component {
  public:
    enum class Format {
        // Each amount in its short form after its currency's icon, in whole units ("43",
        // "1.23 M"): a panel's balance row.
        Amounts,
        // The coins out of the coin cap, red once the cap is reached, and the crowns and gems:
        // the counters of a scene without a heads-up display.
        CoinsOfCap,
    };
    Format format = Format::Amounts;
    eng::Text* coins = nullptr;
    eng::Text* crowns = nullptr;
    eng::Text* gems = nullptr;

    void LateUpdate() override;

  private:
    double coins_ = 0, cap_ = 0, crowns_ = 0, gems_ = 0;
    bool written_ = false;
};
