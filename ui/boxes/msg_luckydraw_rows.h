#pragma once
// The rows the odds, drop-rate and winners boxes make under their lists, one template each.
#include <string_view>

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"

/// A row made from the template `path` under `parent`, with its component `Row`; null (logged)
/// when the template or its component is missing.
template <typename Row>
Row* MakeListRow(MainMng* main, std::string_view path, engine::Object* parent) {
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  engine::Object* made = templates != nullptr && parent != nullptr ? templates->Load(path, parent) : nullptr;
  Row* row = made != nullptr ? made->GetComponent<Row>() : nullptr;
  if (row == nullptr) engine::Log::Error("[UI] the list row \"{}\" could not be made", path);
  return row;
}
