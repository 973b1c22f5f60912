// The object tree's lifecycle: notification order, activation, build scopes, destroying, scenes,
// application notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/store/MemoryStore.h"

namespace eng {
namespace {

using Log = std::vector<std::string>;

// Writes "<name>.<notification>" for every notification it gets.
struct Probe : Component {
    // Borrowed from the test. OnDisable and OnDestroy still write through it while an engine is
    // torn down, so it must not point at anything that goes away earlier.
    Log* log = nullptr;
    std::string id;
    // Silences only the Update and LateUpdate lines. The onUpdate hook still runs, and all other
    // notifications are still logged.
    bool logUpdates = true;
    // Each hook is called after its own notification has been logged, so whatever the hook sets
    // off appears later in the log than the line that caused it.
    std::function<void(Probe&)> onAwake, onUpdate, onDestroy;
    Probe(Log* l, std::string n) : log(l), id(std::move(n)) {}
    void Say(const char* what) { log->push_back(id + "." + what); }
    void Awake() override {
        Say("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override {
        if (logUpdates) Say("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (logUpdates) Say("LateUpdate");
    }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override {
        Say("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    void OnApplicationPause(bool paused) override { Say(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Say("Quit"); }
};

struct Core : ::testing::Test {
    // Must stay declared above engine: members are destroyed in reverse order of declaration, so
    // this order keeps the log usable during the engine's destructor.
    Log log;  // outlives the engine: objects still report while the scene is torn down
    Engine engine;
    Scene& scene() { return *engine.scene(); }
    Probe* Add(GameObject* g, std::string id) { return g->AddComponent<Probe>(&log, std::move(id)); }
    // Swapping with an empty log hands over the entries and clears the member in one go. Each
    // expectation therefore covers only what happened since the previous Take.
    Log Take() {
        Log out;
        out.swap(log);
        return out;
    }
};

// On an active object, AddComponent delivers Awake and OnEnable before it returns, one component
// after the other. Start waits for the next Step, where every Start comes before the first Update
// and every Update before the first LateUpdate.
TEST_F(Core, NotificationOrderOverALife) {
    GameObject* a = scene().CreateObject("a");
    Add(a, "a1");
    Add(a, "a2");
    EXPECT_EQ(Take(), (Log{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable"}));
    engine.Step(0.1);
    EXPECT_EQ(Take(), (Log{"a1.Start", "a2.Start", "a1.Update", "a2.Update", "a1.LateUpdate", "a2.LateUpdate"}));
    Destroy(a);
    EXPECT_TRUE(a->IsAlive());  // released only at the end of the frame
    // The object marked for destruction still gets a full frame of updates. At its end both
    // components are disabled before either gets OnDestroy, so a component can still count on its
    // sibling while handling OnDisable.
    engine.Step(0.1);
    EXPECT_EQ(Take(), (Log{"a1.Update", "a2.Update", "a1.LateUpdate", "a2.LateUpdate", "a1.OnDisable", "a2.OnDisable",
                           "a1.OnDestroy", "a2.OnDestroy"}));
    engine.Step(0.1);
    EXPECT_TRUE(Take().empty());
}

// Awake and OnEnable arrive inside the AddComponent call, even in the middle of an Update. Start
// is held back: the first Step ends without it, and the second one delivers it.
TEST_F(Core, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* a = scene().CreateObject("a");
    Probe* p = Add(a, "a");
    p->logUpdates = false;
    p->onUpdate = [&](Probe& self) {
        // Clears the hook so that only one component is added, not one per frame.
        self.onUpdate = nullptr;
        Add(a, "late")->logUpdates = false;
    };
    engine.Step(0.1);
    EXPECT_EQ(Take(), (Log{"a.Awake", "a.OnEnable", "a.Start", "late.Awake", "late.OnEnable"}));
    engine.Step(0.1);
    EXPECT_EQ(Take(), (Log{"late.Start"}));
}

TEST_F(Core, SetActivePropagatesParentsFirstOnAndChildrenFirstOff) {
    GameObject* root = scene().CreateObject("root");
    GameObject* child = root->CreateChild("child");
    GameObject* off = child->CreateChild("off");
    // Switched off before its component is added, so this object stays silent while root goes off
    // and on: its own flag keeps it inactive whatever its parents do.
    off->SetActive(false);
    Add(root, "root");
    Add(child, "child");
    Add(off, "off");  // inactive: not even awake yet
    Take();
    root->SetActive(false);
    EXPECT_EQ(Take(), (Log{"child.OnDisable", "root.OnDisable"}));
    // activeInHierarchy also depends on the ancestors, while activeSelf keeps the object's own
    // setting. That kept setting is what lets child come back when root is switched on.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    root->SetActive(true);
    EXPECT_EQ(Take(), (Log{"root.OnEnable", "child.OnEnable"}));
    // The first activation delivers the Awake that was held back when the component was added to
    // an inactive object, followed by OnEnable.
    off->SetActive(true);
    EXPECT_EQ(Take(), (Log{"off.Awake", "off.OnEnable"}));
    // Re-parenting under an inactive object deactivates.
    GameObject* shelf = scene().CreateObject("shelf");
    shelf->SetActive(false);
    off->SetParent(shelf);
    EXPECT_EQ(Take(), (Log{"off.OnDisable"}));
    // A component disabled and enabled again.
    child->GetComponent<Probe>()->SetEnabled(false);
    child->GetComponent<Probe>()->SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"child.OnDisable", "child.OnEnable"}));
}

// While the template runs inside Instantiate, added components get no notifications. Once it
// returns they are delivered for the whole new tree, parent before child, with Awake and OnEnable
// paired per component.
TEST_F(Core, BuildScopeDelaysAwakeUntilTheFactoryHasFinished) {
    int seenSpeed = -1;
    struct Mover : Component {
        int speed = 0;
        int* seen = nullptr;
        void Awake() override { *seen = speed; }
    };
    Template tmpl = [&](GameObject& root) {
        auto* m = root.AddComponent<Mover>();
        m->seen = &seenSpeed;
        Add(&root, "root");
        GameObject* kid = root.CreateChild("kid");
        Add(kid, "kid");
        log.push_back("factory done");
        m->speed = 7;  // configured after AddComponent: Awake must see it
    };
    // The null parent puts the new object at the top of the scene and the last argument names it,
    // which is why the path Tile/kid resolves from the scene.
    GameObject* obj = scene().Instantiate(tmpl, nullptr, "Tile");
    EXPECT_EQ(seenSpeed, 7);
    EXPECT_EQ(Take(), (Log{"factory done", "root.Awake", "root.OnEnable", "kid.Awake", "kid.OnEnable"}));
    EXPECT_EQ(obj->name, "Tile");
    EXPECT_EQ(scene().Find("Tile/kid"), obj->GetChild(0));
}

// A nested Instantiate finishes its own tree and does not wait for the outer one. The inner
// component is awake and enabled before the call returns, while outer still owes its OnEnable and
// second has not been woken at all.
TEST_F(Core, InstantiateInsideAwakeDeliversTheNewTreeBeforeReturning) {
    Template inner = [&](GameObject& root) { Add(&root, "inner"); };
    Template outer = [&](GameObject& root) {
        Probe* p = Add(&root, "outer");
        p->onAwake = [&](Probe&) {
            scene().Instantiate(inner);
            log.push_back("instantiated");
        };
        Add(&root, "second");
    };
    scene().Instantiate(outer);
    EXPECT_EQ(Take(), (Log{"outer.Awake", "inner.Awake", "inner.OnEnable", "instantiated", "outer.OnEnable",
                           "second.Awake", "second.OnEnable"}));
}

// A scene path must start at a top-level object, so "Dock" alone finds nothing although such an
// object exists deeper down. An empty path also gives null.
TEST_F(Core, FindByPath) {
    GameObject* canvas = scene().CreateObject("Canvas");
    GameObject* dock = canvas->CreateChild("Dock");
    GameObject* card = dock->CreateChild("Card 2");
    struct Case {
        const char* path;
        GameObject* want;
    };
    for (Case c : {Case{"Canvas", canvas}, Case{"Canvas/Dock/Card 2", card}, Case{"Canvas/Dock", dock},
                   Case{"Canvas/Nope", nullptr}, Case{"Dock", nullptr}, Case{"", nullptr}})
        EXPECT_EQ(scene().Find(c.path), c.want) << c.path;
    // Searching from an object is relative to it: the path starts at its children and leaves out
    // its own name. Path() returns the full form with the top-level object first.
    EXPECT_EQ(canvas->Find("Dock/Card 2"), card);
    EXPECT_EQ(card->Path(), "Canvas/Dock/Card 2");
    dock->SetActive(false);
    EXPECT_EQ(scene().Find("Canvas/Dock/Card 2"), card);  // inactive objects are found too
}

// One Destroy on the parent has to release the child and the child's component as well, and a Weak
// to any of the three must then test false. Until the frame ends, the code that called Destroy can
// keep using the object.
TEST_F(Core, DestroyIsDeferredAndWeakSeesTheRelease) {
    GameObject* a = scene().CreateObject("a");
    GameObject* kid = a->CreateChild("kid");
    Probe* p = Add(kid, "kid");
    Weak<GameObject> wa(a), wk(kid);
    Weak<Probe> wp(p);
    struct Destroyer : Component {
        GameObject* victim = nullptr;
        bool stillThereAfter = false;
        void Update() override {
            if (!victim) return;
            Destroy(victim);
            stillThereAfter = victim->IsAlive() && victim->Find("kid") != nullptr;  // caller still inside
            // Forgets the raw pointer, because the object is gone after this frame and a later
            // Update would otherwise touch it.
            victim = nullptr;
        }
    };
    auto* d = scene().CreateObject("d")->AddComponent<Destroyer>();
    d->victim = a;
    engine.Step(0.1);
    EXPECT_TRUE(d->stillThereAfter);
    EXPECT_FALSE(wa);
    EXPECT_FALSE(wk);
    EXPECT_FALSE(wp);
    EXPECT_EQ(scene().Find("a"), nullptr);
    // The Destroyer is the only component left; the Probe went with its object.
    EXPECT_EQ(scene().ComponentCount(), 1u);
}

// With steps of 0.1 a delay of 0.25 is passed at 0.3, so frame 3 releases the object. As a float,
// 0.3f is slightly more than 0.3, yet frame 3 is expected there too: rounding must not push the
// release to frame 4. A zero delay still waits for the end of the first frame.
TEST_F(Core, DelayedDestroyHappensOnTheFirstFrameAtOrAfterTheDelay) {
    struct Case {
        float delay;
        double step;
        int frame;  // frame at whose end it is released
    };
    for (Case c :
         {Case{0.1f, 0.1, 1}, Case{0.3f, 0.1, 3}, Case{0.25f, 0.1, 3}, Case{0.5f, 1.0 / 60, 30}, Case{0.0f, 0.1, 1}}) {
        Engine e;
        GameObject* g = e.scene()->CreateObject("g");
        Weak<GameObject> w(g);
        Destroy(g, c.delay);
        int frames = 0;
        // The limit of 100 ends the loop if the object is never released, so such a failure shows
        // up as a wrong count and not as a hang.
        while (w && frames < 100) {
            e.Step(c.step);
            ++frames;
        }
        EXPECT_EQ(frames, c.frame) << "delay " << c.delay;
    }
}

// A second Destroy on the same component must not deliver OnDestroy twice. The 5 second delay on
// the owner has not run out after one step of 0.1, so the object and its other component p2
// remain.
TEST_F(Core, DestroyingAComponentAloneAndTwice) {
    GameObject* a = scene().CreateObject("a");
    Probe* p1 = Add(a, "p1");
    Add(a, "p2");
    Take();
    Destroy(p1);
    Destroy(p1);
    Destroy(a, 5.0f);  // later
    engine.Step(0.1);
    Log got = Take();
    EXPECT_EQ(std::count(got.begin(), got.end(), "p1.OnDestroy"), 1);
    EXPECT_EQ(a->components().size(), 1u);
    EXPECT_TRUE(a->IsAlive());
}

TEST_F(Core, SceneLoadOrder) {
    // Update logging is off for these probes, so the compared logs hold only lifecycle and loading
    // entries.
    engine.RegisterScene(0, [&](Scene& s) { Add(s.CreateObject("old"), "old")->logUpdates = false; });
    engine.RegisterScene(1, [&](Scene& s) {
        GameObject* g = s.CreateObject("new");
        Add(g, "new")->logUpdates = false;
        Add(g->CreateChild("kid"), "kid")->logUpdates = false;
        log.push_back("built");
    });
    engine.sceneLoaded.Subscribe([&](int i) { log.push_back("sceneLoaded " + std::to_string(i)); });
    engine.LoadScene(0);
    engine.Step(0.1);
    Take();
    // Asked for during a frame: happens when the frame is over.
    struct Loader : Component {
        void Update() override {
            // Only a request: the old scene must stay intact while its Update walk is running.
            // Once the frame is over, the old objects are disabled and destroyed first, then the
            // new scene is built, woken and announced through sceneLoaded.
            Engine::current()->LoadScene(1);
            Destroy(gameObject());
        }
    };
    engine.scene()->CreateObject("loader")->AddComponent<Loader>();
    engine.Step(0.1);
    EXPECT_EQ(Take(), (Log{"old.OnDisable", "old.OnDestroy", "built", "new.Awake", "new.OnEnable", "kid.Awake",
                           "kid.OnEnable", "sceneLoaded 1"}));
    EXPECT_EQ(engine.scene()->buildIndex(), 1);
    EXPECT_EQ(engine.scene()->Find("old"), nullptr);
    // Start is not part of loading. The new components get it in the first frame after the load.
    engine.Step(0.1);
    EXPECT_EQ(Take(), (Log{"new.Start", "kid.Start"}));
}

TEST_F(Core, ApplicationPauseAndQuitReachActiveComponents) {
    Add(scene().CreateObject("on"), "on")->logUpdates = false;
    GameObject* off = scene().CreateObject("off");
    Add(off, "off");
    off->SetActive(false);
    Take();
    engine.Pause(true);
    engine.Pause(false);
    engine.Quit();
    engine.Quit();  // once only
    // Pause and resume skip the inactive object, but quit reaches it as well. Its component was
    // already awake, having been added before the object was switched off.
    EXPECT_EQ(Take(), (Log{"on.Pause", "on.Resume", "on.Quit", "off.Quit"}));
    EXPECT_TRUE(engine.quitRequested());
}

// What the game writes on pause and quit is forced onto the device after the objects have saved.
class SavesOnPause : public Component {
  public:
    MemoryStore* store = nullptr;
    std::vector<size_t> flushesSeen;
    void OnApplicationPause(bool paused) override {
        // Resuming saves nothing and records nothing, so flushesSeen gets one entry per real pause
        // or quit.
        if (!paused) return;
        store->Set("Dt_", "paused");
        flushesSeen.push_back(store->FlushCount());
    }
    void OnApplicationQuit() override {
        store->Set("Dt_", "quit");
        flushesSeen.push_back(store->FlushCount());
    }
};

TEST_F(Core, PauseAndQuitFlushTheSaveStoreAfterTheObjectsSaved) {
    MemoryStore store;
    engine.app().saveStore = &store;
    auto* saver = scene().CreateObject("saver")->AddComponent<SavesOnPause>();
    saver->store = &store;
    engine.Pause(true);
    engine.Pause(true);  // already paused: no second notification, no second flush
    EXPECT_EQ(store.FlushCount(), 1u);
    engine.Pause(false);
    EXPECT_EQ(store.FlushCount(), 1u);
    engine.Quit();
    // Each entry is the flush count at the moment of the notification. It is 0 during the pause
    // and 1 during the quit, so the flush for each comes only after the components have written
    // their data.
    EXPECT_EQ(saver->flushesSeen, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(store.FlushCount(), 2u);
    // The store is local to this test and is destroyed before the fixture's engine, so the engine
    // must let go of it first.
    engine.app().saveStore = nullptr;
}

// Components without an Update of their own leave the per-frame lists; the ones that update keep
// their creation order however many still ones come and go around them.
class Still : public Component {};

TEST_F(Core, UpdatesKeepTheirOrderWhileStillComponentsComeAndGo) {
    std::vector<GameObject*> still;
    Add(scene().CreateObject("a"), "a");
    for (int i = 0; i < 300; ++i) still.push_back(scene().CreateObject("s")), still.back()->AddComponent<Still>();
    Add(scene().CreateObject("b"), "b");
    for (int i = 0; i < 300; ++i) still.push_back(scene().CreateObject("s")), still.back()->AddComponent<Still>();
    engine.Step(0.1);
    Take();
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 100; ++i) scene().CreateObject("s")->AddComponent<Still>();
        // Takes from the back, so three frames of 100 remove exactly the 300 objects made after b.
        // The 300 between a and b stay, and the newly created ones are not tracked here.
        for (int i = 0; i < 100 && !still.empty(); ++i) {
            Destroy(still.back());
            still.pop_back();
        }
        engine.Step(0.1);
        EXPECT_EQ(Take(), (Log{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"})) << frame;
    }
    Add(scene().CreateObject("c"), "c");
    engine.Step(0.1);
    // Nothing was taken from the log since c was added, so its Awake and OnEnable lead. It was
    // created last and updates last.
    EXPECT_EQ(Take(), (Log{"c.Awake", "c.OnEnable", "c.Start", "a.Update", "b.Update", "c.Update", "a.LateUpdate",
                           "b.LateUpdate", "c.LateUpdate"}));
}

// What counts is when a component was added, not when its object was created. Object b is older,
// yet the component on a that was added first runs first, and a's two components are separated by
// b's.
TEST_F(Core, CreationOrderDecidesUpdateOrderAcrossObjects) {
    GameObject* b = scene().CreateObject("b");
    GameObject* a = scene().CreateObject("a");
    Add(a, "first");
    Add(b, "second");
    Add(a, "third");
    Take();
    engine.Step(0.1);
    Log got = Take();
    Log updates;
    for (auto& s : got)
        if (s.find(".Update") != std::string::npos) updates.push_back(s);
    EXPECT_EQ(updates, (Log{"first.Update", "second.Update", "third.Update"}));
}

// Only enabled components are walked each frame; switching one off and on again must bring it
// back at its creation place, and switching during the walk must act as if nothing had left.
Log UpdatesIn(const Log& got) {
    // LateUpdate lines do not match the filter, because their dot stands before "Late" and not
    // directly before "Update".
    Log u;
    for (auto& s : got)
        if (s.find(".Update") != std::string::npos) u.push_back(s);
    return u;
}

TEST_F(Core, ComponentsSwitchedOffAndOnKeepTheirCreationPlace) {
    const Log all{"p0.Update", "p1.Update", "p2.Update", "p3.Update"};
    struct Case {
        const char* name;
        std::function<void(std::vector<Probe*>&)> between;  // between two frames
        Log want, next;                                     // that frame's updates, the next one's
    };
    const std::vector<Case> cases = {
        {"off and on again", [](auto& p) { p[1]->SetEnabled(false), p[1]->SetEnabled(true); }, all, all},
        {"object off and on",
         [](auto& p) { p[2]->gameObject()->SetActive(false), p[2]->gameObject()->SetActive(true); }, all, all},
        {"off",
         [](auto& p) { p[0]->SetEnabled(false); },
         {"p1.Update", "p2.Update", "p3.Update"},
         {"p1.Update", "p2.Update", "p3.Update"}},
        // p0 switches p3 on during the walk: p3's place is still ahead, it runs this frame.
        {"on ahead during the walk",
         [](auto& p) {
             // p3 is already off when the frame begins, so it can appear in that frame's updates
             // only if the walk notices the change made from p0.
             p[3]->SetEnabled(false);
             p[0]->onUpdate = [q = p[3]](Probe& self) {
                 self.onUpdate = nullptr;
                 q->SetEnabled(true);
             };
         },
         all, all},
        // p2 switches p0 on during the walk: p0's place is behind, it runs from the next frame.
        {"on behind during the walk",
         [](auto& p) {
             p[0]->SetEnabled(false);
             p[2]->onUpdate = [q = p[0]](Probe& self) {
                 self.onUpdate = nullptr;
                 q->SetEnabled(true);
             };
         },
         {"p1.Update", "p2.Update", "p3.Update"},
         all},
        {"off ahead during the walk",
         [](auto& p) {
             // p2 is switched off before the walk gets to it, so it is left out of this same frame
             // as well as the next.
             p[1]->onUpdate = [q = p[2]](Probe& self) {
                 self.onUpdate = nullptr;
                 q->SetEnabled(false);
             };
         },
         {"p0.Update", "p1.Update", "p3.Update"},
         {"p0.Update", "p1.Update", "p3.Update"}},
        // Switched off and on by an earlier one in the same walk: once, at its place.
        {"off and on during the walk",
         [](auto& p) {
             p[0]->onUpdate = [q = p[2]](Probe& self) {
                 self.onUpdate = nullptr;
                 q->SetEnabled(false);
                 q->SetEnabled(true);
             };
         },
         all, all},
    };
    for (const Case& c : cases) {
        Log got;  // outlives the engine, which still reports while it goes
        Engine e;
        std::vector<Probe*> p;
        for (int i = 0; i < 4; ++i)
            p.push_back(e.scene()->CreateObject("o")->AddComponent<Probe>(&got, "p" + std::to_string(i)));
        // This first frame gets the Start calls done and puts all four probes into the walk. Its
        // log is dropped so that only frames after the change are compared.
        e.Step(0.1);
        got.clear();
        c.between(p);
        e.Step(0.1);
        EXPECT_EQ(UpdatesIn(got), c.want) << c.name;
        got.clear();
        e.Step(0.1);
        EXPECT_EQ(UpdatesIn(got), c.next) << c.name << ", next frame";
    }
}

// One never switched on before joins the walk behind the running one: the walk neither repeats
// the running one nor skips the next.
TEST_F(Core, SwitchedOnForTheFirstTimeBehindTheWalk) {
    GameObject* first = scene().CreateObject("first");
    // Must come before Add: p0 is then created earliest but has not been woken or walked.
    // Switching it on later puts it ahead of p1, which is running at that moment.
    first->SetActive(false);
    Add(first, "p0");
    Probe* p1 = Add(scene().CreateObject("o"), "p1");
    Add(scene().CreateObject("o"), "p2");
    engine.Step(0.1);
    Take();
    p1->onUpdate = [first](Probe& self) {
        self.onUpdate = nullptr;
        first->SetActive(true);
    };
    engine.Step(0.1);
    // If p0's arrival shifted the walk, p1 could run twice or p2 be missed. Each runs once, and p0
    // begins in the next frame at the front.
    EXPECT_EQ(UpdatesIn(Take()), (Log{"p1.Update", "p2.Update"}));
    engine.Step(0.1);
    EXPECT_EQ(UpdatesIn(Take()), (Log{"p0.Update", "p1.Update", "p2.Update"}));
}

// Many switched off at once leave the walk tidied up; switched back on in any order, each one
// still updates at its creation place.
TEST_F(Core, ManySwitchedOffComeBackInCreationOrder) {
    std::vector<Probe*> p;
    for (int i = 0; i < 300; ++i) {
        p.push_back(Add(scene().CreateObject("o"), "p" + std::to_string(i)));
        // Only three of the 300 write update lines, which keeps the expected logs short. One more
        // is switched on near the end.
        p.back()->logUpdates = i == 0 || i == 99 || i == 200;
    }
    engine.Step(0.1);
    for (int i = 0; i < 300; ++i)
        if (i % 3) p[size_t(i)]->gameObject()->SetActive(false);
    // The loop above switched off the 200 objects whose index is not a multiple of 3. Objects 0
    // and 99 stayed on, and 200 went off. Disabling components 0 and 200 as well leaves p99 as the
    // only one that still logs.
    p[0]->SetEnabled(false);
    p[200]->SetEnabled(false);
    engine.Step(0.1);
    Take();
    engine.Step(0.1);
    EXPECT_EQ(UpdatesIn(Take()), (Log{"p99.Update"}));
    // Not enough by itself, since the object of p200 is still inactive. It updates again only
    // after the loop below switches that object on.
    p[200]->SetEnabled(true);
    // Goes from last to first, against creation order, so the expected order cannot come from the
    // order of switching on.
    for (int i = 299; i >= 0; --i) p[size_t(i)]->gameObject()->SetActive(true);
    p[0]->SetEnabled(true);
    p[size_t(50)]->logUpdates = true;  // one of those switched off with its object
    engine.Step(0.1);
    EXPECT_EQ(UpdatesIn(Take()), (Log{"p0.Update", "p50.Update", "p99.Update", "p200.Update"}));
}

}  // namespace
}  // namespace eng
