#pragma once
// One row of a ranking list: the medal or rank, the profile picture and frame, the coloured name
// and the progress (the stage number, or the score of the horde dungeon). It takes [rank, content,
// entry], shows "-" texts for anything else, and serves as a header row (two texts only).
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/table_enums_content.h"
#include "user/records/rank_info.h"

class Item_Rank_UserList : public ObjMng {
  BUNKER_COMPONENT(Item_Rank_UserList)
public:
  /// The medals of places 1, 2 and 3, then the picture of every other place (last).
  std::vector<std::string> RankImages;
  // Layout (`UI`).
  engine::ui::Image* RankImage = nullptr;
  engine::ui::Text* RankLabel = nullptr;
  engine::ui::Text* NickNameLabel = nullptr;
  engine::ui::Text* StageProgressLabel = nullptr;
  engine::ui::Image* ProfileIconImage = nullptr;
  engine::ui::Image* ProfileFrameImage = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("RankImages", &Item_Rank_UserList::RankImages);
    f.Field("RankImage", &Item_Rank_UserList::RankImage);
    f.Field("RankLabel", &Item_Rank_UserList::RankLabel);
    f.Field("NickNameLabel", &Item_Rank_UserList::NickNameLabel);
    f.Field("StageProgressLabel", &Item_Rank_UserList::StageProgressLabel);
    f.Field("ProfileIconImage", &Item_Rank_UserList::ProfileIconImage);
    f.Field("ProfileFrameImage", &Item_Rank_UserList::ProfileFrameImage);
  }

  /// [rank (int), content (EContentType), entry (RankInfo)].
  void SetData(const std::vector<std::any>& args);
  void SetUI();
  void SetUI_Fallback();
  /// Turns the row into a header: only the two texts show.
  void SetHeader(const std::string& name, const std::string& value);
  /// The entry's name in its membership colour.
  std::string GetColorName() const;

  const std::optional<RankInfo>& GetRankInfo() const { return _RankInfo; }

private:
  int _ItemId = 0;
  EContentType _StageType = EContentType::None;
  std::optional<RankInfo> _RankInfo;
};
