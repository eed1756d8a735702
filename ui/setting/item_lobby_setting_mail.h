#pragma once
// The mailbox tab of the settings popup: the player's posts as the server lists them, sorted by
// kind then newest first, each row with its title, expiry count-down, rewards and an unreceived
// mark, and a receive-all button that works only while no advert or partner post waits. A row's
// touch opens the post (a partner post first fetches its product).
#include <functional>
#include <string>
#include <vector>

#include "core/managers/coupang_reward.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/scroll_view_item_controller.h"
#include "ui/setting/item_lobby_setting_base.h"
#include "user/records/u_post.h"

class Item_Lobby_Setting_Mail : public Item_Lobby_Setting_Base {
  BUNKER_COMPONENT(Item_Lobby_Setting_Mail)
public:
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string _prefab = "Item/Setting/Item_Setting_Mail_List";  ///< one row (an Item_Setting_Mail_List)
  engine::Object* _emptyMsg = nullptr;                            ///< shown for an empty mailbox
  Item_Content* Btn = nullptr;                                    ///< receive-all

  static void DescribeFields(auto& f) {
    f.Field("Scroll", &Item_Lobby_Setting_Mail::Scroll);
    f.Field("_prefab", &Item_Lobby_Setting_Mail::_prefab);
    f.Field("_emptyMsg", &Item_Lobby_Setting_Mail::_emptyMsg);
    f.Field("Btn", &Item_Lobby_Setting_Mail::Btn);
    f.Method("OnClick_GetAllMail", &Item_Lobby_Setting_Mail::OnClick_GetAllMail);
  }

  /// Loads the list from the server; the page changes only once it arrives.
  void SetData(PopupBase* popup) override;
  /// Takes every post up to the highest UID listed.
  void OnClick_GetAllMail();
  /// Redraws the rows, the badge and the receive-all button after a post was taken.
  void GetMailCheck();
  /// Receive-all works exactly while an ordinary or purchase post waits and no advert or
  /// partner post does.
  void SetReceiveBtn();
  /// The posts shown, in their order.
  const std::vector<UPost>& MailList() const { return _mailList; }

  /// Sorts posts as the page lists them: higher kind first, then higher UID.
  static void SortPosts(std::vector<UPost>& posts);
  /// Whether receive-all can take something from `posts`.
  static bool CanReceiveAll(const std::vector<UPost>& posts);

  /// Shows the player's list as it now stands (what the page does once the list arrived).
  void ReadList();

private:
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);

  std::vector<UPost> _mailList;
  std::function<void()> GetMailCheckCB;
  engine::Ref<PopupBase> _setting;
  bool _bound = false;
};

/// One post of the mailbox.
class Item_Setting_Mail_List : public ObjMng {
  BUNKER_COMPONENT(Item_Setting_Mail_List)
public:
  // Layout (`_sUI`).
  engine::ui::Text* Title = nullptr;
  engine::ui::Text* Time = nullptr;
  engine::Object* Dot = nullptr;  ///< the unreceived mark
  std::vector<Item_Info_Item*> Items;

  static void DescribeFields(auto& f) {
    f.Field("Title", &Item_Setting_Mail_List::Title);
    f.Field("Time", &Item_Setting_Mail_List::Time);
    f.Field("Dot", &Item_Setting_Mail_List::Dot);
    f.Field("Items", &Item_Setting_Mail_List::Items);
    f.Method("OnClick", &Item_Setting_Mail_List::OnClick);
  }

  /// Shows `mail` (copied: the list may be read anew while the row lives); `cb` redraws the
  /// mailbox after the post was taken; `popup` is the settings popup.
  void SetData(const UPost& mail, std::function<void()> cb, PopupBase* popup);
  /// The time left until the post expires.
  void SetTimeUI();
  /// Opens the post, by its kind.
  void OnClick();
  const UPost& CurrentMail() const { return _currentMail; }

protected:
  void Update() override;

private:
  /// Codes of a partner post that cannot be shown: no programme to ask, no product answered.
  static constexpr int kNoPartner = -1;
  static constexpr int kNoProduct = -4;

  /// A partner post: its product is fetched first, then the partner page opens.
  void OpenCoupang();
  /// The partner's own message when it sent one, else notice 30402 with the code.
  static void CoupangNotice(const CoupangReward::RESData* data, int code);

  UPost _currentMail;
  engine::Ref<PopupBase> _setting;
  std::function<void()> GetMailCheckCB;
};
