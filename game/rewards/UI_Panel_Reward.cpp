#include "game/rewards/UI_Panel_Reward.h"

UI_Panel_Reward* UI_Panel_Reward::instance = nullptr;
