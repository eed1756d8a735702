// The stand-in server under load: N clients (1, 16, 64, 256), each signed in as its own guest on
// a kept-alive TLS connection, send the lobby's mix of requests (the configuration, the player
// read, the stage list, the level check, and a stage start with its end while the energy lasts)
// as fast as answers come. Reported per run: p50 and p99 latency, requests a second, errors;
// after the run every player's energy and gold are checked against what the answered requests
// should give ("inconsistent" counts the players that differ; it must be 0).
//
// The server runs in this process on threads of its own; the clients are threads too, so pin
// the whole program (taskset) and say the machine's load beside the figures.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "user/util/build_settings.h"
#include "user/util/msgpack_reader.h"
#include "user/util/utile_class_files.h"

namespace {

constexpr int kRequestsPerClient = 240;
constexpr std::int64_t kEnergy = 5;
constexpr std::int64_t kGold = 2;
constexpr std::int64_t kClock = 1798675200000;  // a fixed server clock: no energy recharges mid-run

const Utile_Class_Files& Cipher() {
  static const Utile_Class_Files cipher({}, BuildSettings::Builtin(), nullptr);
  return cipher;
}

/// One client: its connection, its player and what its answered requests add up to.
struct Client {
  std::unique_ptr<httplib::SSLClient> http;
  std::string user;
  std::string skey;
  int starts = 0;  ///< stage starts answered with a key
  int clears = 0;  ///< stage ends answered as a clear
  int errors = 0;
  std::string first_error;
  std::vector<double> latencies_ms;

  /// Sends one record; the answer's data, or nothing (counted as an error).
  std::optional<std::unique_ptr<MsgPackDocument>> Send(const std::string& api, const std::string& mode,
                                                       nlohmann::json data) {
    const nlohmann::json record{{"mode", mode}, {"skey", skey}, {"data", std::move(data)}, {"os", 2},
                                {"os_ver", "0.0"}, {"ver", "0.1.0"}};
    const std::string q = Cipher().EncryptByte(record.dump(), 0);
    const auto start = std::chrono::steady_clock::now();
    auto res = http->Post(("/" + api).c_str(), httplib::Params{{"q", q}});
    latencies_ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    auto doc = std::make_unique<MsgPackDocument>();
    if (!res || res->status != 200 || !doc->DecodeFromBytes(res->body) ||
        doc->Root().FindObject("retcd").AsInteger() != 0) {
      if (errors++ == 0)
        first_error = !res ? "transfer: " + httplib::to_string(res.error())
                           : "status " + std::to_string(res->status) + " retcd " +
                                 std::to_string(doc->Root().FindObject("retcd").AsInteger()) + " " + mode;
      return std::nullopt;
    }
    return doc;
  }
};

double Percentile(std::vector<double>& all, double p) {
  if (all.empty()) return 0;
  const std::size_t at = std::min(all.size() - 1, static_cast<std::size_t>(p * static_cast<double>(all.size())));
  std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(at), all.end());
  return all[at];
}

void BM_ServerLoad(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  const int clients = static_cast<int>(state.range(0));
  const auto dir = std::filesystem::temp_directory_path() /
                   ("bench_server_load_" + std::to_string(::getpid()) + "_" + std::to_string(clients));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  bunker_server::ServerOptions options;
  options.db = (dir / "players.db").string();
  options.tables = std::string(BUNKER_BINARY_DIR) + "/res";
  options.clock = [] { return kClock; };
  std::string error;
  auto server = bunker_server::GameServer::Create(options, &error);
  if (!server || !server->Start()) {
    state.SkipWithError(("server: " + error).c_str());
    return;
  }

  for (auto _ : state) {
    std::vector<Client> all(static_cast<std::size_t>(clients));
    for (int i = 0; i < clients; ++i) {
      Client& c = all[static_cast<std::size_t>(i)];
      c.http = std::make_unique<httplib::SSLClient>("127.0.0.1", server->Port());
      c.http->set_ca_cert_path(server->CertificatePath().c_str());
      c.http->enable_server_certificate_verification(true);
      c.http->set_keep_alive(true);
      c.http->set_tcp_nodelay(true);  // as the game's own client (libcurl) does
      c.http->set_read_timeout(20, 0);
      const std::string install = "bench-install-" + std::to_string(clients) + "-" + std::to_string(i) + "-0123456789";
      auto auth = c.Send("user.php", "userauth", {install, "udid", "0", "KR", "2", "en", "", "1"});
      if (!auth) continue;
      c.user = std::to_string((*auth)->Root().FindObject("data").Item(0).AsInteger());
      c.skey = (*auth)->Root().FindObject("data").Item(2).AsString();
      c.latencies_ms.clear();
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (Client& c : all) {
      threads.emplace_back([&c] {
        std::int64_t energy = bunker_server::kStartingEnergy;
        for (int i = 0; i < kRequestsPerClient; ++i) {
          switch (i % 6) {
            case 0: c.Send("user.php", "conf", nlohmann::json::array()); break;
            case 1: c.Send("user.php", "playinfo", {c.user}); break;
            case 2: c.Send("stage.php", "stageinfo", {c.user}); break;
            case 3: c.Send("user.php", "levelup", {c.user}); break;
            case 4: {
              if (energy < 5) {
                c.Send("user.php", "playinfo", {c.user});
                ++i;  // no end follows
                c.Send("stage.php", "stageinfo", {c.user});
                break;
              }
              auto started = c.Send("stage.php", "stagestart", {c.user, "1", "1001", {"5", "5"}});
              if (!started || (*started)->Root().FindObject("data").Item(0).AsInteger() != 1) break;
              ++c.starts;
              energy -= 5;
              const std::string key = (*started)->Root().FindObject("data").Item(1).AsString();
              ++i;
              auto ended = c.Send("stage.php", "stageend",
                                  {c.user, "1", "1001", key, "3", "Item|2|60", "0", {"3", "95", "100"}, nlohmann::json::array()});
              if (ended && (*ended)->Root().FindObject("data").Item(0).AsInteger() == 1) ++c.clears;
              break;
            }
            default: c.Send("stage.php", "stageinfo", {c.user}); break;
          }
        }
      });
    }
    for (std::thread& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);

    std::vector<double> latencies;
    int errors = 0, inconsistent = 0;
    std::string firstError;
    std::size_t requests = 0;
    bunker_server::PlayerStore& store = server->Rules().Store();
    for (Client& c : all) {
      latencies.insert(latencies.end(), c.latencies_ms.begin(), c.latencies_ms.end());
      requests += c.latencies_ms.size();
      errors += c.errors;
      if (!c.first_error.empty() && firstError.empty()) firstError = c.first_error;
      if (c.user.empty()) {
        ++inconsistent;
        continue;
      }
      const std::int64_t user = std::stoll(c.user);
      std::int64_t energy = 0, gold = 0;
      store.Read([&] {
        energy = store.ItemCount(user, kEnergy);
        gold = store.ItemCount(user, kGold);
        return true;
      });
      if (energy != bunker_server::kStartingEnergy - 5 * c.starts || gold != 60 * c.clears) ++inconsistent;
    }
    state.counters["clients"] = clients;
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["req_per_s"] = static_cast<double>(requests) / seconds;
    state.counters["errors"] = errors;
    state.counters["inconsistent"] = inconsistent;
    if (!firstError.empty()) state.SetLabel("first error: " + firstError);
  }
  server->Stop();
  server.reset();
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_ServerLoad)->Arg(1)->Arg(16)->Arg(64)->Arg(256)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
