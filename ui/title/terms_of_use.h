#pragma once
// The terms screen of the first start: one check mark per agreement item (terms of use and
// privacy policy required, further marks of the layout optional), an agree-all button and a
// start button that closes with 1 once both required items are on.
#include <map>
#include <vector>

#include "ui/popup_base.h"

namespace engine::ui {
class Text;
}

class Terms_of_Use : public PopupBase {
  BUNKER_COMPONENT(Terms_of_Use)
public:
  /// Agreement items; also indexes into the check marks.
  enum class URLPos : int32_t { Terms_of_Use = 0, Privacy_Policy = 1, End = 2 };
  /// UI texts of the two links and of the agree-all label.
  static constexpr int TEXT_TERMS_URL = 7023;
  static constexpr int TEXT_PRIVACY_URL = 7024;
  static constexpr int TEXT_AGREE_ALL = 7066;
  static constexpr int TEXT_ALL_AGREED = 7067;
  /// Message-box text shown when start is pressed without both required items.
  static constexpr int MSG_NEED_AGREE = 76;

  engine::Object* ONs = nullptr;         ///< the check marks, one child per item, shown when on
  engine::Object* BtnAll = nullptr;      ///< agree-all button
  engine::Object* BtnStart = nullptr;    ///< start button
  engine::ui::Text* LabelAll = nullptr;  ///< agree-all label

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("ONs", &Terms_of_Use::ONs);
    f.Field("BtnAll", &Terms_of_Use::BtnAll);
    f.Field("BtnStart", &Terms_of_Use::BtnStart);
    f.Field("LabelAll", &Terms_of_Use::LabelAll);
    f.Method("OnClick_Agree", &Terms_of_Use::OnClick_Agree);
    f.Method("OnClick_AllSet", &Terms_of_Use::OnClick_AllSet);
    f.Method("OnClick_Start", &Terms_of_Use::OnClick_Start);
    f.Method("OnClick_URL", &Terms_of_Use::OnClick_URL);
  }

  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;

  /// Toggles one item's mark; turning a required one on shows its notice with the time.
  void OnClick_Agree(int item);
  /// Every mark off when all are on, else every mark on (with one notice for the required
  /// items still off).
  void OnClick_AllSet();
  /// Closes with 1 when both required items are on, else shows the notice.
  void OnClick_Start();
  /// Opens the link of an item.
  void OnClick_URL(int item);

  /// Whether a mark is on.
  bool IsOn(int item) const;
  /// Every mark on.
  bool IsAllAgreed() const;
  /// Both required marks on.
  bool IsRequiredAgreed() const { return IsOn(0) && IsOn(1); }
  /// Whether the start button shows its usable look.
  bool IsStartUsable() const;
  /// Whether the agree-all button shows its usable look.
  bool IsAllUsable() const;

private:
  std::vector<engine::Object*> Marks() const;
  void SetBtnUI();
  static std::string Stamp(int msgText);

  // Message-box text of the notice shown when a required item is agreed to.
  const std::map<URLPos, int> AlramMsg{{URLPos::Terms_of_Use, 74}, {URLPos::Privacy_Policy, 75}};
};
