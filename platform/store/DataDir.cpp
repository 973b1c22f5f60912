/*
 * Picks the game's data folder from the environment and gets a folder ready for use.
 * DefaultDataDir may return an empty string, which PrepareDataDir turns into a message for the
 * player.
 */
#include "platform/store/DataDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace eng {

namespace fs = std::filesystem;

std::string DefaultDataDir(std::string_view folder) {
    // The base directory rules: a relative XDG_DATA_HOME is invalid and ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / folder).string();
    const char* home = std::getenv("HOME");
    // HOME=/home/user and folder "game" give /home/user/.local/share/game. The folder must be
    // relative, as an absolute right side of "/" replaces the base.
    if (home && home[0] == '/') return (fs::path(home) / ".local" / "share" / folder).string();
    return {};
}

bool PrepareDataDir(const std::string& dir, std::string& error) {
    if (dir.empty()) {
        error = "no data directory: set XDG_DATA_HOME or HOME, or give --data-dir DIR";
        return false;
    }
    // The system calls below take a C string and would stop at the NUL, working on a shorter,
    // different path.
    if (dir.find('\0') != std::string::npos) {
        error = "the data directory name holds a NUL byte";
        return false;
    }
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0) {
        // Only a missing path leads to creation. Other failures, such as a parent that may not be
        // searched, are reported at once.
        if (errno != ENOENT) {
            error = "cannot use " + dir + ": " + std::strerror(errno);
            return false;
        }
        // Parents as the user's umask makes them, the game's own folder for the user alone.
        std::error_code ec;
        const fs::path parent = fs::path(dir).parent_path();
        // The error code is not read here: if a parent is still missing, mkdir below fails and its
        // errno gives the reason.
        if (!parent.empty()) fs::create_directories(parent, ec);
        // EEXIST is accepted because another process may create the folder after the first stat.
        // The second stat then fills st for the type check.
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create " + dir + ": " + std::strerror(errno);
            return false;
        }
        if (stat(dir.c_str(), &st) != 0) {
            error = "cannot use " + dir + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!S_ISDIR(st.st_mode)) {
        error = dir + " is not a directory";
        return false;
    }
    // Search permission (X_OK) is needed to open files inside the directory, not just to list it.
    if (access(dir.c_str(), R_OK | X_OK) != 0) {
        error = "cannot read " + dir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace eng
