/*
 * Shows one podium place from a list of untyped arguments and reports a touch of its heart through
 * the callback. SetData checks and stores the arguments, then SetUI draws them; a bad argument or
 * a missing widget leads to SetUI_Fallback, which draws a blank place.
 */
#include "ui/ranking/item_rank_podium.h"

#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "ui/ranking/rank_args.h"

void Item_Rank_Podium::SetData(const std::vector<std::any>& args, std::function<void(int)> cb) {
  const int* place = rank_args::At<int>(args, 0);
  const EContentType* content = rank_args::At<EContentType>(args, 1);
  const RankInfo* entry = rank_args::At<RankInfo>(args, 2);
  const bool* canLike = rank_args::At<bool>(args, 3);
  const bool* badge = rank_args::At<bool>(args, 4);
  // All five arguments must be present with their types. Clearing the entry makes a later SetUI
  // draw the blank place too, not the former player.
  if (args.size() <= 4 || place == nullptr || content == nullptr || entry == nullptr || canLike == nullptr || badge == nullptr) {
    _RankInfo.reset();
    SetUI_Fallback();
    return;
  }
  _ItemId = *place;
  _StageType = *content;
  _RankInfo = *entry;
  _CanGivenLike = *canLike;
  _HasAlram = *badge;
  _CB = std::move(cb);
  SetUI();
}

void Item_Rank_Podium::SetUI() {
  if (!_RankInfo || HeartBtn == nullptr || NickNameLabel == nullptr || Bunker == nullptr || Cannon == nullptr) {
    SetUI_Fallback();
    return;
  }
  const RankInfo& info = *_RankInfo;
  NickNameLabel->SetEnabled(true);
  Cannon->SetEnabled(true);
  Bunker->SetEnabled(true);
  // Undoes the hiding done by SetUI_Fallback when the place was blank before.
  ItemLook::Show(Cannon->GetObject(), true);
  ItemLook::Show(Bunker->GetObject(), true);
  // Listeners are cleared on each redraw; otherwise one touch would call `_CB` once for every
  // redraw so far.
  HeartBtn->onClick.RemoveAllListeners();
  // The player's own entry has no heart and gets no listener, so he cannot like himself here.
  ItemLook::Show(HeartBtn->GetObject(), !info.IsMine);
  if (!info.IsMine) {
    if (HeartCnt != nullptr) HeartCnt->text = std::to_string(info.LikeCount);
    ItemLook::Show(HeartBtnDisable, _CanGivenLike);
    const engine::Ref<Item_Rank_Podium> self(this);
    HeartBtn->onClick.AddListener([self] {
      if (self && self->_CB) self->_CB(self->_ItemId);
    });
    // The badge needs both flags: once a like cannot be given it is hidden, whatever `_HasAlram`
    // says.
    ItemLook::Show(HeartBtnAlram, _CanGivenLike && _HasAlram);
  }
  // The name plainly: the podium shows no membership colour.
  NickNameLabel->text = info.NickName;
  if (const ToolData* td = TDATA()) {
    // A skin the tables do not hold leaves the picture as it was.
    if (const TSkinInfoData* skin = td->Get_TSkinInfo(info.CannonSkinIdx)) Cannon->SetSprite(skin->Costume);
    if (const TSkinInfoData* skin = td->Get_TSkinInfo(info.BunkerSkinIdx)) Bunker->SetSprite(skin->Costume);
  }
}

// Also reached when a widget is missing, hence the test on each one. The heart is shown again,
// since an own entry may have hidden it, but without a listener a touch does nothing.
void Item_Rank_Podium::SetUI_Fallback() {
  if (HeartBtn != nullptr) {
    HeartBtn->onClick.RemoveAllListeners();
    ItemLook::Show(HeartBtn->GetObject(), true);
  }
  if (HeartCnt != nullptr) HeartCnt->text = "0";
  ItemLook::Show(HeartBtnAlram, false);
  if (NickNameLabel != nullptr) NickNameLabel->text = "-";
  if (Cannon != nullptr) ItemLook::Show(Cannon->GetObject(), false);
  if (Bunker != nullptr) ItemLook::Show(Bunker->GetObject(), false);
}
