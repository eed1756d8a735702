/*
 * Fills the player's profile page in two parts. SetData writes the id, level, experience, deck
 * power and stages once, then the base SetData runs SetUI for the name, icon and frame. The edit
 * page and the name box report back with a result; above 0 it counts as a change, and SetUI runs
 * again and the notices are told. Both callbacks test their Ref first, as the page may be gone by
 * then.
 */
#include "ui/profile/lobby_profile.h"

#include <string>
#include <utility>

#include "battle/values/game_value.h"
#include "core/managers/content_notices.h"
#include "core/managers/main_mng.h"
#include "engine/services/device_stand_in.h"
#include "tables/mission_tables.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "user/records/u_deck_views.h"
#include "user/user_info.h"
#include "user/user_name_marks.h"
#include "user/util/utile_class.h"

namespace {

void SetText(engine::ui::Text* label, std::string text) {
  if (label != nullptr) label->text = std::move(text);
}

/// UI text `found` with the number of the furthest stage cleared, or `none`.
std::string StageText(const ToolData& td, const UStage& stage, int found) {
  // A Clear of 0 means no stage is cleared, so the table is not asked. An unknown stage, or one
  // numbered 0 or less, gives the same "none" text.
  const TStageInfoData* cleared = stage.Clear > 0 ? td.Get_TStageInfo(stage.Clear) : nullptr;
  if (cleared == nullptr || cleared->StageNo <= 0) return td.GetString(Lobby_Profile::kUiNoStage);
  return td.GetString(found, {cleared->StageNo});
}

/// The player's profile index at `pos` (0 when none).
int ProfileIdx(const UserInfo& user, EProfilePos pos) {
  const auto it = user.Info.find(pos);
  return it != user.Info.end() ? it->second : 0;
}

/// Shows the picture of the player's profile at `pos` in `image`.
void ShowProfile(const ToolData& td, const UserInfo& user, EProfilePos pos, engine::ui::Image* image) {
  if (image == nullptr) return;
  // Without a table row or an image name the picture already in place stays.
  if (const TProfileInfoData* row = td.Get_TProfileInfo(pos, ProfileIdx(user, pos)); row != nullptr && !row->Image.empty())
    image->SetSprite(row->Image);
}

}  // namespace

void Lobby_Profile::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user != nullptr && td != nullptr) {
    SetText(UserId, user->CSID);
    SetText(Lv, td->GetString(kUiLevel, {user->LV}));
    // At the top level the text is the maximum notice; below it, 120 of 500 points reads
    // "120/500". The bar is filled from ExpAmount in both cases.
    const bool top = user->LV >= td->Get_UserMaxLV();
    const int64_t need = user->MaxExp();
    SetText(Exp, top ? td->GetString(kUiMaxLevel) : std::to_string(user->Exp()) + "/" + std::to_string(need));
    if (ExpProgress != nullptr) ExpProgress->SetFillAmount(user->ExpAmount());
    SetText(Power, std::to_string(UDeckPower::GetDeckPower(user->GetDeckInfo(-1), *user)));
    SetText(NormalStage, StageText(*td, user->GetStage(EContentType::Stage_Normal), kUiNormalStage));
    SetText(EliteStage, StageText(*td, user->GetStage(EContentType::Stage_Elite), kUiEliteStage));
  }
  // Outside the check above, since the mark on the button needs neither the user nor the tables
  // here.
  if (EditBtn != nullptr) EditBtn->SetAlram(EContentType::Profile);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_Profile::SetUI() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user != nullptr && td != nullptr) {
    // Gold for a lifetime membership, silver while a month runs, else plain (markup neutralised).
    const NameMarks marks = OwnNameMarks(*user);
    // goldForever is tested first, so a player with both marks gets Gold and not Silver.
    const ENicknameColor color = marks.goldForever ? ENicknameColor::Gold
                                 : marks.gold      ? ENicknameColor::Silver
                                                   : ENicknameColor::White;
    SetText(NickName, GameValue::GetColorName(user->Name, color));
    ShowProfile(*td, *user, EProfilePos::Icon, Icon);
    ShowProfile(*td, *user, EProfilePos::Frame, Frame);
  }
  PopupBase::SetUI();
}

void Lobby_Profile::OnClick_Edit() {
  UIMng* ui = POPUP();
  // A page that is already closing opens nothing new on top of itself.
  if (ui == nullptr || IsClosing()) return;
  const engine::Ref<Lobby_Profile> self(this);
  ui->Set_Popup(PopupName::Lobby_Profile_Custom, [self](int result, PopupBase*) {
    // With 0 or less, nothing is redrawn or announced.
    if (!self || result <= 0) return;
    self->SetUI();
    if (MainMng* main = self->MAIN()) main->Notices().Call_ResChange(kResProfile, 0, 0);
  });
}

void Lobby_Profile::OnClick_NickChange() {
  UIMng* ui = POPUP();
  if (ui == nullptr || IsClosing()) return;
  const engine::Ref<Lobby_Profile> self(this);
  ui->Set_MsgBox(PopupName::Msg_Lobby_Profile_NameChange, [self](int result, PopupBase*) {
    if (!self || result <= 0) return;
    // Just SetUI is needed, because the name is drawn there; the texts written by SetData stay.
    self->SetUI();
    if (MainMng* main = self->MAIN()) main->Notices().Call_ResChange(kResName, 0, 0);
  });
}

void Lobby_Profile::OnClick_CodeCopy() {
  const UserInfo* user = USER();
  MainMng* main = MAIN();
  // Without a user, a MainMng or a device the tap does nothing, and the notice that the code was
  // copied does not appear either.
  if (user == nullptr || main == nullptr || main->GetDevice() == nullptr) return;
  Utile_Class::Copy_Clipboard(*main->GetDevice(), user->CSID);
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, kMsgCodeCopied);
}
