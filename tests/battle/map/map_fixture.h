#pragma once
// A real battle map from its template, stepped frame by frame with a fixed step and seed, and
// small stand-in battle objects for the kinds that live in other folders.
#include <map>
#include <string>
#include <vector>

#include "battle/map/map_scene.h"
#include "battle/map/o_map.h"
#include "battle/units/battle_obj_base.h"

namespace map_test {

/// An effect stand-in: counts its steps and what it was told.
class TestEff : public BattleObjBase {
  BUNKER_COMPONENT(TestEff)
public:
  static void DescribeFields(auto& f) { BattleObjBase::DescribeFields(f); }
  int steps = 0;
  float lastDelta = -1.0f;
  int setups = 0;
  int ends = 0;
  EEffName name = EEffName::End;
  EElement ele = EElement::None;
  int unitNo = -99;
  int quality = -1;
  /// Runs at its step (a test's hook).
  std::function<void(TestEff&)> onStep;
  void SetEffIdentity(EEffName n, EElement e, int u) override {
    name = n;
    ele = e;
    unitNo = u;
  }
  void SetQuality(int q) override { quality = q; }
  void SetData(const Args& args) override {
    BattleObjBase::SetData(args);
    ++setups;
    steps = 0;
  }
  void OnEnd() override {
    if (IsPlay) ++ends;
    BattleObjBase::OnEnd();
  }
  void Proc(float dt, float run) override {
    ++steps;
    lastDelta = dt;
    if (onStep) onStep(*this);
    BattleObjBase::Proc(dt, run);
  }
};

/// An enemy stand-in: hidden enemies are no search targets unless the searcher sees them.
class TestEnemy : public BattleObjBase {
  BUNKER_COMPONENT(TestEnemy)
public:
  static void DescribeFields(auto& f) { BattleObjBase::DescribeFields(f); }
  bool hidden = false;
  int kind = 0;
  int steps = 0;
  bool immune = false;
  bool IsSearchTarget(bool isstealth) const override { return IsPlay && !IsDie() && (isstealth || !hidden); }
  bool IsImmuneBuff(EBuffType, bool) override { return immune; }
  int GetUnitIdx() const override { return kind; }
  void SetData(const Args& args) override {
    BattleObjBase::SetData(args);
    HP = MaxHP = 100.0f;
    UsePosScale();
  }
  void Proc(float dt, float run) override {
    ++steps;
    BattleObjBase::Proc(dt, run);
  }
};

/// A hero stand-in.
class TestUnit : public BattleObjBase {
  BUNKER_COMPONENT(TestUnit)
public:
  int idx = 0;
  int clicks = 0;
  int playerPosArg = -1;
  static void DescribeFields(auto& f) {
    BattleObjBase::DescribeFields(f);
    f.Field("idx", &TestUnit::idx);
  }
  int GetUnitIdx() const override { return idx; }
  void SetData(const Args& args) override {
    BattleObjBase::SetData(args);
    if (!args.empty()) playerPosArg = std::any_cast<int>(args[0]);
  }
  void OnClick() override { ++clicks; }
};

/// The map "World/Map/1_Map" under a 32-unit-high camera of aspect 9:16, initialised, with a
/// passive bunker set up at the origin.
struct MapFixture : MapScene {
  explicit MapFixture(std::map<std::string, std::string> extraTemplates = {});

  /// An enemy stand-in listed on the map at pos with a circle body of diameter size.
  TestEnemy* AddEnemy(engine::Vec3 pos, float size = 0.5f, bool play = true);

  BattleObjBase* bunker = nullptr;
};

/// Templates of the stand-ins: "World/Eff/<name>" with TestEff for the given names,
/// "World/Enemy/<idx>_Enemy" with TestEnemy, "World/Unit/<idx>_Unit" with TestUnit.
std::map<std::string, std::string> StandInTemplates(const std::vector<std::string>& effs, const std::vector<int>& enemies,
                                                    const std::vector<int>& units);

}  // namespace map_test
