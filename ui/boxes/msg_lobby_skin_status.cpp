/*
 * Adds up the option values of the opened skins of one kind and lists one row per distinct unit,
 * attack and option type. SetData fills a sum map and a text map, both keyed by that triple, and a
 * vector of the triples in first-seen order. The vector gives the row count and turns a row offset
 * into a map key. The scroll view gets its rows through Scroll_ItemChange, which reads all three
 * containers.
 */
#include "ui/boxes/msg_lobby_skin_status.h"

#include <algorithm>
#include <any>

#include "battle/values/game_value.h"
#include "engine/core/object.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "ui/hero/hero_lists.h"
#include "ui/hero/item_option_rows.h"
#include "user/user_info.h"

void Msg_Lobby_Skin_Status::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  ESkinType kind = ESkinType::Unit;
  if (!aobjValue.empty())
    if (const auto* type = std::any_cast<ESkinType>(&aobjValue[0])) kind = *type;
  _stat.clear();
  _name.clear();
  _skinData.clear();
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  const auto* skins = td != nullptr ? td->Get_TSkinInfos(kind) : nullptr;
  if (skins != nullptr && user != nullptr) {
    for (const TSkinInfoData* skin : *skins) {
      if (skin == nullptr || !user->IsOpenSkin(skin->Idx)) continue;
      const int lv = user->GetSkinLV(skin->Idx);
      for (const TItemOptionInfoData* row : skin->GetItemOption_Option(*td)) {
        const std::vector<OptionInfo>& ops = td->GetItemOptions(row->Idx);
        if (ops.empty()) continue;
        const OptionInfo& op = ops.front();
        const Key key{op.Unit, op.Atk, op.Type};
        // operator[] starts a new triple at 0, so skins sharing one add up: values 1.5 and 2 make
        // a single row of 3.5. The text below is overwritten instead, so the last one read stays.
        _stat[key] += skin->GetOptionValue(*td, op, lv);
        _name[key] = skin->GetOptionDesc(*td, *row, 1);
        const SSkinData entry{op.Unit, op.Atk, op.Type};
        if (std::find(_skinData.begin(), _skinData.end(), entry) == _skinData.end()) _skinData.push_back(entry);
      }
    }
  }
  if (Scroll != nullptr) {
    // The callback tests a Ref rather than using a raw this, so a refresh that comes after the box
    // is gone returns null.
    const engine::Ref<Msg_Lobby_Skin_Status> self(this);
    BindHeroList(*Scroll, RowTemplate, static_cast<int>(_skinData.size()),
                 [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                   return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                 },
                 _listBound);
    Scroll->InitPosition(0);
  }
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

float Msg_Lobby_Skin_Status::Value(const SSkinData& key) const {
  const auto it = _stat.find(Key{key.Unit, key.Atk, key.Option});
  return it != _stat.end() ? it->second : 0.0F;
}

engine::Object* Msg_Lobby_Skin_Status::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  // With 3 entries, offsets 0 to 2 fill the view; -1 or 3 hides it.
  if (offset < 0 || offset >= static_cast<int>(_skinData.size())) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  view->SetName("Stat" + std::to_string(offset));
  auto* row = view->GetComponent<Item_Before_AfterText>();
  if (row == nullptr) return view;
  const SSkinData& entry = _skinData[static_cast<std::size_t>(offset)];
  const Key key{entry.Unit, entry.Atk, entry.Option};
  row->SetData(_name[key], GameValue::GetSkinOptionFormat(static_cast<double>(_stat[key])));
  return view;
}
