#pragma once
// The achievements screen of the local game service: every achievement the game awards, with its
// badge, name, one-line description and whether (and when) it was earned, in a list that scrolls,
// over the whole game until it is closed. It opens when the service is asked for its screen (the
// trophy button of the HUD asks through SystemAchievements) and reads the service each time.
#include <cstdint>
#include <string>
#include <vector>

#include "game/progression/GPGSIds.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace eng {
class Button;
class CanvasGroup;
class GameObject;
class GameService;
class Image;
class RectTransform;
class ScrollRect;
class Scene;
class Text;
}  // namespace eng

class DataContainer;

// One achievement of the identifier table, with what earns it.
struct AchievementInfo {
    std::string id;
    GPGSIds::Kind kind = GPGSIds::Kind::levelUp;
    int32_t list = 0;    // in the order declared
    int32_t entry = 0;   // within the list
    int32_t type = -1;   // catalogue type: of the level-up list, or the type unlocked
    int32_t value = 0;   // the level or the group size that earns it (0: nothing does)
    bool listed = true;  // shown on the screen: false for what the game never awards
};

// All 115, list by list in the order declared.
const std::vector<AchievementInfo>& AchievementTable();
// The name and the one-line description in the current language.
std::string AchievementName(const AchievementInfo& _a);
std::string AchievementDescription(const AchievementInfo& _a);

class AchievementsView : public eng::Component {
  public:
    static AchievementsView* instance;
    static AchievementsView* Instance() { return instance; }

    struct Row {
        const AchievementInfo* info = nullptr;
        eng::GameObject* obj = nullptr;
        eng::Image* badge = nullptr;
        eng::Image* typeIcon = nullptr;
        eng::Text* name = nullptr;
        eng::Text* description = nullptr;
        eng::Text* status = nullptr;
        eng::GameObject* check = nullptr;
    };

    eng::GameService* service = nullptr;  // the program's own when null
    eng::GameObject* screen = nullptr;    // the whole screen, inactive while closed
    eng::GameObject* trophyButton = nullptr;
    eng::GameObject* followButton = nullptr;  // the trophy shows while this one does
    eng::ScrollRect* scroll = nullptr;
    eng::RectTransform* content = nullptr;
    eng::Text* text_title = nullptr;
    eng::Text* text_count = nullptr;
    std::vector<eng::Text*> sectionTitles;  // levels, groups, unlocks
    std::vector<Row> rows;                  // in screen order
    int32_t opens = 0;
    int32_t closes = 0;

    bool IsOpen() const { return open_; }
    void Show();
    void Hide();
    // Reads the service again: each row's earned state and date, and the count.
    void Refresh();
    // Sets every text again in the current language.
    void SetTexts();
    // Scrolls so the row of `_id` stands in the middle of the list; false without such a row.
    bool ScrollTo(const std::string& _id);
    int32_t EarnedCount() const;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    eng::GameService& Service();
    bool open_ = false;
    eng::Subscription uiSub_, langSub_;
};

// The achievements' part of the game scene: the achievements system, the service's store and
// descriptions, the trophy button in the HUD's right column and the screen over everything.
void BuildAchievements(eng::Scene& scene, eng::GameObject* canvas, DataContainer* data);
