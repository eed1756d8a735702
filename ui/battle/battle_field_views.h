#pragma once
// The field's enemies as the battle screens see them: the boss bar reads an enemy's health and
// the boss warning follows a boss's entrance, through checked handles (an enemy that is gone
// reads as dead and out of play).
#include "engine/core/ref.h"
#include "ui/battle/battle_screen_host.h"

class OEnemy;
class OEnemy_BossBase;

/// An enemy of the field.
class OEnemyView : public BattleEnemyView {
public:
  explicit OEnemyView(OEnemy* enemy);
  ~OEnemyView() override;

  const TEnemyInfoData* TEnemy() const override;
  float HP() const override;
  float MaxHP() const override;
  bool IsDie() const override;
  bool IsPlay() const override;
  int GetUnitIdx() const override;
  float IntroTime() const override;
  float IntroLand() const override;
  float IntroBandTime() const override;
  /// The enemy itself, or nothing once it is gone.
  OEnemy* Get() const { return m_Enemy.Get(); }

private:
  engine::Ref<OEnemy> m_Enemy;
  OEnemy_BossBase* m_Boss = nullptr;  ///< the same enemy when it is a boss (read through m_Enemy's check)
};
