/*
 * Connects the game's component types to the engine's templates and creates the manager object for
 * a top state. Registration fills one shared registry, partly with direct calls and partly through
 * per-feature functions that receive the same registry. Scene building takes another route: it
 * picks the manager type by comparing the scene name and adds it straight to a new object. The
 * includes are therefore broad, as each type registered or added here must be complete.
 */
#include "core/managers/register_game.h"

#include <string>

#include "battle/effects/register_effects.h"
#include "battle/enemies/register_enemies.h"
#include "core/battle/stage_mng.h"
#include "core/managers/scene_mngs.h"
#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/anim/register_anim.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/register.h"
#include "ui/battle/register_battle_ui.h"
#include "ui/deck/register_deck_ui.h"
#include "ui/hero/register_hero_ui.h"
#include "ui/shop/register_shop_ui.h"
#include "ui/setting/register_setting_ui.h"
#include "ui/missions/register_missions_ui.h"
#include "ui/events/register_event_ui.h"
#include "ui/dungeon/register_dungeon_ui.h"
#include "ui/items/register_items.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/popup_base.h"
#include "ui/safe_area_controller.h"
#include "ui/skeleton_color_change.h"
#include "ui/boxes/msg_setting_language_check.h"
#include "ui/items/item_content.h"
#include "ui/lobby/register_lobby_ui.h"
#include "ui/lobby/energy_shop.h"
#include "ui/lobby/item_energy_shop_list.h"
#include "ui/luckydraw/register_luckydraw_ui.h"
#include "ui/patrol/lobby_battle_patrol.h"
#include "ui/profile/lobby_profile.h"
#include "ui/profile/lobby_profile_custom.h"
#include "ui/profile/msg_lobby_profile_name_change.h"
#include "ui/ranking/lobby_rank.h"
#include "ui/scroll_view_item_controller.h"
#include "ui/screens/cheat.h"
#include "ui/screens/lobby_setting_language.h"
#include "ui/ui_localize_string.h"
#include "ui/uv_scroll.h"
#include "ui/title/loading.h"
#include "ui/title/logo.h"
#include "ui/title/tap_to_start.h"
#include "ui/title/title.h"
#include "ui/tutorial/talk_box.h"
#include "ui/tutorial/tuto_ui.h"

// Each Register call passes only a type, so no manager or screen object is handed over here. A new
// component that a screen or scene names needs a line here or in the feature function it belongs
// to.
void RegisterGameComponents(engine::Templates& templates) {
  engine::ui::RegisterUiComponents(templates);
  engine::anim::RegisterAnimComponents(templates);
  templates.Register<UIMng>();
  templates.Register<SoundMng>();
  templates.Register<PopupBase>();
  templates.Register<MsgBoxBase>();
  templates.Register<TalkBox>();
  templates.Register<TutoUI>();
  templates.Register<UILocalize_String>();
  templates.Register<SafeArea_Controller>();
  templates.Register<LetterBox_Controller>();
  templates.Register<SkeletonColorChange>();
  templates.Register<UVscroll>();
  templates.Register<Item_Content>();
  templates.Register<ScrollRect_ViewItemController>();
  templates.Register<Lobby_Setting_Language>();
  templates.Register<Cheat>();
  templates.Register<Lobby_EnergyShop>();
  templates.Register<Item_EnergyShop_List>();
  templates.Register<Lobby_Battle_Patrol>();
  templates.Register<Lobby_Profile>();
  templates.Register<Lobby_Profile_Custom>();
  templates.Register<Msg_Lobby_Profile_NameChange>();
  templates.Register<Item_Rank_Podium>();
  templates.Register<Item_Rank_UserList>();
  templates.Register<Lobby_Rank>();
  templates.Register<Msg_Setting_Language_Check>();
  templates.Register<Logo>();
  templates.Register<Title>();
  templates.Register<Tap_To_Start>();
  templates.Register<Loading>();
  // These three scene managers are also the types BuildSceneManager attaches directly with
  // AddComponent.
  templates.Register<LogoMng>();
  templates.Register<TitleMng>();
  templates.Register<PlayMng>();
  // From here on, each feature keeps its own list of types, so a component added to one of these
  // groups needs no change in this function.
  RegisterBattleUiComponents(templates);
  RegisterLobbyUiComponents(templates);
  RegisterItemComponents(templates);
  RegisterHeroUiComponents(templates);
  RegisterDeckUiComponents(templates);
  RegisterShopUiComponents(templates);
  RegisterLuckyDrawUiComponents(templates);
  RegisterSettingUiComponents(templates);
  RegisterMissionsUiComponents(templates);
  RegisterEventUiComponents(templates);
  RegisterDungeonUiComponents(templates);
  RegisterEffComponents(templates);
  RegisterEnemyComponents(templates);
}

// Returns no handle to the new object. The logo, title and play managers instead report themselves
// to MainMng through SetSceneMng in their Start, which gives up early when there is no MainMng, so
// that one has to exist first.
void BuildSceneManager(engine::Engine& engine, std::string_view sceneName) {
  // The name is copied into a std::string for the concatenation, so "Play" produces an object
  // called "PlayMng". The object is created before the name is checked.
  engine::Object* object = engine.CreateObject(std::string(sceneName) + "Mng");
  // The comparison is exact and case-sensitive, and there is no final else: an unlisted name such
  // as "play" leaves an object "playMng" with no scene manager on it, and no error is raised. A
  // new top state needs its own branch here.
  if (sceneName == "Logo") object->AddComponent<LogoMng>();
  else if (sceneName == "Title") object->AddComponent<TitleMng>();
  else if (sceneName == "Play") object->AddComponent<PlayMng>();
  else if (sceneName == "Stage") object->AddComponent<StageMng>();
}
