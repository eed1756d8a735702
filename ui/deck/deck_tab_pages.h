#pragma once
// The tab pages of the deck's upgrade and training popups: one page per content, made from
// "<folder><content>" under the popup's load panel on first use and kept, hidden, while another
// tab shows. A locked tab shows the lock message and changes nothing.
#include <map>
#include <string>

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/table_enums_content.h"
#include "ui/items/item_content.h"
#include "user/util/enum_names.h"

namespace DeckTabs {

/// Sets up every tab button: pressable, enabled, its lock and alarm shown, its press `press`.
template <typename Press>
void SetupButtons(const std::map<EContentType, Item_Content*>& tabs, MainMng* main, Press press) {
  for (const auto& [content, button] : tabs) {
    if (button == nullptr) continue;
    button->SetBtnInteractable(true);
    button->SetDisable(false);
    button->SetLock(main == nullptr || main->Notices().IsLockContent(content, false));
    button->SetAlram(content);
    const EContentType c = content;
    button->SetClickCB([press, c](int) { press(c); });
  }
}

/// Plays "Off" on the button of `from` and "On" on the button of `to`; buttons not listed are skipped.
inline void MoveMark(const std::map<EContentType, Item_Content*>& tabs, EContentType from, EContentType to) {
  if (const auto old = tabs.find(from); old != tabs.end() && old->second != nullptr) old->second->StartAnim("Off");
  if (const auto now = tabs.find(to); now != tabs.end() && now->second != nullptr) now->second->StartAnim("On");
}

/// Shows the page of `to` (made on first use), hiding the page of `from`. The page, or none when its
/// template is missing (logged). `bind` is the page's SetData.
template <typename Page, typename Bind>
Page* Switch(std::map<EContentType, Page*>& pages, EContentType from, EContentType to, MainMng* main,
             engine::Object* parent, const std::string& folder, Bind bind) {
  if (const auto old = pages.find(from); old != pages.end() && old->second != nullptr) old->second->SetActive(false);
  if (const auto loaded = pages.find(to); loaded != pages.end() && loaded->second != nullptr) {
    loaded->second->SetActive(true);
    bind(*loaded->second);
    return loaded->second;
  }
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  const std::string path = folder + std::string(EnumToName(to));
  engine::Object* object = templates != nullptr && parent != nullptr ? templates->Load(path, parent) : nullptr;
  Page* page = object != nullptr ? object->GetComponent<Page>() : nullptr;
  if (page == nullptr) {
    engine::Log::Error("[Deck] the page \"{}\" is missing: the tab shows nothing", path);
    if (object != nullptr) object->GetEngine().Destroy(object);
    return nullptr;
  }
  pages[to] = page;
  bind(*page);
  return page;
}

}  // namespace DeckTabs
