/*
 * Moves a tween or sequence to a position in time and turns that position into progress on its
 * target. Seek resolves the target, calls Begin once when the delay is over, then splits a forward
 * move into one Span per loop crossed; TweenNode's Span eases the end progress and hands it to its
 * track. State carries over between seeks in pos, begun and killed, and killed is tested again
 * after Begin and between spans because either may end the tween.
 */
#include "engine/tween/TweenNode.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::tween_detail {

namespace {
// A very short loop against a long frame (a hitch) would otherwise spin here; the loops skipped
// are ones nobody could have seen.
constexpr int64_t kMaxLoopsPerSeek = 64;
}  // namespace

void Fire(const Callback& callback, const char* what) {
    if (!callback) return;
    const Callback keep = callback;  // the callback may replace itself
    try {
        (*keep)();
    } catch (const std::exception& e) {
        LogError("Tween {} callback failed: {}", what, e.what());
    } catch (...) {
        LogError("Tween {} callback failed", what);
    }
}

double Node::Total() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + LoopDuration() * loops;
}

bool Node::Locked() const {
    for (const Node* n = this; n; n = n->parent)
        if (n->begun || n->pos > 0.0) return true;
    return false;
}

int64_t Node::LoopOf(double played) const {
    const double d = LoopDuration();
    if (d <= 0.0 || played <= 0.0) return 0;
    auto loop = static_cast<int64_t>(std::floor(played / d));
    // The exact end belongs to the last loop: with 2 loops of 1 s, 2.0 s played floors to loop 2
    // and is held at 1, so progress there is 1 and not the 0 of a third loop.
    if (loops > 0) loop = std::min<int64_t>(loop, loops - 1);
    return std::max<int64_t>(loop, 0);
}

double Node::UnitAt(double at) const {
    const double played = at - delay;
    if (played <= 0.0) return 0.0;
    const double d = LoopDuration();
    if (d <= 0.0) return 1.0;
    const int64_t loop = LoopOf(played);
    const double u = std::clamp((played - static_cast<double>(loop) * d) / d, 0.0, 1.0);
    // Odd yoyo loops run backwards: with 1 s loops and no delay, 1.25 s is loop 1 at 0.25, which
    // shows 0.75.
    return loopType == LoopType::Yoyo && loop % 2 == 1 ? 1.0 - u : u;
}

void Node::Seek(double to) {
    Object* t = Resolve();
    if (!t) {
        killed = true;
        return;
    }
    const double from = pos;
    pos = to;
    if (to < delay) {
        // Only a sequence running backwards takes a tween back before its start.
        if (begun && from > to) Span(*t, UnitAt(from), 0.0);
        return;
    }
    if (!begun) {
        begun = true;
        Begin(*t);
        if (killed) return;
    }
    if (to < from) {
        // Backwards is a single jump, however many loops lie between.
        Span(*t, UnitAt(from), UnitAt(to));
        return;
    }
    const double d = LoopDuration();
    if (d <= 0.0) {
        // A loop without length goes straight to its end, which also keeps d out of the divisions
        // below.
        Span(*t, 0.0, 1.0);
        return;
    }
    const double played0 = std::max(from - delay, 0.0);
    const double played1 = to - delay;
    int64_t first = LoopOf(played0);
    const int64_t last = LoopOf(played1);
    bool skipped = false;
    if (last - first > kMaxLoopsPerSeek) {
        first = last - kMaxLoopsPerSeek;
        skipped = true;
    }
    for (int64_t loop = first; loop <= last; ++loop) {
        const double base = static_cast<double>(loop) * d;
        // After skipping, played0 lies in a loop that is not walked, so the first one walked
        // starts at 0. Crossing 100 loops runs only the last 65, from last - 64 to last.
        const double a = loop == first && !skipped ? played0 - base : 0.0;
        const double b = loop == last ? played1 - base : d;
        double ua = std::clamp(a / d, 0.0, 1.0);
        double ub = std::clamp(b / d, 0.0, 1.0);
        if (loopType == LoopType::Yoyo && loop % 2 == 1) {
            ua = 1.0 - ua;
            ub = 1.0 - ub;
        }
        if (loop > first && loopType == LoopType::Restart) {
            Span(*t, 1.0, 0.0);  // back to the start values before the next run
            if (killed) return;
        }
        Span(*t, ua, ub);
        if (killed) return;
    }
}

TweenNode::TweenNode(std::unique_ptr<Track> track, float seconds)
    : track_(std::move(track)), duration_(std::max(0.f, seconds)) {}

void TweenNode::Begin(Object& target) {
    if (track_) track_->Begin(target);
}

void TweenNode::Span(Object& target, double from, double to) {
    (void)from;
    if (track_) track_->Apply(target, ApplyEase(ease, static_cast<float>(to)));
}

}  // namespace eng::tween_detail
