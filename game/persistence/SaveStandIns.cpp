/*
 * Receives panel, notification, flying-reward and HUD calls at static entry points and passes them
 * to the real scene object when its Instance() exists. Shows, hides, notification lines and
 * landings are also noted in the SaveStandIns component when the scene has one. Inside namespace
 * standin the plain name UI_Windows means the struct declared for it, so the leading :: is what
 * selects the real manager. Without the real object a smaller effect happens here: the welcome
 * panel's CanvasGroup is switched directly, or coins are added at once.
 */
#include "game/persistence/SaveStandIns.h"

#include <algorithm>

#include "game/economy/DataContainer.h"
#include "game/persistence/SavingScript.h"
#include "game/persistence/UI_Panel_Welcome.h"
#include "game/placement/UI_Tutorial.h"
#include "game/ui/UI_Panel_HUD.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "game/ui/UI_ResourcesPopupController.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/ui/CanvasGroup.h"

namespace standin {

SaveStandIns* SaveStandIns::instance = nullptr;

void SaveStandIns::Awake() { instance = this; }

// Clears the pointer only if it still names this object, so destroying an older component cannot
// wipe the registration of a newer one.
void SaveStandIns::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SaveStandIns::OnEnable() {
    saveToken_ = SavingScript::saveAllDataEvent_New.Subscribe([this] { SaveNew(); });
    loadToken_ = SavingScript::loadAllDataEvent_New.Subscribe([this] { LoadNew(); });
}

void SaveStandIns::OnDisable() {
    // The events are static and outlive the scene, and the subscribed lambdas hold this, so both
    // subscriptions must end here.
    SavingScript::saveAllDataEvent_New.Unsubscribe(saveToken_);
    SavingScript::loadAllDataEvent_New.Unsubscribe(loadToken_);
    saveToken_ = loadToken_ = 0;
}

// Every stored field now belongs to its own object (tutorial, quests, bonus): nothing is left to
// keep here.
void SaveStandIns::SaveNew() {}

void SaveStandIns::LoadNew() {}

int32_t InitTutorialDone() { return UI_Tutorial::Instance() ? UI_Tutorial::Instance()->initTutorialDone : 1; }

// ---- panel manager ----

namespace {

// Visibility and input change together: a group with alpha 0 that still blocked raycasts would
// swallow touches meant for what lies under it. A panel without a CanvasGroup is left as it is.
void ShowGroup(UI_Panel_Welcome* p, bool on) {
    if (auto* g = p->gameObject()->GetComponent<eng::CanvasGroup>()) {
        g->alpha = on ? 1.0f : 0.0f;
        g->interactable = on;
        g->blocksRaycasts = on;
    }
}

}  // namespace

void UI_Windows::Welcome_Panel_Show() {
    UI_Panel_Welcome* p = UI_Panel_Welcome::Instance();
    if (!p) return;
    // Counted only once a panel is known to exist; a request without a panel leaves the counter
    // alone.
    if (SaveStandIns::instance) ++SaveStandIns::instance->welcomeShows;
    // The real manager does the whole job, and the return keeps the local fallback from opening
    // the panel a second time.
    if (::UI_Windows* w = ::UI_Windows::Instance()) return w->Welcome_Panel_Show();
    ShowGroup(p, true);
    p->OpenPanel();
}

void UI_Windows::Welcome_Panel_Hide() {
    UI_Panel_Welcome* p = UI_Panel_Welcome::Instance();
    if (!p) return;
    if (SaveStandIns::instance) ++SaveStandIns::instance->welcomeHides;
    if (::UI_Windows* w = ::UI_Windows::Instance()) return w->Welcome_Panel_Hide();
    ShowGroup(p, false);
    p->ClosePanel();
}

bool UI_Windows::WelcomeShown() {
    UI_Panel_Welcome* p = UI_Panel_Welcome::Instance();
    if (!p) return false;
    auto* g = p->gameObject()->GetComponent<eng::CanvasGroup>();
    // Alpha decides when there is a CanvasGroup, since ShowGroup hides the panel without
    // deactivating its object; the active state is only the fallback.
    return g ? g->alpha > 0 : p->gameObject()->activeInHierarchy();
}

void UI_Windows::Welcome_Panel_Hide_Instant() {
    UI_Panel_Welcome* p = UI_Panel_Welcome::Instance();
    ::UI_Windows* w = ::UI_Windows::Instance();
    // The fallback counts the hide itself, so this test must come before the increment below, or
    // one hide would count twice.
    if (!p || !w) return Welcome_Panel_Hide();
    if (SaveStandIns::instance) ++SaveStandIns::instance->welcomeHides;
    w->Welcome_Panel_Hide_Instant();
}

void UI_Windows::Splash_Panel_Hide() {
    if (::UI_Windows* w = ::UI_Windows::Instance()) w->Splash_Panel_Hide();
    SaveStandIns* s = SaveStandIns::instance;
    if (!s) return;
    ++s->splashHides;
    if (s->splash) {
        // Alpha is not touched here; the splash only stops taking input, which is why SplashShown
        // tests blocksRaycasts.
        s->splash->interactable = false;
        s->splash->blocksRaycasts = false;
    }
}

bool UI_Windows::SplashShown() {
    SaveStandIns* s = SaveStandIns::instance;
    return s && s->splash && s->splash->blocksRaycasts;
}

// ---- notifications ----

void UI_Panel_Notifications::ShowNotificationSmall(const std::string& _text) {
    if (SaveStandIns::instance) SaveStandIns::instance->notifications.push_back(_text);
    if (::UI_Panel_Notifications* n = ::UI_Panel_Notifications::Instance()) n->ShowNotificationSmall(_text);
}

// ---- fly-to-counter ----

void PopupsEffectCoroutine(int32_t _restype, double _amount, eng::Vec2 _spawnpos, const std::string& _type) {
    if (UI_ResourcesPopupController* c = UI_ResourcesPopupController::Instance()) {
        c->PopupsEffectCoroutine(_restype, _amount, _spawnpos, _type);
        return;
    }
    // Without the controller only the type "coins_h" pays out; for another type the amount is
    // dropped, and the resource type and position are not used.
    if (DataContainer* d = DataContainer::Instance(); d && _type == "coins_h") d->AddCoins(_amount);
}

void LandAllFlyingPieces() {
    if (SaveStandIns::instance) ++SaveStandIns::instance->flyingLandings;
    if (UI_ResourcesPopupController* c = UI_ResourcesPopupController::Instance()) c->LandAllPieces();
}

void UpdateAllHUDTxts() {
    UI_Panel_HUD* hud = UI_Panel_HUD::Instance();
    if (!hud) return;
    hud->UpdateCoinsTxt();
    hud->UpdateCrownsTxt();
    hud->UpdateGemsTxt();
    hud->UpdateArchPointsTxt();
    // The resource lines need the data object for their number, so without it just the four fixed
    // counters above are redrawn.
    if (DataContainer* d = DataContainer::Instance())
        for (size_t i = 0; i < d->resources.size(); ++i) hud->UpdateResourceTxt(int(i));
}

}  // namespace standin
