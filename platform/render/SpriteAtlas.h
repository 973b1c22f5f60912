#pragma once
// The one sprite atlas: sprites.png plus sprites.json (sprite id -> rectangle in pixels, top-left
// origin; optional 9-slice border). Accepted JSON shapes, for each entry:
//   "id": [x, y, w, h]   or   "id": {"x":..,"y":..,"w":..,"h":.., "border":[left,bottom,right,top]}
// either at the top level or under "sprites" (an object, or an array of entries carrying "id"/"name").
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Gl.h"

namespace eng {

class SpriteAtlas {
  public:
    struct Sprite {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates, v0 at the sprite's bottom
        float width = 0, height = 0;           // pixels
        float border[4] = {0, 0, 0, 0};        // left, bottom, right, top in pixels (9-slice)
        bool sliced() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
    };

    ~SpriteAtlas();
    // False (logged) when the files are missing or unreadable; the atlas stays empty.
    bool Load(const std::string& pngPath, const std::string& jsonPath);
    // From memory, for tests and generated atlases (RGBA8, rows top-down).
    void SetImage(int width, int height, std::vector<uint8_t> rgba);
    void Add(std::string id, int x, int y, int w, int h, const float border[4] = nullptr);

    const Sprite* Find(std::string_view id) const;
    // Sprites named by number (image sprites and <sprite=N> tags): id "N".
    const Sprite* FindNumber(int n) const;
    size_t count() const { return sprites_.size(); }
    int width() const { return width_; }
    int height() const { return height_; }

    GLuint Texture();  // uploads on first use; 0 when there is no image

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
    std::unordered_map<std::string, Sprite> sprites_;
    mutable std::unordered_map<int, const Sprite*> byNumber_;
    GLuint texture_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
