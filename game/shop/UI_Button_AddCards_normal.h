#pragma once
// The normal type's shop button is declared with the other kind in UI_Button_AddCards.h.
#include "game/shop/UI_Button_AddCards.h"
