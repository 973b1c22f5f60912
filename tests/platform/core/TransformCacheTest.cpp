// World matrices kept between queries: after every kind of change they are the ones a walk up the
// parent chain computes, and an object nothing moved is not computed again.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {

using namespace eng;

// The world matrix as the parent chain gives it, computed from scratch.
Mat4 Walked(const Transform& t) {
    const Mat4 local = Mat4::TRS(t.localPosition, t.localRotation, t.localScale);
    const Transform* p = t.parent();
    // The parent's matrix goes on the left, so a point passes through the object's own transform
    // first and then up the chain. The recursion ends at an object without a parent. Only local
    // fields and parent links are read here, never LocalToWorld, so a stale cached matrix cannot
    // leak into the expected value.
    return p ? Walked(*p) * local : local;
}

void ExpectNear(const Mat4& a, const Mat4& b, const std::string& what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-4f) << what << " element " << i;
}

// Three objects nested root, mid, leaf, with other standing apart at the scene root. The leaf lies
// five units off the middle's origin, so turning or scaling the middle moves it too. The offset
// and scale of other make a plain reparent give different world values from the old parent's.
struct Chain {
    Engine engine;
    GameObject* root;
    GameObject* mid;
    GameObject* leaf;
    GameObject* other;
    Chain() {
        Scene& s = *engine.scene();
        root = s.CreateObject("root");
        mid = root->CreateChild("mid");
        leaf = mid->CreateChild("leaf");
        other = s.CreateObject("other");
        root->transform().localPosition = {1, 2, 3};
        mid->transform().localRotation = Quat::Euler({0, 30, 0});
        leaf->transform().localPosition = {0, 0, 5};
        other->transform().localPosition = {-4, 0, 0};
        other->transform().localScale = {2, 2, 2};
    }
};

TEST(TransformCache, WorldValuesFollowEveryKindOfChange) {
    struct Case {
        const char* what;
        std::function<void(Chain&)> change;
    } cases[] = {
        {"nothing", [](Chain&) {}},
        {"root moved",
         [](Chain& c) {
             c.root->transform().localPosition = {7, -1, 2};
         }},
        {"root moved by +=",
         [](Chain& c) {
             // Compound assignment changes the field without assigning a whole new vector; the
             // cache has to notice this as well, like the write to x alone further down.
             c.root->transform().localPosition += Vec3{0, 4, 0};
         }},
        {"root rotated",
         [](Chain& c) {
             c.root->transform().localRotation = Quat::Euler({10, 45, 0});
         }},
        {"middle scaled",
         [](Chain& c) {
             c.mid->transform().localScale = {3, 1, 0.5f};
         }},
        {"middle scaled by *=", [](Chain& c) { c.mid->transform().localScale *= 2.0f; }},
        {"leaf placed in world",
         [](Chain& c) {
             // The expected matrix is walked from the local fields after this call, so the case
             // proves that cache and fields agree, not that the leaf landed at 9, 9, 9.
             c.leaf->transform().SetPosition({9, 9, 9});
         }},
        {"middle turned in world",
         [](Chain& c) {
             c.mid->transform().SetRotation(Quat::Euler({0, 90, 0}));
         }},
        {"middle reparented", [](Chain& c) { c.mid->SetParent(c.other); }},
        {"middle reparented keeping its place", [](Chain& c) { c.mid->SetParent(c.other, true); }},
        {"middle moved to the scene root", [](Chain& c) { c.mid->SetParent(nullptr); }},
        {"a component of the leaf written in place", [](Chain& c) { c.leaf->transform().localPosition.x = 11; }},
        {"root moved after the leaf was read twice",
         [](Chain& c) {
             // This read leaves the leaf's matrix fresh, so only the root's later change can make
             // it out of date.
             c.leaf->transform().LocalToWorld();
             c.root->transform().localScale = {0.5f, 0.5f, 0.5f};
         }},
    };
    for (const Case& c : cases) {
        // A new chain for each case keeps one change from carrying over into the next.
        Chain chain;
        // Read every world value first, so that what follows is a change to cached values.
        for (GameObject* g : {chain.root, chain.mid, chain.leaf, chain.other}) g->transform().LocalToWorld();
        c.change(chain);
        for (GameObject* g : {chain.root, chain.mid, chain.leaf, chain.other}) {
            const Transform& t = g->transform();
            const std::string what = std::string(c.what) + ": " + g->name;
            ExpectNear(t.LocalToWorld(), Walked(t), what);
            const Vec3 p = Walked(t).TransformPoint({0, 0, 0});
            EXPECT_NEAR(t.position().x, p.x, 1e-4f) << what;
            EXPECT_NEAR(t.position().y, p.y, 1e-4f) << what;
            EXPECT_NEAR(t.position().z, p.z, 1e-4f) << what;
            // The difference of two mapped points drops the translation and leaves the object's z
            // axis. Scale still stretches it, for example to length 0.5 for the middle scaled by
            // 0.5 in z, hence the normalising before the comparison.
            const Vec3 f = t.forward(), wf = Walked(t).TransformPoint({0, 0, 1}) - p;
            const Vec3 wfn = wf.Normalized();
            EXPECT_NEAR(f.x, wfn.x, 1e-4f) << what;
            EXPECT_NEAR(f.z, wfn.z, 1e-4f) << what;
        }
    }
}

TEST(TransformCache, ChildrenAreRefreshedOnlyAfterSomethingAboveMoved) {
    Chain c;
    c.leaf->transform().LocalToWorld();
    c.other->transform().LocalToWorld();
    // The counter is static and shared by all the chain's transforms, so both branches are read
    // first and later checks compare against this starting value.
    const unsigned long long settled = Transform::Refreshes();
    for (int i = 0; i < 10; ++i) c.leaf->transform().position();
    EXPECT_EQ(Transform::Refreshes(), settled) << "nothing moved, nothing computed";
    c.leaf->transform().localPosition = c.leaf->transform().localPosition;  // the same value
    c.leaf->transform().LocalToWorld();
    EXPECT_EQ(Transform::Refreshes(), settled) << "assigning the value it has moves nothing";
    c.root->transform().localPosition = {0, 0, 1};
    // Reading the leaf alone brings its stale parents up to date too, one refresh each: 3 in all.
    c.leaf->transform().LocalToWorld();
    EXPECT_EQ(Transform::Refreshes(), settled + 3) << "the root, the middle and the leaf";
    c.other->transform().LocalToWorld();
    EXPECT_EQ(Transform::Refreshes(), settled + 3) << "an object beside the chain is not touched";
}

}  // namespace
