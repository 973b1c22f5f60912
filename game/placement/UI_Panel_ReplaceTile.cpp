#include "game/placement/UI_Panel_ReplaceTile.h"

UI_Panel_ReplaceTile* UI_Panel_ReplaceTile::instance = nullptr;
