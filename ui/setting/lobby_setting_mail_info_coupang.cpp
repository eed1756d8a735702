/*
 * Shows a partner post with one product and claims the post once the player has opened the
 * product's page and stayed away long enough. SetData copies the arguments, picks the product,
 * fills the screen and reports the impression. OnClick notes the time and opens the page; on the
 * return, OnApplicationPause measures the absence and calls RequestReward. The picture loads on
 * its own through ShowPicture, with the request held in WWW so that closing the screen can abort
 * it.
 */
#include "ui/setting/lobby_setting_mail_info_coupang.h"

#include <any>

#include "core/managers/ad_mng.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/anim/animator_component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/net/http_request.h"
#include "tables/tool_data.h"
#include "ui/setting/lobby_setting_mail_info.h"
#include "ui/setting/mail_rewards.h"
#include "user/util/utile_class.h"
#include "user/util/utile_class_loaders.h"
#include "engine/services/device_stand_in.h"

namespace {

constexpr int kUiLook = 174000;
constexpr int kUiSee = 174001;
constexpr int kUiReceived = 43;
constexpr int kMsgLookLonger = 30400;

double ServerNow() {
  const Utile_Class* utile = ManagerLocator::UTILE();
  return utile != nullptr ? utile->Get_ServerTime_Milli() : 0.0;
}

}  // namespace

void Lobby_Setting_MailInfo_Coupang::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  if (!aobjValue.empty()) {
    if (const auto* post = std::any_cast<UPost>(&aobjValue[0])) _Post = *post;
  }
  if (aobjValue.size() > 1) {
    if (const auto* data = std::any_cast<CoupangReward::RESData>(&aobjValue[1])) _CoupangData = *data;
  }
  GetMailCB = {};
  if (aobjValue.size() > 2) {
    if (const auto* done = std::any_cast<std::function<void()>>(&aobjValue[2])) GetMailCB = *done;
  }
  IsGoClick_ = false;
  // The product is picked with a random number, or min when there is no Utile_Class. An empty
  // index leaves _Product unset, and then there is no product text, picture, click or impression.
  _ProductIndex = _CoupangData.GetProduct([](int min, int max) {
    Utile_Class* utile = ManagerLocator::UTILE();
    return utile != nullptr ? utile->Get_Random(min, max) : min;
  });
  _Product.reset();
  // Copied without an image, which is what makes ShowPicture start a download.
  if (_ProductIndex) _Product = ShownProduct{_CoupangData.result[*_ProductIndex], std::nullopt};

  const Utile_Class* utile = UTILE();
  const ToolData* td = TDATA();
  const LanguageCode lang = utile != nullptr ? utile->m_Language() : LanguageCode::EN;
  if (Title != nullptr) Title->SetText(_Post.GetTitle(lang));
  if (Desc != nullptr) Desc->SetText(_Post.GetMsg(lang));
  if (Probuct != nullptr) {
    std::string text;
    if (_Product) {
      // Name, then the price with its commas on the next line, then after an empty line the look
      // text in blue.
      text = _Product->productName + "\n\xEF\xBF\xA6" + Utile_Class_Text::CommaValue(_Product->productPrice) +
             "\n\n<color=blue>" + (td != nullptr ? td->GetString(kUiLook) : std::string()) + "</color>";
    }
    Probuct->SetText(std::move(text));
  }
  SetBtn();
  ShowPicture();
  _resultRewards = td != nullptr ? UnpackedMailRewards(*td, _Post.Rewards) : _Post.Rewards;
  MailRewardList::Show(Scroll, ItemTemplate, &_resultRewards, this);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  // The product was shown: its impression goes to the partner once.
  ADMng* ad = AD();
  CoupangReward* partner = ad != nullptr ? ad->GetCoupang() : nullptr;
  if (partner != nullptr && _ProductIndex) {
    // Started on the main manager and not on this popup, so the report is not tied to the life of
    // the screen.
    if (MainMng* main = MAIN()) main->StartRoutine(partner->IE_SendIsImpression(*_ProductIndex));
  }
}

void Lobby_Setting_MailInfo_Coupang::SetBtn() {
  if (Btn == nullptr) return;
  const ToolData* td = TDATA();
  if (td != nullptr) Btn->SetLabel(td->GetString(_Post.IsGet ? kUiReceived : kUiSee));
  Btn->SetBtnInteractable(!_Post.IsGet);
  Btn->SetDisable(_Post.IsGet);
}

void Lobby_Setting_MailInfo_Coupang::ShowPicture() {
  // Loading and Img are switched as opposites, so the picture never shows together with the
  // loading mark.
  const auto show = [this](bool picture) {
    if (Loading != nullptr) Loading->SetActive(!picture);
    if (Img != nullptr) Img->GetObject()->SetActive(picture);
  };
  if (!_Product) {
    show(false);
    return;
  }
  // Taken on the second pass, once the loader's callback has stored the image.
  if (_Product->LoadImage) {
    if (Img != nullptr) Img->sprite = _Product->LoadImage->name;
    show(true);
    return;
  }
  show(false);
  if (Loading != nullptr) {
    if (auto* anim = Loading->GetComponent<engine::anim::AnimatorComponent>()) anim->SetTrigger("Normal");
  }
  WebMng* web = WEB();
  if (web == nullptr) return;
  const engine::Ref<Lobby_Setting_MailInfo_Coupang> self(this);
  StartRoutine(Utile_Class_Loaders::IE_LoadURLImg(
      &web->GetHttp(), _Product->productImage,
      [self](std::shared_ptr<engine::net::HttpRequest> request) {
        // Kept so that OnDestroy can abort a download still running.
        if (self) self->WWW = std::move(request);
      },
      [self](std::optional<engine::render::Sprite> sprite) {
        if (!self) return;
        // The request is over, so OnDestroy must find nothing to abort. Without a sprite the
        // loading mark simply stays.
        self->WWW.reset();
        if (!sprite || !self->_Product) return;
        // Has to be stored before ShowPicture runs again, which would otherwise start another
        // download.
        self->_Product->LoadImage = std::move(sprite);
        self->ShowPicture();
      }));
}

void Lobby_Setting_MailInfo_Coupang::OnClick() {
  if (_Post.IsGet || !_Product) return;
  IsGoClick_ = true;
  // Taken before the page opens, so the whole time away counts from the click.
  CheckTime = ServerNow();
  if (MainMng* main = MAIN(); main != nullptr && main->GetDevice() != nullptr)
    Utile_Class::OpenURL(*main->GetDevice(), _Product->productUrl);
}

void Lobby_Setting_MailInfo_Coupang::OnApplicationPause(bool paused) {
  if (paused || _Post.IsGet || !IsGoClick_) return;
  // Cleared before the time test, so one click allows one check: after too short a look the
  // product must be opened again, and a later return to the app without a click claims nothing.
  IsGoClick_ = false;
  // Both sides are server time in milliseconds. A click at 50000 counts from 50000 + kLookMs on,
  // that very moment included, as the test is strictly less.
  if (ServerNow() < CheckTime + kLookMs) {
    if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, kMsgLookLonger);
    return;
  }
  RequestReward();
}

void Lobby_Setting_MailInfo_Coupang::RequestReward() {
  // The helper runs the redraw only while this screen is open.
  ReceivePost(*this, _Post, [this] { SetBtn(); }, GetMailCB);
}

void Lobby_Setting_MailInfo_Coupang::OnDestroy() {
  if (WWW != nullptr) {
    engine::Log::Info("UI 창이 닫혀 이미지 다운로드를 안전하게 취소합니다.");
    // A request still held here has not finished, so it is stopped before the reference is
    // dropped.
    WWW->Abort();
    WWW.reset();
  }
  PopupBase::OnDestroy();
}
