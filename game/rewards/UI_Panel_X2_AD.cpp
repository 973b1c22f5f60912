#include "game/rewards/UI_Panel_X2_AD.h"

UI_Panel_X2_AD* UI_Panel_X2_AD::instance = nullptr;
