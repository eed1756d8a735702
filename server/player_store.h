#pragma once
// Each player's state on the stand-in server, kept in SQLite so that it survives a restart:
// accounts and their sign-in links, the session key, items, stage progress, clears with their
// claimed star steps, and the stage keys handed out at battle start.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
  std::int64_t nickChanges = 0;  ///< names chosen after the first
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

  /// Runs `work` inside one write transaction (BEGIN IMMEDIATE ... COMMIT) on the write
  /// connection; rolls back when it returns false or a statement failed. True when committed.
  /// Writes take turns (the file has one writer); reads go on beside them. Writes never nest,
  /// nor start inside a read: such an inner one fails without running its work.
  template <class F>
  bool Write(F&& work) {
    if (Current() != nullptr) return false;
    std::lock_guard lock(m_writeMutex);
    const Bind bound(*this, m_writer);
    if (!m_writer.db.BeginWrite()) return false;
    m_writer.failed = false;
    const bool ok = work() && !m_writer.failed;
    if (ok && m_writer.db.Commit()) return true;
    m_writer.db.Rollback();
    return false;
  }

  /// Runs `work` inside one read transaction on a connection of its own (WAL: it sees one state
  /// of the file and waits for no write); false when it returns false or a read failed, or when
  /// called inside another transaction.
  template <class F>
  bool Read(F&& work) {
    if (Current() != nullptr) return false;
    std::unique_ptr<Conn> reader = TakeReader();
    if (!reader) return false;
    bool ok = false;
    {
      const Bind bound(*this, *reader);
      if (reader->db.BeginRead()) {
        reader->failed = false;
        ok = work() && !reader->failed;
        ok = ok && reader->db.Commit();
        if (!ok) reader->db.Rollback();
      }
    }
    GiveReader(std::move(reader));
    return ok;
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
  /// The player holding exactly this name, if any.
  std::optional<std::int64_t> NicknameHolder(const std::string& nickname);
  /// How many times the player changed the name; nothing for an unknown player.
  std::optional<std::int64_t> NickChanges(std::int64_t user_no);
  /// Stores a new name and the count of changes so far.
  bool SetNickname(std::int64_t user_no, const std::string& nickname, std::int64_t changes);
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

  // --- An area's own tables ------------------------------------------------------------------
  /// Runs one statement with `args` bound to ?1, ?2, ... in order and hands each row it gives to
  /// `row`; a failed statement fails the transaction. For areas that keep their tables to
  /// themselves (heroes, skins, bunker, shield, decks: server/rules/character_state.cpp).
  bool Statement(std::string_view sql, std::initializer_list<std::int64_t> args,
                 const std::function<void(const SqlStatement&)>& row = nullptr);
  /// Statement with texts as well: `args` bind ?1, ?2, ... and `texts` the numbers after them.
  bool StatementWithTexts(std::string_view sql, std::initializer_list<std::int64_t> args,
                          std::initializer_list<std::string_view> texts,
                          const std::function<void(const SqlStatement&)>& row = nullptr);

private:
  /// One connection and whether a statement of its transaction failed.
  struct Conn {
    explicit Conn(SqlDatabase d) : db(std::move(d)) {}
    SqlDatabase db;
    bool failed = false;
  };
  /// Makes `conn` the calling thread's connection while it lives.
  class Bind {
  public:
    Bind(PlayerStore& store, Conn& conn);
    ~Bind();
    Bind(const Bind&) = delete;
    Bind& operator=(const Bind&) = delete;

  private:
    PlayerStore& m_store;
  };
  /// The connection a statement runs on: the calling thread's transaction's, or, for a statement
  /// outside any transaction, the write connection, held for the statement's time.
  class Use {
  public:
    explicit Use(PlayerStore& store);
    sqlite3* Db() const { return m_conn->db.Handle(); }

  private:
    std::unique_lock<std::mutex> m_lock;
    std::optional<Bind> m_bind;
    Conn* m_conn = nullptr;
  };

  PlayerStore(std::string path, SqlDatabase db) : m_path(std::move(path)), m_writer(std::move(db)) {}
  /// The calling thread's connection inside Write or Read; null outside.
  Conn* Current();
  /// A read connection from the idle ones, or a new one; null when none opens.
  std::unique_ptr<Conn> TakeReader();
  void GiveReader(std::unique_ptr<Conn> reader);
  /// Runs a change; a failure fails the transaction.
  bool Check(SqlStatement& st);
  /// Steps a read: true when a row is ready; a failed read fails the transaction, so that a
  /// missing row and an unreadable one are never taken for each other.
  bool Fetch(SqlStatement& st);

  const std::string m_path;
  Conn m_writer;
  std::mutex m_writeMutex;
  std::mutex m_readersMutex;
  std::vector<std::unique_ptr<Conn>> m_idleReaders;
  std::mutex m_currentMutex;
  std::unordered_map<std::thread::id, Conn*> m_current;
};

}  // namespace bunker_server
