/*
 * Answers whether a single lobby content has something to show, by mapping each content to one
 * check on the player's state. Source wraps that mapping as a callback for ContentNotices, which
 * sums the answers into menus. CheckContentLock goes the other way and pushes fresh player facts
 * into the same notices object. Both look their managers up through the locator on each call and
 * hold no state of their own.
 */
#include "core/managers/alarm_table.h"

#include "core/managers/main_mng.h"
#include "core/managers/obj_mng.h"
#include "user/user_condition_facts.h"
#include "user/user_info.h"

namespace {
// Daily shop rows of the two daily packages.
constexpr int32_t kGoldPackageDailyShop = 50004;
constexpr int32_t kSilverPackageDailyShop = 50005;
}  // namespace

bool AlarmTable::IsLeafAlarm(UserInfo& user, EContentType content) {
  using C = EContentType;
  // ContentNotices::IsAlramContent forwards only the ids in its kLeaves list, so a new leaf needs
  // an entry there as well as a case here. A case added only here is not reached through that
  // path.
  switch (content) {
    case C::Menu_Shop: return user.IsShopAlram();
    case C::Patrol: return user.IsPatrolAlram();
    case C::Dungeon: return user.IsDungeonAlram();
    case C::Mail: return user.IsMailAlram();
    case C::ClearReward_Normal: return user.IsClearRewardAlram(C::Stage_Normal);
    case C::ClearReward_Elite: return user.IsClearRewardAlram(C::Stage_Elite);
    case C::DailyMission: return user.IsMissionAlarm(0, EMissionMode::Day);
    case C::GoldPackage: return user.IsPremiumAlram(EItemIdx::GoldPackage_Daily, kGoldPackageDailyShop);
    case C::SilverPackage: return user.IsPremiumAlram(EItemIdx::SilverPackage_Daily, kSilverPackageDailyShop);
    // A profile picture won and not looked at yet.
    case C::Profile: return !user.NewProfile.empty();
    case C::MyItem_Chip: return user.IsChipAlram();
    case C::MyItem_Equip: return user.IsEquipAlram();
    case C::MyItem_Mix: return user.IsMixAlram();
    case C::Equip_Upgrade: return user.IsEquipLvUpAlram();
    case C::Training_Upgrade: return user.IsBunkerUpgradeAlram();
    case C::Training_WeaponSkin: return user.IsBunkerSkinAlram(ESkinType::Cannon);
    case C::Training_BunkerSkin: return user.IsBunkerSkinAlram(ESkinType::Bunker);
    case C::Unit_Upgrade: return user.IsUnitUpgradeAlram();
    case C::Unit_Skin: return user.IsUnitSkinAlram();
    // One badge covers two upgrades: either the shield or its skill is enough.
    case C::HQ_Shield_Upgrade: return user.IsShieldUpgradeAlram() || user.IsShieldSkillAlram();
    default: return false;
  }
}

AlarmSource AlarmTable::Source() {
  // The lambda captures nothing, so it can outlive any player state; while there is none, each
  // leaf answers false.
  return [](EContentType content) {
    UserInfo* user = ManagerLocator::USER();
    return user != nullptr && IsLeafAlarm(*user, content);
  };
}

void AlarmTable::CheckContentLock() {
  MainMng* main = ManagerLocator::MAIN();
  UserInfo* user = ManagerLocator::USER();
  const ToolData* td = ManagerLocator::TDATA();
  if (main == nullptr || user == nullptr || td == nullptr) return;
  // The facts object is a temporary that lives until this call returns, which includes the lock
  // listeners that Check_ContentLock runs at its end.
  main->Notices().Check_ContentLock(*td, UserConditionFacts(*user));
}
