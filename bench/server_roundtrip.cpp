// The server link's whole client path against the stand-in server run in-process (encipher,
// POST, decode, dispatch; one request in flight), and the decode of a 20 KB answer into the
// envelope and its items beside msgpack-cxx's bare unpack of the same bytes.
//
// The round trip reports real time per request ("Time") beside the CPU time of the client's
// own thread ("CPU"): the server runs on threads of its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <msgpack.hpp>
#include <thread>

#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/net/curl_global.h"
#include "server/game_server.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"

namespace {

class QuietView : public IWebMngView {
public:
  void ActiveLoading(UIMng_LoadingAction, bool) override {}
  void Init_Loading() override {}
  void OpenMessage(const WebMngMessage&, std::function<void()>) override { ++messages; }
  void GoTitleState() override {}
  void Exit() override {}
  int messages = 0;
};

void BM_ServerRoundTrip(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  const engine::net::CurlGlobal curl;
  const auto dir = std::filesystem::temp_directory_path() / ("bench_roundtrip_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  bunker_server::ServerOptions options;
  options.db = (dir / "players.db").string();
  options.tables = std::string(BUNKER_BINARY_DIR) + "/res";
  std::string error;
  auto server = bunker_server::GameServer::Create(options, &error);
  if (!server || !server->Start()) {
    state.SkipWithError(("server: " + error).c_str());
    return;
  }
  const Utile_Class_Files files({}, BuildSettings::Builtin());
  QuietView view;
  WebMngSetup setup;
  setup.serverURL[static_cast<std::size_t>(WebMng::ESERVER::LIVE)] = "https://127.0.0.1:" + std::to_string(server->Port());
  setup.http.ca_file = server->CertificatePath();
  WebMng web(setup, files, view);
  web.Init();
  auto run = [&](const std::function<bool()>& done) {
    while (!done()) {
      web.Step(0.0);
      if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  };
  WebMng::AuthInfo info;
  info.accountId = "bench-guest-0123456789";
  int32_t code = -2;
  WebMng::AuthResult auth;
  web.SEND_REQ_AUTH(info, [&](int32_t c, const WebMng::AuthResult& r) {
    code = c;
    auth = r;
  });
  run([&] { return code != -2; });
  if (code != 0) {
    state.SkipWithError("sign-in failed");
    return;
  }
  for (auto _ : state) {
    int32_t done = -2;
    web.SEND_REQ_STAGE_INFO(auth.UserNo, {}, [&](int32_t c) { done = c; }, false);
    run([&] { return done != -2; });
    benchmark::DoNotOptimize(done);
  }
  state.SetItemsProcessed(state.iterations());
  if (view.messages != 0) state.SkipWithError("a request failed");
  server->Stop();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_ServerRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// An answer of about 20 KB: the envelope with a large stage list and many granted items.
std::string TwentyKilobyteAnswer() {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> pk(buffer);
  pk.pack_map(6);
  pk.pack(std::string("ban"));
  pk.pack(0);
  pk.pack(std::string("retcd"));
  pk.pack(0);
  pk.pack(std::string("sdata"));
  pk.pack_array(1);
  pk.pack(int64_t{1767000000000});
  pk.pack(std::string("data"));
  pk.pack_array(2);
  pk.pack(1);
  pk.pack_array(300);
  for (int i = 0; i < 300; ++i) {
    pk.pack_array(6);
    pk.pack(1);
    pk.pack(1000 + i);
    pk.pack(3);
    pk.pack(i * 7);
    pk.pack(i);
    pk.pack(int64_t{1767000000000} + i);
  }
  pk.pack(std::string("items"));
  pk.pack_array(400);
  for (int i = 0; i < 400; ++i) {
    pk.pack_array(5);
    pk.pack(5000 + i);
    pk.pack(1);
    pk.pack(int64_t{8589934592} + i);
    pk.pack_array(1);
    pk.pack_array(2);
    pk.pack(3);
    pk.pack(12.5);
    pk.pack_array(2);
    pk.pack(4000);
    pk.pack(50);
  }
  pk.pack(std::string("sync"));
  pk.pack_array(0);
  return std::string(buffer.data(), buffer.size());
}

void BM_DecodeAnswerIntoEnvelope(benchmark::State& state) {
  const std::string bytes = TwentyKilobyteAnswer();
  MsgPackDocument doc;  // reused, as the link reuses it
  RES_BASE res;
  for (auto _ : state) {
    const bool ok = doc.DecodeFromBytes(std::string_view(bytes)) && RES_BASE::Decode(doc.Root(), {}, res);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(res.Rewards.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeAnswerIntoEnvelope);

// The game's reader alone (no envelope), to show where the time of the decode above goes.
void BM_DocumentDecodeOnly(benchmark::State& state) {
  const std::string bytes = TwentyKilobyteAnswer();
  MsgPackDocument doc;
  for (auto _ : state) benchmark::DoNotOptimize(doc.DecodeFromBytes(std::string_view(bytes)));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DocumentDecodeOnly);

void BM_BareMsgpackUnpack(benchmark::State& state) {
  const std::string bytes = TwentyKilobyteAnswer();
  for (auto _ : state) {
    msgpack::object_handle handle =
        msgpack::unpack(bytes.data(), bytes.size(), nullptr, nullptr, msgpack::unpack_limit(262144, 65536, 1 << 20, 1 << 20, 0, 32));
    benchmark::DoNotOptimize(handle.get().type);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_BareMsgpackUnpack);

}  // namespace

BENCHMARK_MAIN();
