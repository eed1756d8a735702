/*
 * Drives a test game for the item tests: it brings the game to a quiet lobby, taps objects through
 * the UI system and reads back the texts on show. Enter has to succeed first, because it sets the
 * lobby pointer that tests use. After that a test opens a box or popup, calls Settle until it has
 * started, then uses Tap or Texts. The waits step the game up to a limit and return false when it
 * runs out, so a stuck game fails a test instead of hanging it.
 */
#include "items_fixture.h"

#include "core/managers/ui_mng.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "ui/boxes/msg_box_base.h"

namespace bunker_test {

namespace {

// Maps template paths to their JSON. The field values are child paths relative to the template's
// root, such as "Left/Cnt", so renaming a child means changing the field that points to it.
std::map<std::string, std::string> TestTemplates() {
  return {// A price tag with a currency icon, its text and the counter of purchases left.
          {"Test/Item_Price", R"({"components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 80]}},
                                  {"type": "Item_Price", "fields": {"IconPanel": "IconPanel", "Icon": "IconPanel/Icon",
                                   "Price": "Price", "sCntActive": "Left", "sCntCnt": "Left/Cnt"}}],
            "children": [{"name": "IconPanel", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [60, 60]}}],
                          "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
                         {"name": "Price", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                         {"name": "Left", "components": [{"type": "RectTransform"}],
                          "children": [{"name": "Cnt", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})"},
          // Five star slots with their lit marks.
          {"Test/Item_Star", R"({"components": [{"type": "RectTransform"}, {"type": "Item_Star", "fields": {
                                   "Stars": ["S0", "S1", "S2", "S3", "S4"], "On": ["S0/On", "S1/On", "S2/On", "S3/On", "S4/On"]}}],
            "children": [)" + [] {
              // Builds the children S0 to S4, each with an "On" child, to match the paths listed
              // in Stars and On above. The comma goes before each slot but the first, since JSON
              // allows no trailing one.
              std::string stars;
              for (int i = 0; i < 5; ++i) {
                if (i > 0) stars += ",";
                stars += R"({"name": "S)" + std::to_string(i) +
                         R"(", "components": [{"type": "RectTransform"}], "children": [{"name": "On", "components": [{"type": "RectTransform"}]}]})";
              }
              return stars;
            }() + "]}"}};
}

// Walks depth first, so a parent's text comes before those of its children. An inactive object
// ends the walk for its whole branch, and empty texts are left out.
void CollectTexts(engine::Object* object, std::vector<std::string>& out) {
  if (object == nullptr || !object->ActiveInHierarchy()) return;
  if (auto* text = object->GetComponent<engine::ui::Text>(); text != nullptr && !text->text.empty()) out.push_back(text->text);
  for (engine::Object* child : object->Children()) CollectTexts(child, out);
}

}  // namespace

ItemsFixture::ItemsFixture() : game(TestTemplates()) {}

bool ItemsFixture::Enter() {
  if (!game.ReachLobby()) return false;
  game.StepFrames(2);
  if (!game.StepUntil([&] { return dynamic_cast<MAIN_Play*>(game.Ui().GetMainUI()) != nullptr; }, 600)) return false;
  lobby = dynamic_cast<MAIN_Play*>(game.Ui().GetMainUI());
  // The lobby's entry chain has run and nothing stands over the main screen.
  return game.StepUntil([&] { return lobby->IsStart() && game.Ui().GetLastPopup() == nullptr && game.Ui().GetMsgBox() == nullptr; }, 600);
}

// Clicks at the object's position instead of calling its handler, so the touch takes the UI
// system's own route. A null object or one without a RectTransform is ignored, and the test then
// notices that nothing happened.
void ItemsFixture::Tap(engine::Object* object) {
  auto* rect = object != nullptr ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (rect == nullptr) return;
  // Must come before the centre is read, so that the click uses the refreshed layout.
  game.ui->RefreshCanvases();
  game.ui->Click(rect->WorldCenter().XY());
  game.Step();
}

bool ItemsFixture::Settle() {
  return game.StepUntil([&] {
    // Both are fetched again on each step, because a box or popup may close or be replaced while
    // the game runs. Having neither open counts as settled.
    MsgBoxBase* box = game.Ui().GetMsgBox();
    PopupBase* popup = game.Ui().GetLastPopup();
    return (box == nullptr || box->IsStart()) && (popup == nullptr || popup->IsStart());
  }, 120);
}

std::vector<std::string> ItemsFixture::Texts(engine::Object* object) {
  std::vector<std::string> out;
  CollectTexts(object, out);
  return out;
}

}  // namespace bunker_test
