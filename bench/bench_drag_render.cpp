// A drag that starts after the level has been at rest, drawn through SDL's software renderer as a
// window without a GPU draws it: frames at rest are drawn only when something changed, then a
// finger goes down and drags the view for a second. Every drawn frame of the drag is timed
// (building the render list, uploads, the device); the game's frames between draws are not.
//
// A whole program, not a Google Benchmark: the worst frame is what a player feels, and one slow
// frame in a thousand would vanish in a mean. Prints, for each output size, the worst and the mean
// frame of the drags, the worst of each drag's first five frames and the worst by the thread's CPU
// time, and the most the ready copies took, next to the target.
//
//   bench_drag_render [REST_SECONDS=2] [DRAGS=6] [WIDTH]   (WIDTH 540 or 1080: that size only)

#include "BenchGame.h"
#include "backend/headless/HeadlessRenderer.h"
#include "backend/sdl/SdlRenderDevice.h"
#include "engine/gfx/Redraw.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// As much of a frame at rest as the window gives to ready copies.
constexpr double kWarmUpSeconds = 0.006;

struct Size {
    glm::ivec2 pixels;
    double targetMs;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The thread's own CPU time: under a loaded machine the wall clock also counts the time it was put aside.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Figures {
    double worst = 0, first = 0, sum = 0, worstCpu = 0;
    int frames = 0, worstDrag = 0, worstFrame = 0;
    size_t preparedBytes = 0;  // the most the ready copies took
};

// A frame as the window runs it: drawn if something changed, else its time goes to ready copies.
void Rest(app::Runtime& rt, backend::HeadlessRenderer& renderer, Figures& out) {
    rt.Step();
    if (!rt.Engine().Render(renderer, eng::Redraw::WhenChanged)) renderer.Device().WarmUp(kWarmUpSeconds);
    out.preparedBytes = std::max(out.preparedBytes, renderer.Device().PreparedBytes());
}

// One drag after `restSeconds` at rest: 60 frames, 12 reference pixels a frame, in `direction`.
void DragFromRest(app::Runtime& rt, backend::HeadlessRenderer& renderer, float restSeconds, int drag,
                  Figures& out) {
    const float direction = drag % 2 == 0 ? 1.f : -1.f;
    eng::Engine& engine = rt.Engine();
    for (int i = 0, n = static_cast<int>(restSeconds * 60.f); i < n; ++i) Rest(rt, renderer, out);
    glm::vec2 at{540.f - direction * 360.f, 1000.f};
    engine.GetInput().Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 0, at});
    for (int frame = 0; frame < 60; ++frame) {
        at.x += direction * 12.f;
        engine.GetInput().Push(eng::PointerEvent{eng::PointerEvent::Type::Move, 0, at});
        rt.Step();
        const auto start = Clock::now();
        const double cpuStart = CpuMs();
        const bool drawn = engine.Render(renderer, eng::Redraw::WhenChanged);
        const double ms = Ms(Clock::now() - start), cpu = CpuMs() - cpuStart;
        out.preparedBytes = std::max(out.preparedBytes, renderer.Device().PreparedBytes());
        if (!drawn) continue;
        out.worstCpu = std::max(out.worstCpu, cpu);
        if (ms > out.worst) {
            out.worst = ms;
            out.worstDrag = drag + 1;
            out.worstFrame = frame + 1;
        }
        if (frame < 5) out.first = std::max(out.first, ms);
        out.sum += ms;
        ++out.frames;
    }
    engine.GetInput().Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 0, at});
    // The view glides to a stop before the next rest counts.
    for (int i = 0; i < 90; ++i) Rest(rt, renderer, out);
}

}  // namespace

int main(int argc, char** argv) {
    const float restSeconds = argc > 1 ? std::strtof(argv[1], nullptr) : 2.f;
    const int drags = argc > 2 ? std::max(1, std::atoi(argv[2])) : 6;
    const int only = argc > 3 ? std::atoi(argv[3]) : 0;
    int over = 0;
    for (const Size size : {Size{{540, 960}, 8.0}, Size{{1080, 1920}, 16.0}}) {
        // One size alone, for its own peak resident set.
        if (only != 0 && size.pixels.x != only) continue;
        auto rt = bench::GameInLevel();
        if (!rt) {
            std::fprintf(stderr, "bench_drag_render: no game in %s\n", bench::kLargestLevel);
            return 1;
        }
        // Ads that come are closed as a player closes them, so the level is what is drawn.
        rt->SetAdsPlayer(true);
        bench::StepSeconds(*rt, 2.f);
        auto renderer = backend::HeadlessRenderer::Create(size.pixels);
        if (!renderer) {
            std::fprintf(stderr, "bench_drag_render: no software renderer\n");
            return 1;
        }
        rt->Engine().Render(*renderer);  // uploads every texture once
        Figures f;
        for (int i = 0; i < drags; ++i) DragFromRest(*rt, *renderer, restSeconds, i, f);
        const double mean = f.frames > 0 ? f.sum / f.frames : 0.0;
        std::printf(
            "%s %dx%d, %d drags after %.1f s at rest, %d frames drawn: worst %.2f ms (frame %d of drag %d), "
            "first five frames worst %.2f ms, mean %.2f ms, worst CPU time %.2f ms, ready copies up to %.1f "
            "MB of %.0f (target: no frame "
            "over %.0f ms)\n",
            bench::kLargestLevel, size.pixels.x, size.pixels.y, drags, restSeconds, f.frames, f.worst,
            f.worstFrame, f.worstDrag, f.first, mean, f.worstCpu,
            static_cast<double>(f.preparedBytes) / (1 << 20),
            static_cast<double>(backend::SdlPreparedCopies::kBudgetBytes) / (1 << 20), size.targetMs);
        if (f.worst > size.targetMs) ++over;
    }
    return over == 0 ? 0 : 2;
}
