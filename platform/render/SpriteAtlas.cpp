#include "platform/render/SpriteAtlas.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/services/Log.h"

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
    if (texture_) glDeleteTextures(1, &texture_);
}

void SpriteAtlas::SetImage(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    dirty_ = true;
}

void SpriteAtlas::Add(std::string id, int x, int y, int w, int h, const float border[4]) {
    if (width_ <= 0 || height_ <= 0) return;
    Sprite s;
    s.width = float(w);
    s.height = float(h);
    s.u0 = float(x) / float(width_);
    s.u1 = float(x + w) / float(width_);
    // Image rows run top-down and are uploaded as such, so v grows downwards in the image:
    // the sprite's bottom edge is at y + h.
    s.v0 = float(y + h) / float(height_);
    s.v1 = float(y) / float(height_);
    if (border)
        for (int i = 0; i < 4; ++i) s.border[i] = border[i];
    sprites_[std::move(id)] = s;
    byNumber_.clear();  // pointers may move when the table grows
}

const SpriteAtlas::Sprite* SpriteAtlas::Find(std::string_view id) const {
    auto it = sprites_.find(std::string(id));
    return it == sprites_.end() ? nullptr : &it->second;
}

const SpriteAtlas::Sprite* SpriteAtlas::FindNumber(int n) const {
    if (n < 0) return nullptr;
    auto it = byNumber_.find(n);
    if (it != byNumber_.end()) return it->second;
    const Sprite* s = Find(std::to_string(n));
    byNumber_[n] = s;
    return s;
}

bool SpriteAtlas::Load(const std::string& pngPath, const std::string& jsonPath) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(pngPath.c_str(), &w, &h, &n, 4);
    if (!px) {
        Log::Warning("render: no sprite atlas image at " + pngPath);
        return false;
    }
    SetImage(w, h, std::vector<uint8_t>(px, px + size_t(w) * size_t(h) * 4));
    stbi_image_free(px);

    std::ifstream f(jsonPath);
    nlohmann::json j = f.is_open() ? nlohmann::json::parse(f, nullptr, false) : nlohmann::json();
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("render: sprite atlas table " + jsonPath + " is missing or not JSON");
        return false;
    }
    auto addEntry = [&](const std::string& id, const nlohmann::json& e) {
        int x = 0, y = 0, ww = 0, hh = 0;
        float border[4] = {0, 0, 0, 0};
        if (e.is_array() && e.size() >= 4) {
            x = e[0].get<int>();
            y = e[1].get<int>();
            ww = e[2].get<int>();
            hh = e[3].get<int>();
        } else if (e.is_object()) {
            const nlohmann::json& r = e.contains("rect") ? e["rect"] : e;
            if (r.is_array() && r.size() >= 4) {
                x = r[0].get<int>();
                y = r[1].get<int>();
                ww = r[2].get<int>();
                hh = r[3].get<int>();
            } else {
                x = r.value("x", 0);
                y = r.value("y", 0);
                ww = r.contains("w") ? r.value("w", 0) : r.value("width", 0);
                hh = r.contains("h") ? r.value("h", 0) : r.value("height", 0);
            }
            if (e.contains("border") && e["border"].is_array() && e["border"].size() >= 4)
                for (int i = 0; i < 4; ++i) border[i] = e["border"][size_t(i)].get<float>();
        } else {
            return;
        }
        if (ww <= 0 || hh <= 0) return;
        Add(id, x, y, ww, hh, border);
    };
    try {
        const nlohmann::json& table = j.contains("sprites") ? j["sprites"] : j;
        if (table.is_object()) {
            for (auto it = table.begin(); it != table.end(); ++it) addEntry(it.key(), it.value());
        } else if (table.is_array()) {
            for (const auto& e : table) {
                if (!e.is_object()) continue;
                std::string id = e.contains("id") ? (e["id"].is_string() ? e["id"].get<std::string>() : e["id"].dump())
                                                  : e.value("name", std::string());
                if (!id.empty()) addEntry(id, e);
            }
        }
    } catch (const nlohmann::json::exception& ex) {
        Log::Warning(std::string("render: sprite atlas table is malformed: ") + ex.what());
    }
    return !sprites_.empty();
}

GLuint SpriteAtlas::Texture() {
    if (rgba_.empty()) return 0;
    if (!texture_) {
        glGenTextures(1, &texture_);
        dirty_ = true;
    }
    if (dirty_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        dirty_ = false;
    }
    return texture_;
}

}  // namespace eng
