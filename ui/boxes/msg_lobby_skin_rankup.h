#pragma once
// The skin rank-up box: the skin now and at its next level (stars, stat options, skin skill), the
// price in the skin's upgrade item or, when its level row has one, a second price, and the button
// that ranks it up (or unlocks it). A lack of materials is decided before any request and the box
// then stays as it is.
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/hero/item_option_rows.h"
#include "ui/items/item_content.h"
#include "ui/items/item_price.h"
#include "ui/items/item_widgets.h"

class TSkinInfoData;
class TItemOptionInfoData;

class Msg_Lobby_Skin_RankUp : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_Skin_RankUp)
public:
  float _skillStatDescOffsetY = 70.0F;
  engine::ui::Image* Bg = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::anim::SkeletonGraphic* Char = nullptr;
  Item_Star* CurrentStar = nullptr;
  Item_Star* NextStar = nullptr;
  std::vector<Item_Before_AfterText*> Stats;
  engine::Object* SkinSkillObj = nullptr;
  Item_SkinSkill_Icon* SkinSkillIcon_Before = nullptr;
  Item_SkinSkill_Icon* SkinSkillIcon_After = nullptr;
  engine::Object* SkinSkillDescObj = nullptr;
  engine::Object* SkinSkillDescBG = nullptr;
  engine::ui::Text* SkinSkillDesc = nullptr;
  Item_Price* Price1 = nullptr;
  Item_Price* Price2 = nullptr;
  engine::Object* OrObj = nullptr;
  Item_Content* Btn = nullptr;

  static constexpr int kNotEnough = 16318458;
  static constexpr int kMsgRankedUp = 32;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("_skillStatDescOffsetY", &Msg_Lobby_Skin_RankUp::_skillStatDescOffsetY);
    f.Field("Bg", &Msg_Lobby_Skin_RankUp::Bg);
    f.Field("Icon", &Msg_Lobby_Skin_RankUp::Icon);
    f.Field("Char", &Msg_Lobby_Skin_RankUp::Char);
    f.Field("CurrentStar", &Msg_Lobby_Skin_RankUp::CurrentStar);
    f.Field("NextStar", &Msg_Lobby_Skin_RankUp::NextStar);
    f.Field("Stats", &Msg_Lobby_Skin_RankUp::Stats);
    f.Field("SkinSkillObj", &Msg_Lobby_Skin_RankUp::SkinSkillObj);
    f.Field("SkinSkillIcon_Before", &Msg_Lobby_Skin_RankUp::SkinSkillIcon_Before);
    f.Field("SkinSkillIcon_After", &Msg_Lobby_Skin_RankUp::SkinSkillIcon_After);
    f.Field("SkinSkillDescObj", &Msg_Lobby_Skin_RankUp::SkinSkillDescObj);
    f.Field("SkinSkillDescBG", &Msg_Lobby_Skin_RankUp::SkinSkillDescBG);
    f.Field("SkinSkillDesc", &Msg_Lobby_Skin_RankUp::SkinSkillDesc);
    f.Field("Price1", &Msg_Lobby_Skin_RankUp::Price1);
    f.Field("Price2", &Msg_Lobby_Skin_RankUp::Price2);
    f.Field("OrObj", &Msg_Lobby_Skin_RankUp::OrObj);
    f.Field("Btn", &Msg_Lobby_Skin_RankUp::Btn);
    f.Method("OnClick_Rankup", &Msg_Lobby_Skin_RankUp::OnClick_Rankup);
    f.Method("OnClick_SkinSkillDescBG", &Msg_Lobby_Skin_RankUp::OnClick_SkinSkillDescBG);
  }

  /// Arguments: [const TSkinInfoData*] (a missing skin closes the box with 0).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void OnClick_Rankup();
  void OnClick_SkinSkillIcon(const TItemOptionInfoData& option, int level, engine::Object* icon);
  void OnClick_SkinSkillDescBG() { ActiveSkinSkillDesc(false); }
  void ActiveSkinSkillDesc(bool on);
  void EndCB(int result);
  const TSkinInfoData* GetData() const { return _data; }

private:
  const TSkinInfoData* _data = nullptr;
};
