#pragma once
// A partner-product post: the product the partner recommends (name, price, picture), the post's
// rewards and a button that opens the product's page. The post is received when the player comes
// back to the game at least three seconds of server time after opening the product; sooner, a
// notice asks for a longer look and nothing is given.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/coupang_reward.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "ui/items/item_content.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"
#include "user/records/u_post.h"

namespace engine::net {
class HttpRequest;
}

class Lobby_Setting_MailInfo_Coupang : public PopupBase {
  BUNKER_COMPONENT(Lobby_Setting_MailInfo_Coupang)
public:
  /// Server milliseconds the product's page must have been open.
  static constexpr double kLookMs = 3000.0;

  /// The product shown, with its picture once downloaded.
  struct ShownProduct : CoupangReward::Product {
    std::optional<engine::render::Sprite> LoadImage;
  };

  // Layout (`_sUI`).
  engine::ui::Text* Title = nullptr;
  engine::ui::Text* Desc = nullptr;
  engine::ui::Text* Probuct = nullptr;
  engine::ui::Image* Img = nullptr;
  engine::Object* Loading = nullptr;
  Item_Content* Btn = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string ItemTemplate = "Item/Item/Item_Info_Reward";

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Title", &Lobby_Setting_MailInfo_Coupang::Title);
    f.Field("Desc", &Lobby_Setting_MailInfo_Coupang::Desc);
    f.Field("Probuct", &Lobby_Setting_MailInfo_Coupang::Probuct);
    f.Field("Img", &Lobby_Setting_MailInfo_Coupang::Img);
    f.Field("Loading", &Lobby_Setting_MailInfo_Coupang::Loading);
    f.Field("Btn", &Lobby_Setting_MailInfo_Coupang::Btn);
    f.Field("Scroll", &Lobby_Setting_MailInfo_Coupang::Scroll);
    f.Field("ItemTemplate", &Lobby_Setting_MailInfo_Coupang::ItemTemplate);
    f.Method("OnClick", &Lobby_Setting_MailInfo_Coupang::OnClick);
  }

  /// Arguments: the post (a UPost), the partner's answer (a CoupangReward::RESData), the
  /// callback run once the post was received.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Opens the product's page (not for a received post).
  void OnClick();
  /// The game comes back from the product's page: received, or the notice.
  void OnApplicationPause(bool paused) override;

  const UPost& Post() const { return _Post; }
  const std::optional<ShownProduct>& Product() const { return _Product; }
  bool IsGoClick() const { return IsGoClick_; }
  /// A picture download is running.
  bool IsDownloading() const { return WWW != nullptr; }

protected:
  void OnDestroy() override;

private:
  void SetBtn();
  void ShowPicture();
  void RequestReward();

  UPost _Post;
  CoupangReward::RESData _CoupangData;
  std::optional<ShownProduct> _Product;
  std::optional<std::size_t> _ProductIndex;
  std::function<void()> GetMailCB;
  std::shared_ptr<engine::net::HttpRequest> WWW;
  double CheckTime = 0.0;
  bool IsGoClick_ = false;
  std::vector<RewardInfo> _resultRewards;
};
