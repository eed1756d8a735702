#pragma once
// The membership packs of the premium page: the gold pack and the silver pack. Each sells a
// one-month membership and a lifetime one (cheaper while a month runs), lists what the membership
// grants and the rewards a member claims once a day, and switches to the other pack by an arrow.
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "tables/table_enums_content.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/items/item_price.h"

class Lobby_Battle_Premium;
class TItemInfoData;
class UserInfo;

/// One right of the membership: its icon and name.
class Item_Pack_ItemList : public ObjMng {
  BUNKER_COMPONENT(Item_Pack_ItemList)
public:
  engine::ui::Image* _image = nullptr;
  engine::ui::Text* _name = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("_image", &Item_Pack_ItemList::_image);
    f.Field("_name", &Item_Pack_ItemList::_name);
  }

  void SetData(const TItemInfoData& item);
};

class Item_Pack_PremiumPackBase : public ObjMng {
  BUNKER_COMPONENT(Item_Pack_PremiumPackBase)
public:
  // Layout (`_sUI`).
  engine::ui::Button* LeftArrow = nullptr;
  engine::ui::Button* RightArrow = nullptr;
  engine::ui::Text* Title = nullptr;
  std::vector<Item_Pack_ItemList*> ItemList;
  std::vector<Item_Info_Item*> DailyRewards;
  Item_Price* OneMonthPrice = nullptr;
  Item_Content* OneMonthBtn = nullptr;
  engine::Object* OneMonthDeco = nullptr;
  engine::ui::Text* OneMonthRemain = nullptr;
  Item_Price* ForeverPrice = nullptr;
  Item_Content* ForeverBtn = nullptr;
  engine::Object* ForeverDeco = nullptr;
  engine::Object* ForeverRemain = nullptr;
  engine::ui::Text* ForeverDefaultPrice = nullptr;

  static void DescribeFields(auto& f) {
    using B = Item_Pack_PremiumPackBase;
    f.Field("LeftArrow", &B::LeftArrow);
    f.Field("RightArrow", &B::RightArrow);
    f.Field("Title", &B::Title);
    f.Field("ItemList", &B::ItemList);
    f.Field("DailyRewards", &B::DailyRewards);
    f.Field("OneMonthPrice", &B::OneMonthPrice);
    f.Field("OneMonthBtn", &B::OneMonthBtn);
    f.Field("OneMonthDeco", &B::OneMonthDeco);
    f.Field("OneMonthRemain", &B::OneMonthRemain);
    f.Field("ForeverPrice", &B::ForeverPrice);
    f.Field("ForeverBtn", &B::ForeverBtn);
    f.Field("ForeverDeco", &B::ForeverDeco);
    f.Field("ForeverRemain", &B::ForeverRemain);
    f.Field("ForeverDefaultPrice", &B::ForeverDefaultPrice);
    f.Method("OnClick_OneMonth", &B::OnClick_OneMonth);
    f.Method("OnClick_Forever", &B::OnClick_Forever);
  }

  // The pack's goods and daily item.
  virtual int OneMonthIdx() const { return 0; }
  virtual int ForeverIdx() const { return 0; }
  virtual int ForeverSaleIdx() const { return 0; }
  virtual int DailyRewardIdx() const { return 0; }
  virtual int DailyItemIdx() const { return 0; }
  virtual EContentType Content() const { return EContentType::None; }

  /// Keeps the page, shows the one-month good's name, binds the arrows afresh and draws.
  virtual void SetData(Lobby_Battle_Premium* page);
  virtual void SetUI();
  void SetActive(bool active);
  void ItemDescCB(const RewardInfo& reward);
  void OnClick_OneMonth();
  void OnClick_Forever();
  /// The daily claim, when not taken in this period and no mail holds a membership.
  void GetDailyReward();
  /// An unreceived mail holds a membership good's reward: says so, opens the mailbox, true.
  bool IsContainsMail();

  /// Either lifetime good bought.
  bool IsForeverOwned() const;
  /// Milliseconds left of the running month (0 when none runs).
  double OneMonthRemainMs() const;
  /// The button claiming the daily rewards, once a membership is found (else none).
  Item_Content* CurrentBtn() const { return _currentBtn; }
  /// The daily rewards shown (the second package group named by the contents' last item).
  const std::vector<RewardInfo>& GetDailyRewardList() const { return m_DailyRewards; }

protected:
  void Update() override;
  /// Buys `idx`; the display is drawn again after the answer, or only after a success.
  void StartBuy(int idx, bool redrawOnFailure);

  Lobby_Battle_Premium* _premiumPopup = nullptr;
  Item_Content* _currentBtn = nullptr;

private:
  std::vector<RewardInfo> m_DailyRewards;
  int64_t m_ShownSecond = -2;
};

class Item_Pack_GoldPackage : public Item_Pack_PremiumPackBase {
  BUNKER_COMPONENT(Item_Pack_GoldPackage)
public:
  engine::Object* _foreverMerit = nullptr;
  engine::ui::Text* _goldNickname = nullptr;
  engine::ui::Text* _silverNickname = nullptr;

  static void DescribeFields(auto& f) {
    Item_Pack_PremiumPackBase::DescribeFields(f);
    f.Field("_foreverMerit", &Item_Pack_GoldPackage::_foreverMerit);
    f.Field("_goldNickname", &Item_Pack_GoldPackage::_goldNickname);
    f.Field("_silverNickname", &Item_Pack_GoldPackage::_silverNickname);
  }

  int OneMonthIdx() const override { return 50000; }
  int ForeverIdx() const override { return 50002; }
  int ForeverSaleIdx() const override { return 50006; }
  int DailyRewardIdx() const override { return 50004; }
  int DailyItemIdx() const override { return 19; }
  EContentType Content() const override { return EContentType::GoldPackage; }

  void SetData(Lobby_Battle_Premium* page) override;
  void SetUI() override;
};

class Item_Pack_SilverPackage : public Item_Pack_PremiumPackBase {
  BUNKER_COMPONENT(Item_Pack_SilverPackage)
public:
  static void DescribeFields(auto& f) { Item_Pack_PremiumPackBase::DescribeFields(f); }

  int OneMonthIdx() const override { return 50001; }
  int ForeverIdx() const override { return 50003; }
  int ForeverSaleIdx() const override { return 50007; }
  int DailyRewardIdx() const override { return 50005; }
  int DailyItemIdx() const override { return 23; }
  EContentType Content() const override { return EContentType::SilverPackage; }

  void SetData(Lobby_Battle_Premium* page) override;
  void SetUI() override;
};
