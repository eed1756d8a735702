/*
 * Gives the lucky draw's screens free functions that keep no state and fetch the managers at each
 * call. When a manager or an asset is absent they do nothing, or report it by false or null, so
 * callers can carry on with the layout they have.
 */
#include "ui/luckydraw/luckydraw_shared.h"

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"
#include "tables/game_value_luckydraw.h"
#include "tables/tool_data.h"
#include "ui/items/item_content.h"

namespace LuckyDrawUi {

void ShowEndMsg() {
  UIMng* ui = ManagerLocator::POPUP();
  const ToolData* td = ManagerLocator::TDATA();
  if (ui == nullptr || td == nullptr) return;
  ui->Set_MsgBox(PopupName::Msg_OK, GameValue::GetLuckyDrawEndMsg(*td));
}

bool SetPicture(engine::ui::Image* image, const std::string& picture) {
  MainMng* main = ManagerLocator::MAIN();
  engine::Assets* assets = main != nullptr ? main->GetContext().assets : nullptr;
  // The file is looked up with folder and extension, but the sprite takes the bare name: "a" is
  // searched as "Imgs/a.png" and set as "a".
  if (image == nullptr || assets == nullptr || !assets->Find("Imgs/" + picture + ".png")) return false;
  image->sprite = picture;
  return true;
}

Item_Content* CloneTab(const Item_Content& first, const std::string& templatePath, const std::string& name) {
  MainMng* main = ManagerLocator::MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  // The source must have an object, as its parent is read without a check.
  engine::Object* source = first.GetObject();
  engine::Object* made = templates != nullptr ? templates->Load(templatePath, source->Parent()) : nullptr;
  Item_Content* tab = made != nullptr ? made->GetComponent<Item_Content>() : nullptr;
  if (tab == nullptr) {
    // A template that loads without an Item_Content would otherwise leave a stray object beside
    // the tabs.
    if (made != nullptr) made->Destroy();
    return nullptr;
  }
  made->SetName(name);
  const engine::ui::RectTransform* from = engine::ui::GetRectTransform(source);
  engine::ui::RectTransform* to = engine::ui::GetRectTransform(made);
  if (from != nullptr && to != nullptr) {
    to->anchorMin = from->anchorMin;
    to->anchorMax = from->anchorMax;
    to->pivot = from->pivot;
    // The copy starts exactly on top of the first tab; moving it along is left to the caller.
    to->anchoredPosition = from->anchoredPosition;
    to->sizeDelta = from->sizeDelta;
  }
  made->SetLocalScale(source->LocalScale());
  made->SetLocalRotation(source->LocalRotation());
  return tab;
}

}  // namespace LuckyDrawUi
