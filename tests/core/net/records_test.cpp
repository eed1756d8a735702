// The request record, the answer envelope and its granted items.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>

#include "core/net/request_data.h"
#include "core/net/res_base.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "scripted_server.h"

namespace {

// Keeps the parsed document beside the envelope read from it, so the document lives as long as
// res. Members are destroyed in reverse order, so res goes before doc.
struct Decoded {
  MsgPackDocument doc;
  RES_BASE res;
  // Stays false unless both the bytes and the envelope were read; why then holds the reason given
  // by the step that failed.
  bool ok = false;
  std::string why;
};

// Runs a description through the whole road a real answer takes: text to MessagePack bytes, bytes
// to document, document root to envelope. The maker is optional and is handed on to
// RES_BASE::Decode.
std::unique_ptr<Decoded> Decode(const std::string& description, ResultCodeMaker maker = {}) {
  // The object sits on the heap, so returning it moves just the pointer and doc and res keep their
  // addresses.
  auto d = std::make_unique<Decoded>();
  const std::string bytes = test::Pack(description);
  // An ASSERT cannot be used in a function that returns a value. An unreadable description is
  // therefore recorded as a failure and the code runs on with empty bytes.
  EXPECT_FALSE(bytes.empty()) << description;
  // The second step runs only if the first succeeded, so Root() is not read from a document that
  // failed to parse, and why is not overwritten by a later step.
  d->ok = d->doc.DecodeFromBytes(std::string_view(bytes), &d->why) &&
          RES_BASE::Decode(d->doc.Root(), std::move(maker), d->res, &d->why);
  return d;
}

}  // namespace

TEST(PostDataMaker, PositionsInsertOrReplaceAndNest) {
  PostDataMaker a;
  // Position 0 is already taken at the second call, so "6" takes the place of "5" and the list
  // keeps one entry.
  a.Add(0, "5").Add(0, "6");
  EXPECT_EQ(a.GetPostString(), R"(["6"])");
  PostDataMaker b;
  // A position equal to the current length appends. The integer 6 comes out as the text "6", and a
  // maker passed as a value becomes a nested list.
  b.Add(0, "5").Add(1, int64_t{6}).Add(2, PostDataMaker().Add("x"));
  EXPECT_EQ(b.GetPostString(), R"(["5","6",["x"]])");
}

TEST(RequestData, WritesKeysInFirstSetOrderWithDeviceFacts) {
  // An empty session key is still a key of the record: the expected text below carries "skey":""
  // rather than leaving it out.
  RequestData record("user.php", "userauth", "");
  record.SetData(PostDataMaker().Add("1"));
  record.SetData(PostDataMaker().Add("2"));  // the second list replaces the first
  // The whole text is compared, so the key order counts too: mode, skey and data as they were set,
  // then the device facts added by ToJson. The version 9.1.2 is cut out of the longer system
  // description.
  EXPECT_EQ(record.ToJson("Android OS 9.1.2 / API-28", "1.2.3"),
            R"({"mode":"userauth","skey":"","data":["2"],"os":2,"os_ver":"9.1.2","ver":"1.2.3"})");
  // A description that is not of the Android form gives "0.0", even though this one contains a
  // number.
  EXPECT_EQ(RequestData::os_ver("Linux 6.1"), "0.0");
  // The third constructor argument can be read back under its wire name "skey", the same entry
  // that Get_Skey reads in the next test.
  EXPECT_EQ(RequestData("stage.php", "stageinfo", "k1").GetData("skey")->get<std::string>(), "k1");
}

TEST(RequestData, KeySignInKeyPingAndAchievementsAreKeysOfTheRecord) {
  RequestData record("user.php", "userinfo", "old");
  EXPECT_EQ(record.Get_Skey()->get<std::string>(), "old");
  // A key that was not set yields an empty optional, not a null or zero value, so callers have to
  // test before they dereference.
  EXPECT_FALSE(record.Get_PingPong().has_value());
  EXPECT_FALSE(record.Get_Achv().has_value());
  // The setters return the record, which allows the chain. SetData is not called here, so the
  // expected text further down has no data key.
  record.Set_Skey("new").Set_PingPong(17).Set_Achv(nlohmann::json::array({1, 2}));
  EXPECT_EQ(record.Get_Skey()->get<std::string>(), "new");
  EXPECT_EQ(record.Get_PingPong()->get<int>(), 17);
  EXPECT_EQ(record.Get_Achv()->dump(), "[1,2]");
  // Set again, a key moves to the end and keeps only the new value.
  EXPECT_EQ(record.ToJson("", "1.0"),
            R"({"mode":"userinfo","skey":"new","ping":17,"achv":[1,2],"os":2,"os_ver":"0.0","ver":"1.0"})");
}

// Every outcome code by name with its number written out: category byte, then the low part
// counting down from 0xFFFF in the listed order, with the listed gaps and the one repeat.
TEST(EResultCode, EveryCodeHasItsNumber) {
  // One outcome code: its name for failure messages, the constant under test, and the number the
  // server protocol expects for it.
  struct Row {
    const char* name;
    int32_t code;
    int32_t expected;
  };
// Builds the printed name and the constant from one token, so a row cannot report a failure under
// another code's name.
#define CODE(name, value) Row{#name, EResultCode::name, value}
  // ERROR_STAGE_KEY shows the scheme: category byte 0xFE and third in its group, so 0xFFFF - 2 =
  // 0xFFFD and together 0xFEFFFD. Gaps must stay, as between ERROR_SHOP_PRICE (0xF9FFFD) and
  // ERROR_SHOP_AD (0xF9FFFA); closing one would shift the numbers after it. SUCCESS and
  // ERROR_DATAPARSE lie outside the scheme.
  const Row rows[] = {
      CODE(SUCCESS, 0),
      CODE(ERROR_DATAPARSE, -1),
      CODE(ERROR_ETC, 0xFFFFFF),
      CODE(ERROR_PARAMETER, 0xFFFFFE),
      CODE(ERROR_ENERGY, 0xFFFFFD),
      CODE(ERROR_RES_CNT, 0xFFFFFC),
      CODE(ERROR_BAN_SERVER_CHECK, 0xFFFFFB),
      CODE(ERROR_BAN_USER_BLOCK, 0xFFFFFA),
      CODE(ERROR_BAN_REMOVE_USER, 0xFFFFF9),
      CODE(ERROR_RETCD_ERROR, 0xFFFFF8),
      CODE(ERROR_STAGE_ETC, 0xFEFFFF),
      CODE(ERROR_STAGE_LIMIT, 0xFEFFFE),
      CODE(ERROR_STAGE_KEY, 0xFEFFFD),
      CODE(ERROR_STAGE_OVERLAP, 0xFEFFFC),
      CODE(ERROR_STAGE_REWARD_GET, 0xFEFFFB),
      CODE(ERROR_STAGE_NEED_CLEAR, 0xFEFFFA),
      CODE(ERROR_EQUIP_ETC, 0xFDFFFF),
      CODE(ERROR_EQUIP_LV, 0xFDFFFE),
      CODE(ERROR_EQUIP_LV_ITEM, 0xFDFFFD),
      CODE(ERROR_BUNKER_LV, 0xFCFFFF),
      CODE(ERROR_BUNKER_LV_ITEM, 0xFCFFFE),
      CODE(ERROR_UNIT_ETC, 0xFBFFFF),
      CODE(ERROR_UNIT_LV, 0xFBFFFE),
      CODE(ERROR_UNIT_LV_ITEM, 0xFBFFFD),
      CODE(ERROR_UNIT_NOHAS, 0xFBFFFC),
      CODE(ERROR_FRIEND_ETC, 0xFAFFFF),
      CODE(ERROR_FRIEND_MAX, 0xFAFFFE),
      CODE(ERROR_FRIEND_SEND_MAX, 0xFAFFFD),
      CODE(ERROR_FRIEND_TARGET_MAX, 0xFAFFFC),
      CODE(ERROR_FRIEND, 0xFAFFFB),
      CODE(ERROR_FRIEND_GIVED, 0xFAFFFA),
      CODE(ERROR_FRIEND_GETED, 0xFAFFF9),
      CODE(ERROR_FRIEND_NO_RES, 0xFAFFF8),
      CODE(ERROR_SHOP_ETC, 0xF9FFFF),
      CODE(ERROR_SHOP_BUYINFO, 0xF9FFFE),
      CODE(ERROR_SHOP_PRICE, 0xF9FFFD),
      CODE(ERROR_SHOP_AD, 0xF9FFFA),
      CODE(ERROR_SKIN_ETC, 0xF8FFFF),
      CODE(ERROR_SKIN_NOSKIN, 0xF8FFFE),
      CODE(ERROR_SKIN_NOHASSKIN, 0xF8FFFD),
      CODE(ERROR_SKIN_LV, 0xF8FFFB),
      CODE(ERROR_SKIN_ITEM, 0xF8FFFA),
      CODE(ERROR_SKIN_WRONG, 0xF8FFF9),
      CODE(ERROR_SKINSKILL_SLOT, 0xF8FFF8),
      CODE(ERROR_SKINSKILL_NOINFO, 0xF8FFF7),
      CODE(ERROR_SKINSKILL_NOSKILL, 0xF8FFF6),
      CODE(ERROR_USER_ETC, 0xF7FFFF),
      CODE(ERROR_USER_LVUP, 0xF7FFFE),
      CODE(ERROR_USER_NOTFOUND, 0xF7FFFD),
      CODE(ERROR_USER_NOTFOUND_CSID, 0xF7FFFD),
      CODE(ERROR_USER_CREATED, 0xF7FFFC),
      CODE(ERROR_USER_NICKNAME_NOITEM, 0xF7FFFB),
      CODE(ERROR_USER_NICKNAME_INVALID, 0xF7FFFA),
      CODE(ERROR_USER_NICKNAME_ALREADY, 0xF7FFF9),
      CODE(ERROR_ITEM_ETC, 0xF6FFFF),
      CODE(ERROR_CHIPMIX_CNT, 0xF6FFFE),
      CODE(ERROR_PATROL_TIME, 0xF5FFFF),
      CODE(ERROR_PATROL_LIMIT, 0xF5FFFE),
      CODE(ERROR_PATROL_LV, 0xF5FFFD),
      CODE(ERROR_PATROL_ETC, 0xF5FFFC),
      CODE(ERROR_MISSION_ETC, 0xF4FFFF),
      CODE(ERROR_MISSION_CLEAR, 0xF4FFFE),
      CODE(ERROR_RANK_ETC, 0xF3FFFF),
      CODE(ERROR_RANK_SYSTEM, 0xF3FFFE),
      CODE(ERROR_RANK_LIMIT, 0xF3FFFD),
      CODE(ERROR_RANK_OVERLAP, 0xF3FFFC),
      CODE(ERROR_RANK_USER_NOTFOUND, 0xF3FFFB),
      CODE(ERROR_RANK_USER_SELFLIKE, 0xF3FFFA),
      CODE(ERROR_RANK_NODATA, 0xF3FFF9),
      CODE(ERROR_ENERGYSHOP_NOTARGET, 0xF2FFFF),
      CODE(ERROR_ENERGYSHOP_REQ, 0xF2FFFE),
      CODE(ERROR_ENERGYSHOP_ETC, 0xF2FFFD),
      CODE(ERROR_EVENT_ETC, 0xF0FFFF),
      CODE(ERROR_EVENT_INFO, 0xF0FFFE),
      CODE(ERROR_EVENT_PASS_REWARD, 0xF0FFFD),
      CODE(ERROR_EVENT_PASS_MISSIONINFO, 0xF0FFFC),
      CODE(ERROR_EVENT_NONE_REWARD, 0xF0FFFB),
      CODE(ERROR_EVENT_MISSION_CNT, 0xF0FFFA),
      CODE(ERROR_EVENT_LOCK, 0xF0FFF9),
      CODE(ERROR_EVENT_CEIL_REWARD, 0xF0FFF8),
      CODE(ERROR_EVENT_CEIL_PICK, 0xF0FFF7),
      CODE(ERROR_EQIUPREFINE_NOTARGET, 0xEFFFFF),
      CODE(ERROR_EQIUPREFINE_NORES, 0xEFFFFE),
      CODE(ERROR_EQIUPREFINE_EQUIP, 0xEFFFFD),
      CODE(ERROR_EQIUPREFINE_SERVER, 0xEFFFFC),
      CODE(ERROR_EQIUPREFINE_ETC, 0xEFFFFB),
      CODE(ERROR_EQIUPDISMATLE_REQ, 0xEEFFFF),
      CODE(ERROR_EQIUPDISMATLE_NOHAS, 0xEEFFFE),
      CODE(ERROR_EQIUPDISMATLE_NOTARGET, 0xEEFFFD),
      CODE(ERROR_EQIUPDISMATLE_LOCK, 0xEEFFFC),
      CODE(ERROR_EQIUPDISMATLE_EQUIP, 0xEEFFFB),
      CODE(ERROR_EQIUPDISMATLE_COUNT, 0xEEFFFA),
      CODE(ERROR_CHANGECHIP_NOHAS, 0xEDFFFF),
      CODE(ERROR_CHANGECHIP_TYPE, 0xEDFFFE),
      CODE(ERROR_CHANGECHIP_GRADE, 0xEDFFFD),
      CODE(ERROR_CHANGECHIP_ITEM, 0xEDFFFC),
      CODE(ERROR_SHIELD_LOCK, 0xECFFFF),
      CODE(ERROR_SHIELD_LV_MISMATCH, 0xECFFFE),
      CODE(ERROR_SHIELD_MAX_LV, 0xECFFFD),
      CODE(ERROR_SHIELD_LV_ITEM, 0xECFFFC),
      CODE(ERROR_DUNGEON_ETC, 0xEBFFFF),
      CODE(ERROR_DUNGEON_LOCK, 0xEBFFFE),
      CODE(ERROR_DUNGEON_THEME, 0xEBFFFD),
      CODE(ERROR_DUNGEON_DIFFICULTY, 0xEBFFFC),
      CODE(ERROR_DUNGEON_BUFF, 0xEBFFFB),
      CODE(ERROR_DUNGEON_NO_SLOT, 0xEBFFFA),
      CODE(ERROR_DUNGEON_RUNKEY, 0xEBFFF9),
      CODE(ERROR_DUNGEON_NO_SEASONREWARD, 0xEBFFF8),
      CODE(ERROR_TIMEDEAL_ETC, 0xEAFFFF),
      CODE(ERROR_TIMEDEAL_NODATA, 0xEAFFFE),
      CODE(ERROR_TIMEDEAL_FAIL, 0xEAFFFD),
  };
#undef CODE
  // The table cannot notice a constant that has no row. Whoever adds a code adds its row here and
  // raises this count and the one for distinct numbers.
  EXPECT_EQ(std::size(rows), 111U);
  // Maps each number to the first name seen with it, which is how a repeated number is found.
  std::map<int32_t, std::string> seen;
  for (const Row& r : rows) {
    EXPECT_EQ(r.code, r.expected) << r.name;
    // On a number already present, emplace changes nothing, fresh is false and the iterator points
    // at the earlier name.
    auto [it, fresh] = seen.emplace(r.code, r.name);
    // The one pair that shares a number.
    if (!fresh) {
      // The joined text depends on row order: ERROR_USER_NOTFOUND has to stand before
      // ERROR_USER_NOTFOUND_CSID in the table. A second accidental repeat fails here with both
      // names shown.
      EXPECT_EQ(it->second + "/" + r.name, "ERROR_USER_NOTFOUND/ERROR_USER_NOTFOUND_CSID");
    }
  }
  // 111 rows less the one shared number leave 110 distinct ones.
  EXPECT_EQ(seen.size(), 110U);
  // The same numbers in decimal, the form in which messages show them: 0xFEFFFD is 16711677 and
  // 0xFFFFFB is 16777211.
  EXPECT_EQ(EResultCode::ERROR_STAGE_KEY, 16711677);
  EXPECT_EQ(EResultCode::ERROR_BAN_SERVER_CHECK, 16777211);
}

TEST(RES_BASE, ReadsItemFormsWithSerialsOptionsAndConversions) {
  // An item comes either as a list read by position (index, count, serial, options, conversion) or
  // as a map with the keys i, c, s, o and Change. Entries missing at the end of a list are allowed
  // once index and count are there.
  const auto d = Decode(R"({"ban":0,"retcd":0,"sdata":[1700000000123],"data":[1],"items":[
      [5001, 1],
      [5001, 1, 77, [[3, 12.9]], [4000, 50]],
      {"i":7001, "c":1, "s":"u64:5000000000", "o":[], "Change":[4001, 3]},
      [7002, 1, 9007199254740993]]})");
  ASSERT_TRUE(d->ok) << d->why;
  EXPECT_EQ(d->res.servertime, 1700000000123);
  // Fatal on purpose: the checks below index four elements and would read past the end of a
  // shorter list.
  ASSERT_EQ(d->res.Rewards.size(), 4U);
  const auto& r = d->res.Rewards;
  EXPECT_EQ(r[0].Idx, 5001);
  EXPECT_EQ(r[0].Cnt, 1);
  // The two-element form leaves the rest at its defaults: serial 0, no options and a null
  // conversion.
  EXPECT_EQ(r[0].SEQ, 0);
  EXPECT_TRUE(r[0].Options.empty());
  EXPECT_EQ(r[0].Change, nullptr);
  EXPECT_EQ(r[1].SEQ, 77);
  // The option [3, 12.9] is read as the pair (3, 12).
  ASSERT_EQ(r[1].Options.size(), 1U);
  EXPECT_EQ(r[1].Options[0], std::make_pair(3, 12));  // option values are truncated
  ASSERT_NE(r[1].Change, nullptr);
  EXPECT_EQ(r[1].Change->Idx, 4000);
  EXPECT_EQ(r[1].Change->Cnt, 50);
  // 5000000000 does not fit in 32 bits, so a serial narrowed on the way would show here.
  EXPECT_EQ(r[2].SEQ, 5000000000LL);  // serials keep all 64 bits
  ASSERT_NE(r[2].Change, nullptr);
  EXPECT_EQ(r[2].Change->Idx, 4001);
  // 9007199254740993 is 2^53 + 1, which a double cannot hold; passing through one would give a
  // serial ending in 992.
  EXPECT_EQ(r[3].SEQ, 9007199254740993LL);
}

TEST(RES_BASE, SucceedsOnlyWhenTheFullReturnCodeIsZero) {
  struct Case {
    const char* fields;
    int32_t code;
    // What RES_BASE keeps of the return code, its low 16 bits: 65537 is 0x10001 and leaves 1.
    int32_t retcd16;
  };
  // The ban is judged first, then the full return code, and a missing field counts as 0. The rows
  // around 65536 matter most: their low 16 bits are 0, so a check made after the cut would take
  // them for success.
  const Case cases[] = {
      {R"("ban":0,"retcd":0)", EResultCode::SUCCESS, 0},
      {R"("retcd":65536)", EResultCode::ERROR_RETCD_ERROR, 0},  // low 16 bits 0, still a failure
      {R"("retcd":65537)", EResultCode::ERROR_RETCD_ERROR, 1},
      {R"("ban":3,"retcd":0)", EResultCode::SUCCESS, 0},  // no such ban: not a ban
      {R"("ban":65536,"retcd":0)", EResultCode::ERROR_RETCD_ERROR, 0},
      {R"("ban":2,"retcd":7)", EResultCode::ERROR_BAN_USER_BLOCK, 7},  // the ban comes first
      {R"("ban":1)", EResultCode::ERROR_BAN_SERVER_CHECK, 0},
      {R"("ban":9)", EResultCode::ERROR_BAN_REMOVE_USER, 0},
      {R"("ban":"2")", EResultCode::ERROR_BAN_USER_BLOCK, 0},  // decimal texts are numbers
  };
  for (const Case& c : cases) {
    // The server time is added to each case because Decode refuses an envelope without it,
    // whatever its codes are.
    const auto d = Decode(std::string("{") + c.fields + R"(,"sdata":[1]})");
    ASSERT_TRUE(d->ok) << c.fields << ": " << d->why;
    EXPECT_EQ(d->res.GetResultCode(), c.code) << c.fields;
    EXPECT_EQ(d->res.retcd, c.retcd16) << c.fields;
  }
}

TEST(RES_BASE, RefusesAnswersThatAreNotEnvelopes) {
  // Each answer breaks one rule, so a case that decodes points straight at the rule that was lost.
  // The last count is 2^32, one more than 32 bits can hold, and has to be refused rather than
  // wrapped to 0.
  const char* cases[] = {
      R"([1, 2])",                                   // not a map
      R"({"ban":0,"retcd":0})",                      // no server time
      R"({"sdata":[]})",                             // empty server data
      R"({"sdata":["soon"]})",                       // server time not a number
      R"({"ban":[1],"sdata":[1]})",                  // ban of the wrong kind
      R"({"retcd":{"a":1},"sdata":[1]})",            // return code of the wrong kind
      R"({"sdata":[1],"items":{"a":1}})",            // items not an array
      R"({"sdata":[1],"items":[[5001]]})",           // item without a count
      R"({"sdata":[1],"items":[[5001,"x"]]})",       // count not a number
      R"({"sdata":[1],"items":[[5001,1,2,[[1]]]]})", // option without its value
      R"({"sdata":[1],"items":[[5001,1,2,[],[4000]]]})",  // conversion without a count
      R"({"sdata":[1],"items":[[5001,4294967296]]})",     // count beyond 32 bits
  };
  for (const char* c : cases) {
    const auto d = Decode(c);
    EXPECT_FALSE(d->ok) << c;
  }
}

TEST(RES_BASE, MakersMapTheFirstDataElement) {
  struct Case {
    const char* answer;
    int32_t code;
  };
  // For a stage end, 1 is success, 2 and 3 have codes of their own, and the other values tried, 0
  // and -4, fall to ERROR_STAGE_ETC. In the last row retcd 5 wins over a data value of 1, so a
  // maker cannot turn a failed return code into success.
  const Case cases[] = {
      {R"({"sdata":[1],"data":[1]})", EResultCode::SUCCESS},
      {R"({"sdata":[1],"data":[2]})", EResultCode::ERROR_STAGE_KEY},
      {R"({"sdata":[1],"data":[3]})", EResultCode::ERROR_STAGE_OVERLAP},
      {R"({"sdata":[1],"data":[0]})", EResultCode::ERROR_STAGE_ETC},
      {R"({"sdata":[1],"data":[-4]})", EResultCode::ERROR_STAGE_ETC},
      {R"({"sdata":[1],"retcd":5,"data":[1]})", EResultCode::ERROR_RETCD_ERROR},
  };
  for (const Case& c : cases) {
    const auto d = Decode(c.answer, WebMng::REQ_STAGE_END_RESULT_CODE_MAKER);
    ASSERT_TRUE(d->ok) << c.answer;
    EXPECT_EQ(d->res.GetResultCode(), c.code) << c.answer;
  }
  // The same 3 that meant ERROR_STAGE_OVERLAP above maps to another code here, because each
  // request brings its own maker.
  const auto del = Decode(R"({"sdata":[1],"data":[3]})", WebMng::REQ_DELETE_ACCOUNT_RESULT_CODE_MAKER);
  EXPECT_EQ(del->res.GetResultCode(), EResultCode::ERROR_USER_NOTFOUND);  // same number as NOTFOUND_CSID
}
