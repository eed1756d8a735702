#pragma once
// One row of the energy shop's supply list: the supply's name, its energy, a count-down to the
// moment it is made or expires, and a dimming cover while it is not ready. A touch hands the
// row's index back to the shop.
#include <cstdint>
#include <functional>
#include <optional>

#include "core/managers/obj_mng.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "user/records/u_supply_energy.h"

class Item_EnergyShop_List : public ObjMng {
  BUNKER_COMPONENT(Item_EnergyShop_List)
public:
  /// The row's pieces (`_sUI`).
  engine::ui::Text* Title = nullptr;
  engine::ui::Text* Cnt = nullptr;
  engine::ui::Text* Time = nullptr;
  engine::Object* Disable = nullptr;
  engine::ui::Button* Btn = nullptr;  ///< the row's touch (its own object's when unset)

  static void DescribeFields(auto& f) {
    f.Field("Title", &Item_EnergyShop_List::Title);
    f.Field("Cnt", &Item_EnergyShop_List::Cnt);
    f.Field("Time", &Item_EnergyShop_List::Time);
    f.Field("Disable", &Item_EnergyShop_List::Disable);
    f.Field("Btn", &Item_EnergyShop_List::Btn);
  }

  /// Shows supply `energy` as row `idx`; a touch calls `CB(idx)`.
  void SetData(int idx, const USupplyEnergy& energy, std::function<void(int)> CB);
  /// Refreshes the time text: with `force` at once, otherwise only when the whole second changed.
  void RefreshTime(bool force);
  /// The touch: hands the row's index to the shop.
  void OnClick();

  int Idx() const { return _idx; }
  const std::optional<USupplyEnergy>& Energy() const { return _energy; }

protected:
  void Awake() override;
  void Update() override;

private:
  int _idx = -1;
  std::function<void(int)> _cb;
  std::optional<USupplyEnergy> _energy;
  int64_t _lastRemainSec = -1;
};
