#include "game/rewards/UI_Panel_Shop.h"

UI_Panel_Shop* UI_Panel_Shop::instance = nullptr;
