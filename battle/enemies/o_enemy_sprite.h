#pragma once
// An enemy drawn as a flip-book: one clip per state from a template table, played on one sprite
// by the battle clock, attacks from marked frames, idle again when a one-shot clip ends.
#include <string>

#include "battle/enemies/o_enemy.h"
#include "battle/enemies/sprite_anim.h"
#include "engine/render/material.h"

namespace engine::render {
class SpriteRenderer;
}

/// A sprite-animated enemy.
class OEnemy_Sprite : public OEnemy {
  BUNKER_COMPONENT(OEnemy_Sprite)
public:
  /// The shadow sprite shows the main sprite's frame.
  bool IsMotionShadow = false;
  /// State number to clip; every template gives Idle (2) a clip.
  DIC_OEnemy_SpriteAnim Sprites;
  engine::Ref<engine::render::SpriteRenderer> MainImg;

  static void DescribeFields(auto& f) {
    OEnemy::DescribeFields(f);
    f.Field("IsMotionShadow", &OEnemy_Sprite::IsMotionShadow);
    f.Field("Sprites", &OEnemy_Sprite::Sprites);
    f.Field("MainImg", &OEnemy_Sprite::MainImg);
  }

  void SetData(const Args& args) override;
  void SetDir() override;
  void SetHideLook(bool hide) override;
  /// Forgets the clip playing, so the next state change starts one.
  void Init_SpritePlay() { SpritePlay.state = -1; }
  const PlaySpriteInfo& GetSpritePlay() const { return SpritePlay; }

protected:
  void AnimChange(EState state) override;
  void AniUpdate(float deltatime) override;

private:
  void ShowFrame();

  PlaySpriteInfo SpritePlay;
  engine::render::MaterialPtr BaseMat;
  bool m_BaseMatKept = false;
};
