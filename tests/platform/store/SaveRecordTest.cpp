/*
 * Checks that a SaveRecord keeps its fields through ToText and FromText and that bad input is
 * handled at two levels. Text that is not one well-formed record is refused as a whole by
 * FromText, with a reason. A record that parses but has a field of the wrong type stays usable:
 * the getter for that field gives the caller's default. The tests build records with the setters
 * or from literal text, then compare what the getters return.
 */
#include "platform/store/SaveRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/services/Log.h"

namespace eng {
namespace {

// A small nested record for the list tests; the fixed negative rotation is checked again after the
// round trip.
SaveRecord Tile(float x, float y, int32_t group) {
    SaveRecord t;
    t.SetVec2("hexPos", {x, y});
    t.SetInt("groupNr", group);
    t.SetInt("rotation", -5);
    return t;
}

TEST(SaveRecord, EveryKindOfFieldSurvivesTheText) {
    SaveRecord r;
    r.SetDoubleList("resources", {0.1, 1e300, -0.0, 123456789.123456789});
    r.SetInt("firstTimeBuild", 1);
    // This is the next double above 29, so writing too few digits would turn it into 29.
    r.SetDouble("coins", 29.000000000000004);
    r.SetIntList("buildingsUnlocked", {1, 0, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()});
    r.SetRecordList("hexTiles", {Tile(1.25f, -3.5f, 4), Tile(0.1f, 7e-8f, 0)});
    // Looks like a number but has to come back as a string.
    r.SetString("dateString", "-8584975396854775808");
    r.SetString("chinese", "金币 ");
    r.SetBool("flag", true);
    r.SetInt64("big", std::numeric_limits<int64_t>::min());
    r.SetIntList("aCards_r", {});

    const auto back = SaveRecord::FromText(r.ToText());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, r);
    EXPECT_EQ(back->GetDoubleList("resources", {}), (std::vector<double>{0.1, 1e300, -0.0, 123456789.123456789}));
    // The list comparison above cannot tell -0.0 from 0.0, as the two compare equal, so the sign
    // is checked on its own.
    EXPECT_TRUE(std::signbit(back->GetDoubleList("resources", {})[2]));
    EXPECT_EQ(back->GetDouble("coins", 0), 29.000000000000004);
    EXPECT_EQ(back->GetIntList("buildingsUnlocked", {}).size(), 4u);
    EXPECT_EQ(back->GetIntList("buildingsUnlocked", {})[2], std::numeric_limits<int32_t>::min());
    const auto tiles = back->GetRecordList("hexTiles", {});
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[1].GetVec2("hexPos", {}), Vec2(0.1f, 7e-8f));
    EXPECT_EQ(tiles[0].GetInt("rotation", 0), -5);
    EXPECT_EQ(back->GetString("chinese", ""), "金币 ");
    EXPECT_TRUE(back->GetBool("flag", false));
    EXPECT_EQ(back->GetInt64("big", 0), std::numeric_limits<int64_t>::min());
    EXPECT_TRUE(back->Has("aCards_r"));
    // A stored empty list is a value of its own: the default {7} must not replace it.
    EXPECT_TRUE(back->GetIntList("aCards_r", {7}).empty());
}

TEST(SaveRecord, FieldsKeepTheOrderTheyWereWrittenIn) {
    SaveRecord r;
    for (const char* name : {"resources", "coins", "crowns", "buildingsUnlocked", "aCards_aid"}) r.SetInt(name, 0);
    // Sorting by name would put aCards_aid first.
    EXPECT_EQ(r.ToText(), R"({"resources":0,"coins":0,"crowns":0,"buildingsUnlocked":0,"aCards_aid":0})");
}

// JSON has no number for infinity or NaN, and the JSON library writes them as null, so the record
// has to store them in some other form that its getters understand.
TEST(SaveRecord, NonFiniteNumbersAreNotLost) {
    SaveRecord r;
    r.SetDouble("inf", std::numeric_limits<double>::infinity());
    r.SetDoubleList("list", {-std::numeric_limits<double>::infinity(), std::nan("")});
    const auto back = SaveRecord::FromText(r.ToText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetDouble("inf", 0), std::numeric_limits<double>::infinity());
    const auto list = back->GetDoubleList("list", {});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], -std::numeric_limits<double>::infinity());
    // NaN is not equal to itself, so neither a plain comparison nor one of the whole records would
    // work here.
    EXPECT_TRUE(std::isnan(list[1]));
}

TEST(SaveRecord, InvalidUtf8IsWrittenNotThrown) {
    SaveRecord r;
    // The bytes ff and fe do not occur in UTF-8, and the JSON library throws on such text by
    // default. The literal is split because the b would otherwise be read as a third hex digit of
    // the escape. Only parsing is checked, not that the bytes come back unchanged.
    r.SetString("name", std::string("a\xff\xfe"
                                    "b"));
    std::string text;
    ASSERT_NO_THROW(text = r.ToText());
    EXPECT_TRUE(SaveRecord::FromText(text).has_value());
}

// A missing field is normal (an older record) and silent; a field of the wrong type is bad data
// and is logged; both give the default.
struct FieldCase {
    const char* json;
    int32_t wantInt;      // GetInt("f", -7)
    double wantDouble;    // GetDouble("f", -7)
    size_t wantListSize;  // GetIntList("f", {-7}).size()
    bool logged;
};

class SaveRecordFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SaveRecordFields, GiveTheDefaultWhenMissingOrMistyped) {
    const FieldCase& c = GetParam();
    const auto r = SaveRecord::FromText(c.json);
    ASSERT_TRUE(r) << c.json;
    Log::SetStderrEnabled(false);
    // Starts after the parse, so only lines from the getters below are counted.
    Log::Capture log;
    EXPECT_EQ(r->GetInt("f", -7), c.wantInt) << c.json;
    EXPECT_EQ(r->GetDouble("f", -7), c.wantDouble) << c.json;
    // A size of 1 means the default {-7} came back; 3 and 0 are the sizes of lists that were
    // really read.
    EXPECT_EQ(r->GetIntList("f", {-7}).size(), c.wantListSize) << c.json;
    // One capture covers the three getters, so a field that suits one may still be logged by
    // another: 12 reads well as an int and a double but is not a list.
    EXPECT_EQ(log.Contains("\"f\""), c.logged) << c.json;
    Log::SetStderrEnabled(true);
}

// 2147483648 is one above the largest int32_t and -2147483649 one below the smallest, so GetInt
// gives the default while GetDouble still reads them. No getter wraps, rounds or converts text:
// 3.5 is not an int and "12" is not a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRecordFields,
    ::testing::Values(FieldCase{R"({})", -7, -7, 1, false},         // missing
                      FieldCase{R"({"g":1})", -7, -7, 1, false},    // another field only
                      FieldCase{R"({"f":12})", 12, 12, 1, true},    // int, not a list
                      FieldCase{R"({"f":3.0})", 3, 3, 1, true},     // whole float is an int
                      FieldCase{R"({"f":3.5})", -7, 3.5, 1, true},  // fraction is not
                      FieldCase{R"({"f":2147483648})", -7, 2147483648.0, 1, true},
                      FieldCase{R"({"f":-2147483649})", -7, -2147483649.0, 1, true},
                      FieldCase{R"({"f":18446744073709551615})", -7, 18446744073709551615.0, 1, true},
                      FieldCase{R"({"f":"12"})", -7, -7, 1, true}, FieldCase{R"({"f":true})", -7, -7, 1, true},
                      FieldCase{R"({"f":null})", -7, -7, 1, true}, FieldCase{R"({"f":{"x":1}})", -7, -7, 1, true},
                      FieldCase{R"({"f":[1,2,3]})", -7, -7, 3, true},
                      FieldCase{R"({"f":[1,"2",3]})", -7, -7, 1, true},  // one bad element spoils the list
                      FieldCase{R"({"f":[1,2.5]})", -7, -7, 1, true}, FieldCase{R"({"f":[]})", -7, -7, 0, true}));

TEST(SaveRecord, NestedFieldsOfTheWrongShapeGiveDefaults) {
    const auto r =
        SaveRecord::FromText(R"({"p":{"x":1},"q":{"x":"1","y":2},"big":{"x":1e39,"y":0},"tiles":[{"a":1},2],"s":5})");
    ASSERT_TRUE(r);
    Log::SetStderrEnabled(false);
    // A vector is taken whole or not at all: p lacks y, and q has a usable y but a string for x,
    // yet both give the full default.
    EXPECT_EQ(r->GetVec2("p", {9, 9}), Vec2(9, 9));
    EXPECT_EQ(r->GetVec2("q", {9, 9}), Vec2(9, 9));
    EXPECT_EQ(r->GetVec2("big", {9, 9}), Vec2(9, 9));  // beyond float range
    // One element that is not a record drops the list, including the good element before it.
    EXPECT_EQ(r->GetRecordList("tiles", {}).size(), 0u);
    EXPECT_EQ(r->GetString("s", "def"), "def");
    EXPECT_EQ(r->GetRecord("s", SaveRecord()).FieldCount(), 0u);
    Log::SetStderrEnabled(true);
}

TEST(SaveRecord, TextThatIsNotARecordIsRefusedWithAReason) {
    // Refusing this must not need stack space for each of the 100000 levels.
    const std::string deep(100000, '[');
    // Some of these are valid JSON, such as [] and null, but a record has to be an object.
    for (const std::string& text :
         {std::string(""), std::string("{"), std::string("[]"), std::string("\"x\""), std::string("null"),
          std::string("{\"a\":1}x"), std::string("{\"a\":\"\xff\"}"), std::string("{\"a\":1,}"),
          std::string("{\"a\":1e400}"), deep, std::string("\0{}", 3)}) {
        std::string why;
        EXPECT_FALSE(SaveRecord::FromText(text, &why).has_value()) << text.substr(0, 20);
        EXPECT_FALSE(why.empty());
    }
}

// Text that the library reads but that would later crash or lie: a field nested so deep that
// copying or writing it overflows the stack, a field written twice (which one is the save?), and
// a record followed by a NUL and more bytes (a torn or padded write).
TEST(SaveRecord, HostileTextIsRefusedAtTheParse) {
    // Unlike the unclosed brackets in the test above, these are balanced, so only the depth limit
    // can refuse the text.
    const std::string deepField = "{\"coins\":1,\"a\":" + std::string(20000, '[') + std::string(20000, ']') + "}";
    struct Case {
        std::string text;
        const char* reason;
    };
    // In the last row {"coins":1} fills bytes 0 to 10, which puts the NUL at 11. The length of 24
    // also takes in the literal's own closing NUL, but the first one is what gets reported.
    const Case cases[] = {
        {deepField, "nested deeper than"},
        {"{\"coins\":1,\"coins\":2}", "\"coins\" appears twice"},
        {"{\"hexTiles\":[{\"groupNr\":1,\"groupNr\":2}]}", "appears twice in hexTiles[0]"},
        {std::string("{\"coins\":1}\0{\"coins\":2}", 24), "a NUL byte at offset 11"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto r = SaveRecord::FromText(c.text, &why);
        EXPECT_FALSE(r.has_value()) << c.text.substr(0, 40);
        if (r) (void)r->ToText();  // where the deep field used to take the stack down
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace eng
