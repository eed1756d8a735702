#pragma once
// The level-up card pick. Normal face (grade 0): a row of face-up cards; a tap picks one (in the
// horde dungeon two are marked and confirmed); cards can be re-dealt for an advert while resets
// remain. Boss face (elite or boss): five face-down cards; the first turned card may grant one
// more turn or turn all the others, and a single card may be followed by one more for an
// advert. Every picked card is applied at once, flies into its hero's slot, the slots flash and
// the screen closes half a second later. The battle stands still meanwhile, so everything here
// runs on unscaled time.
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/battle/battle_screen_host.h"
#include "ui/battle/levelup_cards.h"
#include "ui/items/item_content.h"
#include "ui/popup_base.h"

class StatMng_Player;
class TCardInfoData;

class Battle_LevelUp : public PopupBase {
  BUNKER_COMPONENT(Battle_LevelUp)
public:
  static constexpr int DUNGEON_CARD_PICK = 2;
  static constexpr float kFlySeconds = 0.4f;
  static constexpr float kCloseDelay = 0.5f;
  static constexpr float kPickLift = 70.0f;

  std::vector<Item_LevelUpCard_Mini*> Units;
  engine::Object* NormalActive = nullptr;
  std::vector<Item_LevelUpCard_Big_Var*> NormalCards;
  engine::Object* NormalRow = nullptr;  ///< the normal cards' row (a horizontal layout group)
  engine::Object* BossActive = nullptr;
  std::vector<Item_LevelUpCard_Big_Var*> BossCards;
  engine::Object* BossLine1 = nullptr;
  engine::Object* BossLine2 = nullptr;
  std::vector<engine::Object*> Titles;
  std::vector<engine::ui::CanvasGroup*> Banners;
  Item_Content* AdBtn = nullptr;
  engine::ui::Image* AdIcon = nullptr;
  engine::ui::Text* RemainCnt = nullptr;
  engine::Object* RankFxLayer = nullptr;
  engine::ui::Text* CardGuide = nullptr;
  Item_Content* GetBtn = nullptr;
  engine::Object* BossBottom = nullptr;
  Item_Content* BossGetBtn = nullptr;
  std::vector<Item_Content*> Memberships;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Units", &Battle_LevelUp::Units);
    f.Field("NormalActive", &Battle_LevelUp::NormalActive);
    f.Field("NormalCards", &Battle_LevelUp::NormalCards);
    f.Field("NormalRow", &Battle_LevelUp::NormalRow);
    f.Field("BossActive", &Battle_LevelUp::BossActive);
    f.Field("BossCards", &Battle_LevelUp::BossCards);
    f.Field("BossLine1", &Battle_LevelUp::BossLine1);
    f.Field("BossLine2", &Battle_LevelUp::BossLine2);
    f.Field("Titles", &Battle_LevelUp::Titles);
    f.Field("Banners", &Battle_LevelUp::Banners);
    f.Field("AdBtn", &Battle_LevelUp::AdBtn);
    f.Field("AdIcon", &Battle_LevelUp::AdIcon);
    f.Field("RemainCnt", &Battle_LevelUp::RemainCnt);
    f.Field("RankFxLayer", &Battle_LevelUp::RankFxLayer);
    f.Field("CardGuide", &Battle_LevelUp::CardGuide);
    f.Field("GetBtn", &Battle_LevelUp::GetBtn);
    f.Field("BossBottom", &Battle_LevelUp::BossBottom);
    f.Field("BossGetBtn", &Battle_LevelUp::BossGetBtn);
    f.Field("Memberships", &Battle_LevelUp::Memberships);
    f.Method("OnClick_Get", &Battle_LevelUp::OnClick_Get);
    f.Method("OnClick_Ads", &Battle_LevelUp::OnClick_Ads);
    f.Method("OnClick_Membership", &Battle_LevelUp::OnClick_Membership);
    f.Method("OnClick_BossGet", &Battle_LevelUp::OnClick_BossGet);
  }

  /// Arguments: [battle host, grade (int), StatMng_Player*, std::vector<const TCardInfoData*>].
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;

  void OnClick_NormalCard(int i);
  void OnClick_BossCard(int i);
  void OnClick_BossAd(int i);
  void OnClick_BossGet();
  void OnClick_Get();
  void OnClick_Ads();
  void OnClick_Membership();

  // --- what the player sees (for checks) ---------------------------------------------------------
  int Grade() const { return m_Grade; }
  bool IsPickMode() const { return _isPickMode; }
  bool IsAdSelect() const { return _isAdSelect; }
  bool IsSecondSelect() const { return _secondSelect; }
  const std::vector<const TCardInfoData*>& GetCards() const { return m_Cards; }
  const std::vector<int>& GetPicks() const { return _picks; }
  int RemainResets() const { return RecntCnt; }
  /// Unit shown per hero slot (-1 empty).
  const std::vector<int>& SlotUnits() const { return _miniCardsDictionary; }
  /// The card component shown at a position of the current face, or none.
  Item_LevelUpCard_Big_Base* CardAt(int i) const;

private:
  using ArriveCB = std::function<void(engine::Object*)>;

  std::vector<Item_LevelUpCard_Big_Var*>& FaceCards();
  Item_LevelUpCard_Big_Base* GetCard(Item_LevelUpCard_Big_Var* element, ECardType type);
  ECardType GetCardType(std::size_t i) const;
  void SetUnitData();
  void SetMembershipUI();
  void SetAdIcon();
  void BuildNormalFace();
  void BuildBossFace();
  void FitNormalRow(int shown);
  void SetPickUI();
  void SetInteract_Btns(bool on);
  void SetCardsClickable(bool on);
  void SetActive_BossAdBtns(bool on);
  bool OpenBossCard(std::size_t i);
  bool HasEmptyBossPosition() const;
  void MoveToTarget(std::size_t i, bool reveal, ArriveCB endCb, std::function<void()> revealEnd);
  engine::Routine DelayMove(engine::Ref<engine::Object> element, int slot, bool reveal, ArriveCB endCb);
  void PlayCardToSlot(engine::Object* element, int slot, ArriveCB endCb);
  void ArrivedCommon(engine::Object* element);
  void OnNormaldArrivedCB(engine::Object* element);
  void OnBossSingleArrivedCB(engine::Object* element);
  void OnSecondSelectArrivedCB(engine::Object* element);
  void OnAllSelectArrivedCB(engine::Object* element);
  void PlayArriveFx();
  void DelayClose();
  engine::Routine DelayCloseRoutine();
  void BannerAnim(engine::ui::CanvasGroup* group, bool open);
  engine::ui::CanvasGroup* Banner(std::size_t i) const { return i < Banners.size() ? Banners[i] : nullptr; }

  std::shared_ptr<BattleScreenHost> Mng;
  int m_Grade = 0;
  std::vector<const TCardInfoData*> m_Cards;
  StatMng_Player* Stat = nullptr;
  int RecntCnt = 0;
  std::vector<int> _miniCardsDictionary;
  std::vector<int> _arriveSlots;
  bool _secondSelect = false;
  bool _isAdSelect = false;
  bool _isMembershipOpen = false;
  bool _isPickMode = false;
  std::vector<int> _picks;
  bool _isOpening = false;
  bool m_Leaving = false;
  bool m_Picked = false;
  engine::Ref<engine::ui::CanvasGroup> _banner;
};
