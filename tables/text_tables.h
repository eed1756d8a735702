#pragma once
// Texts by number (one table per text kind and language) and the talk lines of the story.
#include <memory>
#include <string>
#include <unordered_map>

#include "tables/tool_file.h"

class ToolData;

/// One text table ("Datas/String_UI_<lang>" ...); a later line of a number replaces it.
class TStringTable : public TableFile<TStringTable> {
public:
  TStringTable() = default;
  explicit TStringTable(std::string path) : TableFile(std::move(path)) {}
  void DataInit() override { DIC_Idx.clear(); }
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, std::string> DIC_Idx;
};

/// One talk line ("Datas/TalkInfo").
class TTalkInfoData {
public:
  explicit TTalkInfoData(CSV_Result& csv);
  TTalkInfoData() = default;

  int No = 0;
  int Next = 0;
  int StoryNo = 0;
  int StoryTitle = 0;
  std::string Img;
  int Name = 0;
  int pos = 0;
  int Delay = 0;
  std::string BG;
  int Talk = 0;

  std::string GetCharName(const ToolData& td) const;
  std::string GetTalk(const ToolData& td) const;
  std::string GetStoryTitle(const ToolData& td) const;
  /// "UI/Profile/" + Img, empty without a picture.
  std::string GetCharImgPath() const { return Img.empty() ? std::string() : "UI/Profile/" + Img; }
  /// "UI/Stroy/" + BG, empty without a background.
  std::string GetBGPath() const { return BG.empty() ? std::string() : "UI/Stroy/" + BG; }
};

/// Talk lines by number; the first line of a number wins.
class TTalkInfoTable : public TableFile<TTalkInfoTable> {
public:
  TTalkInfoTable() : TableFile("Datas/TalkInfo") {}
  void DataInit() override { DIC_No.clear(); }
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, std::unique_ptr<TTalkInfoData>> DIC_No;
};
