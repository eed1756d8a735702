/*
 * Lists the languages in use as pooled scroll rows and turns a tap on a row into a question box.
 * SetData gathers the codes, then hands the scroll controller their count and a binder; BindItem
 * fills a row from _useLanguages by index, and the row's tap goes to LanguageChange. The
 * controller binds rows while its SetData runs, so the codes must be gathered first.
 */
#include "ui/screens/lobby_setting_language.h"

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "ui/items/item_content.h"
#include "ui/scroll_view_item_controller.h"
#include "user/util/utile_class.h"

void Lobby_Setting_Language::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  _useLanguages.clear();
  for (int code = 0; code < static_cast<int>(LanguageCode::MAX); ++code) {
    const auto language = static_cast<LanguageCode>(code);
    if (Utile_Class_Device::IsUseLanguage(language)) _useLanguages.push_back(language);
  }
  engine::Templates* templates = MAIN() != nullptr ? MAIN()->GetContext().templates : nullptr;
  std::shared_ptr<const engine::Template> item = templates != nullptr ? templates->Get(ItemTemplate) : nullptr;
  if (Scroll == nullptr || item == nullptr) {
    engine::Log::Error("[Setting] the language list or its row \"{}\" is missing", ItemTemplate);
  } else {
    // The controller keeps the binder after this call ends, so it carries a Ref tested at each
    // binding, not a bare this.
    const engine::Ref<Lobby_Setting_Language> self(this);
    Scroll->SetData(static_cast<int>(_useLanguages.size()), item,
                    [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int index) -> engine::Object* {
                      return self ? self->BindItem(view, index) : nullptr;
                    });
    Scroll->InitPosition(0);
  }
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

engine::Object* Lobby_Setting_Language::BindItem(engine::Object* view, int index) {
  if (view == nullptr) return nullptr;
  if (index < 0 || index >= static_cast<int>(_useLanguages.size())) {
    // The pool can hold more rows than there are languages; those past the end come with index -1
    // and are hidden.
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  auto* content = view->GetComponent<Item_Content>();
  if (content == nullptr) return nullptr;
  const LanguageCode language = _useLanguages[static_cast<std::size_t>(index)];
  content->SetLabel(Utile_Class_Device::Get_LanguageName(language));
  const engine::Ref<Lobby_Setting_Language> self(this);
  // The tap carries the language itself, so it does not depend on what _useLanguages holds by
  // then.
  content->SetClickCB([self, language](int) {
    if (self) self->LanguageChange(language);
  });
  const Utile_Class* utile = UTILE();
  // Without UTILE no row counts as current.
  const bool current = utile != nullptr && utile->m_Language() == language;
  content->SetDisable(!current, true);
  return nullptr;
}

void Lobby_Setting_Language::LanguageChange(LanguageCode language) {
  const Utile_Class* utile = UTILE();
  if (utile == nullptr || utile->m_Language() == language) return;
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Setting_Language_Check, {}, {language});
}
