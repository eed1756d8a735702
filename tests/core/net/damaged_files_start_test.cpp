// The whole game against the stand-in server run in-process, started a second time on the data
// folder of a first start after one of its files was damaged: the stored settings, the protected
// store, the pack list, a table file or a template in the data folder, each empty, cut short,
// random, Base64 of garbage or over its cap. The game reaches the lobby as the same player with a
// log line naming the file; with both copies of the protected store gone it shows the login with a
// word to the player. The server keeps the player's account either way.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/managers/web_start_link.h"
#include "core/net/account_mng.h"
#include "engine/crypto/base64.h"
#include "engine/data/settings.h"
#include "engine/data/templates.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tables/table_source.h"
#include "tests/engine/data/temp_dir.h"
#include "tests/ui/game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "user/user_info.h"
#include "user/util/build_settings.h"
#include "user/util/patch_files.h"
#include "user/util/utile_class_files.h"
#include "tests/engine/log_lines.h"

namespace {

using State = MainMng::State;

enum class File { Settings, ProtectedStore, BothProtectedCopies, PackList, Table, Template };
enum class Damage { Empty, CutShort, Random, Base64OfGarbage, OverTheCap };

constexpr File kFiles[] = {File::Settings, File::ProtectedStore, File::BothProtectedCopies,
                           File::PackList, File::Table,          File::Template};
constexpr Damage kDamages[] = {Damage::Empty, Damage::CutShort, Damage::Random, Damage::Base64OfGarbage,
                               Damage::OverTheCap};

const char* Name(File f) {
  switch (f) {
    case File::Settings: return "Settings";
    case File::ProtectedStore: return "ProtectedStore";
    case File::BothProtectedCopies: return "BothProtectedCopies";
    case File::PackList: return "PackList";
    case File::Table: return "Table";
    case File::Template: return "Template";
  }
  return "?";
}
const char* Name(Damage d) {
  switch (d) {
    case Damage::Empty: return "Empty";
    case Damage::CutShort: return "CutShort";
    case Damage::Random: return "Random";
    case Damage::Base64OfGarbage: return "Base64OfGarbage";
    case Damage::OverTheCap: return "OverTheCap";
  }
  return "?";
}

std::string Random(std::size_t n) {
  std::string out;
  unsigned seed = 1234;
  for (std::size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    out.push_back(static_cast<char>(seed >> 16));
  }
  return out;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The damaged form of a whole file; over the cap keeps the whole content and only adds size.
std::string Damaged(Damage d, const std::string& whole, std::uint64_t cap) {
  switch (d) {
    case Damage::Empty: return {};
    case Damage::CutShort: return whole.substr(0, whole.size() / 2);
    case Damage::Random: return Random(whole.size() + 7);
    case Damage::Base64OfGarbage: return engine::crypto::Base64::Encode(engine::crypto::AsBytes(Random(whole.size())));
    case Damage::OverTheCap: return whole + std::string(cap + 1 - std::min<std::uint64_t>(cap, whole.size()), ' ');
  }
  return whole;
}

class DamagedFiles : public ::testing::TestWithParam<std::tuple<File, Damage>> {
protected:
  void SetUp() override {
    bunker_server::ServerOptions o;
    o.db = (dir.Path() / "server" / "players.db").string();
    std::filesystem::create_directories(dir.Path() / "server");
    o.tables = std::string(BUNKER_BINARY_DIR) + "/res";
    o.keep_alive_seconds = 1;
    std::string error;
    server = bunker_server::GameServer::Create(o, &error);
    ASSERT_NE(server, nullptr) << error;
    ASSERT_TRUE(server->Start());

    // The first start: terms, guest, lobby.
    StartGame();
    ASSERT_TRUE(StepUntil([&] { return game->Ui().IS_PopupUI(PopupName::Terms_of_Use); }));
    Tap("UIMng/Popup/Terms_of_Use/Frame/BtnAll");
    Tap("UIMng/MsgBox/Msg_Notice/Frame/BtnOK");
    Tap("UIMng/Popup/Terms_of_Use/Frame/BtnStart");
    Tap("UIMng/Popup/Login/Frame/Btns/Guest");
    Tap("UIMng/MsgBox/Msg_Login_Guest/Frame/BtnYes");
    Tap("UIMng/Popup/Tap_To_Start/BtnTap");
    ASSERT_TRUE(StepUntil([&] { return game->Main().IS_State(State::PLAY); })) << "the first start never reached the lobby";
    userNo = game->Main().GetUserInfo()->UserNo;
    guestId = game->Main().GetSecureStore()->GetString(AccountMng::GUEST_ID_KEY);
    ASSERT_GT(userNo, 0);
    ASSERT_FALSE(guestId.empty());
    game.reset();

    // Files a patch would have left: a pack list, a table and a template in the data folder.
    const Utile_Class_Files files{{}, BuildSettings::Builtin()};
    Write(data / Utile_Class_Files::GetPatchFileName(),
          files.GetFileEncodingProc(Utile_Class_Files::PatchDataToJson(Utile_Class_Files::patch_data{})));
    const std::string res = std::string(BUNKER_BINARY_DIR) + "/res";
    const std::filesystem::path builtinTable = Utile_Class_Files::Get_FileFullName(res, "Datas/NameFilter", ".bytes");
    ASSERT_TRUE(std::filesystem::exists(builtinTable)) << builtinTable;
    tableFile = Utile_Class_Files::Get_FileFullName(data.string(), "Datas/NameFilter", ".bytes");
    Write(tableFile, Read(builtinTable));
    Write(data / "templates/UIMng.json", Read(res + "/templates/UIMng.json"));
  }
  void TearDown() override {
    game.reset();
    server.reset();
  }

  void StartGame() {
    bunker_test::FixtureOptions options;
    options.returningPlayer = false;
    options.dataDir = data;
    options.startLink = std::make_shared<WebStartLink>();
    options.serverUrl = "https://127.0.0.1:" + std::to_string(server->Port());
    options.serverCaFile = server->CertificatePath();
    game = std::make_unique<bunker_test::GameFixture>(options);
    ASSERT_NE(game->main, nullptr);
  }
  // Steps frames at about real pace, so that a request's time limit means real seconds.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 20000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      game->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  void Tap(const std::string& path) {
    const bool inBox = path.rfind("UIMng/MsgBox/", 0) == 0;
    ASSERT_TRUE(StepUntil([&] {
      const PopupBase* top = inBox ? game->Ui().GetMsgBox() : game->Ui().GetLastPopup();
      return game->ui->IsInputEnabled() && game->engine.Find(path) != nullptr && (top == nullptr || top->IsStart());
    })) << path;
    ASSERT_TRUE(game->ui->Click(path));
    game->StepFrames(2);
  }
  // The files one row damages, with the cap of their reader.
  std::vector<std::pair<std::filesystem::path, std::uint64_t>> Targets(File f) const {
    switch (f) {
      case File::Settings: return {{data / "settings.dat", engine::kMaxSettingsFileBytes}};
      case File::ProtectedStore: return {{data / "secure.dat", engine::kMaxSettingsFileBytes}};
      case File::BothProtectedCopies:
        return {{data / "secure.dat", engine::kMaxSettingsFileBytes},
                {data / "secure.dat.prev", engine::kMaxSettingsFileBytes}};
      case File::PackList: return {{data / Utile_Class_Files::GetPatchFileName(), kMaxPatchListBytes}};
      case File::Table: return {{tableFile, kMaxTableFileBytes}};
      case File::Template: return {{data / "templates/UIMng.json", engine::kMaxTemplateFileBytes}};
    }
    return {};
  }

  engine::test::TempDir dir;
  std::filesystem::path data = dir.Path() / "data";
  std::filesystem::path tableFile;
  std::unique_ptr<bunker_server::GameServer> server;
  std::unique_ptr<bunker_test::GameFixture> game;
  int64_t userNo = 0;
  std::string guestId;
};

TEST_P(DamagedFiles, TheNextStartReachesTheLobbyAsTheSamePlayerOrAsksWithAWord) {
  const auto [file, damage] = GetParam();
  for (const auto& [target, cap] : Targets(file)) Write(target, Damaged(damage, Read(target), cap));
  LogLines log;
  StartGame();
  if (file == File::BothProtectedCopies) {
    // The login shows, with a notice over it; no new guest is made without the player.
    ASSERT_TRUE(StepUntil([&] { return game->Ui().IS_PopupUI(PopupName::Login); })) << log.All();
    ASSERT_TRUE(StepUntil([&] { return game->Ui().GetMsgBox() != nullptr; }));
    EXPECT_EQ(game->Ui().GetMsgBox()->GetPopupName(), PopupName::Msg_Notice);
    EXPECT_NE(game->Ui().GetMsgBox()->GetMsgText().find("could not be read"), std::string::npos)
        << game->Ui().GetMsgBox()->GetMsgText();
    EXPECT_EQ(game->Main().GetSecureStore()->GetString(AccountMng::GUEST_ID_KEY), "");
    EXPECT_NE(log.All().find("guest id of this install was lost"), std::string::npos) << log.All();
    EXPECT_EQ(log.All().find(guestId), std::string::npos) << "the secret never reaches the log";
  } else {
    Tap("UIMng/Popup/Tap_To_Start/BtnTap");
    ASSERT_TRUE(StepUntil([&] { return game->Main().IS_State(State::PLAY); })) << "never reached the lobby\n"
                                                                               << log.All();
    EXPECT_EQ(game->Main().GetUserInfo()->UserNo, userNo) << "the same player";
    EXPECT_EQ(game->Main().GetSecureStore()->GetString(AccountMng::GUEST_ID_KEY), guestId);
    // Tables are named by their plain path in the log, the rest by their file.
    const std::string named = file == File::Table ? "Datas/NameFilter" : Targets(file)[0].first.filename().string();
    EXPECT_NE(log.All().find(named), std::string::npos) << "a log line names " << named << "\n" << log.All();
  }
  // The server still knows the player by the same guest id.
  EXPECT_EQ(server->Rules().Store().FindAccount(bunker_server::account_kind::kGuest, guestId), userNo);
}

INSTANTIATE_TEST_SUITE_P(EachFileAndDamage, DamagedFiles,
                         ::testing::Combine(::testing::ValuesIn(kFiles), ::testing::ValuesIn(kDamages)),
                         [](const auto& info) {
                           return std::string(Name(std::get<0>(info.param))) + "_" + Name(std::get<1>(info.param));
                         });

}  // namespace
