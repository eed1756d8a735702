#pragma once
// The interface manager: opens and closes every screen piece (the main screen of the scene, the
// popup stack, the message-box stack, the tutorial overlay and the exit prompt), owns the loading
// indicator, answers the back key and switches touch input. Screens are templates
// ("UI/<screen>", "Popup/<Name>", "MsgBox/<Name>") copied under the panel of their layer; the
// panels are children of the manager's own object ("Main", "Popup", "MsgBox", "Loading",
// "Tuto", "Exit").
#include <any>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "core/managers/popup_name.h"

class PopupBase;
class MsgBoxBase;
class SafeArea_Controller;
class LetterBox_Controller;

namespace engine {
class Templates;
namespace ui {
class UiSystem;
}
}  // namespace engine

/// End callback of a screen piece: (result, the piece). Message boxes give 0 for no, 1 for yes.
using PopupEndCB = std::function<void(int result, PopupBase* popup)>;
/// Loose arguments handed to a screen piece.
using PopupArgs = std::vector<std::any>;

class UIMng : public ObjMng {
  BUNKER_COMPONENT(UIMng)
public:
  /// Whether only the top popup is shown (LAST) or every popup stays shown (ALL).
  enum class EPopupViewMode : int32_t { LAST = 0, ALL = 1 };
  /// Who showed the loading indicator.
  enum class LoadingAction : int32_t { Normal = 0, Net = 1 };

  EPopupViewMode popViewMode = EPopupViewMode::LAST;  ///< template field
  /// Fonts whose fallback lists follow the language (names in the UI system's font library).
  std::vector<std::string> DynamicFonts;
  /// The Japanese, traditional-Chinese and Latin fallback fonts.
  std::string JpFont;
  std::string TwFont;
  std::string LatinFont;

  static void DescribeFields(auto& f) {
    f.Field("popViewMode", &UIMng::popViewMode);
    f.Field("DynamicFonts", &UIMng::DynamicFonts);
    f.Field("JpFont", &UIMng::JpFont);
    f.Field("TwFont", &UIMng::TwFont);
    f.Field("LatinFont", &UIMng::LatinFont);
  }

  /// Where screens come from and where input is switched; set by the top manager.
  void Bind(engine::Templates* templates, engine::ui::UiSystem* ui);

  // --- screen fitting ----------------------------------------------------------------------------
  /// The safe-area controller on the manager's own object, or nothing.
  SafeArea_Controller* GetSafeArea();
  /// Re-applies the safe area.
  void SetCanvasControll();
  /// The main camera's viewport (x, y, width, height, normalised).
  std::array<float, 4> GetCameraRect();
  /// Whether the screen or the safe area changed since the last fitting; if so, re-applies it.
  bool CheckScreenChange();
  /// Turns the battle letterbox on or off (made from "UI/Battle_LetterBox" when first wanted).
  void SetLetterBox(bool use);

  // --- opening ---------------------------------------------------------------------------------
  /// Opens a piece at a layer; the piece, or nothing (no panel, missing or broken template).
  PopupBase* LoadPopup(PopupPos pos, PopupName popup, PopupEndCB cb = {}, PopupArgs args = {});
  /// Opens the main screen (every popup goes first).
  PopupBase* Set_MainUI(PopupName popup, PopupEndCB cb = {}, PopupArgs args = {});
  /// Opens a popup on the stack.
  PopupBase* Set_Popup(PopupName popup, PopupEndCB cb = {}, PopupArgs args = {});
  /// Opens a message box, texts untouched.
  MsgBoxBase* Set_MsgBox(PopupName popup, PopupEndCB cb = {}, PopupArgs args = {});
  /// Opens a message box with a title and a text.
  MsgBoxBase* Set_MsgBox(PopupName popup, const std::string& title, const std::string& msg, PopupEndCB cb = {},
                         PopupArgs args = {});
  /// Opens a message box with the default title.
  MsgBoxBase* Set_MsgBox(PopupName popup, const std::string& msg, PopupEndCB cb = {}, PopupArgs args = {});
  /// Opens a message box whose text is message-box string `msg`.
  MsgBoxBase* Set_MsgBox(PopupName popup, int msg, PopupEndCB cb = {}, PopupArgs args = {});
  /// Opens a message box whose title and text are message-box strings.
  MsgBoxBase* Set_MsgBox(PopupName popup, int title, int msg, PopupEndCB cb = {}, PopupArgs args = {});
  /// Opens (or re-fills) the exit prompt; yes quits.
  void SetExitPopup();
  /// Shows the tutorial overlay `name` (another overlay goes first; a hidden one is shown again);
  /// `cb` runs when it ends. The overlay as a T, or nothing.
  template <typename T>
  T* ShowTutoUI(PopupName name, std::function<void()> cb = {}) {
    return dynamic_cast<T*>(ShowTutoPiece(name, std::move(cb)));
  }
  /// Opens the talk box with talk `idx`; `EndCB` runs when it ends.
  PopupBase* ShowTalkBox(int idx, std::function<void()> EndCB = {});
  /// Closes the tutorial overlay, if one is open, and forgets it.
  void RemoveTutoUI();
  /// The tutorial overlay while it is open, or nothing.
  PopupBase* GetTutoUI() const { return m_TutoPopup.Get(); }
  /// The name last opened at the tutorial layer.
  PopupName GetTutoPopupName() const { return TutoPopup; }

  // --- closing and queries -------------------------------------------------------------------------
  /// Removes a piece that has ended (called by the piece): input on, the one below shown again;
  /// then a guided tutorial that begins at this screen's close starts.
  void RemoveUI(PopupBase* popup);
  /// Removes the topmost popup of that name at once (no animation, no end callback).
  void CloseLastPopup(PopupName popup);
  /// Destroys the main screen.
  void Init_MainUI();
  /// Empties the popup stack (no end callbacks).
  void Init_PopupUI();
  /// Empties the message-box stack (no end callbacks).
  void Init_MsgBoxUI();
  /// Answers no on the exit prompt, if open.
  void Init_ExitPopup();
  /// Every reset above and the loading indicator hidden.
  void Init();
  /// The main screen or nothing.
  PopupBase* GetMainUI() const;
  /// Top popup or nothing.
  PopupBase* GetLastPopup() const;
  /// Topmost popup of that name or nothing.
  PopupBase* GetLastPopup(PopupName popup) const;
  /// Top message box or nothing.
  MsgBoxBase* GetMsgBox() const;
  /// The exit prompt while open.
  MsgBoxBase* GetExitPopup() const;
  /// Whether any popup is open.
  bool IS_PopupUI() const { return !m_PopupList.empty(); }
  /// Whether the top popup has that name.
  bool IS_PopupUI(PopupName popupName) const;
  /// Whether any message box is open.
  bool IS_MsgUI() const { return !m_MsgList.empty(); }
  /// Whether a popup other than the boss warning is open (the battle stops).
  bool IS_BattleStopPopupUI() const;
  /// Whether a running battle may advance now.
  bool IsBattlePlayState() const;
  /// The back key: true when used up here.
  bool OnBack() override;
  /// Switches all touch input.
  void Active_Interactable(bool active);
  /// Listeners told of every piece opened (name, layer), in order.
  std::vector<std::function<void(PopupName, PopupPos)>>& OpenedListeners() { return m_Opened; }

  // --- loading indicator ---------------------------------------------------------------------------
  /// Hides the indicator whoever showed it.
  void Init_Loading();
  /// Shows or hides the indicator; a kind cannot hide what another kind showed.
  void ActiveLoading(LoadingAction action, bool Active);
  /// Whether the indicator is shown.
  bool IsLoading() const;

  // --- language ----------------------------------------------------------------------------------
  /// Re-texts every open piece (the top manager calls it after a language switch).
  void Localaze();
  /// Fallback fonts in the order of the current language (traditional Chinese puts its own
  /// font before the Japanese one); called at start and after a language switch.
  void SetFontFallback();
  /// Gives every dynamic font the fallback list [Latin, TW, JP] (isTw) or [Latin, JP, TW]; when
  /// any list changed, the glyphs made so far are dropped (DynamicFontClear).
  void SetFontFallback(bool isTw);
  /// Drops the glyphs of every dynamic font (atlas shrunk to nothing) and announces the change,
  /// so texts are drawn again with the new fallbacks.
  void DynamicFontClear();

  /// Popups that leave the one below them shown.
  bool IsKeepActivePopup(PopupName current) const;

protected:
  void Awake() override;

private:
  /// Takes the piece out of its layer and destroys it.
  void RemovePiece(PopupBase* popup);
  engine::Object* Panel(PopupPos pos) const;
  PopupBase* ShowTutoPiece(PopupName name, std::function<void()> cb);
  void DestroyPiece(PopupBase* piece);

  engine::Templates* m_Templates = nullptr;
  engine::ui::UiSystem* m_Ui = nullptr;
  engine::Ref<PopupBase> m_MainUI;
  std::vector<engine::Ref<PopupBase>> m_PopupList;
  std::vector<engine::Ref<MsgBoxBase>> m_MsgList;
  engine::Ref<MsgBoxBase> m_ExitPopup;
  engine::Ref<PopupBase> m_TutoPopup;
  PopupName TutoPopup = PopupName::NONE;
  LoadingAction LoadingName = LoadingAction::Normal;
  std::vector<std::function<void(PopupName, PopupPos)>> m_Opened;
  SafeArea_Controller* _SC = nullptr;
  engine::Ref<LetterBox_Controller> m_LetterBox;
};
