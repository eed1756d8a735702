/*
 * Fills the introduction of a lucky draw from the event in the first argument. EventArg unpacks
 * that argument and is shared with the choice, drop-rate and winners boxes, so a change to the
 * accepted types reaches them too. A missing event leaves a box with only its base setup and a
 * warning in the log.
 */
#include "ui/boxes/msg_luckydraw_intro.h"

#include <any>

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/assets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/items/item_info.h"
#include "user/records/event_luckydraw.h"

const Event_LuckyDraw* Msg_LuckyDraw_Intro::EventArg(const PopupArgs& args) {
  if (args.empty()) return nullptr;
  const std::any& a = args[0];
  // any_cast matches the stored type exactly, without const or base conversions, so each pointer
  // type needs its own try. The base pointers go through dynamic_cast, which gives null for
  // another kind of event.
  if (const auto* p = std::any_cast<const Event_LuckyDraw*>(&a)) return *p;
  if (const auto* p = std::any_cast<Event_LuckyDraw*>(&a)) return *p;
  if (const auto* p = std::any_cast<const SEvent_Base*>(&a)) return dynamic_cast<const Event_LuckyDraw*>(*p);
  if (const auto* p = std::any_cast<SEvent_Base*>(&a)) return dynamic_cast<const Event_LuckyDraw*>(*p);
  return nullptr;
}

void Msg_LuckyDraw_Intro::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // Read before the arguments are moved away below. They hold only a pointer to the event, so evt
  // stays usable afterwards.
  const Event_LuckyDraw* evt = EventArg(aobjValue);
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  if (evt == nullptr) {
    engine::Log::Warn("[LuckyDraw] the introduction has no lucky draw to show");
    return;
  }
  if (m_Title != nullptr) m_Title->SetText(evt->GetName());
  const std::string picture = "UI/LuckyDraw/" + evt->UIKey + "_Intro";
  MainMng* main = MAIN();
  engine::Assets* assets = main != nullptr ? main->GetContext().assets : nullptr;
  if (Img != nullptr && assets != nullptr && assets->Find("Imgs/" + picture + ".png")) Img->sprite = picture;
  std::vector<RewardInfo> rewards;
  if (const std::optional<RewardInfo> ceil = evt->GetCeilReward())
    rewards.push_back(*ceil);
  else
    rewards = evt->GetCeilPickList();
  for (std::size_t i = 0; i < Skins.size(); ++i) {
    if (Skins[i] == nullptr) continue;
    // With 3 slots and 2 rewards, slots 0 and 1 are shown and slot 2 is hidden; rewards beyond the
    // last slot are not shown.
    const bool shown = i < rewards.size();
    ItemLook::Show(Skins[i]->GetObject(), shown);
    if (shown) Skins[i]->sprite = ItemLook::RewardIcon(rewards[i]);
  }
  const std::string desc = evt->GetDesc();
  // For "a\nb" the parts are "a" and "b". Without a line feed lf is npos, and substr(0, npos)
  // returns the whole text.
  const std::size_t lf = desc.find('\n');
  if (m_Msg != nullptr) m_Msg->SetText(desc.substr(0, lf));
  if (Msg2 != nullptr) {
    ItemLook::Show(Msg2->GetObject(), lf != std::string::npos);
    if (lf != std::string::npos) Msg2->SetText(desc.substr(lf + 1));
  }
}
