#pragma once
// The common base of the lobby's tab pages (the deck, hero, headquarters and shop pages have their
// own files). The lobby screen makes a page on its first visit, stores
// itself in MainUI and calls SetData; the base fixes the order in which a page builds itself
// (SetUI, Localize, SetHudList), re-applies the top bar each time the page is shown and follows
// the language while the page lives.
#include <map>
#include <memory>
#include <string_view>

#include "core/managers/obj_mng.h"
#include "engine/anim/animator_component.h"
#include "ui/lobby/main_play.h"
#include "ui/popup_base.h"

class Item_MAIN_Play_Lobby : public ObjMng {
  BUNKER_COMPONENT(Item_MAIN_Play_Lobby)
public:
  engine::anim::AnimatorComponent* Anim = nullptr;  ///< page animator (own object's when unset)
  std::map<int, engine::Object*> TutoUI;            ///< controls the tutorial points at

  static void DescribeFields(auto& f) {
    f.Field("Anim", &Item_MAIN_Play_Lobby::Anim);
    f.Field("TutoUI", &Item_MAIN_Play_Lobby::TutoUI);
  }

  /// Builds the page: SetUI, Localize, SetHudList, in that order.
  virtual void SetData(std::shared_ptr<MAIN_Play::StartData> startdata, PopupArgs args);
  /// Fires "Screen_Swap_Left" for a positive `dir`, else "Screen_Swap_Right".
  virtual void PlayChangeAnim(int dir);
  /// Sets which entries of the lobby's top bar show.
  virtual void SetHudList() {}
  /// Fills the page from the player's state.
  virtual void SetUI() {}
  /// The page's language-dependent texts.
  virtual void Localize() {}
  /// The control under `pos` in TutoUI, or none.
  virtual engine::Object* GetTutoUI(int pos) const;

  void SetMainUI(MAIN_Play* mainUI) { MainUI = mainUI; }
  MAIN_Play* GetMainUI() const { return MainUI; }
  void SetActive(bool active);
  /// The lobby's top bar, or none.
  Item_TopHud_Controller* TopHud() const;

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  MAIN_Play* MainUI = nullptr;

private:
  int m_LocalizeId = 0;
};

