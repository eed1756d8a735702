#include "ui/hero/register_hero_ui.h"

#include "engine/data/templates.h"
#include "ui/hero/item_option_rows.h"

void RegisterHeroUiComponents(engine::Templates& templates) {
  templates.Register<Item_Before_AfterText>();
  templates.Register<Item_Deck_Upgrade_List>();
  templates.Register<Item_SkinSkill_Icon>();
  templates.Register<Item_SkinSkill_List>();
  templates.Register<Item_Deck_EffectStar_Prob>();
  templates.Register<Item_Deck_Upgrade_BaseItem>();
}
