// Events raised while their subscriber list changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace eng {
namespace {

TEST(Event, SubscribersRunInOrderAndChangesDuringARaiseAreSafe) {
    Event<int> ev;
    std::vector<std::string> log;
    EventToken second = 0, late = 0;
    ev.Subscribe([&](int v) {
        log.push_back("first " + std::to_string(v));
        ev.Unsubscribe(second);  // later in this very raise: skipped at once
        if (!late) late = ev.Subscribe([&](int v2) { log.push_back("late " + std::to_string(v2)); });
    });
    second = ev.Subscribe([&](int) { log.push_back("second"); });
    ev.Subscribe([&](int) { log.push_back("third"); });
    ev.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "third"}));  // the new one waits for the next raise
    log.clear();
    ev(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 2", "third", "late 2"}));
    EXPECT_EQ(ev.SubscriberCount(), 3u);
}

TEST(Event, UnsubscribingItselfAndNestedRaises) {
    Event<> ev;
    int a = 0, b = 0, depth = 0;
    EventToken self = 0;
    self = ev.Subscribe([&] {
        ++a;
        ev.Unsubscribe(self);
    });
    ev.Subscribe([&] {
        ++b;
        if (depth++ == 0) ev.Raise();  // re-entrant raise
    });
    ev.Raise();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    ev.Raise();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(ev.SubscriberCount(), 1u);
    ev.Unsubscribe(12345);  // unknown token: nothing
    ev.Clear();
    ev.Raise();
    EXPECT_EQ(b, 3);  // nothing left to run after Clear
}

TEST(Event, ClearDuringARaiseStopsTheRest) {
    Event<> ev;
    int after = 0;
    ev.Subscribe([&] { ev.Clear(); });
    ev.Subscribe([&] { ++after; });
    ev.Raise();
    ev.Raise();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(ev.SubscriberCount(), 0u);
}

}  // namespace
}  // namespace eng
