// The doubled-income bonus through a save and a restart: the time away comes off the stored bonus
// time, a clock set back adds none, and a stored time beyond what the ladder holds is kept inside.
#include "game/rewards/Ads_Controller.h"
#include "tests/game/persistence/SaveFixture.h"

namespace {

class BonusSave : public SaveTest {
  protected:
    Ads_Controller& ads() { return *Ads_Controller::Instance(); }
    // A running bonus of `seconds` at ladder step `lvl`, saved; returns the time saved.
    int32_t SaveBonus(int32_t seconds, int32_t lvl) {
        ads().timer_rev_x2_ad = seconds;
        ads().revX2Lvl = lvl;
        ads().StartCoroutineTimer();
        SaveNow();
        return saver().data.timer_rev_x2_ad;
    }
};

TEST_F(BonusSave, TheTimeAwayComesOffTheStoredBonus) {
    struct Case {
        const char* what;
        int32_t bonus, lvl;
        double away;
        bool running;
        int32_t lvlAfter;
    };
    const Case cases[] = {
        {"30 min away with 2 h stored", 7200, 3, 1800, true, 3},
        {"2 h away with 1 h stored", 3600, 1, 7200, false, 0},
        {"the clock set back 5000 s", 600, 2, -5000, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store = eng::MemoryStore();
        Restart();
        const int32_t saved = SaveBonus(c.bonus, c.lvl);
        ASSERT_GT(saved, c.bonus - 5);
        Restart(c.away);
        const int32_t away = c.away > 0 ? int32_t(c.away) : 0;
        EXPECT_EQ(ads().offlineTimeWithx2Bonus, std::min(away, saved));
        EXPECT_EQ(ads().revX2Lvl, c.lvlAfter);
        EXPECT_EQ(ads().x2coroutineStarted, c.running);
        EXPECT_EQ(ads().actualrevX2Value, c.running ? 2 : 1);
        if (c.running) {
            // What was left, less the second or two the load took (the countdown runs at once).
            EXPECT_LT(ads().timer_rev_x2_ad, saved - away);
            EXPECT_GE(ads().timer_rev_x2_ad, saved - away - 3);
        } else {
            EXPECT_EQ(ads().timer_rev_x2_ad, 0);
        }
    }
}

// Saved in the bonus's last second (the time is down to 0, the routine puts the ladder back at its
// next step): the record holds no step with no time, so what loads is what the game shows a moment
// later, and the saver writes nothing the loader would have to put right.
TEST_F(BonusSave, ASaveInTheBonusesLastSecondHoldsTheLadderAsItWillBe) {
    Restart();
    app.Advance(1.1);  // clear of the last save (a save within a second of it is refused)
    if (saver().saving) app.Advance(1.1);
    ads().timer_rev_x2_ad = 1;
    ads().revX2Lvl = 2;
    ads().StartCoroutineTimer();  // takes the last second at once: the time is 0, the step still 2
    ASSERT_EQ(ads().timer_rev_x2_ad, 0);
    ASSERT_EQ(ads().revX2Lvl, 2);
    saver().Save();
    ASSERT_EQ(saver().lastSaveResult, "saved");
    EXPECT_EQ(saver().data.timer_rev_x2_ad, 0);
    EXPECT_EQ(saver().data.revX2Lvl, 0);
    app.Advance(1.1);
    EXPECT_EQ(ads().revX2Lvl, 0);  // the routine's own next step
    Restart();
    EXPECT_EQ(ads().revX2Lvl, 0);
}

TEST_F(BonusSave, AStoredBonusBeyondTheLadderIsKeptInside) {
    Dt d = Dt::NewGame();
    d.initTutorialDone = 1;
    d.timer_rev_x2_ad = 5 * 24 * 3600;  // a sound record by its own checks, not a bonus the ladder gives
    d.revX2Lvl = 5;
    Store(d, StampAgo(0));
    eng::Log::Capture log;
    Restart();
    EXPECT_LE(ads().timer_rev_x2_ad, Ads_Controller::kMaxBonusSeconds);
    EXPECT_GT(ads().timer_rev_x2_ad, Ads_Controller::kMaxBonusSeconds - 5);
    EXPECT_EQ(ads().revX2Lvl, 5);
    EXPECT_TRUE(log.Contains("stored bonus time"));
}

}  // namespace
