#include "game/rewards/UI_Panel_AD.h"

UI_Panel_AD* UI_Panel_AD::instance = nullptr;
