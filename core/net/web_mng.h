#pragma once
// The server link: one queue, one request in flight, stepped once per frame on the main thread.
// A request is its record enciphered into the form field "q" of an HTTPS POST; its answer is a
// MessagePack envelope whose failures (transport, bans, return codes, unreadable bodies) are
// handled here once, so answer handlers see only answers they can use.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/net/request_data.h"
#include "core/net/web_config.h"
#include "core/net/res_base.h"
#include "core/net/web_mng_view.h"
#include "tables/table_enums_content.h"
#include "tables/table_enums_items.h"
#include "engine/net/http.h"
#include "user/util/utile_class_files.h"

class UItem;
class UItem_Equip;
class UMission;
class Event_LuckyDraw;
class UserInfo;
namespace engine {
class Random;
}
enum class TutoKind : int32_t;
struct BuildSettings;

/// Wiring of the link: where requests go and what they need of the device.
struct WebMngSetup {
  /// Base addresses per `ESERVER` (no trailing slash); empty entries are never used.
  std::array<std::string, 4> serverURL;
  /// HTTP client settings (the trusted certificate file among them).
  engine::net::HttpSettings http;
  /// Operating-system description and version text written into every record.
  std::string osDescription = "Linux";
  std::string appVersion = "0.1";
  /// Client version code and store (1 Apple, 2 Google) for the live/sandbox choice.
  int64_t clientVersionCode = 1;
  int32_t market = 2;

  /// Addresses from the build settings: DEV, SANDBOX, LIVE; BETA has none.
  static WebMngSetup FromBuild(const BuildSettings& settings);
};

/// The request queue and transport of the server link.
class WebMng {
public:
  /// Server modes.
  enum class ESERVER : int32_t { DEV = 0, SANDBOX = 1, LIVE = 2, BETA = 3 };
  /// The configuration keys.
  using Config = WebConfig;
  /// Answer handler of one request.
  using AnswerHandler = std::function<void(RES_BASE&)>;
  /// Seconds a request may take, counted in unscaled time from its send.
  static constexpr double WAIT_TIME = 20.0;

  /// A link with `setup`; `files` enciphers records (key slot 0); `view` shows indicators and
  /// messages. Both must outlive the link.
  WebMng(WebMngSetup setup, const Utile_Class_Files& files, IWebMngView& view);
  ~WebMng();

  /// Resets the link: flags cleared, live server, queue emptied without handlers.
  void Init();
  /// Queues a request; nothing is sent from inside this call.
  void SendPost(RequestData sendData, bool ViewConFrame, AnswerHandler CB, ResultCodeMaker maker = {});
  /// SendPost with the loading indicator.
  void SendPost(RequestData sendData, AnswerHandler CB, ResultCodeMaker maker = {}) {
    SendPost(std::move(sendData), true, std::move(CB), std::move(maker));
  }
  /// One frame of the link at unscaled time `now` (seconds): polls the transfer and moves on.
  void Step(double now);

  /// True while requests wait or one is in flight.
  bool IsNetConnect() const { return !Posts.empty() || isNet; }
  /// True while a blocking message is open.
  bool IsNetErrorPopup() const { return isNetErrorPopup; }
  /// Sets `isNetErrorPopup`.
  void SetError(bool IsError) { isNetErrorPopup = IsError; }
  /// The current server mode.
  ESERVER GetServerMode() const { return ServerMode; }
  /// Chooses the sandbox when this client is newer than the live version; true for live.
  bool CheckServer();
  /// True when the sandbox should be used (see CheckServer).
  bool GetCheckCode() const;
  /// The last server time, milliseconds.
  int64_t ServerTime() const { return serverTime_; }
  /// The HTTP client (tests set its reachability).
  engine::net::Http& GetHttp() { return *http_; }
  /// The player state the answers are written into (may be null: handlers then only report).
  /// With a player bound, sign-in, user read, stage info, stage start (energy spent), stage end
  /// (the server's items applied, the clear recorded) and star claims update it before their
  /// callbacks run.
  void SetUser(UserInfo* user) { user_ = user; }
  UserInfo* GetUser() const { return user_; }
  /// Told the server time (milliseconds) of every decoded answer.
  void SetServerClock(std::function<void(int64_t)> clock) { serverClock_ = std::move(clock); }

  /// What the daily reset check reads of the game.
  struct ResetClock {
    std::function<bool()> inPlay;                ///< the top state is the lobby (PLAY)
    std::function<int64_t()> latestReset;        ///< the latest daily reset at or before server now, ms
    std::function<int64_t()> now;                ///< server now, ms
    std::function<void(int32_t hour)> setResetHour;  ///< takes the configured reset hour (UTC)
  };
  /// Wires the daily reset check (without it the check never fires).
  void SetResetClock(ResetClock clock) { resetClock_ = std::move(clock); }
  /// The daily reset check. With a sign-in record it restarts the reset clock; with none, in the
  /// lobby state, once a daily reset has passed since the last sign-in it stops the link and opens
  /// the box whose button resets the link and goes to the title. True in that case: the caller
  /// must not go on.
  bool CheckServerResetTime(const RequestData* sendData = nullptr);

  /// Messages: state, plain box, return code, a handler's result code; return to the title.
  void StartStateMsg(uint16_t ushStateCode);
  void StartMessageBox(int32_t stringId, std::string arg, std::function<void()> cloaseCB);
  void Start_retcd_Msg(int32_t code);
  void StartResultCodeMsg(int32_t errorcode, std::function<void()> cloaseCB);
  void GoTitle();
  /// Rewards a claim granted: credited and shown in the reward list by the top manager when it
  /// runs for this link's player, else credited to the player alone.
  void ViewRewards(const std::vector<RewardInfo>& rewards);

  // --- Patch download (web_mng_patch.cpp) -----------------------------------------------------
  /// Outcomes of the patch check.
  enum class CDN_RESULT : int32_t { MEMORY = -3, NET_ERROR = -2, HTTP_ERROR = -1, COMPLATE = 0, DOWN_START = 1 };
  using file_data = Utile_Class_Files::file_data;
  /// Free space kept beyond the patch files themselves, bytes (500 MiB).
  static constexpr int64_t kDiskSpaceMargin = 524'288'000;
  /// Seconds a download may go without progress, and the patch list's whole time.
  static constexpr double kPatchWait = 20.0;

  /// The data folder whose local patch list and files the download keeps (must outlive the link).
  void SetPatchStore(Utile_Class_Files* store) { patchStore_ = store; }
  /// Told true when a download run starts and false when it ends (screen sleep, sound pool).
  void SetPatchHook(std::function<void(bool running)> hook) { patchHook_ = std::move(hook); }
  /// Releases the asset loaded from a patch file (its path relative to the data folder) before a
  /// newer patch list that no longer names the file has it deleted.
  void SetAssetUnload(std::function<void(const std::string& relative)> unload) { assetUnload_ = std::move(unload); }
  /// The patch server's base address (configuration `GOOGLE_CDN_URL`); empty: no patches.
  std::string GetCDNURL() const;
  /// The local place of a patch entry under the data folder; empty for a name that would leave it.
  std::string CDN_FilePath(const file_data& data) const;
  /// Fetches the patch list at `url` (20 s at most) and answers once, from a later Step: COMPLATE
  /// with the entries to download (local files no longer listed are deleted first), or HTTP_ERROR
  /// with none when the list cannot be fetched, read, or names a path outside the data folder.
  void CDN_Checker(std::string url, std::function<void(CDN_RESULT, std::vector<file_data>)> action);
  /// True when `files` fit with the margin; otherwise opens the storage box (its button ends the
  /// app) and gives false.
  bool Check_DiskSpace(const std::vector<file_data>& files);
  /// Downloads `files` from `URL` in order, each checked against its size and checksum before the
  /// local list takes it. `startCB` before each file, `actionProgress` while it loads, `EndCB`
  /// after each file that arrived, `ErrorCB` once on the first failure (405 connection, 0 HTTP
  /// status, 1 processing or mismatch, 504 no progress for 20 s); `finished` once at the end.
  void DownLoad(std::string URL, std::vector<file_data> files, std::function<void(const file_data&)> startCB,
                std::function<void(float)> actionProgress, std::function<void(uint16_t)> ErrorCB,
                std::function<void()> EndCB, std::function<void()> finished = {});
  /// Ends a download run: the local list read again, packs back on.
  void EndDownLoad();
  /// True while a patch check or a download runs.
  bool IsPatchBusy() const { return patchCheck_ != nullptr || patchDown_ != nullptr; }

  // --- Requests (web_mng_requests.cpp) -------------------------------------------------------
  /// The key issued at sign-in, carried by every later record.
  std::string SKEY;
  /// The configuration values of the last "conf" answer, by the key's own name (`WebConfig`).
  std::map<std::string, std::string> WEB_CONFIG;
  /// Stores a configuration value, replacing an earlier one; `None` is ignored.
  void SetConfig(WebConfig key, std::string value);
  /// The stored text, or the empty text when the key is absent.
  std::string GetConfigValue(WebConfig key) const;
  /// The stored value read as a number or a switch; 0 or false when absent or unreadable.
  int32_t GetConfigValue_int(WebConfig key) const;
  int64_t GetConfigValue_long(WebConfig key) const;
  float GetConfigValue_float(WebConfig key) const;
  bool GetConfigValue_bool(WebConfig key) const;
  /// The stored reward list ("type|index|count|..."); nothing at all when the key is absent.
  std::optional<std::vector<RewardInfo>> GetConfigValue_Rewards(WebConfig key) const;
  /// Server time of the last sign-in, milliseconds.
  int64_t authtime = 0;

  /// A record for `api`/`mode` with the current key.
  RequestData MakeRequest(std::string api, std::string_view mode) const { return {std::move(api), mode, SKEY}; }

  /// The configuration ("user.php", "conf"); CB(0) when the values are in place.
  void SEND_REQ_CONFIG(std::function<void(int32_t)> CB);
  /// Facts of a sign-in.
  struct AuthInfo {
    std::string accountId;   ///< the provider's account id (guest: the install's random id)
    std::string udid;        ///< device identifier
    int32_t accState = 0;    ///< sign-in kind
    std::string nation;      ///< nation code
    int32_t market = 2;      ///< store
    std::string language;    ///< language code
    std::string pushToken;   ///< push-message token
    int32_t agree = 0;       ///< terms agreement flag
    std::string idToken;     ///< the provider's id token, proof of the account (sent last)
  };
  /// What a sign-in answer gives.
  struct AuthResult {
    int64_t UserNo = 0;
    std::string CSID;
  };
  /// Sign-in ("userauth"); CB(0, result) on success.
  void SEND_REQ_AUTH(const AuthInfo& info, std::function<void(int32_t, const AuthResult&)> CB);
  /// Full player read ("playinfo"); `read` gets the answer's data array and reports success.
  void SEND_REQ_USER_INFO(int64_t userNo, std::function<bool(const MsgPackNode&)> read,
                          std::function<void(int32_t)> CB, bool ViewConFrame = true);
  /// Account deletion ("deleteaccount"); CB with the result code (a failure also shows its message).
  void SEND_REQ_DELETE_ACCOUNT(int64_t userNo, std::string_view csid, std::function<void(int32_t)> CB);
  /// Stage progress ("stageinfo"); `read` gets data[0] and data[1].
  void SEND_REQ_STAGE_INFO(int64_t userNo, std::function<bool(const MsgPackNode&, const MsgPackNode&)> read,
                           std::function<void(int32_t)> CB, bool ViewConFrame = true);
  /// Patrol state ("patrol"), read into the player's patrol times; CB(0), or CB(-1) when the
  /// answer does not read. A locked patrol sends nothing and answers 0 at once.
  void SEND_REQ_PATROL_INFO(std::function<void(int32_t)> CB, bool isInit = false);
  /// The energy shop's supply list ("energysupply"), read into the player: CB(0), CB(-1) when
  /// the answer does not read (the list stays as it was), or CB(code) after its message.
  void SEND_REQ_ENERGYSHOP_INFO(std::function<void(int32_t)> CB);
  /// Claims supply `idx` of the player's list by its key time ("energysupplyreceive"); the
  /// granted energy is credited and the list read again, and CB hears that read. Nothing to
  /// claim also reads the list again, without a message; another refusal shows its message and
  /// CB is not called.
  void SEND_REQ_ENERGYSHP_SUPPLY(int idx, std::function<void(int32_t)> CB);
  /// The same for every ready supply (key time 0).
  void SEND_REQ_ENERGYSHP_SUPPLY_ALL(std::function<void(int32_t)> CB);
  /// The buy records ("shop"), read into the player whole: CB(0), or CB(-1) when they do not
  /// read (the records stay as they were).
  void SEND_REQ_SHOP_BUYINFO(std::function<void(int32_t)> CB, bool ViewConframe = true);
  /// Buy of one shop row ("shopbuy"; pick only when above 0). Done: the buy is booked and paid,
  /// the granted items credited, CB(0). Records out of date: they are read again, CB with the
  /// code and its message. Any other refusal: its message, and CB is not called.
  void SEND_REQ_SHOP_BUY(int32_t shopIdx, bool ViewConframe, std::function<void(int32_t)> CB, int32_t pick);
  /// Multi-buy of draw rows ("shopgbuy"), [row, count] in order: each booked and paid, the prizes
  /// credited, CB(0, prizes); a refusal shows its message and CB is not called.
  void SEND_REQ_SHOP_MULTIBUY(const std::vector<std::pair<int32_t, int32_t>>& buyinfos,
                              std::function<void(int32_t, const std::vector<RewardInfo>&)> CB);
  /// The product ids of the store rows ("pidlist"), added to the player's: CB(0), or the code.
  void SEND_REQ_SHOP_PIDINFO(std::function<void(int32_t)> CB);
  /// A time-deal window ("user.php" "timedealtrigger"): the row, its start and end and the rest
  /// flag of `values` (the values themselves stay on the client). Done: the player's record takes
  /// the window and the values, CB(0); a refusal changes nothing and calls nothing.
  void SEND_REQ_TIMEDEAL_INFO(int32_t shopIdx, int64_t startTime, int64_t endTime, const std::vector<int32_t>& values,
                              std::function<void(int32_t)> CB);
  /// A time-deal request is waiting for its answer (or is queued).
  bool IsTimeDealSending() const { return *timeDealCounter_ > 0; }
  /// Stage start ("stagestart"); CB(code, stage key).
  void SEND_REQ_STAGE_START(int64_t userNo, int32_t content, int32_t stageIdx, int32_t energy,
                            const std::vector<int32_t>& dungeonBuffs, std::function<void(int32_t, const std::string&)> CB);
  /// Facts of a stage end.
  struct StageEnd {
    int32_t content = 0, stageIdx = 0, starCnt = 0, round = 0;
    std::string stageKey;
    bool IsAds = false;
    /// Kept on the client: the stage was won, and the loss counts as a failed game.
    bool isWin = false, isFailGame = false;
    float rate = 0, runTime = 0;
    std::vector<RewardInfo> rewards;               ///< the client's view, a consistency check
    std::vector<std::pair<int32_t, int32_t>> selectCards;  ///< (card, times picked)
    int64_t killTotal = 0;
    /// A horde run: the level reached, every wave passed, the kills by grade (normal, elite,
    /// boss) and the score.
    int32_t dungeonLv = 0;
    bool dungeonAllWaves = false;
    std::array<int32_t, 3> kills{0, 0, 0};
    int64_t dungeonScore = 0;
  };
  /// Stage end ("stageend"); CB with the server's granted items only.
  void SEND_REQ_STAGE_END(int64_t userNo, const StageEnd& end, std::function<void(const std::vector<RewardInfo>&)> CB);
  /// Star-step reward claim ("stagestepreward"): claims every unclaimed step below `star`
  /// (numbered from 1 on the wire) with their rewards as text. Sends nothing and returns false
  /// when step `pos` is claimed already or not below `star`. CB(code, granted items).
  bool SEND_REQ_STAGE_STAR_REWARD(int64_t userNo, int32_t content, int32_t stageIdx, int32_t pos, int32_t star,
                                  const std::vector<bool>& claimed,
                                  const std::vector<std::vector<RewardInfo>>& stepRewards,
                                  std::function<void(int32_t, const std::vector<RewardInfo>&)> CB);

  /// Level-up confirmation ("levelup"): with no pending level-up (or no player bound) CB runs at
  /// once and nothing is sent; else the answer sets level and experience, grants its items and
  /// clears the pending record before CB.
  void SEND_REQ_USER_LVUP(std::function<void()> CB);
  /// Account link ("checklink"): the provider's account id, the install's stored identifier, the
  /// kind and the provider's id token (the proof, sent last); CB with the result code.
  void SEND_REQ_LINK_ACCOUNT(int64_t userNo, int32_t type, std::string_view id, std::string_view uuid,
                             std::string_view idToken, std::function<void(int32_t)> CB);
  /// Log-out: nothing is sent. `logout` signs out of the current provider and answers its code;
  /// 1 goes back to the title, anything else shows message-box string 79.
  void SEND_REQ_LOGOUT(std::function<void(std::function<void(int)>)> logout);

  // --- Heroes, skins, bunker, shield and decks (web_mng_character.cpp) -------------------------
  // Nothing of the player changes before an answer. A refusal shows its message; the callbacks
  // hear what each request's description says (lacking materials after the items were reloaded).
  /// Item reload ("items"): one item, or with 0 the whole list replaced; CB(0).
  void SEND_REQ_ITEM_INFO(int32_t idx, std::function<void(int32_t)> CB);
  /// Bunker option step ("upbunker"); `lv` is not sent. CB(result, level rose).
  void SEND_REQ_BUNKER_OPTION_LVUP(int32_t idx, int32_t lv, std::function<void(int32_t, bool)> CB);
  /// Bunker or cannon skin on (`isEquip` false: it is not worn now) or off ("changeskin"); CB(0)
  /// on success only.
  void SEND_REQ_BUNKER_SKIN_CHANGE(int32_t idx, bool isEquip, std::function<void(int32_t)> CB);
  void SEND_REQ_BUNKER_CANNON_SKIN_CHANGE(int32_t idx, bool isEquip, std::function<void(int32_t)> CB);
  /// Bunker skin skills: the server has no request for them yet, so both call back at once with
  /// ERROR_SKIN_ETC and nothing changes.
  void SEND_REQ_BUNKER_SKINSKILL_CHANGE(int32_t pos, int32_t idx, int32_t equipIdx, std::function<void(int32_t)> CB);
  void SEND_REQ_BUNKER_SKINSKILL_UNEQUIP(int32_t pos, std::function<void(int32_t)> CB);
  /// Shield level-up from the current level ("upshield"); `nextLv` is not sent.
  void SEND_REQ_SHIELD_LVUP(int32_t nextLv, std::function<void(int32_t)> CB);
  /// Shield skill level-up ("upshieldskill") from `nextLv` - 1.
  void SEND_REQ_SHIELD_SKILL_LVUP(int32_t idx, int32_t nextLv, std::function<void(int32_t)> CB);
  /// Decks and equipment levels read again ("character"): CB(0) at once and again after the answer.
  void SEND_REQ_DECKINFO(std::function<void(int32_t)> CB, bool ViewConframe = true);
  /// Preset switch ("changedeck"). A refusal changes nothing, sets the chosen preset back to
  /// the one in use and calls back with its code.
  void SEND_REQ_DECKCHANGE(int32_t befor, int32_t now, std::function<void(int32_t)> CB);
  /// A piece into a preset's position ("changeequip"); a refusal changes nothing and calls back with its code.
  void SEND_REQ_DECK_Equip_SET(int32_t deckIdx, EEquipType pos, int32_t nidx, int64_t uid, std::function<void(int32_t)> CB);
  /// A chip into a preset's socket, 0 to empty it ("changechip"); as the piece.
  void SEND_REQ_DECK_CHIP_SET(int32_t deckIdx, EEquipType pos, int32_t slot, int32_t nidx, std::function<void(int32_t)> CB);
  /// Hero level-up ("upunit"), paying `priceList` on success.
  void SEND_REQ_UNIT_LVUP(int32_t unitIdx, std::vector<PriceInfo> priceList, std::function<void(int32_t)> CB);
  /// One hero skin on or off ("changeskin"); CB(0) on success only.
  void SEND_REQ_UNIT_SKIN_EQUIP(int32_t unitIdx, int32_t skinIdx, bool isEquip, std::function<void(int32_t)> CB);
  /// A hero's skin changed to `skinIdx` (0: none): the worn one off first, then the new one on.
  void SEND_REQ_UNIT_SKIN_CHANGE(int32_t unitIdx, int32_t skinIdx, std::function<void(int32_t)> CB);
  /// A skin's skill into a hero skin-skill slot, or out with skin 0 ("changeskinskill"); CB always.
  void SEND_REQ_UNIT_SKINSKILL_CHANGE(int32_t slotIdx, int32_t skinIdx, int32_t skillIdx, std::function<void(int32_t)> CB);
  /// A held skin's level-up ("upskin"), by the second price when the upgrade item is short.
  void SEND_REQ_SKIN_LVUP(int32_t idx, std::function<void(int32_t)> CB);
  /// A skin unlocked ("unlockskin").
  void SEND_REQ_SKIN_UNLOCKSKIN(int32_t idx, std::function<void(int32_t)> CB);
  /// The mission list ("missions"), read into the player whatever the result code: CB(0), or
  /// CB(-1) when it does not read (the missions stay as they were).
  void SEND_REQ_MISSIONLIST(std::function<void(int32_t)> CB, bool ViewConframe = true);
  /// A claim of missions ("rewardmission": their indices, the first one's event). Done: each is
  /// rewarded and marked, Day and SevenDay ones count Mission_Clear, the granted items are
  /// credited, CB(0). Refused: the list is read again, CB gets the code, and its message shows.
  void SEND_REQ_MISSIONREWARD(const std::vector<const UMission*>& missions, int32_t rewardType,
                              std::function<void(int32_t)> CB);
  static int32_t REQ_MISSIONREWARD_RESULT_CODE_MAKER(const RES_BASE& res);
  /// The event list ("eventinfo", element 0 of the answer) and then the player's progress
  /// ("eventuserinfo"): CB(0) once both read, CB(-1) when either does not (a list that does not
  /// read leaves the events as they were).
  void SEND_REQ_EVENTINFO(std::function<void(int32_t)> CB, bool ViewConframe = true);
  void SEND_REQ_USER_EVENTINFO(std::function<void(int32_t)> CB, bool ViewConframe = true);
  /// An event claim ("eventreward": the event, two values its kind gives). Granted: marked on
  /// the event, the items credited, CB(0); refused: its message, then CB(code) when it closes.
  void SEND_REQ_EVENTREWARD(int64_t EUID, int32_t value1, int32_t value2, std::function<void(int32_t)> CB,
                            bool ViewConframe = true);
  static int32_t REQ_EVENTREWARD_RESULT_CODE_MAKER(const RES_BASE& res);
  /// A lucky draw ("payment.php" "luckydraw": the event, the draw row, the market). Drawn: the
  /// ceiling state read, the draw booked as the event books it, the prizes credited, CB(0,
  /// prizes). A waiting ceiling marks the event; it, an ended event and a price not covered reach
  /// CB(code, {}) without a message, other refusals after theirs. A press while a draw is on its
  /// way sends nothing.
  void SEND_REQ_LUCKYDRAW(const Event_LuckyDraw& evt, int32_t shopIdx,
                          std::function<void(int32_t, const std::vector<RewardInfo>&)> CB, bool ViewConframe = true);
  /// The choosable ceiling reward ("luckydrawpick"): CB(0) with the pick set on the event.
  void SEND_REQ_LUCKYDRAW_PICK(const Event_LuckyDraw& evt, int32_t itemIdx, std::function<void(int32_t)> CB,
                               bool ViewConframe = true);
  /// The ceiling reward ("luckydrawceil"): CB(0) with the count back to 0 and the reward credited.
  void SEND_REQ_LUCKYDRAW_CEIL(const Event_LuckyDraw& evt, std::function<void(int32_t)> CB, bool ViewConframe = true);
  /// The winners of the event's kind ("luckydrawrecord") into its `Records`: CB(0), or CB(-1)
  /// when the list does not read.
  void SEND_REQ_LUCKYDRAW_RECORD(const Event_LuckyDraw& evt, std::function<void(int32_t)> CB, bool ViewConframe = true);
  /// The server's status 1..8 of a lucky-draw answer as a result code.
  static int32_t REQ_LUCKYDRAW_RESULT_CODE_MAKER(const RES_BASE& res);
  /// The mailbox ("postbox"), read into the player's posts whatever the result code: CB(0), or
  /// CB(-1) when the list does not read (the posts stay as they were).
  void SEND_REQ_POST_INFO(std::function<void(int32_t)> CB, bool ViewConframe = true);
  /// A post opened ("readpost"): the player's post of that UID, when still held, becomes read; CB(0).
  void SEND_REQ_POST_READ(int64_t UID, std::function<void(int32_t)> CB, bool ViewConframe = true);
  /// Posts taken ("rewardpost"): mode 0 the one post, mode 1 every post up to the UID. Each UID
  /// the answer names that the player holds becomes read and taken, the granted items are
  /// credited; CB(0).
  void SEND_REQ_POST_REWARD(int32_t mode, int64_t UID, std::function<void(int32_t)> CB);

  // --- Horde dungeon (web_mng_dungeon.cpp) -----------------------------------------------------
  /// The dungeon's state ("dungeoninfo") read into the player's horde record: CB(0), or CB(-1)
  /// when it does not read. A locked or not yet open dungeon sends nothing: CB(0) at once.
  void SEND_REQ_DUNGEON_INFO(std::function<void(int32_t)> CB, bool ViewConframe = true);
  /// The level a cut-off run had reached ("dungeonlevel"), named by its stage and run key; CB with
  /// the result code, no message.
  void SEND_REQ_DUNGEON_LEVEL(int32_t stageidx, std::string stagekey, int32_t lv, std::function<void(int32_t)> CB);
  /// Every open slot of the reward track ("dungeonslotreward"): the granted items credited (a
  /// refusal shown), then the state read again, whose answer answers CB.
  void SEND_REQ_DUNGEON_SLOTREWARD(std::function<void(int32_t)> CB);
  /// The season reward ("dungeonseasonreward"). Done: the horde record takes the tier rewarded and
  /// the commander mark, profile pictures it opened are marked new, the items credited, CB(0);
  /// refused: its message, then CB(code).
  void SEND_REQ_DUNGEON_SEASONREWARD(std::function<void(int32_t)> CB);
  static int32_t REQ_DUNGEON_RESULT_CODE_MAKER(const RES_BASE& res);
  /// The stored level of a running horde run of player `userNo` ("{user}_DungeonLV": stage index,
  /// run key and level joined by "|"), or nothing when none is stored or it does not read.
  struct StoredDungeonLevel {
    int32_t stageIdx = 0;
    std::string stageKey;
    int32_t lv = 0;
  };
  static std::optional<StoredDungeonLevel> StoredDungeonLevelOf(int64_t userNo);
  /// Deletes that stored level and saves the settings.
  static void ForgetDungeonLevel(int64_t userNo);

  // --- Patrol (web_mng_patrol.cpp) ------------------------------------------------------------
  /// The collect of the gathered hours ("patrolreward", kind 0): the rewards the client works
  /// out (each random kit one draw of its group) and the chip hours carried after it. Done: the
  /// patrol clock and chip hours move on, the server's granted items are credited, one Patrol
  /// mission counted, CB(0). A refusal shows its message and changes nothing; CB is not called.
  void SEND_REQ_PATROL_REWARD_DEFAULT(std::function<void(int32_t)> CB);
  /// `cnt` fast patrols bought through shop row `shopIdx` (39, 40 the advert, 41 the endless
  /// patrol): each round's one-hour yields, its random kits drawn, a bonus roll of chip and
  /// equipment boxes. Done: the buy is booked and paid (row 40 also pays row 39's base price),
  /// the granted items credited, `cnt` Patrol missions counted, CB(0); a refusal shows its
  /// message, nothing is spent, CB is not called.
  void SEND_REQ_PATROL_REWARD_FAST(int32_t shopIdx, int32_t cnt, bool ViewConframe, std::function<void(int32_t)> CB);
  /// One fast patrol round for `user`, its draws from `random`.
  static std::vector<RewardInfo> FastPatrolRound(UserInfo& user, engine::Random& random);
  static int32_t REQ_PATROL_RESULT_CODE_MAKER(const RES_BASE& res);

  // --- Name, profile and rankings (web_mng_profile.cpp, web_mng_rank.cpp) ---------------------
  /// A new name ("changenick"), checked and priced by the server. Done: the first change marks
  /// the name changed, a later one books and pays a purchase of the name-change row; the name is
  /// set, CB(0). A refusal shows its message; CB is not called.
  void SEND_REQ_CHANGE_NAME(std::string name, std::function<void(int32_t)> CB);
  /// A profile picture and frame ("changeprofile"): set when the server took them (the profile
  /// listeners told), kept as they were when it refused; CB(0) either way.
  void SEND_REQ_CHANGE_PROFILE(int32_t iconIdx, int32_t frameIdx, std::function<void(int32_t)> CB);
  /// Told when the player's profile picture changed (the top bar listens).
  void SetProfileHook(std::function<void()> changed) { profileChanged_ = std::move(changed); }
  static int32_t REQ_NICKNAME_RESULT_CODE_MAKER(const RES_BASE& res);
  /// The ranking of a content ("rankinfo"): CB(0) once read, ERROR_RANK_NODATA for an empty or
  /// unreadable one of a ranked content (the ranking as it was); other contents read nothing, CB(0).
  void SEND_REQ_RANK_INFO(EContentType contentTypeIdx, std::function<void(int32_t)> CB, bool viewConframe = true);
  /// A like of the ranked player `targetUserNo` ("ranklike"). Done: that player's shown count
  /// rises, the like is remembered and counted, the reward credited, CB(0); refused: its message,
  /// then CB(code).
  void SEND_REQ_RANK_LIKE(EContentType contentTypeIdx, int64_t targetUserNo, std::function<void(int32_t)> CB);
  /// The likes given today ("ranklikecount"): CB(0), or CB(-1) when the answer does not read.
  void SEND_REQ_RANK_LIKE_COUNT(std::function<void(int32_t)> CB, bool viewConframe = true);
  static int32_t REQ_RANKLIKE_RESULT_CODE_MAKER(const RES_BASE& res);
  /// Reward entries as the server reads them: "Type|Idx|Cnt" joined by "|".
  static std::string RewardsText(const std::vector<RewardInfo>& rewards);

  // --- Tutorials (web_mng_tutorial.cpp) ------------------------------------------------------
  /// The tutorial progress ("tutorial"), handed to the tutorial controller: CB(0), or CB(-1) when
  /// the answer does not read (the progress stays as it was).
  void SEND_REQ_TUTO(std::function<void(int32_t)> CB, bool ViewConframe = true);
  /// A tutorial's end ("settutorial": kind, end value); the answer is not looked at: CB(0).
  void SEND_REQ_TUTOEND(TutoKind kind, int32_t endno, std::function<void(int32_t)> CB);

  // --- Equipment (web_mng_equip.cpp) and chips (web_mng_chip.cpp) ----------------------------
  // Nothing of the player changes before an answer; a refusal shows its message and changes
  // nothing, and each callback is called once.
  /// One position's level-up ("upequip") from its level of now. Lacking materials: the items
  /// read again, then CB(code); another refusal: the decks and levels read again, then CB(code).
  void SEND_REQ_EQUIP_LVUP(EEquipType pos, std::function<void(int32_t)> CB);
  /// Level-ups of several positions at once ("upequipbatch"): the levels reached, the rises, the
  /// material and the coins `UserInfo::Equip_LVUP_All` worked out; refusals as the single one.
  void SEND_REQ_EQUIP_LVUP(const std::map<EEquipType, int>& LV, const std::map<EEquipType, int>& Cnt,
                           const std::map<EEquipType, int64_t>& UseExp, int64_t UseGold,
                           std::function<void(int32_t)> CB);
  /// Pieces broken down ("decomposeequip"), (item, serial, count) each: the pieces go and the
  /// server's yields are credited; CB(code) when a refusal's message closes.
  void SEND_REQ_EQUIP_DISMANTLE(const std::vector<std::tuple<int32_t, int64_t, int32_t>>& items,
                                std::function<void(int32_t)> CB);
  /// A piece's options rolled anew but for the locked lines ("refineequip").
  void SEND_REQ_EQUIP_OPTION_CHANGE(const UItem_Equip& item, EEquipType equip, const std::set<int>& lockIdx,
                                    std::function<void(int32_t)> CB);
  /// An item locked when it is unlocked and unlocked when it is locked ("lockitem"); the lock is
  /// the one the server answers, and a refusal leaves it as it was.
  void SEND_REQ_ITEM_LOCK(const UItem& item, std::function<void(int32_t)> CB);
  /// Chips melted and new ones drawn ("mixoption"); CB(code, the chips drawn).
  void SEND_REQ_CHIP_MIX(const std::vector<std::pair<int32_t, int32_t>>& items, int32_t dive,
                         std::function<void(int32_t, const std::vector<RewardInfo>&)> CB);
  /// One chip changed into another ("rerollchip"); CB(code, the new chip). Lacking change
  /// items: the items read again, then CB(code).
  void SEND_REQ_CHIP_OPTIONCHANGE(const UItem& item, int32_t useCnt,
                                  std::function<void(int32_t, std::optional<RewardInfo>)> CB);
  /// The draws a mix of `items` is worth: per (position, grade) of the chips, in order of first
  /// appearance, one draw of the configured group per `divCount` chips.
  std::vector<RewardInfo> GetMixRewardInfo(const std::vector<std::pair<int32_t, int32_t>>& items,
                                           int32_t divCount) const;

  static int32_t REQ_EQUIP_LVUP_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_EQUIPDISMANTLE_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_EQUIPREFINE_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_ITEM_LOCK_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_CHIP_MIX_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_CHIP_CHANGE_RESULT_CODE_MAKER(const RES_BASE& res);

  /// Plays an effect sound by number (the upgrade sound of these answers); set by the top manager.
  void SetSoundHook(std::function<void(int32_t)> play) { playSound_ = std::move(play); }

  static int32_t REQ_BUNKER_OPTION_LVUP_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_SHIELD_LVUP_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_SKIN_CHANGE_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_UNIT_LVUP_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_SKINSKILL_CHANGE_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_SKIN_LVUP_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_DECK_RESULT_CODE_MAKER(const RES_BASE& res);

  /// Result-code makers.
  static int32_t REQ_LINK_ACCOUNT_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_DELETE_ACCOUNT_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_STAGE_START_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_STAGE_END_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_STAGE_STAR_REWARD_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_ENERGYSHOP_GET_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_SHOP_BUY_RESULT_CODE_MAKER(const RES_BASE& res);
  static int32_t REQ_TIMEDEALTRIGGER_RESULT_CODE_MAKER(const RES_BASE& res);

private:
  /// Time-deal requests queued or in flight.
  std::shared_ptr<int> timeDealCounter_ = std::make_shared<int>(0);
  struct QData {
    RequestData sendData;
    bool ViewConFrame = true;
    AnswerHandler CB;
    ResultCodeMaker maker;
  };
  enum class Phase { Idle, Sending, WaitPopup };

  void SendSupplyClaim(int64_t keyTime, std::function<void(int32_t)> CB);
  void SendSkinChange(int32_t idx, ESkinType type, bool isEquip, std::function<void(int32_t)> CB);
  /// A refusal (a code but 0): its message, and `heard` once the player closed it. False on success.
  bool RefusedOnClose(int32_t code, std::function<void()> heard);
  /// A refused equipment level-up: its message, then what the code reloads before CB(code).
  void EquipLvUpRefused(int32_t code, std::function<void(int32_t)> CB);
  void PlayUpgradeSound();
  /// A refused upgrade answer: its message, and for `lacking` the items reloaded before CB hears
  /// the code. False for a success.
  bool UpgradeRefused(int32_t code, int32_t lacking, std::function<void(int32_t)> CB);
  void StartNext(double now);
  void Finish();
  void NetEnd(bool netstate, bool IsViewConFrame);
  void DataCheck(uint16_t state, QData& q);
  void CheckRes(QData& q);
  // The patch list fetch in flight.
  struct PatchCheck {
    std::function<void(CDN_RESULT, std::vector<file_data>)> action;
    std::shared_ptr<engine::net::HttpRequest> request;
    double deadline = -1;  // set at the first step
  };
  // A download run: the files, the one in flight and the run's callbacks.
  struct PatchDown {
    std::string url;
    std::vector<file_data> files;
    std::size_t next = 0;
    std::function<void(const file_data&)> startCB;
    std::function<void(float)> actionProgress;
    std::function<void(uint16_t)> ErrorCB;
    std::function<void()> EndCB;
    std::function<void()> finished;
    std::shared_ptr<engine::net::HttpRequest> request;
    std::string local;
    float lastProgress = 0;
    double deadline = -1;
    bool waitFrame = false;
  };
  void StepPatch(double now);
  void StepPatchCheck(double now);
  void StepPatchDown(double now);
  void FinishPatchCheck(CDN_RESULT result, std::vector<file_data> files);

  WebMngSetup setup_;
  const Utile_Class_Files& files_;
  IWebMngView& view_;
  std::unique_ptr<engine::net::Http> http_;
  std::deque<QData> Posts;
  std::unique_ptr<QData> current_;
  std::shared_ptr<engine::net::HttpRequest> WWW_REQ;
  double deadline_ = 0;
  Phase phase_ = Phase::Idle;
  bool isNet = false;
  bool isNetErrorPopup = false;
  ESERVER ServerMode = ESERVER::LIVE;
  int64_t serverTime_ = 0;
  // One document for every answer: its unpack zone is reused, never made afresh.
  MsgPackDocument doc_;
  RES_BASE res_;
  uint64_t generation_ = 0;
  UserInfo* user_ = nullptr;
  std::function<void(int64_t)> serverClock_;
  std::function<void(int32_t)> playSound_;
  std::function<void()> profileChanged_;
  ResetClock resetClock_;
  Utile_Class_Files* patchStore_ = nullptr;
  std::function<void(bool)> patchHook_;
  std::function<void(const std::string&)> assetUnload_;
  std::unique_ptr<PatchCheck> patchCheck_;
  std::unique_ptr<PatchDown> patchDown_;
};
