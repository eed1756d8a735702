#pragma once
// The scene managers of the start-up scenes: the logo, the title and (until the lobby is built)
// an empty lobby. Each registers itself with the top manager when its scene starts.
#include "core/managers/obj_mng.h"

/// Logo scene: shows the logo screen, then goes to the title whatever it reports.
class LogoMng : public ObjMng {
  BUNKER_COMPONENT(LogoMng)
public:
  static void DescribeFields(auto&) {}
  /// The back key is used up and does nothing on the logo.
  bool OnBack() override { return true; }

protected:
  void Start() override;
};

/// Title scene: shows the title screen; the back key never raises the exit prompt here.
class TitleMng : public ObjMng {
  BUNKER_COMPONENT(TitleMng)
public:
  static void DescribeFields(auto&) {}
  /// Always used up.
  bool OnBack() override { return true; }

protected:
  void Start() override;
};

/// Lobby scene (empty until the lobby screens exist): the back key with nothing open raises the
/// exit prompt.
class PlayMng : public ObjMng {
  BUNKER_COMPONENT(PlayMng)
public:
  static void DescribeFields(auto&) {}

protected:
  void Start() override;
};
