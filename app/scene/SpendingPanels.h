#pragma once
// Scene content for spending: the tile-pack shop with its two tabs and the upgrade view, the
// replacement panel, the shared background behind full-screen panels, the small notification and
// the panel manager and tutorial objects they rely on. Laid out for portrait phones.
//
// Object paths the drivers and tests use:
//   Canvas/AddCardsPanel/Sheet/Close                     closes the shop
//   Canvas/AddCardsPanel/Sheet/List/TabBasic|TabSpecial  the tab switches
//   Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic<id>/Main|Side   a normal type's button
//   Canvas/AddCardsPanel/Sheet/List/PageSpecial/Content/Special<id>/Main|Lock
//   Canvas/AddCardsPanel/Sheet/Upgrades/Back, .../Upgrades/Card<k>/Buy      the upgrade view
//   Canvas/ReplaceTilePanel/Sheet/Confirm|Close         the replacement panel
#include <functional>
#include <string_view>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

// Builds the panels under the screen canvas. `shopButton` is the dock's shop button: it opens the
// shop and carries the exclamation mark.
void BuildSpendingPanels(eng::Scene& scene, eng::GameObject* canvas, eng::GameObject* shopButton);

// The front end plays the interface's sounds ("button", "purchase", "refused") through this;
// headless runs leave it empty and the sounds are only recorded as feedback.
void SetInterfaceSoundPlayer(std::function<void(std::string_view)> _play);
void PlayInterfaceSound(std::string_view _name);

// For the web page's tests (plain C): tiles held in the stack, and whether the shop is open
// (-1 without a game scene).
extern "C" int orvale_stack_tile_count();
extern "C" int orvale_shop_open();
