/*
 * Loads the test panel from its template into the child named "Popup" of the interface object, and
 * answers its account buttons with a notice box. Open gives null when the layer, the template or
 * the Cheat component cannot be had; on success SetData has given the panel the callback that
 * destroys its object.
 */
#include "ui/screens/cheat.h"

#include "core/managers/main_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"

Cheat* Cheat::Open(UIMng& ui) {
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  engine::Object* layer = nullptr;
  for (engine::Object* child : ui.GetObject()->Children())
    if (child->Name() == "Popup") layer = child;
  if (templates == nullptr || layer == nullptr) return nullptr;
  engine::Object* object = templates->Load("Popup/Cheat", layer);
  auto* panel = object != nullptr ? object->GetComponent<Cheat>() : nullptr;
  if (panel == nullptr) {
    engine::Log::Error("[UI] the test panel could not be opened: {}", templates->LastError());
    // The layout loaded but carries no Cheat, so the object must not stay behind in the popup
    // layer.
    if (object != nullptr) object->GetEngine().Destroy(object);
    return nullptr;
  }
  // The interface manager keeps no list entry for it: it goes when it closes.
  panel->SetData(PopupPos::POPUP, PopupName::NONE, [](int, PopupBase* piece) {
    piece->GetObject()->GetEngine().Destroy(piece->GetObject());
  }, {});
  return panel;
}

void Cheat::ShowServerTool() {
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, std::string(kServerToolText));
}
