#pragma once
// Slides a drawn object's texture endlessly: the main texture's offset of one of its materials is
// set every frame from the game's time since start (not added up frame by frame, so it never
// drifts when frames are skipped).
#include "core/managers/obj_mng.h"

namespace engine::render {
class Renderer;
}

class UVscroll : public ObjMng {
  BUNKER_COMPONENT(UVscroll)
public:
  int materialId = 0;          ///< which of the object's materials moves (a renderer holds one: 0)
  float scrollSpeedX = 0.5f;   ///< offset per second along x
  float scrollSpeedY = 0.5f;   ///< offset per second along y
  engine::render::Renderer* rend = nullptr;  ///< the object's renderer, taken at the first frame

  static void DescribeFields(auto& f) {
    f.Field("materialId", &UVscroll::materialId);
    f.Field("scrollSpeedX", &UVscroll::scrollSpeedX);
    f.Field("scrollSpeedY", &UVscroll::scrollSpeedY);
  }

protected:
  void Start() override;
  void Update() override;
};
