/*
 * The caller's `bound` flag carries the state from call to call: the first successful call hands
 * over the template and the row callback, while later ones pass on the count alone and drop the
 * `change` they were given.
 */
#include "ui/hero/hero_lists.h"

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"

bool BindHeroList(ScrollRect_ViewItemController& scroll, const std::string& path, int count,
                  ScrollRect_ViewItemController::ChangeCB change, bool& bound) {
  if (bound) {
    scroll.SetItemCount(count);
    return true;
  }
  MainMng* main = ObjMng::MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  std::shared_ptr<const engine::Template> row = templates != nullptr ? templates->Get(path) : nullptr;
  if (row == nullptr) {
    engine::Log::Error("[UI] the list row \"{}\" is missing: the list stays empty", path);
    // `bound` stays false, so the next call looks the template up again.
    return false;
  }
  scroll.SetData(count, row, std::move(change));
  bound = true;
  return true;
}
