/*
 * Defines the welcome panel's shared instance pointer, which starts out null.
 */
#include "game/persistence/UI_Panel_Welcome.h"

UI_Panel_Welcome* UI_Panel_Welcome::instance = nullptr;
