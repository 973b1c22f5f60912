#include "app/headless/GameRunnerSave.h"

#include <cmath>

#include "app/headless/Request.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerHost.h"
#include "app/scene/DeveloperMenu.h"
#include "game/persistence/SavingScript.h"
#include "platform/core/Engine.h"
#include "platform/services/DateTime.h"
#include "platform/services/WallClock.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SaveStore.h"
#include "platform/store/SqliteStore.h"
#ifdef __EMSCRIPTEN__
#include "platform/store/LocalStorageStore.h"
#endif

namespace orvale {

using nlohmann::json;

namespace {

json Error(std::string msg) { return json{{"ok", false}, {"error", std::move(msg)}}; }

const char* StatusName(eng::ReadStatus s) {
    switch (s) {
        case eng::ReadStatus::Found: return "found";
        case eng::ReadStatus::Missing: return "missing";
        default: return "unreadable";
    }
}

double UnixSeconds(eng::DateTime t) {
    return double(t.UtcTicks() - eng::DateTime::kUnixEpochTicks) / double(eng::TimeSpan::kTicksPerSecond);
}

json WallClockState() {
    const eng::DateTime now = eng::WallClock::Now();
    return json{{"utcTicks", now.UtcTicks()},
                {"unixSeconds", UnixSeconds(now)},
                {"local", now.ToLocalString()},
                {"stampText", now.ToBinaryText()},
                {"faked", eng::WallClock::IsFaked()}};
}

// A stamp record's time text and what it says, measured against the wall clock.
json StampState(const eng::SaveStore& store, const char* key, const char* field) {
    const eng::StoreRead r = store.Read(key);
    json out{{"status", StatusName(r.status)}};
    if (!r.found()) return out;
    const auto rec = eng::SaveRecord::FromText(r.value);
    if (!rec) {
        out["status"] = "damaged";
        return out;
    }
    const std::string text = rec->GetString(field, "");
    out[field] = text;
    if (text.empty()) return out;
    if (const auto t = eng::DateTime::ParseBinaryText(text)) {
        out["utcTicks"] = t->UtcTicks();
        out["secondsAgo"] =
            std::trunc(double((eng::WallClock::Now() - *t).Ticks()) / double(eng::TimeSpan::kTicksPerSecond));
    } else {
        out["valid"] = false;
    }
    return out;
}

// The answer of pause, resume and quit, with what the save they ran did (the runner may end right
// after a quit, so scripts cannot ask for the state).
json LifecycleAnswer() {
    json out = SaveState();
    if (const SavingScript* s = SavingScript::Instance()) {
        out["lastSaveResult"] = s->lastSaveResult;
        out["saveCount"] = s->saveCount;
        out["savesThisRun"] = SavingScript::savesThisRun;
    }
    return out;
}

}  // namespace

json SaveState() {
    eng::Engine* e = eng::Engine::current();
    json out{{"wallClock", WallClockState()}};
    if (!e) return out;
    out["paused"] = e->app().paused;
    out["quit"] = e->quitRequested();
    eng::SaveStore* store = e->app().saveStore;
    if (!store) {
        out["store"] = nullptr;
        return out;
    }
    json s{{"writable", store->Writable()}, {"notice", store->Notice()}};
#ifdef __EMSCRIPTEN__
    if (auto* ls = dynamic_cast<eng::LocalStorageStore*>(store)) {
        // The page's store: the generation of its last durable copy, and whether the game went
        // on from the database copy rather than the page's storage.
        s["kind"] = "browser";
        s["generation"] = ls->Generation();
        s["fromDatabase"] = ls->LoadedFromDurable();
    } else if (dynamic_cast<eng::MemoryStore*>(store)) {
#else
    if (auto* sq = dynamic_cast<eng::SqliteStore*>(store)) {
        s["kind"] = "sqlite";
        s["path"] = sq->Path();
        s["readOnly"] = sq->IsReadOnly();
        s["movedAside"] = sq->MovedAsidePath();
    } else if (dynamic_cast<eng::MemoryStore*>(store)) {
#endif
        s["kind"] = "memory";
    } else {
        s["kind"] = "other";
    }
    out["store"] = s;
    json keys = json::object();
    for (const char* k : {"Dt_", "Dt2_", "Dt2p_"}) {
        const eng::StoreRead r = store->Read(k);
        json kj{{"status", StatusName(r.status)}};
        if (r.found()) kj["bytes"] = r.value.size();
        keys[k] = kj;
    }
    out["keys"] = keys;
    out["stamps"] = json{{"Dt2_", StampState(*store, "Dt2_", "dateString")},
                         {"Dt2p_", StampState(*store, "Dt2p_", "dateString_pause")}};
    return out;
}

void AddSaveCommands(Runner& runner, RunnerHost& app) {
    runner.AddCommand("pause", [&app](const json&) {
        app.Pause(true);
        return LifecycleAnswer();
    });
    runner.AddCommand("resume", [&app](const json&) {
        app.Pause(false);
        app.Step(1);  // the resume reaction may load a scene at the end of the frame
        return LifecycleAnswer();
    });
    runner.AddCommand("app_quit", [&runner, &app](const json&) {
        app.engine().Quit();
        runner.RequestQuit();
        return LifecycleAnswer();
    });
    // Developer commands: a key of the save store written, deleted or read as the game does.
    runner.AddCommand("store_set", [&app](const json& j) {
        Request r(j);
        std::string key, value;
        if (!r.String("key", key)) return r.Answer();
        const bool remove = r.Has("value") && j["value"].is_null();
        if (!remove && !r.String("value", value)) return r.Answer();
        if (!DeveloperMenuEnabled()) return Error("the store commands are for developer builds and pages");
        eng::SaveStore* store = app.engine().app().saveStore;
        if (!store) return Error("no save store");
        return json{{"written", remove ? store->Delete(key) : store->Set(key, value)}};
    });
    runner.AddCommand("store_get", [&app](const json& j) {
        Request r(j);
        std::string key;
        if (!r.String("key", key)) return r.Answer();
        if (!DeveloperMenuEnabled()) return Error("the store commands are for developer builds and pages");
        eng::SaveStore* store = app.engine().app().saveStore;
        if (!store) return Error("no save store");
        const eng::StoreRead read = store->Read(key);
        return json{{"status", StatusName(read.status)}, {"value", read.found() ? json(read.value) : json(nullptr)}};
    });
    runner.AddCommand("wall_clock", [](const json& r) {
        auto number = [&](const char* key, double& out) {
            auto it = r.find(key);
            if (it == r.end()) return false;
            if (!it->is_number() || !std::isfinite(it->get<double>()))
                throw std::string("'") + key + "' must be a number";
            out = it->get<double>();
            return true;
        };
        // Checked before anything changes: a refused command leaves the clock as it was.
        std::optional<std::optional<eng::TimeSpan>> offset;
        if (r.contains("utcOffsetMinutes")) {
            const json& m = r["utcOffsetMinutes"];
            if (m.is_null()) offset.emplace(std::nullopt);
            else if (m.is_number_integer() && std::abs(m.get<long long>()) <= 18 * 60)
                offset.emplace(eng::TimeSpan(m.get<int64_t>() * eng::TimeSpan::kTicksPerMinute));
            else return Error("'utcOffsetMinutes' must be a whole number within 18 hours, or null");
        }
        try {
            double v = 0;
            if (r.contains("utcTicks")) {
                if (!r["utcTicks"].is_number_integer()) return Error("'utcTicks' must be a whole number");
                const auto t = eng::DateTime::FromUtcTicks(r["utcTicks"].get<int64_t>());
                if (!t) return Error("'utcTicks' is outside the years 1 to 9999");
                eng::WallClock::Set(*t);
            } else if (number("unixSeconds", v)) {
                if (std::fabs(v) > 2.5e11) return Error("'unixSeconds' is outside the years 1 to 9999");
                eng::WallClock::Set(eng::DateTime::FromUnixSeconds(v));
            } else if (number("advanceSeconds", v)) {
                const double ticks =
                    double(eng::WallClock::Now().UtcTicks()) + v * double(eng::TimeSpan::kTicksPerSecond);
                const auto t = ticks >= 0 && ticks <= double(eng::DateTime::kMaxTicks)
                                   ? eng::DateTime::FromUtcTicks(int64_t(ticks))
                                   : std::nullopt;
                if (!t) return Error("the clock would leave the years 1 to 9999");
                eng::WallClock::Set(*t);
            } else if (r.value("system", false)) {
                eng::WallClock::UseSystem();
            }
            if (offset) eng::WallClock::SetUtcOffset(*offset);
        } catch (const std::string& e) {
            return Error(e);
        }
        return WallClockState();
    });
}

}  // namespace orvale
