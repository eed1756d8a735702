#pragma once
// Reward icons of buttons, package strips, pass rows and mission slots, and one entry of the
// profile chooser. Each shows a frame, an icon and a count or a few marks, and reports a touch to
// its owner.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui_types.h"
#include "tables/reward_info.h"
#include "ui/items/item_info.h"

class TProfileInfoData;
class UMissionView;

/// A reward icon (an item or a shop offer) with its grade frame and a count in one of four forms.
class Item_Item_Icon : public Item_Info_Base {
  BUNKER_COMPONENT(Item_Item_Icon)
public:
  enum class CntFormat : int32_t { None = 0, X = 1, Time = 2, Time_Abbreviation = 3 };

  /// System texts of a span given in minutes: whole hours, whole minutes, seconds; the short
  /// forms after them.
  static constexpr int kSysHours = 16;
  static constexpr int kSysMinutes = 21;
  static constexpr int kSysSeconds = 20;
  static constexpr int kSysHoursShort = 19;
  static constexpr int kSysMinutesShort = 18;
  static constexpr int kSysSecondsShort = 17;

  static void DescribeFields(auto& f) {
    DescribeLook(f);
    f.Method("OnClick", &Item_Item_Icon::OnClick);
  }

  /// Shows `reward` (nothing: hides the icon and the count and forgets the callback); the count
  /// shows only with `viewCnt`.
  void SetData(const RewardInfo* reward, bool viewCnt, CntFormat format,
               std::function<void(const RewardInfo&)> cb = {});
  void SetIcon(const std::string& sprite);
  void SetBG(const std::string& sprite);
  void SetCnt(std::string text) { SetCntText(std::move(text)); }
  void SetBGColor(engine::ui::Color color);
  /// The count text: "x5", a span of `cnt` minutes in hours, minutes or seconds, or the plain
  /// number.
  static std::string GetCnt(CntFormat format, int64_t cnt);
  void OnClick();
  const std::optional<RewardInfo>& GetInfo() const { return Info; }

private:
  std::optional<RewardInfo> Info;
  std::function<void(const RewardInfo&)> clickCB;
};

/// A reward in a package strip, with its complete, badge and disabled marks.
class Item_Pkg_Icon : public Item_Info_Base {
  BUNKER_COMPONENT(Item_Pkg_Icon)
public:
  engine::Object* Complete = nullptr;

  static void DescribeFields(auto& f) {
    DescribeLook(f);
    f.Field("Complete", &Item_Pkg_Icon::Complete);
    f.Method("OnClick", &Item_Pkg_Icon::OnClick);
  }

  /// Shows `reward` (its change instead with mode Change), "x{count}".
  void SetData(const RewardInfo& reward, bool isAlram, bool complete, std::function<void(const RewardInfo&)> cb = {},
               EViewChangeMode mode = EViewChangeMode::None);
  void SetUI(bool complete, bool alram, int64_t cnt);
  void SetComplete(bool active) { ItemLook::Show(Complete, active); }
  void OnClick();
  const RewardInfo& GetData() const { return Data; }

private:
  RewardInfo Data;
  std::function<void(const RewardInfo&)> ClickCB;
};

/// One entry of the profile chooser: a picture or a frame, its name, lock, chosen, in-use and new
/// marks.
class Item_Profile_Frame : public Item_Info_Base {
  BUNKER_COMPONENT(Item_Profile_Frame)
public:
  engine::ui::Image* Frame = nullptr;
  engine::ui::Text* Title = nullptr;
  engine::Object* Use = nullptr;

  static void DescribeFields(auto& f) {
    DescribeLook(f);
    f.Field("Frame", &Item_Profile_Frame::Frame);
    f.Field("Title", &Item_Profile_Frame::Title);
    f.Field("Use", &Item_Profile_Frame::Use);
    f.Method("OnClick", &Item_Profile_Frame::OnClick);
  }

  /// A picture (position 1) shows in Icon, a frame in Frame; locked while its condition is not
  /// met; new only for a picture the player has not looked at.
  void SetData(const TProfileInfoData& profile, std::function<void(const TProfileInfoData&)> cb = {});
  void ActiveSelect(bool active) { SetSelect(active); }
  void ActiveUse(bool active) { ItemLook::Show(Use, active); }
  void OnClick();
  const TProfileInfoData* GetData() const { return data; }

private:
  const TProfileInfoData* data = nullptr;
  std::function<void(const TProfileInfoData&)> cb;
};

/// One reward of a season pass row, with its chosen, locked and complete marks.
class Item_Info_Pass : public Item_Info_Base {
  BUNKER_COMPONENT(Item_Info_Pass)
public:
  engine::Object* Dot = nullptr;
  engine::Object* Complete = nullptr;

  static void DescribeFields(auto& f) {
    DescribeLook(f);
    f.Field("Dot", &Item_Info_Pass::Dot);
    f.Field("Complete", &Item_Info_Pass::Complete);
    f.Method("OnClick_Pass", &Item_Info_Pass::OnClick_Pass);
  }

  /// The three numbers come back on a touch.
  void SetData(const RewardInfo& reward, bool select, bool lock, bool complete, int idx, int rewIdx, int pos,
               std::function<void(int, int, int)> cb = {});
  void SetUI(bool select, bool lock, bool complete);
  void SetSelectUI(bool active) { SetSelect(active); }
  void SetLockUI(bool active) { SetLock(active); }
  void SetCompleteUI(bool active) { ItemLook::Show(Complete, active); }
  void OnClick_Pass();

private:
  RewardInfo Data;
  int idx = 0;
  int rewIdx = 0;
  int pos = 0;
  std::function<void(int, int, int)> ClickCB;
};

/// One reward slot of a mission with several rewards (the new-player days, the draw gauge): its
/// received, unavailable, locked and badge marks.
class Item_Info_7Day : public Item_Info_Base {
  BUNKER_COMPONENT(Item_Info_7Day)
public:
  engine::Object* Check = nullptr;

  static void DescribeFields(auto& f) {
    DescribeLook(f);
    f.Field("Check", &Item_Info_7Day::Check);
    f.Method("OnClick", &Item_Info_7Day::OnClick);
  }

  /// Slot `slot` (from 1) of `mission`; a slot behind `premiumShopIdx` (above 0) stays locked
  /// until that offer was bought. The mission is kept by reference and must outlive the slot's
  /// next SetUI.
  void SetData(const UMissionView& mission, int slot, int premiumShopIdx, std::function<void(int)> cb = {});
  void SetUI();
  void SetCheck(bool active) { ItemLook::Show(Check, active); }
  void SetAlram(bool active) { ActiveAlram(active); }
  void OnClick();

private:
  const UMissionView* _missionData = nullptr;
  int _idx = 0;
  int _premiumShopIdx = 0;
  std::function<void(int)> ClickCB;
};
