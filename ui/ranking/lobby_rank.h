#pragma once
// The ranking page: the ranking the opener has just loaded, as a podium of the first three above
// a list of at most 50 rows and the player's own row. A podium's heart likes that player once a
// day; the like goes to the player shown there, found again by user number. The page never
// reloads the ranking: likes update the loaded record in place.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "tables/table_enums_content.h"
#include "ui/popup_base.h"
#include "ui/ranking/item_rank_podium.h"
#include "ui/ranking/item_rank_user_list.h"
#include "ui/scroll_view_item_controller.h"

class URank;

class Lobby_Rank : public PopupBase {
  BUNKER_COMPONENT(Lobby_Rank)
public:
  /// Message texts: this player was already liked today; the like was given.
  static constexpr int kMsgAlreadyLiked = 47;
  static constexpr int kMsgLiked = 48;
  /// UI text of the guide bubble.
  static constexpr int kUiGuide = 7035;

  // Layout (`UI`).
  engine::ui::Text* TitleLabel = nullptr;
  engine::ui::Button* BackButton = nullptr;
  engine::ui::Button* GuideBtn = nullptr;
  engine::Object* GuidePopup = nullptr;  ///< the guide's text bubble
  engine::ui::Text* GuideLabel = nullptr;
  std::vector<Item_Rank_Podium*> Top3Panels;
  Item_Rank_UserList* MyList = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  /// One entry row (an Item_Rank_UserList).
  std::string RowTemplate = "Item/Rank/Item_Rank_UserList";

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("TitleLabel", &Lobby_Rank::TitleLabel);
    f.Field("BackButton", &Lobby_Rank::BackButton);
    f.Field("GuideBtn", &Lobby_Rank::GuideBtn);
    f.Field("GuidePopup", &Lobby_Rank::GuidePopup);
    f.Field("GuideLabel", &Lobby_Rank::GuideLabel);
    f.Field("Top3Panels", &Lobby_Rank::Top3Panels);
    f.Field("MyList", &Lobby_Rank::MyList);
    f.Field("Scroll", &Lobby_Rank::Scroll);
    f.Field("RowTemplate", &Lobby_Rank::RowTemplate);
  }

  /// args[0]: the ranked content (normal stages when missing).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Shows the ranking of `type`.
  void SetTab(EContentType type);
  /// Fills the player's row and the podium.
  void SetUI() override;
  void HandleGuideButton();
  void HandleBackButton() { Close(0); }
  void Close(int result) override;
  /// A podium's heart: likes the player of that user number once.
  void HandleOnLikeAction(int64_t userNo);

  EContentType CurrentTab() const { return _CurrentTab; }
  /// The ranking record of the content shown.
  URank* GetRankInfo() const;
  /// Rows the list holds.
  int RowCount() const { return _rowCount; }

private:
  engine::Object* HandleScrollChange(engine::Object* view, int offset);

  EContentType _CurrentTab = EContentType::Stage_Normal;
  int _rowCount = 0;
  bool _listBound = false;
  bool _liking = false;
};
