/*
 * Subscribes to language changes on waking and fills the text once straight away, since the
 * callback runs on later changes.
 */
#include "ui/ui_localize_string.h"

#include "core/managers/main_mng.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

void UILocalize_String::Awake() {
  MainMng* main = MAIN();
  if (main == nullptr) return;  // a scene opened on its own keeps its layout text
  m_LocalizeId = main->Add_LocalizeCB([this] { SetUI(); });
  SetUI();
}

// The callback captures this object, so it must be removed before the object goes; an id of 0
// means nothing was registered.
void UILocalize_String::OnDestroy() {
  if (m_LocalizeId == 0) return;
  if (MainMng* main = MAIN()) main->Remove_LocalizeCB(m_LocalizeId);
  m_LocalizeId = 0;
}

void UILocalize_String::SetUI() {
  auto* text = GetObject()->GetComponent<engine::ui::Text>();
  const ToolData* td = TDATA();
  if (text == nullptr || td == nullptr) return;
  text->SetText(m_RemoveEnter ? td->GetStringRemoveEnter(Table, m_Index, {}) : td->GetString(Table, m_Index));
}
