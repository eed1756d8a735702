/*
 * Binds one supply to a row: Awake hooks the touch, SetData stores a copy of the supply and draws
 * it, and Update refreshes the time text through RefreshTime, which does nothing until SetData has
 * given a supply.
 */
#include "ui/lobby/item_energy_shop_list.h"

#include "core/managers/main_mng.h"
#include "engine/core/object.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

void Item_EnergyShop_List::Awake() {
  if (Btn == nullptr) Btn = GetObject()->GetComponent<engine::ui::Button>();
  if (Btn != nullptr) {
    const engine::Ref<Item_EnergyShop_List> self(this);
    Btn->onClick.AddListener([self] {
      if (self) self->OnClick();
    });
  }
}

void Item_EnergyShop_List::SetData(int idx, const USupplyEnergy& energy, std::function<void(int)> CB) {
  _idx = idx;
  _energy = energy;
  _cb = std::move(CB);
  const ToolData* td = TDATA();
  if (Title != nullptr) Title->text = energy.GetName(td);
  if (Cnt != nullptr) Cnt->text = "x" + std::to_string(energy.Cnt);
  // The cover should be active exactly when the supply is not ready; equality of the two flags
  // means it is in the wrong state and needs switching.
  if (Disable != nullptr && Disable->ActiveSelf() == energy.IsReady) Disable->SetActive(!energy.IsReady);
  RefreshTime(true);
}

void Item_EnergyShop_List::RefreshTime(bool force) {
  if (!_energy) return;
  const UserInfo* user = USER();
  const int64_t now = user != nullptr ? user->ServerTimeMs() : 0;
  // Whole seconds left, truncated toward zero: the text changes at most once a second.
  const int64_t s = (_energy->Time - now) / 1000;
  // With 4900 ms and then 4100 ms left, s is 4 both times and the text is not rebuilt.
  if (!force && s == _lastRemainSec) return;
  _lastRemainSec = s;
  if (Time != nullptr) Time->text = _energy->GetTimeStr(TDATA(), now);
}

void Item_EnergyShop_List::Update() { RefreshTime(false); }

void Item_EnergyShop_List::OnClick() {
  if (_cb) _cb(_idx);
}
