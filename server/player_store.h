#pragma once
// Each player's state on the stand-in server, kept in SQLite so that it survives a restart:
// accounts and their sign-in links, the session key, items, stage progress, clears with their
// claimed star steps, and the stage keys handed out at battle start.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/player_schema.h"
#include "server/sql.h"

namespace bunker_server {

/// A player's account row.
struct PlayerAccount {
  std::int64_t user_no = 0;
  std::string csid;      ///< public account code
  std::string nickname;
  std::int64_t lv = 1;
};

/// Progress of one stage content.
struct StageProgress {
  std::int64_t content = 0;
  std::int64_t clear = 0;  ///< highest cleared stage index
  std::int64_t cnt = 0;    ///< plays today
  std::int64_t total_cnt = 0;
};

/// One cleared stage.
struct StageClear {
  std::int64_t content = 0;
  std::int64_t idx = 0;
  std::int64_t star = 0;
  std::array<std::int64_t, 3> got{0, 0, 0};  ///< star steps claimed
  std::int64_t round = 0;
  std::int64_t run_time = 0;
  std::int64_t rate = 0;  ///< hundredths
};

/// A battle started with a stage key.
struct StageRun {
  std::int64_t user_no = 0;
  std::int64_t content = 0;
  std::int64_t idx = 0;
  bool ended = false;
  bool ads_done = false;
};

/// One free energy supply made and not yet claimed.
struct EnergySupply {
  bool IsReady = true;       ///< always: the server keeps only made supplies
  std::int64_t KeyTime = 0;  ///< the moment it was made, server milliseconds: its key
  std::int64_t Time = 0;     ///< the moment it expires
  std::int32_t Cnt = 0;      ///< energy it gives
};

/// The store; every method is safe to call from the server's handler threads.
class PlayerStore {
public:
  /// Opens or creates the database file and brings its tables up to the last of `schema`;
  /// nothing (and `error`) on failure, a file of a newer schema than `schema` knows included.
  static std::unique_ptr<PlayerStore> Open(const std::string& path, std::string* error = nullptr,
                                           std::span<const SchemaStep> schema = BuiltinSchema());

  /// Runs `work` inside one write transaction (BEGIN IMMEDIATE ... COMMIT); rolls back when it
  /// returns false or a statement failed. True when committed. Writes never nest: an inner one
  /// fails without running its work.
  template <class F>
  bool Write(F&& work) {
    std::lock_guard lock(m_mutex);
    if (!m_db.BeginWrite()) return false;
    m_failed = false;
    const bool ok = work() && !m_failed;
    if (ok && m_db.Commit()) return true;
    m_db.Rollback();
    return false;
  }

  /// Runs `work` inside one read transaction, so that what it reads is one state of the file;
  /// false when it returns false or a read failed.
  template <class F>
  bool Read(F&& work) {
    std::lock_guard lock(m_mutex);
    if (!m_db.BeginRead()) return false;
    m_failed = false;
    const bool ok = work() && !m_failed;
    if (ok && m_db.Commit()) return true;
    m_db.Rollback();
    return false;
  }

  // --- Accounts (call inside Write for changes) ---------------------------------------------
  /// The player linked to (kind, account id).
  std::optional<std::int64_t> FindAccount(std::int64_t kind, const std::string& account_id);
  /// A new player linked to (kind, account id), with starting items; its user number.
  std::optional<std::int64_t> CreatePlayer(std::int64_t kind, const std::string& account_id,
                                           const std::map<std::int64_t, std::int64_t>& starting_items);
  /// Links (kind, account id) to the player; false when it already belongs to another player.
  bool LinkAccount(std::int64_t user_no, std::int64_t kind, const std::string& account_id);
  /// Removes the player and everything it owns.
  bool DeletePlayer(std::int64_t user_no);
  /// The account row.
  std::optional<PlayerAccount> GetPlayer(std::int64_t user_no);
  /// Sets the player's level.
  bool SetLevel(std::int64_t user_no, std::int64_t lv);
  /// Sets the session key issued at sign-in.
  bool SetSessionKey(std::int64_t user_no, const std::string& skey);
  /// The player whose session key this is; an empty key belongs to nobody.
  std::optional<std::int64_t> PlayerBySessionKey(const std::string& skey);

  // --- Items -------------------------------------------------------------------------------
  /// Count of one stack item (0 when none).
  std::int64_t ItemCount(std::int64_t user_no, std::int64_t idx);
  /// Adds `delta` (may be negative) to a stack item.
  bool AddItem(std::int64_t user_no, std::int64_t idx, std::int64_t delta);
  /// The moment a recharging item counts its next unit from (server milliseconds).
  std::optional<std::int64_t> ItemTime(std::int64_t user_no, std::int64_t idx);
  /// Sets that moment.
  bool SetItemTime(std::int64_t user_no, std::int64_t idx, std::int64_t time);
  /// Every stack item, by index.
  std::map<std::int64_t, std::int64_t> Items(std::int64_t user_no);

  // --- Stages ------------------------------------------------------------------------------
  /// Progress of every content the player has played.
  std::vector<StageProgress> Stages(std::int64_t user_no);
  /// Every cleared stage, by content and index.
  std::vector<StageClear> Clears(std::int64_t user_no);
  /// One cleared stage.
  std::optional<StageClear> GetClear(std::int64_t user_no, std::int64_t content, std::int64_t idx);
  /// Counts one play of the content.
  bool AddPlay(std::int64_t user_no, std::int64_t content);
  /// Records a clear; keeps the best stars and the claimed steps.
  bool RecordClear(const StageClear& clear, std::int64_t user_no);
  /// Marks star step `step` (0..2) claimed.
  bool MarkStepClaimed(std::int64_t user_no, std::int64_t content, std::int64_t idx, int step);
  /// Records a new stage key.
  bool AddRun(const std::string& key, const StageRun& run);
  /// The battle a stage key was issued for.
  std::optional<StageRun> GetRun(const std::string& key);
  /// Marks the run ended, or its advert bonus taken.
  bool MarkRun(const std::string& key, bool ended, bool ads_done);

  // --- Energy supplies -----------------------------------------------------------------------
  /// The moment the player's last supply was made (nothing before the first).
  std::optional<std::int64_t> SupplyLastCreateTime(std::int64_t user_no);
  /// The supplies made and not yet claimed, in order of making.
  std::vector<EnergySupply> EnergySupplies(std::int64_t user_no);
  /// Replaces the player's supplies and making clock.
  bool SetEnergySupplies(std::int64_t user_no, std::int64_t last_create_time, const std::vector<EnergySupply>& supplies);

private:
  explicit PlayerStore(SqlDatabase db) : m_db(std::move(db)) {}
  /// Runs a change; a failure fails the transaction.
  bool Check(SqlStatement& st);
  /// Steps a read: true when a row is ready; a failed read fails the transaction, so that a
  /// missing row and an unreadable one are never taken for each other.
  bool Fetch(SqlStatement& st);

  SqlDatabase m_db;
  std::recursive_mutex m_mutex;
  bool m_failed = false;
};

}  // namespace bunker_server
