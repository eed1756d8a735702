#pragma once
// The steps every skin page shares (the hero's skin page, the bunker and cannon skin pages of
// training): the list order, the price of a skin's next level, the marks of a list card, the
// equip button's look, the stat lines and the skin skill's icon, and the item boxes the price
// tag and a short unlock open.
#include <functional>
#include <string>
#include <vector>

#include "tables/reward_info.h"

class TSkinInfoData;
class TItemOptionInfoData;
class Item_Before_AfterText;
class Item_Content;
class Item_Info_Skin_Base;
class Item_SkinSkill_Icon;
class PopupBase;

namespace SkinPageSteps {

/// The player's level of a skin (0: not owned).
int Level(const TSkinInfoData& skin);
/// Owned skins first, then higher grade, then higher index; stable.
void Sort(std::vector<const TSkinInfoData*>& skins);
/// Position of `skin` in the list, 0 when absent.
int PositionOf(const std::vector<const TSkinInfoData*>& skins, const TSkinInfoData* skin);
/// Position of the skin with index `idx` in the list, 0 when absent.
int PositionOfIdx(const std::vector<const TSkinInfoData*>& skins, int idx);
/// `position` moved by `direction`, wrapping at both ends of `count`.
int Wrap(int position, int direction, int count);
/// The price of the skin's next level in its upgrade item (count 0 without a level row).
PriceInfo LevelPrice(const TSkinInfoData& skin);
/// The player holds that price.
bool CanPay(const TSkinInfoData& skin);
/// A list card's marks: owned star (when `star`), worn, selected and the affordable-level dot.
void MarkCard(Item_Info_Skin_Base& card, const TSkinInfoData& skin, bool star, bool worn, bool selected);
/// The equip button: the take-off look and label while worn, else the put-on ones.
void SetEquipButton(Item_Content& button, bool worn, const std::string& unEquipImage, const std::string& equipImage);
/// A stat line: the option set's text and its value at the level as a signed percentage.
void SetStatLine(Item_Before_AfterText& line, const TSkinInfoData& skin, const TItemOptionInfoData& set, int lv);
/// The skin skill's icon (the hero named by the set's first option) at max(lv, 1).
void SetSkillIcon(Item_SkinSkill_Icon& icon, const TItemOptionInfoData& set, int lv,
                  std::function<void(const TItemOptionInfoData&)> cb);
/// The detail box of the player's own item of a price tag.
void ShowHeldItem(const RewardInfo& reward);
/// When the player holds less than the skin's level price: the item box with the count needed,
/// whose close runs the default item-source step on `source`; true when it opened.
bool OpenShortBox(const TSkinInfoData& skin, PopupBase* source);

}  // namespace SkinPageSteps
