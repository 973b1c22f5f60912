/*
 * Reports how the engine draws only when something asks for it, and lets a command change the
 * rates of the ambient redraws. AddRender reads the current engine's Redraw and turns its counters
 * and reason flags into named JSON entries. The render_ambient command writes to the Redraw of the
 * host's engine, so its new rates show up in a later report from that engine.
 */
#include <nlohmann/json.hpp>

#include "app/headless/Request.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerHost.h"
#include "app/headless/RunnerState.h"
#include "platform/core/Engine.h"
#include "platform/core/Redraw.h"
#include "platform/render/model/FrameBudget.h"

namespace orvale {
using nlohmann::json;

namespace runner_state {

// Drawing on demand: the frames drawn and left undrawn so far, and what asked for the drawn ones.
void AddRender(json& st) {
    const eng::Engine* e = eng::Engine::current();
    // Without a running engine there is nothing to read, and the "render" key is left out.
    if (!e) return;
    const eng::Redraw& r = e->redraw();
    json reasons = json::object(), last = json::array();
    // Goes through each reason by number, so a new one appears here once kReasons covers it and it
    // has a name. "reasons" lists each of them with its count, even 0, while "last" names only
    // those set in lastReasons.
    for (int i = 0; i < eng::Redraw::kReasons; ++i) {
        const auto reason = eng::RedrawReason(i);
        reasons[eng::RedrawReasonName(reason)] = r.drawnFor(reason);
        if (eng::Redraw::Has(r.lastReasons(), reason)) last.push_back(eng::RedrawReasonName(reason));
    }
    // The object is assigned whole, so the "antialias" part has to be added after it, and only
    // once its values are known.
    st["render"] = {{"framesDrawn", r.framesDrawn()},
                    {"framesSkipped", r.framesSkipped()},
                    {"redrawReasons", reasons},
                    {"lastDrawn", r.drawThisFrame()},
                    {"lastReasons", last},
                    {"ambientFrameRate", r.ambientFrameRate},
                    {"birdsFrameRate", r.birdsFrameRate}};
    // What a drawing front end draws with (the browser's page tells it).
    if (const eng::Antialiasing& aa = eng::Antialiasing::Current(); aa.known)
        st["render"]["antialias"] = {{"renderer", aa.renderer},
                                     {"software", aa.software},
                                     {"samples", aa.samples},
                                     {"droppedForBudget", aa.droppedForBudget},
                                     {"medianFrameMs", aa.medianFrameMs}};
}

}  // namespace runner_state

void AddRenderCommands(Runner& runner, RunnerHost& app) {
    runner.AddCommand("render_ambient", [&runner, &app](const json& j) {
        Request r(j);
        // -1 marks "birds" as not given. The accepted range starts at 0, so a caller cannot send
        // that value, and 0 remains a real rate.
        double fps = 0, birds = -1;
        // "fps" is required and "birds" is optional; both must lie between 0 and 60. Both are
        // checked before either is stored, so a refused request changes nothing.
        if (!r.Number("fps", 0, 60, fps) || !r.OptionalNumber("birds", 0, 60, birds)) return r.Answer();
        eng::Redraw& redraw = app.engine().redraw();
        redraw.ambientFrameRate = float(fps);
        if (birds >= 0) redraw.birdsFrameRate = float(birds);
        json a = runner.ClockAnswer();
        a["ambientFrameRate"] = fps;
        // Read back from the engine rather than from the request, so the answer gives the rate in
        // force even when "birds" was left out.
        a["birdsFrameRate"] = redraw.birdsFrameRate;
        return a;
    });
}

}  // namespace orvale
