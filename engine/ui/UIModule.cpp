/*
 * Runs the UI each frame: it lays out the canvases, routes touches, keys and pad input to the
 * controls, and draws the result. Layout flattens the object trees into nodes_, parents before
 * children, with each subtree as one contiguous range; hit testing walks that list backwards and
 * drawing walks it forwards. Node indexes hold for one layout pass, which is why controls carry
 * the number of the pass that set theirs. Callbacks may change the tree or remove controls, so the
 * pointer code clears or tests its references again around them.
 */
#include "engine/ui/UIModule.h"

#include "engine/Error.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

UIModule::UIModule(Engine& engine, FontBackend* backend) : engine_(engine), fonts_(backend) {
    canvases_.reserve(16);
    selectables_.reserve(256);
    nodes_.reserve(1024);
    canvasFirst_.reserve(16);
    // In this list -1 marks a free entry.
    endedCaptured_.fill(-1);
}

UIModule::UIModule(Engine& engine, std::unique_ptr<FontBackend> backend)
    : UIModule(engine, backend.get()) {
    // The delegated constructor has already given fonts_ the raw pointer. Moving the ownership
    // leaves the backend's address unchanged, so that pointer stays good.
    ownedBackend_ = std::move(backend);
}

// The render module's canvasOverlay keeps a handler to this module; engines tear modules down
// only at their end, after the last frame, so it is never raised on a destroyed module.
UIModule::~UIModule() = default;

UIModule* UIModule::Find(Engine& engine) {
    return engine.GetModule<UIModule>();
}

void UIModule::LoadDefaultFonts() {
    auto font = [&](const char* file) { return engine_.AssetPath(std::string("fonts/") + file); };
    fonts_.AddGlobalFallback(font("DejaVuSans-Bold.ttf"));
    // The order of these calls must match the constants in Fonts, because texts refer to fonts by
    // those numbers.
    FontId t = fonts_.Add("title", font("CherryBomb-Regular.otf"));
    FontId h = fonts_.Add("hud", font("Dosis-ExtraBold.otf"));
    FontId d = fonts_.Add("digits", font("BebasNeue-Regular.otf"));
    FontId b = fonts_.Add("body", font("DejaVuSans.ttf"));
    if (t != Fonts::Title || h != Fonts::Hud || d != Fonts::Digits || b != Fonts::Body)
        Log::Warning("UI fonts registered out of the expected order");
}

void UIModule::LoadControls() {
    try {
        controls_.Load(engine_.AssetPath("data/controls.json"), true);
    } catch (const DataError& e) {
        Log::Error("%s (built-in controls kept)", e.what());
    }
    const std::filesystem::path user = engine_.dataDir() / "controls.json";
    std::error_code ec;
    // The player's file is read after the built-in one. Passing an error code makes exists report
    // failure as false instead of throwing.
    if (!engine_.dataDir().empty() && std::filesystem::exists(user, ec)) {
        try {
            controls_.Load(user, false);
        } catch (const DataError& e) {
            Log::Error("%s (player's remap ignored)", e.what());
        }
    }
}

// ---------------------------------------------------------------- registration

void UIModule::Register(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end())
        canvases_.push_back(c);
    Touched();
}

void UIModule::Unregister(Canvas* c) {
    auto it = std::find(canvases_.begin(), canvases_.end(), c);
    if (it != canvases_.end())
        canvases_.erase(it);
    Touched();
}

void UIModule::Register(Selectable* s) {
    if (std::find(selectables_.begin(), selectables_.end(), s) == selectables_.end())
        selectables_.push_back(s);
    Touched();
}

// Removes a control from all the module's state, so that no later event reaches it through a
// pointer slot or the focus.
void UIModule::Forget(Selectable* s) {
    auto it = std::find(selectables_.begin(), selectables_.end(), s);
    // The last entry fills the gap, so selectables_ keeps no particular order; navigation
    // therefore sorts by position on screen.
    if (it != selectables_.end()) {
        *it = selectables_.back();
        selectables_.pop_back();
    }
    for (Pointer& p : pointers_) {
        if (p.press == s)
            p.press = nullptr;
        if (p.hover == s)
            p.hover = nullptr;
        if (p.drag == s) {
            p.drag = nullptr;
            p.dragging = false;
        }
    }
    if (focused_ == s)
        focused_ = nullptr;
    Touched();
}

// ---------------------------------------------------------------- layout

void UIModule::EnsureLayout() {
    if (dirty_)
        Layout();
}

void UIModule::Layout() {
    // A new pass number outdates the node index of each control that this layout does not visit.
    ++pass_;
    nodes_.clear();
    canvasFirst_.clear();
    modalNode_ = -1;
    // Stable insertion sort by sorting order (no allocation).
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder;
             --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    const ScreenSize screen = engine_.screen();
    for (size_t ci = 0; ci < canvases_.size(); ++ci) {
        Canvas* c = canvases_[ci];
        // An entry is added for disabled canvases too, so that canvasFirst_ stays parallel to
        // canvases_. DrawCanvas recognises a canvas that added no nodes.
        canvasFirst_.push_back(static_cast<int>(nodes_.size()));
        if (!c->isActiveAndEnabled())
            continue;
        c->Compute(screen, safe_);
        const float s = c->scaleFactor();
        const Vector2 size = c->size();
        // Maps canvas units to screen pixels: with scale 1.5 and the area at (0, 20), the point
        // (100, 10) lands on (150, 35).
        Affine2 m{s, 0, 0, s, c->area().x, c->area().y};
        Visit(c->gameObject(), -1, {0, 0, size.x, size.y}, m, 1, true, -1, static_cast<int>(ci),
              true);
    }
    dirty_ = false;
}

// Lays out one object and then its active children. The parent's rectangle, matrix, alpha and
// interactable state are passed down by value, so siblings do not affect each other.
void UIModule::Visit(GameObject* obj, int parent, const Rect& parentRect, const Affine2& parentM,
                     float alpha, bool interactable, int clip, int canvas, bool isRoot) {
    auto* rt = RectTransform::Of(obj);
    if (!rt)
        return; // not a UI object: neither it nor its children are laid out
    const int nw = rt->widgetCount();
    // This runs before the rectangle is computed, so what a widget changes in its own
    // RectTransform counts in the same pass.
    for (int i = 0; i < nw; ++i)
        if (rt->widgetAt(i)->enabled())
            rt->widgetAt(i)->OnBeforeRect(*rt);

    Rect r = parentRect;
    if (!isRoot) {
        // The safe area replaces the parent rectangle just for direct children of a canvas root,
        // the nodes whose parent has no parent.
        const bool toSafe =
            rt->fitSafeArea && parent >= 0 && nodes_[static_cast<size_t>(parent)].parent < 0;
        r = rt->ComputeRect(toSafe ? canvases_[static_cast<size_t>(canvas)]->safeRect()
                                   : parentRect);
    }
    Affine2 m = parentM;
    if (!isRoot) {
        float vis = 1;
        for (int i = 0; i < nw; ++i)
            if (rt->widgetAt(i)->enabled())
                vis *= rt->widgetAt(i)->VisualScale();
        const Transform* t = obj->transform();
        const Vector3 ls = t->localScale();
        const float rot = t->localRotation();
        // Scale and rotation work about the pivot. A 100 by 40 rectangle at the origin with a
        // centred pivot and scale 0.9 keeps (50, 20) in place, and its left edge moves from 0 to
        // 5. Without either, the parent's matrix is used as it is.
        if (vis != 1 || ls.x != 1 || ls.y != 1 || rot != 0) {
            const Vector2 pv{r.x + rt->pivot.x * r.w, r.y + rt->pivot.y * r.h};
            // Degrees counter-clockwise on screen, as for world objects.
            const Affine2 local = Affine2::TRS(pv, -rot, {ls.x * vis, ls.y * vis}) *
                                  Affine2{1, 0, 0, 1, -pv.x, -pv.y};
            m = parentM * local;
        }
    }
    // The result is stored before OnLayout runs, and the children are visited after it. A widget
    // can thus read its own rectangle and place its children, as the slider does with its fill and
    // handle, within the same pass.
    rt->SetLayoutResult(r, m, pass_);
    for (int i = 0; i < nw; ++i)
        if (rt->widgetAt(i)->enabled())
            rt->widgetAt(i)->OnLayout(*rt);

    Node n;
    n.rt = rt;
    n.parent = parent;
    n.canvas = canvas;
    n.clip = clip;
    for (int i = 0; i < nw; ++i) {
        Widget* w = rt->widgetAt(i);
        if (!w->enabled())
            continue;
        if (w->CatchesPointer())
            n.catches = true;
    }
    if (rt->selectable() && rt->selectable()->enabled())
        n.sel = rt->selectable();
    if (rt->panel() && rt->panel()->enabled())
        n.panel = rt->panel();
    // Panels combine downwards: one at alpha 0.5 inside another at 0.5 shows at 0.25, and a child
    // cannot become interactable again under a panel that is not.
    if (n.panel) {
        alpha *= n.panel->effectiveAlpha();
        interactable = interactable && n.panel->effectiveInteractable();
    }
    n.alpha = alpha;
    n.interactable = interactable;
    const int idx = static_cast<int>(nodes_.size());
    if (n.sel) {
        n.sel->node = idx;
        n.sel->nodePass = pass_;
        n.sel->panelsInteractable = interactable;
    }
    // The last blocking panel visited wins. As canvases are visited in sorting order and children
    // after parents, that is the one drawn on top.
    if (n.panel && n.panel->blocksInput)
        modalNode_ = idx;
    nodes_.push_back(n);

    // A clipping object clips its descendants, not itself; each node names its nearest clipper,
    // and the clippers form a chain.
    const int childClip = rt->clipChildren ? idx : clip;
    Transform* t = obj->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* c = t->GetChild(i)->gameObject();
        if (!c->activeSelf() || c->destroyed())
            continue;
        Visit(c, idx, r, m, alpha, interactable, childClip, canvas, false);
    }
    // The end of the subtree is known once the children are in. The node is reached by index
    // because their push_back calls may have moved the vector's storage.
    nodes_[static_cast<size_t>(idx)].end = static_cast<int>(nodes_.size());
}

// ---------------------------------------------------------------- hit testing

bool UIModule::NodeContains(int i, Vector2 screen) const {
    const Node& n = nodes_[static_cast<size_t>(i)];
    if (!n.rt->rect().Contains(n.rt->ScreenToLocal(screen)))
        return false;
    // The point must lie inside each clipper up the chain, so the part of a list scrolled out of
    // view cannot be pressed. Each test uses the clipper's own local space.
    for (int c = n.clip; c >= 0; c = nodes_[static_cast<size_t>(c)].clip) {
        const RectTransform* crt = nodes_[static_cast<size_t>(c)].rt;
        if (!crt->rect().Contains(crt->ScreenToLocal(screen)))
            return false;
    }
    return true;
}

bool UIModule::InModalScope(int node) const {
    if (modalNode_ < 0)
        return true;
    // A subtree is the range from its node up to, but not including, its end, so this comparison
    // covers the panel and all its descendants.
    return node >= modalNode_ && node < nodes_[static_cast<size_t>(modalNode_)].end;
}

int UIModule::HitTest(Vector2 screen, int& modalBlocked) {
    EnsureLayout();
    modalBlocked = 0;
    // Later nodes are drawn over earlier ones, so searching from the back finds the topmost first.
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const Node& n = nodes_[static_cast<size_t>(i)];
        if (!n.catches || !NodeContains(i, screen))
            continue;
        // The topmost catching node lies outside the modal panel. The search ends instead of
        // looking for something underneath.
        if (!InModalScope(i))
            break;
        return i;
    }
    // With a modal panel open, a point that hits nothing in it counts as blocked, even over empty
    // screen.
    if (modalNode_ >= 0)
        modalBlocked = 1;
    return -1;
}

bool UIModule::HitsUI(Vector2 screen) {
    int blocked = 0;
    return HitTest(screen, blocked) >= 0 || blocked;
}

// For a press the nearest control going up decides, so a disabled button does not pass its click
// to a control around it. For a drag the search goes on past controls that cannot drag, so a
// scroll view can be dragged by a button inside it.
Selectable* UIModule::TargetOf(int node, bool wantDrag) const {
    for (int i = node; i >= 0; i = nodes_[static_cast<size_t>(i)].parent) {
        Selectable* s = nodes_[static_cast<size_t>(i)].sel;
        if (!s)
            continue;
        if (!wantDrag)
            return s->IsInteractable() ? s : nullptr; // the first one decides
        if (s->CanDrag() && s->IsInteractable())
            return s;
    }
    return nullptr;
}

Panel* UIModule::topModal() {
    EnsureLayout();
    return modalNode_ >= 0 ? nodes_[static_cast<size_t>(modalNode_)].panel : nullptr;
}

bool UIModule::textInputActive() const {
    return focused_ && focused_->WantsText() && focused_->isActiveAndEnabled();
}

bool UIModule::IsPointerOverUI(int fingerId) const {
    int slot = FindPointer(fingerId);
    if (slot >= 0)
        return pointers_[static_cast<size_t>(slot)].captured;
    // A finger lifted in this input phase has no slot any more but still counts as the UI's, so
    // game code that runs afterwards does not take the release for its own.
    for (int f : endedCaptured_)
        if (f == fingerId)
            return true;
    return false;
}

// ---------------------------------------------------------------- pointers

int UIModule::FindPointer(int fingerId) const {
    for (int i = 0; i < kMaxPointers; ++i)
        if (pointers_[static_cast<size_t>(i)].active &&
            pointers_[static_cast<size_t>(i)].fingerId == fingerId)
            return i;
    return -1;
}

PointerEvent UIModule::MakeEvent(int slot, Vector2 pos, Vector2 delta) const {
    const Pointer& p = pointers_[static_cast<size_t>(slot)];
    PointerEvent e;
    e.slot = slot;
    e.fingerId = p.fingerId;
    e.position = pos;
    e.delta = delta;
    e.pressPosition = p.downPos;
    return e;
}

void UIModule::UpdateHover(int slot, Vector2 pos, Selectable* now) {
    Pointer& p = pointers_[static_cast<size_t>(slot)];
    if (p.hover == now)
        return;
    PointerEvent e = MakeEvent(slot, pos, {});
    Selectable* old = p.hover;
    // The new hover is stored before the callbacks, so if one of them removes that control, Forget
    // clears the slot.
    p.hover = now;
    if (old && old->isActiveAndEnabled())
        old->OnPointerExit(e);
    if (now && now->isActiveAndEnabled())
        now->OnPointerEnter(e);
    Touched();
}

void UIModule::PointerDown(int slot, Vector2 pos) {
    Pointer& p = pointers_[static_cast<size_t>(slot)];
    p.press = p.drag = p.hover = nullptr;
    p.dragging = false;
    p.captured = false;
    p.downPos = p.lastPos = pos;
    int blocked = 0;
    const int hit = HitTest(pos, blocked);
    Selectable* target = hit >= 0 ? TargetOf(hit, false) : nullptr;
    // Pressing anywhere but the focused input field ends its editing.
    if (focused_ && focused_->WantsText() && focused_ != target)
        SetFocus(nullptr);
    // A press blocked by a modal panel belongs to the UI but has no target; the panel is told,
    // which lets it react to a press outside.
    if (blocked) {
        p.captured = true;
        if (Panel* m = topModal())
            m->onPressOutside.Raise();
        Touched();
        return;
    }
    if (hit < 0)
        return;
    // The finger stays captured until it goes up, even if it slides off the UI.
    p.captured = true;
    Selectable* drag = TargetOf(hit, true);
    const PointerEvent e = MakeEvent(slot, pos, {});
    if (target) {
        const Canvas* c = canvases_[static_cast<size_t>(nodes_[static_cast<size_t>(hit)].canvas)];
        // Focus taken by a press is marked as not coming from navigation, so no focus ring is
        // drawn for it.
        if (target->FocusOnPress() || (c->navigation && target->navigable))
            SetFocus(target, false);
        p.press = target;
        // Each slot has its own bit, slot 2 being the value 4, so two fingers on one control are
        // told apart.
        target->pressMask |= 1u << slot;
        target->overMask |= 1u << slot;
        target->OnPointerDown(e);
        Touched();
    }
    // This uses p.press rather than target because OnPointerDown may have removed the control, in
    // which case Forget has set p.press to null.
    UpdateHover(slot, pos, p.press);
    // A control that drags immediately, such as a slider, begins at the press; others wait until
    // PointerMove sees the finger pass the threshold.
    if (drag && drag->isActiveAndEnabled()) {
        p.drag = drag;
        if (drag->DragsImmediately()) {
            p.dragging = true;
            drag->OnBeginDrag(e);
            Touched();
        }
    }
}

void UIModule::PointerMove(int slot, Vector2 pos, Vector2 delta) {
    Pointer& p = pointers_[static_cast<size_t>(slot)];
    PointerEvent e = MakeEvent(slot, pos, delta);
    p.lastPos = pos;
    if (p.dragging && p.drag) {
        p.drag->OnDrag(e);
        Touched();
    } else if (p.drag) {
        // The distance grows with the screen height: 10 pixels at 720 lines, 15 at 1080, and at
        // least 4 on small screens.
        const float threshold =
            std::max(4.0f, 10.0f * static_cast<float>(engine_.screen().height) / 720.0f);
        if ((pos - p.downPos).Length() > threshold) {
            // The drag takes the pointer: a button pressed inside it is let go, no click.
            if (p.press && p.press != p.drag) {
                Selectable* s = p.press;
                // With the press cleared here, the later PointerUp finds none and raises no click.
                p.press = nullptr;
                s->pressMask &= ~(1u << slot);
                s->overMask &= ~(1u << slot);
                PointerEvent c = e;
                c.cancelled = true;
                s->OnPointerUp(c);
            }
            // p.drag is tested again before each call below because the callback before it may
            // have removed the control, and Forget then clears the slot.
            p.dragging = true;
            if (p.drag)
                p.drag->OnBeginDrag(e);
            if (p.drag)
                p.drag->OnDrag(e);
            Touched();
        }
    }
    int blocked = 0;
    const int hit = HitTest(pos, blocked);
    // A hit on a child, such as a label in a button, counts as being over the button, so the
    // search climbs from the hit node. Sliding off clears the bit and sliding back sets it again
    // while the press stays.
    if (p.press) {
        bool over = false;
        for (int i = hit; i >= 0 && !over; i = nodes_[static_cast<size_t>(i)].parent)
            over = nodes_[static_cast<size_t>(i)].sel == p.press;
        if (over)
            p.press->overMask |= 1u << slot;
        else
            p.press->overMask &= ~(1u << slot);
    }
    UpdateHover(slot, pos, hit >= 0 ? TargetOf(hit, false) : nullptr);
}

void UIModule::PointerUp(int slot, Vector2 pos, bool cancelled) {
    Pointer& p = pointers_[static_cast<size_t>(slot)];
    PointerEvent e = MakeEvent(slot, pos, pos - p.lastPos);
    e.cancelled = cancelled;
    // The drag ends before the pressed control is released, so a control that is both gets
    // OnEndDrag first and OnPointerUp second.
    if (p.dragging && p.drag) {
        p.drag->OnEndDrag(e);
        Touched();
    }
    if (p.press) {
        Selectable* s = p.press;
        p.press = nullptr;
        bool over = false;
        // A finger that was dragging gives no click, wherever it is lifted. This includes controls
        // that drag from the moment of the press.
        if (!cancelled && !p.dragging) {
            int blocked = 0;
            for (int i = HitTest(pos, blocked); i >= 0 && !over;
                 i = nodes_[static_cast<size_t>(i)].parent)
                over = nodes_[static_cast<size_t>(i)].sel == s;
        }
        // The bits are cleared before the callback, so the control no longer counts this finger
        // when it updates its look.
        s->pressMask &= ~(1u << slot);
        s->overMask &= ~(1u << slot);
        e.over = over;
        s->OnPointerUp(e);
        // OnPointerUp may have disabled the control; then the click is dropped.
        if (over && s->isActiveAndEnabled())
            s->OnPointerClick(e);
        Touched();
    }
    UpdateHover(slot, pos, nullptr);
    // The slot is reset below, so the finger's id is kept for IsPointerOverUI until the next input
    // phase clears the list.
    if (p.captured)
        for (int& f : endedCaptured_)
            if (f < 0) {
                f = p.fingerId;
                break;
            }
    p = Pointer{};
}

// ---------------------------------------------------------------- input phase

void UIModule::OnInput() {
    // The render module is looked up until it is found. OnRender does the same, and the flag they
    // share keeps the handler from being added twice.
    if (!overlayHooked_) {
        render_ = engine_.GetModule<RenderModule>();
        if (render_) {
            render_->canvasOverlay.Add<&UIModule::OnCanvasOverlay>(this);
            overlayHooked_ = true;
        }
    }
    endedCaptured_.fill(-1);
    // Touches are tested against a fresh layout, since objects may have moved or gone since the
    // last frame.
    Layout();
    const Input& in = engine_.input();
    bool seen[kMaxPointers] = {};
    for (int i = 0; i < in.touchCount(); ++i) {
        const Touch& t = in.GetTouch(i);
        int slot = FindPointer(t.fingerId);
        if (slot >= 0 && t.phase == TouchPhase::Began) {
            // Down again before we saw it go up: the old press is lost.
            PointerUp(slot, pointers_[static_cast<size_t>(slot)].lastPos, true);
            slot = -1;
        }
        if (slot < 0) {
            // A cancelled touch that has no slot has nothing to undo.
            if (t.phase == TouchPhase::Canceled)
                continue;
            for (int k = 0; k < kMaxPointers; ++k)
                if (!pointers_[static_cast<size_t>(k)].active) {
                    slot = k;
                    break;
                }
            // With all slots taken the touch is skipped. If a slot is free in a later frame while
            // it is still down, it enters there as a press at its position of that moment.
            if (slot < 0)
                continue;
            Pointer& p = pointers_[static_cast<size_t>(slot)];
            p.active = true;
            p.fingerId = t.fingerId;
            seen[slot] = true;
            // A tap that went down and up between two frames still clicks.
            PointerDown(slot,
                        t.position - (t.phase == TouchPhase::Ended ? t.deltaPosition : Vector2{}));
            if (t.phase == TouchPhase::Ended)
                PointerUp(slot, t.position, false);
            continue;
        }
        seen[slot] = true;
        Pointer& p = pointers_[static_cast<size_t>(slot)];
        switch (t.phase) {
        case TouchPhase::Moved:
            PointerMove(slot, t.position, t.position - p.lastPos);
            break;
        case TouchPhase::Ended:
            // A finger can move and lift in the same frame. The move is handled first, so that a
            // drag receives the last stretch and the hover is up to date.
            if (t.position != p.lastPos)
                PointerMove(slot, t.position, t.position - p.lastPos);
            PointerUp(slot, t.position, false);
            break;
        case TouchPhase::Canceled:
            PointerUp(slot, t.position, true);
            break;
        default:
            break;
        }
    }
    // A finger that vanished from the input without an end is released as cancelled, which raises
    // no click and frees its slot.
    for (int k = 0; k < kMaxPointers; ++k)
        if (pointers_[static_cast<size_t>(k)].active && !seen[k])
            PointerUp(k, pointers_[static_cast<size_t>(k)].lastPos, true);

    ProcessActions();
    if (textInputActive()) {
        if (auto* f = dynamic_cast<InputField*>(focused_))
            f->ProcessKeys(in, engine_.time().unscaledDeltaTime);
        // While a field takes text the arrows belong to it. A direction still held when typing
        // ends counts as new and starts its repeat from the beginning.
        navHeldDir_ = {};
    } else {
        ProcessNavigation();
    }
}

void UIModule::ProcessActions() {
    EnsureLayout();
    const Input& in = engine_.input();
    const bool typing = textInputActive();
    // The loop goes by index because a button's callback may add or remove controls, which would
    // invalidate iterators.
    for (size_t i = 0; i < selectables_.size(); ++i) {
        Button* b = selectables_[i]->AsButton();
        if (!b || b->action().empty())
            continue;
        // The action's name is looked up again when the controls' revision has changed; otherwise
        // the stored index serves.
        if (b->actionRevision != controls_.revision()) {
            b->actionIndex = controls_.Find(b->action());
            b->actionRevision = controls_.revision();
        }
        // The pass test leaves out buttons that the last layout did not reach, such as those on a
        // disabled canvas, whose node index would be stale.
        const bool usable =
            !typing && b->nodePass == pass_ && b->IsInteractable() && InModalScope(b->node);
        const bool held = controls_.Held(b->actionIndex, in, controls_.stickThreshold);
        // The press is raised once, as keyHeld marks it. Letting go counts as a release even if
        // the button became unusable in the same frame; a button that becomes unusable with the
        // key still down is cancelled instead.
        if (held && usable && !b->keyHeld) {
            b->OnActionKey(true);
            Touched();
        } else if (b->keyHeld && !held) {
            b->OnActionKey(false);
            Touched();
        } else if (b->keyHeld && !usable) {
            b->CancelKey();
            Touched();
        }
    }
}

bool UIModule::Navigable(Selectable* s) const {
    if (!s || !s->navigable || !s->IsInteractable() || s->nodePass != pass_)
        return false;
    if (s->node < 0 || s->node >= static_cast<int>(nodes_.size()))
        return false;
    // Inside a modal panel the canvas's navigation flag is not asked, so a dialog can be worked by
    // keys over a canvas that is otherwise played by touch.
    if (modalNode_ >= 0)
        return InModalScope(s->node);
    return canvases_[static_cast<size_t>(nodes_[static_cast<size_t>(s->node)].canvas)]->navigation;
}

namespace {
Vector2 CenterOf(const Selectable* s) {
    const RectTransform* rt = RectTransform::Of(s->gameObject());
    const Rect& r = rt->rect();
    return rt->LocalToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
}
} // namespace

// Looking right from the origin, a control at (100, 0) scores 100 / 10000 = 0.01 and one at (60,
// 60) scores 60 / 7200 = 0.0083. The first wins although it is farther away, because it is
// straight ahead.
Selectable* UIModule::FindNext(Selectable* from, Vector2 dir) const {
    const Vector2 p = CenterOf(from);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : selectables_) {
        if (s == from || !Navigable(s))
            continue;
        const Vector2 v = CenterOf(s) - p;
        const float along = Vector2::Dot(v, dir);
        // Controls behind, or less than about a pixel ahead, are not candidates. This also keeps
        // the division below away from zero.
        if (along <= 1.0f)
            continue;
        // Nearer and better aligned wins (cosine over distance).
        const float score = along / v.SqrLength();
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

Selectable* UIModule::FirstNavigable() const {
    // A canvas's own first choice counts when no modal panel is open; otherwise the reading order
    // picks within the panel.
    if (modalNode_ < 0)
        for (const Canvas* c : canvases_)
            if (c->isActiveAndEnabled() && c->navigation && Navigable(c->firstSelected))
                return c->firstSelected;
    Selectable* best = nullptr;
    float bestKey = 0;
    for (Selectable* s : selectables_) {
        if (!Navigable(s))
            continue;
        // The row dominates the key: a centre at (300, 100) gives row 2 and key 200300, while (80,
        // 150) gives row 3 and 300080 and so comes later. Small differences in height inside one
        // row do not matter.
        const Vector2 c = CenterOf(s);
        // Reading order: rows of 48 pixels, then left to right.
        const float key = std::floor(c.y / 48.0f) * 100000.0f + c.x;
        if (!best || key < bestKey) {
            best = s;
            bestKey = key;
        }
    }
    return best;
}

void UIModule::ProcessNavigation() {
    EnsureLayout();
    // An open modal panel enables navigation even if no canvas asks for it.
    bool enabled = modalNode_ >= 0;
    for (const Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->navigation)
            enabled = true;
    if (!enabled) {
        navHeldDir_ = {};
        return;
    }
    const Input& in = engine_.input();
    const float dt = engine_.time().unscaledDeltaTime;

    if (in.GetKeyDown(Key::Tab)) {
        const bool back = in.GetKey(Key::LShift) || in.GetKey(Key::RShift);
        Selectable* next = nullptr;
        if (!Navigable(focused_)) {
            next = FirstNavigable();
        } else {
            // Reading order, wrapping around.
            const Vector2 fc = CenterOf(focused_);
            const float fk = std::floor(fc.y / 48.0f) * 100000.0f + fc.x;
            float bestKey = 0, wrapKey = 0;
            Selectable* wrap = nullptr;
            for (Selectable* s : selectables_) {
                if (s == focused_ || !Navigable(s))
                    continue;
                const Vector2 c = CenterOf(s);
                const float k = std::floor(c.y / 48.0f) * 100000.0f + c.x;
                const bool after = back ? k < fk : k > fk;
                // One loop finds both the nearest control after the focus and the one to wrap to.
                // With keys 100, 200 and 300 and the focus on 300, nothing comes after and wrap
                // holds 100; going back from 100, wrap holds 300.
                if (after && (!next || (back ? k > bestKey : k < bestKey))) {
                    next = s;
                    bestKey = k;
                }
                if (!wrap || (back ? k > wrapKey : k < wrapKey)) {
                    wrap = s;
                    wrapKey = k;
                }
            }
            if (!next)
                next = wrap;
        }
        if (next)
            SetFocus(next, true);
    }

    const bool submit =
        in.GetKeyDown(Key::Enter) || in.GetKeyDown(Key::Space) || in.GetButtonDown(PadButton::A);
    if (submit) {
        if (Navigable(focused_)) {
            // The ring appears from here on, even if the focus came from a press.
            focusFromNavigation_ = true;
            focused_->OnSubmit();
            Touched();
        } else if (Selectable* first = FirstNavigable()) {
            // Without a usable focus the first submit just shows where the focus is; it takes
            // another one to activate the control.
            SetFocus(first, true);
        }
    }

    Vector2 dir{};
    const Vector2 stick = in.padStick();
    const float th = controls_.stickThreshold;
    // Opposite keys held together cancel out to 0. Stick and screen both have y growing downwards.
    if (in.GetKey(Key::Left) || in.GetButton(PadButton::DPadLeft) || stick.x <= -th)
        dir.x -= 1;
    if (in.GetKey(Key::Right) || in.GetButton(PadButton::DPadRight) || stick.x >= th)
        dir.x += 1;
    if (in.GetKey(Key::Up) || in.GetButton(PadButton::DPadUp) || stick.y <= -th)
        dir.y -= 1;
    if (in.GetKey(Key::Down) || in.GetButton(PadButton::DPadDown) || stick.y >= th)
        dir.y += 1;
    // On a diagonal the horizontal direction wins.
    if (dir.x != 0 && dir.y != 0)
        dir.y = 0; // one axis at a time
    if (dir == Vector2{}) {
        navHeldDir_ = {};
        return;
    }
    bool step = false;
    // A new direction steps at once, waits repeatDelay, then steps every repeatInterval. With 0.4
    // s and 0.1 s, for example, the steps fall at about 0, 0.4 and 0.5 s.
    if (dir != navHeldDir_) {
        navHeldDir_ = dir;
        navTimer_ = controls_.repeatDelay;
        step = true;
    } else {
        navTimer_ -= dt;
        if (navTimer_ <= 0) {
            // Adding to the timer instead of resetting it carries the overshoot on, so the pace
            // does not depend on the frame rate. A frame takes at most one step.
            navTimer_ += controls_.repeatInterval;
            step = true;
        }
    }
    if (!step)
        return;
    if (!Navigable(focused_)) {
        if (Selectable* first = FirstNavigable())
            SetFocus(first, true);
        return;
    }
    focusFromNavigation_ = true;
    // The focused control is asked first: a slider uses left and right for its value, and the
    // focus moves when the control declines.
    if (focused_->OnNavigate(dir)) {
        Touched();
        return;
    }
    if (Selectable* next = FindNext(focused_, dir))
        SetFocus(next, true);
}

void UIModule::SetFocus(Selectable* s, bool fromNavigation) {
    // Focusing the same control again changes just whether the ring shows, and raises no callback.
    if (s == focused_) {
        focusFromNavigation_ = fromNavigation;
        return;
    }
    Selectable* old = focused_;
    focused_ = s;
    focusFromNavigation_ = fromNavigation;
    if (old && old->isActiveAndEnabled())
        old->SetFocused(false);
    // Losing focus may have run code that moved the focus elsewhere or removed s, so it is checked
    // before s is told.
    if (s && focused_ == s) {
        s->SetFocused(true);
        // Scroll views above it bring it into view.
        EnsureLayout();
        // The node index is good for the current pass alone. The climb visits every scroll view
        // above, so nested ones each get the chance to scroll.
        if (s->nodePass == pass_ && s->node >= 0) {
            const Rect r = s->GetComponent<RectTransform>()->rect();
            for (int i = nodes_[static_cast<size_t>(s->node)].parent; i >= 0;
                 i = nodes_[static_cast<size_t>(i)].parent)
                if (auto* sv = dynamic_cast<ScrollView*>(nodes_[static_cast<size_t>(i)].sel))
                    sv->RevealRect(r);
        }
    }
    Touched();
}

void UIModule::OnSceneUnloading(std::string_view) {
    // A direction held across the change of scene counts as newly pressed in the next one.
    navHeldDir_ = {};
    Touched();
}

void UIModule::OnSceneLoaded(std::string_view) {
    if (engine_.headless())
        return;
    PrewarmGlyphs();
    prewarmAtFirstDraw_ = true;
}

// Rasterises the glyphs that the scene's texts will need and returns how many it made. With atLoad
// the atlas may first be resized or emptied; the call from the first overlay passes false and adds
// to what is there.
int UIModule::PrewarmGlyphs(bool atLoad) {
    // Counters: the digits (their texts hold the rest).
    static constexpr std::string_view kDigits = "0123456789";
    const ScreenSize screen = engine_.screen();
    // Glyphs grow with the screen's scale: so does the atlas (1024 px at the canvases' own
    // size, 2048 up to twice it).
    float scale = 1;
    for (Canvas* c : canvases_) {
        c->Compute(screen, safe_);
        scale = std::max(scale, c->scaleFactor());
    }
    // The margins of five hundredths and a tenth keep a scale just above a limit, such as 1.03, on
    // the smaller atlas.
    const int side = scale <= 1.05f ? 1024 : (scale <= 2.1f ? 2048 : 4096);
    if (atLoad && side != fonts_.atlas().size())
        fonts_.SetAtlasSize(side);
    else if (atLoad && fonts_.atlas().used() > 0.5f)
        fonts_.EmptyAtlas();
    // What shows now (the HUD, a menu) first; then the panels that open later, while the
    // atlas keeps room for what no text holds yet.
    int made = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (GameObject* o : engine_.objects()) {
            if (!o || o->destroyed() || o->activeInHierarchy() != (pass == 0))
                continue;
            for (int i = 0; i < o->componentCount(); ++i) {
                auto* t = dynamic_cast<Text*>(o->componentAt(i));
                Canvas* canvas = t ? o->GetComponentInParent<Canvas>() : nullptr;
                // Past 80 percent the remaining texts are skipped, because filling the atlas
                // completely would empty it and lose the glyphs just made.
                if (!canvas || fonts_.atlas().used() > 0.8f)
                    continue;
                canvas->Compute(screen, safe_);
                const TextStyle st{t->font, t->fontSize,    t->alignment,
                                   t->wrap, t->lineSpacing, t->outlineWidth};
                const std::string& s = t->text();
                made += fonts_.Prewarm(st, canvas->scaleFactor(), s);
                // A text that is empty, uses the digits font or contains a digit probably counts
                // something. It gets all ten digits, so going from 199 to 200 rasterises nothing
                // during play.
                if (s.empty() || t->font == Fonts::Digits ||
                    s.find_first_of("0123456789") != std::string::npos)
                    made += fonts_.Prewarm(st, canvas->scaleFactor(), kDigits);
            }
        }
    if (atLoad)
        Log::Info("UI glyphs: %d made for %dx%d, atlas %d px, %.0f %% used", made, screen.width,
                  screen.height, fonts_.atlas().size(), fonts_.atlas().used() * 100.0f);
    // The texture too, so that the first frame only draws.
    if (!render_)
        render_ = engine_.GetModule<RenderModule>();
    SyncAtlasTexture();
    return made;
}

// ---------------------------------------------------------------- drawing

void UIModule::OnRender() {
    if (!overlayHooked_) {
        render_ = engine_.GetModule<RenderModule>();
        if (render_) {
            render_->canvasOverlay.Add<&UIModule::OnCanvasOverlay>(this);
            overlayHooked_ = true;
        }
    }
    // Objects destroyed at the end of this frame may be in the node list: whatever asks
    // before the next input phase gets a fresh layout.
    dirty_ = true;
}

void UIModule::SyncAtlasTexture() {
    if (!render_)
        return;
    const GlyphAtlas& a = fonts_.atlas();
    // A texture of another size cannot take the atlas's pixels, so it is released and created
    // again below.
    if (atlasTexture_ >= 0) {
        const TextureData* t = render_->textures().Get(atlasTexture_);
        if (!t || t->width != a.size()) {
            render_->textures().Release(atlasTexture_); // the atlas was made anew in its size
            atlasTexture_ = -1;
        }
    }
    if (atlasTexture_ < 0) {
        atlasTexture_ = render_->textures().Create("ui.glyphs", a.size(), a.size(), a.pixels());
        // The revision that was uploaded is remembered, and the pixels are sent again when the
        // atlas has a different one.
        atlasUploaded_ = a.revision();
    } else if (atlasUploaded_ != a.revision()) {
        render_->textures().Update(atlasTexture_, a.pixels().data());
        atlasUploaded_ = a.revision();
    }
}

void UIModule::OnCanvasOverlay(DrawList& list) {
    // Canvas units are laid out in screen pixels; the render module wants its canvas pixels.
    const ScreenSize s = engine_.screen();
    const CanvasMapping map = CanvasMapping::For(s.width, s.height);
    if (prewarmAtFirstDraw_) {
        prewarmAtFirstDraw_ = false;
        PrewarmGlyphs(false);
    }
    // The texture must exist before drawing, because Draw hands its id to the painter.
    SyncAtlasTexture();
    // This inverts the mapping: with a scale of 1.5 and a viewport starting at 30, screen pixel
    // 180 becomes 180 / 1.5 - 20 = 100.
    Draw(list, {1.0f / map.scaleX, 1.0f / map.scaleY},
         {-map.viewport.x / map.scaleX, -map.viewport.y / map.scaleY});
    // Drawing may have rasterised new glyphs. Their quads are already in the list, so the pixels
    // are uploaded before the handler returns.
    SyncAtlasTexture();
}

void UIModule::Draw(DrawList& out, Vector2 postScale, Vector2 postOffset) {
    Layout();
    // The list may already hold other drawing. These sizes mark where the UI's part begins, so
    // that a second attempt removes nothing else.
    const size_t v0 = out.vertices.size(), i0 = out.indices.size(), c0 = out.cmds.size();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint32_t generation = fonts_.atlas().generation();
        for (size_t ci = 0; ci < canvases_.size(); ++ci) {
            if (!canvases_[ci]->isActiveAndEnabled())
                continue;
            painter_.Begin(&out, canvases_[ci]->sortingOrder, postScale, postOffset);
            painter_.SetWhiteTexel(atlasTexture_, fonts_.atlas().whiteUv());
            DrawCanvas(painter_, static_cast<int>(ci));
            painter_.End();
        }
        if (fonts_.atlas().generation() == generation)
            break;
        // The atlas was emptied halfway: what was drawn before points at old glyphs.
        out.vertices.resize(v0);
        out.indices.resize(i0);
        // The minimum keeps resize from adding empty commands if the list has become shorter than
        // it was.
        out.cmds.resize(std::min(c0, out.cmds.size()));
    }
    dirty_ = true; // drawing is the last use this frame (see OnRender)
}

void UIModule::DrawCanvas(Painter& painter, int ci) {
    const Canvas* canvas = canvases_[static_cast<size_t>(ci)];
    const int first = canvasFirst_[static_cast<size_t>(ci)];
    // A canvas that was disabled during the layout added no nodes; its first index then points at
    // another canvas's node or past the end.
    if (first >= static_cast<int>(nodes_.size()) || nodes_[static_cast<size_t>(first)].canvas != ci)
        return;
    const int end = nodes_[static_cast<size_t>(first)].end;
    struct ClipMark {
        int end, depth;
    };
    ClipMark stack[32];
    int sp = 0;
    int focusNode = -1;
    DrawState st;
    st.pixelsPerUnit = canvas->scaleFactor();
    st.fonts = &fonts_;
    st.time = engine_.time().unscaledTime;
    for (int i = first; i < end; ++i) {
        // Once the walk leaves a clipping subtree its clip is removed. One step can close several,
        // as when a nested list ends together with its parent.
        while (sp > 0 && i >= stack[sp - 1].end)
            painter.PopTo(stack[--sp].depth);
        const Node& n = nodes_[static_cast<size_t>(i)];
        if (n.alpha <= 0.002f) {
            // The loop's own increment then moves on to n.end, the first node after the subtree.
            i = n.end - 1; // nothing under an invisible panel shows
            continue;
        }
        RectTransform* rt = n.rt;
        st.matrix = rt->screenMatrix();
        st.rect = rt->rect();
        st.alpha = n.alpha;
        const int nw = rt->widgetCount();
        for (int w = 0; w < nw; ++w)
            if (rt->widgetAt(w)->enabled())
                rt->widgetAt(w)->Draw(painter, st);
        if (n.sel && n.sel == focused_ && focusFromNavigation_)
            focusNode = i;
        // The clip is pushed after the node's own widgets are drawn, so it applies to the
        // children. A node without any needs none.
        if (rt->clipChildren && n.end > i + 1 && sp < 32) {
            stack[sp++] = {n.end, painter.clipDepth()};
            painter.PushRect(st.matrix, st.rect);
        }
    }
    // The clips are gone before the ring is drawn, so it is not cut off by a scroll view and lies
    // over everything else on its canvas.
    painter.PopTo(0);
    if (focusNode >= 0) {
        focusRingNode_ = focusNode;
        DrawFocusRing(painter);
    }
}

void UIModule::DrawFocusRing(Painter& painter) {
    const Node& n = nodes_[static_cast<size_t>(focusRingNode_)];
    const Rect r = n.rt->rect();
    const Affine2& m = n.rt->screenMatrix();
    // The brightness swings between 0.3 and 1.0, about once a second.
    const float pulse =
        0.65f + 0.35f * std::sin(static_cast<float>(engine_.time().unscaledTime) * 6.0f);
    const Color c{1.0f, 0.84f, 0.25f, 0.95f * pulse * n.alpha};
    // The square root of the determinant is the mean scale: 1.5 both ways gives 2.25 and so 1.5. A
    // larger ring gets its corner segments to match.
    const float ppu = std::sqrt(std::fabs(m.Determinant()));
    constexpr int kCap = 80;
    Vector2 outer[kCap], inner[kCap];
    // The ring's outer edge lies 7 units outside the control and its inner edge 7 - 4 = 3 units
    // outside.
    const float grow = 7, width = 4;
    const float radius = 16;
    const int segs = ShapePoints::CornerSegments(radius, ppu);
    int no = ShapePoints::Rounded({r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow}, radius,
                                  segs, outer, kCap);
    // The inner radius is smaller by the ring's width, 12 against 16, so both corners share a
    // centre and the ring stays equally thick.
    int ni = ShapePoints::Rounded({r.x - grow + width, r.y - grow + width, r.w + 2 * (grow - width),
                                   r.h + 2 * (grow - width)},
                                  radius - width, segs, inner, kCap);
    // The quads below join the outlines point by point, which needs the same number of points in
    // both.
    if (no != ni)
        return;
    painter.SetTexture(-1);
    // Each quad spans one step of the outline, and the modulo joins the last point to the first to
    // close the ring.
    for (int i = 0; i < no; ++i) {
        int j = (i + 1) % no;
        PaintVertex q[4] = {{m.Apply(outer[i]), c, {}},
                            {m.Apply(outer[j]), c, {}},
                            {m.Apply(inner[j]), c, {}},
                            {m.Apply(inner[i]), c, {}}};
        painter.ConvexPolygon(q, 4);
    }
}

} // namespace engine::ui
