/*
 * Reads CSV rows into maps by number, where a talk line holds the numbers of its texts rather than
 * the words.
 */
#include "tables/text_tables.h"

#include "tables/cell_readers.h"
#include "tables/tool_data.h"

void TStringTable::ParsLine(CSV_Result& csv, int) {
  int key = csv.Get_Int32();
  DIC_Idx[key] = csv.Get_String();
}

TTalkInfoData::TTalkInfoData(CSV_Result& csv) {
  // The columns are read in sequence, so these lines must keep the order of the file's columns.
  No = csv.Get_Int32();
  Next = csv.Get_Int32();
  StoryNo = csv.Get_Int32();
  StoryTitle = csv.Get_Int32();
  Img = csv.Get_String();
  Name = csv.Get_Int32();
  pos = csv.Get_Int32();
  Delay = csv.Get_Int32();
  BG = csv.Get_String();
  Talk = csv.Get_Int32();
}

// Looked up in the UI texts at call time.
std::string TTalkInfoData::GetCharName(const ToolData& td) const { return td.GetString(Name); }
std::string TTalkInfoData::GetTalk(const ToolData& td) const { return td.GetString(Talk); }
std::string TTalkInfoData::GetStoryTitle(const ToolData& td) const { return td.GetString(StoryTitle); }

void TTalkInfoTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TTalkInfoData>(csv);
  if (DIC_No.count(rec->No)) return;
  DIC_No[rec->No] = std::move(rec);
}
