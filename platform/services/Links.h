#pragma once
// Opens web and mail links: http:, https: and mailto: only, and nothing with control characters.
// Natively through the desktop's opener (xdg-open), started directly with the link as its single
// argument (never through a shell); on the web through window.open; when recording (the default
// off the web, for tests and headless runs) the link is only remembered.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Links {
  public:
    enum class Mode { Record, System };

    // True when the link was accepted (and handed over to the system, in System mode).
    static bool Open(std::string_view url);
    static bool IsAllowed(std::string_view url);

    static void SetMode(Mode mode);
    static Mode GetMode();
    // The program started natively; "xdg-open" (looked up on PATH) by default.
    static void SetOpener(std::string program);

    static const std::vector<std::string>& Opened();
    static void ClearOpened();
};

}  // namespace eng
