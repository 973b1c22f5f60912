#pragma once
// Draws a scene with GL ES 3.0 / WebGL2 into the bound framebuffer:
//   for each camera (by depth): meshes of the layers it sees, instanced by mesh + material, opaque
//   first (front to back by queue), then transparent (by queue), then particles;
//   then the canvases, world-space first, overlays on top, through one UI batcher.
// Instances whose bounds lie wholly outside a camera's view are skipped, and a mesh with
// low-detail stand-ins ("<name>@lod1", ...) is swapped for one when the view is zoomed out far
// enough (see Mesh::lodBelowPixelsPerUnit).
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace eng {

class Scene;
class FontAtlas;
class SpriteAtlas;

struct RenderStats {
    int drawCalls = 0;        // every glDraw* of the frame
    int meshBatches = 0;      // instanced mesh draws
    int meshInstances = 0;    // instances drawn
    int culledInstances = 0;  // instances left out because they lie outside the camera's view
    int lodInstances = 0;     // instances drawn with a low-detail stand-in of their mesh
    long long triangles = 0;  // mesh triangles submitted (UI quads and particles not counted)
    int particles = 0;
    int uiQuads = 0;
    int uiDrawCalls = 0;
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

    const RenderStats& stats() const;
    FontAtlas& font();
    SpriteAtlas& sprites();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
