/*
 * Shows one opened post with its rewards and hands it to the server when the player takes it.
 * SetData copies the post and the mailbox's callback and fills the reward list; SetUI writes the
 * texts and lets SetBtn choose the buttons. An ordinary post goes from OnClick_GetMail to
 * RequestReward, an advert post gets there through the advert's callback in OnClick_AD, and a link
 * post only opens its address. MailRewardList draws the reward rows and is not tied to this
 * screen: it works for whichever popup is given as owner.
 */
#include "ui/setting/lobby_setting_mail_info.h"

#include <any>

#include "core/managers/ad_mng.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "ui/items/item_sources.h"
#include "ui/setting/mail_rewards.h"
#include "engine/services/device_stand_in.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

namespace {

constexpr int kUiOpen = 0;
constexpr int kUiReceive = 42;
constexpr int kUiReceived = 43;
constexpr int kMsgNoAdvert = 84;

// Leaves an object alone when it is null or already in the wanted state.
void Show(engine::Object* o, bool active) {
  if (o != nullptr && o->ActiveSelf() != active) o->SetActive(active);
}

}  // namespace

// --- MailRewardList ------------------------------------------------------------------------------

void MailRewardList::Show(ScrollRect_ViewItemController* scroll, const std::string& rowTemplate,
                          const std::vector<RewardInfo>* rewards, PopupBase* owner) {
  // Only scroll may be null. rewards must point to a list, and the row callback keeps that
  // pointer, so the list has to live as long as owner; the post screens pass a member of their
  // own.
  if (scroll == nullptr) return;
  ::Show(scroll->GetObject(), !rewards->empty());
  if (rewards->empty()) return;
  MainMng* main = ManagerLocator::MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  std::shared_ptr<const engine::Template> row = templates != nullptr ? templates->Get(rowTemplate) : nullptr;
  if (row == nullptr) {
    engine::Log::Error("[Mail] the reward row \"{}\" is missing", rowTemplate);
    return;
  }
  const engine::Ref<PopupBase> self(owner);
  scroll->SetData(static_cast<int>(rewards->size()), row,
                  [self, rewards](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int index) -> engine::Object* {
                    // self is tested before rewards is read, because the list belongs to the owner
                    // and goes with it.
                    if (view == nullptr || !self) return nullptr;
                    // With 3 rewards, indexes 0 to 2 are filled; -1 or 3 hides the view, so a
                    // reused row does not keep showing an old reward.
                    if (index < 0 || index >= static_cast<int>(rewards->size())) {
                      view->SetActive(false);
                      return nullptr;
                    }
                    view->SetActive(true);
                    auto* holder = view->GetComponent<Item_Info_Reward>();
                    if (holder == nullptr) return nullptr;
                    holder->SetReward((*rewards)[static_cast<std::size_t>(index)], EViewChangeMode::None,
                                      [self](const RewardInfo& shown) {
                                        UIMng* ui = ManagerLocator::POPUP();
                                        if (ui == nullptr) return;
                                        ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [self](int result, PopupBase*) {
                                          // Zero or less means no place was chosen. A positive
                                          // result closes the owner with it, then goes on to
                                          // SourceDefaultCB as the place.
                                          if (result <= 0 || !self) return;
                                          self->Close(result);
                                          GameValue::SourceDefaultCB(result, self.Get());
                                        }, {shown, false});
                                      });
                    return nullptr;
                  });
  scroll->InitPosition(0);
}

// --- Lobby_Setting_MailInfo ----------------------------------------------------------------------

void Lobby_Setting_MailInfo::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  if (!aobjValue.empty()) {
    // A copy, so the screen does not depend on the mailbox's list, which may be read anew while
    // the post is open.
    if (const auto* post = std::any_cast<UPost>(&aobjValue[0])) _currentData = *post;
  }
  // Emptied first, so a callback from an earlier opening cannot run for a post given without one.
  GetMailCB = {};
  if (aobjValue.size() > 1) {
    if (const auto* done = std::any_cast<std::function<void()>>(&aobjValue[1])) GetMailCB = *done;
  }
  _adEarned = false;
  const ToolData* td = TDATA();
  // For display only: RequestReward claims with _currentData, whose rewards stay packed.
  _resultRewards = td != nullptr ? UnpackedMailRewards(*td, _currentData.Rewards) : _currentData.Rewards;
  MailRewardList::Show(Scroll, ItemTemplate, &_resultRewards, this);
  // Comes last because aobjValue is moved away here, after its arguments have been read.
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_Setting_MailInfo::SetUI() {
  PopupBase::SetUI();
  const Utile_Class* utile = UTILE();
  const LanguageCode lang = utile != nullptr ? utile->m_Language() : LanguageCode::EN;
  if (TitleText != nullptr) TitleText->SetText(_currentData.GetTitle(lang));
  if (DescriptionText != nullptr) DescriptionText->SetText(_currentData.GetMsg(lang));
  SetBtn();
}

// Chooses label and visible button by kind and IsGet. An ordinary post still waiting shows Btn
// with text 42, clickable; once received it has text 43 and is disabled. An advert post still
// waiting hides Btn and shows ADBtn in its place.
void Lobby_Setting_MailInfo::SetBtn() {
  if (Btn == nullptr) return;
  const ToolData* td = TDATA();
  const auto type = static_cast<PostType>(_currentData.Type);
  const bool got = _currentData.IsGet;
  int label = got ? kUiReceived : kUiReceive;
  // A link post changes neither button's visibility, so both stay as they were.
  if (type == PostType::URL) {
    label = kUiOpen;
  } else if (type == PostType::ADReward) {
    Show(Btn->GetObject(), got);
    if (ADBtn != nullptr) Show(ADBtn->GetObject(), !got);
    label = kUiOpen;
  } else {
    Show(Btn->GetObject(), true);
    if (ADBtn != nullptr) Show(ADBtn->GetObject(), false);
  }
  if (td != nullptr) Btn->SetLabel(td->GetString(label));
  Btn->SetBtnInteractable(!got);
  Btn->SetDisable(got);
}

void Lobby_Setting_MailInfo::OnClick_GetMail() {
  if (_currentData.IsGet) return;
  if (_currentData.Type == static_cast<int32_t>(PostType::URL)) {
    // The link opens with the player's code in it; the post stays as it is.
    if (_currentData.URL.empty()) return;
    // A copy is edited, so the post keeps its placeholder. Only the first {0} is replaced, 3 being
    // its length: an address ending in id={0} opens with id=A7 for CSID A7, and with nothing after
    // the equals sign when there is no user.
    std::string url = _currentData.URL;
    const UserInfo* user = USER();
    if (const std::size_t at = url.find("{0}"); at != std::string::npos) url.replace(at, 3, user != nullptr ? user->CSID : "");
    if (MainMng* main = MAIN(); main != nullptr && main->GetDevice() != nullptr) Utile_Class::OpenURL(*main->GetDevice(), url);
    return;
  }
  RequestReward();
}

void Lobby_Setting_MailInfo::RequestReward() {
  // The helper runs the redraw only while this screen is open.
  ReceivePost(*this, _currentData, [this] { SetBtn(); }, GetMailCB);
}

void Lobby_Setting_MailInfo::OnClick_AD() {
  UIMng* ui = POPUP();
  ADMng* ad = AD();
  // The loading cover goes up before the advert is asked for, so each way the attempt can end has
  // to reach hide.
  if (ui != nullptr) ui->ActiveLoading(UIMng::LoadingAction::Normal, true);
  const auto hide = [] {
    if (UIMng* u = ManagerLocator::POPUP()) u->ActiveLoading(UIMng::LoadingAction::Normal, false);
  };
  if (ad == nullptr) {
    hide();
    if (ui != nullptr) ui->Set_MsgBox(PopupName::Msg_Notice, kMsgNoAdvert);
    return;
  }
  const engine::Ref<Lobby_Setting_MailInfo> self(this);
  // The callback can come twice for one advert: a success, then HIDDEN as it closes. _adEarned
  // tells that closing from one before the reward, which falls to the last branch and only lowers
  // the cover.
  ad->ShowRewardAD(AD_SDK_TYPE::APPLOVIN, AdName::REWARD_TEMP, [self, hide](int code) {
    if (code == IFAD::SUCCESS || code == IFAD::REMOVE_USER) {
      // Done before the self test, so the cover goes even if the screen has closed meanwhile.
      hide();
      if (!self) return;
      self->_adEarned = true;
      self->RequestReward();
    } else if (code == IFAD::HIDDEN && self && self->_adEarned) {
      // Closed after the reward was earned: the claim is on its way.
    } else if (code == IFAD::FAIL_SHOW || code == IFAD::FAIL_LOAD || code == IFAD::FAIL_INIT) {
      // These three failures give the same notice as a missing advert manager, and the post stays
      // unreceived.
      hide();
      if (UIMng* u = ManagerLocator::POPUP()) u->Set_MsgBox(PopupName::Msg_Notice, kMsgNoAdvert);
    } else {
      hide();
    }
  });
}
