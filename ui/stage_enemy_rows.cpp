#include "ui/stage_enemy_rows.h"

#include <memory>
#include <utility>

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

void BindListEntries(ScrollRect_ViewItemController& list, const std::string& itemTemplate, int count,
                     ScrollRect_ViewItemController::ChangeCB change, std::string_view owner) {
  MainMng* main = ManagerLocator::MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  std::shared_ptr<const engine::Template> item = templates != nullptr ? templates->Get(itemTemplate) : nullptr;
  if (item == nullptr) {
    engine::Log::Error("[{}] the list entry \"{}\" is missing", owner, itemTemplate);
    return;
  }
  list.SetData(count, item, std::move(change));
  list.InitPosition(0);
}

void CentreShortRow(ScrollRect_ViewItemController& list) {
  engine::ui::ScrollRect* scroll = list.GetScrollRect();
  engine::ui::RectTransform* content = scroll != nullptr ? scroll->content : nullptr;
  engine::ui::RectTransform* viewport = scroll != nullptr ? scroll->ViewRect() : nullptr;
  if (content == nullptr || viewport == nullptr) return;
  const float view = viewport->Size().x;
  const float width = content->Size().x;
  if (width < view && view > 0.0f) {
    scroll->horizontal = false;
    content->SetPivot({((view - width) / 2.0f) / view, 0.5f});
  } else {
    scroll->horizontal = true;
    content->SetPivot({0.0f, 0.5f});
  }
  // The start of a row stands the view's length times the pivot in from the view's edge: half
  // the spare room for a short row, so it sits in the middle. A move to line 0 would undo it.
  list.InitPosition(ScrollRect_ViewItemController::ScrollMovePos::Start);
}

std::string EnemyNameColor(EEnemyGrade grade) {
  switch (grade) {
    case EEnemyGrade::Elite: return "FEB300";
    case EEnemyGrade::Boss: return "D3414F";
    default: return "FFFFFF";
  }
}
