// What the asset build leaves in the asset folder: the data files, the sprite atlas and the cut font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/lang/Texts.h"

// Private copies of the readers, so this test does not depend on which library carries them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include <cctype>

namespace {

namespace fs = std::filesystem;

// Checks the built asset folder against the source tree: data files byte for byte, the sprite
// table against the pixels it describes, and the font against the text it has to draw. Each test
// reads through ReadAll, which gives an empty string for a file it can't open, so a missing file
// shows up as an emptiness or parse failure rather than a crash. The Atlas and Font fixtures load
// their files anew for each test, and their helpers rely on SetUp having succeeded. Decode turns
// UTF-8 text into code points for the font and glyph list tests.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Turns UTF-8 into code points: the lead byte gives the length n and the top bits, and each
// following byte adds six bits. For E9 87 91, n is 3 and cp goes 0x9, 0x247, 0x91D1. The input
// must be well-formed, as following bytes are masked without a check of their prefix.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        // The size check keeps a sequence cut off at the end of the text from reading past it;
        // what has been gathered so far is still pushed.
        for (int k = 1; k < n && i + size_t(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

const fs::path kAssets = ORVALE_ASSET_DIR;
const fs::path kSource = ORVALE_SOURCE_DIR;

// The game reads its data from the asset folder, natively and in the browser alike: every file of
// content/data is there, as it stands in the tree (a file left out or a stale copy would ship).
TEST(DataFiles, AreInTheAssetFolderAsInTheTree) {
    // Counted so that an empty source folder fails the test instead of passing with nothing
    // compared.
    size_t files = 0;
    // Walks from the tree to the assets, so an extra file in the asset folder goes unnoticed.
    // Subfolders are not entered.
    for (const auto& e : fs::directory_iterator(kSource / "content/data")) {
        if (e.path().extension() != ".json") continue;
        ++files;
        const fs::path copy = kAssets / "data" / e.path().filename();
        ASSERT_TRUE(fs::exists(copy)) << copy << " is missing";
        EXPECT_EQ(ReadAll(copy), ReadAll(e.path())) << copy << " differs from " << e.path();
    }
    EXPECT_GT(files, 0u) << "no data files found in the tree";
}

struct Atlas : ::testing::Test {
    nlohmann::json table;
    int width = 0, height = 0, channels = 0;
    // Owned by the fixture and freed in TearDown. The load asks for 4 channels, so it holds RGBA
    // at 4 bytes a pixel whatever the file stores; the file's own count goes to channels.
    unsigned char* pixels = nullptr;

    void SetUp() override {
        std::string text = ReadAll(kAssets / "sprites.json");
        ASSERT_FALSE(text.empty()) << "sprites.json was not built in " << kAssets;
        // With exceptions off, bad JSON gives a discarded value, which is no object and so fails
        // the next assertion.
        table = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(table.is_object());
        ASSERT_TRUE(table.contains("sprites"));
        pixels = stbi_load((kAssets / "sprites.png").string().c_str(), &width, &height, &channels, 4);
        ASSERT_NE(pixels, nullptr) << "sprites.png is missing or unreadable";
    }
    // Runs even when SetUp stopped at a failed assertion; pixels is then still null, which the
    // free accepts.
    void TearDown() override { stbi_image_free(pixels); }

    // Keys are the ids in decimal text. The result points into table, so it holds only while table
    // is unchanged, and null means there is no such sprite.
    const nlohmann::json* Sprite(int id) const {
        auto& s = table["sprites"];
        auto it = s.find(std::to_string(id));
        return it == s.end() ? nullptr : &*it;
    }
    // Share of pixels in the sprite's rectangle that are not transparent.
    double Coverage(const nlohmann::json& r) const {
        // The rectangle must lie within the image and have an area, as neither is checked here.
        int x = r["x"], y = r["y"], w = r["w"], h = r["h"];
        long opaque = 0;
        // Alpha is the fourth byte of a pixel: in an image 256 wide, pixel (2, 1) has it at (256 +
        // 2) * 4 + 3 = 1035. Only values above 128 count, so faint edges don't.
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) opaque += pixels[(size_t(j) * size_t(width) + size_t(i)) * 4 + 3] > 128;
        return double(opaque) / double(w * h);
    }
};

TEST_F(Atlas, MatchesItsImageAndKeepsSpritesApart) {
    EXPECT_EQ(table["width"].get<int>(), width);
    EXPECT_EQ(table["height"].get<int>(), height);
    struct R {
        int x, y, w, h;
        std::string id;
    };
    std::vector<R> rects;
    for (auto& [id, r] : table["sprites"].items()) {
        // An alias may share its id's rectangle, which would be reported as an overlap.
        if (id.empty() || !std::isdigit(static_cast<unsigned char>(id[0]))) continue;  // names alias ids
        R q{r["x"], r["y"], r["w"], r["h"], id};
        EXPECT_GE(q.x, 0);
        EXPECT_GE(q.y, 0);
        EXPECT_LE(q.x + q.w, width) << id;
        EXPECT_LE(q.y + q.h, height) << id;
        // The comparisons are strict, so rectangles that only touch pass: x 0 with width 10 beside
        // x 10. Adding q after the loop compares each pair once.
        for (const R& o : rects)
            EXPECT_FALSE(q.x < o.x + o.w && o.x < q.x + q.w && q.y < o.y + o.h && o.y < q.y + q.h)
                << "sprites " << id << " and " << o.id << " overlap";
        rects.push_back(q);
    }
}

TEST_F(Atlas, HasEveryCurrencyAndTileTypeIconDrawn) {
    std::vector<int> ids = {6, 10, 14, 15};
    nlohmann::json cat = nlohmann::json::parse(ReadAll(kAssets / "data/catalogue.json"), nullptr, false);
    ASSERT_TRUE(cat.contains("buildings"));
    // An exact count: adding a building to the catalogue means changing it here too.
    EXPECT_EQ(cat["buildings"].size(), 27u);
    for (auto& b : cat["buildings"]) ids.push_back(b["icon_ID"].get<int>());
    for (int id : ids) {
        const nlohmann::json* s = Sprite(id);
        ASSERT_NE(s, nullptr) << "no sprite " << id;
        double c = Coverage(*s);
        // For a 64 by 64 sprite the two limits allow 615 to 3891 opaque pixels out of 4096.
        EXPECT_GT(c, 0.15) << "sprite " << id << " is (nearly) blank";
        EXPECT_LT(c, 0.95) << "sprite " << id << " has no shape, only a filled square";
    }
}

// The shop and the stack pick pictures by the catalogue's names: its button icon and one card
// picture per tile shape.
TEST_F(Atlas, HasThePicturesTheCatalogueNames) {
    nlohmann::json cat = nlohmann::json::parse(ReadAll(kAssets / "data/catalogue.json"), nullptr, false);
    ASSERT_TRUE(cat.contains("buildings"));
    auto& s = table["sprites"];
    for (auto& b : cat["buildings"]) {
        std::vector<std::string> names = {b["ui_button_img"].get<std::string>()};
        for (auto& n : b["tiles_img"]) names.push_back(n.get<std::string>());
        for (const std::string& n : names) {
            // Has to stop the test here, since s[n] on an absent name would insert a null entry
            // and Coverage would then throw.
            ASSERT_TRUE(s.contains(n)) << "no picture named " << n;
            EXPECT_GT(Coverage(s[n]), 0.15) << n << " is (nearly) blank";
        }
    }
}

TEST_F(Atlas, HasTheInterfacePieces) {
    const nlohmann::json* panel = Sprite(0);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->contains("border"));
    auto border = (*panel)["border"];
    ASSERT_EQ(border.size(), 4u);
    for (auto& b : border) {
        EXPECT_GT(b.get<int>(), 0);
        // Twice the border must be less than the width so that a middle remains: a panel 48 wide
        // allows at most 23.
        EXPECT_LT(b.get<int>() * 2, (*panel)["w"].get<int>());
    }
    // the panel and the circle are white so widgets can tint them
    for (int id : {0, 1}) {
        const nlohmann::json* s = Sprite(id);
        ASSERT_NE(s, nullptr);
        int cx = (*s)["x"].get<int>() + (*s)["w"].get<int>() / 2, cy = (*s)["y"].get<int>() + (*s)["h"].get<int>() / 2;
        const unsigned char* p = &pixels[(size_t(cy) * size_t(width) + size_t(cx)) * 4];
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[1], 255);
        EXPECT_EQ(p[2], 255);
        EXPECT_EQ(p[3], 255);
    }
    EXPECT_NE(Sprite(2), nullptr) << "hex icon";
    EXPECT_TRUE(fs::exists(kAssets / "icon-192.png"));
    EXPECT_TRUE(fs::exists(kAssets / "icon-512.png"));
}

struct Font : ::testing::Test {
    std::string data;
    // Keeps a pointer into data instead of a copy, so data must not change or go away while info
    // is used.
    stbtt_fontinfo info{};
    void SetUp() override {
        data = ReadAll(kAssets / "font.otf");
        ASSERT_FALSE(data.empty()) << "font.otf was not built in " << kAssets;
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
        ASSERT_TRUE(stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0)));
    }
    // Glyph index 0 is the font's missing-glyph entry.
    bool Has(char32_t cp) { return stbtt_FindGlyphIndex(&info, int(cp)) != 0; }
};

TEST_F(Font, DrawsTheGamesChineseAndLatin) {
    for (char32_t cp : Decode("金币不足")) {
        int g = stbtt_FindGlyphIndex(&info, int(cp));
        ASSERT_NE(g, 0) << "missing U+" << std::hex << uint32_t(cp);
        // A character can be mapped to a glyph that has no outline, which the index check alone
        // would let through.
        EXPECT_FALSE(stbtt_IsGlyphEmpty(&info, g));
    }
    for (char32_t cp = 0x21; cp < 0x7F; ++cp) EXPECT_TRUE(Has(cp)) << char(cp);
    for (char32_t cp : Decode(ReadAll(kSource / "content/art/glyphs.txt")))
        if (cp >= 0x20) {
            EXPECT_TRUE(Has(cp)) << "U+" << std::hex << uint32_t(cp);
        }
    EXPECT_LT(data.size(), 400u * 1024u) << "the font was not cut down";
}

// The build cuts the font to the text tables too: a character of any text, in either language,
// has its glyph (control characters, which nothing draws, aside).
TEST_F(Font, HasEveryCharacterOfTheTextTables) {
    lang::Texts& texts = lang::Texts::Get();
    texts.Clear();
    std::string error;
    ASSERT_TRUE(texts.LoadDir((kSource / "content/data/texts").string(), error)) << error;
    const lang::Language was = texts.Current();
    size_t checked = 0;
    for (lang::Language l : {lang::Language::English, lang::Language::Chinese}) {
        texts.SetLanguage(l);
        for (const std::string& key : texts.Keys())
            for (char32_t cp : Decode(lang::T(key)))
                if (cp >= 0x20) {
                    ++checked;
                    EXPECT_TRUE(Has(cp)) << key << ": U+" << std::hex << uint32_t(cp) << " is not in the font";
                }
    }
    texts.SetLanguage(was);
    texts.Clear();
    EXPECT_GT(checked, 1000u);
}

// The font is cut to what the rasteriser reads: the kerning of Latin pairs stays, and no glyph
// comes along that no character maps to (alternate forms would double the file).
TEST_F(Font, KeepsTheKerningAndNoUnmappedForms) {
    struct Pair {
        char32_t a, b;
    };
    int kerned = 0;
    for (Pair p : {Pair{'T', 'o'}, Pair{'A', 'V'}, Pair{'T', 'a'}, Pair{'Y', 'o'}, Pair{'L', 'T'}, Pair{'W', 'a'}})
        if (stbtt_GetCodepointKernAdvance(&info, int(p.a), int(p.b)) != 0) ++kerned;
    EXPECT_GT(kerned, 0) << "no Latin pair is kerned any more";

    std::set<char32_t> characters;
    for (char32_t cp : Decode(ReadAll(kSource / "content/art/glyphs.txt")))
        if (cp >= 0x20) characters.insert(cp);
    lang::Texts& texts = lang::Texts::Get();
    texts.Clear();
    std::string error;
    ASSERT_TRUE(texts.LoadDir((kSource / "content/data/texts").string(), error)) << error;
    const lang::Language was = texts.Current();
    for (lang::Language l : {lang::Language::English, lang::Language::Chinese}) {
        texts.SetLanguage(l);
        for (const std::string& key : texts.Keys())
            for (char32_t cp : Decode(lang::T(key)))
                if (cp >= 0x20) characters.insert(cp);
    }
    texts.SetLanguage(was);
    texts.Clear();
    ASSERT_GT(characters.size(), 300u);
    // .notdef and the few glyphs the kerning's classes name besides the characters' own.
    EXPECT_LE(size_t(info.numGlyphs), characters.size() + 16) << "glyphs no character maps to are in the font";
}

// Every character that code draws outside the text tables must be in the glyph list the font is
// cut to (the tables' own characters are added by the build).
TEST(GlyphList, CoversTheTextsOfTheGame) {
    std::u32string glyphs = Decode(ReadAll(kSource / "content/art/glyphs.txt"));
    std::set<char32_t> have(glyphs.begin(), glyphs.end());
    size_t files = 0;
    for (const char* dir : {"game", "content/data", "app/scene"}) {
        if (!fs::exists(kSource / dir)) continue;
        for (auto& e : fs::recursive_directory_iterator(kSource / dir)) {
            std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".json") continue;
            if (e.path().parent_path().filename() == "texts") continue;
            ++files;
            std::string text = ReadAll(e.path());
            // only inside string literals: walk the quotes of each line
            std::istringstream lines(text);
            std::string line;
            while (std::getline(lines, line)) {
                size_t code = line.find("//");
                bool inString = false;
                std::string lit;
                for (size_t i = 0; i < line.size(); ++i) {
                    if (!inString && code != std::string::npos && i >= code && ext != ".json") break;
                    if (line[i] == '\\' && inString) {
                        ++i;
                        continue;
                    }
                    if (line[i] == '"') {
                        if (inString) {
                            for (char32_t cp : Decode(lit)) {
                                if (cp > 0x7E) {
                                    EXPECT_TRUE(have.count(cp))
                                        << e.path() << ": U+" << std::hex << uint32_t(cp) << " is not in glyphs.txt";
                                }
                            }
                        }
                        inString = !inString;
                        lit.clear();
                    } else if (inString) {
                        lit.push_back(line[i]);
                    }
                }
            }
        }
    }
    EXPECT_GT(files, 0u);
}

}  // namespace
