/*
 * Shows the ranking of one content type: the player's own row, the podium, and a scroll list of
 * the loaded entries. SetTab picks the ranking, sizes the list and calls SetUI, which reads the
 * records through GetRankInfo and hands entries to the rows and podium places. A like goes from a
 * podium heart to the server, and its answer runs SetUI again. The horde ranking shares SetUI but
 * takes its own path for list and tabs.
 */
#include "ui/ranking/lobby_rank.h"

#include <algorithm>
#include <utility>

#include "battle/values/game_value.h"
#include "core/managers/content_notices.h"
#include "core/managers/main_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/render/particle_system_component.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "user/records/u_rank.h"
#include "user/user_info.h"

void Lobby_Rank::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // A missing first argument, or one of another type, opens the normal stages. The type is copied
  // out here, before the arguments are moved to the base class.
  const EContentType* type = aobjValue.empty() ? nullptr : std::any_cast<EContentType>(&aobjValue[0]);
  _CurrentTab = type != nullptr ? *type : EContentType::Stage_Normal;
  const engine::Ref<Lobby_Rank> self(this);
  if (GuideBtn != nullptr) {
    // Cleared first, so a second SetData does not leave two handlers; two would open the guide and
    // close it again on one click.
    GuideBtn->onClick.RemoveAllListeners();
    GuideBtn->onClick.AddListener([self] {
      if (self) self->HandleGuideButton();
    });
  }
  if (BackButton != nullptr) {
    BackButton->onClick.RemoveAllListeners();
    BackButton->onClick.AddListener([self] {
      if (self) self->HandleBackButton();
    });
  }
  if (IsHorde()) BindHorde();
  SetTab(_CurrentTab);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

// Points into the user's own records for `_CurrentTab`, so the tab must be set before the call.
// Null without a user.
URank* Lobby_Rank::GetRankInfo() const {
  UserInfo* user = USER();
  return user != nullptr ? &user->GetRank(_CurrentTab) : nullptr;
}

void Lobby_Rank::SetTab(EContentType type) {
  _CurrentTab = type;
  // The horde ranking builds its list elsewhere and leaves before the shared scroll list is bound.
  // Its first tab is chosen last, after SetUI.
  if (IsHorde()) {
    SetHordeList();
    if (const ToolData* td = TDATA(); td != nullptr && TitleLabel != nullptr) TitleLabel->text = GameValue::GetRankTitle(*td, type);
    ItemLook::Show(GuidePopup, false);
    PlayFanfare();
    SetUI();
    SetHordeTab(0);
    return;
  }
  const URank* rank = GetRankInfo();
  const int ranked = rank != nullptr ? static_cast<int>(rank->RankInfoItems().size()) : 0;
  // No more rows than entries loaded, and no more than the visible limit: 12 entries under a
  // higher limit give 12 rows.
  _rowCount = std::min(GameValue::RANK_VISIBLE_MAX_COUNT, ranked);
  if (Scroll != nullptr) {
    // Binding happens once; later tabs change only the count, as the callback looks up the current
    // ranking itself. A missing template leaves the list unbound, yet the title, podium and own
    // row are still drawn, and the next SetTab tries again.
    if (!_listBound) {
      engine::Templates* templates = MAIN() != nullptr ? MAIN()->GetContext().templates : nullptr;
      std::shared_ptr<const engine::Template> row = templates != nullptr ? templates->Get(RowTemplate) : nullptr;
      if (row == nullptr) {
        engine::Log::Error("[Rank] the ranking row \"{}\" is missing", RowTemplate);
      } else {
        const engine::Ref<Lobby_Rank> self(this);
        Scroll->SetData(_rowCount, row, [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) {
          return self ? self->HandleScrollChange(view, offset) : nullptr;
        });
        _listBound = true;
      }
    } else {
      Scroll->SetItemCount(_rowCount);
    }
    if (_listBound) {
      Scroll->InitPosition(0);
      // Pool views named by their slot, so that each row has a path of its own.
      if (engine::Object* panel = Scroll->ItemPanel()) {
        int slot = 0;
        for (engine::Object* view : panel->Children()) view->SetName("Row" + std::to_string(slot++));
      }
    }
  }
  if (const ToolData* td = TDATA(); td != nullptr && TitleLabel != nullptr) TitleLabel->text = GameValue::GetRankTitle(*td, type);
  ItemLook::Show(GuidePopup, false);
  PlayFanfare();
  SetUI();
}

void Lobby_Rank::PlayFanfare() {
  auto* fanfare = PanpareParticle != nullptr ? PanpareParticle->GetComponent<engine::render::ParticleSystemComponent>() : nullptr;
  if (fanfare == nullptr) return;
  // Particles still in the air are cleared, so the effect starts afresh each time.
  fanfare->Stop(true, engine::render::StopBehavior::StopEmittingAndClear);
  fanfare->Play();
}

void Lobby_Rank::SetUI() {
  const URank* rank = GetRankInfo();
  if (rank == nullptr) {
    PopupBase::SetUI();
    return;
  }
  const RankInfo mine = rank->MyRankInfo();
  if (MyList != nullptr) {
    // An unranked player gets a header text in the horde ranking. Elsewhere the 0 is only the
    // row's id: the rank shown comes from `mine`.
    if (IsHorde() && mine.Rank <= 0) MyList->SetHeader(Ui(kUiUnranked), "");
    else MyList->SetData({0, _CurrentTab, mine});
  }
  const std::vector<const RankInfo*> items = rank->RankInfoItems();
  const engine::Ref<Lobby_Rank> self(this);
  for (std::size_t i = 0; i < Top3Panels.size(); ++i) {
    Item_Rank_Podium* podium = Top3Panels[i];
    if (podium == nullptr) continue;
    // The league's places come by rank (the last entry of that rank), the normal ones in order.
    const RankInfo* shown = nullptr;
    // Place i looks for rank i + 1. With ranks 1, 1 and 3 the first place shows the second entry,
    // the second stays blank and the third shows rank 3.
    if (IsHorde()) {
      for (const RankInfo* e : items)
        if (e->Rank == static_cast<int32_t>(i) + 1) shown = e;
    } else if (i < items.size()) {
      shown = items[i];
    }
    if (shown == nullptr) {
      // Empty arguments make the podium draw its blank place and drop the old heart listener.
      podium->SetData({}, {});
      continue;
    }
    const RankInfo& entry = *shown;
    const bool notLiked = !rank->IsLiked(entry.UserNo);
    // The heart hands back the player shown, whatever place the list gives him.
    const int64_t userNo = entry.UserNo;
    // `notLiked` serves as both the right to like and the badge, so both go once the player is
    // noted as liked. The place the podium passes back is ignored in favour of `userNo`.
    podium->SetData({entry.Rank, _CurrentTab, entry, notLiked, notLiked}, [self, userNo](int) {
      if (self) self->HandleOnLikeAction(userNo);
    });
  }
  if (Scroll != nullptr && _listBound) Scroll->Refresh();
  if (IsHorde()) SetHordeUI(*rank);
  PopupBase::SetUI();
}

// Fetches the entries anew for each row, so the row follows the current tab and no pointer is kept
// between calls. `offset` is the position in the list; the rank shown is the entry's own.
engine::Object* Lobby_Rank::HandleScrollChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* row = view->GetComponent<Item_Rank_UserList>();
  if (row == nullptr) return nullptr;
  const URank* rank = GetRankInfo();
  const std::vector<const RankInfo*> items = rank != nullptr ? rank->RankInfoItems() : std::vector<const RankInfo*>{};
  if (offset < 0 || offset >= static_cast<int>(items.size())) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  const RankInfo& entry = *items[static_cast<std::size_t>(offset)];
  row->SetData({entry.Rank, _CurrentTab, entry});
  return nullptr;
}

// Toggles the guide; its text is looked up only on opening.
void Lobby_Rank::HandleGuideButton() {
  if (GuidePopup == nullptr) return;
  const bool show = !GuidePopup->ActiveSelf();
  GuidePopup->SetActive(show);
  if (show && GuideLabel != nullptr) GuideLabel->text = Ui(kUiGuide);
}

// Gives an empty string when the tables are not there, so callers need no test.
std::string Lobby_Rank::Ui(int key) const {
  const ToolData* td = TDATA();
  return td != nullptr ? td->GetString(key) : std::string();
}

// The ranking mark is checked again after every close, whatever the result.
void Lobby_Rank::Close(int result) {
  PopupBase::Close(result);
  if (MainMng* main = MAIN()) main->Notices().Check_Alram(EContentType::Rank);
}

void Lobby_Rank::HandleOnLikeAction(int64_t userNo) {
  URank* rank = GetRankInfo();
  UserInfo* user = USER();
  WebMng* web = WEB();
  // One like at a time: `_liking` holds off further touches until the answer comes.
  if (rank == nullptr || user == nullptr || web == nullptr || _liking || IsClosing()) return;
  const RankInfo* entry = rank->FindOther(userNo);
  // The entry may have left the list since the heart was drawn. The player's own is turned away by
  // its flag or by its number.
  if (entry == nullptr || entry->IsMine || entry->UserNo == user->UserNo) return;
  if (rank->IsLiked(userNo)) {
    if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, kMsgAlreadyLiked);
    return;
  }
  _liking = true;
  const engine::Ref<Lobby_Rank> self(this);
  // The request counts the like on the loaded entry and notes the player as liked.
  web->SEND_REQ_RANK_LIKE(_CurrentTab, userNo, [self](int32_t code) {
    if (!self) return;
    // Cleared before the code is tested, so after a refusal the player can try again.
    self->_liking = false;
    if (code != 0 || self->IsClosing()) return;
    // Redraws the podium from the records, which brings the new count and takes away the glow and
    // badge.
    self->SetUI();
    if (UIMng* ui = self->POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, kMsgLiked);
  });
}
