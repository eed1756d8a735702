#pragma once
// The jet stream laid behind one of Diao Chan's wind blades: a band of the last MaxCnt quads
// along the blade's path, kept as the paths of one polygon shape that is written in place (a ring
// of quads, the oldest overwritten first), which carries the enemies inside it along the blade's
// latest direction. It ends with its blade.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/effects/o_eff.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

class OEff_Move;

/// The jet stream.
class OEff_Diao_Chan_JetStream : public OEff {
  BUNKER_COMPONENT(OEff_Diao_Chan_JetStream)
public:
  using Quad = std::array<engine::Vec2, 4>;

  int MaxCnt = 50;    ///< quads kept
  float Size = 1.0f;  ///< width of the band

  static void DescribeFields(auto& f) {
    OEff::DescribeFields(f);
    f.Field("MaxCnt", &OEff_Diao_Chan_JetStream::MaxCnt);
  }

  OEff_Move* Main = nullptr;  ///< the blade it follows (none once that ended)
  std::array<engine::Vec2, 4> addTamp{};  ///< [0], [1] the previous edge, [2], [3] the newest
  std::vector<Quad> _worldQuad;           ///< the ring, world space
  std::array<engine::Vec2, 4> _localQuadBuffer{};
  int _segCount = 0;
  int _segHead = 0;
  bool _hasPrevPoint = false;
  engine::Vec2 _prevCenter;
  engine::Vec2 _prevRawPos;
  engine::Vec2 _lastMoveDir;

  void SetData(const Args& args) override;
  void OnEnd() override;
  /// Carries the enemies in the band along the blade's latest direction.
  void Proc_Pull_Noraml(float deltatime) override;

  /// Follows blade: its position now is the first point, each of its move steps adds one.
  void SetMainEff(OEff_Move* blade);
  void SetSize(float size) { Size = size; }
  /// Switches the band's shape on or off.
  void UseJetStream(bool use);
  /// The point of the blade's current position.
  void AddPoint(OEff_Move* blade);

protected:
  void Awake() override;

private:
  void AddQuad();
  void ReleaseMain();

  engine::ListenerId m_MainEndId = 0;
  std::uint64_t m_MainSerial = 0;
  bool m_Use = true;
};
