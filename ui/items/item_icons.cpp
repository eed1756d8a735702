/*
 * Fills reward icons, package strips, pass rows, mission slots and profile entries, and passes
 * touches on to their owners. SetData stores what the click will report, then sets the frame,
 * icon, count and marks through helpers shared with the base class. Rewards are copied, but
 * profiles and missions are held by address and must stay alive while the icon can use them. Icons
 * can be filled again, so marks left by earlier data have to be reset or overwritten.
 */
#include "ui/items/item_icons.h"

#include "battle/values/game_value.h"
#include "tables/item_tables.h"
#include "tables/mission_tables.h"
#include "tables/tool_data.h"
#include "user/records/shop_buy_info.h"
#include "user/records/u_mission_view.h"
#include "user/user_condition_facts.h"
#include "user/user_info.h"

// --- Item_Item_Icon -------------------------------------------------------------------------------

std::string Item_Item_Icon::GetCnt(CntFormat format, int64_t cnt) {
  switch (format) {
    case CntFormat::X: return "x" + std::to_string(cnt);
    case CntFormat::Time:
    case CntFormat::Time_Abbreviation: {
      const ToolData* td = TDATA();
      if (td == nullptr) return {};
      const bool shortForm = format == CntFormat::Time_Abbreviation;
      // `cnt` is in minutes, and the division drops the rest: 90 gives 5400 seconds and reads as 1
      // hour, 45 reads as 45 minutes. As whole minutes come in, the seconds form is reached by 0
      // or a negative count.
      const int64_t s = cnt * 60;
      if (s >= 3600) return GameValue::GetSystemString(*td, shortForm ? kSysHoursShort : kSysHours, {s / 3600});
      if (s >= 60) return GameValue::GetSystemString(*td, shortForm ? kSysMinutesShort : kSysMinutes, {s / 60});
      return GameValue::GetSystemString(*td, shortForm ? kSysSecondsShort : kSysSeconds, {s});
    }
    case CntFormat::None:
    default: return std::to_string(cnt);
  }
}

void Item_Item_Icon::SetData(const RewardInfo* reward, bool viewCnt, CntFormat format,
                             std::function<void(const RewardInfo&)> cb) {
  if (reward == nullptr) {
    ItemLook::Show(Cnt, false);
    ItemLook::Show(Icon, false);
    // Forgetting the reward and the callback makes OnClick do nothing while the icon is hidden.
    Info.reset();
    clickCB = {};
    return;
  }
  Info = *reward;
  clickCB = std::move(cb);
  SetIcon(ItemLook::RewardIcon(*reward));
  SetBG(ItemLook::RewardBG(*reward));
  ItemLook::Show(Icon, true);
  if (Cnt != nullptr) {
    ItemLook::Show(Cnt, viewCnt);
    SetCntText(GetCnt(format, reward->Cnt));
  }
}

// SetFrame skips an empty path, so passing one for the background changes the icon alone. SetBG
// uses the same rule the other way round.
void Item_Item_Icon::SetIcon(const std::string& sprite) { SetFrame({}, sprite); }

void Item_Item_Icon::SetBG(const std::string& sprite) { SetFrame(sprite, {}); }

void Item_Item_Icon::SetBGColor(engine::ui::Color color) {
  if (BG != nullptr) BG->color = color;
}

void Item_Item_Icon::OnClick() {
  if (clickCB && Info) clickCB(*Info);
}

// --- Item_Pkg_Icon --------------------------------------------------------------------------------

void Item_Pkg_Icon::SetData(const RewardInfo& reward, bool isAlram, bool complete, std::function<void(const RewardInfo&)> cb,
                            EViewChangeMode mode) {
  // Keeps the reward as shown, so with mode Change the count and the touch both report the change,
  // not the original.
  Data = ItemLook::Shown(reward, mode);
  ClickCB = std::move(cb);
  SetUI(complete, isAlram, Data.Cnt);
}

void Item_Pkg_Icon::SetUI(bool complete, bool alram, int64_t cnt) {
  SetFrame(ItemLook::RewardBG(Data), ItemLook::RewardIcon(Data));
  SetCntText("x" + std::to_string(cnt));
  ActiveAlram(false);
  ActiveAlram(alram);
  SetComplete(complete);
}

void Item_Pkg_Icon::OnClick() {
  if (ClickCB) ClickCB(Data);
}

// --- Item_Profile_Frame ---------------------------------------------------------------------------

void Item_Profile_Frame::SetData(const TProfileInfoData& profile, std::function<void(const TProfileInfoData&)> callback) {
  // Only the address is kept, and OnClick dereferences it later, so the profile record must
  // outlive this entry's use.
  data = &profile;
  cb = std::move(callback);
  const bool picture = profile.Pos == EProfilePos::Icon;
  engine::ui::Image* shown = picture ? Icon : Frame;
  // The unused image is hidden because the entry may have shown the other kind before.
  ItemLook::Show(picture ? Frame : Icon, false);
  if (shown != nullptr && !profile.Image.empty()) shown->SetSprite(profile.Image);
  ItemLook::Show(shown, true);
  const ToolData* td = TDATA();
  if (Title != nullptr && td != nullptr) Title->SetText(profile.GetName(*td));
  const UserInfo* user = USER();
  // Without a user the condition counts as not met, so the entry shows as locked.
  const bool met = user != nullptr && profile.IsActive(UserConditionFacts(*user));
  SetLock(!met);
  if (New != nullptr) ActiveNew(picture && user != nullptr && user->IsNewProfile(profile.Idx));
}

void Item_Profile_Frame::OnClick() {
  if (cb && data != nullptr) cb(*data);
}

// --- Item_Info_Pass -------------------------------------------------------------------------------

void Item_Info_Pass::SetData(const RewardInfo& reward, bool select, bool lock, bool complete, int idxValue, int rewIdxValue,
                             int posValue, std::function<void(int, int, int)> cb) {
  Data = reward;
  ClickCB = std::move(cb);
  idx = idxValue;
  rewIdx = rewIdxValue;
  pos = posValue;
  SetUI(select, lock, complete);
}

void Item_Info_Pass::SetUI(bool select, bool lock, bool complete) {
  SetFrame(ItemLook::RewardBG(Data), ItemLook::RewardIcon(Data));
  SetCntText("x" + std::to_string(Data.Cnt));
  SetSelectUI(select);
  SetLockUI(lock);
  SetCompleteUI(complete);
}

void Item_Info_Pass::OnClick_Pass() {
  if (ClickCB) ClickCB(idx, rewIdx, pos);
}

// --- Item_Info_7Day -------------------------------------------------------------------------------

void Item_Info_7Day::SetData(const UMissionView& mission, int slot, int premiumShopIdx, std::function<void(int)> cb) {
  _missionData = &mission;
  _idx = slot;
  _premiumShopIdx = premiumShopIdx;
  ClickCB = std::move(cb);
  // SetUI returns early for received and locked slots and leaves the remaining marks untouched, so
  // all four start switched off here.
  SetCheck(false);
  SetDisable(false);
  SetLock(false);
  SetAlram(false);
  SetUI();
}

void Item_Info_7Day::SetUI() {
  if (_missionData == nullptr) return;
  const TMissionInfoData* record = _missionData->TData();
  // `_idx` counts from 1, while Rewards and IsReceived count from 0: slot 1 reads Rewards[0].
  const int slot = _idx - 1;
  if (record != nullptr && slot >= 0 && slot < static_cast<int>(record->Rewards.size())) {
    const RewardInfo& reward = record->Rewards[static_cast<std::size_t>(slot)];
    const TItemInfoData* item = ItemLook::Record(reward.Idx);
    SetFrame(GameValue::GetItemBG(item != nullptr ? item->Grade : EGrade::Normal), item != nullptr ? item->Icon : std::string());
    SetCntText(std::to_string(reward.Cnt));
  }
  // The order of the tests sets the priority: a received slot shows its check and nothing else,
  // whatever the purchase or the mission says.
  if (_missionData->IsReceived(slot)) {
    SetCheck(true);
    return;
  }
  SetDisable(!_missionData->IsReceivable());
  if (_premiumShopIdx > 0) {
    UserInfo* user = USER();
    // Without a user the offer counts as not bought. The return after the lock keeps a badge off a
    // slot that cannot be claimed yet.
    if (user == nullptr || user->GetBuyInfo(_premiumShopIdx).GetBuyCnt(*user) <= 0) {
      SetLock(true);
      return;
    }
  }
  SetAlram(_missionData->IS_Complete() && !_missionData->IsReceived(slot));
}

void Item_Info_7Day::OnClick() {
  // Reports the slot as it was given, counted from 1.
  if (ClickCB) ClickCB(_idx);
}
