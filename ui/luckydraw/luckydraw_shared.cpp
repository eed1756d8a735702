#include "ui/luckydraw/luckydraw_shared.h"

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/data/assets.h"
#include "tables/game_value_luckydraw.h"
#include "tables/tool_data.h"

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
  if (image == nullptr || assets == nullptr || !assets->Find("Imgs/" + picture + ".png")) return false;
  image->sprite = picture;
  return true;
}

}  // namespace LuckyDrawUi
