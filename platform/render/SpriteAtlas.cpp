/*
 * Turns a PNG and a JSON table into sprites with ready texture coordinates. Load decodes the
 * image, hands it to SetImage, then passes the table's entries to Add, which divides their pixel
 * rectangles by the image size; so the image has to be set before sprites are added. Pixels wait
 * in memory until Texture() first uploads them, after which only the GL copy remains. Only
 * Texture() and the destructor call GL, so loading and lookup need no context.
 */
#include "platform/render/SpriteAtlas.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/Log.h"
#include "platform/services/StrictJson.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace eng {

SpriteAtlas::~SpriteAtlas() {
    // Once a texture exists, its context must still be current here.
    if (texture_) glDeleteTextures(1, &texture_);
}

void SpriteAtlas::SetImage(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    // Only stores the pixels; dirty_ makes the next Texture() call upload them, into the same
    // texture name if there is one.
    rgba_ = std::move(rgba);
    dirty_ = true;
}

void SpriteAtlas::Add(std::string id, int x, int y, int w, int h, const float border[4]) {
    // Without an image size there is nothing to divide by, so the sprite is dropped.
    if (width_ <= 0 || height_ <= 0) return;
    Sprite s;
    s.width = float(w);
    s.height = float(h);
    // In an atlas 256 wide, x = 64 and w = 32 give u0 = 0.25 and u1 = 0.375.
    s.u0 = float(x) / float(width_);
    s.u1 = float(x + w) / float(width_);
    // Image rows run top-down and are uploaded as such, so v grows downwards in the image:
    // the sprite's bottom edge is at y + h.
    s.v0 = float(y + h) / float(height_);
    s.v1 = float(y) / float(height_);
    if (border)
        for (int i = 0; i < 4; ++i) s.border[i] = border[i];
    // A repeated id replaces the earlier sprite.
    sprites_[std::move(id)] = s;
    // The cache also holds misses as null: without this, a number looked up before its sprite was
    // added would stay missing.
    byNumber_.clear();  // pointers may move when the table grows
}

const SpriteAtlas::Sprite* SpriteAtlas::Find(std::string_view id) const {
    auto it = sprites_.find(std::string(id));
    return it == sprites_.end() ? nullptr : &it->second;
}

const SpriteAtlas::Sprite* SpriteAtlas::FindNumber(int n) const {
    // Results, found or not, are cached by number, which spares building a string on each call.
    // The cache is written from a const method, so concurrent calls need a lock outside.
    if (n < 0) return nullptr;
    auto it = byNumber_.find(n);
    if (it != byNumber_.end()) return it->second;
    const Sprite* s = Find(std::to_string(n));
    byNumber_[n] = s;
    return s;
}

namespace {
constexpr size_t kMaxTableBytes = 4 << 20;
// With x and w each at most 65536, their sum in Add stays far below the int limit.
constexpr long long kMaxPixel = 1 << 16;
}  // namespace

bool SpriteAtlas::Load(const std::string& pngPath, const std::string& jsonPath) {
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file holds, so the buffer is always w * h * 4 bytes; n
    // receives the file's own channel count and is not used.
    unsigned char* px = stbi_load(pngPath.c_str(), &w, &h, &n, 4);
    if (!px) {
        Log::Warning("render: no sprite atlas image at " + pngPath);
        return false;
    }
    SetImage(w, h, std::vector<uint8_t>(px, px + size_t(w) * size_t(h) * 4));
    stbi_image_free(px);

    std::string text, why;
    std::optional<nlohmann::json> parsed;
    // parsed stays empty if the read fails, and why carries the reason into the warning below.
    if (ReadBoundedFile(jsonPath, kMaxTableBytes, text, &why)) parsed = ParseStrictJson(text, &why);
    if (!parsed || !parsed->is_object()) {
        Log::Warning("render: sprite atlas table " + jsonPath + " is missing or not a JSON object" +
                     (why.empty() ? "" : ": " + why));
        return false;
    }
    const nlohmann::json& j = *parsed;
    // Pixel numbers: whole numbers inside the atlas' possible size; anything else reads as 0, which
    // drops the entry (a width or height of 0) or puts it at the edge.
    auto pixel = [](const nlohmann::json& v) {
        // 65537, -1, 12.5 and the string "12" all read as 0.
        const bool ok = v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= kMaxPixel;
        return ok ? int(v.get<long long>()) : 0;
    };
    auto field = [&](const nlohmann::json& r, const char* a, const char* b) {
        // A present first key wins even if its value is unusable; the second name is tried only
        // when the first is absent.
        if (r.contains(a)) return pixel(r[a]);
        return b && r.contains(b) ? pixel(r[b]) : 0;
    };
    auto addEntry = [&](const std::string& id, const nlohmann::json& e) {
        int x = 0, y = 0, ww = 0, hh = 0;
        float border[4] = {0, 0, 0, 0};
        if (e.is_array() && e.size() >= 4) {
            x = pixel(e[0]);
            y = pixel(e[1]);
            ww = pixel(e[2]);
            hh = pixel(e[3]);
        } else if (e.is_object()) {
            // The rectangle may sit under "rect", or the entry itself serves as the rectangle.
            const nlohmann::json& r = e.contains("rect") ? e["rect"] : e;
            if (r.is_array() && r.size() >= 4) {
                x = pixel(r[0]);
                y = pixel(r[1]);
                ww = pixel(r[2]);
                hh = pixel(r[3]);
            } else if (r.is_object()) {
                x = field(r, "x", nullptr);
                y = field(r, "y", nullptr);
                ww = field(r, "w", "width");
                hh = field(r, "h", "height");
            }
            if (e.contains("border") && e["border"].is_array() && e["border"].size() >= 4)
                for (int i = 0; i < 4; ++i) {
                    const nlohmann::json& b = e["border"][size_t(i)];
                    // Unlike the rectangle, a border may be fractional; a bad side becomes 0
                    // without dropping the sprite.
                    border[i] =
                        b.is_number() && b.get<double>() >= 0 && b.get<double>() <= kMaxPixel ? b.get<float>() : 0.0f;
                }
        } else {
            return;
        }
        if (ww <= 0 || hh <= 0) return;
        Add(id, x, y, ww, hh, border);
    };
    try {
        // The root is known to be an object, so the array form below can only come from under
        // "sprites".
        const nlohmann::json& table = j.contains("sprites") ? j["sprites"] : j;
        if (table.is_object()) {
            for (auto it = table.begin(); it != table.end(); ++it) addEntry(it.key(), it.value());
        } else if (table.is_array()) {
            for (const auto& e : table) {
                if (!e.is_object()) continue;
                // A numeric id is written out as text: 7 becomes "7", the key FindNumber(7) looks
                // for.
                std::string id = e.contains("id") ? (e["id"].is_string() ? e["id"].get<std::string>() : e["id"].dump())
                                                  : e.value("name", std::string());
                if (!id.empty()) addEntry(id, e);
            }
        }
    } catch (const nlohmann::json::exception& ex) {
        // Sprites added before the exception stay, so Load can still return true.
        Log::Warning(std::string("render: sprite atlas table is malformed: ") + ex.what());
    }
    return !sprites_.empty();
}

GLuint SpriteAtlas::Texture() {
    // rgba_ is also empty after an upload, so only the lack of both pixels and texture means there
    // is no image.
    if (!texture_ && rgba_.empty()) return 0;
    if (!texture_) {
        glGenTextures(1, &texture_);
        dirty_ = true;
    }
    if (dirty_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
        // There are no mipmaps, and GL's default minifying filter needs them: without this line
        // the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        dirty_ = false;
        // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
        std::vector<uint8_t>().swap(rgba_);  // the texture holds the pixels now (10 MB for the game's atlas)
    }
    return texture_;
}

}  // namespace eng
