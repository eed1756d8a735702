#pragma once
// The stat manager of one enemy kind: a flat stat table and the records that switch on and
// tune the kind's special abilities. Filled once when the kind first appears in a battle.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/values/stat_mng.h"

class TEnemyOptionData;

/// Stats and abilities of one enemy kind, shared by every enemy of the kind.
class StatMng_Enemy : public StatMng {
public:
  /// Area heal: heals enemies around at or below an HP ratio.
  struct AREAHEAL_DATA {
    bool Use = false;
    float Area = 0, CastingTime = 0, CoolTime = 0, Start = 0, Heal = 0;
    bool IsUse() const { return Use; }
  };
  /// HP ratios at which the boss crosses a line, in option order, no repeats.
  struct BOSSHPLINE_DATA {
    bool Use = false;
    std::vector<float> Lines;
    bool IsUse() const { return Use; }
  };
  /// Buff kinds the enemy ignores; All stands for every kind.
  struct IMMUNEBUFF_DATA {
    std::map<EBuffType, bool> ImmuneBuff;
    bool IsUse(EBuffType kind) const { return ImmuneBuff.count(EBuffType::All) != 0 || ImmuneBuff.count(kind) != 0; }
  };
  /// Shield charges with their active and cool times.
  struct SHIELD_DATA {
    bool Use = false;
    int Cnt = 0;
    float ActiveTime = 0, CoolTime = 0;
    bool IsUse() const { return Use; }
  };
  /// Children the enemy splits into on death.
  struct SPLIT_DATA {
    bool Use = false;
    std::vector<int> Idxs;
    bool IsUse() const { return Use; }
    /// 2 while fewer than 3 kinds are listed, else the number of kinds.
    int GetCnt() const { return Idxs.size() < 3 ? 2 : static_cast<int>(Idxs.size()); }
    /// The kind of child pos: the first kind for every child when fewer than 2 are listed,
    /// else Idxs[pos]; -1 beyond the list (or for an empty list).
    int GetIdx(int pos) const;
  };
  /// Stealth area settings.
  struct STEALTH_DATA {
    bool Use = false;
    float Area = 0, CastingTime = 0, CoolTime = 0;
    bool IsUse() const { return Use; }
  };
  /// Summonable kinds (no repeats) and the longest cool time given.
  struct SUMMON_DATA {
    bool Use = false;
    std::vector<int> Enemys;
    float CoolTime = 0;
    bool IsUse() const { return Use; }
    /// A kind drawn uniformly, -1 when none is listed.
    int GetEnemy(engine::Random& random) const;
  };

  /// For enemy kind idx; td may be null in tests that need no names.
  explicit StatMng_Enemy(int idx, const ToolData* td = nullptr);

  /// Stat[op] += val; unit and attack are not used; a 0 still makes the entry.
  void SetOption(int unit, int atk, EOptionType op, float val) override;
  using StatMng::SetOption;
  /// Stat[op], 0 when absent.
  float GetStat(int unit, int atk, EOptionType op) const override;
  using StatMng::GetStat;
  /// An option record: an ability record when it holds a head key, else stats.
  void SetOption(const TEnemyOptionData& record);
  /// Fills the manager from the kind's enemy-table stats and option records.
  void Load(const ToolData& td);
  /// "전체" for idx < 0, else the kind's name (diagnostics).
  std::string EnemyName() const;
  int GetIdx() const { return Idx; }

  AREAHEAL_DATA AREAHEAL;
  BOSSHPLINE_DATA BOSSHPLINE;
  IMMUNEBUFF_DATA IMMUNEBUFF;
  SHIELD_DATA SHIELD;
  SPLIT_DATA SPLIT;
  STEALTH_DATA STEALTH;
  SUMMON_DATA SUMMON;

private:
  std::unordered_map<int, float> Stat;
  int Idx = 0;
  const ToolData* m_TD = nullptr;
};
