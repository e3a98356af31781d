/*
 * Drives an engine by hand, step by step, and checks which component callbacks run, in what order
 * and on which objects. Recorder and Toggler append to the vector gLog points at; the fixture aims
 * it at its own log in SetUp, and a test reads and empties that log with TakeLog after a step or a
 * state change. Other tests keep counts in component fields or check what Find, IsAlive and
 * GetComponent return. The expected sequences depend on the frame length, because a fixed tick
 * runs for each 0.02 s of scaled time that has passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

using namespace vk::engine;

namespace {

// Borrowed pointer to the running fixture's log, null outside LifecycleTest tests. Components
// write through it without knowing the fixture, and skip the write when it is null.
std::vector<std::string>* gLog = nullptr;

struct Recorder : Component {
  std::string id;
  explicit Recorder(std::string i) : id(std::move(i)) {}
  // Entries have the form "id:callback", so one log shows the order across several objects.
  void Note(const char* what) {
    if (gLog) gLog->push_back(id + ":" + what);
  }
  void OnCreate() override { Note("OnCreate"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnFirstFrame() override { Note("OnFirstFrame"); }
  void FixedTick() override { Note("FixedTick"); }
  void Tick() override { Note("Tick"); }
  void AfterTick() override { Note("AfterTick"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnAppPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnAppFocus(bool f) override { Note(f ? "Focus" : "Blur"); }
  void OnAppQuit() override { Note("Quit"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // The engine member is already built when SetUp runs, so anything logged counts from here on.
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
  // Hands over the entries so far and leaves the log empty, so each check covers just what
  // happened since the previous one. Calling it without using the result discards setup noise.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
  std::vector<std::string> log;
  Engine engine{7};
};

TEST_F(LifecycleTest, FirstFrameRunsFirstFrameFixedTickAfterTickInOrder) {
  auto* obj = engine.CreateObject("a");
  obj->AddComponent<Recorder>("a");
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:OnCreate", "a:OnEnable"}));

  // 0.04 s of scaled time holds exactly two fixed steps.
  engine.Step(0.04);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:OnFirstFrame", "a:FixedTick", "a:FixedTick",
                                                 "a:Tick", "a:AfterTick"}));
  // The clock moves from 0.04 to about 0.057 s, short of the third fixed step at 0.06, so this
  // frame has no FixedTick. OnFirstFrame does not come back either.
  engine.Step(1.0 / 60);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:Tick", "a:AfterTick"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  auto* obj = engine.CreateObject("a");
  // Deactivation must come before AddComponent: on an active object OnCreate and OnEnable run
  // inside AddComponent, as the test above shows.
  obj->SetActive(false);
  obj->AddComponent<Recorder>("a");
  engine.Step(1.0 / 60);
  EXPECT_TRUE(TakeLog().empty());

  obj->SetActive(true);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:OnCreate", "a:OnEnable"}));
  // Switched off before any frame has run with it active, so OnFirstFrame is still owed. It
  // arrives in the step after the next activation, while OnCreate is not repeated.
  obj->SetActive(false);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:OnDisable"}));
  obj->SetActive(true);
  engine.Step(1.0 / 60);  // the second frame of 1/60 s crosses the first 0.02 s fixed step
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:OnEnable", "a:OnFirstFrame", "a:FixedTick",
                                                 "a:Tick", "a:AfterTick"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndDisabledComponentsSkipUpdate) {
  auto* parent = engine.CreateObject("p");
  auto* child = engine.CreateObject("c", parent->transform);
  auto* rec = child->AddComponent<Recorder>("c");
  engine.Step(1.0 / 60);
  TakeLog();

  parent->SetActive(false);
  // The child's own flag stays true; it is inactive only through its parent, so reactivating the
  // parent is enough to wake it.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"c:OnDisable"}));
  parent->SetActive(true);
  // The parent's return logs c:OnEnable at once and this call logs c:OnDisable. The step that
  // follows adds nothing, which shows that a disabled component gets no ticks.
  rec->SetEnabled(false);
  engine.Step(1.0 / 60);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"c:OnEnable", "c:OnDisable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndDelayedDestroyWaits) {
  auto* a = engine.CreateObject("a");
  a->AddComponent<Recorder>("a");
  auto* b = engine.CreateObject("b");
  b->AddComponent<Recorder>("b");
  // The ids are copied while the objects exist, because a and b must not be dereferenced once the
  // engine has freed them.
  const uint64_t aId = a->id, bId = b->id;
  engine.Step(1.0 / 60);
  TakeLog();

  engine.Destroy(a);
  engine.Destroy(b, 0.5f);
  // Destroy only marks the object; it is gone after the next step, and a:OnDestroy is the last
  // entry of that frame, behind the ticks.
  EXPECT_TRUE(engine.IsAlive(aId));
  engine.Step(1.0 / 60);
  EXPECT_FALSE(engine.IsAlive(aId));
  EXPECT_TRUE(engine.IsAlive(bId));
  const auto first = TakeLog();
  EXPECT_EQ(first.back(), "a:OnDestroy");

  // The delay was requested at 1/60 s, so it ends near 0.517 s. One frame plus this half second
  // brings the clock to about 0.533 s, past that point.
  engine.StepSeconds(0.5);
  EXPECT_FALSE(engine.IsAlive(bId));
}

TEST_F(LifecycleTest, DestroyTakesChildrenAndNotifiesListeners) {
  auto* parent = engine.CreateObject("p");
  auto* child = engine.CreateObject("c", parent->transform);
  child->AddComponent<Recorder>("c");
  std::vector<std::string> freed;
  // The listener is called for each destroyed object while its name is still readable. The
  // expected order is parent first, then child.
  engine.AddDestroyListener([&](GameObject& o) { freed.push_back(o.name); });
  const uint64_t childId = child->id;
  engine.Destroy(parent);
  engine.Step(1.0 / 60);
  EXPECT_FALSE(engine.IsAlive(childId));
  EXPECT_EQ(freed, (std::vector<std::string>{"p", "c"}));
}

TEST_F(LifecycleTest, AppEventsReachCreatedComponentsOfActiveObjects) {
  engine.CreateObject("a")->AddComponent<Recorder>("a");
  auto* off = engine.CreateObject("off");
  off->SetActive(false);
  off->AddComponent<Recorder>("off");
  // No step has run, so the events below reach a component that was created but has not had its
  // first frame. The component on "off" was never created and hears nothing.
  TakeLog();
  engine.SendPause(true);
  engine.SendFocus(false);
  engine.SendQuit();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:Pause", "a:Blur", "a:Quit"}));
}

TEST_F(LifecycleTest, TemplatesBuildInactiveSoOnCreateSeesFields) {
  struct Configured : Component {
    int value = 0;
    // Starts at -1 to tell the failures apart: -1 means OnCreate never ran, 0 means it ran before
    // the template set value, and 42 is the wanted order.
    int seenAtCreate = -1;
    void OnCreate() override { seenAtCreate = value; }
  };
  // The builder runs for each Instantiate and fills in a new root. Because OnCreate is held back
  // until the builder has returned, fields set after AddComponent are already visible to it.
  engine.RegisterTemplate("Coin", {[](GameObject& root) {
                            auto* c = root.AddComponent<Configured>();
                            c->value = 42;
                            GameObject::Create("shine", root.transform);
                          }});
  auto* parent = engine.CreateObject("panel");
  parent->transform->SetLocalPosition({100, 0, 0});
  GameObject* a = engine.Instantiate("Coin", parent->transform);
  GameObject* b = engine.Instantiate("Coin");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetComponent<Configured>()->seenAtCreate, 42);
  EXPECT_EQ(a->transform->Parent(), parent->transform);
  // The instance has no local offset, so its world position is the panel's own {100, 0, 0}.
  EXPECT_EQ(a->transform->Position(), (Vector3{100, 0, 0}));
  EXPECT_NE(a->transform->Find("shine"), nullptr);
  EXPECT_EQ(engine.Instantiate("Missing"), nullptr);
}

TEST_F(LifecycleTest, FindSeesActiveObjectsByNameAndPathAndTag) {
  auto* row = engine.CreateObject("Row_3_-1");
  auto* bt = engine.CreateObject("upgrade_bt", row->transform);
  auto* other = engine.CreateObject("Row_4_-1");
  engine.CreateObject("upgrade_bt", other->transform);
  bt->tag = "Player";

  EXPECT_EQ(engine.Find("Row_3_-1/upgrade_bt"), bt);
  EXPECT_EQ(engine.Find("upgrade_bt"), bt);  // first in hierarchy order
  EXPECT_EQ(engine.FindWithTag("Player"), bt);
  EXPECT_EQ(engine.Find("Row_3_-1/missing"), nullptr);
  // Hiding the row hides the button below it from lookups by path, name and tag, although the
  // button's own flag is untouched.
  row->SetActive(false);
  EXPECT_EQ(engine.Find("Row_3_-1/upgrade_bt"), nullptr);
  // The other row holds an active button of the same name, so the bare name is checked only for
  // not returning the hidden one.
  EXPECT_NE(engine.Find("upgrade_bt"), bt);
  EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
}

TEST_F(LifecycleTest, ScenesLoadAdditivelyAndUnloadWithTheirObjects) {
  engine.RegisterScene("Main", [](Engine& e, Scene&) { e.CreateObject("count_gems_text"); });
  Scene* main = engine.LoadScene("Main", /*additive=*/true);
  ASSERT_NE(main, nullptr);
  // An additive load leaves the previously active scene in place, yet Find still sees the new
  // scene's objects.
  EXPECT_NE(&engine.ActiveScene(), main);
  EXPECT_NE(engine.Find("count_gems_text"), nullptr);
  // Unlike Destroy, the effect is checked without a step: the scene's objects can no longer be
  // found as soon as the call returns.
  EXPECT_TRUE(engine.UnloadScene("Main"));
  EXPECT_EQ(engine.Find("count_gems_text"), nullptr);
  EXPECT_EQ(engine.LoadScene("Nope"), nullptr);
}

}  // namespace

namespace {

TEST(SceneLoadTest, AComponentMayReplaceItsOwnSceneAndNestedLoadsAreRefused) {
  Engine engine;
  struct Loader : Component {
    // This load is not additive, so it replaces the scene that holds this very component while its
    // callback is still on the stack. The engine must keep the object valid until the callback
    // returns.
    void OnFirstFrame() override { gameObject->GetEngine().LoadScene("Main"); }
  };
  int mainBuilt = 0;
  engine.RegisterScene("Loader",
                       [](Engine& e, Scene&) { e.CreateObject("loader")->AddComponent<Loader>(); });
  engine.RegisterScene("Main", [&](Engine& e, Scene&) {
    ++mainBuilt;
    e.CreateObject("count_gems_text");
    EXPECT_EQ(e.LoadScene("Loader"), nullptr);  // refused while Main is being built
  });
  engine.LoadScene("Loader");
  engine.StepFrames(2);  // the loader's OnFirstFrame unloads the scene it lives in (ASan watches)
  EXPECT_EQ(mainBuilt, 1);
  EXPECT_NE(engine.Find("count_gems_text"), nullptr);
  EXPECT_EQ(engine.Find("loader"), nullptr);
  // One scene remains: Main has taken Loader's place, and the refused nested load left nothing
  // behind.
  EXPECT_EQ(engine.Scenes().size(), 1u);
}

TEST(FindTest, PathSkipsAnInactiveNamesakeBeforeAnActiveOne) {
  Engine engine;
  auto* row = engine.CreateObject("Row_0_-1");
  auto* hiddenButton = engine.CreateObject("upgrade_bt", row->transform);
  auto* button = engine.CreateObject("upgrade_bt", row->transform);
  hiddenButton->SetActive(false);
  // The hidden button comes first among the row's children, so a search that stopped at the first
  // matching name would return null here.
  EXPECT_EQ(engine.Find("Row_0_-1/upgrade_bt"), button);
}

}  // namespace

namespace {
// Updates in a shared log and, on a chosen frame, switches another component on or off.
struct Toggler : Component {
  std::string id;
  Component* other = nullptr;
  bool turnOn = false;
  explicit Toggler(std::string i) : id(std::move(i)) {}
  void Tick() override {
    if (gLog) gLog->push_back(id);
    // Acts on the third step only. The entry is logged first, so the component's own turn is
    // recorded before it changes another one.
    if (other && Time::FrameCount() == 3) other->SetEnabled(turnOn);
  }
};
// Overrides a single callback, to check that a class is still called for that step when it has no
// Tick.
struct OnlyLate : Component {
  int lates = 0;
  void AfterTick() override { ++lates; }
};
}  // namespace

TEST_F(LifecycleTest, StepsKeepCreationOrderWhileComponentsComeAndGoMidStep) {
  std::vector<Toggler*> t;
  for (const char* id : {"a", "b", "c", "d", "e"})
    t.push_back(engine.CreateObject(id)->AddComponent<Toggler>(id));
  auto* late = engine.CreateObject("late")->AddComponent<OnlyLate>();
  // On frame 3, a turns d off before d's turn and e turns b (disabled before) back on.
  t[0]->other = t[3];
  t[4]->other = t[1];
  t[4]->turnOn = true;
  engine.StepFrames(2);
  // Done between frames, so b is already off when frame 3 starts and only e's call can bring it
  // back.
  t[1]->SetEnabled(false);
  TakeLog();
  engine.Step(1.0 / 60);
  // d was switched off ahead of its turn and is skipped; b, switched on behind the walk, waits
  // for the next frame, as a walk over every component in creation order would have it.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a", "c", "e"}));
  // The frame count is now 4, so a does not switch d off again and all five run in creation order.
  t[3]->SetEnabled(true);
  engine.Step(1.0 / 60);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // Two frames from StepFrames and two single steps make 4.
  EXPECT_EQ(late->lates, 4) << "a class overriding one step still gets it every frame";

  // A component disabled and enabled again by its own step runs once that frame, not twice.
  struct Flicker : Component {
    int updates = 0;
    void Tick() override {
      ++updates;
      SetEnabled(false);
      SetEnabled(true);
    }
  };
  auto* flicker = engine.CreateObject("f")->AddComponent<Flicker>();
  engine.StepFrames(3);
  EXPECT_EQ(flicker->updates, 3);
}

namespace {

// Lookups remember each class's answer: an interface that sits at an offset inside a class, a
// base asked for after its derived classes, and classes that are not the asked-for type must
// all keep answering as dynamic_cast does, for every object of the class.
struct Sized {
  virtual ~Sized() = default;
  virtual int Size() const = 0;
};
struct Plain : Component {};
struct Panel : Component {
  int width = 0;
};
// Sized is the second base, so a Sized pointer to this object normally differs from its Component
// pointer. A lookup has to apply that offset and cannot just reinterpret the address.
struct WidePanel : Panel, Sized {
  int Size() const override { return width * 2; }
};
struct Label : Component, Sized {
  int Size() const override { return 7; }
};

TEST(ComponentLookupTest, InterfacesBasesAndMissesAnswerPerObject) {
  Engine engine(1);
  GameObject* a = engine.CreateObject("a");
  GameObject* b = engine.CreateObject("b");
  a->AddComponent<Plain>();
  auto* wideA = a->AddComponent<WidePanel>();
  wideA->width = 3;
  b->AddComponent<Label>();
  auto* wideB = b->AddComponent<WidePanel>();
  wideB->width = 5;

  // Expected answers for one object. For a, the width of 3 gives a Size of 6. For b, Label was
  // added before WidePanel, so the first Sized found answers 7 while the Panel lookup still finds
  // width 5.
  struct Case {
    GameObject* obj;
    int sized, panelWidth;
    bool plain;
  };
  for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learnt
    for (const Case& c : {Case{a, 6, 3, true}, Case{b, 7, 5, false}}) {
      Sized* sized = c.obj->GetComponent<Sized>();
      ASSERT_NE(sized, nullptr);
      EXPECT_EQ(sized->Size(), c.sized);
      ASSERT_NE(c.obj->GetComponent<Panel>(), nullptr);
      EXPECT_EQ(c.obj->GetComponent<Panel>()->width, c.panelWidth);
      EXPECT_EQ(c.obj->GetComponent<Plain>() != nullptr, c.plain);
      EXPECT_EQ(c.obj->GetComponent<const WidePanel>(), c.obj == a ? wideA : wideB);
    }
  }
  std::vector<Sized*> all;
  // The search includes b itself and keeps the order in which components were added, so Label
  // comes before WidePanel.
  b->GetComponentsInChildren(all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->Size(), 7);
  EXPECT_EQ(all[1], static_cast<Sized*>(wideB));
}

}  // namespace
