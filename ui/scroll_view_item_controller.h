#pragma once
// A list of any length on one scroll view with a small pool of item views. The content area is
// sized as if every item existed, so the scroll view's dragging, inertia and bounds behave as for
// the full list; the pooled views sit in a panel of their own ("ViewItemPanel") that follows the
// scroll position and re-binds its views to new data indexes whenever the first visible line
// changes. It also places the list at a line or at its ends, at once or by a timed glide, and in
// snap mode brings it to rest with one line on a stop line and reports that line as selected.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/managers/obj_mng.h"
#include "engine/core/routine.h"
#include "engine/core/vec.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"

namespace engine {
class Template;
class Templates;
namespace ui {
class LayoutGroup;
class ScrollRect;
}  // namespace ui
}  // namespace engine

class ScrollRect_ViewItemController : public ObjMng {
  BUNKER_COMPONENT(ScrollRect_ViewItemController)
public:
  enum class LayoutMode : int32_t { Grid = 0, Vertical = 1, Horizontal = 2 };
  enum class RefreshMode : int32_t { Normal = 0, Move = 1, Add = 2, Minus = 3 };
  enum class ScrollMode : int32_t { Noraml = 0, Snap = 1 };
  enum class ScrollMoveType : int32_t { Direct = 0, Move = 1, Move_Center = 2 };
  enum class ScrollMovePos : int32_t { Start = 0, Middle = 1, End = 2 };

  /// Binds one pool view (nothing when the slot has none) to a data index (below 0: no data).
  using ChangeCB = std::function<engine::Object*(RefreshMode, engine::Object*, int)>;

  // --- layout settings ------------------------------------------------------------------------
  ScrollMode m_scrollMode = ScrollMode::Noraml;
  engine::ui::RectTransform* m_StartObj = nullptr;  ///< header placed before the first item
  engine::ui::RectTransform* m_EndObj = nullptr;    ///< footer placed after the last item
  engine::Object* m_Empty = nullptr;                ///< shown only while there are no items
  float m_snapStopRatio = 0.0f;                     ///< stop line, share of the viewport from its start
  float m_snapSpeed = 10.0f;                        ///< share of the way closed per second of snapping
  float m_snapStartThreshold = 100000.0f;           ///< squared speed above which snapping waits

  static void DescribeFields(auto& f) {
    f.Field("m_scrollMode", &ScrollRect_ViewItemController::m_scrollMode);
    f.Field("m_StartObj", &ScrollRect_ViewItemController::m_StartObj);
    f.Field("m_EndObj", &ScrollRect_ViewItemController::m_EndObj);
    f.Field("m_Empty", &ScrollRect_ViewItemController::m_Empty);
    f.Field("m_snapStopRatio", &ScrollRect_ViewItemController::m_snapStopRatio);
    f.Field("m_snapSpeed", &ScrollRect_ViewItemController::m_snapSpeed);
    f.Field("m_snapStartThreshold", &ScrollRect_ViewItemController::m_snapStartThreshold);
  }

  /// Where the item copies are made; the top manager's templates when unset.
  engine::Templates* templates = nullptr;

  // --- binding --------------------------------------------------------------------------------
  /// Start-up, then the item template and the change callback, then the item count.
  void SetData(int count, std::shared_ptr<const engine::Template> item, ChangeCB change = {});
  /// Changes the item count: a new count rebuilds the pool, the same count refreshes it.
  void SetItemCount(int count);
  /// Re-binds every pool view to the index it now shows.
  void Refresh(RefreshMode mode = RefreshMode::Normal);
  /// Throws the pool panel away and makes a fresh, empty one.
  void ResetItemPanel();
  /// Switches the pool panel's layout on or off, then lays it out once.
  void Active_Layout(bool active);
  /// The view of pool slot `offset`, or nothing outside the pool.
  engine::Object* GetItem(int offset) const;
  /// A component of the view of pool slot `offset`, or nothing.
  template <typename T>
  T* GetItem(int offset) const {
    engine::Object* view = GetItem(offset);
    return view != nullptr ? view->GetComponent<T>() : nullptr;
  }
  /// The scroll view (start-up runs first when needed).
  engine::ui::ScrollRect* GetScrollRect() { return Scroll(); }
  engine::ui::ScrollRect* Scroll();
  /// Pool size; 0 while not valid.
  int GetViewCnt() const { return IsValid() ? m_SetItemCnt : 0; }
  int SetItemCnt() const { return GetViewCnt(); }
  /// Items per line; 1 while not valid.
  int GetOneLineItemCnt() const { return IsValid() ? m_OneLineItemCnt : 1; }
  /// First visible line; 0 while not valid.
  int GetViewLine() const;
  /// Whether the scroll view was found and an item template is set.
  bool IsValid() const;
  /// The item count (-1 before the first).
  int m_TotalCnt() const { return _Cnt; }
  /// The pool panel, or nothing before start-up.
  engine::Object* ItemPanel() const { return m_ItemPanel; }
  LayoutMode GetLayoutMode() const { return m_LayoutMode; }
  engine::Vec2 CellSize() const { return m_CellSize; }
  int LineCnt() const { return m_LineCnt; }
  bool IsFlip() const { return m_IsFlip; }

  /// Hooks around a refresh: before the first view, and with the first object a binding returned.
  std::function<void()> OnChangeStart;
  ChangeCB OnChange;
  std::function<void(engine::Object*)> OnChangeEnd;

  // --- moving ---------------------------------------------------------------------------------
  /// Shows `targetLine` (nothing for a line outside the items).
  void InitPosition(int targetLine = 0, ScrollMoveType moveType = ScrollMoveType::Direct, float moveTime = 0.0f);
  /// Goes to the start, middle or end.
  void InitPosition(ScrollMovePos movePos, ScrollMoveType moveType = ScrollMoveType::Direct, float moveTime = 0.0f);
  /// Places the content at once, or glides there over `moveTime` unscaled seconds (a request
  /// while a glide runs is dropped).
  void MovePosition(engine::Vec2 position, ScrollMoveType moveType = ScrollMoveType::Direct, float moveTime = 0.0f);
  /// The scroll distance that shows `targetLine`, as a position (the other axis kept).
  engine::Vec2 GetTargetPos(int targetLine, float padding) const;
  /// Content length minus viewport length along the scroll axis, at least 0.
  float GetMaxContentPos() const;
  /// The data index at the current line, or -1.
  int GetCurrentIndex() const;
  /// Installs the mode's size rule, per-frame step and current-index function.
  void ScrollModeSetting(ScrollMode mode);
  ScrollMode CurrentScrollMode() const { return m_CurrentScrollMode; }
  bool IsFastMoving() const { return m_IsFastMoving; }
  bool IsDragging() const { return m_IsDragging; }

  ~ScrollRect_ViewItemController() override;

protected:
  void Update() override;

private:
  void Init();
  engine::Object* StartObject() const;
  engine::Object* EndObject() const;
  void MakeItemPanel();
  void BaseSizes();
  void Rebuild(RefreshMode mode);
  void ViewAction();
  bool IsVertical() const;
  engine::Vec2 ViewportSize() const;
  engine::ui::RectOffset ContentPadding() const;
  float SizeRule(float cell);
  int NearestLine() const;
  int CurrentLine() const;
  void SnapStep();
  engine::Vec2 DistanceToPosition(float distance, engine::Vec2 target) const;
  engine::Routine FastMoveRoutine(engine::Vec2 target, float moveTime);
  void SetContentPosition(engine::Vec2 position);

  int _Cnt = -1;
  engine::ui::ScrollRect* _Scroll = nullptr;
  engine::Object* m_ItemPanel = nullptr;
  engine::Object* m_ItemPrototype = nullptr;  // one hidden copy of the item template, for its size
  std::shared_ptr<const engine::Template> m_ItemTemplate;
  int m_OneLineItemCnt = 1;
  int m_LineCnt = 0;
  int m_SetItemCnt = 0;
  int m_TotalLineCnt = 0;
  engine::ui::LayoutGroup* m_ConetnetLayoutGroup = nullptr;
  engine::ui::LayoutGroup* m_ItemPanelLayoutGroup = nullptr;
  LayoutMode m_LayoutMode = LayoutMode::Vertical;
  engine::Vec2 m_CellSize{0, 0};
  int m_BeforLine = -1;
  int m_BeforSelect = -1;
  bool m_IsFlip = false;
  bool m_IsVerticalAxis = true;  // the scroll axis chosen at start-up
  bool m_IsFastMoving = false;
  bool m_IsDragging = false;
  bool m_InitPosWithPadding = true;
  ScrollMode m_CurrentScrollMode = ScrollMode::Noraml;
  std::uint64_t m_ValueChangedId = 0;
  std::uint64_t m_BeginDragId = 0;
  std::uint64_t m_EndDragId = 0;
};
