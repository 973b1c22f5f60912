// The heads-up display's counters changing every frame take nothing from the heap: their texts,
// their number formatting, their text layout and the bounce each change plays reuse what they
// hold, and so do whole frames while the balances change. This program counts every heap allocation (it replaces the
// global operator new), so it holds only these cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <set>
#include <string>

#include "game/economy/DataContainer.h"
#include "game/hud/UI_Panel_HUD.h"
#include "platform/core/Engine.h"
#include "platform/feedback/Feedback.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Text.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {
unsigned long long g_allocs = 0;
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocs;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocs;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class SteadyFrames : public GameSceneTest {};

TEST_F(SteadyFrames, CountersChangingEveryFrameAllocateNothing) {
    UI_Panel_HUD& hud = *UI_Panel_HUD::Instance();
    ASSERT_NE(hud.text_coins, nullptr);
    ASSERT_NE(hud.text_gems, nullptr);
    // Each frame every balance changes and the counters are written again (what the game's
    // balance changes end in).
    auto change = [&](int i) {
        data().coins += 1.0 + i % 7;
        data().gems += 1;
        data().crowns += 2;
        hud.UpdateEveryTxt();
        hud.text_coins->glyphs();  // laid out, as drawing does
        hud.text_gems->glyphs();
    };
    // Warm-up: the counters' strings and the layout's room grow to their size, the tween pool
    // fills and the feedback history reaches its limit (four plays a frame).
    for (int i = 0; i < int(eng::Feedback::kHistoryLimit) / 4 + 60; ++i) {
        change(i);
        app.Step(1);
    }
    // Counted: the counters' updates and their layout, not the rest of the frame.
    std::set<std::string> shown;
    unsigned long long allocs = 0;
    for (int i = 0; i < 100; ++i) {
        const unsigned long long before = g_allocs;
        change(i);
        allocs += g_allocs - before;
        app.Step(1);
        if (shown.size() < 3) shown.insert(hud.text_coins->text);
    }
    EXPECT_EQ(allocs, 0u) << "heap allocations of the counters in 100 frames";
    EXPECT_GE(shown.size(), 3u) << "the coin counter did not change from frame to frame";
}

// Whole frames, with the balances changing the way the game changes them (each change is
// announced; the shop looks again a moment later whether the player is stuck, which cancels and
// schedules a delayed call every frame).
TEST_F(SteadyFrames, WholeFramesWithBalancesChangingAllocateNothing) {
    UI_Panel_HUD& hud = *UI_Panel_HUD::Instance();
    ASSERT_NE(hud.text_coins, nullptr);
    auto frame = [&](int i) {
        data().AddCoins(1.0 + i % 7);
        data().AddGems(1);
        app.Step(1);
        hud.text_coins->glyphs();  // laid out, as drawing does
    };
    for (int i = 0; i < int(eng::Feedback::kHistoryLimit) / 4 + 60; ++i) frame(i);
    std::set<std::string> shown;
    const size_t pending = app.engine().scheduler().PendingCallCount();
    unsigned long long allocs = 0;
    for (int i = 0; i < 100; ++i) {
        const unsigned long long before = g_allocs;
        frame(i);
        allocs += g_allocs - before;
        if (shown.size() < 3) shown.insert(hud.text_coins->text);
    }
    EXPECT_EQ(allocs, 0u) << "heap allocations in 100 whole frames";
    EXPECT_GE(shown.size(), 3u) << "the coin counter did not change from frame to frame";
    EXPECT_GT(pending, 0u) << "no delayed call was waiting: the scheduling went untested";
}

}  // namespace
