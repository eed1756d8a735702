#pragma once
// The battle map: one scene object per battle that owns everything on the battlefield. It holds
// the players' bunkers, the live enemies (kept ordered by distance to the bunker), the heroes of
// each player and pools of effects and enemies; loads them from templates ("World/Eff/<name>",
// "World/Enemy/<kind>_Enemy", "World/Unit/<hero>_Unit"); steps every battle object once per frame
// by broadcasting the battle's scaled frame time; answers target queries from the enemies' aim
// circles; measures the play area, the horizon and the spawn points; shows the
// floating damage numbers; shakes the camera; turns drags into a bunker target and taps on heroes
// into clicks; and lowers the effect quality when the device cannot keep up.
//
// Sections of the implementation:
//   o_map.cpp          set-up, frame order, pools and loaders, heroes, bunkers, shakes, quality
//                      guard, touch, range indicator
//   o_map_queries.cpp  enemy queries and sorts (candidates from the enemies' aim circles)
//   o_map_area.cpp     play area, edge crossings, bunker ray test, horizon, spawn positions
//   o_map_damage.cpp   floating damage numbers
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/enemy_tables.h"
#include "tables/stage_tables.h"
#include "tables/table_enums_battle.h"
#include "battle/field/battle_broadcast.h"
#include "battle/field/eff_name.h"
#include "battle/units/battle_obj_base.h"
#include "core/managers/obj_mng.h"
#include "engine/core/curve.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/physics/world.h"
#include "engine/render/camera_component.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/render_math.h"

class StatMng_Player;
class BattleCollider;
namespace engine {
class Pool;
class Settings;
class Templates;
namespace ui {
class UiSystem;
}
namespace render {
class ParticleSystemComponent;
class CameraComponent;
}  // namespace render
}  // namespace engine

/// Horizon of a map: a Catmull-Rom curve through control points in the background's local space,
/// and how objects grow below it.
struct HorizonData {
  std::vector<engine::Vec2> points{{-4.0f, 3.0f}, {0.0f, 3.5f}, {4.0f, 3.0f}};
  float startScale = 0.3f;     ///< perspective scale on the horizon
  float endScale = 1.0f;       ///< scale at full growth
  float growDistance = 2.0f;   ///< background units below the horizon over which objects grow
  std::optional<engine::Curve> growCurve;  ///< shapes the growth; none is linear
  int sampleCount = 64;        ///< cached samples (at least 2)
  float spawnEdgeOffset = 0.5f;  ///< how far outside (inside at the top) the screen edge enemies appear

  static bool FromJson(const nlohmann::json& j, HorizonData& out, std::string& error);
  nlohmann::json ToJson() const;
};

/// The battle map.
class OMap : public ObjMng {
  BUNKER_COMPONENT(OMap)
public:
  /// Parent nodes of loaded objects.
  enum class LoadPos : int32_t { Unit = 0, Enemy = 1, Eff = 2, Pool = 3 };
  enum class ETouchState : int32_t { None = 0, Press = 1, Move = 2 };
  /// Images of the glyph sheet beyond the digits 0 to 9 (images 0 to 9).
  enum class NumName : int32_t {
    Plus = 10, Dot = 11, K = 12, M = 13, B = 14, T = 15, Qa = 16, Qi = 17, Sx = 18, Sp = 19, Oc = 20,
    Miss = 21, Immune = 22, Defense = 23, Knockback = 24, Disintegrate = 25, Slow = 26, Vulnerable = 27,
    Stun = 28, Ignite = 29, Freeze = 30,
  };
  static constexpr int kGlyphCount = 31;
  /// A running camera shake.
  struct SShake {
    float Amp = 0.0f;
    float Time = 0.0f;
    float Run = 0.0f;
  };
  /// Frame-rate measuring of the effect-quality guard.
  struct EffAutoInfo {
    bool IsCheck = false;
    float Time = 0.0f;
    int FrameCnt = 0;
    int LowCnt = 0;
  };
  /// What the range indicator shows (drawn by the front end from here).
  struct AreaView {
    bool active = false;
    bool circle = true;
    float radius = 0.01f;
    engine::Vec2 size{0.01f, 0.01f};
    engine::render::Color fill{1, 1, 1, 0.25f};
    engine::render::Color line{1, 1, 1, 1};
  };
  using BattleObjUpdate = std::function<void(float deltatime, float runtime)>;
  using BattleObjScaleChange = std::function<void()>;
  using BattleTimeScaleChange = std::function<void(float timeScale)>;

  static constexpr float EFF_AUTO_LOW_FPS = 35.0f;
  static constexpr float EFF_AUTO_CHECK_TIME = 2.0f;
  static constexpr float EFF_AUTO_LOW_RATIO = 0.5f;

  OMap();
  ~OMap() override;

  // --- template fields ----------------------------------------------------------------------
  std::map<LoadPos, engine::Ref<engine::Object>> LoadPanel;  ///< parents of loaded objects
  std::map<int, engine::Ref<BattleObjBase>> Bunkers;         ///< bunkers by player position
  engine::Ref<engine::Object> Area;                          ///< range indicator node
  engine::Ref<engine::Object> BG;                            ///< background; horizon space
  engine::Vec2 BGSpriteSize{10.0f, 10.0f};                   ///< background sprite size at scale 1
  engine::Ref<BattleObjBase> TouchPosObj;                    ///< marker following a drag
  std::string StealthMat;                                    ///< look of stealthed enemies
  HorizonData Horizon;
  float UnitStarPosAngle = 135.0f;
  float UnitCreateDis = 3.125f;
  float UnitCreateGapY = -0.26f;
  int UnitMax = 4;
  float UnitPosGapAngle = 4.0f;
  // Damage numbers.
  engine::Ref<engine::render::ParticleSystemComponent> DmgPS;
  std::vector<engine::render::Vec4> DmgUVs;   ///< per glyph: texture rectangle as fractions
  std::vector<engine::Vec3> DmgImgScales;     ///< per glyph: (w / 100, h / 100, 1)
  float DmgScale = 2.0f;
  float DmgCriScale = 2.3f;
  std::string DmgFontPath;
  float DmgSpace = 0.0f;
  std::vector<engine::Vec3> DmgMove;
  float DmgStackTime = 0.15f;
  float DmgStackRange = 1.0f;
  int DmgStackMax = 3;

  static void DescribeFields(auto& f) {
    f.Field("LoadPanel", &OMap::LoadPanel);
    f.Field("Bunkers", &OMap::Bunkers);
    f.Field("Area", &OMap::Area);
    f.Field("BG", &OMap::BG);
    f.Field("BGSpriteSize", &OMap::BGSpriteSize);
    f.Field("TouchPosObj", &OMap::TouchPosObj);
    f.Field("StealthMat", &OMap::StealthMat);
    f.Field("Horizon", &OMap::Horizon);
    f.Field("UnitStarPosAngle", &OMap::UnitStarPosAngle);
    f.Field("UnitCreateDis", &OMap::UnitCreateDis);
    f.Field("UnitCreateGapY", &OMap::UnitCreateGapY);
    f.Field("DmgPS", &OMap::DmgPS);
    f.Field("DmgUVs", &OMap::DmgUVs);
    f.Field("DmgImgScales", &OMap::DmgImgScales);
    f.Field("DmgScale", &OMap::DmgScale);
    f.Field("DmgCriScale", &OMap::DmgCriScale);
    f.Field("DmgFontPath", &OMap::DmgFontPath);
    f.Field("DmgSpace", &OMap::DmgSpace);
    f.Field("DmgMove", &OMap::DmgMove);
    f.Field("DmgStackTime", &OMap::DmgStackTime);
    f.Field("DmgStackRange", &OMap::DmgStackRange);
    f.Field("DmgStackMax", &OMap::DmgStackMax);
  }

  // --- what the battle gives the map --------------------------------------------------------
  /// Templates the loaders copy from (the battle manager sets them; none: nothing loads).
  void SetTemplates(engine::Templates* templates) { m_Templates = templates; }
  engine::Templates* GetTemplates() const { return m_Templates; }
  /// The battle's one generator (none: the map's own, seeded 0).
  void SetRandom(engine::Random* random) { m_RandomRef = random; }
  engine::Random& Rand() { return m_RandomRef != nullptr ? *m_RandomRef : m_Random; }
  /// The stat manager of a player position (the battle manager's GetPlayerStat).
  std::function<StatMng_Player*(int pos)> PlayerStatSource;
  StatMng_Player* GetPlayerStat(int pos) const { return PlayerStatSource ? PlayerStatSource(pos) : nullptr; }
  /// Whether the battle is in its play state (the battle manager's IsState(Play)); none: playing.
  std::function<bool()> IsBattlePlay;
  /// Whether the measuring guard may run (a stage battle); none: no guard.
  std::function<bool()> IsStageBattle;
  /// Touch input of the battle (none: no drag or tap handling).
  engine::ui::UiSystem* Ui = nullptr;
  /// Where a lowered effect quality is stored (none: kept for this run only).
  engine::Settings* EffQualitySettings = nullptr;
  /// The effect quality to apply to loaded effects (the stored setting; High without a record).
  int GetEffQuality() const;

  // --- set-up and frame ---------------------------------------------------------------------
  /// Background and play area, damage numbers, spawn range, indicator hidden, quality guard reset.
  void Init();
  /// Starts every bunker in player order.
  void OnPlay();
  /// Sets up the bunker of player pos with [pos].
  void SetBunker(int pos);
  /// The frame step: broadcast, damage numbers, quality guard.
  void OnUpdate(float delta, float run);
  /// After every frame step: scale refresh, enemy sort, shape sync.
  void OnLateUpdate();
  /// Broadcasts a time-scale change.
  void SetTimeSclae(float scale);
  /// Background, play area and spawn range again after a screen change.
  void ResetScreen();
  /// Adds a camera shake of amp reference pixels for time seconds.
  void Shake(float amp, float time);
  const std::string& GetStealthMat() const { return StealthMat; }
  /// The parent for pos, or none.
  engine::Object* GetLoadPanel(LoadPos pos) const;

  // --- broadcast lists ----------------------------------------------------------------------
  BattleBroadcast<float, float>& f_BattleObjUpdate() { return m_BattleObjUpdate; }
  BattleBroadcast<>& f_BattleObjScale() { return m_BattleObjScale; }
  BattleBroadcast<float>& f_BattleTimeScale() { return m_BattleTimeScale; }

  // --- objects ------------------------------------------------------------------------------
  /// A set-up effect (not started), or none when its template is missing.
  OEff* Load_Eff(EEffName eff, EElement ele, int UnitNo, const BattleObjBase::Args& args = {});
  /// The same as a battle object (for code that does not need the effect kind).
  BattleObjBase* Load_EffObj(EEffName eff, EElement ele, int UnitNo, const BattleObjBase::Args& args = {});
  /// A set-up enemy at its start position, listed, not started; none when its template is
  /// missing. group is an std::shared_ptr<OEnemy::SplitGroup> or empty. The enemy's SetData gets
  /// [const TEnemyInfoData*, const TStageInfoData::EnemyRoundOP*, group].
  OEnemy* Load_Enemy(const TEnemyInfoData* tEnemy, const TStageInfoData::EnemyRoundOP* tOP,
                     std::optional<engine::Vec3> StartPos = std::nullopt, std::any group = {});
  BattleObjBase* Load_EnemyObj(const TEnemyInfoData* tEnemy, const TStageInfoData::EnemyRoundOP* tOP,
                               std::optional<engine::Vec3> StartPos = std::nullopt, std::any group = {});
  /// A set-up hero in its slot, not started; none when its template is missing. The hero's
  /// SetData gets [int playerpos, BattleSetupInput::Unit* record or nothing].
  OUnit* Load_Unit(int playerpos, int idx);
  BattleObjBase* Load_UnitObj(int playerpos, int idx);
  /// Ends obj and parks effects and enemies in their pools (once, however often it is called).
  void RemoveObj(BattleObjBase* obj);
  /// A parked copy of this map is going away (destroyed, or bound to another map): its place in
  /// its pool is emptied, so that no later load hands it out. Nothing for a copy not queued here.
  void ForgetParked(const BattleObjBase* obj);
  /// Destroys every hero, enemy and effect.
  void DestroyAllChilds();
  void DestroyAllEffs();
  void DestroyAllEnemys();
  void DestroyAllUnits();
  /// Idle effects of a template / enemies of a kind waiting in the pools.
  std::size_t EffPoolCount(EEffName eff) const;
  std::size_t EnemyPoolCount(int idx) const;
  /// Pool validation (each parked object once, switched off); empty when sound.
  std::string ValidatePools();

  // --- heroes -------------------------------------------------------------------------------
  int UnitCnt(int playerpos) const;
  bool IsActiveUnit(int playerpos, int unit) const;
  std::vector<OUnit*> GetAllUnits(int playerpos) const;
  std::vector<BattleObjBase*> GetAllUnitObjs(int playerpos) const;
  /// Every player's heroes.
  const std::map<int, std::vector<BattleObjBase*>>& GetAllUnits() const { return UnitList; }
  OUnit* GetUnit(int playerpos, int unit) const;
  BattleObjBase* GetUnitObj(int playerpos, int unit) const;
  void SetUnitMaxCnt(int cnt);
  int GetUnitMaxCnt() const { return UnitMax; }
  /// World position of hero slot n of a player.
  engine::Vec3 GetUnitSlotPos(int playerpos, int n) const;

  // --- bunkers ------------------------------------------------------------------------------
  /// The bunker of the player, or of player 0 when that player has none.
  OBunker* GetBunker(int PlayerPos) const;
  BattleObjBase* GetBunkerObj(int PlayerPos) const;
  const std::map<int, engine::Ref<BattleObjBase>>& GetAllBunkers() const { return Bunkers; }
  /// The manual target of bunker 0 (none clears it); the bunker kind receives it.
  void SetBunkerTarget(BattleObjBase* target);
  /// Told the manual target (the bunker sets it).
  std::function<void(BattleObjBase*)> BunkerTargetCB;
  float GetHP() const;
  float GetMaxHP() const;
  float GetHPRatio() const;

  // --- range indicator ----------------------------------------------------------------------
  void SetArea(float radios);
  void SetArea(engine::Vec2 size);
  void SetArea(float width, float height) { SetArea(engine::Vec2{width, height}); }
  void SetAreaColor(engine::render::Color fill, engine::render::Color line);
  void ActiveArea(bool active);
  void DisableArea_Timer(float sec);
  const AreaView& GetAreaView() const { return m_AreaView; }

  // --- enemy queries (results in enemy-list order) --------------------------------------------
  // Each list query has a form per result type: OEnemy (the default) for game code, BattleObjBase
  // for code that only needs the base.
  /// Live enemies of the list, wherever they stand.
  template <typename T = OEnemy>
  std::vector<T*> GetAllPlayEnemys() {
    QueryAll(m_Scratch);
    return Convert<T>(m_Scratch);
  }
  /// Enemies passing the target test inside the play area.
  template <typename T = OEnemy>
  std::vector<T*> GetPlayEnemys(bool isSearch, bool isstealth) {
    QueryArea(m_Scratch, isSearch, isstealth);
    return Convert<T>(m_Scratch);
  }
  /// Ring form around (0, 0, 0) from 0 to dis.
  template <typename T = OEnemy>
  std::vector<T*> GetPlayEnemys(float dis, bool isSearch, bool isstealth) {
    return GetPlayEnemys<T>(engine::Vec3{}, 0.0f, dis, isSearch, isstealth);
  }
  /// Ring form around pos from 0 to dis.
  template <typename T = OEnemy>
  std::vector<T*> GetPlayEnemys(engine::Vec3 pos, float dis, bool isSearch, bool isstealth) {
    return GetPlayEnemys<T>(pos, 0.0f, dis, isSearch, isstealth);
  }
  /// Enemies passing the target test inside the play area whose body reaches into the ring.
  template <typename T = OEnemy>
  std::vector<T*> GetPlayEnemys(engine::Vec3 pos, float mindis, float maxdis, bool isSearch, bool isstealth) {
    QueryRing(m_Scratch, pos, mindis, maxdis, isSearch, isstealth);
    return Convert<T>(m_Scratch);
  }
  /// The arc of the ring starting at sangle and spanning rangle degrees.
  template <typename T = OEnemy>
  std::vector<T*> GetPlayEnemys_Arc(engine::Vec3 pos, float mindis, float maxdis, float sangle, float rangle,
                                    bool isSearch, bool isstealth) {
    QueryArc(m_Scratch, pos, mindis, maxdis, sangle, rangle, isSearch, isstealth);
    return Convert<T>(m_Scratch);
  }
  /// The filling form: clears result, fills it and returns the count (0 without a list).
  template <typename T = OEnemy>
  int GetPlayEnemys_Arc(std::vector<T*>* result, engine::Vec3 pos, float mindis, float maxdis, float sangle,
                        float rangle, bool isSearch, bool isstealth) {
    if (result == nullptr) return 0;
    result->clear();
    QueryArc(m_Scratch, pos, mindis, maxdis, sangle, rangle, isSearch, isstealth);
    ConvertInto<T>(m_Scratch, *result);
    return static_cast<int>(result->size());
  }
  /// The nearest enemy position within dis (hidden enemies never with isSearch); first on ties.
  template <typename T = OEnemy>
  T* GetNearEnemy(engine::Vec3 pos, float dis, bool isSearch) {
    return As<T>(QueryNear(pos, dis, isSearch));
  }
  /// Sorts the enemy list by distance to bunker 0 (ties: older first).
  void SortEnemy();
  /// Sorts list by distance to pos (ties: older first).
  template <typename T>
  void SortNear(engine::Vec3 pos, std::vector<T*>& list) {
    std::vector<BattleObjBase*> objs;
    objs.reserve(list.size());
    for (T* e : list) objs.push_back(static_cast<BattleObjBase*>(e));
    SortNearObjs(pos, objs);
    list.clear();
    for (BattleObjBase* o : objs) list.push_back(As<T>(o));
  }
  void SortNearObjs(engine::Vec3 pos, std::vector<BattleObjBase*>& list) const;
  /// Some listed enemy (dead ones included) is an elite or a boss.
  bool IsPlaySpecialEnemys() const;
  /// The enemy list (load order until the frame's sort, then bunker distance order).
  template <typename T = OEnemy>
  std::vector<T*> EnemyList() const {
    std::vector<T*> out;
    out.reserve(m_Enemies.size());
    for (const EnemyEntry& e : m_Enemies) {
      if (e.obj != nullptr) out.push_back(As<T>(e.obj));
    }
    return out;
  }
  std::size_t EnemyCount() const { return m_Enemies.size() - static_cast<std::size_t>(m_EnemyGaps); }
  /// Lists an object as an enemy (the loader does it; tests list stand-ins).
  void AddEnemy(BattleObjBase* obj, EEnemyGrade grade = EEnemyGrade::Normal);
  /// Takes an object off the enemy list.
  void RemoveEnemy(BattleObjBase* obj);

  // --- area, horizon, spawn -----------------------------------------------------------------
  /// Play area edges as offsets from the camera: x left, y top, z bottom, w right.
  engine::render::Vec4 GetCamArea() const { return CamArea; }
  /// Whether position lies in the play area (edges included). Every shot's step asks: the camera
  /// found last is taken here, in line, while it is still the main one (MainCamera's own first
  /// test) and stands at the top of the tree, where its local position is its place. Anything else
  /// goes out of line.
  bool IsInArea(engine::Vec3 position) {
    const engine::render::CameraComponent* cam = m_Camera.Get();
    if (cam != nullptr && cam->isMain && cam->IsActiveAndEnabled()) {
      const engine::Object* o = cam->GetObject();
      if (o->Parent() == nullptr) {
        const engine::Vec3 c = o->LocalPosition();
        return c.x + CamArea.x <= position.x && position.x <= c.x + CamArea.w && c.y + CamArea.z <= position.y &&
               position.y <= c.y + CamArea.y;
      }
    }
    return IsInAreaOfMainCamera(position);
  }
  /// A random point around the bunker, area limiting the extra reach when positive.
  engine::Vec3 GetRandomPosition(float area);
  engine::Vec2 GetAreaEdgePoint(engine::Vec2 pos, float angle) const;
  engine::Vec2 GetAreaEdgePoint(engine::Vec2 pos, engine::Vec2 dir) const;
  /// Crossing of the segment pos -> move with the play area's edges (and the horizon): the code
  /// of the nearest (1 left, 2 right, 3 top or horizon, 4 bottom, 0 none) and its point.
  int Check_CrossArea(engine::Vec2 pos, engine::Vec2 move, int beforDir, engine::Vec2& result, bool checkleft,
                      bool checkright, bool checkup, bool checkdown, bool checktHorizon);
  static engine::Vec2 Get_AreaDir_Normalized(int AreaDir);
  static engine::Vec3 GetReflex_Angle(engine::Vec2 move_normalized, int AreaDir);
  engine::Vec2 GetCrossArea(engine::Vec2 startPos, engine::Vec2 dir);
  /// First hit of a ray with bunker 0's shape (at least 0.002 away).
  bool TryGetBunkerCross(engine::Vec3 spos, engine::Vec3 dir, float dist, engine::Vec3& cross, engine::Vec3& normal);
  void SetHorizonDirty() {
    horizonCacheDirty = true;
    m_BGFrameValid = false;
  }
  float GrowDistance() const { return Horizon.growDistance; }
  engine::Vec2 SampleHorizonLocal(float t) const;
  engine::Vec3 SampleHorizonWorld(float t);
  float EvaluateHorizonWorldY(float worldX);
  float EvaluateHorizonScale(engine::Vec3 worldPos, bool& finished);
  /// The same with the horizon's world y at worldPos.x already found (EvaluateHorizonWorldY).
  float EvaluateHorizonScale(engine::Vec3 worldPos, float horizonY, bool& finished);
  bool TryGetHorizonCross(engine::Vec3 from, engine::Vec3 to, engine::Vec3& cross);
  void InitSpawnRange();
  float SpawnTStart() const { return spawnTStart; }
  float SpawnTEnd() const { return spawnTEnd; }
  engine::Vec3 GetSpawnPosition(const std::vector<ESpawnType>& types, bool IsBoss);
  /// type 5 (End) or any other number: a random side.
  engine::Vec3 GetSpawnPosition(int type, bool IsBoss);
  engine::Vec3 GetSpawnPosition(ESpawnType type, bool IsBoss) { return GetSpawnPosition(static_cast<int>(type), IsBoss); }
  engine::Vec3 GetSpawnPosition(float ratio);

  // --- damage numbers -----------------------------------------------------------------------
  void OnDamageUpdate(float deltatime, float runtime);
  /// Shows a number (negative: a loss of HP). Always none.
  OEff* Play_DamageEff(engine::Vec3 Posision, double damage, bool isShieldAtk, bool IsCri, float scale = 0.0f,
                       float spacing = 0.0f);
  /// Shows one image (a word). Always none.
  OEff* Play_DamageEff(engine::Vec3 Posision, NumName name, float scale = 0.0f, float spacing = -1.0f);
  /// Glyphs of a number into m_DigitBuf; their count.
  int BuildDigits(double damage);
  const int* DigitBuf() const { return m_DigitBuf; }

  // --- shapes -------------------------------------------------------------------------------
  /// The world of collision shapes of every battle object on this map.
  engine::physics::World& Shapes() { return m_World; }
  /// A list to take the shapes a query of Shapes() meets, shared by every caller that reads it
  /// out before anything else can run a query (the effects' hit tests): reused, one for the map.
  std::vector<engine::physics::ShapeId>& ShapeScratch() { return m_ShapeScratch; }
  /// Copies every object's transform into the shape worlds.
  void SyncShapes();
  /// An object moved (or resized): its shapes follow now.
  void OnObjMoved(BattleObjBase* obj);
  /// The part of OnObjMoved beyond the object's own shape (which the caller has brought up to
  /// date): a listed enemy's aim circle follows at the next enemy query.
  void NoteEnemyMoved(BattleObjBase* obj) {
    // The late step's rescales (the shape sync queues them all), or every listed enemy queued.
    if (m_AimQueuedAtSync || m_AimAllQueued) return;
    // Asked on the object's first line: a shot's move then reads nothing of its map bookkeeping.
    if (!obj->OnEnemyList()) return;
    if (!obj->Slots().aimDirty) MarkAimDirty(obj);
  }
  /// Collider bookkeeping.
  void RegisterCollider(BattleCollider* collider);
  void UnregisterCollider(BattleCollider* collider);
  /// The shape at `registryIndex` in the collider list (none: -1) has just been copied from its
  /// object: below a flat node at the object's moved mark `version`, else one less (a mark the
  /// object never takes again). The end-of-frame pass compares these marks, not the shapes'.
  void NoteShapeCopied(int registryIndex, std::uint32_t version) {
    const auto at = static_cast<std::size_t>(registryIndex);  // -1: beyond any size
    if (at < m_ShapeSeen.size()) m_ShapeSeen[at] = version;
  }
  /// The battle object a collider belongs to: the first one on its object, else the nearest up its
  /// tree, or none (BattleCollider::Owner).
  BattleObjBase* ColliderOwner(const BattleCollider* collider);
  /// Whether `parent` is a node whose world transform is the identity (the map root and its load
  /// panels while the map stands at the origin unturned): objects below it have world = local.
  bool IsFlatParent(const engine::Object* parent) const { return m_Flat.Holds(parent); }
  /// Those nodes (kept up to date by the late step).
  const FlatNodeSet& FlatNodes() const { return m_Flat; }
  /// Hero under a world point (taps).
  BattleObjBase* FindUnitAt(engine::Vec2 world);

  // --- read-outs for tests and the front end ------------------------------------------------
  int GetCUID() const { return CUID; }
  const EffAutoInfo& GetEffAuto() const { return EffAuto; }
  ETouchState GetTouchState() const { return TouchState; }
  const std::vector<SShake>& GetShakes() const { return m_Shakes; }
  bool IsShakeOn() const { return m_ShakeOn; }
  float GetDmgTime() const { return m_DmgTime; }
  /// Called by the touch step with the release result (tap true); for tests.
  bool HandleTouch();

  /// A component of the map's own object, looked up again only when that object's component list
  /// changed or another type is asked for (enemies ask for their battle hooks on every stat read,
  /// and in the game's own battle the look-up fails over all the map's components).
  template <typename T>
  T* GetOwnComponentCached() const {
    const engine::Object* obj = GetObject();
    if (obj == nullptr) return nullptr;
    if (m_OwnCacheType != T::kTypeName || m_OwnCacheVersion != obj->ComponentListVersion()) {
      m_OwnCache = obj->GetComponent<T>();
      m_OwnCacheType = T::kTypeName;
      m_OwnCacheVersion = obj->ComponentListVersion();
    }
    return static_cast<T*>(m_OwnCache);
  }

protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

private:
  mutable engine::Component* m_OwnCache = nullptr;
  mutable const char* m_OwnCacheType = nullptr;
  mutable std::uint32_t m_OwnCacheVersion = 0;

  /// Copies of one template: the engine pool makes them, the queue holds the idle ones, oldest
  /// first. The queue is ours because parking and reuse happen dozens of times per frame.
  struct PoolQueue {
    std::unique_ptr<engine::Pool> maker;
    // Plain pointers: a parked copy that goes away takes itself off (ForgetParked), so a park and
    // a reuse touch no life token.
    std::deque<BattleObjBase*> idle;
  };
  struct EnemyEntry {
    BattleObjBase* obj = nullptr;
    /// obj's scene object (a component's for life): the frame's sort reads its place from there
    /// without a look at the enemy.
    const engine::Object* object = nullptr;
    int cuid = 0;
    EEnemyGrade grade = EEnemyGrade::Normal;
    int kind = 0;
    float key = 0.0f;  ///< sort key of the last sort
  };

  template <typename T>
  static T* As(BattleObjBase* o) {
    if constexpr (std::is_same_v<T, BattleObjBase>) {
      return o;
    } else if constexpr (std::is_same_v<T, OEnemy>) {
      return o != nullptr ? o->AsEnemy() : nullptr;
    } else if constexpr (std::is_same_v<T, OEff>) {
      return o != nullptr ? o->AsEff() : nullptr;
    } else if constexpr (std::is_same_v<T, OUnit>) {
      return o != nullptr ? o->AsUnit() : nullptr;
    } else {
      return o != nullptr ? o->AsBunker() : nullptr;
    }
  }
  template <typename T>
  static std::vector<T*> Convert(const std::vector<BattleObjBase*>& in) {
    std::vector<T*> out;
    ConvertInto<T>(in, out);
    return out;
  }
  template <typename T>
  static void ConvertInto(const std::vector<BattleObjBase*>& in, std::vector<T*>& out) {
    out.reserve(out.size() + in.size());
    for (BattleObjBase* o : in) {
      if (T* t = As<T>(o)) out.push_back(t);
    }
  }

  // Queries (o_map_queries.cpp).
  bool PassTarget(const BattleObjBase& e, bool isSearch, bool isstealth) const;
  void QueryAll(std::vector<BattleObjBase*>& out) const;
  void QueryArea(std::vector<BattleObjBase*>& out, bool isSearch, bool isstealth);
  void QueryRing(std::vector<BattleObjBase*>& out, engine::Vec3 pos, float mindis, float maxdis, bool isSearch,
                 bool isstealth);
  void QueryArc(std::vector<BattleObjBase*>& out, engine::Vec3 pos, float mindis, float maxdis, float sangle,
                float rangle, bool isSearch, bool isstealth);
  BattleObjBase* QueryNear(engine::Vec3 pos, float dis, bool isSearch);
  /// Listed enemies whose aim circle meets the circle (pos, radius), in list order.
  void AimCandidates(engine::Vec2 pos, float radius, std::vector<BattleObjBase*>& out);
  void UpdateAimProxy(BattleObjBase* obj);
  /// Queues a listed enemy's aim circle for the next enemy query (the rare part of a move: its
  /// first since the last aim update).
  void MarkAimDirty(BattleObjBase* obj);
  /// Puts the aim circle of every enemy that moved since the last aim query.
  void FlushAimProxies();
  void ForgetAimDirty(BattleObjBase* obj);
  void DropAimProxy(BattleObjBase* obj);
  /// Takes the empty places of removed enemies out of the list, the others keeping their order
  /// (and their numbers, until ReindexEnemies).
  void CloseEnemyGaps();
  void ReindexEnemies();

  // Loading (o_map.cpp).
  PoolQueue* EffPoolOf(EEffName eff);
  /// The pool of eff when there is one (EffPoolOf without making it).
  PoolQueue* FoundEffPool(EEffName eff);
  void ForgetEffPools();
  PoolQueue* EnemyPoolOf(int idx);
  BattleObjBase* TakeFromPool(PoolQueue& pool, LoadPos pos, int kind, int key);
  void ShakeStep(float dt, float run);
  void EffAutoStep();
  void ResetBGSize();
  void SetCamArea();
  void DamageInit();
  void DamageSetUP();
  engine::Vec3 GetStackPos(engine::Vec3 pos, float lineh);
  /// Emits one glyph; color8 is held to 8-bit channels already.
  void SetDMGEmmision(int idx, engine::Vec3 pos, engine::render::Color color8, engine::Vec3 move, float scale);
  void FlushDMGCustomData();
  engine::render::CameraComponent* MainCamera() const;
  /// IsInArea once the camera found last is no longer the main one, or stands below another node.
  bool IsInAreaOfMainCamera(engine::Vec3 position);
  bool BuildHorizonSamples();
  void BuildHorizonBuckets();
  /// Samples left to right: index of the sample pair holding x (strictly inside the samples).
  std::size_t HorizonPairOf(float x) const;
  /// True when world height y lies so far below the horizon's lowest point that an object there
  /// has grown whole wherever it stands, or above the highest so that it has not grown at all:
  /// horizonY is then that point, which gives the same scale as the horizon's height at its x.
  /// growth: the growth distance in world units of this frame's background (whenever it is tested).
  bool HorizonBoundFor(float y, float& horizonY, float& growth);
  /// The scale at world height y for the horizon's world height horizonY and that growth distance.
  float HorizonScaleAt(float y, float horizonY, float growth, bool& finished) const;
  /// The growth distance in world units of this frame's background (of 1 without one).
  float HorizonGrowthNow();
  float HorizonParamAtWorldX(float worldX) const;
  bool TouchRelease(engine::Vec2 pointer, bool inside);

  engine::Templates* m_Templates = nullptr;
  engine::Random m_Random{0};
  engine::Random* m_RandomRef = nullptr;

  AreaView m_AreaView;
  engine::RoutineId _areaDisableRoutine = 0;

  // Damage numbers.
  engine::render::ParticleSystemComponent* DmgPS_Render = nullptr;
  int m_DigitBuf[16] = {};
  engine::render::Vec4 m_PendingUVs[16] = {};
  int m_PendingCount = 0;
  engine::Vec3 m_StackPos[16] = {};
  float m_StackTime[16] = {};
  int m_StackIdx = 0;
  float m_DmgTime = 0.0f;
  /// The colours of numbers (8-bit channels): shield hits, critical hits, other losses, gains.
  struct DmgColorSet {
    DmgColorSet();
    engine::render::Color shield, cri, loss, gain;
  };
  DmgColorSet m_DmgColors;

  BattleBroadcast<float, float> m_BattleObjUpdate;
  BattleBroadcast<> m_BattleObjScale;
  BattleBroadcast<float> m_BattleTimeScale;

  EffAutoInfo EffAuto;
  std::map<EEffName, PoolQueue> EffPool;
  // The effect pool found last: a battle loads and parks the same few kinds in long runs. A pool's
  // place stays while EffPool holds it (it is only ever emptied whole, with this cleared).
  PoolQueue* m_LastEffPool = nullptr;
  EEffName m_LastEffName{};
  std::map<int, PoolQueue> EnemyPool;
  std::vector<EnemyEntry> m_Enemies;
  int m_EnemyIndexEnd = 0;   ///< number the next listed enemy takes (above every number given)
  int m_EnemyRemovals = 0;   ///< enemies taken off the list since it was last numbered in order
  int m_EnemyGaps = 0;       ///< places of enemies taken off the list, still empty (obj none)
  std::vector<EnemyEntry> m_SortKeep, m_SortOut;  ///< scratch of the frame's sort
  int CUID = 0;
  std::map<int, std::vector<BattleObjBase*>> UnitList;

  // Area, horizon, spawn.
  engine::render::Vec4 CamArea;
  std::vector<engine::physics::RayHit> BunkerHits;
  engine::physics::ContactFilter BunkerFilter;
  bool BunkerFilterInit = false;
  std::vector<engine::Vec2> horizonSamples;
  bool horizonCacheDirty = true;
  bool horizonIncreasing = false;  ///< samples run left to right (pairs and slice table)
  /// Samples left to right: pair i of samples i and i + 1, as the horizon's height reads it.
  struct HorizonPair {
    float right;   ///< the right sample's x (a look-up steps on while it is left of x)
    float x, y;    ///< the left sample
    float dx, dy;  ///< right less left; a pair too narrow to divide by has 1 and a zero of y's sign
  };
  std::vector<HorizonPair> horizonPairs;
  /// For each of equal slices of x from the first sample to the last, the first pair whose right
  /// end falls in that slice or a later one: every pair before it ends left of any x of the slice,
  /// so a look-up starts there and steps the few pairs (mostly none) to its own x.
  std::vector<std::uint16_t> horizonBuckets;
  float horizonBucketInv = 0.0f;  ///< slices per background unit
  float horizonBucketX0 = 0.0f;   ///< where the first slice starts (the first sample's x)
  /// Background heights no height of the horizon between its samples falls below or above
  /// (rounding included); valid while the samples are finite.
  float horizonLowY = 0.0f;
  float horizonHighY = 0.0f;
  bool horizonBounded = false;
  float spawnTStart = 0.0f;
  float spawnTEnd = 1.0f;
  bool IsSpawnInit = false;

  mutable engine::Ref<engine::render::CameraComponent> m_Camera;
  std::vector<SShake> m_Shakes;
  bool m_ShakeReg = false;
  bool m_ShakeOn = false;

  ETouchState TouchState = ETouchState::None;
  engine::Vec3 TouchPoint;

  // Shapes.
  engine::physics::World m_World;
  // For each listed shape (in m_Colliders' order) the object's moved mark at the shape's last copy
  // below a flat node; one less than its mark then after any other copy, or when the shape is made.
  // Beside the world, which every copy asks anyway: a small array the moves keep at hand.
  std::vector<std::uint32_t> m_ShapeSeen;
  // Every listed shape with its object (a component's object stays its own for life): the late
  // pass compares each object's moved mark with m_ShapeSeen, reading no line of the shape for it.
  struct ListedCollider {
    BattleCollider* collider;
    const engine::Object* object;
  };
  std::vector<ListedCollider> m_Colliders;
  std::vector<engine::physics::ShapeId> m_ShapeScratch;
  std::vector<BattleObjBase*> m_Scratch;
  std::vector<BattleObjBase*> m_Candidates;
  std::vector<BattleObjBase*> m_Scratch2;
  std::vector<BattleObjBase*> m_AimDirty;  ///< listed enemies whose aim circle lags their move
  float m_MaxAimReach = 0.0f;
  // Bounds of every aim circle since the last shape sync (they only grow in between): a query
  // circle holding them all takes the whole list without testing each circle.
  engine::Vec2 m_AimMin;
  engine::Vec2 m_AimMax;
  bool m_AimAny = false;
  // Set while the late step rescales: its shape sync queues every listed enemy anyway, so the
  // moves until then are not queued one by one (a query meanwhile queues the whole list first).
  bool m_AimQueuedAtSync = false;
  // Set from the shape sync, which queues every listed enemy, until the first put of the queue or a
  // newly listed enemy: meanwhile a move has nothing to queue and reads nothing of the mover.
  bool m_AimAllQueued = false;
  struct BGFrame {
    engine::Vec3 pos;
    engine::Vec3 scale{1.0f, 1.0f, 1.0f};
    bool simple = false;
    /// The world heights of the horizon's lowest and highest points (rounding included) for this
    /// background and the samples as they stand; bounded: both usable (finite samples made, an
    /// unturned background, finite heights), else the bound test takes the horizon's own height.
    bool bounded = false;
    float lowY = 0.0f;
    float highY = 0.0f;
  };
  const BGFrame& BGFrameNow();
  /// Works out m_BGFrame's horizon heights again (after the frame or the samples changed).
  void RefreshHorizonBounds();
  BGFrame m_BGFrame;
  std::uint64_t m_BGFrameFrame = 0;
  bool m_BGFrameValid = false;
  std::uint64_t m_FrameNo = 0;  ///< counts late steps
  FlatNodeSet m_Flat;
  void RefreshFlatPanels();  ///< largest |offset| + half body of a listed enemy (for position queries)
};
