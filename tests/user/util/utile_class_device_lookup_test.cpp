// Identity look-ups as routines against a loopback HTTP server: the trace answer's country,
// the fallback without network, the public address.
#include "user/util/utile_class_device_lookup.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/engine.h"
#include "engine/data/settings.h"
#include "engine/net/curl_global.h"
#include "engine/net/http.h"
#include "engine/services/device_stand_in.h"
#include "user/util/utile_class_device.h"

namespace {

using L = Utile_Class_DeviceLookup;

// Runs a real HTTP server on its own thread while the routines are stepped on the test's thread.
// Tests choose an answer by its path, and pass the server's URL in place of the public service.
class DeviceLookup : public ::testing::Test {
protected:
  // libcurl's global state belongs to the process, so it is set up once for the suite and outlives
  // the Http object of each test.
  static void SetUpTestSuite() { curl_ = new engine::net::CurlGlobal(); }
  static void TearDownTestSuite() {
    delete curl_;
    curl_ = nullptr;
  }

  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("lookup_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    settings_ = std::make_unique<engine::Settings>(dir_ / "settings.json");
    // English makes the fallback country "US", which differs from the "JP" and "BR" the server
    // answers, so a test can tell a found country from the fallback.
    device_.facts.language = engine::services::SystemLanguage::English;
    // Keeps idle connections from holding up the server's stop for long.
    server_.set_keep_alive_timeout(1);
    // The handler reads trace_ when a request comes in, so a test can still replace the text after
    // SetUp. It does so on the server's thread, so the change must be made before the routine
    // starts.
    server_.Get("/cdn-cgi/trace", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(trace_, "text/plain");
    });
    server_.Get("/json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"status":"success","countryCode":"BR","city":"Recife"})", "application/json");
    });
    server_.Get("/ip", [](const httplib::Request&, httplib::Response& res) { res.set_content("203.0.113.5\n", "text/plain"); });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // The system picks a free port, and binding before the thread starts means port_ is known by
    // the time a test builds a URL.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    // Listening blocks, hence the thread. The wait after it makes sure the server is running
    // before a test sends a request or TearDown stops it.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    // Stopping makes the listening call return; without it the join would wait forever.
    server_.stop();
    thread_.join();
    settings_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  /// Runs a routine like the game loop does until it ends (the cap only stops a broken test).
  void Run(engine::Routine routine) {
    engine::RoutineOwner owner(engine_.Routines());
    const engine::RoutineId id = owner.StartRoutine(std::move(routine));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (owner.IsRoutineRunning(id) && std::chrono::steady_clock::now() < end) {
      // Both calls are needed in each turn: Poll serves the transfers and Step runs the routine
      // that waits for them. The short sleep leaves time to the server's thread.
      http_.Poll();
      engine_.Step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Tells a routine that ended from one that was cut off by the time cap.
    EXPECT_FALSE(owner.IsRoutineRunning(id));
  }

  static engine::net::CurlGlobal* curl_;
  std::filesystem::path dir_;
  std::unique_ptr<engine::Settings> settings_;
  engine::services::DeviceStandIn device_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Two loc lines check that the later one wins, so "JP" is expected and not "KR".
  std::string trace_ = "fl=1f1\nh=example\nip=203.0.113.7\nts=1.0\nloc=KR\nloc=JP\n";
  engine::Engine engine_;
  engine::net::Http http_;
};

engine::net::CurlGlobal* DeviceLookup::curl_ = nullptr;

TEST_F(DeviceLookup, FoundCountryIsStored) {
  Utile_Class_Device device(*settings_, device_, "");
  ASSERT_TRUE(device.SetAppInfo());
  Run(L::GetCountryInfo(&device, &http_, Url("/cdn-cgi/trace")));
  EXPECT_EQ(device.CountryCode(), "JP");
  EXPECT_EQ(settings_->GetString("CountryCode"), "JP");
}

TEST_F(DeviceLookup, WithoutNetworkTheDeviceLanguageCountryIsUsedButNotStored) {
  Utile_Class_Device device(*settings_, device_, "");
  ASSERT_TRUE(device.SetAppInfo());
  // Nothing normally listens on port 1, so the connection is refused at once and the test need not
  // wait for a timeout.
  Run(L::GetCountryInfo(&device, &http_, "http://127.0.0.1:1/cdn-cgi/trace"));
  EXPECT_EQ(device.CountryCode(), "US");
  EXPECT_FALSE(settings_->HasKey("CountryCode"));
  // Here the server is reached but answers with status 500, which must store as little as no
  // connection at all.
  Run(L::GetCountryInfo(&device, &http_, Url("/broken")));
  EXPECT_FALSE(settings_->HasKey("CountryCode"));
}

TEST_F(DeviceLookup, AForgedLocationIsNotTaken) {
  // Neither value is two capital letters, so both lines are dropped and the look-up ends as if no
  // country had come.
  trace_ = "loc=../../../data\nloc=<color=red>x\n";
  Utile_Class_Device device(*settings_, device_, "");
  ASSERT_TRUE(device.SetAppInfo());
  Run(L::GetCountryInfo(&device, &http_, Url("/cdn-cgi/trace")));
  EXPECT_EQ(device.CountryCode(), "US");  // the fallback, not the forged text
  EXPECT_FALSE(settings_->HasKey("CountryCode"));
}

TEST_F(DeviceLookup, GeolocationServiceAndAddresses) {
  Utile_Class_Device device(*settings_, device_, "");
  // SetAppInfo is not called before this, so the country can come only from the JSON answer.
  Run(L::GetCountryInfo_Http(&device, &http_, Url("/json")));
  EXPECT_EQ(device.CountryCode(), "BR");

  std::vector<std::string> ips;
  Run(L::GetIP(&http_, Url("/cdn-cgi/trace"), [&ips](std::string ip) { ips.push_back(std::move(ip)); }));
  EXPECT_EQ(ips, std::vector<std::string>{"203.0.113.7"});
  // A failed request does not call back at all, so the list keeps its one address.
  Run(L::GetIP(&http_, Url("/broken"), [&ips](std::string ip) { ips.push_back(std::move(ip)); }));
  EXPECT_EQ(ips.size(), 1u);

  std::string echo = "none";
  Run(L::GetIPv4(&http_, Url("/ip"), [&echo](std::string body) { echo = std::move(body); }));
  EXPECT_EQ(echo, "203.0.113.5\n");  // as it stands, not trimmed
  // The marker is set again so that a callback with an empty body would show up as a change.
  echo = "none";
  Run(L::GetIPv4(&http_, Url("/broken"), [&echo](std::string body) { echo = std::move(body); }));
  EXPECT_EQ(echo, "none");
}

}  // namespace
