#include "ui/luckydraw/luckydraw_shared.h"

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/data/assets.h"
#include "tables/game_value_luckydraw.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "user/records/event_luckydraw.h"
#include "user/records/u_mission.h"
#include "user/user_info.h"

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

namespace {

bool AnyReady(UserInfo& user, const Event_LuckyDraw& evt, EMissionMode mode) {
  if (mode == EMissionMode::None) return false;
  for (const UMission* m : user.GetMissions(evt.EUID, mode))
    if (m != nullptr && m->IsPlay() && m->IsReceivable()) return true;
  return false;
}

bool AnyOpenGood(UserInfo& user, const std::vector<const TShopInfoData*>& rows, bool adverts) {
  for (const TShopInfoData* row : rows) {
    if (row == nullptr) continue;
    const bool free = row->m_Price.Type == EPriceType::None || (adverts && row->m_Price.Type == EPriceType::ADs);
    if (free && !user.GetBuyInfo(row->m_Idx).IsSoldOut(user)) return true;
  }
  return false;
}

}  // namespace

Alarms GetAlarms(UserInfo& user, const Event_LuckyDraw& evt) {
  Alarms a;
  a.dayMission = AnyReady(user, evt, evt.DayMission);
  a.gachaMission = AnyReady(user, evt, evt.GachaMission);
  a.luckyShop = AnyOpenGood(user, evt.GetLuckShopItems(), true);
  a.changeShop = AnyOpenGood(user, evt.GetChangeShopItems(), false);
  a.ceil = evt.IsCeilReady;
  a.draw = evt.IsPlay() && (a.dayMission || a.gachaMission || a.ceil || a.luckyShop);
  return a;
}

}  // namespace LuckyDrawUi
