/*
 * Plays tweens, pauses and callbacks on one shared timeline. SequenceRef's methods look the
 * sequence up by id, check that it can still be built, take the child out of the manager and add
 * it as an entry. Layout() turns the entries into start times; Begin() fixes them and sorts the
 * children, after which Span() moves the children forward or backward to the sequence's new
 * position. The children belong to the sequence from then on, and it seeks them and fires their
 * update and completion callbacks itself.
 */
#include "engine/tween/Sequence.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

using tween_detail::Fire;
using tween_detail::kTimeSlack;
using tween_detail::Node;

namespace {

class SequenceNode final : public Node {
  public:
    enum class Op { Append, Join, Insert, Interval };

    void Add(Op op, double seconds, std::unique_ptr<Node> child) {
        // The parent link is what Put() reads to refuse a tween that already sits in a sequence.
        if (child) child->parent = this;
        entries_.push_back({op, seconds, std::move(child)});
    }

    [[nodiscard]] double LoopDuration() const override {
        Layout();
        return duration_;
    }

    void ForEachChild(const std::function<void(Node&)>& fn) override {
        for (auto& e : entries_)
            if (e.node) fn(*e.node);
    }

  protected:
    void Begin(Object&) override {
        Layout();
        // From here on the starts stay as they are, even if a child's delay or loops change. The
        // pointers in order_ hold only while entries_ does not grow, so nothing may be added after
        // this.
        laidOut_ = true;
        order_.clear();
        for (auto& e : entries_)
            if (e.node) order_.push_back(&e);
        // Stable, so children with the same start keep the order in which they were added.
        std::stable_sort(order_.begin(), order_.end(),
                         [](const Entry* a, const Entry* b) { return a->start < b->start; });
    }

    void Span(Object&, double from, double to) override {
        // The direction comes from the eased positions, not from `from` and `to`: an ease that
        // overshoots runs back towards its end while time still goes forward. Equal positions
        // count as forward, so a sequence of no length still completes its children.
        const double a = Position(from);
        const double b = Position(to);
        if (b >= a)
            Forward(b);
        else
            Backward(b);
    }

  private:
    struct Entry {
        Op op;
        double seconds;  // Insert: where; Interval: how long
        std::unique_ptr<Node> node;
        double start = 0.0;
    };

    // Children's starts follow from their delays and loops, which may change until we start.
    void Layout() const {
        if (laidOut_) return;
        double end = 0.0;
        double last = 0.0;
        for (auto& e : entries_) {
            // An endless child would have no end for the next Append to start from.
            if (e.node && e.node->loops < 0) {
                LogWarn("Sequence: a tween looping forever inside a sequence runs once");
                e.node->loops = 1;
            }
            const double length = e.node ? e.node->Total() : e.seconds;
            switch (e.op) {
                case Op::Append:
                case Op::Interval:
                    e.start = end;
                    break;
                case Op::Join:
                    e.start = last;
                    break;
                case Op::Insert:
                    e.start = e.seconds;
                    break;
            }
            // Join lines up with the entry before it, whatever its kind. Append A (1 s), Join B (2
            // s), Append C gives starts 0, 0 and 2; a Join right after an interval starts together
            // with that interval.
            last = e.start;
            end = std::max(end, e.start + length);
        }
        duration_ = end;
    }

    [[nodiscard]] double Position(double unit) const {
        // Linear skips ApplyEase(), whose float would cost a long sequence precision.
        const double eased = ease == Ease::Linear ? unit : ApplyEase(ease, static_cast<float>(unit));
        return eased * duration_;
    }

    // Earlier children first, so a later "move to" reads the value an earlier one left.
    void Forward(double at) {
        for (Entry* e : order_) {
            Node& c = *e->node;
            const double raw = at - e->start;
            // Children are sorted by start, so the rest have not started either.
            if (raw < 0.0) break;
            if (c.killed) continue;
            const double total = c.Total();
            // The slack lets a child complete when rounding leaves the position a hair short of
            // its end. For a child starting at 1 with a length of 0.5, position 1.6 gives raw 0.6,
            // which is cut to 0.5 and completes it.
            const bool atEnd = raw + kTimeSlack >= total;
            const double to = atEnd ? total : raw;
            // Nothing is left to do for a child already in place, unless it stands at its end
            // without having completed. One that has not begun still needs its first Seek().
            if (c.begun && to == c.pos && (c.done || !atEnd)) continue;
            c.Seek(to);
            // Seeking and callbacks can run code that kills this sequence or the child, so both
            // flags are read again after each step.
            if (killed) return;
            if (c.killed) continue;
            if (c.begun) Fire(c.onUpdate, "OnUpdate");
            if (killed) return;
            if (atEnd && !c.done) {
                // Set before the callback, so that OnComplete fires once until Backward() clears
                // it.
                c.done = true;
                Fire(c.onComplete, "OnComplete");
                if (killed) return;
            }
        }
    }

    // Later children first, so the earliest one has the last word on a shared value.
    void Backward(double at) {
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            Entry* e = *it;
            Node& c = *e->node;
            if (c.killed || (!c.begun && !c.done)) continue;
            const double raw = at - e->start;
            const double total = c.Total();
            // Rearms OnComplete for the next pass forward. The second test is for children of no
            // length, such as callbacks: at their own start raw and total are both 0, so the first
            // test fails.
            if (raw < total || raw <= 0.0) c.done = false;
            const double to = std::clamp(raw, 0.0, total);
            if (to == c.pos) continue;
            c.Seek(to);
            if (killed) return;
            if (c.begun && !c.killed) Fire(c.onUpdate, "OnUpdate");
            if (killed) return;
        }
    }

    mutable std::vector<Entry> entries_;
    mutable double duration_ = 0.0;
    bool laidOut_ = false;
    std::vector<Entry*> order_;  // children by start
};

// Null when the manager is null, the id is no longer found or it belongs to another kind of node.
SequenceNode* FindSequence(TweenManager* manager, uint64_t id) {
    Node* n = manager ? manager->Find(id) : nullptr;
    return dynamic_cast<SequenceNode*>(n);
}

// A sequence that has started cannot take more, nor can one that has ended.
bool Open(const SequenceNode* seq, const char* what) {
    if (!seq || !seq->Alive()) {
        LogWarn("Sequence {}: the sequence has ended", what);
        return false;
    }
    if (seq->Locked()) {
        LogWarn("Sequence {}: the sequence has already started; build it before it runs", what);
        return false;
    }
    return true;
}

}  // namespace

void SequenceRef::Put(Place place, float seconds, TweenRef tween) {
    // Indexed by Place, so the names must stay in the order of its values.
    static constexpr const char* kWhat[] = {"Append", "Join", "Insert"};
    const char* what = kWhat[static_cast<int>(place)];
    SequenceNode* seq = FindSequence(manager_, id_);
    if (!Open(seq, what)) return;
    Node* n = tween.Manager() == manager_ ? manager_->Find(tween.Id()) : nullptr;
    if (!n) {
        LogWarn("Sequence {}: the tween has ended", what);
        return;
    }
    // Walks up from the sequence through those that hold it; taking in one of them would make a
    // node own itself through its children.
    for (const Node* p = seq; p; p = p->parent)
        if (p == n) {
            LogWarn("Sequence {}: a sequence cannot go inside itself", what);
            return;
        }
    if (n->parent) {
        LogWarn("Sequence {}: the tween is already in a sequence", what);
        return;
    }
    // Ownership moves here, after the other checks, so a tween refused above stays with its
    // manager.
    std::unique_ptr<Node> child = manager_->Detach(tween.Id());
    if (!child) {
        LogWarn("Sequence {}: the tween has already started and runs on its own", what);
        return;
    }
    const auto op = place == Place::After  ? SequenceNode::Op::Append
                    : place == Place::With ? SequenceNode::Op::Join
                                           : SequenceNode::Op::Insert;
    // A negative or non-finite time becomes 0; an infinite one would make the whole sequence
    // endless.
    const double at = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.0;
    seq->Add(op, at, std::move(child));
}

SequenceRef& SequenceRef::Append(TweenRef tween) {
    Put(Place::After, 0.f, tween);
    return *this;
}

SequenceRef& SequenceRef::Join(TweenRef tween) {
    Put(Place::With, 0.f, tween);
    return *this;
}

SequenceRef& SequenceRef::Insert(float seconds, TweenRef tween) {
    Put(Place::At, seconds, tween);
    return *this;
}

SequenceRef& SequenceRef::AppendInterval(float seconds) {
    SequenceNode* seq = FindSequence(manager_, id_);
    if (!Open(seq, "AppendInterval")) return *this;
    seq->Add(SequenceNode::Op::Interval, std::isfinite(seconds) ? std::max(0.f, seconds) : 0.0, nullptr);
    return *this;
}

SequenceRef& SequenceRef::AppendCallback(std::function<void()> fn) {
    SequenceNode* seq = FindSequence(manager_, id_);
    if (!Open(seq, "AppendCallback")) return *this;
    // A timer of no length on the sequence's own target; its completion is the callback.
    auto point = std::make_unique<tween_detail::TweenNode>(nullptr, 0.f);
    // This node goes straight into the sequence without passing through the manager, so it takes
    // these from the sequence.
    point->registry = seq->registry;
    point->target = seq->target;
    point->object = seq->object;
    if (fn) point->onComplete = std::make_shared<const std::function<void()>>(std::move(fn));
    // Added even when `fn` is empty, so a Join that follows starts at this point either way.
    seq->Add(SequenceNode::Op::Append, 0.0, std::move(point));
    return *this;
}

namespace tween {

SequenceRef Sequence(Handle<Object> owner) {
    Object* o = owner.Resolve();
    Engine* engine = nullptr;
    // A cast of null gives null, so a vanished owner leaves `engine` null too, and `o` is valid
    // wherever `engine` is set.
    if (auto* g = dynamic_cast<GameObject*>(o)) engine = &g->GetEngine();
    if (auto* c = dynamic_cast<Component*>(o)) engine = &c->GetEngine();
    if (!engine) {
        LogWarn("tween::Sequence: the owner is gone or not a scene object; no sequence");
        return {};
    }
    const TweenRef ref = engine->Tweens().Add(std::make_unique<SequenceNode>(), *o);
    return {ref.Manager(), ref.Id()};
}

}  // namespace tween
}  // namespace eng
