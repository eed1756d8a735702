/*
 * Brings the children of a panel to a wanted count while reusing those already there, so a list
 * can be filled again without rebuilding its rows.
 */
#include "ui/events/event_rows.h"

#include "core/managers/main_mng.h"
#include "core/managers/obj_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"

namespace EventRows {

std::vector<engine::Object*> Load(engine::Object* panel, const std::string& templatePath, std::size_t count,
                                  std::string_view prefix) {
  if (panel == nullptr) return {};
  std::vector<engine::Object*> rows = panel->Children();
  // rows is a copy of the child list, so destroying children does not shift its indices. With 5
  // children and a count of 3, rows 4 and 3 go.
  for (std::size_t i = rows.size(); i > count; --i) rows[i - 1]->Destroy();
  if (rows.size() > count) rows.resize(count);
  MainMng* main = ManagerLocator::MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  // The template is needed only when rows are lacking.
  if (rows.size() < count && (templates == nullptr || templates->Get(templatePath) == nullptr)) {
    engine::Log::Error("[Event] the row \"{}\" is missing", templatePath);
    return rows;
  }
  while (rows.size() < count) {
    engine::Object* row = templates->Load(templatePath, panel);
    if (row == nullptr) break;
    rows.push_back(row);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->SetName(std::string(prefix) + std::to_string(i));
  return rows;
}

}  // namespace EventRows
