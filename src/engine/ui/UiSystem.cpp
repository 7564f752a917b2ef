/*
 * Lays out, draws and hit-tests the UI, and routes pointer and wheel events to components. Layers
 * sorts the usable canvases, LayoutAll sizes and places their trees, and Walk visits them in draw
 * order, filling a RenderList and rebuilding hits_ and viewports_. HitTest runs the same walk
 * without a list and reads hits_ backwards for the topmost object. OnPointer keeps one Press per
 * pointer id from Down until Up or CancelPointers, holding handles because a callback may destroy
 * or disable the component it belongs to.
 */
#include "engine/ui/UiSystem.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/gfx/Textures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDraw.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

using ui::UiMatrix;

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}
UiSystem::~UiSystem() = default;

// Pass 0 for a new serial, or the one given before to keep the canvas's place among equals. Adding
// a listed canvas again leaves one entry.
uint64_t UiSystem::AddCanvas(ui::Canvas& canvas, uint64_t serial) {
    Handle<ui::Canvas> h(&canvas);
    if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) canvases_.push_back(h);
    return serial != 0 ? serial : nextSerial_++;
}

void UiSystem::RemoveCanvas(ui::Canvas& canvas) {
    const Handle<ui::Canvas> h(&canvas);
    std::erase_if(canvases_, [&](const Handle<ui::Canvas>& c) { return c == h || !c; });
}

std::vector<UiSystem::Layer> UiSystem::Layers() const {
    const std::vector<Scene*> scenes = engine_.Scenes().DrawOrder();
    std::vector<Layer> layers;
    for (const Handle<ui::Canvas>& h : canvases_) {
        ui::Canvas* c = h.Resolve();
        if (!c || c->IsDestroying() || !c->IsActiveAndEnabled() || !c->StartsLayer()) continue;
        const auto it = std::find(scenes.begin(), scenes.end(), &c->GetScene());
        if (it == scenes.end()) continue;
        layers.push_back({c, c->sortingOrder, static_cast<size_t>(it - scenes.begin()), c->Serial()});
    }
    // Back to front: sorting order decides first, then the scene's draw position, then the serial.
    // Order 0 in the second scene is thus drawn before order 1 in the first.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& x, const Layer& y) {
        if (x.order != y.order) return x.order < y.order;
        if (x.scene != y.scene) return x.scene < y.scene;
        return x.serial < y.serial;
    });
    return layers;
}

UiSystem::State UiSystem::ScreenState() const {
    const glm::ivec2 size = engine_.ReferenceSize();
    State s;
    s.rect = {0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)};
    s.matrix = ui::CanvasToScreen(static_cast<float>(size.y));
    return s;
}

// Works out the state of the object itself. A canvas root takes the whole screen and drops the
// parent's rect and matrix; an object without a RectTransform inherits both.
UiSystem::State UiSystem::Enter(GameObject& object, const State& parent, bool canvasRoot) const {
    State s = parent;
    if (const auto* rt = object.GetComponent<ui::RectTransform>()) {
        if (canvasRoot) {
            const State screen = ScreenState();
            s.rect = screen.rect;
            s.matrix = screen.matrix * rt->NodeMatrix(s.rect, true);
        } else {
            s.rect = rt->RectIn(parent.rect);
            s.matrix = parent.matrix * rt->NodeMatrix(s.rect, true);
        }
    }
    if (const auto* g = object.GetComponent<ui::CanvasGroup>(); g && g->Enabled()) {
        // The reset comes before the group's own values are applied: with 0.5 above and alpha 0.8
        // the result is 0.4, or 0.8 when parents are ignored. The tint's red, green and blue are
        // kept.
        if (g->ignoreParentGroups) {
            s.tint.a = 1.f;
            s.blocks = true;
            s.interactable = true;
        }
        s.tint.a *= std::clamp(g->alpha, 0.f, 1.f);
        s.blocks = s.blocks && g->blocksRaycasts;
        s.interactable = s.interactable && g->interactable;
    }
    if (const auto* sel = object.GetComponent<ui::Selectable>(); sel && sel->Enabled())
        if (!sel->interactable || !s.interactable) s.tint = ui::Multiply(s.tint, sel->disabledTint);
    // Recorded on entry because Visit and ChildState look viewports_ up afterwards, for this
    // object and those below it.
    if (const auto* sr = object.GetComponent<ui::ScrollRect>(); sr && sr->Enabled())
        if (const ui::RectTransform* v = sr->ViewportRect()) viewports_.push_back(v->GetGameObject().Id());
    return s;
}

// The clip applies to the children, not to the masking object's own graphics. It is an
// axis-aligned screen box, so a rotated mask clips to its bounds.
UiSystem::State UiSystem::ChildState(GameObject& object, const State& own) const {
    const auto* mask = object.GetComponent<ui::RectMask2D>();
    const bool clips = (mask && mask->Enabled()) ||
                       std::find(viewports_.begin(), viewports_.end(), object.Id()) != viewports_.end();
    if (!clips) return own;
    State c = own;
    const RectF box = ui::MapBounds(own.matrix, own.rect);
    c.clip = own.clipped ? ui::Intersect(own.clip, box) : box;
    c.clipped = true;
    return c;
}

// Rebuilds what a walk from the top would pass down to object: parents are gathered upwards, then
// entered from the topmost, since each state builds on the one above.
UiSystem::State UiSystem::StateAbove(GameObject& object) const {
    std::vector<GameObject*> chain;
    for (GameObject* o = object.Parent(); o; o = o->Parent()) chain.push_back(o);
    State s = ScreenState();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const auto* c = (*it)->GetComponent<ui::Canvas>();
        s = ChildState(**it, Enter(**it, s, c && c->IsRoot()));
    }
    return s;
}

// Handles an object before its children, so later entries in hits_ lie on top. A null list records
// hits without drawing.
void UiSystem::Visit(GameObject& object, const State& parent, RenderList* list, bool layerRoot) const {
    if (!object.ActiveSelf() || object.IsDestroying()) return;
    const auto* canvas = object.GetComponent<ui::Canvas>();
    // A nested canvas that sorts itself is drawn as a layer of its own.
    if (!layerRoot && canvas && canvas->Enabled() && canvas->overrideSorting) return;
    const State s = Enter(object, parent, layerRoot && canvas && canvas->IsRoot());
    // An object scaled to zero has no inverse, so no screen point can be mapped into it and it
    // takes no hits.
    const bool invertible = std::abs(s.matrix.Determinant()) > 1e-9f;
    const UiMatrix toLocal = s.matrix.Inverse();
    auto addHit = [&] {
        if (s.blocks && invertible) hits_.push_back({&object, toLocal, s.rect, s.clipped, s.clip});
    };
    // A scroll view can be dragged anywhere in its viewport, graphic or not.
    if (std::find(viewports_.begin(), viewports_.end(), object.Id()) != viewports_.end()) addHit();
    // The remembered lookup spares the type tests on objects that draw nothing.
    if (object.GetComponent<ui::Graphic>())
        for (const auto& component : object.Components()) {
            auto* g = dynamic_cast<ui::Graphic*>(component.get());
            if (!g || g->IsDestroying() || !g->Enabled()) continue;
            if (list) {
                const ui::UiDrawContext ctx{*list, engine_.GetTextures(), *this, s.matrix, s.rect, s.tint};
                g->Draw(ctx);
            }
            if (g->raycastTarget) addHit();
        }
    if (object.Children().empty()) return;
    const State c = ChildState(object, s);
    // The list is touched when the clip differs, and put back after the children so later siblings
    // keep the parent's clip.
    const bool clipChanged = c.clipped != s.clipped || !(c.clip == s.clip);
    if (list && clipChanged) list->Clip(c.clip);
    // By index: nothing here should change the tree, but stay safe if a draw does.
    for (size_t i = 0; i < object.Children().size(); ++i) Visit(*object.Children()[i], c, list, false);
    if (list && clipChanged) {
        if (s.clipped)
            list->Clip(s.clip);
        else
            list->NoClip();
    }
}

void UiSystem::Walk(RenderList* list) const {
    hits_.clear();
    viewports_.clear();
    for (const Layer& layer : Layers()) {
        GameObject& root = layer.canvas->GetGameObject();
        // A nested canvas that sorts itself is skipped in its parent's walk, so its inherited
        // state is worked out here.
        const State above = layer.canvas->IsRoot() ? ScreenState() : StateAbove(root);
        if (list && above.clipped) list->Clip(above.clip);
        Visit(root, above, list, true);
        if (list && above.clipped) list->NoClip();
    }
}

void UiSystem::LayoutTree(GameObject& object, bool fitPass) const {
    if (!object.ActiveSelf()) return;
    std::vector<ui::LayoutGroup*> groups;
    if (object.GetComponent<ui::LayoutGroup>())
        for (const auto& component : object.Components())
            if (auto* g = dynamic_cast<ui::LayoutGroup*>(component.get());
                g && g->Enabled() && !g->IsDestroying())
                groups.push_back(g);
    // Sizes come up from the leaves; positions go down from the root.
    if (!fitPass)
        for (auto* g : groups) g->Arrange();
    // The recursion sits between the two steps, so Arrange runs parent first and Fit runs children
    // first.
    for (GameObject* child : object.Children()) LayoutTree(*child, fitPass);
    if (fitPass)
        for (auto* g : groups) g->Fit();
}

void UiSystem::LayoutAll() const {
    for (const Layer& layer : Layers()) {
        if (!layer.canvas->IsRoot()) continue;  // laid out with its parent's tree
        LayoutTree(layer.canvas->GetGameObject(), true);
        LayoutTree(layer.canvas->GetGameObject(), false);
    }
}

void UiSystem::Layout() {
    LayoutAll();
}

void UiSystem::Render(RenderList& list) {
    LayoutAll();
    Walk(&list);
}

// Clips are in screen pixels and rects in canvas units, so the point is tested as it is against
// the clip and mapped back for the rect.
GameObject* UiSystem::HitFromCache(glm::vec2 screen) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        if (it->clipped && !it->clip.Contains(screen)) continue;
        if (it->rect.Contains(it->toLocal.Apply(screen))) return it->object;
    }
    return nullptr;
}

// Layout and walk are redone because the tree may have changed since the last frame.
GameObject* UiSystem::HitTest(glm::vec2 screen) const {
    LayoutAll();
    Walk(nullptr);
    return HitFromCache(screen);
}

ui::PointerHandler* UiSystem::AsHandler(const Handle<Component>& h) {
    Component* c = h.Resolve();
    if (!c || c->IsDestroying() || !c->IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<ui::PointerHandler*>(c);
}

// Finds the nearest handler from the hit object upwards. Press and drag are looked up separately,
// so a button inside a ScrollRect can get the press while the ScrollRect gets the drag.
Component* UiSystem::FindHandler(GameObject* from, bool drag) {
    for (GameObject* o = from; o; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            if (component->IsDestroying() || !component->IsActiveAndEnabled()) continue;
            const auto* h = dynamic_cast<const ui::PointerHandler*>(component.get());
            if (h && (drag ? h->TakesDrag() : h->TakesPress())) return component.get();
        }
        // Handlers above the UI tree (on world objects) do not hear UI touches.
        if (const auto* c = o->GetComponent<ui::Canvas>(); c && c->IsRoot()) break;
    }
    return nullptr;
}

bool UiSystem::Under(GameObject* hit, const Component& handler) {
    const GameObject& target = handler.GetGameObject();
    return hit && (hit == &target || hit->IsChildOf(target));
}

// True means the UI owns the pointer. That is settled on Down: a press that starts off the UI
// returns false for its moves and release, even over a control.
bool UiSystem::OnPointer(const PointerEvent& e) {
    using Type = PointerEvent::Type;
    if (e.type == Type::Down) {
        if (presses_.contains(e.pointer)) {
            // A release we never saw: end that press quietly first.
            Press old = presses_[e.pointer];
            presses_.erase(e.pointer);
            if (ui::PointerHandler* d = AsHandler(old.drag); d && old.dragging) d->OnEndDrag(old.last);
            if (ui::PointerHandler* p = AsHandler(old.press)) p->OnPointerUp(old.last);
        }
        GameObject* hit = HitTest(e.position);
        if (!hit) return false;
        Press p;
        p.hit = hit;
        p.press = FindHandler(hit, false);
        p.drag = FindHandler(hit, true);
        p.start = p.last = e.position;
        presses_[e.pointer] = p;
        if (ui::PointerHandler* h = AsHandler(p.press)) h->OnPointerDown(e.position);
        return true;
    }
    auto it = presses_.find(e.pointer);
    if (it == presses_.end()) return false;
    Press& p = it->second;
    const glm::vec2 delta = e.position - p.last;
    p.last = e.position;
    // Measured from the start and never cleared, so moving far and coming back still gives no
    // click.
    if (glm::length(e.position - p.start) > kDragThreshold) p.cancelled = true;
    if (e.type == Type::Move) {
        if (!p.dragging) {
            // A handler that takes both press and drag starts dragging at the first movement. With
            // two different handlers the drag waits for kDragThreshold, so a shaky tap can still
            // click.
            const bool sameHandler = p.drag.Resolve() && p.drag == p.press;
            if (sameHandler ? delta != glm::vec2{0.f, 0.f} : p.cancelled) {
                if (ui::PointerHandler* d = AsHandler(p.drag)) {
                    p.dragging = true;
                    // The drag takes the touch over: the press ends without a click.
                    if (!sameHandler)
                        if (ui::PointerHandler* h = AsHandler(p.press)) h->OnPointerUp(e.position);
                    d->OnBeginDrag(p.start);
                    // The first step covers all travel since the press: from (100, 100) to (100,
                    // 130) it is (0, 30), so the threshold swallows nothing. The handle is checked
                    // again because OnBeginDrag may have disabled the component.
                    if (AsHandler(p.drag)) d->OnDrag(e.position - p.start);
                }
            }
        } else if (ui::PointerHandler* d = AsHandler(p.drag)) {
            d->OnDrag(delta);
        }
        return true;
    }
    // Up.
    const Press done = p;
    // The copy is needed because erasing ends p, and the callbacks below may change presses_.
    presses_.erase(it);
    if (done.dragging)
        if (ui::PointerHandler* d = AsHandler(done.drag)) d->OnEndDrag(e.position);
    const bool sameHandler = done.drag.Resolve() && done.drag == done.press;
    if (done.dragging && !sameHandler) return true;  // the press already ended
    if (ui::PointerHandler* h = AsHandler(done.press)) {
        h->OnPointerUp(e.position);
        // A click also needs the release to be over the handler. The hit test is run anew since
        // OnPointerUp may have changed the tree, and the handle is resolved again after it.
        if (!done.cancelled) {
            const Component* handler = done.press.Resolve();
            if (handler && Under(HitTest(e.position), *handler))
                if (ui::PointerHandler* again = AsHandler(done.press)) again->OnPointerClick(e.position);
        }
    }
    return true;
}

void UiSystem::CancelPointers() {
    // Moved out first, so the callbacks see no live press. Presses end here without a click.
    auto presses = std::move(presses_);
    presses_.clear();
    for (const auto& [id, p] : presses) {
        if (ui::PointerHandler* d = AsHandler(p.drag); d && p.dragging) d->OnEndDrag(p.last);
        if (ui::PointerHandler* h = AsHandler(p.press)) h->OnPointerUp(p.last);
    }
}

bool UiSystem::OnWheel(const WheelEvent& e) {
    GameObject* hit = HitTest(e.position);
    if (!hit) return false;
    // Goes up until some OnScroll returns true. The event counts as used wherever the UI was hit,
    // even when no handler took it.
    for (GameObject* o = hit; o; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            if (component->IsDestroying() || !component->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<ui::PointerHandler*>(component.get()); h && h->OnScroll(e.delta))
                return true;
        }
        if (const auto* c = o->GetComponent<ui::Canvas>(); c && c->IsRoot()) break;
    }
    return true;
}

float UiSystem::MeasureText(std::string_view utf8, int pixelSize, FontWeight weight) const {
    if (utf8.empty()) return 0.f;
    FontService* fonts = engine_.GetTextures().Fonts();
    std::string key = std::to_string(pixelSize) + (weight == FontWeight::Bold ? "b:" : "r:");
    key.append(utf8);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    // Stays 0 without a font or when rendering gives no width; then half the size per byte is
    // used, so 3 bytes at size 20 make 30.
    float w = 0.f;
    if (fonts) w = static_cast<float>(fonts->RenderText(utf8, pixelSize, weight).width);
    // Without a font Textures::Text draws a bar this wide.
    if (w <= 0.f) w = static_cast<float>(std::max(1, static_cast<int>(utf8.size()) * pixelSize / 2));
    if (widths_.size() > 4096) widths_.clear();  // counters and timers make endless new strings
    widths_.emplace(std::move(key), w);
    return w;
}

}  // namespace eng
