/*
 * Writes the "achievements" part of the state answer and adds two commands that act on
 * achievements. The writer joins the achievement table with what the game service holds, then adds
 * the system's counters and the screen's condition where those two singletons exist. The commands
 * refuse an unreadable request or an absent singleton before acting, and run one frame after
 * acting, so the clock they answer with is the one after that frame.
 */
#include "app/headless/RunnerState.h"

#include <algorithm>

#include "app/headless/Request.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerHost.h"
#include "app/scene/AchievementsView.h"
#include "game/progression/SystemAchievements.h"
#include "platform/core/GameObject.h"
#include "platform/services/GameService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace orvale {
using nlohmann::json;

namespace runner_state {

namespace {
// Bounds only the "last" list in the answer; the system's own list is not trimmed.
constexpr size_t kLastReports = 24;
}

// Every achievement and whether the service holds it earned, the screen, the trophy button and
// what the achievements system asked and sent.
void AddAchievements(json& st) {
    eng::GameService& service = eng::GameService::Default();
    json list = json::array();
    int earned = 0;
    for (const AchievementInfo& a : AchievementTable()) {
        const eng::Achievement* got = service.Find(a.id);
        // An achievement the service does not find counts as not earned, just like one found but
        // not completed; "when" is null for both.
        const bool done = got && got->completed;
        earned += done ? 1 : 0;
        list.push_back({{"id", a.id},
                        {"list", a.list},
                        {"entry", a.entry},
                        {"listed", a.listed},
                        {"earned", done},
                        {"when", done ? json(got->completedDate.ToLocalString()) : json(nullptr)}});
    }
    json out{{"list", list},
             {"earned", earned},
             {"service",
              {{"activated", service.IsActivated()},
               {"authenticated", service.IsAuthenticated()},
               {"screenRequests", service.AchievementsUIRequests()}}}};
    if (SystemAchievements* s = SystemAchievements::Instance()) {
        const auto& r = s->reported;
        // With 30 reports this gives 6, so entries 6 to 29 are listed; with 10 it gives 0 and all
        // are. The sizes are unsigned, so 10 - 24 would wrap to a huge number without the
        // comparison.
        const size_t from = r.size() > kLastReports ? r.size() - kLastReports : 0;
        out["system"] = {{"buttonwait", s->buttonwait},
                         {"screenOpens", s->screenOpens},
                         {"checks",
                          {{"lvlUp", s->checkLvlUpCalls},
                           {"buildGroups", s->checkBuildgroupsCalls},
                           {"unlockTiles", s->checkUnlockTilesCalls}}},
                         {"reports",
                          {{"sent", s->reportsSent},
                           {"failed", s->reportsFailed},
                           {"skipped", s->reportsSkipped},
                           {"last", json(std::vector<std::string>(r.begin() + long(from), r.end()))}}}};
    }
    if (AchievementsView* v = AchievementsView::Instance()) {
        // "shown" needs both the view's own open flag and an object active in the hierarchy.
        json screen{{"shown", v->IsOpen() && Shown(v->screen)},
                    {"opens", v->opens},
                    {"closes", v->closes},
                    {"rows", v->rows.size()},
                    {"earnedShown", v->EarnedCount()},
                    {"title", Plain(v->text_title)},
                    {"count", Plain(v->text_count)}};
        if (v->screen) {
            screen["path"] = v->screen->Path();
            // Put together from names without looking the object up, so it holds only while the
            // screen keeps a Card/Close child.
            screen["closePath"] = v->screen->Path() + "/Card/Close";
        }
        if (v->content) screen["scroll"] = v->content->anchoredPosition.y;
        out["screen"] = screen;
        if (v->trophyButton)
            out["button"] = {{"path", v->trophyButton->Path()},
                             {"shown", Shown(v->trophyButton)},
                             {"ready", Ready(v->trophyButton->GetComponent<eng::Button>())}};
    }
    st["achievements"] = out;
}

}  // namespace runner_state

// The handlers are stored in the runner and keep references to both arguments, so `app` has to
// live as long as commands can still arrive.
void AddAchievementCommands(Runner& runner, RunnerHost& app) {
    runner.AddCommand("achievements_scroll", [&runner, &app](const json& j) {
        Request r(j);
        std::string id;
        if (!r.String("id", id)) return r.Answer();
        AchievementsView* v = AchievementsView::Instance();
        if (!v) return json{{"ok", false}, {"error", "no game scene"}};
        // ScrollTo does the id check here: its false becomes the error, and no frame is run.
        if (!v->ScrollTo(id)) return json{{"ok", false}, {"error", "the screen lists no achievement " + id}};
        app.Step(1);
        return runner.ClockAnswer();
    });
    // Reports one achievement as the game would when it is earned (for scripts and pictures).
    runner.AddCommand("achievements_report", [&runner, &app](const json& j) {
        Request r(j);
        std::string id;
        if (!r.String("id", id)) return r.Answer();
        SystemAchievements* s = SystemAchievements::Instance();
        if (!s) return json{{"ok", false}, {"error", "no game scene"}};
        const auto& all = AchievementTable();
        // The id is checked against the table first, so an unknown one never reaches
        // ReportAchievement.
        if (std::none_of(all.begin(), all.end(), [&](const AchievementInfo& a) { return a.id == id; }))
            return json{{"ok", false}, {"error", "no achievement " + id}};
        s->ReportAchievement(id);
        app.Step(1);
        return runner.ClockAnswer();
    });
}

}  // namespace orvale
