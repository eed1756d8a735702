#pragma once
// Small table fixtures: table texts held in memory, loaded through the same loader as the
// shipped files (only the stored-form cipher is left out).
#include <chrono>
#include <map>
#include <thread>

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "tables/table_load_job.h"
#include "tables/table_source.h"
#include "tables/tool_data.h"

namespace table_test {

/// Lines joined with CR LF, as the table files are written.
inline std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

/// A store over in-memory table texts by path ("Datas/ItemInfo"), everything loaded at once.
inline std::unique_ptr<ToolData> Load(std::map<std::string, std::string> texts, EMarketType market = EMarketType::Google,
                                      std::string language = "en") {
  auto td = std::make_unique<ToolData>();
  td->SetSource(MakeTextSource(std::move(texts)));
  TableContext context;
  context.Market = market;
  td->SetContext(context);
  td->SetLanguage(std::move(language));
  td->Init();
  td->LoadDefaultTables(-1);
  return td;
}

/// Steps a background job as a frame loop would until it ends; fails the test (instead of
/// hanging) if it has not ended after a generous while.
inline bool RunToEnd(TableLoadJob& job) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!job.Step()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the background load stalled";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return true;
}

}  // namespace table_test
