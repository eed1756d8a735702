// The request record, the answer envelope and its granted items.
#include <gtest/gtest.h>

#include "core/net/request_data.h"
#include "core/net/res_base.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "scripted_server.h"

namespace {

struct Decoded {
  MsgPackDocument doc;
  RES_BASE res;
  bool ok = false;
  std::string why;
};

std::unique_ptr<Decoded> Decode(const std::string& description, ResultCodeMaker maker = {}) {
  auto d = std::make_unique<Decoded>();
  const std::string bytes = test::Pack(description);
  EXPECT_FALSE(bytes.empty()) << description;
  d->ok = d->doc.DecodeFromBytes(std::string_view(bytes), &d->why) &&
          RES_BASE::Decode(d->doc.Root(), std::move(maker), d->res, &d->why);
  return d;
}

}  // namespace

TEST(PostDataMaker, PositionsInsertOrReplaceAndNest) {
  PostDataMaker a;
  a.Add(0, "5").Add(0, "6");
  EXPECT_EQ(a.GetPostString(), R"(["6"])");
  PostDataMaker b;
  b.Add(0, "5").Add(1, int64_t{6}).Add(2, PostDataMaker().Add("x"));
  EXPECT_EQ(b.GetPostString(), R"(["5","6",["x"]])");
}

TEST(RequestData, WritesKeysInFirstSetOrderWithDeviceFacts) {
  RequestData record("user.php", "userauth", "");
  record.SetData(PostDataMaker().Add("1"));
  record.SetData(PostDataMaker().Add("2"));  // the second list replaces the first
  EXPECT_EQ(record.ToJson("Android OS 9.1.2 / API-28", "1.2.3"),
            R"({"mode":"userauth","skey":"","data":["2"],"os":2,"os_ver":"9.1.2","ver":"1.2.3"})");
  EXPECT_EQ(RequestData::os_ver("Linux 6.1"), "0.0");
  EXPECT_EQ(RequestData("stage.php", "stageinfo", "k1").GetData("skey")->get<std::string>(), "k1");
}

TEST(RES_BASE, ReadsItemFormsWithSerialsOptionsAndConversions) {
  const auto d = Decode(R"({"ban":0,"retcd":0,"sdata":[1700000000123],"data":[1],"items":[
      [5001, 1],
      [5001, 1, 77, [[3, 12.9]], [4000, 50]],
      {"i":7001, "c":1, "s":"u64:5000000000", "o":[], "Change":[4001, 3]},
      [7002, 1, 9007199254740993]]})");
  ASSERT_TRUE(d->ok) << d->why;
  EXPECT_EQ(d->res.servertime, 1700000000123);
  ASSERT_EQ(d->res.Rewards.size(), 4U);
  const auto& r = d->res.Rewards;
  EXPECT_EQ(r[0].Idx, 5001);
  EXPECT_EQ(r[0].Cnt, 1);
  EXPECT_EQ(r[0].SEQ, 0);
  EXPECT_TRUE(r[0].Options.empty());
  EXPECT_EQ(r[0].Change, nullptr);
  EXPECT_EQ(r[1].SEQ, 77);
  ASSERT_EQ(r[1].Options.size(), 1U);
  EXPECT_EQ(r[1].Options[0], std::make_pair(3, 12));  // option values are truncated
  ASSERT_NE(r[1].Change, nullptr);
  EXPECT_EQ(r[1].Change->Idx, 4000);
  EXPECT_EQ(r[1].Change->Cnt, 50);
  EXPECT_EQ(r[2].SEQ, 5000000000LL);  // serials keep all 64 bits
  ASSERT_NE(r[2].Change, nullptr);
  EXPECT_EQ(r[2].Change->Idx, 4001);
  EXPECT_EQ(r[3].SEQ, 9007199254740993LL);
}

TEST(RES_BASE, SucceedsOnlyWhenTheFullReturnCodeIsZero) {
  struct Case {
    const char* fields;
    int32_t code;
    int32_t retcd16;
  };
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
    const auto d = Decode(std::string("{") + c.fields + R"(,"sdata":[1]})");
    ASSERT_TRUE(d->ok) << c.fields << ": " << d->why;
    EXPECT_EQ(d->res.GetResultCode(), c.code) << c.fields;
    EXPECT_EQ(d->res.retcd, c.retcd16) << c.fields;
  }
}

TEST(RES_BASE, RefusesAnswersThatAreNotEnvelopes) {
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
  const auto del = Decode(R"({"sdata":[1],"data":[3]})", WebMng::REQ_DELETE_ACCOUNT_RESULT_CODE_MAKER);
  EXPECT_EQ(del->res.GetResultCode(), EResultCode::ERROR_USER_NOTFOUND);  // same number as NOTFOUND_CSID
}
