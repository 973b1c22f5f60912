/*
 * Checks a link against a short list of schemes, then either records it or hands it to the browser
 * or a desktop opener. The mode, the opener program and the list of opened links live in one
 * process-wide state without a lock. A link enters that list only after it was accepted and, in
 * System mode, after the launch reported success.
 */
#include "platform/services/Links.h"

#include <cctype>
#include <cerrno>

#include "platform/services/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// clang-format off
EM_JS(int, orvale_open_link, (const char* url), {
    try {
        // With "noopener" the call returns null even when a window opens, so w says nothing about
        // success and only an exception counts as failure.
        var w = window.open(UTF8ToString(url), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace eng {
namespace {

struct LinkState {
#ifdef __EMSCRIPTEN__
    Links::Mode mode = Links::Mode::System;
#else
    Links::Mode mode = Links::Mode::Record;
#endif
    std::string opener = "xdg-open";
    std::vector<std::string> opened;
};

LinkState& State() {
    static LinkState s;
    return s;
}

// Only s is folded to lower case, so prefix must already be lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

#ifndef __EMSCRIPTEN__
// Starts `program url` detached: a child forks the opener and exits at once, so nothing waits on
// the opener and no zombie is left behind. A close-on-exec pipe tells whether the exec worked.
bool Spawn(const std::string& program, const std::string& url) {
    const char* argv[] = {program.c_str(), url.c_str(), nullptr};
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            const int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, STDIN_FILENO);
                dup2(devnull, STDOUT_FILENO);
                // A descriptor of 2 or less is itself one of the standard streams and must stay
                // open.
                if (devnull > STDERR_FILENO) close(devnull);
            }
            execvp(argv[0], const_cast<char* const*>(argv));
            // Reached only when the exec failed. The error number goes into the pipe, so the
            // parent reads some bytes instead of end of file.
            const int err = errno;
            ssize_t ignored = write(fds[1], &err, sizeof err);
            (void)ignored;
            // _exit skips the exit handlers and stdio buffers inherited from the parent, which
            // would otherwise run or be flushed twice.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    // The parent's own write end must be closed before the read below, or end of file would never
    // arrive.
    close(fds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // End of file at once when the exec succeeded; the error number when it did not.
    int err = 0;
    ssize_t n;
    while ((n = read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    // A failed second fork also gives end of file, so the child's exit status has to be checked
    // too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}
#endif

}  // namespace

bool Links::IsAllowed(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    for (std::string_view scheme : {"http://", "https://", "mailto:"})
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

bool Links::Open(std::string_view url) {
    LinkState& s = State();
    if (!IsAllowed(url)) {
        Log::Warning("links: refused to open \"" + std::string(url.substr(0, 200)) +
                     "\" (only http:, https: and mailto: links are opened)");
        return false;
    }
    const std::string link(url);
    if (s.mode == Mode::Record) {
        s.opened.push_back(link);
        return true;
    }
#ifdef __EMSCRIPTEN__
    const bool ok = orvale_open_link(link.c_str()) == 1;
#else
    const bool ok = Spawn(s.opener, link);
#endif
    if (ok) s.opened.push_back(link);
    else Log::Warning("links: could not open \"" + link + "\"");
    return ok;
}

void Links::SetMode(Mode mode) { State().mode = mode; }
Links::Mode Links::GetMode() { return State().mode; }
void Links::SetOpener(std::string program) { State().opener = std::move(program); }
const std::vector<std::string>& Links::Opened() { return State().opened; }
void Links::ClearOpened() { State().opened.clear(); }

}  // namespace eng
