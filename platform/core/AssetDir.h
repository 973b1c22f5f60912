#pragma once
// Where the game's own files live at run time: the sprite atlas and its table, the font, and the
// data files under data/. Natively this is the build's asset folder, in the browser the path that
// folder is preloaded at; the build decides (ORVALE_ASSET_DIR), so every front end, tool and test
// looks in the same place the same way.
#include <string>

namespace eng {

inline std::string AssetDir() { return ORVALE_ASSET_DIR; }

}  // namespace eng
