// Scene objects: tree, paths, transforms, components and handles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace {

struct Marker : engine::Component {
  BUNKER_COMPONENT(Marker)
public:
  int value = 0;
};
struct OtherMarker : engine::Component {
  BUNKER_COMPONENT(OtherMarker)
};

void ExpectNear(engine::Vec3 a, engine::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The smallest world: one object with one component, stepped a few frames.
TEST(Object, HelloWorld) {
  engine::Engine engine;
  engine::Object* hero = engine.CreateObject("Hero");
  auto* marker = hero->AddComponent<Marker>();
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_EQ(hero->GetComponent<Marker>(), marker);
  EXPECT_EQ(engine.GetTime().FrameCount(), 10);
  EXPECT_NEAR(engine.GetTime().GameTime(), 10.0 / 60.0, 1e-6);
  EXPECT_EQ(engine.ValidateTree(), "");
}

TEST(Object, FindsByPathIncludingInactiveAndDuplicateNames) {
  engine::Engine engine;
  engine::Object* canvas = engine.CreateObject("Canvas");
  engine::Object* topA = engine.CreateObject("Top", canvas);
  engine::Object* topB = engine.CreateObject("Top", canvas);
  engine::Object* button = engine.CreateObject("BtnStart", topB);
  (void)topA;
  EXPECT_EQ(canvas->Find("Top/BtnStart"), button);  // second "Top" holds it
  EXPECT_EQ(engine.Find("Canvas/Top/BtnStart"), button);
  EXPECT_EQ(engine.Find("/Canvas/Top/BtnStart"), button);
  EXPECT_EQ(canvas->Find(""), canvas);
  EXPECT_EQ(engine.Find("Canvas/Top/Missing"), nullptr);
  EXPECT_EQ(button->Path(), "Canvas/Top/BtnStart");

  topB->SetActive(false);
  EXPECT_EQ(engine.Find("Canvas/Top/BtnStart"), nullptr);
  EXPECT_EQ(engine.Find("Canvas/Top/BtnStart", true), button);
  EXPECT_EQ(canvas->Find("Top/BtnStart"), button);  // relative finds include inactive ones
  EXPECT_FALSE(button->ActiveInHierarchy());
  EXPECT_TRUE(button->ActiveSelf());
}

TEST(Object, SiblingIndexFirstLastAndAt) {
  engine::Engine engine;
  engine::Object* list = engine.CreateObject("List");
  engine::Object* a = engine.CreateObject("A", list);
  engine::Object* b = engine.CreateObject("B", list);
  engine::Object* c = engine.CreateObject("C", list);
  c->SetAsFirstSibling();
  EXPECT_EQ(list->GetChild(0), c);
  a->SetAsLastSibling();
  EXPECT_EQ(list->GetChild(2), a);
  EXPECT_EQ(b->SiblingIndex(), 1);
  b->SetSiblingIndex(99);
  EXPECT_EQ(b->SiblingIndex(), 2);
  EXPECT_EQ(list->FindChild("C"), c);
  EXPECT_EQ(list->GetChild(3), nullptr);
}

TEST(Object, TransformsPointsThroughRotatedMirroredParents) {
  engine::Engine engine;
  engine::Object* parent = engine.CreateObject("Parent");
  parent->SetLocalPosition({10.0f, 5.0f, 0.0f});
  parent->SetLocalRotation(90.0f);  // counter-clockwise: +x turns to +y
  parent->SetLocalScale({2.0f, 2.0f, 1.0f});
  engine::Object* child = engine.CreateObject("Child", parent);
  child->SetLocalPosition({1.0f, 0.0f, 0.0f});
  EXPECT_EQ(child->Position(), (engine::Vec3{10.0f, 7.0f, 0.0f}));
  EXPECT_EQ(parent->Up(), (engine::Vec3{-1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(child->LossyScale(), (engine::Vec3{2.0f, 2.0f, 1.0f}));
  ExpectNear(parent->InverseTransformPoint(child->Position()), {1.0f, 0.0f, 0.0f});

  // Facing: x = -1 mirrors the children across the parent's y axis.
  parent->SetLocalRotation(0.0f);
  parent->SetLocalScale({-1.0f, 1.0f, 1.0f});
  EXPECT_EQ(child->Position(), (engine::Vec3{9.0f, 5.0f, 0.0f}));
  EXPECT_EQ(child->LossyScale(), (engine::Vec3{-1.0f, 1.0f, 1.0f}));

  child->SetPosition({0.0f, 0.0f, 3.0f});
  ExpectNear(child->LocalPosition(), {10.0f, -5.0f, 3.0f});
  ExpectNear(parent->TransformPoint(child->LocalPosition()), {0.0f, 0.0f, 3.0f});
}

// Chains of turned, mirrored, scaled levels map points as the levels applied one after another
// from the object up to its root would; a turn past a full circle either way maps exactly as the
// same turn brought within one.
TEST(Object, TurnedChainsMapPointsLevelByLevel) {
  struct Case {
    const char* name;
    int depth;
    float turn;     // of every other level, degrees (the ones between turn back by half of it)
    float reduced;  // the same turn within a circle
  };
  const Case cases[] = {
      {"a root alone", 1, 30.0f, 30.0f},        {"two levels", 2, -45.0f, -45.0f},
      {"deep, small turns", 17, 12.5f, 12.5f},  {"deep, unturned", 33, 0.0f, 0.0f},
      {"past a circle", 5, 400.0f, 40.0f},      {"two circles and more", 4, 725.0f, 5.0f},
      {"below minus a circle", 5, -370.0f, -10.0f}, {"quarter turns past a circle", 6, -450.0f, -90.0f},
      {"just within a circle", 3, 359.5f, 359.5f},
  };
  const engine::Vec3 local{0.3f, -0.7f, 2.0f};
  // Builds the chain with the given turn and gives back its last level.
  const auto build = [](engine::Engine& engine, int depth, float turn) {
    engine::Object* last = nullptr;
    for (int i = 0; i < depth; ++i) {
      last = engine.CreateObject("L" + std::to_string(i), last);
      last->SetLocalPosition({0.25f * static_cast<float>(i % 3) - 0.2f, 0.1f * static_cast<float>(i % 4), 0.5f});
      last->SetLocalRotation(i % 2 == 0 ? turn : -0.5f * turn);
      last->SetLocalScale({i % 5 == 3 ? -1.0f : 1.0f + 0.01f * static_cast<float>(i % 3), 0.99f, 1.0f});
    }
    return last;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    engine::Object* last = build(engine, c.depth, c.turn);
    // Level by level, in double: scale, turn, move, from the last level up to the root.
    double x = local.x;
    double y = local.y;
    double z = local.z;
    for (const engine::Object* o = last; o != nullptr; o = o->Parent()) {
      const double r = static_cast<double>(o->LocalRotation()) * 3.14159265358979323846 / 180.0;
      const double sx = x * o->LocalScale().x;
      const double sy = y * o->LocalScale().y;
      x = std::cos(r) * sx - std::sin(r) * sy + o->LocalPosition().x;
      y = std::sin(r) * sx + std::cos(r) * sy + o->LocalPosition().y;
      z = z * o->LocalScale().z + o->LocalPosition().z;
    }
    const engine::Vec3 world = last->TransformPoint(local);
    ExpectNear(world, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    ExpectNear(last->InverseTransformPoint(world), local);
    // A child's world position is its parent's mapping of its local position.
    engine::Object* leaf = engine.CreateObject("Leaf", last);
    leaf->SetLocalPosition(local);
    EXPECT_EQ(leaf->Position(), world);
    // One level of the full turn against one of the turn within a circle (the halved turns
    // between are not whole circles apart).
    if (c.turn == c.reduced) continue;
    engine::Engine other;
    engine::Object* root = build(other, 1, c.reduced);
    EXPECT_EQ(root->TransformPoint(local), build(engine, 1, c.turn)->TransformPoint(local));
  }
}

TEST(Object, SetParentKeepsWorldPlaceOrLocalValues) {
  engine::Engine engine;
  engine::Object* a = engine.CreateObject("A");
  a->SetLocalPosition({4.0f, 0.0f, 0.0f});
  a->SetLocalRotation(30.0f);
  a->SetLocalScale({2.0f, 2.0f, 1.0f});
  engine::Object* item = engine.CreateObject("Item");
  item->SetLocalPosition({5.0f, 6.0f, 0.0f});
  item->SetLocalRotation(45.0f);

  item->SetParent(a, true);
  ExpectNear(item->Position(), {5.0f, 6.0f, 0.0f});
  EXPECT_NEAR(item->Rotation(), 45.0f, 1e-4f);
  ExpectNear(item->LossyScale(), {1.0f, 1.0f, 1.0f});
  EXPECT_NEAR(item->LocalRotation(), 15.0f, 1e-4f);
  ExpectNear(item->LocalScale(), {0.5f, 0.5f, 1.0f});

  engine::Object* b = engine.CreateObject("B");
  b->SetLocalPosition({100.0f, 0.0f, 0.0f});
  const engine::Vec3 local = item->LocalPosition();
  item->SetParent(b, false);
  EXPECT_EQ(item->LocalPosition(), local);
  ExpectNear(item->Position(), b->TransformPoint(local));

  item->SetParent(nullptr, true);
  EXPECT_EQ(item->Parent(), nullptr);
  ExpectNear(item->Position(), b->TransformPoint(local));
  EXPECT_EQ(engine.ValidateTree(), "");
}

// The moved mark grows with every write that changes the local transform, and with a change of
// parent; writing the value already held (each way of writing it) leaves it.
TEST(Object, MovedMarkGrowsOnlyWhenTheTransformChanges) {
  engine::Engine engine;
  engine::Object* parent = engine.CreateObject("Parent");
  parent->SetLocalPosition({1.0f, 2.0f, 0.0f});
  parent->SetLocalRotation(90.0f);
  engine::Object* other = engine.CreateObject("Other");
  engine::Object* item = engine.CreateObject("Item", parent);
  item->SetLocalPosition({3.0f, 4.0f, 0.0f});
  item->SetLocalRotation(10.0f);
  item->SetLocalScale({2.0f, 2.0f, 1.0f});
  struct Case {
    const char* what;
    std::function<void()> write;
    bool moves;
  };
  const std::vector<Case> cases = {
      {"same local position", [&] { item->SetLocalPosition(item->LocalPosition()); }, false},
      {"same local rotation", [&] { item->SetLocalRotation(item->LocalRotation()); }, false},
      {"same local scale", [&] { item->SetLocalScale(item->LocalScale()); }, false},
      {"same world position", [&] { item->SetPosition(parent->TransformPoint(item->LocalPosition())); }, false},
      {"same world rotation", [&] { item->SetRotation(item->Rotation()); }, false},
      {"same parent", [&] { item->SetParent(parent, true); }, false},
      {"the parent moves", [&] { parent->SetLocalPosition({7.0f, 7.0f, 0.0f}); }, false},
      {"refused parent", [&] { parent->SetParent(item, true); }, false},
      {"local position", [&] { item->SetLocalPosition({3.0f, 4.5f, 0.0f}); }, true},
      {"local position z only", [&] { item->SetLocalPosition({3.0f, 4.5f, 1.0f}); }, true},
      {"local rotation", [&] { item->SetLocalRotation(11.0f); }, true},
      {"local scale", [&] { item->SetLocalScale({-2.0f, 2.0f, 1.0f}); }, true},
      {"world position", [&] { item->SetPosition({0.0f, 0.0f, 0.0f}); }, true},
      {"world rotation", [&] { item->SetRotation(0.0f); }, true},
      {"translate", [&] { item->Translate({0.25f, 0.0f, 0.0f}); }, true},
      {"new parent, world kept", [&] { item->SetParent(other, true); }, true},
      {"new parent, local kept", [&] { item->SetParent(parent, false); }, true},
      {"becomes a root", [&] { item->SetParent(nullptr, false); }, true},
  };
  for (const Case& c : cases) {
    const std::uint32_t before = item->TransformVersion();
    c.write();
    EXPECT_EQ(item->TransformVersion() != before, c.moves) << c.what;
  }
  // Compared bit for bit: -0 written over 0 counts as a move (a reader copies it once more).
  item->SetLocalRotation(0.0f);
  const std::uint32_t beforeNegativeZero = item->TransformVersion();
  item->SetLocalRotation(-0.0f);
  EXPECT_NE(item->TransformVersion(), beforeNegativeZero);
  EXPECT_EQ(engine.ValidateTree(), "");
}

TEST(Object, RefusesToBecomeItsOwnDescendant) {
  engine::Engine engine;
  engine::Object* a = engine.CreateObject("A");
  engine::Object* b = engine.CreateObject("B", a);
  a->SetParent(b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), a);
  a->SetParent(a);
  EXPECT_EQ(a->Parent(), nullptr);
}

TEST(Object, GetsComponentsOnSelfAndChildren) {
  engine::Engine engine;
  engine::Object* root = engine.CreateObject("Root");
  engine::Object* hidden = engine.CreateObject("Hidden", root);
  engine::Object* shown = engine.CreateObject("Shown", root);
  auto* m1 = root->AddComponent<Marker>();
  auto* m2 = hidden->AddComponent<Marker>();
  auto* m3 = shown->AddComponent<Marker>();
  root->AddComponent<OtherMarker>();
  hidden->SetActive(false);

  EXPECT_EQ(root->GetComponents<Marker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{m1, m3}));
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{m1, m2, m3}));
  EXPECT_EQ(hidden->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(hidden->GetComponentInChildren<Marker>(true), m2);
  EXPECT_EQ(m3->GetComponent<OtherMarker>(), nullptr);
  EXPECT_NE(shown->GetComponentInParent<OtherMarker>(), nullptr);
  EXPECT_EQ(engine.FindFirstObjectOfType<Marker>(), m1);
  EXPECT_EQ(engine.FindObjectsOfType<Marker>(true).size(), 3u);
}

// Kinds for the type-finding walks: more types than a walk keeps answers for, a derived type, a
// component that is not its type's first base, and interfaces reached only by a cross-cast.
template <int N>
struct Tagged : engine::Component {
  BUNKER_COMPONENT(Tagged)
};
struct SubMarker : Marker {
  BUNKER_COMPONENT(SubMarker)
};
struct Shape {
  virtual ~Shape() = default;
  int sides = 4;
};
// Its Component sits behind the Shape: a cast from the component to it moves the address.
struct ShapedMarker : Shape, Marker {
  BUNKER_COMPONENT(ShapedMarker)
};
struct Pinned {
  virtual ~Pinned() = default;
};
struct PinnedTagged : engine::Component, Pinned {
  BUNKER_COMPONENT(PinnedTagged)
};

// What a find must answer: each component cast on its own, depth first.
template <typename T>
void PlainWalk(const engine::Object* o, bool includeInactive, std::vector<T*>& out) {
  if (!includeInactive && !o->ActiveInHierarchy()) return;
  for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
    if (auto* t = dynamic_cast<T*>(o->GetComponentAt(i))) out.push_back(t);
  }
  for (std::size_t i = 0; i < o->ChildCount(); ++i) PlainWalk(o->GetChild(i), includeInactive, out);
}

template <typename T>
void ExpectFindsAsPlainCasts(const engine::Engine& engine, const engine::Object* root, const char* kind) {
  for (const bool includeInactive : {false, true}) {
    SCOPED_TRACE(std::string(kind) + (includeInactive ? ", inactive ones too" : ", active only"));
    std::vector<T*> expected;
    PlainWalk(root, includeInactive, expected);
    T* first = expected.empty() ? nullptr : expected.front();
    EXPECT_EQ(root->GetComponentsInChildren<T>(includeInactive), expected);
    EXPECT_EQ(root->GetComponentInChildren<T>(includeInactive), first);
    EXPECT_EQ(engine.FindObjectsOfType<T>(includeInactive), expected);
    EXPECT_EQ(engine.FindFirstObjectOfType<T>(includeInactive), first);
  }
}

TEST(Object, FindsByTypeAsACastOfEachComponentWould) {
  engine::Engine engine;
  engine::Object* root = engine.CreateObject("Root");
  std::vector<std::function<void(engine::Object*)>> kinds = {
      [](engine::Object* o) { o->AddComponent<Marker>(); },
      [](engine::Object* o) { o->AddComponent<SubMarker>(); },
      [](engine::Object* o) { o->AddComponent<ShapedMarker>(); },
      [](engine::Object* o) { o->AddComponent<PinnedTagged>(); },
      [](engine::Object* o) { o->AddComponent<OtherMarker>(); },
  };
  [&]<int... N>(std::integer_sequence<int, N...>) {
    (kinds.push_back([](engine::Object* o) { o->AddComponent<Tagged<N>>(); }), ...);
  }(std::make_integer_sequence<int, 20>{});
  // Three rounds over every kind, so each type comes back after the others took the walk's slots;
  // every fifth object inactive, with a child of its own.
  engine::Object* parent = root;
  for (std::size_t i = 0; i < 3 * kinds.size(); ++i) {
    engine::Object* o = engine.CreateObject("O" + std::to_string(i), parent);
    kinds[i % kinds.size()](o);
    kinds[(i * 7 + 3) % kinds.size()](o);
    if (i % 5 == 4) {
      o->SetActive(false);
      parent = o;
    } else if (i % 5 == 0) {
      parent = root;
    }
  }

  ExpectFindsAsPlainCasts<Marker>(engine, root, "Marker");
  ExpectFindsAsPlainCasts<SubMarker>(engine, root, "SubMarker");
  ExpectFindsAsPlainCasts<ShapedMarker>(engine, root, "ShapedMarker");
  ExpectFindsAsPlainCasts<Shape>(engine, root, "Shape");
  ExpectFindsAsPlainCasts<Pinned>(engine, root, "Pinned");
  ExpectFindsAsPlainCasts<Tagged<0>>(engine, root, "Tagged<0>");
  ExpectFindsAsPlainCasts<Tagged<19>>(engine, root, "Tagged<19>");
  ExpectFindsAsPlainCasts<engine::Component>(engine, root, "Component");
}

TEST(Object, HandlesTellWhenTheObjectIsGone) {
  engine::Engine engine;
  engine::Object* root = engine.CreateObject("Root");
  engine::Object* child = engine.CreateObject("Child", root);
  auto* marker = child->AddComponent<Marker>();
  engine::Ref<engine::Object> rootRef = root;
  engine::Ref<engine::Object> childRef = child;
  engine::Ref<Marker> markerRef = marker;
  engine::Ref<engine::Component> baseRef = markerRef;

  root->Destroy();
  EXPECT_TRUE(rootRef.IsValid());  // destruction waits for the end of the frame
  EXPECT_TRUE(child->IsDestroying());
  engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(markerRef.Get(), nullptr);
  EXPECT_FALSE(baseRef.IsValid());
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST(Object, DestroyChildrenGoesLastToFirst) {
  struct Recorder : engine::Component {
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override { log->push_back(GetObject()->Name()); }
  };
  std::vector<std::string> log;
  engine::Engine engine;
  engine::Object* list = engine.CreateObject("List");
  for (const char* name : {"A", "B", "C"}) {
    engine.CreateObject(name, list)->AddComponent<Recorder>()->log = &log;
  }
  list->DestroyChildren();
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(list->ChildCount(), 0u);
}

TEST(Object, ValidationRunsTheTreeCheckAndAddedChecks) {
  engine::Engine engine;
  engine::Object* a = engine.CreateObject("A");
  engine.CreateObject("B", a)->AddComponent<Marker>();
  EXPECT_EQ(engine.Validate(), "");
  std::string poolFault;
  engine::HookId id = engine.AddValidator([&] { return poolFault; });
  poolFault = "pool: object listed free twice";
  EXPECT_EQ(engine.Validate(), poolFault);
  engine.RemoveValidator(id);
  EXPECT_EQ(engine.Validate(), "");
}

TEST(Object, RegistryMakesComponentsByName) {
  engine::Engine engine;
  engine.Registry().Register<Marker>();
  engine::Object* o = engine.CreateObject("O");
  engine::Component* c = o->AddComponent("Marker");
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->TypeName(), "Marker");
  EXPECT_EQ(o->GetComponent<Marker>(), c);
  EXPECT_EQ(o->AddComponent("Nope"), nullptr);
  EXPECT_TRUE(engine.Registry().Contains("Marker"));
}

// The frame loop reads an object's and a component's first 64 bytes as one cache line each:
// every way of making them (the engine, a child, a component by type or by name) starts a line.
TEST(Object, ObjectsAndComponentsStartACacheLine) {
  engine::Engine engine;
  engine.Registry().Register<OtherMarker>();
  const auto starts_line = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 64 == 0; };
  for (int i = 0; i < 8; ++i) {
    engine::Object* root = engine.CreateObject("Root");
    engine::Object* child = engine.CreateObject("Child", root);
    EXPECT_TRUE(starts_line(root));
    EXPECT_TRUE(starts_line(child));
    EXPECT_TRUE(starts_line(child->AddComponent<Marker>()));
    EXPECT_TRUE(starts_line(root->AddComponent("OtherMarker")));
  }
}

}  // namespace
