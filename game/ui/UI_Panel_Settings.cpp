/*
 * Defines the settings panel's shared instance pointer, null at program start.
 */
#include "game/ui/UI_Panel_Settings.h"

UI_Panel_Settings* UI_Panel_Settings::instance = nullptr;
