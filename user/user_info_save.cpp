// The saved form of the player's state: JSON text, enciphered, written by atomic replace so a
// crash mid-save never loses the previous save.
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "user/user_info.h"
#include "user/util/utile_class_files.h"

namespace {
using nlohmann::json;

// Turns the player's state into enciphered JSON and back. Saving runs ToSaveText,
// GetFileEncodingProc and SaveData_String; loading runs GetData, GetFileDecodingProc and
// FromSaveText. Writer and reader are a pair: many records are bare arrays whose places carry the
// meaning, so a change of order on one side needs the same change on the other. The reader takes
// required parts with at(), which fails the load when a key is missing, and guards optional parts
// with contains(). It fills a separate UserInfo and assigns it to the player at the end.
json ItemToJson(const UItem& item) {
  json j{{"Seq", item.Seq}, {"Idx", item.Idx}, {"_Cnt", item._Cnt},
         {"Alram", item.Alram}, {"IsLock", item.IsLock}, {"IsNew", item.IsNew}};
  if (item.IsEquip()) {
    const auto& e = static_cast<const UItem_Equip&>(item);
    json opts = json::array();
    for (const auto& [slot, o] : e.CurrentOptions) opts.push_back({slot, o.first, o.second});
    j["CurrentOptions"] = std::move(opts);
    j["UseShardCnt_Refine"] = e.UseShardCnt_Refine;
    j["UseStoneCnt_Break"] = e.UseStoneCnt_Break;
    j["UseShardCnt_Break"] = e.UseShardCnt_Break;
    j["EffectIdx"] = e.EffectIdx;
  }
  return j;
}
}  // namespace

std::string UserInfo::ToSaveText() const {
  json j;
  j["UID"] = UID;
  j["LV"] = LV;
  j["Name"] = Name;
  j["IsNickChange"] = IsNickChange;
  j["iap_count"] = iap_count;
  j["UserNo"] = UserNo;
  j["CSID"] = CSID;
  // at() throws when an entry is missing, so Info must hold both the icon and the frame before a
  // save. The order here, icon then frame, is the one the reader expects.
  j["Info"] = {Info.at(EProfilePos::Icon), Info.at(EProfilePos::Frame)};
  j["DeckIdx"] = DeckIdx;
  json items = json::array();
  for (const auto& item : Items) items.push_back(ItemToJson(*item));
  j["Items"] = std::move(items);
  json bunker{{"LV", Bunker.LV}, {"Upgrade", Bunker.Upgrade},
              {"Skin", {Bunker.Skin.at(ESkinType::Bunker), Bunker.Skin.at(ESkinType::Cannon)}}};
  json equip = json::array();
  for (const auto& [pos, e] : Bunker.Equip) equip.push_back({static_cast<int>(pos), e.LV});
  bunker["Equip"] = std::move(equip);
  j["Bunker"] = std::move(bunker);
  json decks = json::array();
  for (const auto& [idx, d] : Deck) {
    json eq = json::array(), ch = json::array();
    for (const auto& [pos, piece] : d.Equip) eq.push_back({static_cast<int>(pos), piece.first, piece.second});
    // The chip list stays nested while equipment is flat: position 3 with chips 7 and 8 gives
    // [3,[7,8]].
    for (const auto& [pos, list] : d.Chips) ch.push_back({static_cast<int>(pos), list});
    decks.push_back({{"Idx", idx}, {"Equip", eq}, {"Chips", ch}});
  }
  j["Deck"] = std::move(decks);
  json stages = json::array();
  for (const auto& [content, s] : Stages) {
    json rewards = json::array();
    // Seven places for each reward, read back as r.at(0) to r.at(6). Content is stored as its
    // number, so renumbering EContentType would change what existing saves mean.
    for (const auto& r : s->ClearRewards)
      rewards.push_back({static_cast<int>(r.Content), r.Idx, r.Star, r.RewardStates, r.Round, r.Time, r.Rate});
    json stage = {{"Content", static_cast<int>(content)}, {"Clear", s->Clear}, {"Cnt", s->Cnt},
                  {"TotalCnt", s->TotalCnt}, {"LTime", s->LTime}, {"ETime", s->ETime}, {"ClearRewards", rewards}};
    // The runtime type of the stage decides whether the dungeon part is written, not its content
    // number.
    if (const auto* d = dynamic_cast<const UStage_Dungeon*>(s.get())) {
      json records = json::array();
      for (const auto& r : d->Records) records.push_back({r.Idx, r.MaxLV, r.ClearOpen, r.RewardStates, r.BestScore});
      stage["Dungeon"] = {{"Theme", d->Theme},       {"Levels", d->Levels},         {"Records", records},
                          {"Buffs", d->Buffs},       {"Tier", d->Tier},             {"MaxRewardTier", d->MaxRewardTier},
                          {"IsCommander", d->IsCommander}, {"AutoReward", d->AutoReward}};
    }
    stages.push_back(std::move(stage));
  }
  j["Stages"] = std::move(stages);
  json skins = json::array();
  // Integer keys go out as [idx, lv] pairs, because the keys of a JSON object are strings.
  for (const auto& [idx, lv] : Skin) skins.push_back({idx, lv});
  j["Skin"] = std::move(skins);
  json units = json::array();
  for (const auto& [idx, u] : Units) units.push_back({u.Idx, u.LV, u.Skin});
  j["Units"] = std::move(units);
  j["UnitSkinSkill"] = UnitSkinSkill;
  json shieldSkills = json::array();
  for (const auto& [idx, lv] : Shield.SkillLv) shieldSkills.push_back({idx, lv});
  j["Shield"] = {{"LV", Shield.LV}, {"SkillLv", std::move(shieldSkills)}};
  json buys = json::array();
  for (const auto& [idx, b] : BuyInfo) buys.push_back({b.Idx, b.Cnt, b.BTime, b.TotalCnt});
  j["BuyInfo"] = std::move(buys);
  json deals = json::array();
  // Six places for each deal. Its condition group is not among them; the reader works it out again
  // from the tables.
  for (const auto& d : DIC_TimeDealPackages.All())
    deals.push_back({d->ShopIdx, d->Stime, d->Etime, d->Values, d->EndChecked, d->ExpiredOnLoad});
  j["TimeDeal"] = {{"FailGameCount", FailGameCount}, {"RefineGameCount", RefineGameCount}, {"Deals", std::move(deals)}};
  // SaveEventsText() gives text, parsed here so that the events nest as JSON instead of one quoted
  // string; the reader turns the part back into text with dump(). Text that is not JSON throws
  // here, before anything is written.
  j["Events"] = json::parse(SaveEventsText());
  // dump() throws on strings that are not valid UTF-8, so Name and the other texts must be UTF-8.
  return j.dump();
}

bool UserInfo::FromSaveText(std::string_view text) {
  // Parsed into a fresh state first: a damaged file never leaves half a player behind.
  try {
    // Broken text throws here, a missing key or place throws in at(), and a value of the wrong
    // type throws in get(). All of these derive from json::exception and end in the catch below.
    const json j = json::parse(text);
    UserInfo fresh(m_tdata);
    // The final assignment replaces the hooks along with the rest, so without this line a load
    // would leave the player with empty ones. The tables are passed to the constructor, as
    // AddTimeDealInfo needs them during the load.
    fresh.m_hooks = m_hooks;
    fresh.UID = j.at("UID").get<int64_t>();
    fresh.LV = j.at("LV").get<int32_t>();
    fresh.Name = j.at("Name").get<std::string>();
    fresh.IsNickChange = j.at("IsNickChange").get<bool>();
    fresh.iap_count = j.at("iap_count").get<int32_t>();
    fresh.UserNo = j.at("UserNo").get<int64_t>();
    fresh.CSID = j.at("CSID").get<std::string>();
    fresh.Info[EProfilePos::Icon] = j.at("Info").at(0).get<int32_t>();
    fresh.Info[EProfilePos::Frame] = j.at("Info").at(1).get<int32_t>();
    // ChangeDeck has no key of its own in the save; it starts out equal to the stored deck.
    fresh.DeckIdx = fresh.ChangeDeck = j.at("DeckIdx").get<int32_t>();
    for (const json& ji : j.at("Items")) {
      auto item = fresh.CreateItem(ji.at("Idx").get<int32_t>(), ji.at("Seq").get<int64_t>());
      item->_Cnt = ji.at("_Cnt").get<int64_t>();
      item->Alram = ji.at("Alram").get<bool>();
      item->IsLock = ji.at("IsLock").get<bool>();
      item->IsNew = ji.at("IsNew").get<bool>();
      // Both tests matter: an item that is no equipment ignores a stored part and avoids a wrong
      // cast, and equipment saved without the part keeps what CreateItem gave it.
      if (item->IsEquip() && ji.contains("CurrentOptions")) {
        auto& e = static_cast<UItem_Equip&>(*item);
        for (const json& o : ji.at("CurrentOptions"))
          e.CurrentOptions[o.at(0).get<int>()] = {o.at(1).get<int32_t>(), o.at(2).get<int32_t>()};
        e.UseShardCnt_Refine = ji.at("UseShardCnt_Refine").get<int64_t>();
        e.UseStoneCnt_Break = ji.at("UseStoneCnt_Break").get<int64_t>();
        e.UseShardCnt_Break = ji.at("UseShardCnt_Break").get<int64_t>();
        e.EffectIdx = ji.at("EffectIdx").get<int32_t>();
      }
      // Moved away once its fields are filled; item must not be used after this.
      fresh.StoreItem(std::move(item));
    }
    const json& b = j.at("Bunker");
    fresh.Bunker.LV = b.at("LV").get<int32_t>();
    // Reading into an array of three throws when fewer values are stored, which fails the whole
    // load.
    fresh.Bunker.Upgrade = b.at("Upgrade").get<std::array<int32_t, 3>>();
    fresh.Bunker.Skin[ESkinType::Bunker] = b.at("Skin").at(0).get<int32_t>();
    fresh.Bunker.Skin[ESkinType::Cannon] = b.at("Skin").at(1).get<int32_t>();
    for (const json& e : b.at("Equip")) fresh.GetEquip(static_cast<EEquipType>(e.at(0).get<int>())).LV = e.at(1).get<int32_t>();
    for (const json& d : j.at("Deck")) {
      UDeck& deck = fresh.GetDeckInfo(d.at("Idx").get<int32_t>());
      for (const json& e : d.at("Equip"))
        deck.Equip[static_cast<EEquipType>(e.at(0).get<int>())] = {e.at(1).get<int32_t>(), e.at(2).get<int64_t>()};
      for (const json& c : d.at("Chips"))
        deck.Chips[static_cast<EEquipType>(c.at(0).get<int>())] = c.at(1).get<std::vector<int32_t>>();
    }
    for (const json& s : j.at("Stages")) {
      UStage& stage = fresh.GetStage(static_cast<EContentType>(s.at("Content").get<int>()));
      stage.Clear = s.at("Clear").get<int32_t>();
      stage.Cnt = s.at("Cnt").get<int32_t>();
      stage.TotalCnt = s.at("TotalCnt").get<int32_t>();
      stage.LTime = s.at("LTime").get<int64_t>();
      stage.ETime = s.at("ETime").get<int64_t>();
      for (const json& r : s.at("ClearRewards")) {
        UStage_ClearReward cr;
        cr.Content = static_cast<EContentType>(r.at(0).get<int>());
        cr.Idx = r.at(1).get<int32_t>();
        cr.Star = r.at(2).get<int32_t>();
        cr.RewardStates = r.at(3).get<std::array<bool, 3>>();
        cr.Round = r.at(4).get<int32_t>();
        cr.Time = r.at(5).get<int32_t>();
        cr.Rate = r.at(6).get<float>();
        stage.ClearRewards.push_back(cr);
      }
      // Saves written before the dungeon was kept have no "Dungeon" part.
      auto* dungeon = dynamic_cast<UStage_Dungeon*>(&stage);
      // The part is read just when GetStage made a UStage_Dungeon for this content; for another
      // type a stored part is skipped.
      if (dungeon != nullptr && s.contains("Dungeon")) {
        const json& d = s.at("Dungeon");
        dungeon->Theme = d.at("Theme").get<int32_t>();
        dungeon->Levels = d.at("Levels").get<std::vector<int32_t>>();
        for (const json& r : d.at("Records"))
          dungeon->Records.push_back({r.at(0).get<int32_t>(), r.at(1).get<int32_t>(), r.at(2).get<bool>(),
                                      r.at(3).get<std::vector<bool>>(), r.at(4).get<int64_t>()});
        dungeon->Buffs = d.at("Buffs").get<std::vector<int32_t>>();
        dungeon->Tier = d.at("Tier").get<int32_t>();
        dungeon->MaxRewardTier = d.at("MaxRewardTier").get<int32_t>();
        dungeon->IsCommander = d.at("IsCommander").get<bool>();
        dungeon->AutoReward = d.at("AutoReward").get<std::string>();
      }
    }
    for (const json& s : j.at("Skin")) fresh.Skin[s.at(0).get<int32_t>()] = s.at(1).get<int32_t>();
    for (const json& u : j.at("Units")) {
      UUnit& unit = fresh.GetUnit(u.at(0).get<int32_t>());
      unit.LV = u.at(1).get<int32_t>();
      unit.Skin = u.at(2).get<int32_t>();
    }
    fresh.UnitSkinSkill = j.at("UnitSkinSkill").get<std::array<int32_t, 3>>();
    // Saves written before the shield, the buy records and the time deals were kept lack them.
    if (j.contains("Shield")) {
      const json& sh = j.at("Shield");
      fresh.Shield.LV = sh.at("LV").get<int32_t>();
      for (const json& e : sh.at("SkillLv")) fresh.Shield.SkillLv[e.at(0).get<int32_t>()] = e.at(1).get<int32_t>();
    }
    if (j.contains("BuyInfo")) {
      for (const json& e : j.at("BuyInfo")) {
        // GetBuyInfo creates the record and sets its Idx, so the three remaining places are all
        // that is left to assign.
        ShopBuyInfo& b = fresh.GetBuyInfo(e.at(0).get<int32_t>());
        b.Cnt = e.at(1).get<int32_t>();
        b.BTime = e.at(2).get<int64_t>();
        b.TotalCnt = e.at(3).get<int64_t>();
      }
    }
    if (j.contains("TimeDeal")) {
      const json& td = j.at("TimeDeal");
      fresh.FailGameCount = td.at("FailGameCount").get<int64_t>();
      fresh.RefineGameCount = td.at("RefineGameCount").get<int64_t>();
      for (const json& e : td.at("Deals")) {
        UTimeDealInfo d;
        d.ShopIdx = e.at(0).get<int32_t>();
        d.Stime = e.at(1).get<int64_t>();
        d.Etime = e.at(2).get<int64_t>();
        d.Values = e.at(3).get<std::vector<int32_t>>();
        d.EndChecked = e.at(4).get<bool>();
        d.ExpiredOnLoad = e.at(5).get<bool>();
        // Goes through AddTimeDealInfo rather than straight into the container, so that the deal
        // is filed under the group its condition row has in the current tables.
        fresh.AddTimeDealInfo(std::move(d));
      }
    }
    // Saves written before the events were kept lack them; events that do not read are left to
    // the loading's event list.
    if (j.contains("Events")) (void)fresh.LoadEventsText(j.at("Events").dump());
    *this = fresh;
    return true;
  } catch (const json::exception& e) {
    // Only JSON errors are turned into false. Another exception thrown while reading passes on to
    // the caller, with this player still unchanged because the reading fills fresh.
    engine::Log::Error("[User] saved state does not read: {}", e.what());
    return false;
  }
}

bool UserInfo::Save_UserInfo(const Utile_Class_Files& files) const {
  // The whole text is built and enciphered in memory first, so an exception on the way there
  // leaves the stored file untouched.
  const std::string stored = files.GetFileEncodingProc(ToSaveText());
  const engine::SaveResult result = files.SaveData_String(SAVE_NAME, SAVE_EXT, stored);
  if (!result.ok)
    engine::Log::Error("[User] saving the player failed at {}: {}", engine::SaveStepName(result.failed_step), result.error);
  return result.ok;
}

bool UserInfo::Load_UserInfo(const Utile_Class_Files& files) {
  const auto bytes = files.GetData(SAVE_NAME, SAVE_EXT);
  // No file and an empty file both give false without a log line, unlike a file that does not
  // decipher.
  if (!bytes || bytes->empty()) return false;
  std::string error;
  const auto plain = files.GetFileDecodingProc(*bytes, &error);
  if (!plain) {
    engine::Log::Error("[User] saved state does not decipher: {}", error);
    return false;
  }
  // The view does not copy the bytes; plain lives until the call returns, so the view stays valid
  // during the parse.
  return FromSaveText(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
}
