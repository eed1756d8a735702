#pragma once
// The cards of the level-up screens: the big card that shows one offered card (with its normal
// and mix kinds), the holder that keeps one look per card kind, the rank glow that follows a
// card, and the small card of one deck member with its landing flash. Every timing here runs on
// unscaled time: the battle stands still while these show.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tables/table_enums_battle.h"
#include "core/managers/obj_mng.h"
#include "engine/anim/animator_component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/battle/battle_items.h"
#include "ui/battle/battle_screen_host.h"

class TCardInfoData;
class Item_LevelUpCard_RankFx;

/// One big card: icon, rank, name, description; lock and appear animations; clicks.
class Item_LevelUpCard_Big_Base : public ObjMng {
  BUNKER_COMPONENT(Item_LevelUpCard_Big_Base)
public:
  enum class Anim : int32_t { None = 0, Lock = 1, Appear = 2 };
  static constexpr int ANIM_WAIT_FRAME = 3;

  engine::anim::AnimatorComponent* AnimCtl = nullptr;  ///< the card's animator (may be none)
  engine::ui::Button* Btn = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Rank = nullptr;
  engine::ui::Text* Name = nullptr;
  engine::ui::Text* Desc = nullptr;
  engine::Object* AdBtn = nullptr;           ///< advert price mark
  engine::ui::Image* AdIcon = nullptr;       ///< its icon
  engine::ui::Button* InfoBtn = nullptr;     ///< caption button
  engine::Object* Info = nullptr;            ///< information block
  engine::Object* Back = nullptr;            ///< face-down side (shown while locked)
  Item_LevelUpCard_RankFx* RankFx = nullptr;  ///< rank glow (may be none)

  static void DescribeFields(auto& f) {
    f.Field("Anim", &Item_LevelUpCard_Big_Base::AnimCtl);
    f.Field("Btn", &Item_LevelUpCard_Big_Base::Btn);
    f.Field("Icon", &Item_LevelUpCard_Big_Base::Icon);
    f.Field("Rank", &Item_LevelUpCard_Big_Base::Rank);
    f.Field("Name", &Item_LevelUpCard_Big_Base::Name);
    f.Field("Desc", &Item_LevelUpCard_Big_Base::Desc);
    f.Field("AdBtn", &Item_LevelUpCard_Big_Base::AdBtn);
    f.Field("AdIcon", &Item_LevelUpCard_Big_Base::AdIcon);
    f.Field("InfoBtn", &Item_LevelUpCard_Big_Base::InfoBtn);
    f.Field("Info", &Item_LevelUpCard_Big_Base::Info);
    f.Field("Back", &Item_LevelUpCard_Big_Base::Back);
    f.Field("RankFx", &Item_LevelUpCard_Big_Base::RankFx);
    f.Method("OnClick_Card", &Item_LevelUpCard_Big_Base::OnClick_Card);
    f.Method("OnClick_BottomText", &Item_LevelUpCard_Big_Base::OnClick_BottomText);
    f.Method("AnimEndCB", &Item_LevelUpCard_Big_Base::AnimEndCB);
  }

  /// Shows a card; with an animation other than None also plays it.
  virtual void SetData(const TCardInfoData* card, Anim anim, std::function<void()> cb);
  virtual void SetInfo(bool active);
  /// Face down at once: no card, the callback kept.
  void SetLock(std::function<void()> cb);
  /// Plays an animation; `endCb` runs once when it ends. None changes nothing.
  void SetAnim(Anim anim, std::function<void()> endCb);
  /// Holds the animator for ANIM_WAIT_FRAME frames.
  void SetAnimWait();
  bool IsAnim() const;
  void SetInteract(bool active);
  void SetAdBtn(bool active);
  void SetFxLayer(engine::Object* layer);
  void PlayPickFx();
  void OnClick_Card();
  void OnClick_BottomText();
  /// The running animation ended: its end callback, once.
  void AnimEndCB();

  const TCardInfoData* GetCardData() const { return _cardData; }
  bool IsLocked() const { return m_Locked; }

protected:
  void Update() override;

  const TCardInfoData* _cardData = nullptr;

private:
  engine::Routine WaitAnimEnd(int serial);

  int _animWait = 0;
  int m_AnimSerial = 0;
  bool m_Locked = false;
  std::function<void()> _CB;
  std::function<void()> _animEndCb;
};

/// Normal, tree and active-skill cards: the new-skill badge and the caption.
class Item_LevelUpCard_Big_Normal : public Item_LevelUpCard_Big_Base {
  BUNKER_COMPONENT(Item_LevelUpCard_Big_Normal)
public:
  engine::Object* New = nullptr;
  engine::ui::Text* BottomText = nullptr;

  static void DescribeFields(auto& f) {
    Item_LevelUpCard_Big_Base::DescribeFields(f);
    f.Field("New", &Item_LevelUpCard_Big_Normal::New);
    f.Field("BottomText", &Item_LevelUpCard_Big_Normal::BottomText);
  }
  void SetData(const TCardInfoData* card, Anim anim, std::function<void()> cb) override;
  void SetInfo(bool active) override;
  void SetNew(bool active);
};

/// Mix cards: the block of the heroes the mix combines.
class Item_LevelUpCard_Big_Mix : public Item_LevelUpCard_Big_Base {
  BUNKER_COMPONENT(Item_LevelUpCard_Big_Mix)
public:
  engine::Object* Mix = nullptr;
  std::vector<Item_MAIN_Battle_ItemSlot*> MixUnits;

  static void DescribeFields(auto& f) {
    Item_LevelUpCard_Big_Base::DescribeFields(f);
    f.Field("Mix", &Item_LevelUpCard_Big_Mix::Mix);
    f.Field("MixUnits", &Item_LevelUpCard_Big_Mix::MixUnits);
  }
  void SetData(const TCardInfoData* card, Anim anim, std::function<void()> cb) override;
  void SetInfo(bool active) override;
};

/// A card position: one look per card kind, made from "Item/Battle/Item_LevelUpCard_Big0N" on
/// first use and kept.
class Item_LevelUpCard_Big_Var : public ObjMng {
  BUNKER_COMPONENT(Item_LevelUpCard_Big_Var)
public:
  static void DescribeFields(auto&) {}

  /// Shows the look of a card kind (hiding the one shown before).
  void SetData(ECardType type);
  /// The card component of a kind's look; none when that kind was never shown.
  Item_LevelUpCard_Big_Base* GetCard(ECardType type);
  /// Template path of a kind's look.
  static std::string LookPath(ECardType type);
  ECardType CurrentType() const { return _currentType; }
  /// The look object of a kind, or none.
  engine::Object* GetLook(ECardType type) const;

private:
  std::map<ECardType, engine::Ref<engine::Object>> _cardDictionary;
  std::map<ECardType, engine::Ref<Item_LevelUpCard_Big_Base>> _componentCache;
  ECardType _currentType = ECardType::END;
};

/// The glow of a card, on an effect layer above the cards; follows its card, pulses on real
/// time, bursts when the card appears and flashes when it is picked.
class Item_LevelUpCard_RankFx : public ObjMng {
  BUNKER_COMPONENT(Item_LevelUpCard_RankFx)
public:
  static constexpr float PULSE_TIME = 1.03f;
  static constexpr float PULSE_MIN = 0.61f;
  static constexpr float PICK_IN = 0.06f;
  static constexpr float PICK_HOLD = 0.18f;
  static constexpr float PICK_END = 0.45f;

  engine::Object* Target = nullptr;  ///< the card area followed
  engine::Object* Back = nullptr;    ///< the card's back; while it shows the glow hides
  engine::Object* Body = nullptr;    ///< visible root
  engine::ui::Image* Glow = nullptr;
  engine::ui::Image* Flash = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Target", &Item_LevelUpCard_RankFx::Target);
    f.Field("Back", &Item_LevelUpCard_RankFx::Back);
    f.Field("Body", &Item_LevelUpCard_RankFx::Body);
    f.Field("Glow", &Item_LevelUpCard_RankFx::Glow);
    f.Field("Flash", &Item_LevelUpCard_RankFx::Flash);
  }
  /// Moves under the layer (keeping local values) and shows itself.
  void SetLayer(engine::Object* layer);
  /// Starts (or restarts) the pick flash.
  void PlayPick();
  /// Pick flash strength at `t` seconds after it began (0..1).
  static float PickValue(float t);
  double PickStart() const { return m_PickStart; }

protected:
  void LateUpdate() override;

private:
  double m_PickStart = -1.0;
};

/// The small card of one deck member (the bunker, a hero, or an empty slot).
class Item_LevelUpCard_Mini : public ObjMng {
  BUNKER_COMPONENT(Item_LevelUpCard_Mini)
public:
  enum class Anim : int32_t { Lock = 0, On = 1, OnNormal = 2, OnNormal_NoMix = 3 };
  static constexpr float GET_FLASH_IN = 0.08f;
  static constexpr float GET_FLASH_OUT = 0.15f;
  static constexpr float GET_STAR_TIME = 0.25f;
  static constexpr float GET_STAR_MOVE = 18.0f;

  engine::anim::AnimatorComponent* AnimCtl = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Rank = nullptr;
  std::vector<engine::Object*> Actives;  ///< rank pips
  engine::ui::Button* MixBtn = nullptr;
  engine::Object* Back = nullptr;        ///< empty-slot face
  engine::ui::Image* GetFlash = nullptr;
  std::vector<engine::Object*> GetStars;

  static void DescribeFields(auto& f) {
    f.Field("Anim", &Item_LevelUpCard_Mini::AnimCtl);
    f.Field("Icon", &Item_LevelUpCard_Mini::Icon);
    f.Field("Rank", &Item_LevelUpCard_Mini::Rank);
    f.Field("Actives", &Item_LevelUpCard_Mini::Actives);
    f.Field("MixBtn", &Item_LevelUpCard_Mini::MixBtn);
    f.Field("Back", &Item_LevelUpCard_Mini::Back);
    f.Field("GetFlash", &Item_LevelUpCard_Mini::GetFlash);
    f.Field("GetStars", &Item_LevelUpCard_Mini::GetStars);
    f.Method("OnClick_MixBtn", &Item_LevelUpCard_Mini::OnClick_MixBtn);
  }

  void SetData(int unit, std::shared_ptr<BattleScreenHost> mng, Anim startAnim);
  void SetAnim(Anim anim);
  /// Restarts the landing flash.
  void PlayGetFx();
  void SetMixBtnIneract(bool active);
  void OnClick_MixBtn();
  int UnitIdx() const { return _unitIdx; }
  /// Times the landing flash started (for checks).
  int GetFxCount() const { return m_GetFxCount; }
  bool IsGetFxPlaying() const { return m_GetFxPlaying; }

private:
  engine::Routine IE_GetFx();

  std::shared_ptr<BattleScreenHost> _mng;
  int _unitIdx = -1;
  std::vector<engine::Vec3> GetStarPos;
  engine::RoutineId m_FxRoutine = 0;
  int m_GetFxCount = 0;
  bool m_GetFxPlaying = false;
};
