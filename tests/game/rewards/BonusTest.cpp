// The doubled-income bonus after an absence, its countdown text and the coin packs' worth.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/rewards/Ads_Controller.h"
#include "game/rewards/UI_Panel_Shop.h"

namespace {

// The first three numbers go into AfterAbsence and the last three are expected back. Times are in
// seconds; offline is the part of the absence that the bonus covered.
struct AbsenceCase {
    const char* what;
    int32_t stored, lvl, away;
    int32_t timer, level, offline;
};

TEST(Bonus, AnAbsenceIsTakenOffTheStoredTime) {
    const AbsenceCase cases[] = {
        {"2 h away with 1 h stored: used up, the ladder starts again", 3600, 1, 7200, 0, 0, 3600},
        {"30 min away with 2 h stored", 7200, 3, 1800, 5400, 3, 1800},
        {"away exactly as long as the bonus", 3600, 4, 3600, 0, 0, 3600},
        {"no absence", 600, 2, 0, 600, 2, 0},
        {"clock set back: no absence, no extra time", 600, 1, -5000, 600, 1, 0},
        {"clock set back with no bonus", 0, 0, -100, 0, 0, 0},
        {"no bonus stored keeps no step", 0, 3, 50, 0, 0, 0},
        {"damaged record: negative time and a step past the ladder", -50, 9, 10, 0, 0, 0},
        {"damaged record: more time than the ladder holds", 100000, 7, 0, Ads_Controller::kMaxBonusSeconds, 5, 0},
    };
    for (const AbsenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The covered part is the smaller of stored and away, and the rest stays: 7200 - 1800
        // leaves 5400 with 1800 covered. The step is kept only while time remains, so using up
        // exactly 3600 resets it too.
        const Ads_Controller::Loaded l = Ads_Controller::AfterAbsence(c.stored, c.lvl, c.away);
        EXPECT_EQ(l.timer, c.timer);
        EXPECT_EQ(l.lvl, c.level);
        EXPECT_EQ(l.offlineWithBonus, c.offline);
    }
}

TEST(Bonus, CountdownText) {
    EXPECT_EQ(Ads_Controller::TimerText(3599), "00:59:59");
    // 7800 s is 2 x 3600 + 600, hence two hours and ten minutes.
    EXPECT_EQ(Ads_Controller::TimerText(7800), "02:10:00");
    EXPECT_EQ(Ads_Controller::TimerText(21600), "06:00:00");
    EXPECT_EQ(Ads_Controller::TimerText(0), "00:00:00");
    EXPECT_EQ(Ads_Controller::TimerText(-3), "00:00:00");
}

TEST(CoinShop, APackIsWorthItsMinutesOfProduction) {
    // Nothing produced (or nonsense): five coins a minute, the values the shop shows then.
    for (double perMin : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        // NaN needs its own case, as every ordered comparison with it is false and a plain test
        // for zero or less would let it through.
        SCOPED_TRACE(perMin);
        // At five coins a minute the packs stand for 60, 300, 1440, 4320 and 10080 minutes. The
        // loop reads one value per pack, so this array must grow with kPacks.
        const double expected[] = {300, 1500, 7200, 21600, 50400};
        for (int i = 0; i < UI_Panel_Shop::kPacks; ++i) EXPECT_EQ(UI_Panel_Shop::PackValue(i, perMin), expected[i]);
    }
    EXPECT_EQ(UI_Panel_Shop::PackValue(0, 38), 38 * 60);
    EXPECT_EQ(UI_Panel_Shop::PackValue(4, 38), 38 * 10080);
    // Indexes run from 0 to 4; one outside is worth nothing.
    EXPECT_EQ(UI_Panel_Shop::PackValue(5, 38), 0);
    EXPECT_EQ(UI_Panel_Shop::PackValue(-1, 38), 0);
}

}  // namespace
