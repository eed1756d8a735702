#pragma once
// A new player against the stand-in server run in-process, with the new-account grants, for the
// guided tutorials: the taps into the first battle, its talks, its drag, its card picks and its
// result, and the controls a tutorial step points at.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "battle/bunker/o_bunker.h"
#include "battle/map/o_map.h"
#include "battle/units/battle_obj_base.h"
#include "core/battle/battle_base_mng.h"
#include "core/battle/battle_field.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "tests/ui/server_game_fixture.h"
#include "tests/ui/tutorial/stored_tutorial.h"
#include "ui/popup_base.h"
#include "ui/title/loading.h"
#include "ui/tutorial/tuto_check.h"
#include "ui/tutorial/tuto_proc_start.h"
#include "ui/tutorial/tuto_ui.h"
#include "user/user_info.h"

namespace bunker_test {

class TutoGameTest : public ServerGameTest {
protected:
  void AdjustServer(bunker_server::ServerOptions& options) override {
    options.new_account = std::string(BUNKER_BINARY_DIR) + "/res/accounts/NewAccount.json";
  }
  TutoCheck& Tuto() { return *game_->Main().GetTutoCheck(); }
  bool At(TutoKind kind, int step) { return Tuto().IsTuto(kind, step); }
  bool At(TutoProc_Start::TutoStep_Start step) { return At(TutoKind::Start, static_cast<int>(step)); }
  int64_t Stored(TutoKind kind) { return StoredTutorial(Store(), User().UserNo, static_cast<int64_t>(kind)); }
  bool Reached(MainMng::State state) {
    return std::find(game_->states.begin(), game_->states.end(), state) != game_->states.end();
  }
  /// From the first start through the tap-to-start until the loading has all its answers.
  void ToTheEndOfTheLoading() {
    FirstStartToTheTap();
    if (HasFatalFailure()) return;
    Tap("UIMng/Popup/Tap_To_Start/BtnTap");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([&] {
      auto* loading = dynamic_cast<Loading*>(game_->Ui().GetLastPopup(PopupName::Loading));
      return loading != nullptr && loading->Progress() >= 1.0f;
    }));
  }
  OBunker* Bunker() {
    BattleBaseMng* battle = ManagerLocator::BATTLE();
    BattleObjBase* b = battle != nullptr ? battle_field::GetBunker(battle->GetMap(), 0) : nullptr;
    return b != nullptr ? b->AsBunker() : nullptr;
  }
  /// Closes the talk box by its skip button.
  void SkipTalk() {
    ASSERT_TRUE(StepUntil([&] { return game_->engine.Find("UIMng/Tuto/TalkBox") != nullptr; }));
    Tap("UIMng/Tuto/TalkBox/BtnSkip");
  }
  /// The path of an object from its root ("UIMng/Popup/...").
  static std::string PathOf(const engine::Object* o) {
    std::string path;
    for (; o != nullptr; o = o->Parent()) path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path;
  }
  /// The first card of the open pick screen once it takes a tap, or "".
  std::string PickableCard() {
    engine::Object* card = game_->engine.Find("UIMng/Popup/Battle_LevelUp/Normal/Row/Card0");
    if (card == nullptr || !card->ActiveInHierarchy()) return "";
    auto* button = card->GetComponentInChildren<engine::ui::Button>();
    return button != nullptr && button->IsInteractable() ? PathOf(button->GetObject()) : "";
  }
  /// Plays the battle on, tapping the first card of every pick it offers, until the result
  /// screen is up; false when it never came.
  bool PlayToTheResult(int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (game_->Ui().GetLastPopup(PopupName::Battle_Result) != nullptr) return true;
      if (game_->ui->IsInputEnabled()) {
        const std::string card = PickableCard();
        if (!card.empty()) game_->ui->Click(card);
      }
      game_->Step();
    }
    return false;
  }
  /// Talk 1 skipped, then the drag: the player's drag gives the bunker the map's marker as its
  /// target (the least the fixture needs: a tap chain cannot drag on the battle map).
  void ThroughTheDrag() {
    using Step = TutoProc_Start::TutoStep_Start;
    ASSERT_TRUE(StepUntil([&] { return At(Step::Talk1); }));
    if (atBattleStep_) atBattleStep_(Step::Talk1);
    SkipTalk();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([&] { return At(Step::StagePlay_DragPop); }));
    if (atBattleStep_) atBattleStep_(Step::StagePlay_DragPop);
    OBunker* bunker = Bunker();
    ASSERT_NE(bunker, nullptr);
    OMap* map = ManagerLocator::BATTLE()->GetMap();
    ASSERT_NE(map->TouchPosObj.Get(), nullptr);
    bunker->SetTarget(map->TouchPosObj.Get());
    ASSERT_TRUE(StepUntil([&] { return At(Step::StagePlay_01); }));
    bunker->SetTarget(nullptr);
  }
  /// From the drag to the won first battle's result, every card pick by a tap.
  void WinTheFirstBattle() {
    ThroughTheDrag();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([&] { return At(TutoProc_Start::TutoStep_Start::Talk3); }, 60000));
    ASSERT_TRUE(StepUntil([&] { return game_->engine.Find("UIMng/Tuto/TalkBox") != nullptr; }));
    if (atBattleStep_) atBattleStep_(TutoProc_Start::TutoStep_Start::Talk3);
    SkipTalk();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PlayToTheResult(200000)) << "the first battle never ended";
  }
  /// What a test does at the first battle's talks and drag, before the fixture moves on.
  std::function<void(TutoProc_Start::TutoStep_Start)> atBattleStep_;
  /// The control the tutorial overlay frames, or none.
  engine::Object* Framed() {
    auto* overlay = dynamic_cast<TutoUI*>(game_->Ui().GetTutoUI());
    engine::ui::RectTransform* target = overlay != nullptr ? overlay->Target.Get() : nullptr;
    return target != nullptr ? target->GetObject() : nullptr;
  }
  /// Whether a touch that lands on `hit` reaches the control framed at `anchor`: the anchor when
  /// a button lies in it, else the nearest button around it (a page or frame around the anchor
  /// does not count: a list that takes no touches yet leaves the frame on top).
  static bool Reaches(const engine::Object* hit, const engine::Object* anchor) {
    const engine::Object* control = anchor;
    if (anchor->GetComponentInChildren<engine::ui::Button>() == nullptr)
      for (const engine::Object* p = anchor->Parent(); p != nullptr; p = p->Parent())
        if (p->GetComponent<engine::ui::Button>() != nullptr) {
          control = p;
          break;
        }
    for (const engine::Object* p = hit; p != nullptr; p = p->Parent())
      if (p == control) return true;
    return false;
  }
  /// Waits until the overlay frames `anchor` and a touch at its centre would reach it, then taps
  /// there (a list's pooled rows share one name, so a path would not tell them apart).
  void TapFramed(engine::Object* anchor) {
    ASSERT_NE(anchor, nullptr) << "no control to point at";
    engine::Vec2 center;
    ASSERT_TRUE(StepUntil([&] {
      if (Framed() != anchor || !game_->ui->IsInputEnabled()) return false;
      center = anchor->GetComponent<engine::ui::RectTransform>()->WorldCenter().XY();
      return Reaches(game_->ui->RaycastTop(center), anchor);
    })) << "the overlay does not frame " << PathOf(anchor) << " where a touch reaches it";
    game_->ui->Click(center);
    game_->StepFrames(2);
  }
};

}  // namespace bunker_test
