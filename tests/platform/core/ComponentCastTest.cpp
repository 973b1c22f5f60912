#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace eng;

namespace {

// A little hierarchy with the awkward shapes: a chain of subclasses, an interface after the
// Component base (positive offset), and an interface before it (the Component is not at the start
// of the object).
struct Tool : Component {};
struct Hammer : Tool {};
struct SledgeHammer : Hammer {};
struct Clickable {
    virtual ~Clickable() = default;
    int clicks = 0;
};
struct ClickableTool : Tool, Clickable {};
struct ClickFirst : Clickable, Component {};
struct Unrelated : Component {};

// Many distinct classes, to fill the remembered casts past their size.
template <int N>
struct Filler : Component {};

template <typename T>
void ExpectSameAsDynamicCast(Component* c, const char* what) {
    SCOPED_TRACE(what);
    for (int pass = 0; pass < 2; ++pass) {  // the first cast is looked up afresh, the second remembered
        EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << "pass " << pass;
        const Component* cc = c;
        EXPECT_EQ(ComponentCast<T>(cc), dynamic_cast<const T*>(cc)) << "const, pass " << pass;
    }
}

void ExpectAllTargets(Component* c) {
    ExpectSameAsDynamicCast<Component>(c, "Component");
    ExpectSameAsDynamicCast<Tool>(c, "Tool");
    ExpectSameAsDynamicCast<Hammer>(c, "Hammer");
    ExpectSameAsDynamicCast<SledgeHammer>(c, "SledgeHammer");
    ExpectSameAsDynamicCast<Clickable>(c, "Clickable");
    ExpectSameAsDynamicCast<ClickableTool>(c, "ClickableTool");
    ExpectSameAsDynamicCast<ClickFirst>(c, "ClickFirst");
    ExpectSameAsDynamicCast<Unrelated>(c, "Unrelated");
}

template <int... N>
void AddFillers(GameObject* g, std::integer_sequence<int, N...>) {
    (g->AddComponent<Filler<N>>(), ...);
}

}  // namespace

TEST(ComponentCast, AgreesWithDynamicCastForEveryShapeOfClass) {
    Engine engine;
    GameObject* g = engine.scene()->CreateObject("Thing");
    std::vector<std::pair<const char*, Component*>> comps = {
        {"Tool", g->AddComponent<Tool>()},
        {"Hammer", g->AddComponent<Hammer>()},
        {"SledgeHammer", g->AddComponent<SledgeHammer>()},
        {"ClickableTool", g->AddComponent<ClickableTool>()},
        {"ClickFirst", g->AddComponent<ClickFirst>()},
        {"Unrelated", g->AddComponent<Unrelated>()},
    };
    for (auto& [name, c] : comps) {
        SCOPED_TRACE(name);
        ExpectAllTargets(c);
    }
    EXPECT_EQ(ComponentCast<Tool>(static_cast<Component*>(nullptr)), nullptr);

    // Past the size of the remembered casts: they start over and must still give the same answers.
    AddFillers(g, std::make_integer_sequence<int, 40>{});
    for (auto& comp : g->components()) ExpectSameAsDynamicCast<Tool>(comp.get(), "filler round");
    for (auto& [name, c] : comps) {
        SCOPED_TRACE(std::string("after the fillers: ") + name);
        ExpectAllTargets(c);
    }
}

TEST(ComponentCast, GetComponentFindsTheFirstMatchIncludingInterfaces) {
    Engine engine;
    GameObject* g = engine.scene()->CreateObject("Thing");
    auto* plain = g->AddComponent<Unrelated>();
    auto* first = g->AddComponent<ClickFirst>();
    auto* hammer = g->AddComponent<Hammer>();
    auto* clickTool = g->AddComponent<ClickableTool>();
    EXPECT_EQ(g->GetComponent<Unrelated>(), plain);
    EXPECT_EQ(g->GetComponent<Tool>(), hammer);
    EXPECT_EQ(g->GetComponent<Clickable>(), static_cast<Clickable*>(first));
    EXPECT_EQ(g->GetComponent<ClickableTool>(), clickTool);
    EXPECT_EQ(g->GetComponent<SledgeHammer>(), nullptr);
    // The interface pointer must be the real subobject: writing through it reaches the component.
    g->GetComponent<Clickable>()->clicks = 7;
    EXPECT_EQ(first->clicks, 7);

    std::vector<Clickable*> all;
    g->GetComponentsInChildren<Clickable>(all);
    EXPECT_EQ(all, (std::vector<Clickable*>{first, clickTool}));
}
