/*
 * Drives a floating group label from its size text to the moment its group closes. SetText builds
 * the text from the rate and type set beforehand and rearms the label, and Close pays out once and
 * switches the label's object off. The closed flag links the two: Close sets it, and SetText
 * clears it.
 */
#include "game/groups/UI_NodeGroupLabel.h"

#include <string>

#include "game/economy/DataContainer.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/progression/SystemAchievements.h"
#include "game/progression/UI_Panel_Quest.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void UI_NodeGroupLabel::Start() { LookUp(); }

// Fills only pointers that are still null, so SetText and Close can call it again and work even
// before Start has run.
void UI_NodeGroupLabel::LookUp() {
    if (!dataC) dataC = DataContainer::Instance();
    if (!nodeGroupsLabelsManager) nodeGroupsLabelsManager = HexNodeGroupsLabelsManager::Instance();
    if (!hexNodeGroupsManager) hexNodeGroupsManager = HexNodeGroupsManager::Instance();
    if (!res_popupController) res_popupController = UI_ResourcesPopupController::Instance();
    if (!panel_hud) panel_hud = UI_Panel_HUD::Instance();
    if (!panel_quest) panel_quest = UI_Panel_Quest::Instance();
}

void UI_NodeGroupLabel::SetText() {
    LookUp();
    // Reopens the label: without this, a later Close would return at once.
    closed = false;
    // Types count from 1 and the catalogue from 0, so type 3 reads entry 2. A type outside the
    // catalogue keeps the previous icon number.
    if (productionType > 0 && dataC && size_t(productionType - 1) < dataC->buildingsList.size())
        iconNr_production = dataC->buildingsList[size_t(productionType - 1)].icon_ID;
    if (background) background->SetAnchoredPosition3D({0.0f, 0.7f, 0.2059f});
    // A rate of 4 with icon 7 gives "+4<sprite=7>"; zero or less shows nothing.
    if (productionRate <= 0) text.clear();
    else text = "+" + std::to_string(productionRate) + "<sprite=" + std::to_string(iconNr_production) + ">";
    // Unchanged text neither raises the counter nor wakes the view.
    if (text_res && text_res->text != text) {
        text_res->SetText(text);
        ++textChanges;
        if (lookView) lookView->SetEnabled(true);
    }
}

void UI_NodeGroupLabel::SetCrossShown(bool _shown) {
    if (!x_mark || x_mark->activeSelf() == _shown) return;
    x_mark->SetActive(_shown);
    if (lookView) lookView->SetEnabled(true);
}

void UI_NodeGroupLabel::HideBackground() {
    if (background) background->gameObject()->SetActive(false);
}

void UI_NodeGroupLabel::ShowBackground() {
    if (!background) return;
    eng::GameObject* bg = background->gameObject();
    bg->SetActive(true);
    // Ends a scale tween still running on this object, so it can't fight the restart from zero.
    eng::Tween::Kill(bg);
    bg->transform().localScale = {0.0f, 0.0f, 0.0f};
    eng::Tween::Scale(bg, 1.0f, 0.2f).SetEase(eng::Ease::InOutQuad).SetTarget(bg);
}

void UI_NodeGroupLabel::Close(bool _loaded) {
    if (closed) return;
    LookUp();
    const int32_t resource = productionType - 1;
    if (panel_hud) panel_hud->AddOrUpdateResourceTxt(resource);
    closed = true;
    // A loaded group only gets its coin popup back; the resource effect, statistics, achievement
    // check and particles belong to a fresh closing.
    if (_loaded) {
        if (hexNodeGroupsManager) hexNodeGroupsManager->SpawnWorldCoinPopup_Load(groupNr, productionType);
    } else {
        // Stays at (0, 0) when there is no main camera.
        eng::Vec2 screen{};
        if (eng::Camera* cam = eng::Camera::main()) {
            eng::Vec3 s = cam->WorldToScreenPoint(transform().position());
            screen = {s.x, s.y};
        }
        if (res_popupController)
            res_popupController->PopupsEffectCoroutine(productionType, productionRate, screen, "resources");
        if (hexNodeGroupsManager) hexNodeGroupsManager->SpawnWorldCoinPopup(groupNr, productionRate, productionType);
        // An unset type of -1 gives resource -2, which must not index the lists.
        if (dataC && resource >= 0) {
            if (size_t(resource) < dataC->nrOfGroupsOfTypeCreated.size())
                dataC->nrOfGroupsOfTypeCreated[size_t(resource)] += 1;
            if (size_t(resource) < dataC->maxGroupsSizeCreated.size())
                dataC->maxGroupsSizeCreated[size_t(resource)] = productionRate;
        }
        if (SystemAchievements* a = SystemAchievements::Instance()) a->Check_Buildgroups();
        if (nodeGroupsLabelsManager && nodeGroupsLabelsManager->particle_closeGroup) {
            eng::ParticleSystem* p = nodeGroupsLabelsManager->particle_closeGroup;
            p->transform().SetPosition(transform().position());
            p->Play();
        }
    }
    if (panel_quest) panel_quest->SetHUDTexts();
    gameObject()->SetActive(false);
}
