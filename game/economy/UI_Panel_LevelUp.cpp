/*
 * Holds the level-up panel's shared instance pointer, which starts out null.
 */
#include "game/economy/UI_Panel_LevelUp.h"

UI_Panel_LevelUp* UI_Panel_LevelUp::instance = nullptr;
