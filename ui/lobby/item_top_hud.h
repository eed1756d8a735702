#pragma once
// The top bar of the lobby and of full-screen popups: the profile block, currency and resource
// counts that roll to their new values, the energy with its refill count-down, the lucky-draw
// event items and the settings button. Each screen picks its entries (Init, then Active_Hud per
// entry); entries listen on the top manager's resource channels while shown.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/core/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/battle/battle_items.h"
#include "ui/items/item_content.h"

class PopupBase;
class UItem;
class UItem_Interval;

/// Keys of the top bar's entries; item entries use the item index they show.
enum class ETopHud : int32_t {
  USER_INFO = -1000,
  USER_PROFILE = -999,
  USER_LV = -998,
  USER_NICKNAME = -997,
  EVENT_ITEM_1 = -200,
  EVENT_ITEM_2 = -199,
  CONFIG = -100,
  USER_EXP = 1,
  ITEM_COIN = 2,
  ITEM_FREE_CASH = 3,
  ITEM_CASH = 4,
  ITEM_ENERGY = 5,
  ITEM_GAHCA_NORMAL = 6,
  ITEM_GAHCA_PREMIUM = 7,
  ITEM_BASEKIT = 1000,
  ITEM_EQUIP_SHARD = 2010,
  ITEM_EQUIP_PROMOTESTONE = 2011,
  ITEM_Plate_Uncommon = 4000,
  ITEM_Plate_Rare = 4001,
  ITEM_Plate_Epic = 4002,
};

/// One entry of the bar.
class Item_TopHud_Base : public ObjMng {
  BUNKER_COMPONENT(Item_TopHud_Base)
public:
  ETopHud Mode = ETopHud::ITEM_COIN;

  static void DescribeFields(auto& f) {
    f.Field("Mode", &Item_TopHud_Base::Mode);
    f.Method("OnClick", &Item_TopHud_Base::OnClick);
  }

  virtual void SetCurrentUI(PopupBase* popup) { _currentUI = popup; }
  virtual void SetImg() {}
  virtual void SetHudMode() { SetImg(); }
  virtual void OnValueChange(int64_t now, int64_t max, bool isInit) {
    (void)now, (void)max, (void)isInit;
  }
  virtual void OnClick() {}
  PopupBase* GetCurrentUI() const { return _currentUI; }
  /// Whether the entry's plus mark shows (the place to buy more is open).
  bool IsBuyPopup() const;
  /// Whether touching the entry opens the item's detail box.
  bool IsInfoPopup() const;

protected:
  void OnEnable() override { SetHudMode(); }
  /// True when the tutorial swallows the touch.
  bool TouchLocked() const;

  PopupBase* _currentUI = nullptr;
};

/// A count entry: shows an item's count, rolling 0.2 s (out-quint) to each new value.
class Item_TopHud_Item : public Item_TopHud_Base {
  BUNKER_COMPONENT(Item_TopHud_Item)
public:
  static constexpr float kRollSeconds = 0.2f;

  engine::ui::Image* Icon = nullptr;
  engine::Object* Plus = nullptr;
  engine::Object* Alram = nullptr;
  engine::ui::Text* Cnt = nullptr;

  static void DescribeFields(auto& f) {
    Item_TopHud_Base::DescribeFields(f);
    f.Field("Icon", &Item_TopHud_Item::Icon);
    f.Field("Plus", &Item_TopHud_Item::Plus);
    f.Field("Alram", &Item_TopHud_Item::Alram);
    f.Field("Cnt", &Item_TopHud_Item::Cnt);
  }

  void SetHudMode() override;
  void SetImg() override;
  void OnValueChange(int64_t now, int64_t max, bool isInit) override;
  void OnClick() override;
  /// The value shown, the maximum and the target.
  int64_t Shown() const { return Values[0]; }
  int64_t Target() const { return Values[2]; }

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  virtual void OnUpdate(double value);
  void StopRoll();
  void Listen();
  void StopListening();

  /// The player's item shown, looked up whenever it is read: a whole item reload replaces the
  /// player's item records, so none is held across frames.
  const UItem* Info() const;

  std::array<int64_t, 3> Values{0, 0, 0};
  engine::TweenId m_Roll = 0;
  int m_ListenKey = 0;
  int m_ListenId = 0;
};

/// A lucky-draw event item: the event screen it serves picks which item it shows.
class Item_TopHud_EventItem : public Item_TopHud_Item {
  BUNKER_COMPONENT(Item_TopHud_EventItem)
public:
  int ItemPos = 0;

  static void DescribeFields(auto& f) {
    Item_TopHud_Item::DescribeFields(f);
    f.Field("ItemPos", &Item_TopHud_EventItem::ItemPos);
  }

  /// Shows item `index` (0: none).
  void SetItem(int index);
  void SetHudMode() override;
};

/// The energy: "{0}/{1}" with a "+ mm:ss" count-down to the next refill while below the maximum.
class Item_TopHud_Interval_Item : public Item_TopHud_Item {
  BUNKER_COMPONENT(Item_TopHud_Interval_Item)
public:
  engine::Object* TimeActive = nullptr;   ///< the count-down's object
  engine::ui::Text* TimeText = nullptr;  ///< the count-down's text

  static void DescribeFields(auto& f) {
    Item_TopHud_Item::DescribeFields(f);
    f.Field("TimeActive", &Item_TopHud_Interval_Item::TimeActive);
    f.Field("TimeText", &Item_TopHud_Interval_Item::TimeText);
  }

  void SetHudMode() override;
  void OnValueChange(int64_t now, int64_t max, bool isInit) override;
  void OnClick() override;
  /// Shows or hides the count-down (and refreshes its text).
  void SetTimer(bool active);

protected:
  void Update() override;
  void OnUpdate(double value) override;

public:
  /// The energy shop's offers are being asked for; a tap meanwhile sends nothing.
  bool IsAsking() const { return m_Asking; }

private:
  const UItem_Interval* Interval() const;
  bool m_Asking = false;
};

/// The profile block: picture, frame, level, experience and coloured name.
class Item_TopHud_Profile : public Item_TopHud_Base {
  BUNKER_COMPONENT(Item_TopHud_Profile)
public:
  std::vector<engine::ui::Image*> Profile;  ///< background, picture, frame
  engine::ui::Text* LV = nullptr;
  engine::ui::Text* Name = nullptr;
  Gauge_Sprite* Exp = nullptr;
  engine::Object* Alram = nullptr;

  static void DescribeFields(auto& f) {
    Item_TopHud_Base::DescribeFields(f);
    f.Field("Profile", &Item_TopHud_Profile::Profile);
    f.Field("LV", &Item_TopHud_Profile::LV);
    f.Field("Name", &Item_TopHud_Profile::Name);
    f.Field("Exp", &Item_TopHud_Profile::Exp);
    f.Field("Alram", &Item_TopHud_Profile::Alram);
  }

  void SetImg() override;
  void OnClick() override;
  void OnProfileChange();
  void OnLVChange();
  void OnExpChange();
  void OnNameChange();
  void ActiveAlram(bool active);

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  engine::ui::Image* ProfileImage(std::size_t i) const { return i < Profile.size() ? Profile[i] : nullptr; }
  void StopListening();
  std::map<int, int> m_Listen;  // channel -> listener id
  int m_AlramId = 0;
};

/// A content button in the bar (the settings button).
class Item_TopHud_Content : public Item_TopHud_Base {
  BUNKER_COMPONENT(Item_TopHud_Content)
public:
  Item_Content* ItemContent = nullptr;
  int32_t Content = 0;  ///< EContentType whose lock and badge the button shows

  static void DescribeFields(auto& f) {
    Item_TopHud_Base::DescribeFields(f);
    f.Field("ItemContent", &Item_TopHud_Content::ItemContent);
    f.Field("Content", &Item_TopHud_Content::Content);
  }

  void SetImg() override;
  void OnClick_Content(int value);
};

/// The bar: which entries show and which popup they serve.
class Item_TopHud_Controller : public ObjMng {
  BUNKER_COMPONENT(Item_TopHud_Controller)
public:
  std::map<ETopHud, Item_TopHud_Base*> Huds;
  engine::Object* Bg = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Huds", &Item_TopHud_Controller::Huds);
    f.Field("Bg", &Item_TopHud_Controller::Bg);
    f.Method("OnClick_Config", &Item_TopHud_Controller::OnClick_Config);
  }

  /// Background on, every entry hidden and serving nothing.
  void Init();
  /// The entry a key shows in (the profile's channels in the profile block).
  static ETopHud GetGroupHud(ETopHud key);
  /// Shows the key's entry serving `popup`; a key the bar has no entry for is ignored.
  void Active_Hud(ETopHud key, PopupBase* popup = nullptr);
  void Active_Huds(std::initializer_list<ETopHud> keys);
  void Active_Bg(bool active);
  void OnClick_Config() {}
  /// The entry of a key, or none.
  Item_TopHud_Base* GetHud(ETopHud key) const;
};
