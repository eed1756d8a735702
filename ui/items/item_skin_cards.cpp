/*
 * Fills skin cards and finds the skeleton that a hero skin card draws. Both kinds of card first
 * pass through Keep, which stores the skin and the touch callback, and end with SetStarsAndLock,
 * which reads the stored skin. For a hero, HeroFigure reads the battle template as JSON, takes the
 * first skeleton name in it and asks the shared animation library for that skeleton.
 * LobbyAnimationLibrary creates the library on first need.
 */
#include "ui/items/item_skin_cards.h"

#include <string>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "engine/anim/animation_state.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "user/user_info.h"

namespace {

/// The skeleton named by the first skeleton component of a template's tree (its JSON text, read
/// without making the battle objects, whose components a lobby does not know).
std::string SkeletonNameOf(const engine::Json& node, int depth = 0) {
  // The depth limit ends the recursion on very deep trees; a node below level 32 counts as having
  // no skeleton.
  if (!node.is_object() || depth > 32) return {};
  // A node's own components are searched before its children, so the skeleton nearest the root of
  // a branch wins.
  if (const auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
    for (const engine::Json& c : *comps) {
      if (!c.is_object()) continue;
      const auto type = c.find("type");
      if (type == c.end() || !type->is_string()) continue;
      if (*type != "SkeletonAnimation" && *type != "SkeletonGraphic") continue;
      const auto fields = c.find("fields");
      if (fields == c.end() || !fields->is_object()) continue;
      const auto name = fields->find("skeletonName");
      if (name != fields->end() && name->is_string()) return name->get<std::string>();
    }
  }
  if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
    for (const engine::Json& child : *children) {
      // Children are searched in order and the first name found ends the search; an empty string
      // means "not found" at each level.
      if (std::string name = SkeletonNameOf(child, depth + 1); !name.empty()) return name;
    }
  }
  return {};
}

}  // namespace

/// The figure of hero `unitIdx` as its battle template names it, or nothing.
std::shared_ptr<const engine::anim::SkeletonData> HeroFigure(int unitIdx) {
  const ToolData* td = ObjMng::TDATA();
  MainMng* main = ObjMng::MAIN();
  const TUnitInfoData* unit = td != nullptr ? td->Get_TUnitInfo(unitIdx) : nullptr;
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  if (unit == nullptr || templates == nullptr) return nullptr;
  const std::optional<std::string> text = templates->ReadFromAssets(unit->GetSkeletonPath());
  if (!text) return nullptr;
  // Exceptions are switched off, so broken text gives a discarded value instead of a throw. That
  // value is not an object, so the name comes back empty and the function returns nothing.
  const engine::Json tree = engine::Json::parse(*text, nullptr, false);
  const std::string name = SkeletonNameOf(tree);
  if (name.empty()) return nullptr;
  engine::anim::AnimationLibrary* library = LobbyAnimationLibrary();
  return library != nullptr ? library->GetSkeleton(name) : nullptr;
}

engine::anim::AnimationLibrary* LobbyAnimationLibrary() {
  MainMng* main = ObjMng::MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  if (templates == nullptr) return nullptr;
  // Skeletons load from the engine's one library; the lobby brings it when no battle did yet, and
  // keeps it on the top manager for the rest of the game.
  engine::Engine& engine = templates->GetEngine();
  // A library that already exists is returned as it is, with its own text source, even when there
  // are no assets here.
  engine::anim::AnimationLibrary* library = engine::anim::AnimationLibrary::Find(engine);
  engine::Assets* assets = main->GetContext().assets;
  if (library == nullptr && assets != nullptr) {
    library = engine.CreateObject("AnimationLibrary", main->GetObject())->AddComponent<engine::anim::AnimationLibrary>();
    // The source holds the plain `assets` pointer, so the assets must live as long as the library
    // loads through it.
    library->SetSource([assets](std::string_view path) { return assets->LoadText(path); });
  }
  return library;
}

void Item_Info_Skin_Base::Keep(const TSkinInfoData& skin, std::function<void(const TSkinInfoData&)> cb) {
  // Only the address is kept, so the skin must outlive the card or its next SetData; a temporary
  // would leave GetData and OnClick with a dangling pointer.
  _data = &skin;
  _cb = std::move(cb);
  // Sets the grade background only. The stars and the lock come from SetStarsAndLock, which the
  // SetData methods call afterwards.
  SetFrame(GameValue::GetItemBG(skin.Grade), {});
}

// Needs Keep first, since without a stored skin it does nothing.
void Item_Info_Skin_Base::SetStarsAndLock() {
  const UserInfo* user = USER();
  if (_data == nullptr) return;
  // MaxLevel is the number of slots and the player's level the number lit: level 2 of 5 shows five
  // slots with two lit. Without a user the level is 0 and the card is locked.
  if (Star != nullptr) Star->SetData(_data->MaxLevel, user != nullptr ? user->GetSkinLV(_data->Idx) : 0);
  ActiveLock(user == nullptr || !user->IsOpenSkin(_data->Idx));
}

void Item_Info_Skin_Base::OnClick() {
  if (_cb && _data != nullptr) _cb(*_data);
}

void Item_Info_Equip_Skin::SetData(const TSkinInfoData& skin, std::function<void(const TSkinInfoData&)> cb) {
  Keep(skin, std::move(cb));
  // The second call supplies the picture; the grade background was passed by Keep.
  SetFrame({}, skin.Costume);
  SetStarsAndLock();
}

void Item_Info_Equip_Skin_Unit::SetData(const TSkinInfoData& skin, std::function<void(const TSkinInfoData&)> cb) {
  Keep(skin, std::move(cb));
  // For a hero skin, Group is the number of the hero who wears it.
  std::shared_ptr<const engine::anim::SkeletonData> figure = HeroFigure(skin.Group);
  if (figure == nullptr) {
    engine::Log::Warn("[Item] skin {}: hero {} has no figure; the card is hidden", skin.Idx, skin.Group);
    // Returns before the stars and lock are set, but the skin and callback from Keep stay stored.
    GetObject()->SetActive(false);
    return;
  }
  if (Char != nullptr) {
    // The skin name is set before the skeleton data, so it is already in place when the figure
    // arrives.
    Char->initialSkin = skin.Costume;
    Char->SetSkeletonData(std::move(figure));
    // Setting the animation gives the figure its idle pose. The zero mix time avoids a blend from
    // an earlier animation, and the zero time scale holds the first frame.
    if (auto entry = Char->SetAnimation(0, "idle", true)) {
      entry->mixDuration = 0.0F;
      entry->timeScale = 0.0F;
    }
  }
  SetStarsAndLock();
}
