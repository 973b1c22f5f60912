/*
 * Defines the splash panel's shared instance pointer, null at program start.
 */
#include "game/ui/UI_Panel_Splash.h"

UI_Panel_Splash* UI_Panel_Splash::instance = nullptr;
