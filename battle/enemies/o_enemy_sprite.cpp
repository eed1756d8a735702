/*
 * Plays per-state sprite clips and fires attacks from their frames. AnimChange chooses and starts
 * a clip, AniUpdate advances it and ShowFrame copies the current image to the renderers;
 * SpritePlay holds the progress they share.
 */
#include "battle/enemies/o_enemy_sprite.h"

#include "battle/enemies/enemy_context.h"
#include "engine/render/sprite_renderer.h"

void OEnemy_Sprite::SetData(const Args& args) {
  OEnemy::SetData(args);
  Init_SpritePlay();
}

void OEnemy_Sprite::AnimChange(EState state) {
  const int requested = static_cast<int>(state);
  if (SpritePlay.state != -1 && requested == SpritePlay.state) return;
  int chosen = Sprites.count(requested) != 0 ? requested : static_cast<int>(EState::Idle);
  if (chosen == SpritePlay.state) return;  // a state without its own clip keeps idle running
  auto it = Sprites.find(chosen);
  if (it == Sprites.end()) return;  // a template without an idle clip shows nothing
  const bool atkOnFirst = SpritePlay.Start(chosen, it->second);
  if (atkOnFirst) {
    OnAtk();
    // The attack may have switched the clip or ended play, and going on would then step a clip
    // this call did not start.
    if (SpritePlay.Anim != &it->second || !IsPlay) return;
  }
  // A zero step shows the new clip's frame at once.
  AniUpdate(0.0f);
}

void OEnemy_Sprite::AniUpdate(float deltatime) {
  if (SpritePlay.Anim == nullptr) return;
  const SpriteAnim* playing = SpritePlay.Anim;
  const bool ended = SpritePlay.Advance(deltatime, [this] { OnAtk(); });
  if (SpritePlay.Anim != playing) return;  // the attack changed the clip; it showed its own frame
  ShowFrame();
  if (ended) OnAniEnd();
}

void OEnemy_Sprite::ShowFrame() {
  const std::string& img = SpritePlay.GetImg();
  if (auto* main = MainImg.Get()) main->sprite = img;
  if (IsMotionShadow) {
    if (auto* shadow = Shadow.Get()) shadow->sprite = img;
  }
}

void OEnemy_Sprite::SetDir() {
  OEnemy::SetDir();
  const bool mirror = GetObject()->Position().x < 0.0f;
  if (auto* main = MainImg.Get()) main->flipX = mirror;
  if (auto* shadow = Shadow.Get()) shadow->flipX = mirror;
}

void OEnemy_Sprite::SetHideLook(bool hide) {
  engine::render::MaterialPtr stealth = enemy_context::StealthMat(*this);
  auto* main = MainImg.Get();
  if (!stealth || main == nullptr) {
    OEnemy::SetHideLook(hide);
    return;
  }
  if (!m_BaseMatKept) {
    // Kept before the first swap and just once: a second hide call would otherwise store the
    // stealth material as the base one, and showing the enemy again would leave it stealthed.
    BaseMat = main->SharedMaterial();
    m_BaseMatKept = true;
  }
  main->SetSharedMaterial(hide ? stealth : BaseMat);
}
