#pragma once
// The manager locator: every scene object (ObjMng) and every plain object (ClassMng) reaches
// the shared services through these accessors, which ask the top manager at the moment of the
// call. Nothing is cached, so a service replaced on the top manager is seen everywhere at once.
#include "engine/core/component.h"
#include "engine/core/object.h"

class MainMng;
class Utile_Class;
class ToolData;
class UIMng;
class SoundMng;
class UserInfo;
class BattleInfo;
class BattleBaseMng;
class BattleHost;
class WebMng;
class AccountMng;
class TutoCheck;
class ADMng;

/// Read-only accessors shared by both bases; "nothing" means the top manager is missing.
struct ManagerLocator {
  /// The top manager, or nothing.
  static MainMng* MAIN();
  /// Utilities of the top manager, or nothing.
  static Utile_Class* UTILE();
  /// Data tables of the top manager, or nothing.
  static ToolData* TDATA();
  /// Interface manager of the top manager, or nothing.
  static UIMng* POPUP();
  /// The sound manager's own single instance (works without a top manager), or nothing.
  static SoundMng* SND();
  /// The player's state of the top manager, or nothing.
  static UserInfo* USER();
  /// The battle set-up record of the top manager, or nothing.
  static BattleInfo* BATTLEINFO();
  /// The battle manager of the battle being played, or nothing outside a battle.
  static BattleBaseMng* BATTLE();
  /// What the field's objects ask of the battle being played (battle/field/battle_host.h), or
  /// nothing outside a battle. The field reaches its battle only through this one.
  static BattleHost* BATTLEHOST();
  /// The server link of the top manager, or nothing.
  static WebMng* WEB();
  /// The account manager (sign-in kinds) of the top manager, or nothing.
  static AccountMng* ACC();
  /// The tutorial controller of the top manager, or nothing.
  static TutoCheck* TUTO();
  /// The advert manager of the top manager, or nothing.
  static ADMng* AD();
};

/// Base of scene objects that are managers or screens: back key and app pause slots.
class ObjMng : public engine::Component, public ManagerLocator {
  BUNKER_COMPONENT(ObjMng)
public:
  /// True when the back key was used up here (default: not used).
  virtual bool OnBack() { return false; }
  /// The app goes to the background (true) or comes back (false).
  virtual void OnPause(bool /*Pause*/) {}
};

/// Base of plain objects (records, service managers) that reach the shared services.
class ClassMng : public ManagerLocator {
public:
  virtual ~ClassMng() = default;
};
