/*
 * Answers line-based JSON commands that drive the application. Run reads a line, HandleLine parses
 * it, and Dispatch finds the handler by its "cmd" name and completes the answer, which goes back
 * as one line. The constructor registers the general commands, and other code adds its own through
 * AddCommand. Handlers check their fields with Request before they act, so a refused request
 * changes nothing, and time moves through the application's step and advance calls.
 */
#include "app/headless/Runner.h"

#include <istream>
#include <limits>
#include <optional>
#include <ostream>

#include "app/headless/Request.h"
#include "app/headless/RunnerHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/services/StrictJson.h"

namespace orvale {
using nlohmann::json;

namespace {

json Error(std::string msg) { return json{{"ok", false}, {"error", std::move(msg)}}; }

// Screen points: any number a float holds (taps far off the screen are allowed and reach nothing).
bool Point(Request& r, eng::Vec2& p) {
    // Bounding the doubles by the float range keeps the narrowing below defined. The point is
    // written only when both coordinates are valid.
    constexpr double kMax = std::numeric_limits<float>::max();
    double x = 0, y = 0;
    if (!r.Number("x", -kMax, kMax, x) || !r.Number("y", -kMax, kMax, y)) return false;
    p = {float(x), float(y)};
    return true;
}

json RectJson(const eng::UIRect& r) { return json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}; }

}  // namespace

// The handlers capture this, so they are valid only while this Runner stays alive at the same
// address.
Runner::Runner(RunnerHost& app) : app_(app), driver_(app) {
    AddCommand("step", [this](const json& j) {
        Request r(j);
        int frames = 1;
        // Zero frames is allowed and simply reports the clock.
        if (!r.OptionalInt("frames", 0, 10'000'000, frames)) return r.Answer();
        app_.Step(frames);
        return ClockAnswer();
    });
    AddCommand("advance", [this](const json& j) {
        Request r(j);
        double s = 0;
        if (!r.Number("seconds", 0, 1e6, s)) return r.Answer();
        json a = ClockAnswer();
        a["frames_run"] = app_.Advance(s);
        // Overwrites the frame and time taken before the run with those after it; frames_run
        // stays.
        a.update(ClockAnswer());
        return a;
    });
    AddCommand("press", [this](const json& j) {
        Request r(j);
        eng::Vec2 p;
        if (!Point(r, p)) return r.Answer();
        driver_.Press(p);
        return ClockAnswer();
    });
    AddCommand("move", [this](const json& j) {
        Request r(j);
        eng::Vec2 p;
        if (!Point(r, p)) return r.Answer();
        driver_.MoveTo(p);
        return ClockAnswer();
    });
    AddCommand("release", [this](const json& j) {
        Request r(j);
        // Without coordinates the release happens where the pointer already is. Giving just one of
        // x and y is an error, because Point requires both.
        eng::Vec2 p = driver_.pointer();
        if (r.Has("x") || r.Has("y"))
            if (!Point(r, p)) return r.Answer();
        driver_.Release(p);
        return ClockAnswer();
    });
    AddCommand("tap", [this](const json& j) {
        Request r(j);
        eng::Vec2 p;
        if (!Point(r, p)) return r.Answer();
        return TapAt(p, 0, false);
    });
    AddCommand("tap_widget", [this](const json& j) {
        Request r(j);
        std::string path;
        if (!r.String("path", path)) return r.Answer();
        eng::Vec2 p;
        if (!driver_.WidgetTapPoint(path, p)) return Error(driver_.lastError());
        return TapAt(p, 0, false);
    });
    AddCommand("text", [this](const json& j) {
        Request r(j);
        std::string path;
        if (!r.String("path", path)) return r.Answer();
        WidgetState s = driver_.State(path);
        if (!s.found) return Error("no object at '" + path + "'");
        if (!s.hasText) return Error("'" + path + "' has no text");
        return json{{"text", s.text}, {"plain", s.plainText}};
    });
    AddCommand("widget", [this](const json& j) {
        Request r(j);
        std::string path;
        if (!r.String("path", path)) return r.Answer();
        WidgetState s = driver_.State(path);
        if (!s.found) return Error("no object at '" + path + "'");
        json a{{"path", s.path},
               {"active", s.active},
               {"interactable", s.interactable},
               {"alpha", s.alpha},
               {"on_screen", s.onScreen}};
        // The optional fields appear only when the widget has them, so a script should test for a
        // key before reading it.
        if (s.onScreen) a["screen_rect"] = RectJson(s.screenRect);
        if (s.hasText) a["text"] = s.text;
        if (s.hasFill) a["fill"] = s.fill;
        if (s.hasValue) a["value"] = s.value;
        return a;
    });
    AddCommand("tree", [this](const json& j) {
        Request r(j);
        bool all = false;
        if (!r.OptionalBool("all", all)) return r.Answer();
        json list = json::array();
        for (auto& e : driver_.Tree(all)) {
            json o{{"path", e.path}, {"components", e.components}};
            // Activity is reported only for the full listing.
            if (all) o["active"] = e.active;
            list.push_back(std::move(o));
        }
        return json{{"objects", std::move(list)}};
    });
    AddCommand("load", [this](const json& j) {
        Request r(j);
        int index = 0;
        if (!r.Int("scene", 0, std::numeric_limits<int>::max(), index)) return r.Answer();
        // Checked before loading, so an unknown index leaves the current scene in place.
        if (!app_.engine().HasScene(index)) return Error("there is no scene " + std::to_string(index));
        app_.LoadScene(index);
        // Reports the scene actually present after the call, or -1 when there is none.
        return json{{"scene", app_.scene() ? app_.scene()->buildIndex() : -1}};
    });
    AddCommand("screen", [this](const json& j) {
        Request r(j);
        int w = 0, h = 0;
        if (!r.Int("width", 1, 16384, w) || !r.Int("height", 1, 16384, h)) return r.Answer();
        app_.SetScreenSize(w, h);
        return json{{"width", w}, {"height", h}};
    });
    AddCommand("quit", [this](const json&) {
        // Only sets a flag: Run still writes this answer and then stops before reading another
        // line.
        quit_ = true;
        return json::object();
    });
}

json Runner::ClockAnswer() {
    auto& c = app_.engine().clock();
    return json{{"frame", c.frameCount()}, {"time", c.time()}};
}

json Runner::TapAt(eng::Vec2 p, double holdSeconds, bool withPoint) {
    driver_.Press(p);
    // Time passes between press and release only when a hold is asked for, which lets the game see
    // a long press.
    if (holdSeconds > 0) app_.Advance(holdSeconds);
    driver_.Release(p);
    json a = ClockAnswer();
    if (withPoint) {
        a["x"] = p.x;
        a["y"] = p.y;
    }
    return a;
}

json Runner::TapFound(const std::function<bool(eng::Vec2&)>& find, const std::string& what, double holdSeconds) {
    eng::Vec2 p;
    // Nothing is pressed when the finder fails, so a failed tap has no effect on the game.
    if (!find(p)) return Error(what + " is not on screen");
    return TapAt(p, holdSeconds);
}

// A second registration under the same name replaces the first.
void Runner::AddCommand(const std::string& name, Handler handler) { commands_[name] = std::move(handler); }

json Runner::Dispatch(const json& req) {
    if (!req.is_object()) return Error("a command must be a JSON object");
    auto it = req.find("cmd");
    if (it == req.end() || !it->is_string()) return Error("missing string 'cmd'");
    std::string name = it->get<std::string>();
    auto c = commands_.find(name);
    if (c == commands_.end()) return Error("unknown command '" + name + "'");
    // The host may turn down a known command; an empty reason means it may run.
    if (const std::string why = app_.Refusal(req); !why.empty()) return Error(why);
    json answer;
    try {
        answer = c->second(req);
    } catch (const json::exception& e) {
        // Catches JSON type and access errors from a handler, so one bad request becomes an error
        // answer and the runner goes on. Other exception types pass through.
        answer = Error(std::string("bad arguments: ") + e.what());
    }
    // Every answer leaves as an object with "ok": a bare value such as 5 becomes {"value": 5,
    // "ok": true}, while an "ok" set by the handler is kept.
    if (!answer.is_object()) answer = json{{"value", answer}};
    if (!answer.contains("ok")) answer["ok"] = true;
    return answer;
}

std::string Runner::HandleLine(const std::string& line) {
    // A blank line gives an empty string, which Run takes as nothing to answer.
    if (line.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    std::string why;
    const std::optional<json> req = eng::ParseStrictJson(line, &why);
    json answer;
    if (!req) {
        answer = Error("malformed JSON: " + why);
    } else {
        answer = Dispatch(*req);
        if (req->is_object())
            if (auto id = req->find("id"); id != req->end()) answer["id"] = *id;
    }
    // Bytes that are not valid UTF-8 are replaced, since the default handling would throw here.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool Runner::ReadLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buf = in.rdbuf();
    if (!buf || !in.good()) return false;
    bool any = false;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline still counts. The eof bit set above makes the next
            // call return false.
            return any;
        }
        any = true;
        if (c == '\n') return true;
        // Excess bytes are dropped but still read up to the newline, so memory stays bounded and
        // the next line starts in the right place. A line of exactly kMaxLineBytes is accepted.
        if (line.size() < kMaxLineBytes) line.push_back(char(c));
        else tooLong = true;
    }
}

int Runner::Run(std::istream& in, std::ostream& out) {
    std::string line;
    bool tooLong = false;
    while (!quit_ && ReadLine(in, line, tooLong)) {
        // An overlong line is never parsed, so its error carries no id.
        std::string answer = tooLong
                                 ? Error("a line holds more than " + std::to_string(kMaxLineBytes) + " bytes").dump()
                                 : HandleLine(line);
        if (answer.empty()) continue;
        out << answer << '\n';
        // Flushed per answer so that a script waiting for it before sending its next command does
        // not stall.
        out.flush();
    }
    return 0;
}

}  // namespace orvale
