#pragma once
// An effect a boss holds while it plays. Effects come from the map's pools and are reused, so a
// boss must forget one the moment it ends: the slot listens for the end, clears itself and then
// tells the owner. Letting go (Detach) unsubscribes first, so an effect removed by its owner
// never calls back into it.
#include <functional>
#include <memory>

#include "battle/units/battle_obj_base.h"
#include "engine/core/ref.h"

template <typename T>
class BossEffSlot {
public:
  BossEffSlot() = default;
  BossEffSlot(const BossEffSlot&) = delete;
  BossEffSlot& operator=(const BossEffSlot&) = delete;
  ~BossEffSlot() {
    *m_Alive = false;
    Detach();
  }

  /// The held effect while it plays, else null.
  T* Get() const {
    T* eff = m_Eff.Get();
    return eff != nullptr && eff->IsPlay ? eff : nullptr;
  }
  explicit operator bool() const { return Get() != nullptr; }

  /// Holds `eff` (letting go of any other first); `onEnd` runs after the slot cleared itself
  /// when the effect ends by itself or by someone else's removal.
  void Hold(T* eff, std::function<void(T*)> onEnd = {}) {
    Detach();
    if (eff == nullptr) return;
    m_Eff = eff;
    std::shared_ptr<bool> alive = m_Alive;
    m_End = eff->SetEndCB([this, alive, onEnd = std::move(onEnd)](BattleObjBase* obj) {
      if (!*alive) return;
      T* ended = m_Eff.Get();
      if (ended == nullptr || static_cast<BattleObjBase*>(ended) != obj) return;
      m_Eff.Reset();
      m_End = 0;
      if (onEnd) onEnd(ended);
    });
  }
  /// Unsubscribes and forgets the effect; it plays on by itself.
  void Detach() {
    if (T* eff = m_Eff.Get(); eff != nullptr && m_End != 0) eff->RemoveEndCB(m_End);
    m_Eff.Reset();
    m_End = 0;
  }
  /// Unsubscribes, forgets and removes the effect if it still plays.
  void Remove() {
    T* eff = Get();
    Detach();
    if (eff != nullptr) eff->Remove();
  }

private:
  engine::Ref<T> m_Eff;
  engine::ListenerId m_End = 0;
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
