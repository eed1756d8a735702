// Recomputing a player's full stat sheet (every card pick) and an enemy kind's stats (every
// spawn of a new kind): ns per call.
#include <benchmark/benchmark.h>

#include "tables/tool_data.h"
#include "battle/values/stat_mng.h"
#include "battle/values/stat_mng_enemy.h"

namespace {
// The benchmark writes and reads the same list, so each value it asks for was set by FillPlayer.
// An entry added here lengthens both loops and changes the timed work.
constexpr EOptionType kSheet[] = {
    EOptionType::CoolTime,     EOptionType::CoolTime_Per, EOptionType::Atk_Dis,    EOptionType::Atk_Dis_Per,
    EOptionType::Cri,          EOptionType::CriDMG_Per,   EOptionType::Piercing,   EOptionType::Reflection,
    EOptionType::Size_Per,     EOptionType::Speed_Per,    EOptionType::Slow_Time,  EOptionType::Stop_Time_Per,
    EOptionType::DMGLast_Per,  EOptionType::Add,          EOptionType::Area_Per,   EOptionType::Fire_Time};

// Fills units 0 to 5, the same range the timed loop reads, so the two bounds must change together.
void FillPlayer(StatMng_Player& stat) {
  stat.SetOption(-1, -1, EOptionType::PowerBase, 70);
  stat.SetOption(-1, -1, EOptionType::ChipPowerBase, 14);
  stat.SetOption(-1, -1, EOptionType::Power_Buff_Mul_Per, 0.1f);
  for (int unit = 0; unit <= 5; ++unit) {
    stat.SetOption(unit, 0, EOptionType::Element, static_cast<float>(unit % 6));
    // Attack index -1 is written as well, though the timed loop asks only for attacks 0 to 3.
    for (int atk = -1; atk <= 3; ++atk) {
      // The + 2 keeps the value above zero: unit 0 with attack -1 gives 0.01, unit 5 with attack 3
      // gives 0.1.
      for (EOptionType op : kSheet) stat.SetOption(unit, atk, op, 0.01f * static_cast<float>(unit + atk + 2));
      stat.SetOption(unit, atk, EOptionType::Power_Per, 0.05f);
      stat.SetOption(unit, atk, EOptionType::Element_Fire_Power, 3);
    }
  }
}
}  // namespace

// Filling happens before the loop, so only the getters are timed. One iteration is a whole sheet:
// 6 units x 4 attacks x 17 reads = 408 getter calls. The stat object holds a pointer to td, so td
// is declared first and destroyed last.
static void BM_PlayerStatSheet(benchmark::State& state) {
  ToolData td;
  StatMng_Player stat(0, &td);
  FillPlayer(stat);
  for (auto _ : state) {
    float sum = 0.0f;
    for (int unit = 0; unit <= 5; ++unit) {
      for (int atk = 0; atk <= 3; ++atk) {
        sum += stat.GetPower(unit, atk);
        for (EOptionType op : kSheet) sum += stat.GetStat(unit, atk, op);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlayerStatSheet);

static void BM_EnemyStats(benchmark::State& state) {
  TEnemyOptionData shield;
  shield.Options = {OptionInfo{-1, -1, EOptionType::Shield, 3, ECardOpStack::Add},
                    OptionInfo{-1, -1, EOptionType::Shield_Time, 2, ECardOpStack::Add}};
  TEnemyOptionData plain;
  plain.Options = {OptionInfo{-1, -1, EOptionType::HP, 50, ECardOpStack::Add},
                   OptionInfo{-1, -1, EOptionType::Def, 5, ECardOpStack::Add}};
  // Unlike the player benchmark, the object is built and given its options inside the loop, so the
  // time covers set-up as well as the four reads. The two option lists are built once, outside it.
  for (auto _ : state) {
    StatMng_Enemy stat(1001);
    stat.SetOption(-1, -1, EOptionType::HPBase, 100);
    stat.SetOption(-1, -1, EOptionType::PowerBase, 8);
    stat.SetOption(-1, -1, EOptionType::Size_Base, 1.2f);
    stat.SetOption(-1, -1, EOptionType::Atk_Dis_Base, 12);
    stat.SetOption(plain);
    stat.SetOption(shield);
    float sum = stat.GetStat(0, EOptionType::HPBase) + stat.GetStat(0, EOptionType::HP) +
                stat.GetStat(0, EOptionType::PowerBase) + stat.GetStat(0, EOptionType::Def);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_EnemyStats);

BENCHMARK_MAIN();
