// Requests of the bunker's equipment ("character.php"): position level-ups one at a time and
// several at once, dismantles, option refines, and item locks. The player changes only when an
// answer arrives, and only by what the answer says went through.
#include <memory>

#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "tables/tool_data.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

// --- Result codes ------------------------------------------------------------------------------
// A status outside each table is a refusal, never a success: the client pays only for what the
// server says it granted (a dismantle answered with an unknown status takes no piece away).

int32_t WebMng::REQ_EQUIP_LVUP_RESULT_CODE_MAKER(const RES_BASE& res) {
  // ERROR_EQUIP_LV_ITEM has to stay in this list, because EquipLvUpRefused branches on it. Left
  // out, it would arrive as ERROR_EQUIP_ETC and reload the deck instead of the items.
  return RES_BASE::MakeCode(res, {EResultCode::SUCCESS, EResultCode::ERROR_EQUIP_LV, EResultCode::ERROR_EQUIP_LV_ITEM},
                            EResultCode::ERROR_EQUIP_ETC);
}

int32_t WebMng::REQ_EQUIPDISMANTLE_RESULT_CODE_MAKER(const RES_BASE& res) {
  // The fallback is also one of the listed codes, so a caller that hears ERROR_EQIUPDISMATLE_REQ
  // cannot tell that refusal from an unknown status.
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_EQIUPDISMATLE_REQ,
                             EResultCode::ERROR_EQIUPDISMATLE_NOHAS, EResultCode::ERROR_EQIUPDISMATLE_NOTARGET,
                             EResultCode::ERROR_EQIUPDISMATLE_LOCK, EResultCode::ERROR_EQIUPDISMATLE_EQUIP,
                             EResultCode::ERROR_EQIUPDISMATLE_COUNT},
                            EResultCode::ERROR_EQIUPDISMATLE_REQ);
}

int32_t WebMng::REQ_EQUIPREFINE_RESULT_CODE_MAKER(const RES_BASE& res) {
  // The fallback has a second source: SEND_REQ_EQUIP_OPTION_CHANGE reports ERROR_EQIUPREFINE_ETC
  // itself when a granted refine finds no piece or no tier row to apply to.
  return RES_BASE::MakeCode(res,
                            {EResultCode::SUCCESS, EResultCode::ERROR_EQIUPREFINE_NOTARGET,
                             EResultCode::ERROR_EQIUPREFINE_NORES, EResultCode::ERROR_EQIUPREFINE_EQUIP,
                             EResultCode::ERROR_EQIUPREFINE_SERVER},
                            EResultCode::ERROR_EQIUPREFINE_ETC);
}

int32_t WebMng::REQ_ITEM_LOCK_RESULT_CODE_MAKER(const RES_BASE& res) {
  return RES_BASE::MakeCode(res, {EResultCode::SUCCESS}, EResultCode::ERROR_ITEM_ETC);
}

// Returns true when the code was a refusal, and the caller must then return at once. `heard` is
// handed to the message rather than run here. On success it is dropped uncalled, so the caller
// reports success itself.
bool WebMng::RefusedOnClose(int32_t code, std::function<void()> heard) {
  if (code == EResultCode::SUCCESS) return false;
  StartResultCodeMsg(code, std::move(heard));
  return true;
}

// --- Level-ups ---------------------------------------------------------------------------------

void WebMng::EquipLvUpRefused(int32_t code, std::function<void(int32_t)> CB) {
  // This one code reloads the items; every other refusal falls through to the deck reload below.
  if (code == EResultCode::ERROR_EQUIP_LV_ITEM) {
    StartResultCodeMsg(code, {});
    // The reload's own result is ignored, so the caller hears the refusal that started it and
    // cannot mistake a good reload for a granted level-up.
    SEND_REQ_ITEM_INFO(0, [CB = std::move(CB), code](int32_t) {
      if (CB) CB(code);
    });
    return;
  }
  // The levels are read again so that the screens show the server's; the deck reload calls back
  // once at once and once when read, and the caller hears the code only after the second.
  auto calls = std::make_shared<int>(0);
  // The counter is shared because a std::function may be copied: every copy then counts on the
  // same number. Testing for exactly 2 keeps CB to a single call.
  SEND_REQ_DECKINFO([calls, CB = std::move(CB), code](int32_t) {
    if (++*calls == 2 && CB) CB(code);
  });
  // No callback goes with the message, since the reload above already carries CB.
  StartResultCodeMsg(code, {});
}

void WebMng::SEND_REQ_EQUIP_LVUP(EEquipType pos, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  // The level is fixed at sending, and the answer handler prices and writes from the same number.
  // A position at 14 asks for 15, pays by the row of level 14 and ends at 15, even if the deck was
  // read again in between.
  const int32_t level = user_->GetEquip(pos).LV;
  RequestData record = MakeRequest("character.php", "upequip");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(static_cast<int64_t>(pos)).Add(level + 1));
  SendPost(
      std::move(record),
      [this, pos, level, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          EquipLvUpRefused(code, CB);
          return;
        }
        if (user_ == nullptr) return;
        // The step is priced by the level it was sent from.
        const ToolData* td = user_->GetToolData();
        if (const TUpgrade_EquipData* rec = td != nullptr ? td->Get_TUpgrade_Equip(pos, level) : nullptr)
          for (const PriceInfo& price : rec->Price) user_->UseItem(price.Value, price.Cnt);
        // Assigned rather than incremented: if a reload has already brought the new level, writing
        // it again changes nothing, where an increment would count the step twice.
        user_->GetEquip(pos).LV = level + 1;
        const UserInfoHooks& hooks = user_->GetHooks();
        // The hooks are optional, and calling an empty std::function throws, so each is tested
        // first.
        if (hooks.CheckMission) hooks.CheckMission(EMissionType::Upgrade_Equip, static_cast<int64_t>(pos), 0, 1);
        if (hooks.CheckAlram) hooks.CheckAlram(EContentType::Equip_Upgrade);
        PlayUpgradeSound();
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_EQUIP_LVUP_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_EQUIP_LVUP(const std::map<EEquipType, int>& LV, const std::map<EEquipType, int>& Cnt,
                                 const std::map<EEquipType, int64_t>& UseExp, int64_t UseGold,
                                 std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  PostDataMaker list;
  // Only positions with steps to take and a level to send go into the list. With Cnt {1:3, 2:0,
  // 4:1} and LV {1:10, 2:5}, just the pair 1, 10 is sent: position 2 has no steps and position 4
  // has no level.
  for (int p = 1; p <= 6; ++p) {
    const auto pos = static_cast<EEquipType>(p);
    const auto cnt = Cnt.find(pos);
    const auto lv = LV.find(pos);
    if (cnt == Cnt.end() || cnt->second <= 0 || lv == LV.end()) continue;
    list.Add(PostDataMaker().Add(p).Add(lv->second));
  }
  RequestData record = MakeRequest("character.php", "upequipbatch");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(list));
  // The handler keeps its own copies of the maps, because the caller's references may be gone by
  // the time the answer comes.
  SendPost(
      std::move(record),
      [this, LV, Cnt, UseExp, UseGold, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (code != EResultCode::SUCCESS) {
          EquipLvUpRefused(code, CB);
          return;
        }
        if (user_ == nullptr) return;
        // The coins are paid once, whole (64-bit), and each position's material by its slot.
        user_->ApplyEquipLvUpAll(LV, UseExp, UseGold);
        // Steps are reported as one call per position: three steps on one position make one call
        // with 3, where the single level-up reports 1.
        if (const auto& mission = user_->GetHooks().CheckMission)
          for (const auto& [pos, n] : Cnt)
            if (LV.count(pos) > 0) mission(EMissionType::Upgrade_Equip, static_cast<int64_t>(pos), 0, n);
        PlayUpgradeSound();
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_EQUIP_LVUP_RESULT_CODE_MAKER);
}

// --- Dismantle, refine and lock ----------------------------------------------------------------

void WebMng::SEND_REQ_EQUIP_DISMANTLE(const std::vector<std::tuple<int32_t, int64_t, int32_t>>& items,
                                      std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  PostDataMaker list;
  for (const auto& [idx, seq, cnt] : items) list.Add(PostDataMaker().Add(idx).Add(seq).Add(cnt));
  RequestData record = MakeRequest("character.php", "decomposeequip");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(list));
  SendPost(
      std::move(record),
      [this, items, CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        // True means the message now carries CB, so the handler leaves without calling it;
        // otherwise the caller would hear twice. No piece has been taken away at this point.
        if (RefusedOnClose(code, [CB, code] {
              if (CB) CB(code);
            }))
          return;
        if (user_ == nullptr) return;
        const int64_t shards = res.data.Item(1).AsInteger();
        // The stones are an optional third element: an answer of two elements counts as zero
        // stones.
        const int64_t stones = res.data.Length() > 2 ? res.data.Item(2).AsInteger() : 0;
        // UseItem takes the count before the serial, the reverse of the order in the tuple and in
        // the request.
        for (const auto& [idx, seq, cnt] : items) user_->UseItem(idx, cnt, seq);
        std::vector<RewardInfo> rewards;
        // The answer gives bare amounts, so the reward records are built here for ViewRewards.
        // With 120 shards and 0 stones the list holds the shards alone.
        for (const auto& [item, n] : {std::pair{EItemIdx::Equip_Shard, shards}, std::pair{EItemIdx::Equip_PromoteStone, stones}}) {
          if (n <= 0) continue;
          RewardInfo r;
          r.Type = ERewardType::Item;
          r.Idx = static_cast<int32_t>(item);
          // Cnt is filled with 32 bits, so the amount is capped first: 3,000,000,000 becomes
          // 2,147,483,647 instead of a negative count.
          r.Cnt = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
          rewards.push_back(r);
        }
        ViewRewards(rewards);
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_EQUIPDISMANTLE_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_EQUIP_OPTION_CHANGE(const UItem_Equip& item, EEquipType equip, const std::set<int>& lockIdx,
                                          std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  PostDataMaker locks;
  // Option lines count from 0 here and from 1 in the request, so locks {0, 2} are sent as 1 and 3.
  // The answer handler subtracts the 1 again; the two must change together.
  for (const int line : lockIdx) locks.Add(line + 1);
  RequestData record = MakeRequest("character.php", "refineequip");
  record.SetData(PostDataMaker()
                     .Add(user_->UserNo)
                     .Add(static_cast<int64_t>(equip))
                     .Add(item.Idx)
                     .Add(item.Seq)
                     .Add(locks));
  // The piece is found again by its index and serial: a reload meanwhile may have replaced it.
  SendPost(
      std::move(record),
      [this, idx = item.Idx, seq = item.Seq, lockCnt = static_cast<int64_t>(lockIdx.size()),
       CB = std::move(CB)](RES_BASE& res) {
        const int32_t code = res.GetResultCode();
        if (RefusedOnClose(code, [CB, code] {
              if (CB) CB(code);
            }))
          return;
        if (user_ == nullptr) return;
        // The cast gives null when the item found is not an equipment piece, which is tested below
        // before the pointer is used.
        auto* piece = dynamic_cast<UItem_Equip*>(&user_->GetItem(idx, seq));
        const ToolData* td = user_->GetToolData();
        const TItemInfoData* row = td != nullptr ? td->Get_TItemInfo(idx) : nullptr;
        // A row can only have come from td, so testing the row covers td as well.
        const TEquipTierData* tier = row != nullptr ? td->Get_TEquipTierInfo(row->Value[2]) : nullptr;
        // Both lookups are settled before anything is written, so a failure here takes no shards
        // and leaves the piece's options untouched.
        if (piece == nullptr || tier == nullptr) {
          engine::Log::Warn("[Net] refined piece {} ({}) is not an equipment piece of the tables", idx, seq);
          if (CB) CB(EResultCode::ERROR_EQIUPREFINE_ETC);
          return;
        }
        // Emptied first so that no value of an earlier refine survives; the two loops below fill
        // it again.
        piece->BeforeOptions.clear();
        // The cost is a base price plus a surcharge for each line locked when the request was
        // sent. With a base of 50, a surcharge of 20 and two locks, it is 50 + 2 * 20 = 90.
        const int64_t cost = static_cast<int64_t>(tier->OptionPrice.Cnt) + tier->OptionLockCnt * lockCnt;
        user_->UseItem(static_cast<int32_t>(EItemIdx::Equip_Shard), cost);
        piece->UseShardCnt_Refine += cost;
        std::set<int> noted;
        const MsgPackNode lines = res.data.Item(1);
        for (std::size_t i = 0; i < lines.Length(); ++i) {
          const MsgPackNode e = lines.Item(i);
          const int line = static_cast<int>(e.Item(0).AsInteger()) - 1;
          if (line < 0 || !noted.insert(line).second) continue;
          auto pair = [](const MsgPackNode& n) {
            return std::pair<int32_t, int32_t>{static_cast<int32_t>(n.Item(0).AsInteger()),
                                               static_cast<int32_t>(n.Item(1).AsInteger())};
          };
          // Each entry carries the old pair in element 2 and the new one in element 3, so both
          // sides of the comparison come from the server.
          piece->BeforeOptions[line] = pair(e.Item(2));
          piece->CurrentOptions[line] = pair(e.Item(3));
        }
        for (int line = 0; line < static_cast<int>(piece->CurrentOptions.size()); ++line)
          if (noted.count(line) == 0) piece->BeforeOptions[line] = piece->CurrentOptions[line];
        // The row needs no test here: a tier was found, and that took a row.
        if (const auto& mission = user_->GetHooks().CheckMission)
          mission(EMissionType::Equip_Option, row->Value[0], static_cast<int64_t>(row->Grade), 1);
        // Called after the options and the shard total are written, so it is given the piece in
        // its refined state.
        user_->CheckTimeDealOnRefine(piece, static_cast<int32_t>(cost));
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_EQUIPREFINE_RESULT_CODE_MAKER);
}

void WebMng::SEND_REQ_ITEM_LOCK(const UItem& item, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) return;
  RequestData record = MakeRequest("character.php", "lockitem");
  // The request asks for the opposite of the present lock: a locked item sends 0, an unlocked one
  // sends 1.
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(item.IsLock ? 0 : 1).Add(item.Idx).Add(item.Seq));
  SendPost(
      std::move(record),
      [this, idx = item.Idx, seq = item.Seq, CB = std::move(CB)](RES_BASE& res) {
        // A refused lock is not written: the item keeps the lock it had.
        const int32_t code = res.GetResultCode();
        if (RefusedOnClose(code, [CB, code] {
              if (CB) CB(code);
            }))
          return;
        // The new lock is read from the answer instead of being flipped locally, so an item whose
        // lock changed meanwhile still ends with the server's value.
        if (user_ != nullptr) user_->GetItem(idx, seq).IsLock = res.data.Item(2).AsInteger() > 0;
        if (CB) CB(EResultCode::SUCCESS);
      },
      REQ_ITEM_LOCK_RESULT_CODE_MAKER);
}
