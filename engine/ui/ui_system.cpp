/*
 * Queues pointer and typing events in per-frame batches and plays one batch each time the engine
 * calls its input hook. Each dispatch fits the canvases to the screen, ages the touch list and
 * then turns the events into handler calls. A press picks its targets by raycast and stores them
 * under the pointer id; later moves and the release work on those stored targets. Queuing only
 * records what should happen, so handlers run no earlier than the next dispatch.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine::ui {
namespace {

/// Handlers of kind H on an object (active and enabled components only).
template <typename H>
std::vector<H*> HandlersOn(Object* object) {
  // Handlers are gathered before any is called, so components added or removed by a handler do not
  // disturb the index loop.
  std::vector<H*> out;
  if (object == nullptr || !object->ActiveInHierarchy()) return out;
  for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
    Component* c = object->GetComponentAt(i);
    if (c == nullptr || !c->IsActiveAndEnabled() || c->IsDestroying()) continue;
    if (auto* h = dynamic_cast<H*>(c)) out.push_back(h);
  }
  return out;
}

/// The first object from `object` upward with a handler of kind H.
template <typename H>
Object* HandlerObject(Object* object) {
  // Climbing lets a part without a handler pass the event on, as when a label is hit and the
  // button above it reacts. Objects whose handlers are inactive are passed over too.
  for (Object* o = object; o != nullptr; o = o->Parent()) {
    if (!HandlersOn<H>(o).empty()) return o;
  }
  return nullptr;
}

template <typename H, typename F>
void Send(Object* object, F&& f) {
  // A null object yields no handlers, so nothing is called.
  for (H* h : HandlersOn<H>(object)) f(*h);
}

// The point has to lie inside every active mask on the object itself and on its ancestors. A mask
// without a rectangle clips nothing.
bool PassesMasks(const Object* object, Vec2 screen) {
  for (const Object* o = object; o != nullptr; o = o->Parent()) {
    const Mask* mask = o->GetComponent<Mask>();
    if (mask == nullptr || !mask->IsActiveAndEnabled()) continue;
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (rt != nullptr && !rt->ContainsWorldPoint(screen)) return false;
  }
  return true;
}

// Adds graphics in drawing order, an object before its children and earlier children before later
// ones. An inactive object ends the walk for its whole subtree.
void CollectBelow(Object* object, std::vector<Graphic*>& out, bool is_root) {
  if (!object->ActiveInHierarchy()) return;
  // A nested canvas with its own sorting order is a layer of its own.
  if (!is_root) {
    // The layer's own canvas is exempt through is_root, otherwise such a layer would stop at its
    // first object. A nested canvas without its own order stays in the surrounding layer.
    if (const Canvas* c = object->GetComponent<Canvas>(); c != nullptr && c->IsActiveAndEnabled() && c->overrideSorting) {
      return;
    }
  }
  for (Graphic* g : object->GetComponents<Graphic>()) {
    if (g->IsActiveAndEnabled()) out.push_back(g);
  }
  for (Object* child : object->Children()) CollectBelow(child, out, false);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  // The hook holds this pointer, so the system must stay at its address until the destructor
  // removes the hook.
  hook_ = engine_.AddInputHook([this] { Dispatch(); });
}

UiSystem::~UiSystem() { engine_.RemoveInputHook(hook_); }

void UiSystem::SetScreen(ScreenInfo screen) { screen_ = screen; }

void UiSystem::RefreshCanvases() {
  // Searching every object of every scene each frame cost more than the fitting: the canvases
  // are searched again only when a component was added or the loaded scenes changed.
  std::vector<Scene*> scenes = engine_.LoadedScenes();
  // The count is compared for inequality with the one stored at the last search, and the scene
  // list as a whole.
  if (!canvasesFound_ || canvasesAt_ != engine_.ComponentsAdded() || scenes != canvasScenes_) {
    canvases_.clear();
    for (Canvas* canvas : engine_.FindObjectsOfType<Canvas>(true)) canvases_.emplace_back(canvas);
    canvasesAt_ = engine_.ComponentsAdded();
    canvasScenes_ = std::move(scenes);
    canvasesFound_ = true;
  }
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* canvas = ref.Get();
    // Active and root state are read anew on each call, since both can change without triggering a
    // search.
    if (canvas != nullptr && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) canvas->SetScreenSize(screen_.size);
  }
}

// Frame 0 is the batch the next dispatch takes, and missing batches up to the wanted one are
// created empty.
std::vector<UiSystem::RawEvent>& UiSystem::FrameBatch(std::size_t frame) {
  while (frames_.size() <= frame) frames_.emplace_back();
  return frames_[frame];
}

void UiSystem::PointerDown(Vec2 screen, int id) { FrameBatch(0).push_back({Kind::Down, id, screen, {}, {}}); }
void UiSystem::PointerMove(Vec2 screen, int id) { FrameBatch(0).push_back({Kind::Move, id, screen, {}, {}}); }
void UiSystem::PointerUp(Vec2 screen, int id) { FrameBatch(0).push_back({Kind::Up, id, screen, {}, {}}); }

// Both events land in one batch, so a single dispatch sees the press and the release, and the
// touch ends that frame as Ended.
void UiSystem::Click(Vec2 screen, int id) {
  PointerDown(screen, id);
  PointerUp(screen, id);
}

// The centre is used directly as a screen point. On failure out is left unchanged.
bool UiSystem::ScreenCenter(std::string_view path, Vec2& out) const {
  Object* object = engine_.Find(path);
  const RectTransform* rt = object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
  if (rt == nullptr) return false;
  out = rt->WorldCenter().XY();
  return true;
}

bool UiSystem::Click(std::string_view path) {
  // Canvases are fitted first so the centre is where the screen shows it.
  RefreshCanvases();
  Vec2 center;
  if (!ScreenCenter(path, center)) {
    Log::Warn("[UI] nothing to click at {}", path);
    return false;
  }
  // The click goes to a point, not to the object, so whatever lies on top there receives it.
  // Returning true means only that it was queued.
  Click(center);
  return true;
}

void UiSystem::Drag(Vec2 from, Vec2 to, int frames, int id) {
  // At least two frames are needed: the division below would otherwise be by zero, and no move
  // would be made.
  frames = std::max(frames, 2);
  FrameBatch(0).push_back({Kind::Down, id, from, {}, {}});
  for (int i = 1; i < frames; ++i) {
    // With 5 frames the press is in batch 0 and the moves in batches 1 to 4 reach 0.25, 0.5, 0.75
    // and 1 of the way. The release joins batch 4, after the last move.
    const float t = static_cast<float>(i) / static_cast<float>(frames - 1);
    FrameBatch(static_cast<std::size_t>(i)).push_back({Kind::Move, id, Vec2::LerpUnclamped(from, to, t), {}, {}});
  }
  FrameBatch(static_cast<std::size_t>(frames - 1)).push_back({Kind::Up, id, to, {}, {}});
}

bool UiSystem::Drag(std::string_view path, Vec2 delta, int frames) {
  RefreshCanvases();
  Vec2 center;
  if (!ScreenCenter(path, center)) {
    Log::Warn("[UI] nothing to drag at {}", path);
    return false;
  }
  Drag(center, center + delta, frames);
  return true;
}

bool UiSystem::Type(std::string_view path, std::string text) {
  if (engine_.Find(path) == nullptr) {
    Log::Warn("[UI] no input field at {}", path);
    return false;
  }
  // Only the path's existence has been checked so far. The path is stored as a string of its own,
  // because the view may not outlive this call, and is looked up again at dispatch.
  FrameBatch(0).push_back({Kind::Type, 0, {}, std::string(path), std::move(text)});
  return true;
}

void UiSystem::CollectGraphics(std::vector<Graphic*>& out) const {
  // Layers: root canvases and nested canvases with their own order, lowest order first; within
  // a layer, later in the tree is drawn later, so it is on top.
  std::vector<Canvas*> layers;
  for (Canvas* c : engine_.FindObjectsOfType<Canvas>()) {
    if (c->IsActiveAndEnabled() && (c->IsRootCanvas() || c->overrideSorting)) layers.push_back(c);
  }
  // The stable sort keeps canvases of equal order in the order they were found.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const Canvas* a, const Canvas* b) { return a->EffectiveSortingOrder() < b->EffectiveSortingOrder(); });
  for (Canvas* c : layers) CollectBelow(c->GetObject(), out, true);
}

std::vector<Object*> UiSystem::RaycastAll(Vec2 screen) const {
  std::vector<Graphic*> graphics;
  CollectGraphics(graphics);
  std::vector<Object*> hits;
  // Walks the drawing order backwards, so the topmost hit comes first.
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    Graphic* g = *it;
    // Graphics that are no raycast target let the point through to what lies below.
    if (!g->raycastTarget) continue;
    const RectTransform* rt = g->Rect();
    if (rt == nullptr || !rt->ContainsWorldPoint(screen)) continue;
    Object* o = g->GetObject();
    if (!GroupsBlockRaycasts(o) || !PassesMasks(o, screen)) continue;
    // An object with several graphics is listed once, at the place of its topmost hit.
    if (std::find(hits.begin(), hits.end(), o) == hits.end()) hits.push_back(o);
  }
  return hits;
}

Object* UiSystem::RaycastTop(Vec2 screen) const {
  const auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

// Answers only for a pointer that is held down; once released it is forgotten and the result is
// false.
bool UiSystem::IsPointerOverUI(int id) const {
  const auto it = pointers_.find(id);
  return it != pointers_.end() && it->second.down && IsPointerOverUI(it->second.data.position);
}

void UiSystem::Dispatch() {
  // A back request is visible for exactly one dispatch.
  backThisFrame_ = pendingBack_;
  pendingBack_ = false;
  RefreshCanvases();
  // Touches that stayed down report Stationary unless they move this frame.
  std::vector<Touch> previous = std::move(touches_);
  // A moved-from vector has no promised content, so it is emptied explicitly.
  touches_.clear();
  for (const Touch& t : previous) {
    // Ended and cancelled touches are dropped here, which keeps them visible for the one frame in
    // which they ended. This runs before the early return below, so touches age in frames without
    // events as well.
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
      touches_.push_back({t.id, t.position, {0, 0}, TouchPhase::Stationary});
    }
  }
  if (frames_.empty()) return;
  // The batch leaves the queue before any event is handled, so input queued by a handler goes to a
  // later frame and cannot alter the loop.
  const std::vector<RawEvent> batch = std::move(frames_.front());
  frames_.pop_front();
  for (const RawEvent& e : batch) {
    switch (e.kind) {
      case Kind::Down: HandleDown(e); break;
      case Kind::Move: HandleMove(e); break;
      case Kind::Up: HandleUp(e); break;
      case Kind::Type: HandleType(e); break;
    }
  }
}

namespace {
// The pointer is good only until the list next grows or is cleared.
Touch* FindTouch(std::vector<Touch>& touches, int id) {
  for (Touch& t : touches) {
    if (t.id == id) return &t;
  }
  return nullptr;
}
}  // namespace

// The touch is recorded even while input is locked; the lock only keeps handlers from being
// called.
void UiSystem::HandleDown(const RawEvent& e) {
  if (Touch* t = FindTouch(touches_, e.id)) *t = {e.id, e.position, {0, 0}, TouchPhase::Began};
  else touches_.push_back({e.id, e.position, {0, 0}, TouchPhase::Began});

  PointerState& p = pointers_[e.id];
  // Starts from a blank state, so nothing of an earlier press under the same id carries over.
  p = PointerState{};
  p.down = true;
  p.data.pointerId = e.id;
  p.data.position = p.data.pressPosition = e.position;
  if (!IsInputEnabled()) {
    p.blocked = true;  // the whole touch is ignored, even if the lock lifts before it ends
    return;
  }
  Object* target = RaycastTop(e.position);
  p.data.pointerEnter = target;
  // The nearest object that handles presses wins. Only if there is none does the nearest click
  // handler become the press target, so a control that knows clicks alone still works.
  Object* press = HandlerObject<PointerDownHandler>(target);
  if (press != nullptr) {
    Send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(p.data); });
  } else {
    press = HandlerObject<PointerClickHandler>(target);
  }
  p.press = press;
  p.data.pointerPress = press;
  p.data.eligibleForClick = press != nullptr;
  // The drag target is sought separately from the press target: pressing a button inside a
  // scrolling list stores the button as press and the list as drag.
  Object* drag = HandlerObject<DragHandler>(target);
  p.drag = drag;
  p.data.pointerDrag = drag;
  if (drag != nullptr) Send<DragHandler>(drag, [&](DragHandler& h) { h.OnInitializePotentialDrag(p.data); });
}

void UiSystem::HandleMove(const RawEvent& e) {
  const auto it = pointers_.find(e.id);
  // Moves count only between press and release; hovering is ignored.
  if (it == pointers_.end() || !it->second.down) return;
  PointerState& p = it->second;
  const Vec2 delta = e.position - p.data.position;
  p.data.delta = delta;
  p.data.position = e.position;
  if (Touch* t = FindTouch(touches_, e.id)) {
    // Several moves in one frame add up: steps of 3 and 4 give a delta of 7. A touch that began
    // this frame keeps reporting Began.
    t->delta += delta;
    t->position = e.position;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  }
  if (p.blocked) return;
  if (!IsInputEnabled()) {
    // The lock came on mid-touch: the controls let go without a click.
    if (Object* press = p.press.Get()) Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(p.data); });
    // The end of a drag is sent only if its beginning was.
    if (Object* drag = p.drag.Get(); drag != nullptr && p.data.dragging) {
      Send<DragHandler>(drag, [&](DragHandler& h) { h.OnEndDrag(p.data); });
    }
    p.blocked = true;
    return;
  }
  Object* drag = p.drag.Get();
  // The distance is measured from the press point, not the last position, so many small steps add
  // up to a drag.
  if (drag != nullptr && !p.data.dragging &&
      Vec2::Distance(e.position, p.data.pressPosition) >= kDragThreshold) {
    Send<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(p.data); });
    p.data.dragging = true;
    // An object that is both press and drag target keeps its press, and a release over it can
    // still click.
    if (Object* press = p.press.Get(); press != nullptr && press != drag) {
      // Dragging a list by one of its buttons does not click the button.
      Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(p.data); });
      p.data.eligibleForClick = false;
      p.press.Reset();
      p.data.pointerPress = nullptr;
    }
  }
  // The target is read again because the handlers just called may have removed it. The move that
  // starts a drag also delivers its first OnDrag.
  if (p.data.dragging && (drag = p.drag.Get()) != nullptr) {
    Send<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(p.data); });
  }
}

void UiSystem::HandleUp(const RawEvent& e) {
  const auto it = pointers_.find(e.id);
  if (it == pointers_.end() || !it->second.down) return;
  // A release elsewhere is first played as a move, so a jump beyond the threshold starts a drag
  // before the click is judged.
  if (e.position != it->second.data.position) HandleMove({Kind::Move, e.id, e.position, {}, {}});
  PointerState& p = it->second;
  if (Touch* t = FindTouch(touches_, e.id)) {
    t->position = e.position;
    t->phase = TouchPhase::Ended;
  }
  p.data.position = e.position;
  if (!p.blocked && IsInputEnabled()) {
    Object* press = p.press.Get();
    // The object under the pointer is found before OnPointerUp runs, so changes made by that
    // handler do not affect which object counts as clicked.
    Object* target = RaycastTop(e.position);
    Object* click_target = HandlerObject<PointerClickHandler>(target);
    if (press != nullptr) Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(p.data); });
    // A click needs press and release to resolve to the same object. Pressing a button's label and
    // releasing on its background counts, as both climb to the button.
    if (press != nullptr && p.data.eligibleForClick && press == click_target) {
      lastClicked_ = press;
      if (clickCallback_) {
        // The callback runs before the click handlers, so it sees the button as it was before the
        // click took effect, and only if it is interactable.
        if (Button* button = press->GetComponent<Button>(); button != nullptr && button->IsInteractable()) {
          clickCallback_(*button);
        }
      }
      Send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    if (Object* drag = p.drag.Get(); drag != nullptr && p.data.dragging) {
      Send<DragHandler>(drag, [&](DragHandler& h) { h.OnEndDrag(p.data); });
    }
  }
  // The state is removed for blocked touches too, so a later press with this id starts anew.
  pointers_.erase(it);
}

void UiSystem::HandleType(const RawEvent& e) {
  if (!IsInputEnabled()) return;
  // The field is looked up now, since objects may have come or gone since the text was queued.
  Object* object = engine_.Find(e.path);
  InputField* field = object != nullptr ? object->GetComponent<InputField>() : nullptr;
  if (field == nullptr || !field->IsInteractable()) {
    Log::Warn("[UI] {} takes no text now", e.path);
    return;
  }
  // The field is activated before its text is set and deactivated afterwards, so it does not stay
  // active.
  field->ActivateInputField();
  field->SetText(e.text);
  field->DeactivateInputField();
}

}  // namespace engine::ui
