#pragma once
// The option change of one chip: the server melts it with option-change items (its count per
// grade from the server's settings) and hands back a newly drawn chip, which this popup then
// shows and hands to its opener, so the player can change again. Refused before sending, in this
// order: too few change items (86), a locked chip (88), the only copy worn by a preset (87).
#include <functional>
#include <string>

#include "engine/ui/text.h"
#include "ui/popup_base.h"

class Item_Info_Icon;
class UItem;

class Lobby_Deck_ChipOptionChange : public PopupBase {
  BUNKER_COMPONENT(Lobby_Deck_ChipOptionChange)
public:
  static constexpr int kMsgNoItem = 86;
  static constexpr int kMsgInUse = 87;
  static constexpr int kMsgLocked = 88;

  Item_Info_Icon* Icon = nullptr;
  engine::ui::Text* Desc = nullptr;
  engine::ui::Text* Cnt = nullptr;
  engine::Object* Effect = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Icon", &Lobby_Deck_ChipOptionChange::Icon);
    f.Field("Desc", &Lobby_Deck_ChipOptionChange::Desc);
    f.Field("Cnt", &Lobby_Deck_ChipOptionChange::Cnt);
    f.Field("Effect", &Lobby_Deck_ChipOptionChange::Effect);
    f.Method("OnClick_Change", &Lobby_Deck_ChipOptionChange::OnClick_Change);
    f.Method("OnClick_Prob", &Lobby_Deck_ChipOptionChange::OnClick_Prob);
    f.Method("OnClick_Close", &Lobby_Deck_ChipOptionChange::OnClick_Close);
  }

  /// Arguments: [0] the chip's item index (int32_t), [1] the callback for the new chip
  /// (std::function<void(const UItem&)>, optional).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  void OnClick_Change();
  void OnClick_Prob();
  void OnClick_Close() { Close(0); }

  int32_t ChipIdx() const { return _itemIdx; }
  bool CanChange() const { return _canChange; }
  /// Change items the chip's grade needs (0 below Legend).
  int64_t NeedCnt() const;
  int EffectPlays() const { return m_EffectPlays; }

private:
  int32_t _itemIdx = 0;
  std::function<void(const UItem&)> _CB;
  bool _canChange = true;
  int m_EffectPlays = 0;
};
