#pragma once
// Where the game keeps its files on a desktop: the user's data directory (XDG_DATA_HOME when it is
// an absolute path, else ~/.local/share) and a folder of the game's own in it.
#include <string>
#include <string_view>

namespace eng {

// "<data home>/<folder>", or empty when neither XDG_DATA_HOME nor HOME gives an absolute path.
std::string DefaultDataDir(std::string_view folder);

// Makes sure `dir` can hold the game's files: creates it (and missing parents) readable by the
// user alone, and checks that it is a directory the game can read. False with a reason for the
// player otherwise. A directory that exists but cannot be written is usable: the store opens it
// read only and says so.
bool PrepareDataDir(const std::string& dir, std::string& error);

}  // namespace eng
