#pragma once
// The player's profile: name, player code, level and experience, the deck's combat power and the
// furthest normal and elite stages cleared, with the profile picture and frame. It leads to the
// picture and frame chooser and to the name-change box, and copies the player code.
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/items/item_content.h"
#include "ui/popup_base.h"

class Lobby_Profile : public PopupBase {
  BUNKER_COMPONENT(Lobby_Profile)
public:
  /// UI texts: the level ({0}); the highest level; the furthest normal and elite stage ({0});
  /// nothing cleared. (20001 and on hold our card texts: the elite line has a number of its own.)
  static constexpr int kUiLevel = 3003;
  static constexpr int kUiMaxLevel = 2209;
  static constexpr int kUiNormalStage = 20000;
  static constexpr int kUiEliteStage = 7027;
  static constexpr int kUiNoStage = 7026;
  /// Message text: the player code was copied.
  static constexpr int kMsgCodeCopied = 42;
  /// What the main manager is told after a change of the picture or of the name.
  static constexpr int kResProfile = -999;
  static constexpr int kResName = -997;

  // Layout (`_sUI`).
  engine::ui::Text* NickName = nullptr;
  engine::ui::Text* UserId = nullptr;
  engine::ui::Text* Lv = nullptr;
  engine::ui::Text* Exp = nullptr;
  engine::ui::Image* ExpProgress = nullptr;
  engine::ui::Text* Power = nullptr;
  engine::ui::Text* NormalStage = nullptr;
  engine::ui::Text* EliteStage = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Image* Frame = nullptr;
  Item_Content* EditBtn = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("NickName", &Lobby_Profile::NickName);
    f.Field("UserId", &Lobby_Profile::UserId);
    f.Field("Lv", &Lobby_Profile::Lv);
    f.Field("Exp", &Lobby_Profile::Exp);
    f.Field("ExpProgress", &Lobby_Profile::ExpProgress);
    f.Field("Power", &Lobby_Profile::Power);
    f.Field("NormalStage", &Lobby_Profile::NormalStage);
    f.Field("EliteStage", &Lobby_Profile::EliteStage);
    f.Field("Icon", &Lobby_Profile::Icon);
    f.Field("Frame", &Lobby_Profile::Frame);
    f.Field("EditBtn", &Lobby_Profile::EditBtn);
    f.Method("OnClick_Edit", &Lobby_Profile::OnClick_Edit);
    f.Method("OnClick_NickChange", &Lobby_Profile::OnClick_NickChange);
    f.Method("OnClick_CodeCopy", &Lobby_Profile::OnClick_CodeCopy);
  }

  /// No arguments are read.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// The name and the pictures.
  void SetUI() override;
  void ResetUI() override { SetUI(); }
  void OnClick_Edit();
  void OnClick_NickChange();
  void OnClick_CodeCopy();
};
