/*
 * Reports what is guiding the player: the tutorial with the gates that restrict clicking, the
 * one-time explanations, the level-up offer and the active quest. AddGuidance asks each singleton
 * in turn and writes a section only for those that exist. The resource targets at the end go into
 * the "economy" object, which other state code also fills, so they are added key by key and must
 * come after any assignment of that whole object.
 */
#include "app/headless/RunnerState.h"

#include "app/scene/FirstTimeExplanations.h"
#include "app/scene/TutorialTextPlacement.h"
#include "game/economy/DataContainer.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/progression/QuestsSystem.h"
#include "game/progression/UI_Panel_LevelUp.h"
#include "game/progression/UI_Panel_Quest.h"
#include "game/rewards/Ads_Controller.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace orvale {
using nlohmann::json;
using namespace runner_state;

namespace runner_state {

// The tutorials and their gates, the level-up offer and the active quest.
void AddGuidance(json& st) {
    if (UI_Tutorial* t = UI_Tutorial::Instance()) {
        // A null object counts as not shown, so the hands and the OK button can be passed in
        // without a check at each use.
        auto shown = [](const eng::GameObject* g) { return g && g->activeInHierarchy(); };
        json gates = json::array();
        // The gates are not kept in a list by the tutorial, so they are searched for under every
        // root of its scene, all into one vector. If the tutorial's object has no scene, "gates"
        // stays an empty array.
        if (eng::Scene* sc = t->gameObject()->scene()) {
            std::vector<UI_Tutorial_ButtonBlock*> all;
            for (const auto& root : sc->roots()) root->GetComponentsInChildren<UI_Tutorial_ButtonBlock>(all, true);
            // "steps" and "bankStep" are the gate's raw numbers, while "open" is its own answer
            // from WouldAccept, so the reader does not have to repeat the gate's rule.
            for (UI_Tutorial_ButtonBlock* g : all)
                gates.push_back({{"path", g->gameObject()->Path()},
                                 {"steps", {g->canClickNumber, g->canClickNumber2, g->canClickNumber3}},
                                 {"bankStep", g->canClickNumber_b},
                                 {"open", g->WouldAccept()},
                                 {"shown", g->gameObject()->activeInHierarchy()}});
        }
        // The text is sent only while its object is shown; a text left over in a hidden box reads
        // as an empty string. The world hand is held as a component, not as a game object, so it
        // needs its own null check before its object can be asked for.
        st["tutorial"] = {
            {"tutNr", t->tutNr},
            {"tutNr8_nr", t->tutNr8_nr},
            {"running", t->Running()},
            {"initTutorialDone", t->initTutorialDone},
            {"bankTutNr", t->bankTutNr},
            {"bankTutorialDone", t->bankTutorialDone},
            {"layerShown", t->LayerShown()},
            {"text", t->text_tutorial && shown(t->text_tutorial->gameObject()) ? t->text_tutorial->plainText() : ""},
            {"okShown", shown(t->button_ok)},
            {"hands",
             {{"down", shown(t->img_hand_down)},
              {"right", shown(t->img_hand_right)},
              {"top", shown(t->img_hand_top)},
              {"world", t->img_hand_world && shown(t->img_hand_world->gameObject())}}},
            {"lvlUpHandShown", t->lvlUpHandShown},
            {"bankPlaceHint", t->bankPlaceHintShown},
            {"gates", std::move(gates)}};
        // This has to follow the assignment of st["tutorial"] above, which would otherwise
        // overwrite the "textBox" key.
        if (t->rect_textArea) {
            // Where the text box stands, and how often it was moved off what it would have covered.
            const eng::UIRect r = t->rect_textArea->screenRect();
            // The placement component is optional; without it the box is reported with 0 moves.
            const auto* placement = t->gameObject()->GetComponent<TutorialTextPlacement>();
            st["tutorial"]["textBox"] = {{"x", r.x},
                                         {"y", r.y},
                                         {"width", r.width},
                                         {"height", r.height},
                                         {"moves", placement ? placement->moves : 0}};
        }
    }
    if (const FirstTimeExplanations* e = FirstTimeExplanations::Instance())
        st["explained"] = {{"redEdges", e->redEdgesExplained}, {"attachedNode", e->attachedNodeExplained}};
    if (UI_Panel_LevelUp* l = UI_Panel_LevelUp::Instance()) {
        // offerReady needs both a button and its interactable flag, so a panel without an ad
        // button reads as not ready.
        json offer = {{"opened", l->panelOpened},
                      {"idOfLabel", l->idOfLabel},
                      {"reward", l->reward},
                      {"canClick", l->canClick},
                      {"offerReady", l->button_ad && l->button_ad->interactable}};
        // The count belongs to the ads controller, not to the panel, so the key is missing when
        // that controller does not exist.
        if (Ads_Controller* a = Ads_Controller::Instance()) offer["instantRewards"] = a->instantRewards;
        st["levelUp"] = std::move(offer);
    }
    if (UI_Panel_Quest* q = UI_Panel_Quest::Instance()) {
        // "kind" comes from the group id and "type" from the quest id within the panel's active
        // quest. Progress and description are computed by the panel on each call, while the others
        // are plain fields. "drawn" tells whether there is a quest at all, so read it before the
        // rest.
        json quest = {{"drawn", q->hasQuest},      {"kind", q->activegroupID},
                      {"type", q->activeQuestID},  {"target", q->actualValueTarget},
                      {"progress", q->Progress()}, {"reward", q->reward},
                      {"done", q->done},           {"description", q->Description()},
                      {"lastPaid", q->lastPaid}};
        // The levels live in QuestsSystem, so a quest can be reported without them.
        if (QuestsSystem* qs = QuestsSystem::Instance())
            quest["levels"] = {{"buildGroupOfSize", qs->quest_buildGroupOfSize_lvl},
                               {"achieveRes", qs->quest_achieveRes_lvl},
                               {"buildNrOfGroups", qs->quest_buildNrOfGroups_lvl},
                               {"unlockTile", qs->quest_unlockTile}};
        st["quest"] = std::move(quest);
    }
    if (DataContainer* d = DataContainer::Instance()) {
        // Indexing creates "economy" if it is not there yet and otherwise leaves its other keys
        // alone.
        st["economy"]["resources_targets_lvls"] = d->resources_targets_lvls;
        st["economy"]["resources_targets"] = d->resources_targets;
    }
}

}  // namespace runner_state

}  // namespace orvale
