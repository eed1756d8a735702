#pragma once
// A text that shows an entry of the string tables in the current language, set in the layout
// and refreshed whenever the language changes.
#include "tables/tool_data.h"
#include "core/managers/obj_mng.h"

class UILocalize_String : public ObjMng {
  BUNKER_COMPONENT(UILocalize_String)
public:
  ToolData::StringTable Table = ToolData::StringTable::UI;  ///< the string table
  int m_Index = 0;                                          ///< the entry
  bool m_RemoveEnter = true;                                ///< strip line breaks

  static void DescribeFields(auto& f) {
    f.Field("Table", &UILocalize_String::Table);
    f.Field("m_Index", &UILocalize_String::m_Index);
    f.Field("m_RemoveEnter", &UILocalize_String::m_RemoveEnter);
  }

  /// Refreshes the text from the current language.
  void SetUI();

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  int m_LocalizeId = 0;
};
