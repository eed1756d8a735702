#pragma once
// The lucky-draw board's three kinds, each its own draw animation: a light running round the
// prize slots (grid), a capsule machine (orb) and a wheel spun to the won slot (roulette). Every
// wait and step ends early once skipping is switched on.
#include <string>
#include <vector>

#include "engine/anim/animator_component.h"
#include "ui/luckydraw/grid_light_path.h"
#include "ui/luckydraw/item_luckydraw_base.h"
#include "ui/luckydraw/roulette_path.h"

class Item_LuckyDraw_GridType : public Item_LuckyDraw_Base {
  BUNKER_COMPONENT(Item_LuckyDraw_GridType)
public:
  engine::Object* Light = nullptr;
  int roundMin = 3;
  int roundMax = 4;
  luckydraw::GridLightParams light;
  float burstTime = 0.5f;
  float nextTime = 0.3f;
  float burstScale = 1.4f;
  float burstUpRatio = 0.4f;

  static void DescribeFields(auto& f) {
    Item_LuckyDraw_Base::DescribeFields(f);
    f.Field("Light", &Item_LuckyDraw_GridType::Light);
    f.Field("roundMin", &Item_LuckyDraw_GridType::roundMin);
    f.Field("roundMax", &Item_LuckyDraw_GridType::roundMax);
    f.Field("burstTime", &Item_LuckyDraw_GridType::burstTime);
    f.Field("nextTime", &Item_LuckyDraw_GridType::nextTime);
  }

  /// The event's target item when it names one, else the ceiling reward.
  std::optional<RewardInfo> GetPickReward() const override;
  /// The slot the light stands on (-1 before any run).
  int GetLightSlot() const { return m_LightSlot; }
  /// Light positions of the last run, in order.
  const std::vector<int>& GetLastRun() const { return m_LastRun; }

protected:
  engine::Routine Play(std::vector<RewardInfo> rewards) override;

private:
  engine::Routine PlayLight(int target);
  void PutLight(int slot);
  int m_LightSlot = -1;
  std::vector<int> m_LastRun;
};

class Item_LuckyDraw_OrbType : public Item_LuckyDraw_Base {
  BUNKER_COMPONENT(Item_LuckyDraw_OrbType)
public:
  /// The machine's animator: `idleAniName` plays at rest; a template naming `playAniName` has
  /// the draw play that state instead of moving the parts below.
  engine::anim::AnimatorComponent* Anim = nullptr;
  int playSound = 1010;
  std::string idleAniName;
  std::string playAniName;
  engine::Object* Fx = nullptr;
  std::vector<engine::Object*> Capsules;
  engine::Object* LeverOne = nullptr;
  engine::Object* LeverTen = nullptr;
  engine::Object* Cover = nullptr;
  engine::ui::Image* Drop = nullptr;
  float leverTime = 0.5f;
  int bounceCount = 3;
  float bounceUp = 0.18f;
  float bounceDown = 0.4f;
  float bounceHeight = 28.f;
  float bounceTilt = 8.f;
  float bounceAmpMin = 0.8f;
  float bounceAmpStep = 0.1f;
  float landBounce = 0.2f;
  float coverTime = 0.25f;
  float dropTime = 0.3f;
  float landTime = 0.6f;

  static void DescribeFields(auto& f) {
    Item_LuckyDraw_Base::DescribeFields(f);
    f.Field("Fx", &Item_LuckyDraw_OrbType::Fx);
    f.Field("Capsules", &Item_LuckyDraw_OrbType::Capsules);
    f.Field("LeverOne", &Item_LuckyDraw_OrbType::LeverOne);
    f.Field("LeverTen", &Item_LuckyDraw_OrbType::LeverTen);
    f.Field("Cover", &Item_LuckyDraw_OrbType::Cover);
    f.Field("Drop", &Item_LuckyDraw_OrbType::Drop);
    f.Field("Anim", &Item_LuckyDraw_OrbType::Anim);
    f.Field("playSound", &Item_LuckyDraw_OrbType::playSound);
    f.Field("idleAniName", &Item_LuckyDraw_OrbType::idleAniName);
    f.Field("playAniName", &Item_LuckyDraw_OrbType::playAniName);
    f.Field("leverTime", &Item_LuckyDraw_OrbType::leverTime);
    f.Field("bounceCount", &Item_LuckyDraw_OrbType::bounceCount);
    f.Field("bounceUp", &Item_LuckyDraw_OrbType::bounceUp);
    f.Field("bounceDown", &Item_LuckyDraw_OrbType::bounceDown);
    f.Field("bounceHeight", &Item_LuckyDraw_OrbType::bounceHeight);
    f.Field("bounceTilt", &Item_LuckyDraw_OrbType::bounceTilt);
    f.Field("coverTime", &Item_LuckyDraw_OrbType::coverTime);
    f.Field("dropTime", &Item_LuckyDraw_OrbType::dropTime);
    f.Field("landTime", &Item_LuckyDraw_OrbType::landTime);
    f.Field("landBounce", &Item_LuckyDraw_OrbType::landBounce);
  }

  /// The base's set-up, then the idle state when the template names one.
  void SetData(const Event_LuckyDraw& evt, PopupBase* page, std::function<void()> cb) override;

  /// The lever the last draw turned (none before any draw).
  const engine::Object* GetLastLever() const { return m_LastLever; }

protected:
  engine::Routine Play(std::vector<RewardInfo> rewards) override;

private:
  /// The template's draw state, played to its end (skipping ends it), then the idle state.
  engine::Routine PlayAnimator();
  void TakeRest();
  void Restore();
  bool m_HasRest = false;
  std::vector<engine::Vec3> capsulePos;
  std::vector<float> capsuleRot;
  engine::Vec3 coverScale{1.f, 1.f, 1.f};
  engine::Vec3 dropPos{};
  const engine::Object* m_LastLever = nullptr;
};

class Item_LuckyDraw_RouletteType : public Item_LuckyDraw_Base {
  BUNKER_COMPONENT(Item_LuckyDraw_RouletteType)
public:
  /// The wheel turned under the fixed arrow; slot i lies at i slot angles from the top.
  engine::Object* Wheel = nullptr;
  engine::Object* Arrow = nullptr;
  /// The centre piece: hidden by its trigger as a draw starts, shown by the other as it ends.
  engine::anim::AnimatorComponent* CenterAnim = nullptr;
  std::string ShowTriggerName;
  std::string HideTriggerName;
  /// The frame over the pickup's slot, turning with the wheel and kept upright like the slots.
  engine::Object* PickFrame = nullptr;
  /// The pick panel icon's height while no prize is chosen (the plus mark shown).
  float PickIconY = 0.f;
  int turnsMin = 3;
  int turnsMax = 4;
  float arrowSwing = 12.f;
  float arrowTime = 0.2f;      ///< seconds of one arrow swing
  float highlightTime = 0.5f;  ///< seconds the won slot stays marked
  float nextTime = 0.3f;       ///< seconds before each later spin of one draw
  luckydraw::RouletteParams wheel;

  static void DescribeFields(auto& f) {
    Item_LuckyDraw_Base::DescribeFields(f);
    f.Field("Wheel", &Item_LuckyDraw_RouletteType::Wheel);
    f.Field("Arrow", &Item_LuckyDraw_RouletteType::Arrow);
    f.Field("CenterAnim", &Item_LuckyDraw_RouletteType::CenterAnim);
    f.Field("ShowTriggerName", &Item_LuckyDraw_RouletteType::ShowTriggerName);
    f.Field("HideTriggerName", &Item_LuckyDraw_RouletteType::HideTriggerName);
    f.Field("PickFrame", &Item_LuckyDraw_RouletteType::PickFrame);
    f.Field("PickIconY", &Item_LuckyDraw_RouletteType::PickIconY);
    f.Field("turnsMin", &Item_LuckyDraw_RouletteType::turnsMin);
    f.Field("turnsMax", &Item_LuckyDraw_RouletteType::turnsMax);
    f.Field("arrowTime", &Item_LuckyDraw_RouletteType::arrowTime);
    f.Field("highlightTime", &Item_LuckyDraw_RouletteType::highlightTime);
    f.Field("nextTime", &Item_LuckyDraw_RouletteType::nextTime);
  }

  /// The wheel's angle, kept within [0, 360) between spins.
  float GetWheelAngle() const { return m_Angle; }
  /// The slot under the arrow now.
  int GetArrowSlot() const;
  /// The slot the pick frame lies over, -1 while it is hidden.
  int GetPickFrameSlot() const { return m_PickFrameSlot; }
  void SetPickUI() override;

protected:
  engine::Routine Play(std::vector<RewardInfo> rewards) override;

private:
  /// Turns the wheel to `angle` and keeps the slots and the pick frame upright.
  void SetBoard(float angle);
  void SetPickFrame();
  void FireCenter(const std::string& trigger);
  float m_Angle = 0.f;
  int m_PickFrameSlot = -1;
};
