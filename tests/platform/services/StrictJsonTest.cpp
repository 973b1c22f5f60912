/*
 * Drives two strict JSON parsers with bad and good texts, and a file reader that takes a byte
 * limit. Bad texts must yield no value and the same reason from both parsers, while good ones must
 * match what nlohmann::json parses by itself. The file tests write a scratch file, read it at its
 * exact size and one byte under, then try sources that cannot be read to an end.
 */
#include "platform/services/StrictJson.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace eng {
namespace {

// Nested(2) gives "[[1]]"; depth must not be negative, since the cast to size_t would turn it into
// a huge count.
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}

TEST(StrictJson, RefusesWhatTheLibraryWouldQuietlyAccept) {
    struct Case {
        std::string text;
        const char* reason;  // expected part of the reason
    };
    // Texts with a NUL pass their length, as a plain literal would end there. In the first,
    // {"a":1} fills offsets 0 to 6, so the NUL is at 7.
    const Case cases[] = {
        {"{\"cmd\":\"tap\",\"cmd\":\"load\"}", "the key \"cmd\" appears twice in the top"},
        {"{\"buildings\":[{},{\"name\":1,\"name\":2}]}", "the key \"name\" appears twice in buildings[1]"},
        {"{\"a\":{\"b\":[0,{\"k\":1,\"k\":1}]}}", "appears twice in a.b[1]"},
        {std::string("{\"a\":1}\0{\"b\":2}", 15), "a NUL byte at offset 7 (line 1)"},
        {std::string("{\n\"a\":\"x\0y\"}", 12), "a NUL byte at offset 8 (line 2)"},
        {Nested(kJsonMaxDepth + 1), "nested deeper than 48 levels"},
        {"{\"id\":" + Nested(5000) + "}", "nested deeper than 48 levels, in id[0][0]"},
        {"{\"a\":1e400}", "number overflow"},
        {"{\"a\":1}x", "line 1, column 8"},
        {"{\"a\":\"\xff\"}", "invalid string"},
        {"", "unexpected end of input"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(ParseStrictJson(c.text, &why).has_value()) << c.text.substr(0, 40);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.text.substr(0, 40) << "\n  got: " << why;
        EXPECT_LE(why.size(), 200u);
        std::string orderedWhy;
        EXPECT_FALSE(ParseStrictOrderedJson(c.text, &orderedWhy).has_value());
        EXPECT_EQ(orderedWhy, why);
    }
}

TEST(StrictJson, ReadsOrdinaryTextAsTheLibraryDoes) {
    // These sit just inside the rules: nesting of exactly kJsonMaxDepth, the largest 64-bit
    // unsigned number, and a key repeated in different objects.
    for (const std::string& text :
         {std::string("{\"a\":[1,-2,3.5,\"x\",null,true,{\"b\":{}}],\"c\":18446744073709551615}"), std::string("[]"),
          std::string("  7 "), Nested(kJsonMaxDepth), std::string("{\"a\":1,\"b\":{\"a\":2}}"),
          std::string("[{\"k\":1},{\"k\":2}]")}) {
        std::string why;
        const auto j = ParseStrictJson(text, &why);
        ASSERT_TRUE(j.has_value()) << text << ": " << why;
        EXPECT_EQ(*j, nlohmann::json::parse(text));
    }
    // Keys are out of alphabetical order because the default nlohmann::json sorts them and would
    // print a, m, z.
    const auto ordered = ParseStrictOrderedJson("{\"z\":1,\"a\":2,\"m\":[{\"y\":0,\"b\":0}]}");
    ASSERT_TRUE(ordered.has_value());
    EXPECT_EQ(ordered->dump(), "{\"z\":1,\"a\":2,\"m\":[{\"y\":0,\"b\":0}]}");
}

class BoundedFile : public ::testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove(path); }
    // The process id keeps test processes running side by side off each other's file.
    std::string path =
        (std::filesystem::temp_directory_path() / ("orvale_bounded_" + std::to_string(::getpid()))).string();
};

TEST_F(BoundedFile, ReadsUpToTheBoundAndNoFurther) {
    // Sizes around the reading buffer's 64 KiB too: a bound checked only per buffer would let
    // a larger file through or cut a whole one.
    for (size_t size : {size_t(0), size_t(1000), size_t(65536), size_t(65537), size_t(200000)}) {
        std::string data(size, 'a');
        // Changes a letter every 997 bytes, such as 'j' at 997, so a lost or misplaced block shows
        // up in the comparison.
        for (size_t i = 0; i < size; i += 997) data[i] = char('a' + i % 26);
        // The temporary stream closes at the end of this statement, so the data is written out
        // before the read.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
        std::string text, why;
        EXPECT_TRUE(ReadBoundedFile(path, size, text, &why)) << size << ": " << why;
        EXPECT_EQ(text, data) << size;
        // For an empty file size - 1 would wrap round to the largest size_t.
        if (size == 0) continue;
        EXPECT_FALSE(ReadBoundedFile(path, size - 1, text, &why)) << size;
        EXPECT_NE(why.find("larger than " + std::to_string(size - 1) + " bytes"), std::string::npos) << why;
        // text still held the whole file from the read above, so a refused read must clear it.
        EXPECT_TRUE(text.empty());
    }
    std::string text, why;
    // An endless file stops at the bound too.
    EXPECT_FALSE(ReadBoundedFile("/dev/zero", 1 << 20, text, &why));
    EXPECT_FALSE(ReadBoundedFile(path + ".missing", 1000, text, &why));
    EXPECT_NE(why.find("cannot be read"), std::string::npos) << why;
    // A folder opens but does not read.
    EXPECT_FALSE(ReadBoundedFile(std::filesystem::temp_directory_path().string(), 1000, text, &why));
    EXPECT_NE(why.find("cannot be read"), std::string::npos) << why;
    EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace eng
