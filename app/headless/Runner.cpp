#include "app/headless/Runner.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "app/headless/HeadlessApp.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace orvale {
using nlohmann::json;

namespace {

json Error(std::string msg) { return json{{"ok", false}, {"error", std::move(msg)}}; }

// A required number field; false (and an error answer) if missing or not finite.
bool Number(const json& req, const char* key, double& out, json& err) {
    auto it = req.find(key);
    if (it == req.end() || !it->is_number()) {
        err = Error(std::string("missing number '") + key + "'");
        return false;
    }
    out = it->get<double>();
    if (!std::isfinite(out)) {
        err = Error(std::string("'") + key + "' is not finite");
        return false;
    }
    return true;
}

bool Point(const json& req, eng::Vec2& p, json& err) {
    double x, y;
    if (!Number(req, "x", x, err) || !Number(req, "y", y, err)) return false;
    p = {float(x), float(y)};
    return true;
}

bool Path(const json& req, std::string& out, json& err) {
    auto it = req.find("path");
    if (it == req.end() || !it->is_string()) {
        err = Error("missing string 'path'");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

json Clock(HeadlessApp& app) {
    auto& c = app.engine().clock();
    return json{{"frame", c.frameCount()}, {"time", c.time()}};
}

json RectJson(const eng::UIRect& r) { return json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}; }

}  // namespace

Runner::Runner(HeadlessApp& app) : app_(app), driver_(app) {
    AddCommand("step", [this](const json& r) {
        int frames = 1;
        if (auto it = r.find("frames"); it != r.end()) {
            if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 10'000'000)
                return Error("'frames' must be a whole number from 0 to 10000000");
            frames = int(it->get<long long>());
        }
        app_.Step(frames);
        return Clock(app_);
    });
    AddCommand("advance", [this](const json& r) {
        json err;
        double s;
        if (!Number(r, "seconds", s, err)) return err;
        if (s < 0 || s > 1e6) return Error("'seconds' must be from 0 to 1000000");
        json a = Clock(app_);
        a["frames_run"] = app_.Advance(s);
        a.update(Clock(app_));
        return a;
    });
    AddCommand("press", [this](const json& r) {
        json err;
        eng::Vec2 p;
        if (!Point(r, p, err)) return err;
        driver_.Press(p);
        return Clock(app_);
    });
    AddCommand("move", [this](const json& r) {
        json err;
        eng::Vec2 p;
        if (!Point(r, p, err)) return err;
        driver_.MoveTo(p);
        return Clock(app_);
    });
    AddCommand("release", [this](const json& r) {
        json err;
        eng::Vec2 p = driver_.pointer();
        if (r.contains("x") || r.contains("y"))
            if (!Point(r, p, err)) return err;
        driver_.Release(p);
        return Clock(app_);
    });
    AddCommand("tap", [this](const json& r) {
        json err;
        eng::Vec2 p;
        if (!Point(r, p, err)) return err;
        driver_.Tap(p);
        return Clock(app_);
    });
    AddCommand("tap_widget", [this](const json& r) {
        json err;
        std::string path;
        if (!Path(r, path, err)) return err;
        if (!driver_.TapWidget(path)) return Error(driver_.lastError());
        return Clock(app_);
    });
    AddCommand("text", [this](const json& r) {
        json err;
        std::string path;
        if (!Path(r, path, err)) return err;
        WidgetState s = driver_.State(path);
        if (!s.found) return Error("no object at '" + path + "'");
        if (!s.hasText) return Error("'" + path + "' has no text");
        return json{{"text", s.text}, {"plain", s.plainText}};
    });
    AddCommand("widget", [this](const json& r) {
        json err;
        std::string path;
        if (!Path(r, path, err)) return err;
        WidgetState s = driver_.State(path);
        if (!s.found) return Error("no object at '" + path + "'");
        json a{{"path", s.path},
               {"active", s.active},
               {"interactable", s.interactable},
               {"alpha", s.alpha},
               {"on_screen", s.onScreen}};
        if (s.onScreen) a["screen_rect"] = RectJson(s.screenRect);
        if (s.hasText) a["text"] = s.text;
        if (s.hasFill) a["fill"] = s.fill;
        if (s.hasValue) a["value"] = s.value;
        return a;
    });
    AddCommand("tree", [this](const json& r) {
        bool all = r.value("all", false);
        json list = json::array();
        for (auto& e : driver_.Tree(all)) {
            json o{{"path", e.path}, {"components", e.components}};
            if (all) o["active"] = e.active;
            list.push_back(std::move(o));
        }
        return json{{"objects", std::move(list)}};
    });
    AddCommand("load", [this](const json& r) {
        auto it = r.find("scene");
        if (it == r.end() || !it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1000)
            return Error("'scene' must be a scene index");
        app_.LoadScene(int(it->get<long long>()));
        return json{{"scene", app_.scene() ? app_.scene()->buildIndex() : -1}};
    });
    AddCommand("screen", [this](const json& r) {
        json err;
        double w, h;
        if (!Number(r, "width", w, err) || !Number(r, "height", h, err)) return err;
        if (w < 1 || h < 1 || w > 16384 || h > 16384) return Error("screen size must be 1..16384 pixels");
        app_.SetScreenSize(int(w), int(h));
        return json{{"width", int(w)}, {"height", int(h)}};
    });
    AddCommand("quit", [this](const json&) {
        quit_ = true;
        return json::object();
    });
}

void Runner::AddCommand(const std::string& name, Handler handler) { commands_[name] = std::move(handler); }

json Runner::Dispatch(const json& req) {
    if (!req.is_object()) return Error("a command must be a JSON object");
    auto it = req.find("cmd");
    if (it == req.end() || !it->is_string()) return Error("missing string 'cmd'");
    std::string name = it->get<std::string>();
    auto c = commands_.find(name);
    if (c == commands_.end()) return Error("unknown command '" + name + "'");
    json answer;
    try {
        answer = c->second(req);
    } catch (const json::exception& e) {
        answer = Error(std::string("bad arguments: ") + e.what());
    }
    if (!answer.is_object()) answer = json{{"value", answer}};
    if (!answer.contains("ok")) answer["ok"] = true;
    return answer;
}

std::string Runner::HandleLine(const std::string& line) {
    if (line.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    json req = json::parse(line, nullptr, /*allow_exceptions=*/false);
    json answer;
    if (req.is_discarded()) {
        answer = Error("malformed JSON");
    } else {
        answer = Dispatch(req);
        if (req.is_object())
            if (auto id = req.find("id"); id != req.end()) answer["id"] = *id;
    }
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

int Runner::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        std::string answer = HandleLine(line);
        if (answer.empty()) continue;
        out << answer << '\n';
        out.flush();
    }
    return 0;
}

}  // namespace orvale
