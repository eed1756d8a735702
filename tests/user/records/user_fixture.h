#pragma once
// Small table sets and answer fixtures for the player-state tests: tables filled in memory,
// answers written as MessagePack from a readable JSON description.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "tables/tool_data.h"
#include "user/user_info.h"
#include "user/util/msgpack_reader.h"

namespace user_test {

/// Tables for the rules under test; add rows with the helpers.
struct Tables {
  ToolData td;

  void UserLevel(int lv, int exp) {
    auto rec = std::make_unique<TUserLVInfoData>();
    rec->LV = lv;
    rec->Exp = exp;
    td.UserLVInfo.DIC_LV[lv] = rec.get();
    td.UserLVInfo.AllList.push_back(rec.get());
    td.UserLVInfo.MaxLV = std::max(td.UserLVInfo.MaxLV, lv);
    td.UserLVInfo.m_Store.push_back(std::move(rec));
  }
  void Item(int idx, EItemType type, int value0 = 0, EGrade grade = EGrade::Normal) {
    auto rec = std::make_unique<TItemInfoData>();
    rec->Idx = idx;
    rec->Type = type;
    rec->Value[0] = value0;
    rec->Grade = grade;
    td.ItemInfo.DIC_Idx[idx] = rec.get();
    td.ItemInfo.AllList.push_back(rec.get());
    td.ItemInfo.m_Store.push_back(std::move(rec));
  }
  void BunkerLevel(int lv, std::array<int, 3> cnt) {
    auto rec = std::make_unique<TUpgrade_BunkerData>();
    rec->LV = lv;
    rec->Cnt = cnt;
    td.BunkerUP.DIC_LV[lv] = rec.get();
    td.BunkerUP.MaxLV = std::max(td.BunkerUP.MaxLV, lv);
    td.BunkerUP.m_Store.push_back(std::move(rec));
  }
  // Level lv of a position costs `gold` coins and `matCnt` of item `mat`; the max level is kept
  // one above the highest level given.
  void EquipLevel(EEquipType pos, int lv, int gold, int mat, int matCnt) {
    auto rec = std::make_unique<TUpgrade_EquipData>();
    rec->Equip = pos;
    rec->LV = lv;
    rec->Price = {PriceInfo::Item(static_cast<int>(EItemIdx::Coin), gold), PriceInfo::Item(mat, matCnt)};
    td.EquipUP.DIC_Type_LV[pos][lv] = rec.get();
    td.EquipUP.DIC_Type_MaxLV[pos] = std::max(td.EquipUP.DIC_Type_MaxLV[pos], lv + 1);
    td.EquipUP.m_Store.push_back(std::move(rec));
  }
};

/// A decoded answer from a JSON-like description.
struct Answer {
  MsgPackDocument doc;
  explicit Answer(std::string_view description) {
    auto bytes = MsgPackWriter::FromDescription(description);
    EXPECT_TRUE(bytes.has_value()) << description;
    if (bytes) {
      EXPECT_TRUE(doc.DecodeFromBytes(std::span<const std::uint8_t>(*bytes)));
    }
  }
  MsgPackNode Root() const { return doc.Root(); }
};

}  // namespace user_test
