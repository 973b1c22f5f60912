/*
 * Packs simplified meshes into a compact little-endian byte string and unpacks them again into
 * drawable meshes. WriteBakedMeshes welds corners by place and colour, and stores neither normals
 * nor the source's vertex order; ReadBakedMeshes unwelds them and works out one flat normal per
 * triangle. Both follow the same layout: magic, version, mesh count, then per mesh its name,
 * colours, two counts, corners and triangles, so a change to one needs the same change in the
 * other. BakedSimplified reads the asset file on its first call and answers lookups by name from
 * that one list.
 */
#include "content/meshes/BakedMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/AssetDir.h"
#include "platform/services/Log.h"

namespace island_art {
namespace {

constexpr char kMagic[4] = {'O', 'V', 'S', 'M'};
constexpr uint32_t kVersion = 1;
// Far more than any feature has: a larger count is a broken file, not a mesh to allocate for.
constexpr uint32_t kMaxMeshes = 4096;
constexpr uint32_t kMaxTriangles = 1u << 20;
// The colour count is stored in one byte, and so is each corner's colour number, which therefore
// runs from 0 to 254.
constexpr size_t kMaxColours = 255;
// Three 4-byte floats and one byte. ReadBakedMeshes sizes its check of the counts with this, so it
// must change together with the corner layout.
constexpr size_t kCornerBytes = 13;  // x, y, z, the colour's number

// Low byte first, whatever the machine's own order: 0x0102 is written as 02 01.
void PutU16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}
void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void PutF32(std::string& s, float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    PutU32(s, v);
}

// Reads the file front to back; every read checks what is left.
struct Reader {
    std::string_view s;
    size_t at = 0;
    // A failed read leaves the position where it was, so at never passes the end and the
    // subtraction cannot wrap. The pointer handed out points into the viewed bytes and copies
    // nothing.
    bool Take(size_t n, const char*& p) {
        if (s.size() - at < n) return false;
        p = s.data() + at;
        at += n;
        return true;
    }
    bool U8(uint8_t& v) {
        const char* p = nullptr;
        if (!Take(1, p)) return false;
        v = uint8_t(p[0]);
        return true;
    }
    bool U16(uint16_t& v) {
        const char* p = nullptr;
        if (!Take(2, p)) return false;
        // The casts to uint8_t matter where char is signed: without them a byte of 0x80 or more
        // would spread its sign over the high bits.
        v = uint16_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8));
        return true;
    }
    bool U32(uint32_t& v) {
        const char* p = nullptr;
        if (!Take(4, p)) return false;
        v = 0;
        // Starts from the last, highest byte: 01 02 00 00 gives 0, 0, 2, then 0x0201 = 513.
        for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(p[i]);
        return true;
    }
    bool F32(float& f) {
        uint32_t v = 0;
        if (!U32(v)) return false;
        std::memcpy(&f, &v, 4);
        return true;
    }
};

}  // namespace

// On false, bytes may already hold the header and earlier meshes, so the caller must not use it.
bool WriteBakedMeshes(const std::vector<eng::Mesh>& meshes, std::string& bytes) {
    bytes.assign(kMagic, 4);
    PutU32(bytes, kVersion);
    PutU32(bytes, uint32_t(meshes.size()));
    for (const eng::Mesh& m : meshes) {
        if (m.name.size() > 0xFFFF) return false;
        // The mesh's colours once each (a feature has a handful; they may be over 1, brighter than
        // the material), and its corners welded where the place and the colour are the same.
        std::vector<eng::Color> colours;
        struct Key {
            float x, y, z;
            uint32_t colour;
            // Compares raw bytes, which is enough for the map since only a consistent order is
            // needed, not a numeric one. It relies on the struct having no padding; 0 and -0 count
            // as different places.
            bool operator<(const Key& o) const { return std::memcmp(this, &o, sizeof(Key)) < 0; }
        };
        std::map<Key, uint16_t> index;
        std::vector<Key> corners;
        std::vector<uint16_t> triangles;
        // A mesh without indices is taken as a plain list of vertices, three to a triangle. One or
        // two left over at the end are dropped by the loop's bound.
        const size_t count = m.indices.empty() ? m.vertices.size() : m.indices.size();
        for (size_t i = 0; i + 2 < count; i += 3)
            for (size_t k = 0; k < 3; ++k) {
                const uint32_t vi = m.indices.empty() ? uint32_t(i + k) : m.indices[i + k];
                if (vi >= m.vertices.size()) return false;
                const eng::Vertex& v = m.vertices[vi];
                auto c = std::find(colours.begin(), colours.end(), v.color);
                if (c == colours.end()) {
                    if (colours.size() >= kMaxColours) return false;
                    c = colours.insert(colours.end(), v.color);
                }
                Key key{};
                key.x = v.position.x;
                key.y = v.position.y;
                key.z = v.position.z;
                key.colour = uint32_t(c - colours.begin());
                auto it = index.find(key);
                if (it == index.end()) {
                    // Checked only when a new corner is needed, so a mesh may have up to 65535
                    // corners, numbered 0 to 65534, and every number fits the 16-bit index.
                    if (corners.size() >= 0xFFFF) return false;
                    it = index.emplace(key, uint16_t(corners.size())).first;
                    corners.push_back(key);
                }
                triangles.push_back(it->second);
            }
        PutU16(bytes, uint16_t(m.name.size()));
        bytes += m.name;
        bytes.push_back(char(colours.size()));
        for (const eng::Color& c : colours)
            for (float f : {c.r, c.g, c.b, c.a}) PutF32(bytes, f);
        PutU32(bytes, uint32_t(corners.size()));
        PutU32(bytes, uint32_t(triangles.size() / 3));
        for (const Key& c : corners) {
            PutF32(bytes, c.x);
            PutF32(bytes, c.y);
            PutF32(bytes, c.z);
            bytes.push_back(char(c.colour));
        }
        for (uint16_t t : triangles) PutU16(bytes, t);
    }
    return true;
}

// On failure out is left empty, even when earlier meshes were read whole, and error says why and
// at which byte reading stopped. On success error is not touched.
bool ReadBakedMeshes(std::string_view bytes, std::vector<eng::Mesh>& out, std::string& error) {
    out.clear();
    Reader r{bytes};
    auto fail = [&](std::string why) {
        out.clear();
        error = std::move(why) + " (at byte " + std::to_string(r.at) + ")";
        return false;
    };
    const char* magic = nullptr;
    if (!r.Take(4, magic) || std::memcmp(magic, kMagic, 4) != 0) return fail("not a baked mesh file");
    uint32_t version = 0, meshes = 0;
    if (!r.U32(version) || version != kVersion) return fail("unknown version " + std::to_string(version));
    if (!r.U32(meshes) || meshes > kMaxMeshes) return fail("bad mesh count");
    for (uint32_t m = 0; m < meshes; ++m) {
        uint16_t nameLength = 0;
        const char* name = nullptr;
        uint8_t colourCount = 0;
        if (!r.U16(nameLength) || !r.Take(nameLength, name)) return fail("cut short in a name");
        if (!r.U8(colourCount)) return fail("cut short in the colours");
        std::vector<eng::Color> colours(colourCount);
        for (eng::Color& c : colours) {
            for (float* f : {&c.r, &c.g, &c.b, &c.a})
                if (!r.F32(*f)) return fail("cut short in the colours");
            if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a))
                return fail("a colour that is not a finite number");
        }
        uint32_t cornerCount = 0, triangleCount = 0;
        if (!r.U32(cornerCount) || !r.U32(triangleCount)) return fail("cut short in a mesh's counts");
        // Both counts must fit in what is left before anything is allocated for them.
        const size_t left = bytes.size() - r.at;
        // The two limits come first, which keeps the sum small enough not to overflow. For
        // example, 4 corners and 2 triangles need 4 * 13 + 2 * 6 = 64 bytes.
        if (cornerCount > 0xFFFF || triangleCount > kMaxTriangles ||
            size_t(cornerCount) * kCornerBytes + size_t(triangleCount) * 6 > left)
            return fail("counts larger than the file");
        struct Corner {
            eng::Vec3 p;
            eng::Color c;
        };
        std::vector<Corner> corners(cornerCount);
        for (Corner& c : corners) {
            uint8_t colour = 0;
            if (!r.F32(c.p.x) || !r.F32(c.p.y) || !r.F32(c.p.z) || !r.U8(colour)) return fail("cut short in a corner");
            if (!std::isfinite(c.p.x) || !std::isfinite(c.p.y) || !std::isfinite(c.p.z))
                return fail("a corner that is not a finite point");
            // This also refuses any corner in a mesh that lists no colours.
            if (colour >= colours.size()) return fail("a corner past its mesh's colours");
            c.c = colours[colour];
        }
        eng::Mesh mesh;
        mesh.name.assign(name, nameLength);
        // Corners are not shared between triangles here, since each triangle's normal goes on its
        // own three vertices: 2 triangles over 4 stored corners become 6 vertices, indexed 0 to 5.
        mesh.vertices.reserve(size_t(triangleCount) * 3);
        mesh.indices.reserve(size_t(triangleCount) * 3);
        for (uint32_t t = 0; t < triangleCount; ++t) {
            uint16_t k[3] = {};
            for (uint16_t& i : k) {
                if (!r.U16(i)) return fail("cut short in a triangle");
                if (i >= cornerCount) return fail("a triangle past its mesh's corners");
            }
            const Corner &a = corners[k[0]], &b = corners[k[1]], &c = corners[k[2]];
            const eng::Vec3 n = eng::Vec3::Cross(b.p - a.p, c.p - a.p);
            // A triangle with next to no area has no usable direction, so it gets straight up
            // instead of a division by a length near zero.
            const eng::Vec3 normal = n.Length() < 1e-8f ? eng::Vec3{0, 1, 0} : n.Normalized();
            for (const Corner* q : {&a, &b, &c}) {
                eng::Vertex v;
                v.position = q->p;
                v.normal = normal;
                v.color = q->c;
                mesh.indices.push_back(uint32_t(mesh.vertices.size()));
                mesh.vertices.push_back(v);
            }
        }
        out.push_back(std::move(mesh));
    }
    // Leftover bytes mean the counts and the contents disagree, so the whole file is refused.
    if (r.at != bytes.size()) return fail("bytes after the last mesh");
    return true;
}

const eng::Mesh* BakedSimplified(std::string_view name) {
    // Filled once, on the first call, and never changed afterwards, so the pointers returned below
    // stay valid while the program runs. A missing or refused file leaves the list empty: it is
    // logged that one time, and every lookup then gives null.
    static const std::vector<eng::Mesh> baked = [] {
        const std::string path = eng::AssetDir() + "/meshes/edges_simplified.bin";
        std::vector<eng::Mesh> meshes;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            eng::Log::Warning("meshes: no " + path + "; tiles keep their full features when small");
            return meshes;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        if (!ReadBakedMeshes(text.str(), meshes, error))
            eng::Log::Error("meshes: " + path + " is unreadable (" + error +
                            "); tiles keep their full features when small");
        return meshes;
    }();
    for (const eng::Mesh& m : baked)
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace island_art
