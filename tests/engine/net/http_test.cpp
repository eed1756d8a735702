// The HTTP client against a loopback HTTPS server with a certificate made for the test.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/net/http.h"
#include "engine/net/self_signed_certificate.h"
#include "loopback_server.h"

namespace {

using engine::net::CertificateFiles;
using engine::net::Http;
using engine::net::HttpRequest;
using engine::net::HttpResult;
using engine::net::HttpSettings;

// Polls like the game loop until the request is done; the cap only keeps a broken test from hanging.
bool PollUntilDone(Http& http, const HttpRequest& request, std::chrono::seconds cap = std::chrono::seconds(15)) {
  // The steady clock only moves forward, so a change of the system time can neither shorten nor
  // stretch the cap.
  const auto end = std::chrono::steady_clock::now() + cap;
  while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
    http.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One more poll gives the client a turn even when the request was already done on entry. Callers
  // assert the returned value, so reaching the cap shows up as a failed test.
  http.Poll();
  return request.IsDone();
}

// Reads in binary mode so that bytes arrive unchanged. A file that cannot be opened gives an empty
// string, which then fails the caller's comparison.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The certificate is made once for the whole suite and kept in static members, while each test
// gets its own server and settings. A gate opened or a limit changed in one test therefore does
// not reach the next.
class HttpTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The process id in the folder name keeps test processes that run side by side out of each
    // other's files.
    dir_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                     ("bunker_http_" + std::to_string(::getpid())));
    auto files = engine::net::MakeSelfSignedCertificate(*dir_, "server");
    ASSERT_TRUE(files.has_value());
    files_ = new CertificateFiles(*files);
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    // The overload with an error code does not throw when the folder cannot be removed, so cleanup
    // cannot fail the suite.
    std::filesystem::remove_all(*dir_, ignored);
    delete files_;
    delete dir_;
  }
  void SetUp() override {
    server_ = std::make_unique<test::LoopbackServer>(files_->certificate, files_->private_key);
    ASSERT_TRUE(server_->Ok());
    // The certificate is self-signed, so the client accepts the server only because this very file
    // is named as its authority. A test that changes settings_ does so before it builds its Http.
    settings_.ca_file = files_->certificate.string();
  }

  static std::filesystem::path* dir_;
  static CertificateFiles* files_;
  std::unique_ptr<test::LoopbackServer> server_;
  HttpSettings settings_;
};
std::filesystem::path* HttpTest::dir_ = nullptr;
CertificateFiles* HttpTest::files_ = nullptr;

// Hello world: a GET over TLS to the trusted loopback server answers its body.
TEST_F(HttpTest, GetAnswersBodyOverVerifiedTls) {
  Http http(settings_);
  auto request = http.Get(server_->Url("/text"));
  EXPECT_FALSE(request->IsDone());  // nothing happens before the first poll
  ASSERT_TRUE(PollUntilDone(http, *request));
  EXPECT_EQ(request->Result(), HttpResult::Success) << request->Error();
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(request->Body(), "hello");
  EXPECT_EQ(request->DownloadProgress(), 1.0F);
  EXPECT_EQ(http.ActiveCount(), 0U);
}

TEST_F(HttpTest, FormPostCarriesTheFieldUrlEncoded) {
  Http http(settings_);
  // A Base64 text with the characters a form must escape.
  const std::string q = "ab+/cd==&x=1 %";
  // Sent unescaped, the "&" in q would end the field after "ab+/cd==" and start a second field x,
  // and the "+" would be read back as a space. The echo equals q only if every such character was
  // escaped.
  auto request = http.PostForm(server_->Url("/form"), {{"q", q}});
  ASSERT_TRUE(PollUntilDone(http, *request));
  EXPECT_EQ(request->Result(), HttpResult::Success) << request->Error();
  EXPECT_EQ(request->Body(), "q=" + q);
  // Pins the exact encoding: "+" becomes %2B, a space becomes %20 and not "+", and the fields keep
  // their order.
  EXPECT_EQ(Http::EncodeForm({{"q", "a+b"}, {"k", "x y"}}), "q=a%2Bb&k=x%20y");
}

TEST_F(HttpTest, JsonPostSendsBodyAndHeaders) {
  Http http(settings_);
  const std::string json = R"({"app":{"bundleId":"b"},"imp":{"pos":1}})";
  // The /json route answers 400 without this X-Game header, so a success proves that both it and
  // the JSON content type were sent.
  auto request = http.PostJson(server_->Url("/json"), json, {.timeout_ms = 10000, .headers = {{"X-Game", "bunker"}}});
  ASSERT_TRUE(PollUntilDone(http, *request));
  EXPECT_EQ(request->Result(), HttpResult::Success) << request->Error();
  EXPECT_EQ(request->Body(), json);

  // The same client and body without the header. The 400 also shows that headers given to one
  // request do not stick to the client for later ones.
  auto missing_header = http.PostJson(server_->Url("/json"), json);
  ASSERT_TRUE(PollUntilDone(http, *missing_header));
  EXPECT_EQ(missing_header->Result(), HttpResult::ProtocolError);
  EXPECT_EQ(missing_header->Status(), 400);
}

TEST_F(HttpTest, ErrorStatusIsProtocolErrorWithStatusAndBody) {
  Http http(settings_);
  // Client and server errors are treated alike: the exchange itself worked, so the status and the
  // body stay readable although the result is a failure.
  for (const int status : {400, 404, 500, 503}) {
    auto request = http.Get(server_->Url("/status/" + std::to_string(status)));
    ASSERT_TRUE(PollUntilDone(http, *request));
    EXPECT_EQ(request->Result(), HttpResult::ProtocolError) << status;
    EXPECT_EQ(request->Status(), status);
    EXPECT_EQ(request->Body(), "status body");
  }
  // 204 is not 200, yet it counts as success.
  auto ok = http.Get(server_->Url("/status/204"));
  ASSERT_TRUE(PollUntilDone(http, *ok));
  EXPECT_EQ(ok->Result(), HttpResult::Success);
}

TEST_F(HttpTest, RefusedConnectionIsConnectionError) {
  Http http(settings_);
  // This object must outlive the request, since the port is only held while it exists.
  const test::RefusingPort refusing;
  const int port = refusing.Port();
  ASSERT_GT(port, 0);
  auto request = http.PostForm("https://127.0.0.1:" + std::to_string(port) + "/form", {{"q", "x"}});
  ASSERT_TRUE(PollUntilDone(http, *request));
  EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
  // No answer ever arrived, so there is no status to report. TimedOut is what tells a refusal from
  // a timeout, because both end as ConnectionError.
  EXPECT_EQ(request->Status(), 0);
  EXPECT_FALSE(request->TimedOut());
  EXPECT_FALSE(request->Error().empty());
}

TEST_F(HttpTest, SlowAnswerTimesOut) {
  Http http(settings_);
  // 300 ms is far below the 10 s the /slow handler waits and the 15 s cap of PollUntilDone, so
  // only the request's own timeout can end it in time.
  auto request = http.Get(server_->Url("/slow"), {.timeout_ms = 300, .headers = {}});
  ASSERT_TRUE(PollUntilDone(http, *request));
  EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
  EXPECT_TRUE(request->TimedOut());
}

TEST_F(HttpTest, AbortEndsAtOnceAndReleasesAtNextPoll) {
  Http http(settings_);
  auto request = http.Get(server_->Url("/slow"));
  // Twenty polls with 2 ms pauses give the transfer at least 40 ms to get under way, so that Abort
  // meets a running request and not one that was never started.
  for (int i = 0; i < 20; ++i) {
    http.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(request->IsDone());
  request->Abort();
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->Aborted());
  EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
  EXPECT_EQ(http.ActiveCount(), 1U);  // released by the loop, not inside Abort
  http.Poll();
  EXPECT_EQ(http.ActiveCount(), 0U);
  request->Abort();  // a second abort changes nothing
  EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
}

TEST_F(HttpTest, DroppedRequestIsAbortedByTheLoop) {
  Http http(settings_);
  // The returned handle is dropped at the end of this statement. The client still counts the
  // request as active until the next poll finds that nobody waits for it.
  http.Get(server_->Url("/slow"));
  EXPECT_EQ(http.ActiveCount(), 1U);
  http.Poll();
  EXPECT_EQ(http.ActiveCount(), 0U);
}

TEST_F(HttpTest, AnswerOverTheSizeCapIsProcessingError) {
  // The body is 256 KiB, so a cap of 1000 bytes is passed early in the transfer.
  settings_.max_body_bytes = 1000;
  Http http(settings_);
  // With the gate open from the start, the server never pauses halfway and the size cap is the
  // only thing that can stop the transfer.
  server_->OpenGate();
  auto request = http.Get(server_->Url("/file"));
  ASSERT_TRUE(PollUntilDone(http, *request));
  EXPECT_EQ(request->Result(), HttpResult::DataProcessingError);
  EXPECT_LE(request->Body().size(), 1000U);
}

TEST_F(HttpTest, GetToFileReportsProgressAndMovesFileIntoPlace) {
  Http http(settings_);
  // The folders "patch" and "sub" do not exist yet, so the download also has to create them.
  const auto target = *dir_ / "patch" / "sub" / "pack.bin";
  auto request = http.GetToFile(server_->Url("/file"), target);
  // The server holds the second half back until the test has seen the progress of the first.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // Ends when half the file (131072 of 262144 bytes) has arrived, when the request ends early, or
  // after the time limit. The checks below tell these apart.
  while (request->DownloadedBytes() < test::LoopbackServer::kFileSize / 2 && !request->IsDone() &&
         std::chrono::steady_clock::now() < end) {
    http.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(request->IsDone()) << request->Error();
  // The server announces the full length, so the client can work out 131072 / 262144 = 0.5 while
  // the second half is still held back.
  EXPECT_NEAR(request->DownloadProgress(), 0.5F, 0.01F);
  EXPECT_FALSE(std::filesystem::exists(target));  // only the temporary file exists yet
  server_->OpenGate();
  ASSERT_TRUE(PollUntilDone(http, *request));
  EXPECT_EQ(request->Result(), HttpResult::Success) << request->Error();
  EXPECT_EQ(request->DownloadProgress(), 1.0F);
  // The bytes went to the file, so none are kept in memory as a body.
  EXPECT_TRUE(request->Body().empty());
  const std::string content = ReadFile(target);
  ASSERT_EQ(content.size(), test::LoopbackServer::kFileSize);
  // Checks 263 positions spread over the file. The content repeats every 26 bytes and 997 leaves a
  // remainder of 9, which shares no factor with 26, so the samples pass through all the letters.
  for (std::size_t i = 0; i < content.size(); i += 997) ASSERT_EQ(content[i], test::LoopbackServer::FileByte(i)) << i;
  EXPECT_FALSE(std::filesystem::exists(target.string() + ".tmp"));
}

TEST_F(HttpTest, FailedDownloadKeepsTheOldFile) {
  Http http(settings_);
  const auto target = *dir_ / "keep.bin";
  { std::ofstream(target) << "old"; }

  // The error answer has a body of its own, "status body", which must not end up in the target.
  auto error_status = http.GetToFile(server_->Url("/status/404"), target);
  ASSERT_TRUE(PollUntilDone(http, *error_status));
  EXPECT_EQ(error_status->Result(), HttpResult::ProtocolError);

  // The second way to fail: the transfer is started by one poll, aborted, and cleaned up by the
  // next poll. Only after that may the temporary file be expected to be gone.
  auto aborted = http.GetToFile(server_->Url("/slow"), target);
  http.Poll();
  aborted->Abort();
  http.Poll();
  EXPECT_EQ(http.ActiveCount(), 0U);

  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_FALSE(std::filesystem::exists(target.string() + ".tmp"));
}

TEST_F(HttpTest, DownloadThatCannotBeStoredIsProcessingError) {
  Http http(settings_);
  server_->OpenGate();
  // The target is a folder with content, so the finished download cannot be moved over it.
  const auto target = *dir_ / "occupied";
  std::filesystem::create_directories(target / "inside");
  auto request = http.GetToFile(server_->Url("/file"), target);
  ASSERT_TRUE(PollUntilDone(http, *request));
  EXPECT_EQ(request->Result(), HttpResult::DataProcessingError);
  EXPECT_FALSE(std::filesystem::exists(target.string() + ".tmp"));

  // A download over the size cap leaves nothing behind.
  HttpSettings capped = settings_;
  // This limit applies to downloads into a file and is separate from max_body_bytes, which limits
  // bodies kept in memory.
  capped.max_file_bytes = 1000;
  Http capped_http(capped);
  auto too_big = capped_http.GetToFile(server_->Url("/file"), *dir_ / "big.bin");
  ASSERT_TRUE(PollUntilDone(capped_http, *too_big));
  EXPECT_EQ(too_big->Result(), HttpResult::DataProcessingError);
  EXPECT_FALSE(std::filesystem::exists(*dir_ / "big.bin"));
  EXPECT_FALSE(std::filesystem::exists(*dir_ / "big.bin.tmp"));

  // A temporary file that cannot be made fails at once, before any transfer.
  std::filesystem::create_directories(*dir_ / "blocked.bin.tmp" / "x");
  auto blocked = http.GetToFile(server_->Url("/file"), *dir_ / "blocked.bin");
  EXPECT_TRUE(blocked->IsDone());
  EXPECT_EQ(blocked->Result(), HttpResult::DataProcessingError);
}

TEST_F(HttpTest, StalledDownloadTimesOut) {
  // The /stall route sends 4 bytes and then goes quiet for up to 10 s, so 300 ms without new data
  // must end the download.
  settings_.stall_timeout_ms = 300;
  Http http(settings_);
  auto request = http.GetToFile(server_->Url("/stall"), *dir_ / "stall.bin");
  ASSERT_TRUE(PollUntilDone(http, *request));
  EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
  // A stall is reported in the same way as a request that ran out of time.
  EXPECT_TRUE(request->TimedOut());
  EXPECT_FALSE(std::filesystem::exists(*dir_ / "stall.bin"));
}

// Certificates the client must refuse: it never turns verification off.
TEST(HttpTls, RefusesUntrustedCertificates) {
  const auto dir = std::filesystem::temp_directory_path() / ("bunker_tls_" + std::to_string(::getpid()));
  const auto good = engine::net::MakeSelfSignedCertificate(dir, "good");
  const auto other = engine::net::MakeSelfSignedCertificate(dir, "other");
  const auto wrong_name = engine::net::MakeSelfSignedCertificate(dir, "wrong_name", "DNS:other.example");
  ASSERT_TRUE(good && other && wrong_name);

  struct Case {
    const char* what;
    // A reference into the certificates above, which must outlive the table.
    const CertificateFiles& served;
    // Becomes ca_file; an empty string names no extra authority.
    std::string trusted;
    std::string host;
    HttpResult expected;
  };
  const Case cases[] = {
      {"trusted, by address", *good, good->certificate.string(), "127.0.0.1", HttpResult::Success},
      {"trusted, by name", *good, good->certificate.string(), "localhost", HttpResult::Success},
      {"another certificate is trusted", *good, other->certificate.string(), "127.0.0.1", HttpResult::ConnectionError},
      {"only the system store", *good, "", "127.0.0.1", HttpResult::ConnectionError},
      {"trusted but for another host", *wrong_name, wrong_name->certificate.string(), "127.0.0.1",
       HttpResult::ConnectionError},
  };
  for (const Case& c : cases) {
    // A new server and a new client for each case, so no connection accepted under one trust
    // setting can be reused under another.
    test::LoopbackServer server(c.served.certificate, c.served.private_key);
    ASSERT_TRUE(server.Ok()) << c.what;
    HttpSettings settings;
    settings.ca_file = c.trusted;
    Http http(settings);
    auto request = http.Get(server.Url("/text", c.host));
    ASSERT_TRUE(PollUntilDone(http, *request)) << c.what;
    EXPECT_EQ(request->Result(), c.expected) << c.what << ": " << request->Error();
    // A body is present exactly when success is expected: a refused certificate must stop the
    // exchange before any content is delivered.
    EXPECT_EQ(request->Body().empty(), c.expected != HttpResult::Success) << c.what;
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

TEST(HttpNames, ResultAndReachabilityRoundTripByName) {
  for (const auto r : {HttpResult::InProgress, HttpResult::Success, HttpResult::ConnectionError,
                       HttpResult::ProtocolError, HttpResult::DataProcessingError}) {
    EXPECT_EQ(engine::net::ParseHttpResult(engine::net::ToString(r)), r);
  }
  // Parsing ignores case, and an unknown name gives no value instead of some default.
  EXPECT_EQ(engine::net::ParseHttpResult("connectionerror"), HttpResult::ConnectionError);
  EXPECT_FALSE(engine::net::ParseHttpResult("nope").has_value());
  Http http;
  EXPECT_EQ(http.Reachability(), engine::net::NetworkReachability::ViaLocalAreaNetwork);
  // Reachability is a value the caller sets, starting as ViaLocalAreaNetwork, and the client hands
  // it back.
  http.SetReachability(engine::net::NetworkReachability::NotReachable);
  EXPECT_EQ(http.Reachability(), engine::net::NetworkReachability::NotReachable);
  EXPECT_EQ(engine::net::ParseNetworkReachability("notreachable"), engine::net::NetworkReachability::NotReachable);
}

}  // namespace
