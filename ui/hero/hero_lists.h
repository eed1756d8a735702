#pragma once
// The one way the hero and headquarters screens bind their recycling lists: the row template is
// looked up once, on the list's first use, and later fills only change the row count.
#include <string>

#include "ui/scroll_view_item_controller.h"

/// Binds `scroll` to `count` rows of the template at `path`, each bound by `change`, when
/// `bound` is false (and sets it); else only sets the count. False, logged, when the template is
/// missing.
bool BindHeroList(ScrollRect_ViewItemController& scroll, const std::string& path, int count,
                  ScrollRect_ViewItemController::ChangeCB change, bool& bound);
