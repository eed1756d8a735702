/*
 * Opens, stacks and closes the screens of the interface, one panel per layer: main screen, popups,
 * message boxes, loading, tutorial and exit prompt. The Set_ and Show methods go through
 * LoadPopup, which loads a template under the layer's panel, records the piece and then hands it
 * its data; RemoveUI takes a piece out again and brings back the popup beneath. The lists hold
 * weak references, so a piece destroyed elsewhere turns invalid and has to be skipped or dropped
 * before use. Bind must come before the first screen is opened, because LoadPopup returns null
 * without templates. OnBack, IsBattlePlayState and the loading indicator read the same layer
 * state.
 */
#include "core/managers/ui_mng.h"

#include <algorithm>

#include "tables/tool_data.h"
#include "core/managers/main_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/ui_system.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/popup_base.h"
#include "ui/safe_area_controller.h"
#include "ui/tutorial/tuto_check.h"
#include "user/util/utile_class.h"

namespace {
// Panel of each layer, under the manager's own object, in PopupPos order.
constexpr std::string_view kPanelPaths[] = {"Main", "Popup", "MsgBox", "Loading", "Tuto", "Exit"};
// Interface string of the default message-box title; message-box string of the exit question.
constexpr int kDefaultTitle = 53;
constexpr int kExitMsg = 1;

// Empty when there are no tables, so a box can still open before the data is loaded.
std::string DefaultTitle() {
  const ToolData* td = ManagerLocator::TDATA();
  return td != nullptr ? td->GetString(ToolData::StringTable::UI, kDefaultTitle) : std::string();
}

std::string MsgBoxString(int idx) {
  const ToolData* td = ManagerLocator::TDATA();
  return td != nullptr ? td->GetString(ToolData::StringTable::MsgBox, idx) : std::string();
}

// Has to run before code uses the back of a list without checking it, since that reference may
// point to a destroyed piece.
template <typename T>
void DropDead(std::vector<engine::Ref<T>>& list) {
  std::erase_if(list, [](const engine::Ref<T>& r) { return !r.IsValid(); });
}
}  // namespace

void UIMng::Awake() { Init(); }

void UIMng::Bind(engine::Templates* templates, engine::ui::UiSystem* ui) {
  m_Templates = templates;
  m_Ui = ui;
  if (SafeArea_Controller* sc = GetSafeArea()) {
    sc->Bind(ui);
    sc->Check();
  }
}

// The component is looked up once and remembered. While none is found, each call tries again.
SafeArea_Controller* UIMng::GetSafeArea() {
  if (_SC == nullptr) _SC = GetObject()->GetComponent<SafeArea_Controller>();
  return _SC;
}

void UIMng::SetCanvasControll() {
  if (SafeArea_Controller* sc = GetSafeArea()) sc->Check();
}

// Without a safe area controller the camera gets the full rectangle, from 0, 0 with width and
// height 1.
std::array<float, 4> UIMng::GetCameraRect() {
  SafeArea_Controller* sc = GetSafeArea();
  return sc != nullptr ? sc->GetCameraRect() : std::array<float, 4>{0.0f, 0.0f, 1.0f, 1.0f};
}

// Not a pure query: when the screen has changed it also runs the safe area check before answering
// true.
bool UIMng::CheckScreenChange() {
  SafeArea_Controller* sc = GetSafeArea();
  if (sc == nullptr || !sc->IsScreenChanged()) return false;
  sc->Check();
  return true;
}

// The box is loaded on first use and then kept for later calls. Switching off before it was ever
// loaded hands the controller a null box.
void UIMng::SetLetterBox(bool use) {
  if (use && !m_LetterBox.IsValid() && m_Templates != nullptr) {
    if (engine::Object* box = m_Templates->Load("UI/Battle_LetterBox", GetObject())) {
      m_LetterBox = box->GetComponent<LetterBox_Controller>();
    }
  }
  if (m_LetterBox.IsValid()) m_LetterBox->GetObject()->SetAsLastSibling();
  if (SafeArea_Controller* sc = GetSafeArea()) sc->SetLetterBox(use, m_LetterBox.Get());
}

// The position is used as an index into kPanelPaths, so the two orders must agree. A position past
// the end gives null.
engine::Object* UIMng::Panel(PopupPos pos) const {
  const auto i = static_cast<std::size_t>(pos);
  if (i >= std::size(kPanelPaths)) return nullptr;
  return GetObject()->FindChild(kPanelPaths[i]);
}

// Works in three stages: make room in the layer, load the template, then record the piece and give
// it its data. Null means that nothing was opened, and in that case the callback is not called
// here.
PopupBase* UIMng::LoadPopup(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs args) {
  engine::Object* panel = Panel(pos);
  if (panel == nullptr || m_Templates == nullptr) return nullptr;
  switch (pos) {
    case PopupPos::MAINUI:
      // The old main screen and all popups go before the new one loads, so a failed load leaves no
      // main screen.
      Init_MainUI();
      Init_PopupUI();
      break;
    case PopupPos::POPUP:
      DropDead(m_PopupList);
      // In LAST mode only the newest popup is shown, so the present top is hidden unless
      // IsKeepActivePopup lets it stay visible under the new one.
      if (popViewMode == EPopupViewMode::LAST && !m_PopupList.empty() && !IsKeepActivePopup(popup)) {
        m_PopupList.back()->GetObject()->SetActive(false);
      }
      break;
    case PopupPos::MSGBOX:
    case PopupPos::TUTO: break;
    case PopupPos::EXIT:
      // Only one exit prompt exists at a time. A second request gets the open one, and its own
      // callback and arguments are dropped.
      if (m_ExitPopup.IsValid()) return m_ExitPopup.Get();
      break;
    default: return nullptr;
  }
  const std::string path = GetTemplatePath(popup);
  engine::Object* object = m_Templates->Load(path, panel);
  PopupBase* piece = object != nullptr ? object->GetComponent<PopupBase>() : nullptr;
  if (piece == nullptr) {
    engine::Log::Error("[UI] screen '{}' could not be opened: {}", path,
                       object == nullptr ? m_Templates->LastError() : std::string("no PopupBase on its root"));
    // The template loaded but has no PopupBase on its root, so it is removed rather than left
    // under the panel without an owner.
    if (object != nullptr) GetEngine().Destroy(object);
    // The popup hidden for it comes back, so a missing screen never leaves a blank stack.
    if (pos == PopupPos::POPUP && !m_PopupList.empty()) m_PopupList.back()->GetObject()->SetActive(true);
    return nullptr;
  }
  switch (pos) {
    case PopupPos::MAINUI: m_MainUI = piece; break;
    case PopupPos::POPUP: m_PopupList.emplace_back(piece); break;
    case PopupPos::MSGBOX: {
      // m_MsgList holds only MsgBoxBase pieces, so a template of another kind is destroyed here.
      auto* box = dynamic_cast<MsgBoxBase*>(piece);
      if (box == nullptr) {
        engine::Log::Error("[UI] '{}' is not a message box", path);
        GetEngine().Destroy(object);
        return nullptr;
      }
      m_MsgList.emplace_back(box);
      break;
    }
    case PopupPos::TUTO:
      TutoPopup = popup;  // the caller keeps the piece (the overlay or a talk box)
      break;
    case PopupPos::EXIT: m_ExitPopup = dynamic_cast<MsgBoxBase*>(piece); break;
    default: break;
  }
  engine::Log::Debug("[UI] opened {} at {}", ToString(popup), ToString(pos));
  // Iterates over a copy, so a listener may add or remove listeners during the call.
  const auto listeners = m_Opened;
  for (const auto& l : listeners) l(popup, pos);
  // Comes last, when the piece is already recorded, so code run from SetData can find it through
  // the manager. The listeners above therefore see the screen before it has its data.
  piece->SetData(pos, popup, std::move(cb), std::move(args));
  return piece;
}

PopupBase* UIMng::Set_MainUI(PopupName popup, PopupEndCB cb, PopupArgs args) {
  return LoadPopup(PopupPos::MAINUI, popup, std::move(cb), std::move(args));
}

PopupBase* UIMng::Set_Popup(PopupName popup, PopupEndCB cb, PopupArgs args) {
  return LoadPopup(PopupPos::POPUP, popup, std::move(cb), std::move(args));
}

MsgBoxBase* UIMng::Set_MsgBox(PopupName popup, PopupEndCB cb, PopupArgs args) {
  return dynamic_cast<MsgBoxBase*>(LoadPopup(PopupPos::MSGBOX, popup, std::move(cb), std::move(args)));
}

// The text is set after LoadPopup has called SetData, so it replaces any text the box set for
// itself there.
MsgBoxBase* UIMng::Set_MsgBox(PopupName popup, const std::string& title, const std::string& msg, PopupEndCB cb,
                              PopupArgs args) {
  MsgBoxBase* box = Set_MsgBox(popup, std::move(cb), std::move(args));
  return box != nullptr ? box->SetMsg(title, msg) : nullptr;
}

MsgBoxBase* UIMng::Set_MsgBox(PopupName popup, const std::string& msg, PopupEndCB cb, PopupArgs args) {
  return Set_MsgBox(popup, DefaultTitle(), msg, std::move(cb), std::move(args));
}

MsgBoxBase* UIMng::Set_MsgBox(PopupName popup, int msg, PopupEndCB cb, PopupArgs args) {
  return Set_MsgBox(popup, DefaultTitle(), MsgBoxString(msg), std::move(cb), std::move(args));
}

// Here the title number refers to the message-box table too, unlike the default title, which comes
// from the UI table.
MsgBoxBase* UIMng::Set_MsgBox(PopupName popup, int title, int msg, PopupEndCB cb, PopupArgs args) {
  return Set_MsgBox(popup, MsgBoxString(title), MsgBoxString(msg), std::move(cb), std::move(args));
}

// Asking for the same name again reuses the open overlay and shows it if it was hidden; the new
// callback is then dropped. Another name closes the old overlay first.
PopupBase* UIMng::ShowTutoPiece(PopupName name, std::function<void()> cb) {
  if (name != TutoPopup) RemoveTutoUI();
  if (!m_TutoPopup.IsValid()) {
    PopupBase* piece = LoadPopup(PopupPos::TUTO, name, [cb = std::move(cb)](int, PopupBase*) {
      if (cb) cb();
    });
    m_TutoPopup = piece;
  } else if (!m_TutoPopup->GetObject()->ActiveSelf()) {
    m_TutoPopup->GetObject()->SetActive(true);
  }
  return m_TutoPopup.Get();
}

// The talk box is not kept in m_TutoPopup, so RemoveTutoUI does not close it; the caller has to
// hold the returned piece.
PopupBase* UIMng::ShowTalkBox(int idx, std::function<void()> EndCB) {
  return LoadPopup(PopupPos::TUTO, PopupName::TalkBox, [EndCB = std::move(EndCB)](int, PopupBase*) {
    if (EndCB) EndCB();
  }, {idx});
}

// The reference is cleared before Close, so a close callback that shows a new tutorial piece does
// not find the old one still registered.
void UIMng::RemoveTutoUI() {
  if (!m_TutoPopup.IsValid()) return;
  PopupBase* overlay = m_TutoPopup.Get();
  m_TutoPopup = nullptr;
  overlay->Close(0);
}

// Result 1 means yes and exits the app; any other result just closes the prompt. The manager is
// looked up again when the answer comes, as it may be gone by then.
void UIMng::SetExitPopup() {
  PopupBase* piece = LoadPopup(PopupPos::EXIT, PopupName::Msg_YN, [](int result, PopupBase*) {
    UIMng* ui = ManagerLocator::POPUP();
    if (ui != nullptr) ui->m_ExitPopup = nullptr;
    if (result == 1) {
      if (MainMng* main = ManagerLocator::MAIN()) main->Exit();
    }
  });
  auto* box = dynamic_cast<MsgBoxBase*>(piece);
  if (box != nullptr) m_ExitPopup = box->SetMsg(DefaultTitle(), MsgBoxString(kExitMsg));
}

void UIMng::DestroyPiece(PopupBase* piece) {
  if (piece != nullptr) GetEngine().Destroy(piece->GetObject());
}

// Input is switched back on even for a null popup, so a caller cannot leave the interface locked.
// The name is read before RemovePiece because the piece is destroyed there.
void UIMng::RemoveUI(PopupBase* popup) {
  Active_Interactable(true);
  if (popup == nullptr) return;
  const PopupName removed = popup->GetPopupName();
  RemovePiece(popup);
  // A screen's close is where some guided tutorials begin (never over one that plays).
  TutoCheck* tuto = TUTO();
  // Next runs only when TutoStart accepts this screen's name as a starting point.
  if (tuto != nullptr && !tuto->IsTutoPlay() && tuto->TutoStart(TutoKind::None, TutoStartPos::RemoveUI, static_cast<int>(removed)))
    tuto->Next();
}

// Removes the piece according to the layer it was opened on. For popups it also restores what lies
// beneath, while message boxes are simply taken out.
void UIMng::RemovePiece(PopupBase* popup) {
  switch (popup->GetPopupPos()) {
    case PopupPos::MAINUI:
      if (m_MainUI.Get() == popup) Init_MainUI();
      break;
    case PopupPos::POPUP: {
      for (std::size_t i = m_PopupList.size(); i-- > 0;) {
        if (m_PopupList[i].Get() != popup) continue;
        // The popup directly beneath is shown and refreshed before the closing one is destroyed,
        // so the stack is not left blank between the two.
        if (i > 0 && m_PopupList[i - 1].IsValid()) {
          PopupBase* below = m_PopupList[i - 1].Get();
          below->GetObject()->SetActive(true);
          below->SetUI();
        }
        DestroyPiece(popup);
        m_PopupList.erase(m_PopupList.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
      // Covers what the step above cannot. With A, a dead entry and C on the stack, closing C
      // finds no valid neighbour; the dead entry is dropped here and A becomes the top and is
      // shown.
      DropDead(m_PopupList);
      if (!m_PopupList.empty()) {
        PopupBase* top = m_PopupList.back().Get();
        if (popViewMode == EPopupViewMode::LAST) top->GetObject()->SetActive(true);
        top->ResetUI();
      }
      break;
    }
    case PopupPos::MSGBOX:
      for (std::size_t i = m_MsgList.size(); i-- > 0;) {
        if (m_MsgList[i].Get() != popup) continue;
        DestroyPiece(popup);
        m_MsgList.erase(m_MsgList.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
      break;
    case PopupPos::TUTO:
      // A talk box also arrives here but is not m_TutoPopup, so the reference to an open overlay
      // stays as it is.
      if (m_TutoPopup.Get() == popup) m_TutoPopup = nullptr;
      DestroyPiece(popup);
      break;
    case PopupPos::EXIT:
      if (m_ExitPopup.Get() == popup) m_ExitPopup = nullptr;
      DestroyPiece(popup);
      break;
    default: DestroyPiece(popup); break;
  }
}

// Searches from the top, so with two popups of one name the newer one goes. It calls RemoveUI
// directly rather than the popup's Close.
void UIMng::CloseLastPopup(PopupName popup) {
  for (std::size_t i = m_PopupList.size(); i-- > 0;) {
    PopupBase* p = m_PopupList[i].Get();
    if (p != nullptr && p->GetPopupName() == popup) {
      RemoveUI(p);
      return;
    }
  }
}

void UIMng::Init_MainUI() {
  DestroyPiece(m_MainUI.Get());
  m_MainUI = nullptr;
}

// Destroys every child of the panel, including pieces not in the list. RemoveUI is not involved,
// so no popup beneath is restored and no tutorial starts from it.
void UIMng::Init_PopupUI() {
  m_PopupList.clear();
  if (engine::Object* panel = Panel(PopupPos::POPUP)) {
    const auto children = panel->Children();
    for (std::size_t i = children.size(); i-- > 0;) GetEngine().Destroy(children[i]);
  }
}

void UIMng::Init_MsgBoxUI() {
  m_MsgList.clear();
  if (engine::Object* panel = Panel(PopupPos::MSGBOX)) {
    const auto children = panel->Children();
    for (std::size_t i = children.size(); i-- > 0;) GetEngine().Destroy(children[i]);
  }
}

// The prompt is answered with No instead of being destroyed, so it ends through its own answer
// path.
void UIMng::Init_ExitPopup() {
  if (MsgBoxBase* exit = m_ExitPopup.Get()) exit->OnNO();
}

void UIMng::Init() {
  Init_MainUI();
  Init_PopupUI();
  Init_MsgBoxUI();
  Init_ExitPopup();
  Init_Loading();
}

PopupBase* UIMng::GetMainUI() const { return m_MainUI.Get(); }

// The last entry may be a destroyed popup, so the search goes down to the first one still alive.
PopupBase* UIMng::GetLastPopup() const {
  for (std::size_t i = m_PopupList.size(); i-- > 0;) {
    if (PopupBase* p = m_PopupList[i].Get()) return p;
  }
  return nullptr;
}

PopupBase* UIMng::GetLastPopup(PopupName popup) const {
  for (std::size_t i = m_PopupList.size(); i-- > 0;) {
    PopupBase* p = m_PopupList[i].Get();
    if (p != nullptr && p->GetPopupName() == popup) return p;
  }
  return nullptr;
}

MsgBoxBase* UIMng::GetMsgBox() const {
  for (std::size_t i = m_MsgList.size(); i-- > 0;) {
    if (MsgBoxBase* b = m_MsgList[i].Get()) return b;
  }
  return nullptr;
}

MsgBoxBase* UIMng::GetExitPopup() const { return m_ExitPopup.Get(); }

bool UIMng::IS_PopupUI(PopupName popupName) const {
  const PopupBase* top = GetLastPopup();
  return top != nullptr && top->GetPopupName() == popupName;
}

// Hidden popups count as well, since the list is checked and not what is visible. Only Battle_Boss
// may be open without stopping the battle.
bool UIMng::IS_BattleStopPopupUI() const {
  return std::any_of(m_PopupList.begin(), m_PopupList.end(), [](const engine::Ref<PopupBase>& p) {
    return p.IsValid() && p->GetPopupName() != PopupName::Battle_Boss;
  });
}

// The battle runs only with no stopping popup, no message box other than Msg_Notice as the newest,
// no exit prompt and no loading indicator.
bool UIMng::IsBattlePlayState() const {
  if (IS_BattleStopPopupUI()) return false;
  const MsgBoxBase* box = GetMsgBox();
  if (box != nullptr && box->GetPopupName() != PopupName::Msg_Notice) return false;
  if (m_ExitPopup.IsValid()) return false;
  return !IsLoading();
}

// Tries the layers from the front: exit prompt, newest message box, then top popup. Only the first
// one present is handled; false means the key was not used here and the caller may act on it.
bool UIMng::OnBack() {
  if (m_ExitPopup.IsValid()) {
    Init_ExitPopup();
    return true;
  }
  if (MsgBoxBase* box = GetMsgBox()) {
    const PopupName name = box->GetPopupName();
    // These two boxes are not closed by the back key, and the popups behind them are not tried
    // either.
    if (name == PopupName::Msg_None || name == PopupName::Msg_AppUpdate) return false;
    box->OnNO();
    return true;
  }
  if (PopupBase* top = GetLastPopup()) {
    const auto n = static_cast<int32_t>(top->GetPopupName());
    // Popups with these numbers, and Battle_LevelUp, stay open on back.
    if ((n >= 10002 && n <= 10004) || top->GetPopupName() == PopupName::Battle_LevelUp) return false;
    top->Close(0);
    return true;
  }
  return false;
}

void UIMng::Active_Interactable(bool active) {
  if (m_Ui != nullptr) m_Ui->SetInteractable(active);
}

// Passes the action now in force, so it hides the indicator whichever action switched it on.
void UIMng::Init_Loading() { ActiveLoading(LoadingName, false); }

// The first action owns the indicator. If A switches it on, then B's on and off are both ignored
// and only A's off hides it. Calls are not counted, so one off ends several ons.
void UIMng::ActiveLoading(LoadingAction action, bool Active) {
  if (Active == IsLoading()) return;
  if (!Active && action != LoadingName) return;
  if (engine::Object* panel = Panel(PopupPos::LOADING)) panel->SetActive(Active);
  LoadingName = action;
}

// The panel's own active flag is the loading state; no second flag has to be kept in step with it.
bool UIMng::IsLoading() const {
  const auto i = static_cast<std::size_t>(PopupPos::LOADING);
  const engine::Object* panel = GetObject()->FindChild(kPanelPaths[i]);
  return panel != nullptr && panel->ActiveSelf();
}

void UIMng::Localaze() {
  if (MainMng* main = MAIN()) main->Notices().Call_Localize();
}

void UIMng::SetFontFallback() {
  const Utile_Class* utile = UTILE();
  SetFontFallback(utile != nullptr && utile->m_Language() == LanguageCode::TW);
}

// Sets which fonts a dynamic font falls back to, in order. Latin comes first either way; the flag
// decides whether the Taiwanese or the Japanese font is asked next, so characters found in both
// are drawn from the preferred one.
void UIMng::SetFontFallback(bool isTw) {
  if (m_Ui == nullptr) return;
  engine::ui::FontLibrary& fonts = m_Ui->Fonts();
  // A font not named in the template is left out of the list rather than made up.
  auto font = [&fonts](const std::string& name) { return name.empty() ? nullptr : &fonts.Get(name); };
  std::vector<engine::ui::FontAsset*> wanted =
      isTw ? std::vector{font(LatinFont), font(TwFont), font(JpFont)} : std::vector{font(LatinFont), font(JpFont), font(TwFont)};
  std::erase(wanted, nullptr);
  bool changed = false;
  for (const std::string& name : DynamicFonts) {
    if (name.empty()) continue;
    engine::ui::FontAsset& dynamic = fonts.Get(name);
    // A font whose list already matches is left alone, so calling this again with the same
    // language clears nothing.
    if (dynamic.FallbackFontAssetTable() == wanted) continue;
    dynamic.SetFallbackFontAssetTable(wanted);
    changed = true;
  }
  // One changed font is enough to clear all dynamic fonts, so none keeps data made with the former
  // order.
  if (changed) DynamicFontClear();
}

void UIMng::DynamicFontClear() {
  if (m_Ui == nullptr) return;
  for (const std::string& name : DynamicFonts) {
    if (name.empty()) continue;
    engine::ui::FontAsset& dynamic = m_Ui->Fonts().Get(name);
    dynamic.ClearFontAssetData(true);
    dynamic.NotifyPropertiesChanged();
  }
}

// LoadPopup asks this before the new popup joins the list, so the top here is the one about to be
// covered. True keeps it visible; with no popup open the top counts as NONE.
bool UIMng::IsKeepActivePopup(PopupName current) const {
  const PopupBase* top = GetLastPopup();
  const PopupName t = top != nullptr ? top->GetPopupName() : PopupName::NONE;
  switch (current) {
    case PopupName::Tap_To_Start: return t == PopupName::Loading;
    case PopupName::Lobby_Battle_Premium: return t == PopupName::Battle_LevelUp;
    // These five leave the popup below visible whatever it is, while the other cases depend on
    // which popup is on top.
    case PopupName::Lobby_Unit_AllCardInfo:
    case PopupName::Lobby_Deck_ChipEquip:
    case PopupName::Lobby_Deck_ChipOptionChange:
    case PopupName::Lobby_Skin_SkinSkill_Bunker:
    case PopupName::Lobby_Skin_SkinSkill_Unit: return true;
    case PopupName::Result_RewardList:
      return t == PopupName::Lobby_Battle_ClearReward || t == PopupName::Lobby_Rank ||
             t == PopupName::Lobby_Deck_Upgrade || t == PopupName::Lobby_Dungeon_Horde;
    case PopupName::Lobby_Rank_Horde:
    case PopupName::Lobby_Dungeon_SeasonReward: return t == PopupName::Lobby_Dungeon_Horde;
    // A draw's result stands over its board, which plays the next draw while the result closes.
    case PopupName::LuckyDraw_Result: return t == PopupName::Lobby_Event_LuckyDraw || t == PopupName::LuckyDraw_Result;
    default: return false;
  }
}
