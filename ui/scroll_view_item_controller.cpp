/*
 * Shows a list of any length with a small pool of item views that follows the scrolling and is
 * bound to other data as lines pass. SetData runs Init, keeps the template and the binder, and
 * SetItemCount sizes pool and content through Rebuild and BaseSizes. Scrolling reaches ViewAction,
 * which shifts the pool's panel and calls Refresh when the first visible line changes; Refresh
 * hands pool slots and data indices to OnChange. The content area has the list's full length but
 * holds no item views: these sit in a panel beside it in the viewport. Moves work out a distance
 * along the list's axis and set the content's position.
 */
#include "ui/scroll_view_item_controller.h"

#include <algorithm>
#include <cmath>

#include "core/managers/main_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/data/templates.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

using engine::Vec2;
using engine::ui::GridLayoutGroup;
using engine::ui::HorizontalLayoutGroup;
using engine::ui::HorizontalOrVerticalLayoutGroup;
using engine::ui::LayoutGroup;
using engine::ui::RectTransform;
using engine::ui::VerticalLayoutGroup;

namespace {

/// Rounded-up quotient of whole numbers; 0 when either is 0.
int CeilDiv(int a, int b) {
  if (a == 0 || b == 0) return 0;
  // Adding b - 1 rounds up without floating point: 7 items in lines of 3 give (7 + 2) / 3 = 3
  // lines. Both values are expected to be zero or more.
  return (a + b - 1) / b;
}

/// Whole part, toward zero, of a / b; 0 for a zero divisor.
int WholeDiv(float a, float b) { return b == 0.0f ? 0 : static_cast<int>(a / b); }

// Copies the arrangement only, not whether the group is enabled; Active_Layout decides that for
// the copy.
void CopyListSettings(const HorizontalOrVerticalLayoutGroup& from, HorizontalOrVerticalLayoutGroup& to) {
  to.padding = from.padding;
  to.childAlignment = from.childAlignment;
  to.spacing = from.spacing;
  to.childForceExpandWidth = from.childForceExpandWidth;
  to.childForceExpandHeight = from.childForceExpandHeight;
  to.childControlWidth = from.childControlWidth;
  to.childControlHeight = from.childControlHeight;
  to.reverseArrangement = from.reverseArrangement;
}

/// A layout group of the same kind and settings as `from` on `object`.
LayoutGroup* CopyLayout(const LayoutGroup* from, engine::Object& object) {
  if (const auto* vertical = dynamic_cast<const VerticalLayoutGroup*>(from)) {
    auto* copy = object.AddComponent<VerticalLayoutGroup>();
    CopyListSettings(*vertical, *copy);
    return copy;
  }
  if (const auto* horizontal = dynamic_cast<const HorizontalLayoutGroup*>(from)) {
    auto* copy = object.AddComponent<HorizontalLayoutGroup>();
    CopyListSettings(*horizontal, *copy);
    return copy;
  }
  if (const auto* grid = dynamic_cast<const GridLayoutGroup*>(from)) {
    auto* copy = object.AddComponent<GridLayoutGroup>();
    copy->padding = grid->padding;
    copy->childAlignment = grid->childAlignment;
    copy->cellSize = grid->cellSize;
    copy->spacing = grid->spacing;
    copy->startCorner = grid->startCorner;
    copy->startAxis = grid->startAxis;
    copy->constraint = grid->constraint;
    copy->constraintCount = grid->constraintCount;
    return copy;
  }
  // No group, or one of another kind: the panel then has no layout, and Active_Layout does
  // nothing.
  return nullptr;
}

// Detaching comes first so that the parent's child count drops at once. Rebuild trims the pool in
// a loop on ChildCount and relies on that.
void DetachAndDestroy(engine::Object* object) {
  object->SetParent(nullptr, false);
  object->Destroy();
}

void DisableSizeFitter(engine::Object* object) {
  if (object == nullptr) return;
  if (auto* fitter = object->GetComponent<engine::ui::ContentSizeFitter>()) fitter->SetEnabled(false);
}

}  // namespace

ScrollRect_ViewItemController::~ScrollRect_ViewItemController() = default;

engine::ui::ScrollRect* ScrollRect_ViewItemController::Scroll() {
  // A failed Init leaves _Scroll null, so the search is made again on the next call.
  if (_Scroll == nullptr) Init();
  return _Scroll;
}

// False until Init has found a scroll view with content and SetData has brought a template.
// Rebuild, Refresh, ViewAction and SnapStep check it before they use the content.
bool ScrollRect_ViewItemController::IsValid() const {
  return _Scroll != nullptr && _Scroll->content != nullptr && m_ItemTemplate != nullptr;
}

// The list's axis as start-up set it: a glide switches the scroll view's own axis flag off while
// it runs, and the pool must go on following the content along that axis meanwhile.
bool ScrollRect_ViewItemController::IsVertical() const { return _Scroll != nullptr && m_IsVerticalAxis; }

Vec2 ScrollRect_ViewItemController::ViewportSize() const {
  RectTransform* view = _Scroll != nullptr ? _Scroll->ViewRect() : nullptr;
  return view != nullptr ? view->Size() : Vec2{0, 0};
}

engine::ui::RectOffset ScrollRect_ViewItemController::ContentPadding() const {
  return m_ConetnetLayoutGroup != nullptr ? m_ConetnetLayoutGroup->padding : engine::ui::RectOffset{};
}

void ScrollRect_ViewItemController::Init() {
  // Stands before the early return, so each SetData puts the mode back to m_scrollMode, even when
  // the set-up below is already done.
  ScrollModeSetting(m_scrollMode);
  if (_Scroll != nullptr) return;
  _Scroll = GetObject()->GetComponent<engine::ui::ScrollRect>();
  if (_Scroll == nullptr || _Scroll->content == nullptr) {
    engine::Log::Warn("[List] {} has no scroll view with a content area", GetObject()->Path());
    _Scroll = nullptr;
    return;
  }
  const engine::Ref<ScrollRect_ViewItemController> self(this);
  _Scroll->onValueChanged.RemoveAllListeners();
  // The listeners stay with the scroll view after Init ends, so they hold a Ref and test it before
  // they touch the controller.
  m_ValueChangedId = _Scroll->onValueChanged.AddListener([self](Vec2) {
    if (self) self->ViewAction();
  });
  m_BeginDragId = _Scroll->onBeginDrag.AddListener([self] {
    if (self) self->m_IsDragging = true;
  });
  m_EndDragId = _Scroll->onEndDrag.AddListener([self] {
    if (self) self->m_IsDragging = false;
  });

  engine::Object* content = _Scroll->content->GetObject();
  for (engine::Object* child : content->Children()) {
    // The header and footer are kept because BaseSizes measures and places them in the content;
    // item views are made in the separate panel instead.
    if (child != StartObject() && child != EndObject()) DetachAndDestroy(child);
  }
  m_ConetnetLayoutGroup = content->GetComponent<LayoutGroup>();
  // Needs m_ConetnetLayoutGroup from the line above, since the panel's own layout is a copy of it.
  MakeItemPanel();
  // BaseSizes sets the content's length and places the header and footer by hand. The group stays
  // as the source of padding and spacing, but it and the size fitter must not arrange the content
  // themselves.
  if (m_ConetnetLayoutGroup != nullptr) m_ConetnetLayoutGroup->SetEnabled(false);
  DisableSizeFitter(content);

  if (dynamic_cast<VerticalLayoutGroup*>(m_ConetnetLayoutGroup) != nullptr) {
    m_LayoutMode = LayoutMode::Vertical;
    _Scroll->vertical = true;
    _Scroll->horizontal = false;
  } else if (dynamic_cast<HorizontalLayoutGroup*>(m_ConetnetLayoutGroup) != nullptr) {
    m_LayoutMode = LayoutMode::Horizontal;
    _Scroll->horizontal = true;
    _Scroll->vertical = false;
  } else {
    m_LayoutMode = LayoutMode::Grid;
    // A list runs along one axis: a grid free on both keeps the horizontal one.
    if (_Scroll->horizontal && _Scroll->vertical) _Scroll->vertical = false;
  }
  // Taken only after the flags above are settled, because a glide changes the scroll view's flag
  // later.
  m_IsVerticalAxis = _Scroll->vertical;
  if (m_StartObj != nullptr) m_StartObj->GetObject()->SetParent(content, false);
  if (m_EndObj != nullptr) m_EndObj->GetObject()->SetParent(content, false);
}

engine::Object* ScrollRect_ViewItemController::StartObject() const {
  return m_StartObj != nullptr ? m_StartObj->GetObject() : nullptr;
}

engine::Object* ScrollRect_ViewItemController::EndObject() const {
  return m_EndObj != nullptr ? m_EndObj->GetObject() : nullptr;
}

void ScrollRect_ViewItemController::MakeItemPanel() {
  RectTransform* content = _Scroll->content;
  RectTransform* viewport = _Scroll->ViewRect();
  engine::Object* panel = GetEngine().CreateObject("ViewItemPanel", viewport != nullptr ? viewport->GetObject() : nullptr);
  auto* rect = panel->AddComponent<RectTransform>();
  rect->anchorMin = content->anchorMin;
  rect->anchorMax = content->anchorMax;
  rect->pivot = content->pivot;
  rect->anchoredPosition = content->anchoredPosition;
  rect->sizeDelta = content->sizeDelta;
  rect->Apply();
  panel->SetAsFirstSibling();  // drawn behind everything else in the viewport
  m_ItemPanel = panel;
  m_ItemPanelLayoutGroup = CopyLayout(m_ConetnetLayoutGroup, *panel);

  const engine::ui::RectOffset pad = ContentPadding();
  // Init calls this before it sets m_LayoutMode and m_IsVerticalAxis, so the axis is worked out
  // here from the group. A grid with both scroll flags on counts as horizontal, which agrees with
  // the choice Init makes afterwards.
  const bool vertical = m_ConetnetLayoutGroup == nullptr || dynamic_cast<VerticalLayoutGroup*>(m_ConetnetLayoutGroup) ||
                        (dynamic_cast<GridLayoutGroup*>(m_ConetnetLayoutGroup) && !_Scroll->horizontal);
  if (vertical) {
    rect->SetAnchoredPosition({0, static_cast<float>(pad.top)});
    if (m_ItemPanelLayoutGroup != nullptr) {
      // The start padding is part of the panel's position, here and in ViewAction. Left in the
      // copied group as well, it would push the views in twice.
      m_ItemPanelLayoutGroup->padding.top = 0;
      m_ItemPanelLayoutGroup->padding.bottom = 0;
    }
  } else {
    rect->SetAnchoredPosition({static_cast<float>(pad.left), 0});
    if (m_ItemPanelLayoutGroup != nullptr) {
      m_ItemPanelLayoutGroup->padding.left = 0;
      m_ItemPanelLayoutGroup->padding.right = 0;
    }
  }
}

void ScrollRect_ViewItemController::SetData(int count, std::shared_ptr<const engine::Template> item, ChangeCB change) {
  Init();
  // The same template pointer keeps the prototype, so refilling a list does not make another
  // hidden copy.
  if (item != m_ItemTemplate) {
    if (m_ItemPrototype != nullptr) DetachAndDestroy(m_ItemPrototype);
    m_ItemPrototype = nullptr;
    m_ItemTemplate = std::move(item);
    // A maker set beforehand wins over the one from the main context. Whichever is used is stored,
    // as Rebuild makes the pool views with it.
    engine::Templates* maker = templates;
    if (maker == nullptr && MAIN() != nullptr) maker = MAIN()->GetContext().templates;
    templates = maker;
    if (m_ItemTemplate != nullptr && maker != nullptr) {
      // One hidden copy tells the cell size of lists.
      m_ItemPrototype = maker->Instantiate(*m_ItemTemplate, GetObject());
      if (m_ItemPrototype != nullptr) m_ItemPrototype->SetActive(false);
    }
  }
  // The binder must be in place before SetItemCount, which binds the pool at once.
  OnChange = std::move(change);
  SetItemCount(count);
}

float ScrollRect_ViewItemController::SizeRule(float cell) {
  const bool vertical = IsVertical();
  // In Snap mode the padding is rewritten so that the first and last lines can rest at the stop
  // point. With a view of 500, a ratio of 0.5 and a cell of 90, both ends get 250 - 45 = 205. The
  // change lands in the content's layout group, so it must be read again afterwards.
  if (m_CurrentScrollMode == ScrollMode::Snap && m_ConetnetLayoutGroup != nullptr) {
    const Vec2 view = ViewportSize();
    const float length = vertical ? view.y : view.x;
    const int start = static_cast<int>(length * m_snapStopRatio - cell * 0.5f);
    const int end = static_cast<int>(length * (1.0f - m_snapStopRatio) - cell * 0.5f);
    engine::ui::RectOffset& pad = m_ConetnetLayoutGroup->padding;
    (vertical ? pad.top : pad.left) = start;
    (vertical ? pad.bottom : pad.right) = end;
  }
  const engine::ui::RectOffset pad = ContentPadding();
  const int ends = vertical ? pad.top + pad.bottom : pad.left + pad.right;
  // Lines and end padding only; BaseSizes adds the gaps between lines, the header and the footer.
  return static_cast<float>(m_TotalLineCnt) * cell + static_cast<float>(ends);
}

void ScrollRect_ViewItemController::BaseSizes() {
  const engine::ui::RectOffset pad = ContentPadding();
  Vec2 cell{0, 0};
  Vec2 spacing{0, 0};
  RectTransform* prototype = m_ItemPrototype != nullptr ? m_ItemPrototype->GetComponent<RectTransform>() : nullptr;
  if (auto* list = dynamic_cast<HorizontalOrVerticalLayoutGroup*>(m_ConetnetLayoutGroup)) {
    m_IsFlip = list->reverseArrangement;
    if (auto* panelList = dynamic_cast<HorizontalOrVerticalLayoutGroup*>(m_ItemPanelLayoutGroup)) {
      // A reversed list is turned round by counting indices down in Refresh. If the panel reversed
      // its views too, the two would cancel out.
      panelList->reverseArrangement = false;
    }
    // Lists take the cell from the hidden prototype, while grids use their own cellSize; without a
    // prototype a list's cell is 0.
    if (prototype != nullptr) cell = prototype->Size();
    if (m_LayoutMode == LayoutMode::Vertical) spacing = {0, list->spacing};
    else spacing = {list->spacing, 0};
  } else if (auto* grid = dynamic_cast<GridLayoutGroup*>(m_ConetnetLayoutGroup)) {
    m_IsFlip = false;
    cell = grid->cellSize;
    spacing = grid->spacing;
  } else if (prototype != nullptr) {
    cell = prototype->Size();
  }
  const bool grid = m_LayoutMode == LayoutMode::Grid;
  const Vec2 view = ViewportSize();
  const int count = std::max(_Cnt, 0);
  // The pitch, cell plus gap: the distance from one line to the next, by which scroll positions
  // are turned into lines and back.
  m_CellSize = {cell.x + spacing.x, cell.y + spacing.y};
  m_OneLineItemCnt = 1;
  RectTransform* panel = m_ItemPanel != nullptr ? m_ItemPanel->GetComponent<RectTransform>() : nullptr;
  const bool horizontalForm = grid ? !m_IsVerticalAxis : m_LayoutMode == LayoutMode::Horizontal;
  if (horizontalForm) {
    if (grid) {
      m_OneLineItemCnt = std::max(1, WholeDiv(view.y - static_cast<float>(pad.top + pad.bottom) + spacing.y, m_CellSize.y));
    }
    // ceil(W / pitch) + 1 lines: one more than fit, so a line entering at one edge while the
    // last leaves at the other is always bound.
    m_LineCnt = CeilDiv(static_cast<int>(view.x), static_cast<int>(m_CellSize.x)) + 1;
    if (panel != nullptr) panel->SetSizeDelta({m_CellSize.x * static_cast<float>(m_LineCnt) - spacing.x, view.y});
  } else {
    if (grid) {
      // One spacing is added because the last cell in a line has no gap after it. Width 320,
      // padding 20, cell 90 and spacing 10 give (320 - 20 + 10) / 100 = 3.1, so 3 cells. At least
      // 1 is kept, so a narrow view cannot lead to a division by 0 lines' worth of items.
      m_OneLineItemCnt = std::max(1, WholeDiv(view.x - static_cast<float>(pad.left + pad.right) + spacing.x, m_CellSize.x));
    }
    // A view of 500 with a pitch of 100 gives 5 + 1 = 6 lines. A pitch of 0 makes CeilDiv return 0
    // and leaves 1 line.
    m_LineCnt = CeilDiv(static_cast<int>(view.y), static_cast<int>(m_CellSize.y)) + 1;
    // No gap follows the last line: 6 lines at pitch 100 with spacing 10 make 590.
    if (panel != nullptr) panel->SetSizeDelta({view.x, m_CellSize.y * static_cast<float>(m_LineCnt) - spacing.y});
  }
  // The pool's size comes from the view and the cell, not from the item count, so a list of 3 and
  // one of 3000 use the same number of views.
  m_SetItemCnt = m_OneLineItemCnt * m_LineCnt;
  m_TotalLineCnt = CeilDiv(count, m_OneLineItemCnt);

  // The content area as long as the whole list, with the header and footer at its ends.
  const bool vertical = IsVertical();
  const int axis = vertical ? 1 : 0;
  float length = SizeRule(vertical ? cell.y : cell.x);
  // Three lines of 90 with 20 of padding come back from SizeRule as 290; the two gaps of 10 make
  // 310.
  if (m_TotalLineCnt >= 2) length += static_cast<float>(m_TotalLineCnt - 1) * (vertical ? spacing.y : spacing.x);
  if (m_StartObj != nullptr) length += vertical ? m_StartObj->Size().y : m_StartObj->Size().x;
  if (m_EndObj != nullptr) length += vertical ? m_EndObj->Size().y : m_EndObj->Size().x;
  RectTransform* content = _Scroll->content;
  content->SetSizeWithCurrentAnchors(axis, length);
  content->SetSizeWithCurrentAnchors(1 - axis, vertical ? view.x : view.y);
  // Read again because SizeRule may have changed the padding in Snap mode; the copy from the top
  // of the method would misplace the header and footer.
  const engine::ui::RectOffset padNow = ContentPadding();
  const auto place = [&](RectTransform* rect, bool header) {
    if (rect == nullptr) return;
    const Vec2 size = rect->Size();
    // The pivot offset lets any pivot work. For a vertical list 310 long, a piece 50 high with
    // pivot 0.5 and padding 10 gets yMin = -25: as header it goes to -(50 - 25 + 10) = -35, as
    // footer to 50 - 25 + 10 - 310 = -275.
    const float xMin = -rect->pivot.x * size.x;
    const float yMin = -rect->pivot.y * size.y;
    if (!vertical) {
      const float x = header ? size.x + xMin + static_cast<float>(padNow.left)
                             : length - (size.x + xMin + static_cast<float>(padNow.right));
      rect->SetAnchoredPosition({x, 0});
    } else {
      const float y = header ? -(size.y + yMin + static_cast<float>(padNow.top))
                             : size.y + yMin + static_cast<float>(padNow.bottom) - length;
      rect->SetAnchoredPosition({0, y});
    }
  };
  place(m_StartObj, true);
  place(m_EndObj, false);
}

void ScrollRect_ViewItemController::Rebuild(RefreshMode mode) {
  if (!IsValid() || m_ItemPanel == nullptr) return;
  // Must run first: it works out m_SetItemCnt, the number of views the loops below bring the pool
  // to.
  BaseSizes();
  const std::size_t wanted = static_cast<std::size_t>(std::max(m_SetItemCnt, 0));
  while (m_ItemPanel->ChildCount() > wanted) DetachAndDestroy(m_ItemPanel->GetChild(m_ItemPanel->ChildCount() - 1));
  while (m_ItemPanel->ChildCount() < wanted) {
    if (templates == nullptr || templates->Instantiate(*m_ItemTemplate, m_ItemPanel) == nullptr) {
      engine::Log::Error("[List] item \"{}\" could not be made", m_ItemTemplate->Path());
      // Leaves the loop, as the child count would never reach the wanted number. The pool is then
      // short, and GetItem gives null for the slots without a view.
      break;
    }
  }
  for (engine::Object* child : m_ItemPanel->Children()) {
    // Views the last binding hid are switched on again, so the layout pass below runs with the
    // whole pool active.
    child->SetActive(false);
    child->SetLocalScale({1, 1, 1});
    child->SetActive(true);
  }
  // Laying out comes before binding, and the group is left off: a view the binder then hides does
  // not make the others move up.
  Active_Layout(false);
  Refresh(mode);
}

void ScrollRect_ViewItemController::SetItemCount(int count) {
  if (m_Empty != nullptr) {
    const bool show = count <= 0;
    if (m_Empty->ActiveSelf() != show) m_Empty->SetActive(show);
  }
  // No items, empty object or not: the pool goes on below and every view is bound to no data,
  // so no view of the old items stays shown or touchable behind the empty notice.
  if (m_ItemPanel == nullptr || m_ItemPanel->ChildCount() == 0) {
    // The count is stored before Rebuild, since BaseSizes and Refresh both read it.
    _Cnt = count;
    Rebuild(RefreshMode::Normal);
  } else if (count != _Cnt) {
    _Cnt = count;
    Rebuild(RefreshMode::Add);
  } else {
    // The same count needs no new sizes or views, only fresh data in the views already there.
    Refresh(RefreshMode::Normal);
  }
}

int ScrollRect_ViewItemController::GetViewLine() const {
  if (!IsValid()) return 0;
  const engine::ui::RectOffset pad = ContentPadding();
  const Vec2 position = _Scroll->content->anchoredPosition;
  // Content pushed in from its start (a short row kept in the middle) still shows from line 0.
  if (IsVertical()) return std::max(0, WholeDiv(position.y - static_cast<float>(pad.top), m_CellSize.y));
  return std::max(0, WholeDiv(-(position.x + static_cast<float>(pad.left)), m_CellSize.x));
}

void ScrollRect_ViewItemController::ViewAction() {
  if (!IsValid() || m_ItemPanel == nullptr) return;
  const int line = GetViewLine();
  const engine::ui::RectOffset pad = ContentPadding();
  const Vec2 content = _Scroll->content->anchoredPosition;
  auto* panel = m_ItemPanel->GetComponent<RectTransform>();
  if (IsVertical()) {
    // The panel moves by less than a full line while lines are being scrolled, then falls back as
    // the next line becomes the first. With content at 250, top padding 10 and pitch 100, the line
    // is 2 and the panel stands at 250 - 210 = 40.
    panel->SetAnchoredPosition({0, content.y - (m_CellSize.y * static_cast<float>(line) + static_cast<float>(pad.top))});
  } else {
    panel->SetAnchoredPosition({content.x + m_CellSize.x * static_cast<float>(line) + static_cast<float>(pad.left), 0});
  }
  const int current = GetCurrentIndex();
  if (line != m_BeforLine) {
    Refresh(RefreshMode::Move);
  } else if (current >= 0 && current != m_BeforSelect && m_scrollMode == ScrollMode::Snap) {
    // When snapping, the nearest line changes halfway through a line while the first visible line
    // stays the same. The views are bound again so that the binder can follow the new selection.
    m_BeforSelect = current;
    Refresh(RefreshMode::Move);
  }
  // Stored last, because Refresh sets it to -1.
  m_BeforLine = line;
}

void ScrollRect_ViewItemController::Refresh(RefreshMode mode) {
  if (!IsValid()) return;
  // After a Refresh from elsewhere, the next ViewAction finds a different line and binds again.
  m_BeforLine = -1;
  const int line = GetViewLine();
  int index = m_IsFlip ? _Cnt - line * m_OneLineItemCnt - 1 : line * m_OneLineItemCnt;
  if (OnChangeStart) OnChangeStart();
  engine::Object* kept = nullptr;
  for (int slot = 0; slot < m_SetItemCnt; ++slot) {
    if (OnChange) {
      // Slots past the end get -1. In a reversed list the index runs below 0 by itself, so a
      // binder must treat any negative index as no data. The view can be null when the pool is
      // short.
      engine::Object* result = OnChange(mode, GetItem(slot), index < _Cnt ? index : -1);
      // The first object a binder returns is kept for OnChangeEnd; later ones are ignored.
      if (kept == nullptr) kept = result;
    }
    index += m_IsFlip ? -1 : 1;
  }
  if (OnChangeEnd) OnChangeEnd(kept);
}

void ScrollRect_ViewItemController::ResetItemPanel() {
  if (m_ItemPanel == nullptr || _Scroll == nullptr) return;
  // The pool goes with its panel. The new panel is empty, so the next SetItemCount takes its
  // empty-pool branch and rebuilds even when the count is unchanged.
  DetachAndDestroy(m_ItemPanel);
  m_ItemPanel = nullptr;
  MakeItemPanel();
}

void ScrollRect_ViewItemController::Active_Layout(bool active) {
  if (m_ItemPanel == nullptr || m_ItemPanelLayoutGroup == nullptr) return;
  // Laid out once now with the layout on, then left as asked.
  m_ItemPanelLayoutGroup->SetEnabled(true);
  engine::ui::ForceRebuildLayoutImmediate(m_ItemPanel->GetComponent<RectTransform>());
  m_ItemPanelLayoutGroup->SetEnabled(active);
}

// The offset counts pool slots from the first bound line, not items of the list; one outside the
// pool gives null.
engine::Object* ScrollRect_ViewItemController::GetItem(int offset) const {
  if (m_ItemPanel == nullptr || offset < 0 || static_cast<std::size_t>(offset) >= m_ItemPanel->ChildCount()) return nullptr;
  return m_ItemPanel->GetChild(static_cast<std::size_t>(offset));
}

// --- moving -------------------------------------------------------------------------------------

void ScrollRect_ViewItemController::ScrollModeSetting(ScrollMode mode) {
  // In Snap mode the stop point is already part of the padding, so start positions must not add it
  // again. A mode set from outside lasts until the next Init, which applies m_scrollMode.
  m_InitPosWithPadding = mode != ScrollMode::Snap;
  m_CurrentScrollMode = mode;
}

void ScrollRect_ViewItemController::Update() {
  // A glide sets the content's position itself each frame; snapping at the same time would pull
  // against it.
  if (!m_IsFastMoving && m_CurrentScrollMode == ScrollMode::Snap) SnapStep();
}

Vec2 ScrollRect_ViewItemController::GetTargetPos(int targetLine, float padding) const {
  if (_Scroll == nullptr || _Scroll->content == nullptr) return {0, 0};
  Vec2 position = _Scroll->content->anchoredPosition;
  // The first line means the very start of the content, header included, so neither padding nor
  // stop ratio is applied.
  if (targetLine == 0) return {0, 0};
  const Vec2 view = ViewportSize();
  const bool normal = m_CurrentScrollMode == ScrollMode::Noraml;
  if (IsVertical()) {
    // Gives a distance that grows along the list on both axes; DistanceToPosition turns it into a
    // content position, with the sign a horizontal list needs.
    position.y = m_CellSize.y * static_cast<float>(targetLine) + padding;
    if (normal) position.y -= (view.y - m_CellSize.y) * m_snapStopRatio;
  } else {
    position.x = m_CellSize.x * static_cast<float>(targetLine) + padding;
    if (normal) position.x -= (view.x - m_CellSize.x) * m_snapStopRatio;
  }
  return position;
}

float ScrollRect_ViewItemController::GetMaxContentPos() const {
  if (_Scroll == nullptr || _Scroll->content == nullptr) return 0.0f;
  const Vec2 content = _Scroll->content->Size();
  const Vec2 view = ViewportSize();
  // The furthest the content can go: 1000 in a view of 400 leaves 600. Content shorter than the
  // view gives 0, so it stays at its start.
  return std::max(0.0f, IsVertical() ? content.y - view.y : content.x - view.x);
}

Vec2 ScrollRect_ViewItemController::DistanceToPosition(float distance, Vec2 target) const {
  // Keeps the target within the content. If the most is 600, a distance of 700 becomes 600, which
  // is y = 600 in a vertical list and x = -600 in a horizontal one.
  distance = std::clamp(distance, 0.0f, GetMaxContentPos());
  return IsVertical() ? Vec2{target.x, distance} : Vec2{-distance, target.y};
}

void ScrollRect_ViewItemController::InitPosition(int targetLine, ScrollMoveType moveType, float moveTime) {
  // An empty list refuses even target 0, so callers may ask for the first line right after any
  // SetData.
  if (_Scroll == nullptr || targetLine < 0 || targetLine >= _Cnt) return;
  const bool vertical = IsVertical();
  const engine::ui::RectOffset pad = ContentPadding();
  const float padding = static_cast<float>(vertical ? pad.top : pad.left);
  const int line = m_IsFlip ? _Cnt - targetLine - 1 : targetLine;
  const Vec2 target = GetTargetPos(line, m_InitPosWithPadding ? padding : 0.0f);
  float distance = vertical ? target.y : target.x;
  if (moveType == ScrollMoveType::Move_Center) {
    const float viewLength = vertical ? ViewportSize().y : ViewportSize().x;
    const float pitch = vertical ? m_CellSize.y : m_CellSize.x;
    distance -= viewLength * 0.5f - (pitch * 0.5f + padding);
  }
  MovePosition(DistanceToPosition(distance, target), moveType, moveTime);
  m_BeforSelect = GetCurrentIndex();
}

void ScrollRect_ViewItemController::InitPosition(ScrollMovePos movePos, ScrollMoveType moveType, float moveTime) {
  if (_Scroll == nullptr || _Scroll->content == nullptr) return;
  const bool vertical = IsVertical();
  const Vec2 content = _Scroll->content->anchoredPosition;
  float distance = 0.0f;
  switch (movePos) {
    case ScrollMovePos::Start: {
      const float viewLength = vertical ? ViewportSize().y : ViewportSize().x;
      distance = -(viewLength * (vertical ? _Scroll->content->pivot.y : _Scroll->content->pivot.x));
      break;
    }
    case ScrollMovePos::Middle:
      // Content of 1000 in a view of 400 has a middle position of 300 and an end position of 600.
      distance = GetMaxContentPos() * 0.5f;
      break;
    case ScrollMovePos::End:
      distance = GetMaxContentPos();
      break;
  }
  MovePosition(vertical ? Vec2{content.x, distance} : Vec2{-distance, content.y}, moveType, moveTime);
}

void ScrollRect_ViewItemController::SetContentPosition(Vec2 position) {
  _Scroll->content->SetAnchoredPosition(position);
}

void ScrollRect_ViewItemController::MovePosition(Vec2 position, ScrollMoveType moveType, float moveTime) {
  if (_Scroll == nullptr || _Scroll->content == nullptr) return;
  // Ends leftover scroll speed, which would otherwise carry the content on from the new position.
  _Scroll->StopMovement();
  if (moveType == ScrollMoveType::Direct) {
    SetContentPosition(position);
    // The panel is lined up with the new position first, then all views are bound, even if the
    // first line did not change.
    ViewAction();
    Refresh(RefreshMode::Normal);
    return;
  }
  if (m_IsFastMoving) return;  // one glide at a time
  m_IsFastMoving = true;
  StartRoutine(FastMoveRoutine(position, moveTime));
}

engine::Routine ScrollRect_ViewItemController::FastMoveRoutine(Vec2 target, float moveTime) {
  const bool vertical = IsVertical();
  // The axis is off for the length of the glide, so a drag along it does not compete with the
  // positions set here.
  if (vertical) _Scroll->vertical = false;
  else _Scroll->horizontal = false;
  const Vec2 start = _Scroll->content->anchoredPosition;
  float elapsed = 0.0f;
  float progress = 0.0f;
  while (true) {
    // Unscaled time lets the glide run at the same pace when game time is slowed or stopped.
    elapsed += GetTime().UnscaledDeltaTime();
    // With a move time of 0.5, an elapsed 0.2 gives 0.4, so a way of 300 stands at 120. A time of
    // 0 or less reaches the target in the first step.
    progress = moveTime > 0.0f ? std::clamp(elapsed / moveTime, 0.0f, 1.0f) : 1.0f;
    SetContentPosition(start + (target - start) * progress);
    co_await engine::EndOfFrame{};
    // Tested after the position is set, so the step at progress 1 is applied before the loop ends.
    if (progress >= 1.0f) break;
  }
  if (vertical) _Scroll->vertical = true;
  else _Scroll->horizontal = true;
  // Lets snapping and the next glide start; until here MovePosition turns further glides away.
  m_IsFastMoving = false;
}

int ScrollRect_ViewItemController::NearestLine() const {
  if (_Scroll == nullptr || _Scroll->content == nullptr) return 0;
  const Vec2 content = _Scroll->content->anchoredPosition;
  const float pitch = IsVertical() ? m_CellSize.y : m_CellSize.x;
  const float distance = IsVertical() ? content.y : -content.x;
  return WholeDiv(distance + pitch * 0.5f, pitch);
}

int ScrollRect_ViewItemController::CurrentLine() const {
  // Snapping goes by the line it will settle on, the other modes by the first visible one.
  return m_CurrentScrollMode == ScrollMode::Snap ? NearestLine() : GetViewLine();
}

int ScrollRect_ViewItemController::GetCurrentIndex() const {
  const int line = CurrentLine();
  const int index = m_IsFlip ? _Cnt - line * GetOneLineItemCnt() - 1 : line * GetOneLineItemCnt();
  // A line past the end gives -1, which ViewAction does not take as a selection.
  return index < _Cnt ? index : -1;
}

void ScrollRect_ViewItemController::SnapStep() {
  if (!IsValid() || m_IsDragging) return;
  const Vec2 velocity = _Scroll->Velocity();
  // Waits until the content has slowed down. The threshold is compared with the squared speed, so
  // 10000 stands for a speed of 100; 0 or less snaps without waiting.
  if (m_snapStartThreshold > 0.0f && velocity.x * velocity.x + velocity.y * velocity.y > m_snapStartThreshold) return;
  const int target = NearestLine() * GetOneLineItemCnt();
  if (target >= _Cnt || target < 0) return;
  _Scroll->StopMovement();
  const Vec2 aim = GetTargetPos(target, 0.0f);
  const Vec2 goal = DistanceToPosition(IsVertical() ? aim.y : aim.x, aim);
  // Each frame covers a share of the way still left, so the move slows as it nears the goal. A
  // frame of 0.02 at speed 10 covers a fifth; the clamp keeps a long frame from overshooting.
  const float share = std::clamp(GetTime().UnscaledDeltaTime() * m_snapSpeed, 0.0f, 1.0f);
  const Vec2 current = _Scroll->content->anchoredPosition;
  SetContentPosition(current + (goal - current) * share);
}
