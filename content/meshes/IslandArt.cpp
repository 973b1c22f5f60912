#include "content/meshes/IslandArt.h"

#include <cmath>

#include "content/meshes/BakedMeshes.h"
#include "content/meshes/EdgeFeatures.h"
#include "content/meshes/FlatTop.h"
#include "content/meshes/Simplify.h"
#include "platform/render/model/MeshRenderer.h"

namespace island_art {

// The yaw is 60 degrees times the edge, the same turn BuildTileVisual gives that edge's feature.
// For other edges out is left untouched, so read it only after a true result.
bool AttachedSlotFor(int edge, AttachedSlot& out) {
    switch (edge) {
        case 2: out = {{-4.69f, kTileTop, 0.62f}, 120.0f}; return true;
        case 3: out = {{-1.77f, kTileTop, 4.27f}, 180.0f}; return true;
        case 4: out = {{2.84f, kTileTop, 3.79f}, 240.0f}; return true;
        default: return false;
    }
}

// Production values are one-based because 0 stands for no mesh: 5 gives "edge_4". There is no
// upper check here, so the caller keeps the value within the catalogue.
std::string EdgeMeshName(int v, int edgeIndex) {
    if (v > 0) return "edge_" + std::to_string(v - 1);
    if (v == kEdgeNone) return "edge_none";
    if (edgeIndex == 0) {
        if (v == kEdgeTaxCollector) return "special_tax";
        if (v == kEdgeBank) return "special_bank";
        if (v == kEdgeArchitectTower) return "special_tower";
    }
    if (v < 0) return "edge_none";  // a special value off edge 0 reads as a plain side
    // Only 0 gets this far; SetRenderer turns the empty name into a renderer without a mesh.
    return "";
}

namespace {

void RegisterMaterials() {
    using eng::Color;
    using eng::Material;
    using eng::MaterialLibrary;
    Material normal;
    normal.name = "edge_normal";
    MaterialLibrary::Register(normal);

    Material highlight;
    highlight.name = "edge_highlight";
    highlight.color = {1.12f, 1.12f, 1.08f, 1};
    highlight.emission = {0.2f, 0.18f, 0.1f, 1};
    MaterialLibrary::Register(highlight);

    Material grey;
    grey.name = "edge_grey";
    grey.saturation = 0;
    grey.color = {0.82f, 0.82f, 0.82f, 1};
    MaterialLibrary::Register(grey);

    Material tile;
    tile.name = "tile";
    MaterialLibrary::Register(tile);

    Material sea;
    sea.name = "sea";
    sea.renderQueue = -10;  // under everything else
    // Gentle swells: the crests stay below the buildable markers that sit just under the cells.
    sea.waveHeight = 0.08f;
    MaterialLibrary::Register(sea);

    Material marker;
    marker.name = "marker";
    marker.transparent = true;
    marker.unlit = true;
    marker.renderQueue = 10;
    MaterialLibrary::Register(marker);
    marker.name = "marker_buildable";
    MaterialLibrary::Register(marker);

    Material glow;
    glow.name = "glow";
    glow.color = Color::FromHex(0xFF3B30);
    glow.emission = {0.6f, 0.05f, 0.03f, 1};
    glow.transparent = true;
    glow.unlit = true;
    // Above the markers' 10, as the sea's -10 lies below the rest.
    glow.renderQueue = 20;
    MaterialLibrary::Register(glow);
    for (const char* alias : {"marker_glow", "marker_glow_red"}) {
        glow.name = alias;
        MaterialLibrary::Register(glow);
    }
}

// Reusing a child found by name lets a visual be dressed again with new edge values without piling
// up objects.
eng::GameObject* Child(eng::GameObject& parent, const std::string& name) {
    if (eng::GameObject* g = parent.Find(name)) return g;
    return parent.CreateChild(name);
}

void SetRenderer(eng::GameObject& g, const std::string& mesh, const std::string& material) {
    auto* r = g.GetComponent<eng::MeshRenderer>();
    if (!r) r = g.AddComponent<eng::MeshRenderer>();
    r->mesh = mesh.empty() ? -1 : eng::MeshLibrary::Find(mesh);
    r->material = eng::MaterialLibrary::Find(material);
}

}  // namespace
}  // namespace island_art

eng::Mesh SimplifyEdgeFeature(const eng::Mesh& full) {
    return island_art::SimplifyFlatShaded(full, island_art::kSimpleRatio, island_art::kSimpleMaxError);
}

// These are the meshes RegisterIslandArt hands to its simple step. Keep the two in agreement,
// since that step looks up a baked copy by the full mesh's name.
std::vector<eng::Mesh> SimplifiedEdgeFeatureSources() {
    std::vector<eng::Mesh> v;
    for (int i = 0; i < island_art::kProductionTypes; ++i) v.push_back(island_art::BuildEdgeFeature(i));
    v.push_back(island_art::BuildEdgeNone());
    return v;
}

void RegisterIslandArt() {
    using namespace island_art;
    RegisterMaterials();
    auto far = [](eng::Mesh m) {
        m.lodBelowPixelsPerUnit = kFarPixelsPerUnit;
        eng::MeshLibrary::Register(std::move(m));
    };
    auto coarse = [](eng::Mesh m) {
        m.lodBelowPixelsPerUnit = kCoarsePixelsPerUnit;
        eng::MeshLibrary::Register(std::move(m));
    };
    auto flat = [](eng::Mesh m) {
        m.lodBelowPixelsPerUnit = kFlatPixelsPerUnit;
        eng::MeshLibrary::Register(std::move(m));
    };
    // The simplified full meshes: drawn below kSimplePixelsPerUnit, above the far-off stand-ins.
    // Where the simplifier is not built in (the browser), the same meshes come baked in the assets.
    auto simple = [](const eng::Mesh& full) {
        eng::Mesh m;
        if (CanSimplify()) {
            m = SimplifyEdgeFeature(full);
        } else if (const eng::Mesh* baked = BakedSimplified(full.name)) {
            m = *baked;
        } else {
            // Without a simplifier or a baked copy, no level 4 is registered for this mesh.
            return;
        }
        m.name = eng::LodMeshName(full.name, 4);
        m.lodBelowPixelsPerUnit = kSimplePixelsPerUnit;
        eng::MeshLibrary::Register(std::move(m));
    };
    const eng::Mesh plainBase = BuildTileBase(false);
    eng::MeshLibrary::Register(BuildSeaPatch());
    far(BuildSeaPatch(true));
    coarse(BuildSeaPatchCoarse());
    for (bool special : {false, true}) {
        eng::Mesh base = BuildTileBase(special);
        // Has to come before the base is moved into the library below.
        flat(BuildTileBaseFlat(base));  // (the base's facets all differ in colour: nothing to simplify)
        eng::MeshLibrary::Register(std::move(base));
        far(BuildTileBase(special, true));
        coarse(BuildTileBaseCoarse(special));
    }
    for (int i = 0; i < kProductionTypes; ++i) {
        eng::Mesh feature = BuildEdgeFeature(i);
        // The flat and simplified versions both read the full feature, so they are made before it
        // is moved away. The far and coarse ones are built from the index alone.
        flat(BuildEdgeFlat(feature, plainBase));
        simple(feature);
        eng::MeshLibrary::Register(std::move(feature));
        far(BuildEdgeFeature(i, true));
        coarse(BuildEdgeFeatureCoarse(i));
        eng::MeshLibrary::Register(BuildAttachedFeature(i));
    }
    eng::Mesh none = BuildEdgeNone();
    flat(BuildEdgeFlat(none, plainBase));
    simple(none);
    eng::MeshLibrary::Register(std::move(none));
    far(BuildEdgeNone(true));
    coarse(BuildEdgeNoneCoarse());
    eng::MeshLibrary::Register(BuildTaxCollector());
    eng::MeshLibrary::Register(BuildBank());
    eng::MeshLibrary::Register(BuildArchitectTower());
    eng::MeshLibrary::Register(BuildCastle());
    eng::MeshLibrary::Register(BuildMarkerBuildable());
    eng::MeshLibrary::Register(BuildMarkerGlow());
    eng::MeshLibrary::Register(BuildMarkerConnection());
}

void BuildTileVisual(eng::GameObject& root, const int edgeValues[6], int catalogueIndex) {
    using namespace island_art;
    eng::GameObject* base = Child(root, "Base");
    SetRenderer(*base, catalogueIndex >= kFirstSpecialCatalogueIndex ? "tile_base_special" : "tile_base", "tile");
    for (int e = 0; e < 6; ++e) {
        eng::GameObject* g = Child(root, "Edge" + std::to_string(e));
        g->transform().localPosition = {0, 0, 0};
        // Every edge mesh is modelled in the sector of edge 0, so edge 2 needs a turn of 120
        // degrees.
        g->transform().localRotation = Yaw(60.0f * float(e));
        SetRenderer(*g, EdgeMeshName(edgeValues[e], e), "edge_normal");
    }
}

void BuildCastleVisual(eng::GameObject& root, const int edgeValues[6]) {
    using namespace island_art;
    SetRenderer(*Child(root, "Base"), "tile_base_special", "tile");
    SetRenderer(*Child(root, "Castle"), "castle", "edge_normal");
    for (int e = 0; e < 6; ++e) {
        eng::GameObject* g = Child(root, "Edge" + std::to_string(e));
        g->transform().localPosition = {0, 0, 0};
        // half a turn ahead: the board turns the castle's visual half round when it places it
        g->transform().localRotation = Yaw(60.0f * float(e) + 180.0f);
        // the castle itself fills the sides without production
        SetRenderer(*g, edgeValues[e] > 0 ? EdgeMeshName(edgeValues[e], e) : std::string(), "edge_normal");
    }
}

eng::GameObject* AddAttachedVisual(eng::GameObject& visual, int edge, int catalogueIndex) {
    using namespace island_art;
    AttachedSlot slot;
    // Tested before any child is made, so a refused call leaves the visual as it was.
    if (!AttachedSlotFor(edge, slot) || catalogueIndex < 0 || catalogueIndex >= kProductionTypes) return nullptr;
    // The holder carries the slot's placement, leaving the returned object's own transform alone.
    // A second call for the same edge reuses both objects and swaps the mesh.
    eng::GameObject* holder = Child(visual, "Attached" + std::to_string(edge));
    holder->transform().localPosition = slot.position;
    holder->transform().localRotation = Yaw(slot.yawDeg);
    eng::GameObject* mesh = Child(*holder, "Mesh");
    SetRenderer(*mesh, "attached_" + std::to_string(catalogueIndex), "edge_normal");
    return mesh;
}

void BuildSeaVisual(eng::GameObject& parent, eng::Vec3 centre, float halfExtent) {
    using namespace island_art;
    // Counts in half patches (96 units) to leave room for the grid's snapping, which can shift it
    // by up to 96. A half extent of 300 gives n = 4, so 9 by 9 patches reaching 864 from the
    // grid's middle and at least 768 from the centre asked for.
    int n = int(std::ceil(halfExtent / (kSeaPatch * 0.5f)));
    if (n < 1) n = 1;
    // patches on a grid aligned to multiples of their size, so the waves line up everywhere
    float gx = std::round(centre.x / kSeaPatch) * kSeaPatch, gz = std::round(centre.z / kSeaPatch) * kSeaPatch;
    for (int i = -n; i <= n; ++i)
        for (int j = -n; j <= n; ++j) {
            // Uses CreateChild because all patches share one name and Child would keep finding the
            // first. Calling this again under the same parent therefore adds another set.
            eng::GameObject* g = parent.CreateChild("Sea");
            g->transform().localPosition = {gx + kSeaPatch * float(i), 0, gz + kSeaPatch * float(j)};
            SetRenderer(*g, "sea", "sea");
            if (auto* r = g->GetComponent<eng::MeshRenderer>()) r->castShadows = false;
        }
}
