#pragma once
// The equipment package screen: the package of the equipment cycle now on sale, with its leading
// equipment (the grade's line below it), the rewards, price and sale mark, and a count-down to the
// end of its window. A buy closes the screen with 1 and moves the cycle on; an ended window closes
// it with a notice.
#include <cstdint>
#include <map>

#include "tables/table_enums_items.h"
#include "ui/shop/lobby_timedeal_base.h"

class TItemInfoData;

class Lobby_Timedeal_EquipPack : public Lobby_Timedeal_Base {
  BUNKER_COMPONENT(Lobby_Timedeal_EquipPack)
public:
  engine::ui::Text* DescText = nullptr;  ///< the line of the leading equipment's grade

  static void DescribeFields(auto& f) {
    Lobby_Timedeal_Base::DescribeFields(f);
    f.Field("DescText", &Lobby_Timedeal_EquipPack::DescText);
  }

  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Fills the screen from the first equipment deal on sale; closes at once when there is none.
  void SetUI() override;
  void Update() override;
  void OnClick_Buy() override;

  /// Shop row index of the deal shown, 0 when none.
  int32_t GetDealIdx() const { return _deal; }

private:
  /// The leading equipment's icon and its grade's line (hidden for other grades).
  void SetMainUI(const RewardInfo* main);
  void SetTimeUI();
  void OnTimeEnd();

  /// UI text of the line under the leading equipment, by its grade.
  const std::map<EGrade, int> _gradeDesc{{EGrade::Epic, 172042}, {EGrade::Legend, 172043}};
  int32_t _deal = 0;
};
