#pragma once
// The store reviewer's sign-in code box: it closes with 1 only for the build's reviewer code typed
// exactly; anything else (an empty field too, and every code in a build without one) keeps the
// box open with a notice.
#include <string>
#include <string_view>

#include "engine/ui/selectable.h"
#include "ui/boxes/msg_box_base.h"

class Msg_ReviewerCode : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_ReviewerCode)
public:
  static constexpr std::string_view kInvalid = "Invalid code entered.";

  engine::ui::InputField* Input = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Input", &Msg_ReviewerCode::Input);
  }

  /// The field starts empty.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void OnYES() override;
  /// Whether `typed` is this build's reviewer code (never for a build without one).
  static bool IsRightCode(const std::string& typed);
  /// The code typed (the sign-in hands it to the server, which checks it again).
  std::string TypedCode() const;
};
