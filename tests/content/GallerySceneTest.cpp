// The gallery scene shows every piece of the island's art.
#include <gtest/gtest.h>

#include <string>

#include "app/scene/GalleryScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace {

// Builds the gallery scene in a real engine and looks its objects up by path, comparing the names
// of the meshes they draw, their materials, the camera's direction and the sample texts. The
// fixture loads the scene and steps one frame before each test body. MeshOf gives an empty name
// when the object, its renderer or its mesh is absent, so a broken path fails a comparison instead
// of crashing.
std::string MeshOf(const eng::GameObject* g) {
    auto* r = g ? g->GetComponent<eng::MeshRenderer>() : nullptr;
    const eng::Mesh* m = r ? eng::MeshLibrary::Get(r->mesh) : nullptr;
    return m ? m->name : "";
}

struct Gallery : ::testing::Test {
    eng::Engine engine;
    Gallery() {
        engine.RegisterScene(0, [](eng::Scene& s) { BuildGalleryScene(s); });
        engine.LoadScene(0);
        engine.Step(1.0 / 60);
    }
    eng::GameObject* Find(const std::string& path) { return engine.scene()->Find(path); }
};

TEST_F(Gallery, ShowsEveryTypeSpecialTileAndMarker) {
    for (int i = 0; i < 12; ++i)
        for (int e = 0; e < 6; ++e)
            EXPECT_EQ(MeshOf(Find("Board/Type" + std::to_string(i) + "/Visual/Edge" + std::to_string(e))),
                      "edge_" + std::to_string(i));
    EXPECT_EQ(MeshOf(Find("Board/Tax/Visual/Edge0")), "special_tax");
    EXPECT_EQ(MeshOf(Find("Board/Bank/Visual/Edge0")), "special_bank");
    EXPECT_EQ(MeshOf(Find("Board/Tower/Visual/Edge0")), "special_tower");
    EXPECT_EQ(MeshOf(Find("Board/Castle/Visual/Castle")), "castle");
    EXPECT_EQ(MeshOf(Find("Board/Buildable")), "marker_buildable");
    EXPECT_EQ(MeshOf(Find("Board/Glow/Glow0")), "marker_glow");
    EXPECT_EQ(MeshOf(Find("Board/Connection/Hint5")), "marker_connection");
    // The two numbers differ in meaning: 3 is the edge whose slot is used, 6 the catalogue index
    // that picks the mesh.
    EXPECT_EQ(MeshOf(Find("Board/Plain/Visual/Attached3/Mesh")), "attached_6");
}

TEST_F(Gallery, PutsTheThreeEdgeMaterialsSideBySide) {
    const char* looks[3][2] = {{"Normal", "edge_normal"}, {"Highlight", "edge_highlight"}, {"Grey", "edge_grey"}};
    for (auto& l : looks) {
        eng::GameObject* g = Find(std::string("Board/") + l[0] + "/Visual/Edge0");
        ASSERT_NE(g, nullptr) << l[0];
        EXPECT_EQ(g->GetComponent<eng::MeshRenderer>()->material, eng::MaterialLibrary::Find(l[1]));
    }
}

TEST_F(Gallery, LooksNorthAcrossTheBoardFromTheSouth) {
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    eng::Vec3 f = cam->gameObject()->transform().forward();
    // With no sideways part in a unit vector, these limits hold the downward pitch between about
    // 37 and 60 degrees.
    EXPECT_GT(f.z, 0.5f);
    EXPECT_LT(f.y, -0.6f);
    EXPECT_NEAR(f.x, 0.0f, 1e-4f);
}

TEST_F(Gallery, ShowsTheSampleTexts) {
    eng::GameObject* t = Find("Canvas/Panel/NoCoins");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->GetComponent<eng::Text>()->text.find("金币不足    "), std::string::npos);
    eng::GameObject* a = Find("Canvas/Panel/Amounts");
    ASSERT_NE(a, nullptr);
    // rfind from position 0 can only match at the start, so this checks how the text begins.
    EXPECT_EQ(a->GetComponent<eng::Text>()->text.rfind("1 250<sprite=6>", 0), 0u);
}

}  // namespace
