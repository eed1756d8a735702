#pragma once
// The page base of the hero screen: each page is shown for one hero and names the rectangles the
// tutorial points at.
#include <map>

#include "core/managers/obj_mng.h"
#include "user/records/u_unit.h"

class Lobby_Unit;

class Item_Lobby_Unit : public ObjMng {
  BUNKER_COMPONENT(Item_Lobby_Unit)
public:
  std::map<int, engine::Object*> TutoUI;

  static void DescribeFields(auto& f) { f.Field("TutoUI", &Item_Lobby_Unit::TutoUI); }

  void SetActive(bool active);
  /// Fills the page for the hero (the player's record of hero `unit.Idx`).
  virtual void SetData(Lobby_Unit* main, const UUnit& unit) {
    (void)main;
    (void)unit;
  }
  /// Redraws the page from the player state.
  virtual void SetUI() {}
  /// The rectangle under `key` in TutoUI, or none.
  engine::Object* GetTutoUI(int key) const;
};
