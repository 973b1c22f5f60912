// Colour equality: member by member with float equality, whichever way it is computed.
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Math.h"

namespace eng {
namespace {

// Compares pairs of colours at run time with == and !=, and at compile time with == alone.
TEST(ColorEquality, EachChannelCountsAndFloatRulesHold) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Color a, b;
        bool equal;
    };
    // The rows with -0 and with NaN on both sides rule out comparing raw bytes: 0 and -0 differ in
    // bits yet are equal, and NaN is unequal even to itself.
    const Case cases[] = {
        {{0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.4f}, true},
        {{0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.2f, 0.3f, 0.4f}, false},
        {{0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.5f, 0.3f, 0.4f}, false},
        {{0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.5f, 0.4f}, false},
        {{0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.5f}, false},
        {{0.0f, 1, 1, 1}, {-0.0f, 1, 1, 1}, true},
        {{nan, 1, 1, 1}, {nan, 1, 1, 1}, false},
        {{1, 1, 1, nan}, {1, 1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.r << " " << c.a.g << " " << c.a.b << " " << c.a.a;
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    // Alpha defaults to 1, so three arguments equal the same three followed by 1.
    static_assert(Color(1, 0, 0) == Color(1, 0, 0, 1) && !(Color(1, 0, 0) == Color(0, 0, 0)));
}

}  // namespace
}  // namespace eng
