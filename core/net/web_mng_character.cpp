// Requests of heroes, skins, the bunker, the shield and the decks ("character.php"), and the item
// reload ("user.php" "items") that every answer of lacking materials sends first. The player
// changes only when an answer arrives, and only by what the answer says went through.
#include <algorithm>

#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "tables/tool_data.h"
#include "user/user_info.h"

namespace {

/// The upgrade sound.
constexpr int32_t kSndUiUpgrade = 1008;
/// The envelope's return code the server gives a skin request refused for lacking materials.
constexpr int64_t kRetcdSkinItem = 1001;
/// The shield's plates.
constexpr int32_t kPlateUncommon = 4000;
// The plate that pays for shield skill levels; the skill handler overwrites its stack with the
// count from the answer.
constexpr int32_t kPlateRare = 4001;
// Comes back with the uncommon plate in the answer to a shield level request, one count for each
// of the two.
constexpr int32_t kPlateEpic = 4002;

}  // namespace

// --- Result codes ------------------------------------------------------------------------------
// A status outside each table is a refusal, never a success: the client pays only for what the
// server says it granted.

int32_t WebMng::REQ_BUNKER_OPTION_LVUP_RESULT_CODE_MAKER(const RES_BASE& res) {
  // ERROR_BUNKER_LV_ITEM is the entry the bunker handler passes as "lacking", so it is the one
  // that sets off an item reload.
  return RES_BASE::MakeCode(res, {EResultCode::SUCCESS, EResultCode::ERROR_BUNKER_LV, EResultCode::ERROR_BUNKER_LV_ITEM},
                            EResultCode::ERROR_BUNKER_LV);
}

// Shared by the shield's level and its skill levels. Both handlers look for ERROR_SHIELD_LV_ITEM,
// so replacing that entry would end the item reload for both.
int32_t WebMng::REQ_SHIELD_LVUP_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_SHIELD_LOCK, EResultCode::ERROR_SHIELD_LV_MISMATCH,
                             EResultCode::ERROR_SHIELD_MAX_LV, EResultCode::ERROR_SHIELD_LV_ITEM},
                            EResultCode::ERROR_SHIELD_LV_MISMATCH);
}

// Serves the bunker, the cannon and the units. ERROR_SKIN_NOHASSKIN fills three entries and is the
// fallback too, so the handlers cannot tell those answers apart.
int32_t WebMng::REQ_SKIN_CHANGE_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_SKIN_WRONG, EResultCode::ERROR_SKIN_NOHASSKIN,
                             EResultCode::ERROR_SKIN_NOHASSKIN, EResultCode::ERROR_SKIN_NOHASSKIN},
                            EResultCode::ERROR_SKIN_NOHASSKIN);
}

// The fallback is a code outside the list, so an unlisted status still differs from the named
// refusals.
int32_t WebMng::REQ_UNIT_LVUP_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_UNIT_LV, EResultCode::ERROR_UNIT_LV_ITEM,
                             EResultCode::ERROR_UNIT_NOHAS},
                            EResultCode::ERROR_UNIT_ETC);
}

int32_t WebMng::REQ_SKINSKILL_CHANGE_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_SKINSKILL_SLOT, EResultCode::ERROR_SKINSKILL_NOINFO,
                             EResultCode::ERROR_SKINSKILL_NOSKILL},
                            EResultCode::ERROR_SKIN_ETC);
}

// Used both for raising a skin's level and for unlocking a skin; the two handlers wait for
// ERROR_SKIN_ITEM to reload the items.
int32_t WebMng::REQ_SKIN_LVUP_RESULT_CODE_MAKER(const RES_BASE& res) {
  // Before the envelope's own code: this return code reaches the handler as "not enough".
  if (res.retcdFull == kRetcdSkinItem) return EResultCode::ERROR_SKIN_ITEM;
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_SKIN_NOSKIN, EResultCode::ERROR_SKIN_NOHASSKIN,
                             EResultCode::ERROR_SKIN_LV, EResultCode::ERROR_SKIN_ITEM},
                            EResultCode::ERROR_SKIN_ETC);
}

// Knows no named refusal: whatever is not SUCCESS reaches the deck switch, the equipment change
// and the chip change as ERROR_EQUIP_ETC.
int32_t WebMng::REQ_DECK_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(res, {EResultCode::SUCCESS}, EResultCode::ERROR_EQUIP_ETC);
}

// Common gate of the upgrade handlers. True means the answer was a refusal, already shown to the
// player, and the handler must return without touching the player. CB runs from here only for the
// lacking code; other refusals end with the message, so a screen waiting on CB hears nothing of
// them.
bool WebMng::UpgradeRefused(int32_t code, int32_t lacking, std::function<void(int32_t)> CB) {
  if (code == EResultCode::SUCCESS) return false;
  StartResultCodeMsg(code, {});
  // Lacking materials: the caller hears the code once the items are the server's again.
  if (code == lacking)
    SEND_REQ_ITEM_INFO(0, [CB = std::move(CB), code](int32_t) {
      // Passes on the refusal's code and drops the reload's own result, which would otherwise tell
      // the caller SUCCESS for an upgrade that did not happen.
      if (CB) CB(code);
    });
  return true;
}

void WebMng::PlayUpgradeSound() {
  if (playSound_) playSound_(kSndUiUpgrade);
}

// --- Items -------------------------------------------------------------------------------------

void WebMng::SEND_REQ_ITEM_INFO(int32_t idx, std::function<void(int32_t)> CB) {
  // Unlike the other requests, this one answers CB even without a player. Refusal handlers wait on
  // it to report their own code, and that report would be lost if it returned silently.
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("user.php", "items");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(idx));
  SendPost(std::move(record), [this, idx, CB = std::move(CB)](RES_BASE& res) {
    // The flag is true only for idx 0, the value the refusal handlers pass. An answer that reads
    // only in part leaves a warning in the log, and CB still hears SUCCESS.
    if (user_ != nullptr && !user_->READ_RES_ITEMINFO(res.data, idx == 0))
      engine::Log::Warn("[Net] the item reload does not read whole");
    if (CB) CB(EResultCode::SUCCESS);
  });
}

// --- Bunker ------------------------------------------------------------------------------------

void WebMng::SEND_REQ_BUNKER_OPTION_LVUP(int32_t idx, int32_t /*lv*/, std::function<void(int32_t, bool)> CB) {
  if (user_ == nullptr) return;
  RequestData record = MakeRequest("character.php", "upbunker");
  // Only the option's index goes out. The level is left to the server, which returns it as item 1
  // of the answer, with the step counts in item 2.
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(idx));
  SendPost(
      std::move(record),
      [this, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        // UpgradeRefused takes a callback of one argument, so this wrapper supplies the second. It
        // is false because a refused request raised no level.
        if (UpgradeRefused(code, EResultCode::ERROR_BUNKER_LV_ITEM, [CB](int32_t c) {
              if (CB) CB(c, false);
            }))
          return;
        // Checked again because the answer arrives later than the request, and the player seen at
        // sending may be gone by then.
        if (user_ == nullptr) return;
        // Must be read before ApplyBunkerOptionLvUp stores the new level, or the comparison handed
        // to CB would have nothing to compare with.
        const int32_t old = user_->Bunker.LV;
        const auto next = static_cast<int32_t>(res.data.Item(1).AsInteger());
        // Only the positions the answer names take its counts; the others keep theirs.
        std::array<int32_t, 3> steps = user_->Bunker.Upgrade;
        const MsgPackNode counts = res.data.Item(2);
        // Bounded by both lengths: an answer with two counts replaces steps[0] and steps[1] and
        // leaves steps[2], and a fourth count would be ignored.
        for (std::size_t i = 0; i < steps.size() && i < counts.Length(); ++i)
          steps[i] = static_cast<int32_t>(counts.Item(i).AsInteger());
        const ToolData* td = user_->GetToolData();
        // Without tables, or with a maximum of zero or less, no upper bound applies, so a missing
        // table does not hide a level rise from CB.
        const int max = td != nullptr && td->Get_MaxLV_Bunker() > 0 ? td->Get_MaxLV_Bunker() : INT32_MAX;
        user_->ApplyBunkerOptionLvUp(next, steps);
        if (const auto& mission = user_->GetHooks().CheckMission) mission(EMissionType::Upgrade_Bunker, 0, 0, 1);
        PlayUpgradeSound();
        // The flag tells the caller whether the bunker's level itself rose, not just one of its
        // steps. With a maximum of 10, going from 4 to 5 gives true; a step that leaves the level
        // at 4 gives false.
        if (CB) CB(EResultCode::SUCCESS, old < next && next <= max);
      },
      REQ_BUNKER_OPTION_LVUP_RESULT_CODE_MAKER);
}

// Here isEquip means the skin is worn now, so true takes it off: 0 is sent and 0 is stored. False
// puts it on: 1 is sent and idx is stored. SEND_REQ_UNIT_SKIN_EQUIP reads its flag the other way
// round, so the two must not be merged without turning one of them. A refusal shows the message
// and does not run CB.
void WebMng::SendSkinChange(int32_t idx, ESkinType type, bool isEquip, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  RequestData record = MakeRequest("character.php", "changeskin");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(idx).Add(isEquip ? 0 : 1));
  SendPost(
      std::move(record),
      [this, idx, type, isEquip, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          StartResultCodeMsg(code, {});
          return;
        }
        // The type is not part of the request; it only picks which entry changes here. Zero stands
        // for no skin.
        if (user_ != nullptr) user_->Bunker.Skin[type] = isEquip ? 0 : idx;
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_SKIN_CHANGE_CODE_MAKER);
}

void WebMng::SEND_REQ_BUNKER_SKIN_CHANGE(int32_t idx, bool isEquip, std::function<void(int32_t)> CB) {
  SendSkinChange(idx, ESkinType::Bunker, isEquip, std::move(CB));
}

void WebMng::SEND_REQ_BUNKER_CANNON_SKIN_CHANGE(int32_t idx, bool isEquip, std::function<void(int32_t)> CB) {
  SendSkinChange(idx, ESkinType::Cannon, isEquip, std::move(CB));
}

void WebMng::SEND_REQ_BUNKER_SKINSKILL_CHANGE(int32_t pos, int32_t idx, int32_t equipIdx, std::function<void(int32_t)> CB) {
  engine::Log::Info("[Net] bunker skin skills cannot be changed yet (group {}, slot {}, option {})", pos, idx, equipIdx);
  if (CB) CB(EResultCode::ERROR_SKIN_ETC);
}

void WebMng::SEND_REQ_BUNKER_SKINSKILL_UNEQUIP(int32_t pos, std::function<void(int32_t)> CB) {
  engine::Log::Info("[Net] bunker skin skills cannot be changed yet (group {})", pos);
  if (CB) CB(EResultCode::ERROR_SKIN_ETC);
}

// --- Shield ------------------------------------------------------------------------------------

void WebMng::SEND_REQ_SHIELD_LVUP(int32_t /*nextLv*/, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  RequestData record = MakeRequest("character.php", "upshield");
  // Sends the level held now, not the one wanted; the parameter for the next level is not used.
  // The new level is taken from the answer.
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(user_->Shield.LV));
  SendPost(
      std::move(record),
      [this, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (UpgradeRefused(code, EResultCode::ERROR_SHIELD_LV_ITEM, CB)) return;
        if (user_ == nullptr) return;
        const auto lv = static_cast<int32_t>(res.data.Item(1).AsInteger());
        user_->Shield.LV = lv;
        const ToolData* td = user_->GetToolData();
        // Looked up with the level just reached, so that row's price is the one matched against
        // the plates below. It may be null, and the plate counts are stored even then.
        const TShieldUpgradeData* row = td != nullptr ? td->Get_TShieldUpgrade(lv) : nullptr;
        const UserInfoHooks& hooks = user_->GetHooks();
        // Stores one plate's count and reports it only if this level was paid with that plate. If
        // the row's price names the epic plate, both counts are written, but the mission and the
        // resource hook run for the epic one alone. Without a row, neither hook runs.
        auto setPlate = [&](int32_t item, int64_t cnt) {
          UItem& stack = user_->GetItem(item);
          // The answer carries what is left, not what was spent, so the count is overwritten.
          // Subtracting the price as well would charge the player twice.
          stack._Cnt = cnt;
          if (row == nullptr || row->Price.Value != item) return;
          // The amount spent comes from the table's price, since the answer gives only the
          // remaining count.
          if (hooks.CheckMission) hooks.CheckMission(EMissionType::UseItem, item, 0, row->Price.Cnt);
          if (hooks.ResChange) hooks.ResChange(item, stack._Cnt, stack.GetMaxCnt());
        };
        setPlate(kPlateUncommon, res.data.Item(2).AsInteger());
        setPlate(kPlateEpic, res.data.Item(3).AsInteger());
        PlayUpgradeSound();
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_SHIELD_LVUP_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_SHIELD_SKILL_LVUP(int32_t idx, int32_t nextLv, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  RequestData record = MakeRequest("character.php", "upshieldskill");
  // Like the shield's own level, the skill goes out with the level before the raise: a request for
  // level 5 sends 4.
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(idx).Add(nextLv - 1));
  SendPost(
      std::move(record),
      [this, idx, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (UpgradeRefused(code, EResultCode::ERROR_SHIELD_LV_ITEM, CB)) return;
        if (user_ == nullptr) return;
        const auto lv = static_cast<int32_t>(res.data.Item(1).AsInteger());
        user_->Shield.SkillLv[idx] = lv;
        const ToolData* td = user_->GetToolData();
        const TShieldSkillUpgradeData* row = td != nullptr ? td->Get_TShieldSkillUpgrade(lv) : nullptr;
        UItem& stack = user_->GetItem(kPlateRare);
        stack._Cnt = res.data.Item(2).AsInteger();
        const UserInfoHooks& hooks = user_->GetHooks();
        // A missing row costs only the mission report, as the amount spent is then unknown. The
        // resource hook below still runs, because the new count came from the server.
        if (hooks.CheckMission && row != nullptr) hooks.CheckMission(EMissionType::UseItem, kPlateRare, 0, row->Price.Cnt);
        if (hooks.ResChange) hooks.ResChange(kPlateRare, stack._Cnt, stack.GetMaxCnt());
        PlayUpgradeSound();
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_SHIELD_LVUP_RESULT_CODE_MAKER);
}

// --- Decks -------------------------------------------------------------------------------------

void WebMng::SEND_REQ_DECKINFO(std::function<void(int32_t)> CB, bool ViewConframe) {
  if (CB) CB(EResultCode::SUCCESS);
  if (user_ == nullptr) return;
  RequestData record = MakeRequest("character.php", "character");
  record.SetData(PostDataMaker().Add(user_->UserNo));
  SendPost(std::move(record), ViewConframe, [this, CB = std::move(CB)](RES_BASE& res) {
    // Item 0 holds the equipment and item 1 the decks. The equipment is read first, and if that
    // fails the decks are not read at all.
    if (user_ != nullptr && !(user_->READ_RES_EQUIPINFO(res.data.Item(0)) && user_->READ_RES_DECKINFO(res.data.Item(1))))
      engine::Log::Warn("[Net] the deck answer does not read whole");
    if (CB) CB(EResultCode::SUCCESS);
  });
}

void WebMng::SEND_REQ_DECKCHANGE(int32_t befor, int32_t now, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  RequestData record = MakeRequest("character.php", "changedeck");
  // The new preset goes before the old one, the reverse of the parameters' order.
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(now).Add(befor));
  SendPost(
      std::move(record),
      [this, now, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (user_ != nullptr) {
          // A refused switch keeps the preset in use, and the battle reads only that one.
          if (code == EResultCode::SUCCESS) user_->DeckIdx = now;
          // Brings the selection back in line with the preset in use, whatever the outcome. With 1
          // in use and 2 picked, success leaves both at 2 and a refusal leaves both at 1.
          user_->ChangeDeck = user_->DeckIdx;
        }
        if (code != EResultCode::SUCCESS) StartResultCodeMsg(code, {});
        // The deck requests report refusals to CB too, unlike the upgrades, so a caller has to
        // look at the code before treating the change as done.
        if (CB) CB(code);
      },
      REQ_DECK_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_DECK_Equip_SET(int32_t deckIdx, EEquipType pos, int32_t nidx, int64_t uid,
                                     std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  RequestData record = MakeRequest("character.php", "changeequip");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(deckIdx).Add(static_cast<int64_t>(pos)).Add(nidx).Add(uid));
  SendPost(
      std::move(record),
      [this, deckIdx, pos, nidx, uid, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          StartResultCodeMsg(code, {});
        } else if (user_ != nullptr) {
          // The values come from the request, not from the answer, which is read only for its
          // code. They are captured by value because the handler runs after this method has
          // returned.
          user_->GetDeckInfo(deckIdx).Equip[pos] = {nidx, uid};
        }
        if (CB) CB(code);
      },
      REQ_DECK_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_DECK_CHIP_SET(int32_t deckIdx, EEquipType pos, int32_t slot, int32_t nidx,
                                    std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  RequestData record = MakeRequest("character.php", "changechip");
  // Sockets count from 1 in the request and from 0 in the player's list, so slot 0 goes out as 1.
  // The handler below uses the uncorrected slot.
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(deckIdx).Add(static_cast<int64_t>(pos)).Add(slot + 1).Add(nidx));
  SendPost(
      std::move(record),
      [this, deckIdx, pos, slot, nidx, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          StartResultCodeMsg(code, {});
        } else if (user_ != nullptr) {
          std::vector<int32_t>& sockets = user_->GetDeckInfo(deckIdx).GetChips(pos);
          // GetChips gives a reference, so the write lands in the deck itself. A slot outside the
          // list changes nothing here, and CB still gets the code.
          if (slot >= 0 && slot < static_cast<int32_t>(sockets.size())) sockets[static_cast<std::size_t>(slot)] = nidx;
        }
        if (CB) CB(code);
      },
      REQ_DECK_RESULT_CODE_MAKER);
}

// --- Heroes and skins --------------------------------------------------------------------------

void WebMng::SEND_REQ_UNIT_LVUP(int32_t unitIdx, std::vector<PriceInfo> priceList, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  RequestData record = MakeRequest("character.php", "upunit");
  // Sends the level wanted, one above the present one, where the shield requests send the present
  // level.
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(unitIdx).Add(user_->GetUnitLV(unitIdx) + 1));
  SendPost(
      std::move(record),
      [this, unitIdx, priceList = std::move(priceList), CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code == EResultCode::ERROR_UNIT_LV_ITEM) {
          // Does the work of UpgradeRefused by hand: the reload is sent first and the message
          // follows, while CB waits for the reload and then gets the refusal's code.
          SEND_REQ_ITEM_INFO(0, [CB, code](int32_t) {
            if (CB) CB(code);
          });
          StartResultCodeMsg(code, {});
          return;
        }
        // Other refusals end with the message; CB is not run and the price list stays unspent.
        if (code != EResultCode::SUCCESS) {
          StartResultCodeMsg(code, {});
          return;
        }
        if (user_ == nullptr) return;
        // The answer's counts are not read here, so the caller's price list is what gets deducted.
        // It must match the cost the server charged for this level, or the shown counts drift
        // until the next item reload.
        for (const PriceInfo& price : priceList) user_->UseItem(price.Value, price.Cnt);
        user_->GetUnit(unitIdx).LV = user_->GetUnitLV(unitIdx) + 1;
        const UserInfoHooks& hooks = user_->GetHooks();
        if (hooks.CheckMission) hooks.CheckMission(EMissionType::Upgrade_Unit, unitIdx, 0, 1);
        if (hooks.CheckAlram) hooks.CheckAlram(EContentType::Unit_Upgrade);
        PlayUpgradeSound();
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_UNIT_LVUP_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_UNIT_SKIN_EQUIP(int32_t unitIdx, int32_t skinIdx, bool isEquip, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  RequestData record = MakeRequest("character.php", "changeskin");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(skinIdx).Add(isEquip ? 1 : 0));
  SendPost(
      std::move(record),
      [this, unitIdx, skinIdx, isEquip, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          StartResultCodeMsg(code, {});
          return;
        }
        // True puts the skin on and false leaves 0, meaning none. The request names only the skin;
        // unitIdx serves to find the unit to change here.
        if (user_ != nullptr) user_->GetUnit(unitIdx).Skin = isEquip ? skinIdx : 0;
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_SKIN_CHANGE_CODE_MAKER);
}

// Turns "wear this skin" into one or two equip requests. A skinIdx of 0 means wearing none.
void WebMng::SEND_REQ_UNIT_SKIN_CHANGE(int32_t unitIdx, int32_t skinIdx, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  const int32_t worn = user_->GetUnit(unitIdx).Skin;
  // Nothing to change, so CB hears SUCCESS at once and no request goes out. This also covers a
  // bare unit asked to wear none.
  if (worn == skinIdx) {
    if (CB) CB(EResultCode::SUCCESS);
    return;
  }
  if (worn <= 0) {
    SEND_REQ_UNIT_SKIN_EQUIP(unitIdx, skinIdx, true, std::move(CB));
    return;
  }
  // The worn skin comes off first; the new one goes on only once that went through.
  SEND_REQ_UNIT_SKIN_EQUIP(unitIdx, worn, false, [this, unitIdx, skinIdx, CB = std::move(CB)](int32_t result) {
    // Reached only after a successful removal, since SEND_REQ_UNIT_SKIN_EQUIP does not run its
    // callback on a refusal. From skin 7 to 9 the unit goes 7, 0, 9, and CB runs once, after the
    // second answer. From 7 to 0 the removal is the whole job, and its result goes to CB.
    if (skinIdx > 0)
      SEND_REQ_UNIT_SKIN_EQUIP(unitIdx, skinIdx, true, CB);
    else if (CB)
      CB(result);
  });
}

void WebMng::SEND_REQ_UNIT_SKINSKILL_CHANGE(int32_t slotIdx, int32_t skinIdx, int32_t skillIdx,
                                            std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  // A skinIdx of zero or less means clearing the slot; the request then carries 0 for the action,
  // the skin and the skill, whatever skillIdx holds.
  const bool put = skinIdx > 0;
  RequestData record = MakeRequest("character.php", "changeskinskill");
  record.SetData(PostDataMaker()
                     .Add(user_->UserNo)
                     .Add(put ? 1 : 0)
                     .Add(static_cast<int64_t>(ESkinType::Unit))
                     .Add(slotIdx)
                     .Add(put ? skinIdx : 0)
                     .Add(put ? skillIdx : 0));
  SendPost(
      std::move(record),
      [this, slotIdx, skinIdx, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          // The refusal reaches CB through the callback handed to the message, not directly from
          // this handler.
          StartResultCodeMsg(code, [CB, code] {
            if (CB) CB(code);
          });
          return;
        }
        // The slot stores the skin alone; skillIdx goes to the server and is not kept here.
        // Clearing stores 0 even for a negative skinIdx, and a slot outside the list is left
        // alone.
        if (user_ != nullptr && slotIdx >= 0 && slotIdx < static_cast<int32_t>(user_->UnitSkinSkill.size()))
          user_->UnitSkinSkill[static_cast<std::size_t>(slotIdx)] = std::max(skinIdx, 0);
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_SKINSKILL_CHANGE_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_SKIN_LVUP(int32_t idx, std::function<void(int32_t)> CB) {
  // Each lookup depends on the one before and passes null along, so the single check on up covers
  // a missing player, table, skin or level row. Past that check, user_, skin and up can be used
  // freely.
  const ToolData* td = user_ != nullptr ? user_->GetToolData() : nullptr;
  const TSkinInfoData* skin = td != nullptr ? td->Get_TSkinInfo(idx) : nullptr;
  const TUpgrade_SkinData* up = skin != nullptr ? td->Get_TUpgrade_Skin(skin->Grade, user_->GetSkinLV(idx)) : nullptr;
  if (up == nullptr) {
    engine::Log::Warn("[Net] skin {} has no level row to rise from, nothing sent", idx);
    return;
  }
  // The price is chosen now: the second one only when it exists and the upgrade item is short.
  std::optional<PriceInfo> second = up->GetPrice2(skin->Type);
  // Having exactly enough counts as enough: at a price of 30, holding 30 pays with the upgrade
  // item, and holding 29 leaves the second price in place. The request then says 2 instead of 1.
  if (second && user_->GetItemCnt(skin->UpgradeItem) >= up->Price) second.reset();
  RequestData record = MakeRequest("character.php", "upskin");
  record.SetData(PostDataMaker()
                     .Add(user_->UserNo)
                     .Add(static_cast<int64_t>(skin->Type))
                     .Add(idx)
                     .Add(user_->GetSkinLV(idx))
                     .Add(second ? 2 : 1));
  // The chosen price travels with the handler, so the answer deducts what the request announced
  // even if the item counts changed meanwhile. The skin is held as a pointer, so its table row
  // must stay in place until the answer.
  SendPost(
      std::move(record),
      [this, idx, skin, price = up->Price, second, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (UpgradeRefused(code, EResultCode::ERROR_SKIN_ITEM, CB)) return;
        if (user_ == nullptr) return;
        if (second)
          user_->UseItem(second->Value, second->Cnt);
        else
          user_->UseItem(skin->UpgradeItem, price);
        user_->AddSkinLv(idx);
        // Tested after AddSkinLv, so the raise that reaches the maximum is the one that gets here.
        // Rewards are stored only in this case.
        if (user_->GetSkinLV(idx) >= skin->MaxLevel) {
          // What is left of the upgrade item is changed by the server into the answer's rewards.
          const ToolData* tables = user_->GetToolData();
          const TItemInfoData* item = tables != nullptr ? tables->Get_TItemInfo(skin->UpgradeItem) : nullptr;
          // Must come after the payment above. Items without the Change mark keep their remaining
          // count.
          if (item != nullptr && item->Change) user_->GetItem(skin->UpgradeItem)._Cnt = 0;
          user_->SetRewards(res.GetRewards());
        }
        PlayUpgradeSound();
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_SKIN_LVUP_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_SKIN_UNLOCKSKIN(int32_t idx, std::function<void(int32_t)> CB) {
  const ToolData* td = user_ != nullptr ? user_->GetToolData() : nullptr;
  const TSkinInfoData* skin = td != nullptr ? td->Get_TSkinInfo(idx) : nullptr;
  // Only the skin's own row is required before sending; the price row is looked up when the answer
  // arrives.
  if (skin == nullptr) {
    engine::Log::Warn("[Net] skin {} not in the skin table, nothing sent", idx);
    return;
  }
  RequestData record = MakeRequest("character.php", "unlockskin");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(static_cast<int64_t>(skin->Type)).Add(idx));
  SendPost(
      std::move(record),
      [this, idx, skin, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (UpgradeRefused(code, EResultCode::ERROR_SKIN_ITEM, CB)) return;
        if (user_ == nullptr) return;
        const ToolData* tables = user_->GetToolData();
        // Has to run before AddSkinLv, because the row is chosen by the level held now; afterwards
        // it would give the next level's price. Without a row nothing is deducted, but the skin is
        // still added, as the server has granted it.
        if (const TUpgrade_SkinData* up = tables != nullptr ? tables->Get_TUpgrade_Skin(skin->Grade, user_->GetSkinLV(idx)) : nullptr)
          user_->UseItem(skin->UpgradeItem, up->Price);
        user_->AddSkinLv(idx);
        PlayUpgradeSound();
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_SKIN_LVUP_RESULT_CODE_MAKER);
}
