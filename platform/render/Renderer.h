#pragma once
// Draws a scene with GL ES 3.0 / WebGL2 into the bound framebuffer:
//   for each camera (by depth): meshes of the layers it sees, instanced by mesh + material, opaque
//   first (front to back by queue), then transparent (by queue), then particles;
//   then the canvases, world-space first, overlays on top, through one UI batcher.
// Instances whose bounds lie wholly outside a camera's view are skipped, and a mesh with
// low-detail stand-ins ("<name>@lod1", ...) is swapped for one when the view is zoomed out far
// enough (see Mesh::lodBelowPixelsPerUnit). Renderers at rest are merged by chunk (see kChunkSize).
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace eng {

class Scene;
class FontAtlas;
class SpriteAtlas;

struct RenderStats {
    int drawCalls = 0;         // every glDraw* of the frame
    int meshBatches = 0;       // instanced mesh draws
    int meshInstances = 0;     // instances drawn
    int culledInstances = 0;   // instances left out because they lie outside the camera's view
    int lodInstances = 0;      // instances drawn with a low-detail stand-in of their mesh
    int chunkDraws = 0;        // merged draws of renderers at rest (counted in drawCalls)
    int chunkBuilds = 0;       // chunks merged again this frame
    int chunkedInstances = 0;  // renderers drawn inside a merged chunk
    long long triangles = 0;   // mesh triangles submitted (UI quads and particles not counted)
    int particles = 0;
    int uiQuads = 0;
    int uiDrawCalls = 0;
    int uiCulledQuads = 0;  // interface quads left out: wholly outside the frame or their clip
    int cameras = 0;
    int waveBatches = 0;  // mesh draws whose vertices swell with time (the sea)
};

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL ES 3 context. Loads the atlases from assetDir (missing files are logged and
    // replaced by a blank atlas / the system CJK font). False (logged) if the shaders do not build.
    bool Init(const std::string& assetDir);

    // Renders one frame of the scene at the given framebuffer size.
    void Render(Scene& scene, int width, int height);
    // Renders one frame of the scene into the part of the framebuffer of that size whose
    // bottom-left corner is at (x, y); nothing outside it is touched.
    void Render(Scene& scene, int width, int height, int x, int y);
    // Clears the whole framebuffer of that size to one colour (the bars beside a letterboxed frame).
    void Clear(int width, int height, Color colour);

    // Renderers that stay unchanged (transform, mesh, material, tint) for kRestFrames frames and
    // have an opaque, still material are merged with the others of their kChunkSize square of the
    // ground (x, z), layer and material into one buffer in world space, drawn in one call while the
    // chunk lies wholly in view, and rebuilt only when one of them changes or the view picks other
    // details (a chunk across the view's border is drawn renderer by renderer, culled one by one). A renderer that
    // changes leaves its chunk at once and is drawn on its own until it rests again.
    static constexpr float kChunkSize = 64.0f;  // world units: about five tiles across
    static constexpr int kRestFrames = 20;
    static constexpr int kChunkBuildsPerFrame = 6;
    static constexpr int kKeepBuildFrames = 180;  // a chunk's build not drawn for this long is freed

    const RenderStats& stats() const;
    FontAtlas& font();
    SpriteAtlas& sprites();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
