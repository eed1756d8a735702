/*
 * Registers the component types behind the hero, card, skin and headquarters screens, so that
 * templates naming them can be loaded with those components attached. The render kinds come first,
 * and only when the registry lacks them; the rest are registered on every call. It has to run
 * before a screen, page or row that uses these types is loaded.
 */
#include "ui/hero/register_hero_ui.h"

#include "engine/core/engine.h"
#include "engine/data/templates.h"
#include "engine/render/register_render.h"
#include "ui/boxes/msg_lobby_hq_status.h"
#include "ui/boxes/msg_lobby_skin_rankup.h"
#include "ui/boxes/msg_lobby_skin_status.h"
#include "ui/boxes/msg_training_upgrade_statinfo.h"
#include "ui/boxes/msg_unit_card_info.h"
#include "ui/boxes/msg_unlock_card.h"
#include "ui/hero/item_deck_equip_option_list.h"
#include "ui/hero/item_lobby_hq_list.h"
#include "ui/hero/item_lobby_unit.h"
#include "ui/hero/lobby_hq_shield.h"
#include "ui/hero/item_lobby_unit_skin.h"
#include "ui/hero/item_lobby_unit_upgrade.h"
#include "ui/hero/item_option_rows.h"
#include "ui/hero/item_unit_card.h"
#include "ui/hero/item_unit_card_info.h"
#include "ui/hero/item_unit_card_info_list.h"
#include "ui/hero/lobby_skin_skinskill.h"
#include "ui/hero/lobby_unit.h"
#include "ui/hero/lobby_unit_allcardinfo.h"

void RegisterHeroUiComponents(engine::Templates& templates) {
  // The upgrade page plays a particle burst; the battle registers the same kinds when it comes first.
  if (!templates.GetEngine().Registry().Contains("SpriteRenderer")) engine::render::RegisterRenderComponents(templates);
  // SkinPageSteps::SetStatLine writes into this component, a description and a formatted value per
  // line.
  templates.Register<Item_Before_AfterText>();
  templates.Register<Item_Deck_Upgrade_List>();
  templates.Register<Item_SkinSkill_Icon>();
  templates.Register<Item_SkinSkill_List>();
  templates.Register<Item_Deck_EffectStar_Prob>();
  templates.Register<Item_Deck_Upgrade_BaseItem>();
  templates.Register<Item_Deck_Option_BaseItem>();
  templates.Register<Item_Deck_Equip_Option_List>();
  templates.Register<Item_Unit_Card>();
  templates.Register<Item_Unit_CardInfo_List_Text>();
  templates.Register<Item_Unit_CardInfo_CardList>();
  templates.Register<Item_Unit_CardInfo_CardList_OnlyUnit>();
  templates.Register<Item_Unit_CardInfo_CardList_Var>();
  // Lobby_Unit_AllCardInfo asks each loaded row for this component; if it gets none, it logs an
  // error and builds no further rows.
  templates.Register<Item_Unit_CardInfo_List>();
  templates.Register<Lobby_Unit_AllCardInfo>();
  // Lobby_Unit fetches a page through this type, whichever content the page is for, and keeps the
  // old page when the fetch gives null.
  templates.Register<Item_Lobby_Unit>();
  templates.Register<Item_Lobby_Unit_Upgrade>();
  templates.Register<Item_Unit_Stat>();
  templates.Register<Item_Unit_SkillOpen>();
  templates.Register<Lobby_Unit>();
  templates.Register<Msg_Unlock_Card>();
  templates.Register<Msg_Unit_CardInfo>();
  templates.Register<Msg_Training_Upgrade_StatInfo>();
  templates.Register<Item_Lobby_Unit_Skin>();
  templates.Register<Msg_Lobby_Skin_RankUp>();
  templates.Register<Msg_Lobby_Skin_Status>();
  templates.Register<Lobby_Skin_SkinSkill_Unit>();
  templates.Register<Lobby_Skin_SkinSkill_Bunker>();
  templates.Register<Item_Lobby_HQ_List_Base>();
  templates.Register<Item_Lobby_HQ_List_Shield>();
  templates.Register<Item_Lobby_HQ_List_Dron>();
  templates.Register<Item_Lobby_HQ_List_Var>();
  templates.Register<Item_HQ_Shield_Upgrade_List>();
  templates.Register<Item_Lobby_HQ_ShieldBase>();
  templates.Register<Item_Lobby_HQ_Shield_Upgrade>();
  templates.Register<Lobby_HQ_Shield>();
  templates.Register<Msg_Lobby_HQ_ShieldUpgrade>();
  templates.Register<Msg_Lobby_HQ_Status>();
}
