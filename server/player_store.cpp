/*
 * Reads and writes player rows in SQLite, with the connection chosen by calling thread instead of
 * passed as an argument. Write and Read register a connection for the thread through Bind; query
 * methods then reach it through Use, which falls back to the write connection and its lock when
 * none is registered. Check and Fetch note a failed statement on the connection, so the
 * surrounding transaction is rolled back even if its work ignores the result. Methods that issue
 * several statements rely on that rollback to leave no half-done change, so they belong inside
 * Write.
 */
#include "server/player_store.h"

#include <openssl/rand.h>

#include "engine/core/log.h"

namespace bunker_server {
namespace {

// Makes a ten-character code, or an empty string when the random source fails; callers must test
// for that.
std::string RandomCode() {
  static constexpr char kDigits[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  unsigned char bytes[10];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  std::string out;
  // The alphabet has 32 characters and 256 is a multiple of 32, so the remainder favours none of
  // them. Changing the alphabet's length would break that, and the 32 here has to follow it.
  for (unsigned char b : bytes) out.push_back(kDigits[b % 32]);
  return out;
}

}  // namespace

std::unique_ptr<PlayerStore> PlayerStore::Open(const std::string& path, std::string* error,
                                              std::span<const SchemaStep> schema) {
  std::optional<SqlDatabase> db = SqlDatabase::Open(path, error);
  // The schema is brought up to date before the store exists, so the read connections opened later
  // on the same path can assume its tables.
  if (!db || !ApplySchema(*db, schema, error)) return nullptr;
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<PlayerStore>(new PlayerStore(path, std::move(*db)));
}

// Registers the connection under the thread's id. One entry per thread is kept, so a second Bind
// on the same thread would replace the first and then erase it; Write, Read and Use avoid this by
// testing Current() beforehand.
PlayerStore::Bind::Bind(PlayerStore& store, Conn& conn) : m_store(store) {
  std::lock_guard lock(store.m_currentMutex);
  store.m_current[std::this_thread::get_id()] = &conn;
}

// Has to run on the thread that made the object, since it erases the entry of whichever thread
// calls it.
PlayerStore::Bind::~Bind() {
  std::lock_guard lock(m_store.m_currentMutex);
  m_store.m_current.erase(std::this_thread::get_id());
}

// Inside a transaction this borrows the thread's connection and takes no lock. Outside, it holds
// the write lock and registers the writer, so a method that calls another one, as LinkAccount
// calls FindAccount, finds the connection instead of locking the same mutex twice. Members are
// destroyed in reverse order: the registration goes first, then the lock.
PlayerStore::Use::Use(PlayerStore& store) : m_conn(store.Current()) {
  if (m_conn != nullptr) return;
  m_lock = std::unique_lock(store.m_writeMutex);
  m_conn = &store.m_writer;
  m_bind.emplace(store, store.m_writer);
}

// The mutex guards the map, which other threads change at the same time. The returned pointer is
// used after it is released; that holds because the entry belongs to the calling thread, whose
// Bind keeps it registered.
PlayerStore::Conn* PlayerStore::Current() {
  std::lock_guard lock(m_currentMutex);
  const auto it = m_current.find(std::this_thread::get_id());
  return it == m_current.end() ? nullptr : it->second;
}

// Hands the reader over to the caller, who returns it through GiveReader. A new connection is
// opened when none is idle, so the pool grows to the largest number of simultaneous reads and is
// not trimmed.
std::unique_ptr<PlayerStore::Conn> PlayerStore::TakeReader() {
  {
    std::lock_guard lock(m_readersMutex);
    if (!m_idleReaders.empty()) {
      std::unique_ptr<Conn> reader = std::move(m_idleReaders.back());
      m_idleReaders.pop_back();
      return reader;
    }
  }
  // The file is opened outside the lock, so a slow open does not hold up threads that take or
  // return readers.
  std::string error;
  std::optional<SqlDatabase> db = SqlDatabase::Open(m_path, &error);
  if (!db) {
    engine::Log::Error("[Server] a read connection does not open: {}", error);
    return nullptr;
  }
  return std::make_unique<Conn>(std::move(*db));
}

// Read calls this after its transaction has ended and its Bind is gone, so an idle reader is
// registered to no thread.
void PlayerStore::GiveReader(std::unique_ptr<Conn> reader) {
  std::lock_guard lock(m_readersMutex);
  m_idleReaders.push_back(std::move(reader));
}

// The flag is only set here, not cleared: one failed change dooms the transaction even if later
// ones succeed. Write and Read reset it when they begin.
bool PlayerStore::Check(SqlStatement& st) {
  const bool ok = st.Run();
  if (Conn* conn = Current(); !ok && conn != nullptr) conn->failed = true;
  return ok;
}

// False means either no more rows or an error; Failed() tells them apart, and an error marks the
// connection.
bool PlayerStore::Fetch(SqlStatement& st) {
  const bool row = st.Step();
  if (Conn* conn = Current(); st.Failed() && conn != nullptr) conn->failed = true;
  return row;
}

std::optional<std::int64_t> PlayerStore::FindAccount(std::int64_t kind, const std::string& account_id) {
  const Use use(*this);
  SqlStatement st(use.Db(), "SELECT user_no FROM accounts WHERE kind = ?1 AND account_id = ?2");
  st.Bind(1, kind).Bind(2, account_id);
  if (Fetch(st)) return st.Int(0);
  return std::nullopt;
}

// Creates the user row first, because the link and the items need its number. Returning nothing
// part way leaves earlier inserts in place until the surrounding Write rolls back, so its work has
// to return false then.
std::optional<std::int64_t> PlayerStore::CreatePlayer(std::int64_t kind, const std::string& account_id,
                                                      const std::map<std::int64_t, std::int64_t>& starting_items) {
  const Use use(*this);
  const std::string csid = RandomCode();
  if (csid.empty()) return std::nullopt;
  SqlStatement user(use.Db(), "INSERT INTO users(csid, nickname) VALUES(?1, ?2)");
  // A code of ABCDEFGHJK gives the name Guest_ABCDEF.
  user.Bind(1, csid).Bind(2, "Guest_" + csid.substr(0, 6));
  if (!Check(user)) return std::nullopt;
  // Read before the next insert on this connection, which could replace the value.
  const std::int64_t user_no = sqlite3_last_insert_rowid(use.Db());
  SqlStatement link(use.Db(), "INSERT INTO accounts(kind, account_id, user_no) VALUES(?1, ?2, ?3)");
  link.Bind(1, kind).Bind(2, account_id).Bind(3, user_no);
  if (!Check(link)) return std::nullopt;
  for (const auto& [idx, cnt] : starting_items)
    if (!AddItem(user_no, idx, cnt)) return std::nullopt;
  return user_no;
}

// Linking again to the same player succeeds without a write. A failed lookup looks like a free
// account here, but Fetch has already marked the transaction as failed.
bool PlayerStore::LinkAccount(std::int64_t user_no, std::int64_t kind, const std::string& account_id) {
  const Use use(*this);
  const std::optional<std::int64_t> owner = FindAccount(kind, account_id);
  if (owner) return *owner == user_no;
  SqlStatement link(use.Db(), "INSERT INTO accounts(kind, account_id, user_no) VALUES(?1, ?2, ?3)");
  link.Bind(1, kind).Bind(2, account_id).Bind(3, user_no);
  return Check(link);
}

bool PlayerStore::DeletePlayer(std::int64_t user_no) {
  const Use use(*this);
  SqlStatement st(use.Db(), "DELETE FROM users WHERE user_no = ?1");
  st.Bind(1, user_no);
  return Check(st);
}

std::optional<PlayerAccount> PlayerStore::GetPlayer(std::int64_t user_no) {
  const Use use(*this);
  SqlStatement st(use.Db(), "SELECT user_no, csid, nickname, lv, nick_changes FROM users WHERE user_no = ?1");
  st.Bind(1, user_no);
  if (!Fetch(st)) return std::nullopt;
  return PlayerAccount{st.Int(0), st.Text(1), st.Text(2), st.Int(3), st.Int(4)};
}

std::optional<std::int64_t> PlayerStore::NicknameHolder(const std::string& nickname) {
  const Use use(*this);
  SqlStatement st(use.Db(), "SELECT user_no FROM users WHERE nickname = ?1 LIMIT 1");
  st.Bind(1, nickname);
  if (!Fetch(st)) return std::nullopt;
  return st.Int(0);
}

std::optional<std::int64_t> PlayerStore::NickChanges(std::int64_t user_no) {
  const Use use(*this);
  SqlStatement st(use.Db(), "SELECT nick_changes FROM users WHERE user_no = ?1");
  st.Bind(1, user_no);
  if (!Fetch(st)) return std::nullopt;
  return st.Int(0);
}

// Stores `changes` as given rather than adding to it, so the caller works out the new count, for
// instance from NickChanges in the same transaction.
bool PlayerStore::SetNickname(std::int64_t user_no, const std::string& nickname, std::int64_t changes) {
  const Use use(*this);
  SqlStatement st(use.Db(), "UPDATE users SET nickname = ?2, nick_changes = ?3 WHERE user_no = ?1");
  st.Bind(1, user_no).Bind(2, nickname).Bind(3, changes);
  return Check(st);
}

bool PlayerStore::SetLevel(std::int64_t user_no, std::int64_t lv) {
  const Use use(*this);
  SqlStatement st(use.Db(), "UPDATE users SET lv = ?2 WHERE user_no = ?1");
  st.Bind(1, user_no).Bind(2, lv);
  return Check(st);
}

bool PlayerStore::SetSessionKey(std::int64_t user_no, const std::string& skey) {
  const Use use(*this);
  SqlStatement st(use.Db(), "UPDATE users SET skey = ?2 WHERE user_no = ?1");
  st.Bind(1, user_no).Bind(2, skey);
  return Check(st);
}

std::optional<std::int64_t> PlayerStore::PlayerBySessionKey(const std::string& skey) {
  // Refused before the query, so a row whose stored key is empty cannot match.
  if (skey.empty()) return std::nullopt;
  const Use use(*this);
  SqlStatement st(use.Db(), "SELECT user_no FROM users WHERE skey = ?1");
  st.Bind(1, skey);
  if (Fetch(st)) return st.Int(0);
  return std::nullopt;
}

// Zero stands for a missing row and also for a failed read; in the second case the transaction
// cannot commit.
std::int64_t PlayerStore::ItemCount(std::int64_t user_no, std::int64_t idx) {
  const Use use(*this);
  SqlStatement st(use.Db(), "SELECT cnt FROM items WHERE user_no = ?1 AND idx = ?2");
  st.Bind(1, user_no).Bind(2, idx);
  return Fetch(st) ? st.Int(0) : 0;
}

std::optional<std::int64_t> PlayerStore::ItemTime(std::int64_t user_no, std::int64_t idx) {
  const Use use(*this);
  SqlStatement st(use.Db(), "SELECT time FROM item_times WHERE user_no = ?1 AND idx = ?2");
  st.Bind(1, user_no).Bind(2, idx);
  if (Fetch(st)) return st.Int(0);
  return std::nullopt;
}

// Inserts the first time and overwrites afterwards, so callers need not know whether a row exists.
bool PlayerStore::SetItemTime(std::int64_t user_no, std::int64_t idx, std::int64_t time) {
  const Use use(*this);
  SqlStatement st(use.Db(),
                  "INSERT INTO item_times(user_no, idx, time) VALUES(?1, ?2, ?3) "
                  "ON CONFLICT(user_no, idx) DO UPDATE SET time = excluded.time");
  st.Bind(1, user_no).Bind(2, idx).Bind(3, time);
  return Check(st);
}

// The addition happens inside SQL, so no earlier read is needed: -3 on a stored 10 leaves 7.
// Without a row, `delta` itself becomes the count.
bool PlayerStore::AddItem(std::int64_t user_no, std::int64_t idx, std::int64_t delta) {
  const Use use(*this);
  SqlStatement st(use.Db(),
                  "INSERT INTO items(user_no, idx, cnt) VALUES(?1, ?2, ?3) "
                  "ON CONFLICT(user_no, idx) DO UPDATE SET cnt = cnt + excluded.cnt");
  st.Bind(1, user_no).Bind(2, idx).Bind(3, delta);
  return Check(st);
}

std::map<std::int64_t, std::int64_t> PlayerStore::Items(std::int64_t user_no) {
  const Use use(*this);
  std::map<std::int64_t, std::int64_t> out;
  SqlStatement st(use.Db(), "SELECT idx, cnt FROM items WHERE user_no = ?1 ORDER BY idx");
  st.Bind(1, user_no);
  while (Fetch(st)) out[st.Int(0)] = st.Int(1);
  return out;
}

std::vector<StageProgress> PlayerStore::Stages(std::int64_t user_no) {
  const Use use(*this);
  std::vector<StageProgress> out;
  SqlStatement st(use.Db(),
                  "SELECT content, clear, cnt, total_cnt FROM stages WHERE user_no = ?1 ORDER BY content");
  st.Bind(1, user_no);
  while (Fetch(st)) out.push_back({st.Int(0), st.Int(1), st.Int(2), st.Int(3)});
  return out;
}

std::vector<StageClear> PlayerStore::Clears(std::int64_t user_no) {
  const Use use(*this);
  std::vector<StageClear> out;
  SqlStatement st(use.Db(),
                  "SELECT content, idx, star, got1, got2, got3, round, run_time, rate FROM stage_clears "
                  "WHERE user_no = ?1 ORDER BY content, idx");
  st.Bind(1, user_no);
  // The order of the selected columns has to match the order of StageClear's fields; columns 3 to
  // 5 fill the nested `got` array.
  while (Fetch(st))
    out.push_back({st.Int(0), st.Int(1), st.Int(2), {st.Int(3), st.Int(4), st.Int(5)}, st.Int(6), st.Int(7), st.Int(8)});
  return out;
}

// Loads the player's whole list of clears and searches it, so a caller checking many stages does
// better with one call to Clears.
std::optional<StageClear> PlayerStore::GetClear(std::int64_t user_no, std::int64_t content, std::int64_t idx) {
  for (const StageClear& c : Clears(user_no))
    if (c.content == content && c.idx == idx) return c;
  return std::nullopt;
}

// The first play creates the row with both counters at 1; later ones raise both together and leave
// `clear` alone.
bool PlayerStore::AddPlay(std::int64_t user_no, std::int64_t content) {
  const Use use(*this);
  SqlStatement st(use.Db(),
                  "INSERT INTO stages(user_no, content, cnt, total_cnt) VALUES(?1, ?2, 1, 1) "
                  "ON CONFLICT(user_no, content) DO UPDATE SET cnt = cnt + 1, total_cnt = total_cnt + 1");
  st.Bind(1, user_no).Bind(2, content);
  return Check(st);
}

// On a repeat the stars keep their maximum, while round, run time and rate take the latest values:
// 3 stars followed by a 2-star clear stays at 3. The got columns are absent from the statement, so
// claimed steps survive and clear.got is ignored.
bool PlayerStore::RecordClear(const StageClear& clear, std::int64_t user_no) {
  const Use use(*this);
  SqlStatement st(use.Db(),
                  "INSERT INTO stage_clears(user_no, content, idx, star, round, run_time, rate) "
                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(user_no, content, idx) DO UPDATE SET "
                  "star = max(star, excluded.star), round = excluded.round, run_time = excluded.run_time, "
                  "rate = excluded.rate");
  st.Bind(1, user_no).Bind(2, clear.content).Bind(3, clear.idx).Bind(4, clear.star).Bind(5, clear.round);
  st.Bind(6, clear.run_time).Bind(7, clear.rate);
  if (!Check(st)) return false;
  // Also raises the content's highest cleared index: after 12, replaying 5 leaves 12. The play
  // counters are not touched, as AddPlay does the counting.
  SqlStatement best(use.Db(),
                    "INSERT INTO stages(user_no, content, clear) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(user_no, content) DO UPDATE SET clear = max(clear, excluded.clear)");
  best.Bind(1, user_no).Bind(2, clear.content).Bind(3, clear.idx);
  return Check(best);
}

bool PlayerStore::MarkStepClaimed(std::int64_t user_no, std::int64_t content, std::int64_t idx, int step) {
  // A column name cannot be a bound parameter, so there is one fixed statement per step; step 1
  // sets got2.
  static constexpr const char* kSql[] = {
      "UPDATE stage_clears SET got1 = 1 WHERE user_no = ?1 AND content = ?2 AND idx = ?3",
      "UPDATE stage_clears SET got2 = 1 WHERE user_no = ?1 AND content = ?2 AND idx = ?3",
      "UPDATE stage_clears SET got3 = 1 WHERE user_no = ?1 AND content = ?2 AND idx = ?3"};
  // Checked before it indexes the array above.
  if (step < 0 || step > 2) return false;
  const Use use(*this);
  SqlStatement st(use.Db(), kSql[step]);
  st.Bind(1, user_no).Bind(2, content).Bind(3, idx);
  return Check(st);
}

// The ended and ads_done values of `run` are not written; a new row takes the table's defaults for
// them.
bool PlayerStore::AddRun(const std::string& key, const StageRun& run) {
  const Use use(*this);
  SqlStatement st(use.Db(), "INSERT INTO stage_runs(stage_key, user_no, content, idx) VALUES(?1, ?2, ?3, ?4)");
  st.Bind(1, key).Bind(2, run.user_no).Bind(3, run.content).Bind(4, run.idx);
  return Check(st);
}

std::optional<StageRun> PlayerStore::GetRun(const std::string& key) {
  const Use use(*this);
  SqlStatement st(use.Db(), "SELECT user_no, content, idx, ended, ads_done FROM stage_runs WHERE stage_key = ?1");
  st.Bind(1, key);
  if (!Fetch(st)) return std::nullopt;
  return StageRun{st.Int(0), st.Int(1), st.Int(2), st.Int(3) != 0, st.Int(4) != 0};
}

// Writes both flags, so a caller changing one has to pass the other's current value, or it is
// overwritten.
bool PlayerStore::MarkRun(const std::string& key, bool ended, bool ads_done) {
  const Use use(*this);
  SqlStatement st(use.Db(), "UPDATE stage_runs SET ended = ?2, ads_done = ?3 WHERE stage_key = ?1");
  st.Bind(1, key).Bind(2, std::int64_t{ended}).Bind(3, std::int64_t{ads_done});
  return Check(st);
}

std::optional<std::int64_t> PlayerStore::SupplyLastCreateTime(std::int64_t user_no) {
  const Use use(*this);
  SqlStatement st(use.Db(), "SELECT last_create_time FROM energy_supply_clock WHERE user_no = ?1");
  st.Bind(1, user_no);
  if (Fetch(st)) return st.Int(0);
  return std::nullopt;
}

std::vector<EnergySupply> PlayerStore::EnergySupplies(std::int64_t user_no) {
  const Use use(*this);
  SqlStatement st(use.Db(),
                  "SELECT key_time, expire_time, cnt FROM energy_supplies WHERE user_no = ?1 ORDER BY key_time");
  st.Bind(1, user_no);
  std::vector<EnergySupply> out;
  while (Fetch(st)) out.push_back(EnergySupply{true, st.Int(0), st.Int(1), static_cast<std::int32_t>(st.Int(2))});
  return out;
}

// Replaces the whole set: the clock is stored, the old rows are deleted, then the given ones are
// inserted. An empty list leaves just the clock. A failure after the delete relies on the
// surrounding Write to bring the old rows back.
bool PlayerStore::SetEnergySupplies(std::int64_t user_no, std::int64_t last_create_time,
                                    const std::vector<EnergySupply>& supplies) {
  const Use use(*this);
  SqlStatement clock(use.Db(),
                     "INSERT INTO energy_supply_clock(user_no, last_create_time) VALUES(?1, ?2) "
                     "ON CONFLICT(user_no) DO UPDATE SET last_create_time = excluded.last_create_time");
  clock.Bind(1, user_no).Bind(2, last_create_time);
  if (!Check(clock)) return false;
  SqlStatement clear(use.Db(), "DELETE FROM energy_supplies WHERE user_no = ?1");
  clear.Bind(1, user_no);
  if (!Check(clear)) return false;
  for (const EnergySupply& e : supplies) {
    SqlStatement add(use.Db(),
                     "INSERT INTO energy_supplies(user_no, key_time, expire_time, cnt) VALUES(?1, ?2, ?3, ?4)");
    // The struct's Time goes to expire_time and KeyTime to key_time; EnergySupplies reads them
    // back in the same pairing.
    add.Bind(1, user_no).Bind(2, e.KeyTime).Bind(3, e.Time).Bind(4, std::int64_t{e.Cnt});
    if (!Check(add)) return false;
  }
  return true;
}

// Without `row` the statement runs as a change through Check; with it, rows are stepped through
// Fetch. The connection stays registered during the callback, so `row` may call other store
// methods.
bool PlayerStore::Statement(std::string_view sql, std::initializer_list<std::int64_t> args,
                            const std::function<void(const SqlStatement&)>& row) {
  const Use use(*this);
  SqlStatement st(use.Db(), sql);
  // SQLite numbers parameters from 1: args {5, 7} become ?1 = 5 and ?2 = 7.
  int at = 1;
  for (const std::int64_t value : args) st.Bind(at++, value);
  if (!row) return Check(st);
  while (Fetch(st)) row(st);
  // The loop also ends on an error, so false can come after some rows were already handed out.
  return !st.Failed();
}

bool PlayerStore::StatementWithTexts(std::string_view sql, std::initializer_list<std::int64_t> args,
                                     std::initializer_list<std::string_view> texts,
                                     const std::function<void(const SqlStatement&)>& row) {
  const Use use(*this);
  SqlStatement st(use.Db(), sql);
  int at = 1;
  for (const std::int64_t value : args) st.Bind(at++, value);
  // The counter carries on from the integers: with args {5} and one text, the text is ?2.
  for (const std::string_view value : texts) st.Bind(at++, value);
  if (!row) return Check(st);
  while (Fetch(st)) row(st);
  return !st.Failed();
}

}  // namespace bunker_server
