// The islands' record as it is stored, the standing it gives, and the menu circles' shake.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/progression/IslandProgress.h"
#include "game/progression/UI_Menu_CircleRandomMovement.h"

TEST(IslandRecord, ReadsBackWhatItWrote) {
    IslandRecord r;
    r.lvlsDone = 2;
    r.crownsCollected = {0, 3};
    r.startLevels = {4, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    IslandRecord back;
    std::string why;
    ASSERT_TRUE(back.FromText(r.ToText(), why)) << why;
    EXPECT_EQ(back.lvlsDone, 2);
    EXPECT_EQ(back.crownsCollected, r.crownsCollected);
    EXPECT_EQ(back.startLevels, r.startLevels);
}

TEST(IslandRecord, RefusesDamagedTextAndKeepsWhatItHad) {
    const char* cases[] = {
        "",
        "{",
        "[1,2]",
        "\xff\xfe garbage",
        R"({"lvlsDone":1,"crowns":[2],"startLevels":[]})",          // no version
        R"({"v":2,"lvlsDone":1,"crowns":[2],"startLevels":[]})",    // a version not known
        R"({"v":1,"lvlsDone":-1,"crowns":[],"startLevels":[]})",    // negative islands
        R"({"v":1,"lvlsDone":2,"crowns":[2],"startLevels":[]})",    // a crown count missing
        R"({"v":1,"lvlsDone":1,"crowns":[4],"startLevels":[]})",    // more than three crowns
        R"({"v":1,"lvlsDone":1,"crowns":[1.5],"startLevels":[]})",  // not a whole number
        R"({"v":1,"lvlsDone":1,"crowns":[1],"startLevels":[-3]})",  // a level below zero
        R"({"v":1,"lvlsDone":1,"crowns":[1],"startLevels":"0"})",   // not a list
        R"({"v":1,"lvlsDone":99999999999,"crowns":[],"startLevels":[]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        IslandRecord r;
        r.lvlsDone = 1;
        r.crownsCollected = {3};
        std::string why;
        EXPECT_FALSE(r.FromText(text, why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(r.lvlsDone, 1);
        EXPECT_EQ(r.crownsCollected, std::vector<int32_t>{3});
    }
    IslandRecord r;
    std::string why;
    EXPECT_FALSE(r.FromText(std::string(70000, ' '), why));
}

TEST(IslandStanding, CountsLevelUpsAndTypesFromTheIslandsStart) {
    IslandRules rules;  // goals 8, 9, ...; crowns at 2, 4 and 6 types
    IslandRecord r;
    r.lvlsDone = 1;
    r.crownsCollected = {2};
    r.startLevels = {3, 1, 0};
    struct Case {
        std::vector<int32_t> levels;
        int levelUps, types, crowns;
        bool met;
    };
    const Case cases[] = {
        {{3, 1, 0}, 0, 0, 0, false},
        {{2, 0, 0}, 0, 0, 0, false},     // below the start (a repaired save) counts as none
        {{12, 1, 0}, 9, 1, 0, true},     // one type only: finished without a crown
        {{7, 3, 3, 1}, 10, 4, 2, true},  // a resource the record has no start for starts at 0
        {{4, 2, 1, 1, 1, 1}, 6, 6, 3, false},
    };
    for (const Case& c : cases) {
        const IslandStanding s = StandingOf(r, c.levels, rules);
        EXPECT_EQ(s.island, 1);
        EXPECT_EQ(s.goal, 9);
        EXPECT_EQ(s.levelUps, c.levelUps);
        EXPECT_EQ(s.types, c.types);
        EXPECT_EQ(s.crowns, c.crowns);
        EXPECT_EQ(s.met(), c.met);
    }
    // After the last island nothing is due any more; the last goal serves islands past the table.
    r.lvlsDone = rules.islandCount;
    EXPECT_TRUE(StandingOf(r, {99}, rules).allDone);
    EXPECT_FALSE(StandingOf(r, {99}, rules).met());
    EXPECT_EQ(rules.GoalOf(50), rules.levelUpsGoal.back());
}

TEST(IslandRules, ABadFieldKeepsItsDefaultAndIsNamed) {
    std::string error;
    IslandRules r =
        IslandRules::FromJson(R"({"islandCount":5,"levelUpsGoal":[3,0],"crownTypes":[4,2,6],"mapSeconds":2})", error);
    EXPECT_EQ(r.islandCount, 5);
    EXPECT_EQ(r.levelUpsGoal, IslandRules{}.levelUpsGoal);  // a goal of 0 would finish at once
    EXPECT_EQ(r.crownTypes, IslandRules{}.crownTypes);      // not in order
    EXPECT_DOUBLE_EQ(r.mapSeconds, 2);
    EXPECT_NE(error.find("levelUpsGoal"), std::string::npos);
    EXPECT_NE(error.find("crownTypes"), std::string::npos);
    IslandRules::FromJson("not json", error);
    EXPECT_FALSE(error.empty());
}

TEST(CircleShake, StartsAndEndsAtRestAndFadesStepByStep) {
    const auto points = UI_Menu_CircleRandomMovement::ShakePoints(5, 60, 90);
    ASSERT_EQ(points.size(), 5u);
    for (size_t k = 0; k < points.size(); ++k)
        EXPECT_NEAR(std::hypot(points[k].x, points[k].y), 60.0f * (1.0f - float(k) / 5.0f), 1e-3f) << k;
    for (float t : {0.0f, 1.0f}) {
        const eng::Vec2 o = UI_Menu_CircleRandomMovement::ShakeOffset(t, points);
        EXPECT_NEAR(o.x, 0, 1e-4f);
        EXPECT_NEAR(o.y, 0, 1e-4f);
    }
    // Through the first point at the end of the first of six legs.
    const eng::Vec2 first = UI_Menu_CircleRandomMovement::ShakeOffset(1.0f / 6.0f, points);
    EXPECT_NEAR(first.x, points[0].x, 1e-3f);
    EXPECT_NEAR(first.y, points[0].y, 1e-3f);
}
