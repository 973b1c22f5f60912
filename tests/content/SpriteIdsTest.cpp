// Every sprite number the code asks for has a picture in the atlas. The numbers are read from the
// sources as the code writes them: rich-text tags ("<sprite=6>", "<sprite=" + std::to_string(i % 12)),
// sprite fields and arguments set to a number, and the named sprite constants of the scene
// builders. A number that is not in the atlas draws nothing and logs "not in the atlas".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) out.push_back(line);
    return out;
}

void AddRange(std::set<int>& ids, int count) {
    for (int i = 0; i < count; ++i) ids.insert(i);
}

// The sprite numbers one source file names. Lines are matched one at a time (short inputs for
// std::regex); the named constants are a second pass over the whole file.
std::set<int> SpriteIdsIn(const std::string& text) {
    static const std::regex tag(R"(<sprite=(\d+)>)");
    static const std::regex tagModulo(R"(<sprite="\s*\+\s*std::to_string\([^)]*%\s*(\d+)\s*\))");
    static const std::regex field(R"(\bsprite\w*\s*=\s*(\d+)\s*[;,)}])");
    static const std::regex fieldModulo(R"(\bsprite\w*\s*=\s*[\w.>-]+\s*%\s*(\d+))");
    static const std::regex look(R"(\bsprite\w*\s*\{\s*(\d+)\s*,)");
    static const std::regex constant(R"(\b(k\w+)\s*=\s*(\d+)\b)");
    // Where a named constant stands for a sprite, in one statement: a sprite field or a variable
    // named for a picture set from it, or an argument of the helpers that make images and icons.
    static const std::regex spriteUse(
        R"(\b(sprite|badge|icon)\w*\s*=[^=]|\b(UiImage|UiSliced|Icon|IconAt|Part|Deco|Round|RoundButton|NewImage|CurrencyPieceTemplate)\s*\()");

    std::set<int> ids;
    std::map<std::string, int> constants;
    const std::vector<std::string> lines = Lines(text);
    for (const std::string& line : lines) {
        std::smatch m;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), tag); it != std::sregex_iterator(); ++it)
            ids.insert(std::stoi((*it)[1]));
        if (std::regex_search(line, m, tagModulo)) AddRange(ids, std::stoi(m[1]));
        for (auto it = std::sregex_iterator(line.begin(), line.end(), field); it != std::sregex_iterator(); ++it)
            ids.insert(std::stoi((*it)[1]));
        if (std::regex_search(line, m, fieldModulo)) AddRange(ids, std::stoi(m[1]));
        for (auto it = std::sregex_iterator(line.begin(), line.end(), look); it != std::sregex_iterator(); ++it)
            ids.insert(std::stoi((*it)[1]));
        if (line.find("constexpr int k") != std::string::npos)
            for (auto it = std::sregex_iterator(line.begin(), line.end(), constant); it != std::sregex_iterator(); ++it)
                constants[(*it)[1]] = std::stoi((*it)[2]);
    }
    std::vector<std::string> statements;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(';', at), text.size());
        statements.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    for (const auto& [name, value] : constants) {
        const std::regex named("\\b" + name + "\\b");
        const bool sprite = name.rfind("kSprite", 0) == 0;
        for (const std::string& st : statements) {
            if (st.find(name) == std::string::npos || st.find("constexpr int") != std::string::npos) continue;
            if (!std::regex_search(st, named)) continue;
            if (sprite || std::regex_search(st, spriteUse)) {
                ids.insert(value);
                break;
            }
        }
    }
    return ids;
}

TEST(SpriteIds, AreReadFromTheWaysTheCodeWritesThem) {
    struct Case {
        const char* source;
        std::set<int> ids;
    };
    const Case cases[] = {
        {R"(t = "Tax +" + n + "<sprite=6>/min";)", {6}},
        {R"(s = "<sprite=10> " + a + "<sprite=14>";)", {10, 14}},
        {R"(t = "+3<sprite=" + std::to_string(i % 4) + ">";)", {0, 1, 2, 3}},
        {"img->sprite = 15;", {15}},
        {"int sprite_coin = 6, sprite_archPoint = 15, sprite_gem = 14;", {6, 14, 15}},
        {"widget->AddComponent<Image>()->sprite = w % 3;", {0, 1, 2}},
        {"Look sprite_crown_y{10, 0xFFC53D};", {10}},
        {"constexpr int kSpriteHex = 2;\nTiles(kSpriteHex);", {2}},
        {"constexpr int kGear = 60, kSize = 250;\nRoundButton(top, \"S\", pos, size, kGrey, kGear);\nf(kSize);", {60}},
        {"constexpr int kBadge = 111, kOther = 112;\nconst int badge = level ? kBadge\n  : kOther;", {111, 112}},
        // Not sprites: a sprite computed at run time, an unset sprite, a count beside sprite code.
        {"int sprite = 20 + a.type;\nimg->sprite = -1;\nconstexpr int kKinds = 13;\nfor (k < kKinds) "
         "list.push_back(-1);"
         "\nstatic constexpr int kMax = 2;\nreturn t[i >= kMax ? kMax - 1 : i];",
         {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SpriteIdsIn(c.source), c.ids) << c.source;
}

TEST(SpriteIds, EveryNumberTheCodeUsesIsInTheAtlas) {
    const fs::path source = ORVALE_SOURCE_DIR;
    const nlohmann::json table =
        nlohmann::json::parse(ReadAll(fs::path(ORVALE_ASSET_DIR) / "sprites.json"), nullptr, false);
    ASSERT_TRUE(table.is_object() && table.contains("sprites")) << "sprites.json was not built";
    const auto& sprites = table["sprites"];

    std::map<int, std::set<std::string>> wanted;  // sprite number -> files that ask for it
    size_t files = 0;
    for (const char* dir : {"game", "app", "platform", "bench", "content/data/texts"}) {
        if (!fs::exists(source / dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(source / dir)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".json")) continue;
            ++files;
            for (int id : SpriteIdsIn(ReadAll(e.path()))) wanted[id].insert(fs::relative(e.path(), source).string());
        }
    }
    ASSERT_GT(files, 100u) << "the sources were not found under " << source;
    // The scan found the currencies of the formatted amounts and the bench's sample of labels.
    for (int id : {6, 10, 14, 15, 11}) EXPECT_TRUE(wanted.count(id)) << "the scan missed sprite " << id;

    for (const auto& [id, where] : wanted) {
        const auto it = sprites.find(std::to_string(id));
        std::string users;
        for (const std::string& w : where) users += " " + w;
        EXPECT_TRUE(it != sprites.end() && it->contains("name"))
            << "sprite " << id << " is not in the atlas; asked for by" << users;
    }
}

}  // namespace
