#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Gl.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/UiBatcher.h"
#include "platform/render/UiPass.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/MeshRenderer.h"
#include "platform/render/model/ParticleSystem.h"
#include "platform/services/Log.h"
#include "platform/ui/FontMetrics.h"

namespace eng {

namespace {

// The island's meshes are flat-shaded (each face has its own vertices and normal), so lighting
// per vertex gives the same colours as lighting per pixel and keeps the fragment shader trivial:
// on software GL nearly all the time goes into the pixels.
const char* kMeshVert = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSaturation;
uniform float uUnlit;
uniform vec3 uToLight;     // unit vector towards the light
uniform vec3 uLightColor;  // colour x intensity
uniform vec3 uAmbient;
uniform float uWave;  // swell height; 0 for everything but the sea
uniform float uTime;  // seconds, wrapped
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vec4 c = aColor * iTint * uColor;
    vec3 rgb = c.rgb;
    if (uWave > 0.0) {
        // Two slow swells crossing; the facets rise a little and catch the light as they pass.
        float s = sin(world.x * 0.11 + uTime * 1.1) + sin(world.z * 0.17 - uTime * 0.8);
        world.y += uWave * 0.5 * s;
        rgb *= 1.0 + 0.05 * s;
    }
    if (uUnlit < 0.5) {
        vec3 n = normalize(mat3(model) * aNormal);
        // Wrapped diffuse: a soft light that never leaves the far side black.
        float wrap = clamp((dot(n, uToLight) + 0.4) / 1.4, 0.0, 1.0);
        rgb *= uAmbient + uLightColor * wrap;
    }
    rgb += uEmission;
    float grey = dot(rgb, vec3(0.299, 0.587, 0.114));
    rgb = mix(vec3(grey), rgb, uSaturation);
    vColor = vec4(rgb, c.a);
    gl_Position = uViewProj * world;
}
)";

// The colour arrives finished from the vertex stage, so changes to lighting, tint, emission or
// saturation belong in kMeshVert.
const char* kMeshFrag = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// GPU copy of one library mesh, indexed by MeshId in Impl::meshes. An uploaded entry with an
// indexCount of 0 has been processed but has nothing to draw, so Upload can turn it down without
// redoing the work.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
    bool uploaded = false;
};

// What the renderer keeps about a mesh of the library for culling and detail: a bounding sphere
// in the mesh's own space and its stand-ins, nearest detail first.
struct MeshInfo {
    bool known = false;
    uint32_t version = 0;
    Vec3 centre;
    float radius = 0;
    std::vector<MeshId> lods;
};

struct Chunk;

// What the renderer remembers of one mesh renderer between frames: how it was drawn last and for
// how many frames it has not changed. Renderers at rest are drawn merged with their neighbours.
struct Track {
    Mat4 world;
    MeshId mesh = -1;
    MaterialId material = -1;
    Color tint;
    int layer = 0;
    uint32_t meshVersion = 0;
    int restFrames = 0;
    uint64_t seenFrame = 0;
    Chunk* chunk = nullptr;  // the chunk it is merged into, if any
};

struct Item {
    MeshId mesh;
    MaterialId material;
    int layer;
    Mat4 world;
    Color tint;
    Track* track;
};

// One built merge of a chunk's renderers, for one choice of details.
struct ChunkBuild {
    uint64_t details = 0;  // hash of the meshes drawn for the members' meshes
    GpuMesh gpu;
    uint64_t usedFrame = 0;
    int lodMembers = 0;  // members drawn with a stand-in of their mesh
};

// The renderers at rest in one square of the ground, of one layer and material.
struct Chunk {
    int layer = 0;
    MaterialId material = -1;
    std::vector<const MeshRenderer*> members;
    std::vector<MeshId> meshes;  // the distinct meshes of the members
    bool dirty = true;           // members changed since the builds were made
    Vec3 lo, hi;                 // a box holding every member (made when the members change)
    std::array<ChunkBuild, 2> builds;
    ChunkBuild* ready = nullptr;  // this frame: the build that draws the members, if any
};

// Instances that share a drawn mesh and a material and so go out in one draw call. Batches outlive
// the frame: only data is emptied for each camera, which keeps its allocation, and empty data
// means there is nothing to draw this time.
struct Batch {
    MeshId mesh = -1;
    MaterialId material = -1;
    int queue = 0;
    bool transparent = false;
    float depth = 0;          // mean view depth (transparent sort)
    std::vector<float> data;  // 20 floats per instance
};

// 16 floats of world matrix and 4 of tint: 80 bytes, or five vec4 attributes at locations 4 to 8
// of kMeshVert. The pushes and attribute pointers in DrawCamera and the shader inputs have to
// change together with this.
constexpr int kInstanceFloats = 20;

// A finer detail comes back only once the view is this much past the threshold it went under.
constexpr float kLodHysteresis = 1.15f;

// Measures text from the loaded atlases. Glyph measures are kept at kBaseSize and scaled linearly,
// so twice the size gives twice the advance. It holds references, so both atlases must outlive it.
class RealFontMetrics final : public FontMetrics {
  public:
    RealFontMetrics(FontAtlas& f, SpriteAtlas& s) : font_(f), sprites_(s) {}
    float Advance(char32_t cp, float size) const override {
        if (cp == '\n') return 0;
        return font_.AdvanceOf(uint32_t(cp)) * size / FontAtlas::kBaseSize;
    }
    // Scales the sprite to the text height and keeps its aspect ratio within limits: 64x32 at size
    // 20 advances 40, while 320x32 has its ratio of 10 cut to 4 and advances 80. An unknown sprite
    // takes a square.
    float SpriteAdvance(int sprite, float size) const override {
        const SpriteAtlas::Sprite* s = sprites_.FindNumber(sprite);
        if (!s || s->height <= 0) return size;
        return size * std::clamp(s->width / s->height, 0.25f, 4.0f);
    }
    float Ascent(float size) const override { return font_.ascent() * size / FontAtlas::kBaseSize; }
    // The sign is flipped against the atlas value, so the two must not be mixed.
    float Descent(float size) const override { return -font_.descent() * size / FontAtlas::kBaseSize; }
    float LineHeight(float size) const override { return font_.lineHeight() * size / FontAtlas::kBaseSize; }

  private:
    FontAtlas& font_;
    SpriteAtlas& sprites_;
};

}  // namespace

struct Renderer::Impl {
    RenderStats stats;
    FontAtlas font;
    SpriteAtlas sprites;
    UiBatcher ui;
    std::unique_ptr<RealFontMetrics> metrics;
    GLuint meshProgram = 0;
    GLint uViewProj = -1, uColor = -1, uEmission = -1, uSaturation = -1, uUnlit = -1, uToLight = -1, uLightColor = -1,
          uAmbient = -1, uWave = -1, uTime = -1;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    std::vector<GpuMesh> meshes;
    std::vector<MeshInfo> meshInfo;
    size_t meshInfoLibrarySize = 0;  // library size when the stand-in lists were made
    std::vector<MeshId> chosen;      // per camera: the mesh drawn for each mesh id (-2: not yet)
    std::unordered_map<const Camera*, std::vector<MeshId>> lastChosen;  // per camera, the last frame's
    std::vector<Item> items;
    std::vector<Camera*> cameras;
    std::vector<ParticleSystem*> particleSystems;
    Light* light = nullptr;
    std::unordered_map<const MeshRenderer*, Track> tracks;
    std::vector<Chunk*> readyChunks;  // this camera's chunks drawn merged
    std::unordered_map<uint64_t, Chunk> chunks;
    uint64_t frame = 0;
    std::vector<Vertex> mergeVertices;
    std::vector<uint32_t> mergeIndices;
    std::unordered_map<uint64_t, size_t> batchIndex;
    std::vector<Batch> batches;
    std::vector<float> instanceData;

    ~Impl() {
        if (metrics && &FontMetrics::Current() == metrics.get()) FontMetrics::Install(nullptr);
        for (GpuMesh& m : meshes) {
            if (m.vao) glDeleteVertexArrays(1, &m.vao);
            if (m.vbo) glDeleteBuffers(1, &m.vbo);
            if (m.ibo) glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [key, c] : chunks)
            for (ChunkBuild& b : c.builds) FreeGpu(b.gpu);
        if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
        if (meshProgram) glDeleteProgram(meshProgram);
    }

    void Walk(GameObject& go, const Mat4& parentWorld) {
        if (!go.activeSelf()) return;
        const Transform& t = go.transform();
        Mat4 world = parentWorld * Mat4::TRS(t.localPosition, t.localRotation, t.localScale);
        for (const auto& c : go.components()) {
            Component* comp = c.get();
            if (!comp->enabled()) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
                if (mr->mesh >= 0 && mr->material >= 0)
                    items.push_back({mr->mesh, mr->material, go.layer, world, mr->tint, Follow(*mr, go.layer, world)});
            } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
                cameras.push_back(cam);
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
                if (ps->liveCount() > 0) particleSystems.push_back(ps);
            } else if (auto* l = dynamic_cast<Light*>(comp)) {
                if (!light) light = l;
            }
        }
        for (const auto& ch : go.children()) Walk(*ch, world);
    }

    // A box wholly inside the view (all eight corners inside the clip volume).
    static bool BoxInside(const Mat4& vp, Vec3 lo, Vec3 hi) {
        for (int k = 0; k < 8; ++k) {
            const Vec3 p{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
            const float x = vp.at(0, 0) * p.x + vp.at(0, 1) * p.y + vp.at(0, 2) * p.z + vp.at(0, 3);
            const float y = vp.at(1, 0) * p.x + vp.at(1, 1) * p.y + vp.at(1, 2) * p.z + vp.at(1, 3);
            const float z = vp.at(2, 0) * p.x + vp.at(2, 1) * p.y + vp.at(2, 2) * p.z + vp.at(2, 3);
            const float w = vp.at(3, 0) * p.x + vp.at(3, 1) * p.y + vp.at(3, 2) * p.z + vp.at(3, 3);
            if (std::fabs(x) > w || std::fabs(y) > w || std::fabs(z) > w) return false;
        }
        return true;
    }

    static void FreeGpu(GpuMesh& g) {
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
        if (g.vbo) glDeleteBuffers(1, &g.vbo);
        if (g.ibo) glDeleteBuffers(1, &g.ibo);
        g = {};
    }

    // ---- renderers at rest, merged by chunk

    static uint64_t ChunkKey(Vec3 p, int layer, MaterialId material) {
        const int64_t cx = int64_t(std::floor(p.x / Renderer::kChunkSize));
        const int64_t cz = int64_t(std::floor(p.z / Renderer::kChunkSize));
        uint64_t k = uint64_t(cx & 0xFFFF) | (uint64_t(cz & 0xFFFF) << 16) | (uint64_t(layer & 31) << 32) |
                     (uint64_t(uint32_t(material) & 0x7FFFFFF) << 37);
        return k;
    }

    // Only opaque, still materials merge; the sea's swell and blending need their own draws.
    static bool Mergeable(MaterialId material) {
        const Material* m = MaterialLibrary::Get(material);
        return m && !m->transparent && m->waveHeight <= 0;
    }

    void Leave(Track& t, const MeshRenderer* who) {
        if (!t.chunk) return;
        Chunk& c = *t.chunk;
        auto it = std::find(c.members.begin(), c.members.end(), who);
        if (it != c.members.end()) {
            *it = c.members.back();
            c.members.pop_back();
        }
        c.dirty = true;
        t.chunk = nullptr;
    }

    void Join(Track& t, const MeshRenderer* who) {
        if (!Mergeable(t.material)) return;
        const Vec3 at{t.world.at(0, 3), t.world.at(1, 3), t.world.at(2, 3)};
        Chunk& c = chunks[ChunkKey(at, t.layer, t.material)];
        c.layer = t.layer;
        c.material = t.material;
        c.members.push_back(who);
        c.dirty = true;
        t.chunk = &c;
    }

    // Notes this frame's state of a renderer; it joins its chunk after kRestFrames unchanged frames
    // and leaves it the frame it changes.
    Track* Follow(const MeshRenderer& mr, int layer, const Mat4& world) {
        const Mesh* mesh = MeshLibrary::Get(mr.mesh);
        const uint32_t version = mesh ? mesh->version : 0;
        auto [it, fresh] = tracks.try_emplace(&mr);
        Track& t = it->second;
        const bool same = !fresh && t.mesh == mr.mesh && t.material == mr.material && t.layer == layer &&
                          t.meshVersion == version && t.tint.r == mr.tint.r && t.tint.g == mr.tint.g &&
                          t.tint.b == mr.tint.b && t.tint.a == mr.tint.a &&
                          std::equal(world.m, world.m + 16, t.world.m);
        t.seenFrame = frame;
        if (same) {
            if (t.restFrames < Renderer::kRestFrames && ++t.restFrames == Renderer::kRestFrames) Join(t, &mr);
            return &t;
        }
        Leave(t, &mr);
        t.world = world;
        t.mesh = mr.mesh;
        t.material = mr.material;
        t.tint = mr.tint;
        t.layer = layer;
        t.meshVersion = version;
        t.restFrames = 0;
        return &t;
    }

    // Renderers gone since the last frame leave their chunks; empty chunks go.
    void SweepTracks() {
        for (auto it = tracks.begin(); it != tracks.end();) {
            if (it->second.seenFrame != frame) {
                Leave(it->second, it->first);
                it = tracks.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = chunks.begin(); it != chunks.end();) {
            if (it->second.members.empty()) {
                for (ChunkBuild& b : it->second.builds) FreeGpu(b.gpu);
                it = chunks.erase(it);
            } else {
                ++it;
            }
        }
    }

    static void SetVertexLayout() {
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    }

    // Merges the members of a chunk, each with the mesh chosen for it, into one buffer in world
    // space (tints baked into the vertex colours). The shader's own sums are kept: positions by
    // the world matrix, normals by its upper 3x3.
    void BuildChunk(Chunk& c, ChunkBuild& b, uint64_t details) {
        b.lodMembers = 0;
        mergeVertices.clear();
        mergeIndices.clear();
        for (const MeshRenderer* mr : c.members) {
            const Track& t = tracks[mr];
            const MeshId drawn = chosen[size_t(t.mesh)] >= 0 ? chosen[size_t(t.mesh)] : t.mesh;
            const Mesh* m = MeshLibrary::Get(drawn);
            if (!m) continue;
            if (drawn != t.mesh) ++b.lodMembers;
            const uint32_t base = uint32_t(mergeVertices.size());
            const Mat4& w = t.world;
            for (const Vertex& v : m->vertices) {
                Vertex o = v;
                o.position = w.TransformPoint(v.position);
                const Vec3 n = v.normal;
                o.normal = {w.at(0, 0) * n.x + w.at(0, 1) * n.y + w.at(0, 2) * n.z,
                            w.at(1, 0) * n.x + w.at(1, 1) * n.y + w.at(1, 2) * n.z,
                            w.at(2, 0) * n.x + w.at(2, 1) * n.y + w.at(2, 2) * n.z};
                o.color = {v.color.r * t.tint.r, v.color.g * t.tint.g, v.color.b * t.tint.b, v.color.a * t.tint.a};
                mergeVertices.push_back(o);
            }
            const size_t count = m->vertices.size();
            if (m->indices.empty()) {
                for (size_t i = 0; i < count; ++i) mergeIndices.push_back(base + uint32_t(i));
            } else {
                for (uint32_t i : m->indices)
                    if (i < count) mergeIndices.push_back(base + i);  // a broken mesh loses its stray indices
            }
        }
        mergeIndices.resize(mergeIndices.size() - mergeIndices.size() % 3);
        GpuMesh& g = b.gpu;
        FillBuffers(g, mergeVertices.data(), mergeVertices.size(), mergeIndices.data(), mergeIndices.size());
        g.indexCount = GLsizei(mergeIndices.size());
        g.uploaded = true;
        b.details = details;
        ++stats.chunkBuilds;
        if (mergeVertices.capacity() > (1u << 20)) {  // one big chunk does not keep its memory
            std::vector<Vertex>().swap(mergeVertices);
            std::vector<uint32_t>().swap(mergeIndices);
        }
    }

    // The vertex and index buffers of a mesh on the GPU, with the vertex layout and the per-instance
    // attributes the instanced draws read (made on first use).
    void FillBuffers(GpuMesh& g, const Vertex* vertices, size_t vertexCount, const uint32_t* indices,
                     size_t indexCount) {
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount * sizeof(Vertex)), vertices, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount * sizeof(uint32_t)), indices, GL_STATIC_DRAW);
        SetVertexLayout();
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (GLuint i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(4 + i);
            glVertexAttribDivisor(4 + i, 1);
        }
        glBindVertexArray(0);
    }

    GpuMesh* Upload(MeshId id) {
        const Mesh* mesh = MeshLibrary::Get(id);
        if (!mesh) return nullptr;
        if (size_t(id) >= meshes.size()) meshes.resize(size_t(id) + 1);
        GpuMesh& g = meshes[size_t(id)];
        if (g.uploaded && g.version == mesh->version) return g.indexCount > 0 ? &g : nullptr;
        std::vector<uint32_t> seq;
        const std::vector<uint32_t>* idx = &mesh->indices;
        if (idx->empty()) {
            seq.resize(mesh->vertices.size());
            for (size_t i = 0; i < seq.size(); ++i) seq[i] = uint32_t(i);
            idx = &seq;
        }
        // Indices past the vertex list would read garbage: such a mesh is not drawn.
        bool valid = std::all_of(idx->begin(), idx->end(), [&](uint32_t i) { return i < mesh->vertices.size(); });
        if (!valid) Log::Error("render: mesh '" + mesh->name + "' has indices past its vertices; not drawn");
        FillBuffers(g, mesh->vertices.data(), mesh->vertices.size(), idx->data(), idx->size());
        g.indexCount = valid ? GLsizei(idx->size()) : 0;
        g.version = mesh->version;
        g.uploaded = true;
        return g.indexCount > 0 ? &g : nullptr;
    }

    // Bounds and stand-ins of a mesh, refreshed when it is edited or new meshes are registered.
    const MeshInfo& Info(MeshId id) {
        // The id must name an existing mesh, since the lookup below is dereferenced without a
        // test; DrawCamera filters the ids first. The returned reference lasts until the library
        // grows and meshInfo is resized.
        const size_t count = MeshLibrary::Count();
        if (meshInfo.size() < count) meshInfo.resize(count);
        if (meshInfoLibrarySize != count) {
            // A stand-in may have been registered since: look the names up again.
            for (MeshInfo& i : meshInfo) i.known = false;
            meshInfoLibrarySize = count;
        }
        MeshInfo& info = meshInfo[size_t(id)];
        const Mesh* mesh = MeshLibrary::Get(id);
        if (info.known && info.version == mesh->version) return info;
        info.known = true;
        info.version = mesh->version;
        // The box starts inside out, so the first vertex sets both corners. Vertices at x = 0 and
        // x = 2 on one axis give a centre of 1 and a radius of 1.
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (const Vertex& v : mesh->vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        info.centre = mesh->vertices.empty() ? Vec3{} : (lo + hi) * 0.5f;
        info.radius = 0;
        for (const Vertex& v : mesh->vertices) info.radius = std::max(info.radius, (v.position - info.centre).Length());
        info.lods.clear();
        if (mesh->name.find('@') == std::string::npos)
            for (int level = 1;; ++level) {
                MeshId lod = MeshLibrary::Find(LodMeshName(mesh->name, level));
                if (lod < 0) break;
                info.lods.push_back(lod);
            }
        return info;
    }

    // The mesh to draw for `id` at this many pixels per world unit: the stand-in with the smallest
    // threshold that the view is still under, else the mesh itself.
    MeshId Pick(const MeshInfo& info, MeshId id, float pixelsPerUnit) const {
        MeshId best = id;
        float bestThreshold = 1e30f;
        for (MeshId lod : info.lods) {
            const Mesh* m = MeshLibrary::Get(lod);
            if (m && pixelsPerUnit < m->lodBelowPixelsPerUnit && m->lodBelowPixelsPerUnit < bestThreshold) {
                best = lod;
                bestThreshold = m->lodBelowPixelsPerUnit;
            }
        }
        return best;
    }
    static float ThresholdOf(MeshId drawn, MeshId id) {
        const Mesh* m = drawn == id ? nullptr : MeshLibrary::Get(drawn);
        return m ? m->lodBelowPixelsPerUnit : 1e30f;  // the mesh itself is the finest
    }

    // As Pick, with hysteresis against what this camera drew last: a coarser stand-in is taken as
    // soon as the view is under its threshold (the tile is small then), a finer one only once the
    // view is kLodHysteresis past the threshold of the one drawn now, so a zoom that hovers about a
    // threshold never flickers between two details.
    MeshId Choose(const Camera& cam, MeshId id, float pixelsPerUnit) {
        const MeshInfo& info = Info(id);
        const MeshId fresh = Pick(info, id, pixelsPerUnit);
        std::vector<MeshId>& last = lastChosen[&cam];
        if (last.size() <= size_t(id)) last.resize(size_t(id) + 1, -1);
        MeshId& prev = last[size_t(id)];
        const bool known = prev == id || std::find(info.lods.begin(), info.lods.end(), prev) != info.lods.end();
        MeshId drawn = fresh;
        if (known && ThresholdOf(fresh, id) > ThresholdOf(prev, id) &&
            pixelsPerUnit < ThresholdOf(prev, id) * kLodHysteresis)
            drawn = prev;  // zooming in, but not yet clearly past the threshold
        prev = drawn;
        return drawn;
    }

    int originX = 0, originY = 0;  // the frame's place in the framebuffer

    void DrawCamera(Camera& cam, int width, int height, bool first) {
        ++stats.cameras;
        glViewport(originX, originY, width, height);
        glDepthMask(GL_TRUE);
        if (first) {
            Color bg = cam.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        const Mat4 view = cam.ViewMatrix();
        const Mat4 vp = cam.ProjectionMatrix() * view;

        // Group the visible items by the mesh drawn for them and their material. The camera is
        // orthographic, so one scale (pixels per world unit) holds over the whole view and picks
        // the level of detail for all instances of a mesh alike.
        const Mat4 proj = cam.ProjectionMatrix();
        const float pixelsPerUnit = float(height) / (2.0f * std::max(1e-4f, cam.orthographicSize));
        // Clip space of an orthographic view is the view box scaled per axis; a sphere of radius r
        // reaches r * |scale| past its centre along each.
        const float sx = std::fabs(proj.at(0, 0)), sy = std::fabs(proj.at(1, 1)), sz = std::fabs(proj.at(2, 2));
        chosen.assign(MeshLibrary::Count(), -2);
        for (Batch& b : batches) b.data.clear();
        auto outside = [&](Vec3 c, float r) {
            float cx = vp.at(0, 0) * c.x + vp.at(0, 1) * c.y + vp.at(0, 2) * c.z + vp.at(0, 3);
            float cy = vp.at(1, 0) * c.x + vp.at(1, 1) * c.y + vp.at(1, 2) * c.z + vp.at(1, 3);
            float cz = vp.at(2, 0) * c.x + vp.at(2, 1) * c.y + vp.at(2, 2) * c.z + vp.at(2, 3);
            return std::fabs(cx) > 1 + r * sx || std::fabs(cy) > 1 + r * sy || std::fabs(cz) > 1 + r * sz;
        };
        // Chunks first: those wholly in view draw their members in one merged call, built for the details
        // this view picks (at most kChunkBuildsPerFrame new builds a frame; the members of a chunk
        // not built yet are drawn one by one meanwhile).
        int buildsLeft = Renderer::kChunkBuildsPerFrame;
        readyChunks.clear();
        for (auto& [key, c] : chunks) {
            c.ready = nullptr;
            // Builds not drawn for a while give their memory back (a board panned across would
            // otherwise keep a merged copy of all of it).
            for (ChunkBuild& b : c.builds)
                if (b.gpu.vao && b.usedFrame + Renderer::kKeepBuildFrames < frame) {
                    FreeGpu(b.gpu);
                    b.details = 0;
                }
            if (!(cam.cullingMask & (1 << (c.layer & 31)))) continue;
            if (c.dirty) {
                c.dirty = false;
                for (ChunkBuild& b : c.builds) b.details = 0;
                c.meshes.clear();
                Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
                float reach = 0;
                for (const MeshRenderer* mr : c.members) {
                    const Track& t = tracks[mr];
                    if (std::find(c.meshes.begin(), c.meshes.end(), t.mesh) == c.meshes.end())
                        c.meshes.push_back(t.mesh);
                    const MeshInfo& info = Info(t.mesh);
                    const Vec3 p = t.world.TransformPoint(info.centre);
                    float scale = 0;
                    for (int col = 0; col < 3; ++col)
                        scale =
                            std::max(scale, Vec3{t.world.at(0, col), t.world.at(1, col), t.world.at(2, col)}.Length());
                    reach = std::max(reach, info.radius * scale);
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
                }
                c.lo = lo - Vec3{reach, reach, reach};
                c.hi = hi + Vec3{reach, reach, reach};
            }
            // A chunk across the border of the view is drawn renderer by renderer, so that the
            // ones outside are left out: merged, all of it would be drawn.
            if (!BoxInside(vp, c.lo, c.hi)) continue;
            uint64_t details = 1469598103934665603ull;
            for (MeshId m : c.meshes) {
                if (size_t(m) >= chosen.size() || !MeshLibrary::Get(m)) continue;
                MeshId& drawn = chosen[size_t(m)];
                if (drawn == -2) drawn = Choose(cam, m, pixelsPerUnit);
                details = (details ^ uint64_t(uint32_t(drawn))) * 1099511628211ull;
            }
            details |= 1;  // never 0, the mark of no build
            ChunkBuild* build = nullptr;
            for (ChunkBuild& b : c.builds)
                if (b.details == details) build = &b;
            if (!build && buildsLeft > 0) {
                --buildsLeft;
                build = c.builds[0].usedFrame <= c.builds[1].usedFrame ? &c.builds[0] : &c.builds[1];
                BuildChunk(c, *build, details);
            }
            if (!build) continue;
            build->usedFrame = frame;
            c.ready = build;
            readyChunks.push_back(&c);
        }
        for (const Item& it : items) {
            if (it.track && it.track->chunk && it.track->chunk->ready) {
                ++stats.chunkedInstances;
                continue;
            }
            if (!(cam.cullingMask & (1 << (it.layer & 31)))) continue;
            if (size_t(it.mesh) >= chosen.size() || !MeshLibrary::Get(it.mesh)) continue;
            const MeshInfo& info = Info(it.mesh);
            {
                const Mat4& w = it.world;
                Vec3 c = w.TransformPoint(info.centre);
                float scale = 0;
                for (int col = 0; col < 3; ++col)
                    scale = std::max(scale, Vec3{w.at(0, col), w.at(1, col), w.at(2, col)}.Length());
                if (outside(c, info.radius * scale)) {
                    ++stats.culledInstances;
                    continue;
                }
            }
            MeshId& drawn = chosen[size_t(it.mesh)];
            if (drawn == -2) drawn = Choose(cam, it.mesh, pixelsPerUnit);
            if (drawn != it.mesh) ++stats.lodInstances;
            uint64_t key = (uint64_t(uint32_t(drawn)) << 32) | uint32_t(it.material);
            auto [pos, fresh] = batchIndex.try_emplace(key, batches.size());
            if (fresh) {
                Batch b;
                b.mesh = drawn;
                b.material = it.material;
                batches.push_back(std::move(b));
            }
            Batch& b = batches[pos->second];
            b.data.insert(b.data.end(), it.world.m, it.world.m + 16);
            b.data.push_back(it.tint.r);
            b.data.push_back(it.tint.g);
            b.data.push_back(it.tint.b);
            b.data.push_back(it.tint.a);
        }
        std::vector<Batch*> order;
        for (Batch& b : batches) {
            if (b.data.empty()) continue;
            const Material* mat = MaterialLibrary::Get(b.material);
            if (!mat || !MeshLibrary::Get(b.mesh)) continue;
            b.queue = mat->renderQueue;
            b.transparent = mat->transparent;
            // View depth of the first instance: enough to order transparent groups back to front.
            Vec3 p{b.data[12], b.data[13], b.data[14]};
            b.depth = view.TransformPoint(p).z;
            order.push_back(&b);
        }
        std::stable_sort(order.begin(), order.end(), [](const Batch* a, const Batch* b) {
            if (a->transparent != b->transparent) return !a->transparent;
            if (a->queue != b->queue) return a->queue < b->queue;
            if (a->transparent) return a->depth < b->depth;  // farther first (more negative z)
            return false;
        });

        // All instance data of this camera in one upload, after the one instance the chunks are
        // drawn with (their vertices are in world space already).
        const Mat4 identity;
        instanceData.assign(identity.m, identity.m + 16);
        instanceData.insert(instanceData.end(), {1.0f, 1.0f, 1.0f, 1.0f});
        std::vector<size_t> offsets;
        offsets.reserve(order.size());
        for (Batch* b : order) {
            offsets.push_back(instanceData.size());
            instanceData.insert(instanceData.end(), b->data.begin(), b->data.end());
        }
        if (!order.empty() || !readyChunks.empty()) {
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            size_t bytes = instanceData.size() * sizeof(float);
            if (bytes > instanceCapacity) {
                instanceCapacity = std::max(bytes, instanceCapacity * 2);
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
            }
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instanceData.data());
        }

        glUseProgram(meshProgram);
        glUniformMatrix4fv(uViewProj, 1, GL_FALSE, vp.m);
        // Wrapped so the swells keep single-precision detail in long sessions (one small jump
        // every ~100 minutes).
        const double now = Engine::current() ? Engine::current()->clock().time() : 0.0;
        glUniform1f(uTime, float(std::fmod(now, 6283.185307179586)));
        Vec3 toLight{0.4f, 1.0f, -0.5f};
        Color lc{1, 0.97f, 0.9f, 1}, amb{0.55f, 0.6f, 0.7f, 1};
        float intensity = 1;
        if (light) {
            toLight = -light->direction;
            lc = light->color;
            amb = light->ambient;
            intensity = light->intensity;
        }
        toLight = toLight.Normalized();
        glUniform3f(uToLight, toLight.x, toLight.y, toLight.z);
        glUniform3f(uLightColor, lc.r * intensity, lc.g * intensity, lc.b * intensity);
        glUniform3f(uAmbient, amb.r, amb.g, amb.b);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);

        auto useMaterial = [&](const Material& mat) {
            if (mat.transparent) {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            glUniform4f(uColor, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
            glUniform3f(uEmission, mat.emission.r, mat.emission.g, mat.emission.b);
            glUniform1f(uSaturation, mat.saturation);
            glUniform1f(uUnlit, mat.unlit ? 1.0f : 0.0f);
            glUniform1f(uWave, mat.waveHeight);
            stats.waveBatches += mat.waveHeight > 0;
        };
        const GLsizei instanceStride = kInstanceFloats * sizeof(float);
        for (Chunk* c : readyChunks) {
            const Material* mat = MaterialLibrary::Get(c->material);
            GpuMesh& g = c->ready->gpu;
            if (!mat || g.indexCount == 0) continue;
            useMaterial(*mat);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            for (GLuint k = 0; k < 5; ++k)
                glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, instanceStride,
                                      reinterpret_cast<const void*>(k * 4 * sizeof(float)));
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, 1);
            ++stats.drawCalls;
            ++stats.chunkDraws;
            stats.lodInstances += c->ready->lodMembers;
            stats.triangles += g.indexCount / 3;
        }

        for (size_t i = 0; i < order.size(); ++i) {
            Batch& b = *order[i];
            GpuMesh* g = Upload(b.mesh);
            if (!g) continue;
            useMaterial(*MaterialLibrary::Get(b.material));
            glBindVertexArray(g->vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            const size_t base = offsets[i] * sizeof(float);
            for (GLuint k = 0; k < 5; ++k)
                glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, instanceStride,
                                      reinterpret_cast<const void*>(base + k * 4 * sizeof(float)));
            GLsizei count = GLsizei(b.data.size() / kInstanceFloats);
            glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, count);
            ++stats.drawCalls;
            ++stats.meshBatches;
            stats.meshInstances += count;
            stats.triangles += (long long)(g->indexCount / 3) * count;
        }
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);

        // Particles of the layers this camera sees, as soft discs over the meshes.
        for (ParticleSystem* ps : particleSystems) {
            if (!(cam.cullingMask & (1 << (ps->gameObject()->layer & 31)))) continue;
            float pxPerUnit = float(height) / (2.0f * std::max(1e-4f, cam.orthographicSize));
            for (const ParticleSystem::Particle& p : ps->particles()) {
                Vec3 s = cam.WorldToScreenPoint(p.position);
                float r = ps->SizeOf(p) * 0.5f * pxPerUnit;
                if (r <= 0.05f) continue;
                UiBatcher::Quad q;
                q.corners[0] = {s.x - r, s.y - r};
                q.corners[1] = {s.x - r, s.y + r};
                q.corners[2] = {s.x + r, s.y + r};
                q.corners[3] = {s.x + r, s.y - r};
                q.local[0] = {-1, -1};
                q.local[1] = {-1, 1};
                q.local[2] = {1, 1};
                q.local[3] = {1, -1};
                q.color = ps->ColorOf(p);
                q.mode = UiBatcher::Disc;
                ui.Add(q);
                ++stats.particles;
            }
        }
        int n = ui.Flush(width, height, 0, 0, originX, originY);
        stats.drawCalls += n;
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

const RenderStats& Renderer::stats() const { return impl_->stats; }
FontAtlas& Renderer::font() { return impl_->font; }
SpriteAtlas& Renderer::sprites() { return impl_->sprites; }

// Only a failed shader program, a failed batcher or a GL error makes this return false. A missing
// font or sprite atlas still lets the renderer run.
bool Renderer::Init(const std::string& assetDir) {
    Impl& d = *impl_;
    d.meshProgram = gl::BuildProgram("mesh", kMeshVert, kMeshFrag);
    if (!d.meshProgram || !d.ui.Init()) return false;
    d.uViewProj = glGetUniformLocation(d.meshProgram, "uViewProj");
    d.uColor = glGetUniformLocation(d.meshProgram, "uColor");
    d.uEmission = glGetUniformLocation(d.meshProgram, "uEmission");
    d.uSaturation = glGetUniformLocation(d.meshProgram, "uSaturation");
    d.uUnlit = glGetUniformLocation(d.meshProgram, "uUnlit");
    d.uToLight = glGetUniformLocation(d.meshProgram, "uToLight");
    d.uLightColor = glGetUniformLocation(d.meshProgram, "uLightColor");
    d.uAmbient = glGetUniformLocation(d.meshProgram, "uAmbient");
    d.uWave = glGetUniformLocation(d.meshProgram, "uWave");
    d.uTime = glGetUniformLocation(d.meshProgram, "uTime");
    glGenBuffers(1, &d.instanceVbo);

    namespace fs = std::filesystem;
    const fs::path dir(assetDir);
    bool fontOk = false;
    // font.otf takes precedence; font.ttf is tried only if the first is absent or does not load.
    for (const char* name : {"font.otf", "font.ttf"})
        if (!fontOk && fs::exists(dir / name)) fontOk = d.font.LoadFile((dir / name).string());
#ifndef __EMSCRIPTEN__
    if (!fontOk) {
        const char* system = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
        fontOk = fs::exists(system) && d.font.LoadFile(system, 2);
        if (fontOk) Log::Info(std::string("render: no font in the assets; using ") + system);
    }
#endif
    if (!fontOk) Log::Warning("render: no font found in " + assetDir + "; labels are not drawn");
    d.sprites.Load((dir / "sprites.png").string(), (dir / "sprites.json").string());
    // Without a font the metrics already installed stay in place, as there are no glyph measures
    // to replace them with.
    if (fontOk) {
        d.metrics = std::make_unique<RealFontMetrics>(d.font, d.sprites);
        FontMetrics::Install(d.metrics.get());
    }
    return gl::CheckErrors("renderer init") == 0;
}

void Renderer::Render(Scene& scene, int width, int height) { Render(scene, width, height, 0, 0); }

void Renderer::Render(Scene& scene, int width, int height, int x, int y) {
    Impl& d = *impl_;
    d.stats = {};
    d.originX = x;
    d.originY = y;
    // Clears stay inside the frame's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    d.font.BeginFrame();
    d.items.clear();
    d.cameras.clear();
    d.particleSystems.clear();
    d.light = nullptr;
    ++d.frame;
    const Mat4 identity;
    for (const auto& root : scene.roots()) d.Walk(*root, identity);
    d.SweepTracks();
    std::stable_sort(d.cameras.begin(), d.cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    glViewport(x, y, width, height);
    if (d.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t i = 0; i < d.cameras.size(); ++i) d.DrawCamera(*d.cameras[i], width, height, i == 0);

    UiPass pass(d.ui, d.font, d.sprites);
    pass.DrawCanvases();
    d.stats.uiQuads = int(d.ui.pendingQuads());
    GLuint fontTex = d.font.loaded() ? d.font.Texture() : 0;
    int n = d.ui.Flush(width, height, d.sprites.Texture(), fontTex, x, y);
    d.stats.uiDrawCalls = n;
    d.stats.uiCulledQuads = int(d.ui.culledQuads());
    d.stats.drawCalls += n;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::Clear(int width, int height, Color colour) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(colour.r, colour.g, colour.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace eng
