/*
 * Brings a game from the title popup to the lobby, loads stage 1010 into its battle record and
 * pairs it with a scripted battle host. SetUp has to succeed first, since it fills the table and
 * record pointers that Card and EditStage read. Paths given to the helpers start below the
 * interface manager, so one path serves both Find and Tap.
 */
#include "battle_screen_fixture.h"

#include "core/managers/main_mng.h"
#include "engine/ui/ui_system.h"

namespace bunker_test {

void BattleScreens::SetUp() {
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.StepUntil([&] {
    const PopupBase* top = game.Ui().GetLastPopup();
    return top != nullptr && top->GetPopupName() == PopupName::Tap_To_Start && top->IsStart();
  }));
  ASSERT_TRUE(game.ui->Click("UIMng/Popup/Tap_To_Start/BtnTap"));
  ASSERT_TRUE(game.StepUntil([&] { return game.Main().IS_State(MainMng::State::PLAY); }));
  game.StepFrames(2);
  td = game.Main().GetToolData();
  info = game.Main().GetBattleInfo();
  ASSERT_NE(td, nullptr);
  ASSERT_NE(info, nullptr);
  info->Player.assign(1, BattleInfo::PlayerInfo{});
  info->Content = EContentType::Stage_Normal;
  info->StageIdx = 1010;
  info->UserNo = 77;
  ASSERT_TRUE(info->Load(*td, nullptr));
  ASSERT_NE(info->TStage, nullptr);
  // Kept so that TearDown can put the loaded record back after EditStage has swapped it.
  savedStage = info->TStage;
  battle = std::make_shared<FakeBattle>(game.engine, td);
}

void BattleScreens::TearDown() {
  // Both pointers are still null if SetUp stopped early. Restoring here comes before the fixture
  // frees stageCopy, so the battle record never points at freed memory.
  if (info != nullptr && savedStage != nullptr) info->TStage = savedStage;
  game.engine.GetTime().SetTimeScale(1.0f);
}

TStageInfoData& BattleScreens::EditStage() {
  // A second call copies the earlier copy, so edits add up, but the reference returned before is
  // then dangling.
  stageCopy = std::make_unique<TStageInfoData>(*info->TStage);
  info->TStage = stageCopy.get();
  return *stageCopy;
}

const TCardInfoData* BattleScreens::Card(int idx) const {
  const TCardInfoData* c = td->Get_TCardInfo(idx);
  EXPECT_NE(c, nullptr) << "card " << idx;
  return c;
}

engine::Object* BattleScreens::Find(const std::string& path) const {
  engine::Object* root = game.Ui().GetObject();
  return root != nullptr ? root->Find(path) : nullptr;
}

std::string BattleScreens::TextAt(const std::string& path) const {
  engine::Object* o = Find(path);
  const auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
  return t != nullptr ? t->PlainText() : std::string();
}

bool BattleScreens::Shown(const std::string& path) const {
  engine::Object* o = Find(path);
  return o != nullptr && o->ActiveInHierarchy();
}

bool BattleScreens::Tap(const std::string& path) {
  const bool ok = game.ui->Click("UIMng/" + path);
  game.Step();
  return ok;
}

bool BattleScreens::WaitOpened(PopupBase* popup) {
  if (popup == nullptr) return false;
  // The reference notices a popup destroyed while it opens, which ends the wait early and gives
  // false.
  engine::Ref<PopupBase> ref(popup);
  return game.StepUntil([&] { return !ref.IsValid() || ref->IsStart(); }, 600) && ref.IsValid();
}

}  // namespace bunker_test
