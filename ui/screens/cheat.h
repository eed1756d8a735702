#pragma once
// The test panel: its account actions send the tester to the server's operations tool (nothing
// changes on the device), its battle actions do nothing. No screen opens it: a test fixture or
// the debug build's start switch puts it up with Open.
#include <vector>

#include "ui/popup_base.h"

class TItemInfoData;

class Cheat : public PopupBase {
  BUNKER_COMPONENT(Cheat)
public:
  std::vector<const TItemInfoData*> Items;  ///< item choices (the panel's code never reads them)
  bool _lvUpCheck = false;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Method("OnClick_UserLV", &Cheat::OnClick_UserLV);
    f.Method("OnClick_EquipLV", &Cheat::OnClick_EquipLV);
    f.Method("OnClick_GetItem", &Cheat::OnClick_GetItem);
    f.Method("OnClick_Win", &Cheat::OnClick_Win);
    f.Method("OnClick_Lose", &Cheat::OnClick_Lose);
    f.Method("OnClick_NoDamage", &Cheat::OnClick_NoDamage);
  }

  /// The text the account actions show.
  static constexpr const char* kServerToolText = "서버 설정이 켜져있습니다.\r\n운영 툴을 사용해 주세요!!!";

  /// Puts the panel up in the popup layer of `ui`; none when its layout is missing.
  static Cheat* Open(UIMng& ui);

  void OnClick_UserLV() { ShowServerTool(); }
  void OnClick_EquipLV() { ShowServerTool(); }
  void OnClick_GetItem() { ShowServerTool(); }
  void OnClick_Win() {}
  void OnClick_Lose() {}
  void OnClick_NoDamage() {}

private:
  static void ShowServerTool();
};
