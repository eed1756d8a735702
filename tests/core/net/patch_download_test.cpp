// The patch check and download against the stand-in server: its list and files fetched over
// HTTPS into the data folder, the local list kept in step, a second run fetching nothing, and
// every failure (an unsafe list, a file that is not the listed one, an HTTP error, a stall)
// ending in its outcome with nothing unchecked kept.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "user/util/patch_files.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "server/game_server.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"
#include "user/util/utile_class_loaders.h"
#include "engine/data/asset_pack.h"
#include "engine/data/assets.h"

namespace {

namespace fs = std::filesystem;
using file_data = Utile_Class_Files::file_data;

// Stands in for the game's screens: nothing is drawn, each message is kept, and a test presses a
// box's button by calling the stored closer itself. The calls with empty bodies leave no trace, so
// a test can't assert on them.
class RecordingView : public IWebMngView {
public:
  void ActiveLoading(UIMng_LoadingAction, bool) override {}
  void Init_Loading() override {}
  void OpenMessage(const WebMngMessage& message, std::function<void()> onClose) override {
    opened.push_back(message);
    // Kept in step with opened: closers[i] is the button of the message opened[i].
    closers.push_back(std::move(onClose));
  }
  void GoTitleState() override {}
  void Exit() override { ++exits; }
  std::vector<WebMngMessage> opened;
  std::vector<std::function<void()>> closers;
  int exits = 0;
};

// Replaces a file that is already there. The stream is a temporary, so it is flushed and closed by
// the end of the statement and callers can read or serve the file at once.
void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, so comparing with non-empty contents also fails when
// the file is gone.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A loopback port that takes connections and never answers: a server that has stalled.
class SilentPort {
public:
  // The zeroed address asks for port 0, so the system picks a free one and getsockname reads it
  // back. accept is never called: the kernel completes connections from the listen queue, and the
  // client then waits for a TLS answer that doesn't come. If a step fails, port_ stays 0, which
  // the tests assert against before using the address.
  SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port_ = ntohs(addr.sin_port);
  }
  ~SilentPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string Base() const { return "https://127.0.0.1:" + std::to_string(port_) + "/patch/"; }
  int Port() const { return port_; }

private:
  int fd_ = -1;
  int port_ = 0;
};

// What one download run reported through its callbacks. ended counts files that were completed,
// while finished marks the end of the whole run, which comes after a failure too; a failed first
// file gives one started, one error, ended 0 and finished true.
struct Download {
  std::vector<std::string> started;
  int ended = 0;
  std::vector<uint16_t> errors;
  bool finished = false;
};

class PatchDownload : public ::testing::Test {
protected:
  // Builds a fresh server folder, server, local store and link for each test. The process id and
  // test name in the path keep parallel runs apart, and whatever an earlier run left under that
  // name is removed first.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("bunker_patch_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    cdn_ = dir_ / "cdn";
    data_ = dir_ / "data";
    fs::create_directories(cdn_);
    // The two served files take 3000 and 9 bytes; the size checks further down (3009 in total,
    // 1000 bytes being too little) rest on these lengths.
    WriteFile(cdn_ / "Datas" / "a.bytes", std::string(3000, 'a'));
    WriteFile(cdn_ / "b.bin", "bee bytes");

    bunker_server::ServerOptions o;
    o.db = (dir_ / "players.db").string();
    o.patches = cdn_.string();
    o.keep_alive_seconds = 1;
    std::string error;
    server_ = bunker_server::GameServer::Create(o, &error);
    ASSERT_NE(server_, nullptr) << error;
    ASSERT_TRUE(server_->Start());

    store_ = std::make_unique<Utile_Class_Files>(data_.string(), BuildSettings::Builtin());
    // A fixed 1 TiB of free space keeps the storage check independent of the machine running the
    // test.
    store_->SetFreeSpaceReader([] { return int64_t{1} << 40; });
    WebMngSetup setup;
    setup.serverURL[static_cast<std::size_t>(WebMng::ESERVER::LIVE)] =
        "https://127.0.0.1:" + std::to_string(server_->Port());
    // The server runs on the loopback address with its own certificate, so that certificate is
    // handed to the link as the CA file for its HTTPS requests.
    setup.http.ca_file = server_->CertificatePath();
    // The link is built on the store and the view, so both have to outlive it; web_ is therefore
    // declared after them and reset first in TearDown.
    web_ = std::make_unique<WebMng>(setup, *store_, view_);
    web_->Init();
    web_->SetPatchStore(store_.get());

    // The patch server's address comes with the configuration.
    bool configured = false;
    // The result code is ignored here, because a failed configuration shows up in the address
    // comparison below.
    web_->SEND_REQ_CONFIG([&](int32_t) { configured = true; });
    ASSERT_TRUE(RunUntil([&] { return configured; }));
    base_ = web_->GetCDNURL();
    ASSERT_EQ(base_, "https://127.0.0.1:" + std::to_string(server_->Port()) + "/patch/");
  }
  // The link goes before the server it talks to, and the folder last, once neither is using it.
  // The error_code overload keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    web_.reset();
    server_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Steps the link at unscaled time `now_` (advanced by `tick` a step) until `done` holds.
  bool RunUntil(const std::function<bool()>& done, double tick = 0.0, int maxSteps = 20000) {
    // The limit turns an answer that never comes into a false result instead of a hang. With the
    // default tick of 0 the link's clock stands still, so timeouts measured on it can't fire
    // however slow the machine is.
    for (int i = 0; i < maxSteps; ++i) {
      web_->Step(now_);
      if (done()) return true;
      // Not reached on the step that satisfies done, so now_ is left at the time that step was
      // given; the stall test measures its wait from this.
      now_ += tick;
      // Gives the server and the network real time to work between steps, whatever the link's
      // clock says.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Runs one check to its answer. If none comes, the expectation fails and the caller gets MEMORY
  // with no files, a result that no test here expects.
  std::pair<WebMng::CDN_RESULT, std::vector<file_data>> Check(const std::string& url) {
    std::optional<std::pair<WebMng::CDN_RESULT, std::vector<file_data>>> got;
    web_->CDN_Checker(url, [&](WebMng::CDN_RESULT r, std::vector<file_data> files) {
      EXPECT_FALSE(got.has_value()) << "answered twice";
      got.emplace(r, std::move(files));
    });
    EXPECT_TRUE(RunUntil([&] { return got.has_value(); })) << "the check never answered";
    return got.value_or(std::make_pair(WebMng::CDN_RESULT::MEMORY, std::vector<file_data>{}));
  }

  // Waits for finished rather than for a count of files, as a run that fails ends without
  // completing all of them.
  Download Fetch(const std::string& url, const std::vector<file_data>& files) {
    Download d;
    web_->DownLoad(
        url, files, [&](const file_data& f) { d.started.push_back(f.file); }, [](float) {},
        [&](uint16_t code) { d.errors.push_back(code); }, [&] { ++d.ended; }, [&] { d.finished = true; });
    EXPECT_TRUE(RunUntil([&] { return d.finished; })) << "the download never ended";
    return d;
  }

  // The local list as stored on disk.
  Utile_Class_Files::patch_data StoredList() const {
    // A new reader shares nothing with store_ but the folder, so a change held only in memory
    // would not show here.
    Utile_Class_Files reader(data_.string(), BuildSettings::Builtin());
    return reader.GetLocalCDNData();
  }

  // Puts a handwritten list in the served folder, which the server then gives out instead of one
  // made from its files. This lets a test list wrong checksums, missing files or bad paths.
  void PrepareList(const std::vector<file_data>& entries) {
    Utile_Class_Files::patch_data list;
    list.crcs = entries;
    WriteFile(cdn_ / "patch-list.json", Utile_Class_Files::PatchDataToJson(list));
  }

  static int64_t Crc(const std::string& bytes) {
    // FileCrc32 works on a path, so the bytes pass through a scratch file. It lies outside dir_
    // and so can't turn up among the served or downloaded files.
    const fs::path tmp = fs::temp_directory_path() / ("bunker_crc_" + std::to_string(::getpid()));
    WriteFile(tmp, bytes);
    const int64_t crc = static_cast<int64_t>(*FileCrc32(tmp));
    fs::remove(tmp);
    return crc;
  }

  fs::path dir_, cdn_, data_;
  std::unique_ptr<bunker_server::GameServer> server_;
  std::unique_ptr<Utile_Class_Files> store_;
  RecordingView view_;
  std::unique_ptr<WebMng> web_;
  std::string base_;
  // The link's unscaled time in seconds, moved only by RunUntil and carried on from one call to
  // the next.
  double now_ = 100.0;
};

TEST_F(PatchDownload, DownloadsTheListIntoTheDataFolderAndARerunFetchesNothingNew) {
  auto [result, files] = Check(base_);
  ASSERT_EQ(result, WebMng::CDN_RESULT::COMPLATE);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(web_->Check_DiskSpace(files));
  EXPECT_TRUE(view_.opened.empty());

  const Download d = Fetch(base_, files);
  EXPECT_TRUE(d.errors.empty());
  // One call for each completed file, not one for the run.
  EXPECT_EQ(d.ended, 2);
  // Files start in list order, and the callback's entry has the bare name apart from its folder.
  EXPECT_EQ(d.started, (std::vector<std::string>{"a.bytes", "b.bin"}));
  EXPECT_EQ(ReadFile(data_ / "Datas" / "a.bytes"), std::string(3000, 'a'));
  EXPECT_EQ(ReadFile(data_ / "b.bin"), "bee bytes");
  const Utile_Class_Files::patch_data stored = StoredList();
  ASSERT_EQ(stored.crcs.size(), 2u);
  EXPECT_EQ(stored.crcs[0], file_data("Datas", "a.bytes", Crc(std::string(3000, 'a')), 3000));
  EXPECT_EQ(stored.crcs[1], file_data("", "b.bin", Crc("bee bytes"), 9));
  EXPECT_EQ(stored.size, 3009);

  // Everything current: nothing to fetch.
  EXPECT_TRUE(Check(base_).second.empty());

  // A changed file is fetched again; a file the server dropped goes from the device and the list.
  WriteFile(cdn_ / "b.bin", "new bee bytes");
  fs::remove(cdn_ / "Datas" / "a.bytes");
  auto [again, changed] = Check(base_);
  ASSERT_EQ(again, WebMng::CDN_RESULT::COMPLATE);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].file, "b.bin");
  // The check itself removes the dropped file and its entry: no download has run since the server
  // lost it.
  EXPECT_FALSE(fs::exists(data_ / "Datas" / "a.bytes"));
  ASSERT_EQ(StoredList().crcs.size(), 1u);
  EXPECT_EQ(StoredList().crcs[0].file, "b.bin");

  // A local file of the listed checksum but another length is fetched again.
  EXPECT_TRUE(Fetch(base_, changed).errors.empty());
  // The recorded checksum still matches the list; only the length on disk, 3 bytes against the
  // listed 13, tells that the file is damaged.
  WriteFile(data_ / "b.bin", "cut");
  ASSERT_EQ(Check(base_).second.size(), 1u);
}

TEST_F(PatchDownload, ListNamingAPathOutsideTheDataFolderIsRefusedWhole) {
  // A file the device holds and the bad list lacks: an accepted list would delete it.
  WriteFile(data_ / "keep.txt", "mine");
  store_->GetLocalCDNData().crcs = {file_data("", "keep.txt", Crc("mine"), 4)};
  ASSERT_TRUE(store_->SaveLocalCDNData().ok);
  // Each pair is a folder and a file name. They cover climbing out directly, climbing out after a
  // valid folder (Datas/../.. ends one level above the data folder), an absolute path, a Windows
  // drive, a backslash as separator, and dots in the file name itself.
  const char* bad[][2] = {{"..", "escape"}, {"Datas/../..", "escape"}, {"/tmp", "abs"},
                          {"C:", "drive"},  {"Datas\\..", "back"},     {"", ".."}};
  for (const auto& b : bad) {
    SCOPED_TRACE(std::string(b[0]) + " / " + b[1]);
    // The first entry is valid on purpose: an empty result then proves that the whole list was
    // refused, not just the bad entry skipped.
    PrepareList({file_data("", "b.bin", Crc("bee bytes"), 9), file_data(b[0], b[1], 1, 1)});
    auto [result, files] = Check(base_);
    EXPECT_EQ(result, WebMng::CDN_RESULT::HTTP_ERROR);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(ReadFile(data_ / "keep.txt"), "mine");
    EXPECT_EQ(StoredList().crcs.size(), 1u);
  }
  // A list that is not the enciphered JSON of a list (here a plain file under that name) and a
  // list that is not there at all are refused the same way, and nothing local goes.
  WriteFile(cdn_ / "Datas" / Utile_Class_Files::GetPatchFileName(), "{\"crcs\":[]}");
  EXPECT_EQ(Check(base_ + "Datas/").first, WebMng::CDN_RESULT::HTTP_ERROR);
  EXPECT_EQ(Check(base_ + "Nowhere/").first, WebMng::CDN_RESULT::HTTP_ERROR);
  EXPECT_EQ(ReadFile(data_ / "keep.txt"), "mine");
  // Given such a name directly, the download refuses it as a processing error.
  const Download d = Fetch(base_, {file_data("..", "escape", 1, 1)});
  EXPECT_EQ(d.errors, (std::vector<uint16_t>{EStateError::ERROR_DATA_PROCESS}));
  // From the data folder, ../escape would land directly in dir_.
  EXPECT_FALSE(fs::exists(dir_ / "escape"));
}

TEST_F(PatchDownload, FileThatIsNotTheListedOneIsTheProcessingErrorAndIsNotKept) {
  const int64_t crc = Crc("bee bytes");
  struct Case {
    file_data entry;
    uint16_t code;
  } cases[] = {
      {file_data("", "b.bin", crc ^ 1, 9), EStateError::ERROR_DATA_PROCESS},       // checksum
      {file_data("", "b.bin", crc, 10), EStateError::ERROR_DATA_PROCESS},          // length
      {file_data("", "missing.bin", 0, 1), EStateError::ERROR_SERVER_EXCEPTION},  // 404
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.file + " " + std::to_string(c.entry.size));
    // The faulty entry comes first and a good one follows, so a run that carried on after the
    // failure would show a second start and an ended count of 1.
    PrepareList({c.entry, file_data("Datas", "a.bytes", Crc(std::string(3000, 'a')), 3000)});
    auto [result, files] = Check(base_);
    ASSERT_EQ(result, WebMng::CDN_RESULT::COMPLATE);
    // Both files are wanted in every round, since no earlier round kept either of them.
    ASSERT_EQ(files.size(), 2u);
    const Download d = Fetch(base_, files);
    EXPECT_EQ(d.errors, (std::vector<uint16_t>{c.code}));
    EXPECT_EQ(d.ended, 0);
    EXPECT_EQ(d.started.size(), 1u) << "the run stops at the first failure";
    EXPECT_FALSE(fs::exists(data_ / c.entry.file));
    EXPECT_TRUE(StoredList().crcs.empty()) << "nothing unchecked is recorded";
  }
}

TEST_F(PatchDownload, StalledListOrFileTimesOutAfterTwentySecondsOfNoProgress) {
  SilentPort silent;
  ASSERT_GT(silent.Port(), 0);
  std::optional<WebMng::CDN_RESULT> result;
  web_->CDN_Checker(silent.Base(), [&](WebMng::CDN_RESULT r, std::vector<file_data>) { result = r; });
  const double start = now_;
  // Time moves a second a step: nothing for 19 s, the failure at 20 s.
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }, 1.0, 40));
  EXPECT_EQ(*result, WebMng::CDN_RESULT::HTTP_ERROR);
  EXPECT_GE(now_ - start, WebMng::kPatchWait);
  // One tick of slack, as time moves in whole seconds here.
  EXPECT_LE(now_ - start, WebMng::kPatchWait + 1.0);

  Download d;
  web_->DownLoad(
      silent.Base(), {file_data("", "b.bin", 1, 9)}, [&](const file_data&) {}, [](float) {},
      [&](uint16_t code) { d.errors.push_back(code); }, [&] { ++d.ended; }, [&] { d.finished = true; });
  ASSERT_TRUE(RunUntil([&] { return d.finished; }, 1.0, 40));
  // The same stall is reported differently by the two paths: a check gives HTTP_ERROR, a download
  // gives ERROR_TIMEOUT.
  EXPECT_EQ(d.errors, (std::vector<uint16_t>{EStateError::ERROR_TIMEOUT}));
  EXPECT_FALSE(web_->IsPatchBusy());
}

TEST_F(PatchDownload, ALinkResetDropsTheRunningCheckAndDownloadUnanswered) {
  SilentPort silent;
  ASSERT_GT(silent.Port(), 0);
  int answers = 0;
  web_->CDN_Checker(silent.Base(), [&](WebMng::CDN_RESULT, std::vector<file_data>) { ++answers; });
  web_->DownLoad(
      silent.Base(), {file_data("", "b.bin", 1, 9)}, [](const file_data&) {}, [](float) {},
      [&](uint16_t) { ++answers; }, [&] { ++answers; }, [&] { ++answers; });
  // Twenty steps with the clock held still: the requests get under way but can't time out.
  RunUntil([] { return false; }, 0.0, 20);
  ASSERT_TRUE(web_->IsPatchBusy());
  web_->Init();
  EXPECT_FALSE(web_->IsPatchBusy());
  // Thirty seconds is past the stall limit, so a check or download that had survived the reset
  // would fail now and be counted.
  RunUntil([] { return false; }, 1.0, 30);
  EXPECT_EQ(answers, 0);
  // The next session's check runs.
  bool configured = false;
  // The earlier configuration belonged to the session before the reset, so it is requested again
  // before its patch address is used.
  web_->SEND_REQ_CONFIG([&](int32_t) { configured = true; });
  ASSERT_TRUE(RunUntil([&] { return configured; }));
  EXPECT_EQ(Check(web_->GetCDNURL()).first, WebMng::CDN_RESULT::COMPLATE);
}

TEST_F(PatchDownload, TooLittleStorageOpensTheStorageBoxWhoseButtonEndsTheApp) {
  // 1000 bytes are fewer than the 3009 the two files need.
  store_->SetFreeSpaceReader([] { return int64_t{1000}; });
  auto [result, files] = Check(base_);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_FALSE(web_->Check_DiskSpace(files));
  ASSERT_EQ(view_.opened.size(), 1u);
  EXPECT_EQ(view_.opened[0].stringId, 96);
  EXPECT_FALSE(view_.opened[0].arg.empty());
  EXPECT_FALSE(view_.opened[0].arg2.empty());
  ASSERT_TRUE(view_.closers[0]);
  // Calling the closer is the press of the box's button.
  view_.closers[0]();
  EXPECT_EQ(view_.exits, 1);
}

}  // namespace

TEST_F(PatchDownload, AFileANewerListDropsHasItsLoadedAssetReleasedBeforeItGoes) {
  // A pack of assets among the patch files, downloaded and opened as the game opens it.
  const std::string hero = "hero bytes";
  fs::create_directories(cdn_ / "Packs");
  ASSERT_TRUE(engine::AssetPack::WriteFile(cdn_ / "Packs" / "heroes", {{"hero.txt", engine::AssetBytes(hero.begin(), hero.end())}}));
  auto [result, files] = Check(base_);
  ASSERT_EQ(result, WebMng::CDN_RESULT::COMPLATE);
  ASSERT_EQ(files.size(), 3u);
  ASSERT_TRUE(Fetch(base_, files).errors.empty());
  // The second folder is never filled by the test, so hero.txt can only be found through the
  // downloaded pack.
  engine::Assets assets(engine::AssetsConfig{data_.string(), (dir_ / "builtin").string()});
  ASSERT_NE(assets.OpenPack("Packs/heroes"), nullptr);
  // Find is called without a pack name, so the pack has to be among those searched.
  assets.AddSearchPack("Packs/heroes");
  ASSERT_TRUE(assets.Find("hero.txt").has_value());
  std::vector<std::string> released;
  // The callback refers to locals of this test, so no check may run after the body ends; TearDown
  // only destroys the link. The path it receives is relative to the data folder, the same string
  // the pack was opened with.
  web_->SetAssetUnload([&](const std::string& relative) {
    released.push_back(relative);
    EXPECT_TRUE(fs::exists(data_ / relative)) << "released while its file is still there";
    Utile_Class_Loaders::UnloadAsset(assets, relative);
    assets.RemoveSearchPack(relative);
  });

  // A list without it: its asset is released, then its file and entry go; the rest stay loaded.
  fs::remove(cdn_ / "Packs" / "heroes");
  ASSERT_EQ(Check(base_).first, WebMng::CDN_RESULT::COMPLATE);
  EXPECT_EQ(released, (std::vector<std::string>{"Packs/heroes"}));
  EXPECT_FALSE(assets.IsPackOpen("Packs/heroes"));
  EXPECT_FALSE(assets.Find("hero.txt").has_value());
  EXPECT_FALSE(fs::exists(data_ / "Packs" / "heroes"));
  // The entries of a.bytes and b.bin remain.
  EXPECT_EQ(StoredList().crcs.size(), 2u);

  // A list that still names every file releases nothing.
  released.clear();
  Check(base_);
  EXPECT_TRUE(released.empty());
}
