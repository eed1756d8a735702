#pragma once
// One place of a ranking's podium: the player's name, the skins of his cannon and bunker, and a
// heart that gives a like with its count. It takes [place, content, entry, may like, badge] and
// shows a blank place ("-", a heart with "0") for anything else.
#include <any>
#include <functional>
#include <optional>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "tables/table_enums_content.h"
#include "user/records/rank_info.h"

class Item_Rank_Podium : public ObjMng {
  BUNKER_COMPONENT(Item_Rank_Podium)
public:
  // Layout (`UI`).
  engine::ui::Button* HeartBtn = nullptr;
  engine::Object* HeartBtnDisable = nullptr;  ///< the heart's glow while a like can be given
  engine::Object* HeartBtnAlram = nullptr;
  engine::ui::Text* NickNameLabel = nullptr;
  engine::ui::Text* HeartCnt = nullptr;
  engine::ui::Image* Cannon = nullptr;
  engine::ui::Image* Bunker = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("HeartBtn", &Item_Rank_Podium::HeartBtn);
    f.Field("HeartBtnDisable", &Item_Rank_Podium::HeartBtnDisable);
    f.Field("HeartBtnAlram", &Item_Rank_Podium::HeartBtnAlram);
    f.Field("NickNameLabel", &Item_Rank_Podium::NickNameLabel);
    f.Field("HeartCnt", &Item_Rank_Podium::HeartCnt);
    f.Field("Cannon", &Item_Rank_Podium::Cannon);
    f.Field("Bunker", &Item_Rank_Podium::Bunker);
  }

  /// [place (int), content (EContentType), entry (RankInfo), may like (bool), badge (bool)];
  /// `cb` gets the place when the heart is touched.
  void SetData(const std::vector<std::any>& args, std::function<void(int)> cb);
  void SetUI();
  void SetUI_Fallback();

  const std::optional<RankInfo>& GetRankInfo() const { return _RankInfo; }
  int ItemId() const { return _ItemId; }

private:
  int _ItemId = 0;
  EContentType _StageType = EContentType::None;
  std::optional<RankInfo> _RankInfo;
  bool _CanGivenLike = false;
  bool _HasAlram = false;
  std::function<void(int)> _CB;
};
