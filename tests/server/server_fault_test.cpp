// Fault switches as the command line and the tests write them.
#include <gtest/gtest.h>

#include "server/server_fault.h"

namespace {

using bunker_server::ServerFault;
using bunker_server::ServerFaultKind;

TEST(ServerFault, ParsesEachKindWithItsNumberAndCount) {
  struct Case {
    const char* text;
    ServerFaultKind kind;
    int64_t number;  // delay, status or value
    int count;
  };
  const Case cases[] = {
      {"none", ServerFaultKind::None, 0, -1},          {"delay", ServerFaultKind::Delay, 21000, -1},
      {"DELAY:25000", ServerFaultKind::Delay, 25000, -1}, {"http", ServerFaultKind::HttpError, 500, -1},
      {"http:503x2", ServerFaultKind::HttpError, 503, 2}, {"notmsgpack", ServerFaultKind::NotMsgPack, 0, -1},
      {"ban:9", ServerFaultKind::Ban, 9, -1},           {"ban", ServerFaultKind::Ban, 2, -1},
      {"retcd:65536x1", ServerFaultKind::Retcd, 65536, 1}, {"ServerCheck", ServerFaultKind::ServerCheck, 0, -1},
  };
  for (const Case& c : cases) {
    const auto f = ServerFault::Parse(c.text);
    ASSERT_TRUE(f) << c.text;
    EXPECT_EQ(f->kind, c.kind) << c.text;
    EXPECT_EQ(f->count, c.count) << c.text;
    if (c.kind == ServerFaultKind::Delay) {
      EXPECT_EQ(f->delay_ms, c.number) << c.text;
    } else if (c.kind == ServerFaultKind::HttpError) {
      EXPECT_EQ(f->http_status, c.number) << c.text;
    } else if (c.kind == ServerFaultKind::Ban || c.kind == ServerFaultKind::Retcd) {
      EXPECT_EQ(f->value, c.number) << c.text;
    }
  }
}

TEST(ServerFault, RefusesUnknownKindsAndBadNumbers) {
  for (const char* text : {"", "boom", "http:200", "http:abc", "delay:-1", "ban:", "retcd:1x0", "delay:1x-3"})
    EXPECT_FALSE(ServerFault::Parse(text)) << text;
}

}  // namespace
