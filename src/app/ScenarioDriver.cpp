#include "app/ScenarioDriver.h"

#include "app/ScenarioHost.h"
#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "engine/world/WorldSystem.h"
#include "game/core/LevelAsset.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <tuple>

namespace app {

namespace {

// The tab that folds the hidden-object list down out of the way.
constexpr const char* kListFoldButton = "SVDownBtn";
// A tap this close to the screen's edge may miss; objects are brought farther in.
constexpr float kEdge = 20.f;
// Moves of the view tried for one object before the next one of the name is tried.
constexpr int kMovesPerObject = 8;
constexpr int kMaxMoves = 24;
constexpr float kMaxDragStep = 800.f;

bool OnScreen(glm::vec2 p, glm::vec2 size) {
    return p.x > kEdge && p.y > kEdge && p.x < size.x - kEdge && p.y < size.y - kEdge;
}

eng::TouchCamera* TouchCameraOf(eng::Engine& engine) {
    eng::Camera* cam = engine.World().MainCamera();
    return cam ? cam->GetGameObject().GetComponent<eng::TouchCamera>() : nullptr;
}

// Where a tap lands on the object now: a point of its rectangle, on screen and clear of the UI,
// whose ray meets the object before anything else (a neighbour may overlap its middle).
std::optional<glm::vec2> TapPointOf(eng::Engine& engine, eng::GameObject& object) {
    const auto rect = ScreenRectOf(engine, object);
    if (!rect) return std::nullopt;
    const glm::vec2 size(engine.ReferenceSize());
    const glm::vec2 c = rect->Center();
    const glm::vec2 span{rect->w * 0.25f, rect->h * 0.25f};
    for (glm::vec2 f : {glm::vec2{0, 0}, glm::vec2{-1, 0}, glm::vec2{1, 0}, glm::vec2{0, -1}, glm::vec2{0, 1},
                        glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{-1, 1}, glm::vec2{1, 1}}) {
        const glm::vec2 p = c + f * span;
        if (OnScreen(p, size) && !engine.Ui().IsOverUi(p) && engine.World().Raycast(p) == &object) return p;
    }
    return std::nullopt;
}

struct Candidate {
    eng::GameObject* object = nullptr;
    bool findable = false;
    std::optional<glm::vec2> tapAt;
    bool onScreen = false;
    float distance = 0.f;  // from the middle of the view
    bool sized = false;
};

// The world objects the query names, the best to tap first: findable before anything else, then
// one that can be tapped where it stands, then one on screen, then the nearest.
std::vector<Candidate> Candidates(eng::Engine& engine, const std::string& query,
                                  const std::vector<eng::Handle<eng::GameObject>>& givenUp) {
    const glm::vec2 size(engine.ReferenceSize());
    const glm::vec2 middle = size * 0.5f;
    std::vector<Candidate> out;
    for (eng::GameObject* o : FindObjects(engine, query, true)) {
        if (IsUiObject(*o)) continue;
        if (std::any_of(givenUp.begin(), givenUp.end(), [&](const auto& h) { return h.Resolve() == o; }))
            continue;
        Candidate c;
        c.object = o;
        c.findable = o->CompareTag(trove::kHiddenObjectTag);
        if (const auto rect = ScreenRectOf(engine, *o)) {
            c.sized = true;
            c.onScreen = OnScreen(rect->Center(), size);
            c.distance = glm::distance(rect->Center(), middle);
            c.tapAt = TapPointOf(engine, *o);
        }
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        const auto key = [](const Candidate& c) {
            return std::tuple(!c.findable, !c.tapAt, !c.sized, !c.onScreen, c.tapAt ? 0.f : c.distance);
        };
        return key(a) < key(b);
    });
    return out;
}

}  // namespace

ScenarioDriver::ScenarioDriver(ScenarioHost& host) : host_(host) {
    RegisterBaseCommands(*this);
    RegisterGameCommands(*this);
    RegisterServiceCommands(*this);
    commands_.Add("help", "help", "list every command with its usage", [this](const CommandLine& c) {
        if (c.Count() != 0) return c.UsageError();
        return CommandOk(interactive_ ? commands_.HelpJson().dump() : commands_.HelpText());
    });
}

std::vector<std::string> Tokenize(const std::string& line, std::string* restAfterFirst) {
    std::vector<std::string> out;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= n) break;
        if (out.size() == 1 && restAfterFirst) {
            std::string rest = line.substr(i);
            while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
            *restAfterFirst = rest;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            while (i < n && line[i] != '"') word += line[i++];
            ++i;
        } else {
            while (i < n && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return out;
}

namespace {
// The longest the ads player is given for the ads of one command. A sandbox ad's length is bounded
// by its profile; this only guards against an ad that never lets go.
constexpr int kMostAdFrames = static_cast<int>(600.f / kFixedStep);
}  // namespace

void ScenarioDriver::Frames(int n) {
    // The frames the game is held under an ad the ads player sees out are the player's, not the
    // script's: the game gets its n frames after it, as it would if no ad had come.
    int ran = 0, held = 0;
    while (ran < n) {
        host_.Step();
        if (host_.Engine().GameHeld() && host_.AdsPlayerHasTheScreen()) {
            ++heldByAds_;
            if (++held <= kMostAdFrames) continue;
            if (held == kMostAdFrames + 1) eng::LogWarn("Scenario: a full-screen ad is still up after 600 s");
        }
        ++ran;
    }
}

void ScenarioDriver::LetAdsPlayerFinish() {
    int frames = 0;
    while (host_.AdsPlayerHasTheScreen() && frames < kMostAdFrames) {
        host_.Step();
        if (host_.Engine().GameHeld()) ++heldByAds_;
        ++frames;
    }
    if (frames == kMostAdFrames) eng::LogWarn("Scenario: a full-screen ad is still up after 600 s");
}

void ScenarioDriver::Tap(glm::vec2 at) {
    auto& input = host_.Engine().GetInput();
    for (int attempt = 0; attempt < 2; ++attempt) {
        LetAdsPlayerFinish();
        const long long heldBefore = heldByAds_;
        input.Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 0, at});
        Frames(3);
        input.Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 0, at});
        Frames(1);
        // An ad that came up while the finger was down cancelled the touch for the game.
        if (heldByAds_ == heldBefore) return;
    }
}

void ScenarioDriver::Drag(glm::vec2 from, glm::vec2 to, float seconds) {
    LetAdsPlayerFinish();
    auto& input = host_.Engine().GetInput();
    const int steps = std::max(2, FramesFor(seconds).value_or(0));
    input.Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 0, from});
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        input.Push(eng::PointerEvent{eng::PointerEvent::Type::Move, 0, from + (to - from) * t});
        Frames(1);
    }
    // Hold still a moment before lifting, as a person placing the view does, so it does not glide.
    for (int i = 0; i < 6; ++i) {
        input.Push(eng::PointerEvent{eng::PointerEvent::Type::Move, 0, to});
        Frames(1);
    }
    input.Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 0, to});
    Frames(1);
}

void ScenarioDriver::Pinch(glm::vec2 centre, float from, float to, float seconds) {
    LetAdsPlayerFinish();
    auto& input = host_.Engine().GetInput();
    const int steps = std::max(2, FramesFor(seconds).value_or(0));
    auto fingers = [&](float d) {
        return std::pair{centre - glm::vec2(d * 0.5f, 0.f), centre + glm::vec2(d * 0.5f, 0.f)};
    };
    auto [a0, b0] = fingers(from);
    input.Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 1, a0});
    input.Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 2, b0});
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        auto [a, b] = fingers(from + (to - from) * t);
        input.Push(eng::PointerEvent{eng::PointerEvent::Type::Move, 1, a});
        input.Push(eng::PointerEvent{eng::PointerEvent::Type::Move, 2, b});
        Frames(1);
    }
    auto [a1, b1] = fingers(to);
    input.Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 1, a1});
    input.Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 2, b1});
    Frames(1);
}

glm::vec2 ScenarioDriver::FreeDragStart() const {
    const auto size = host_.Engine().ReferenceSize();
    const glm::vec2 centre{size.x * 0.5f, size.y * 0.45f};
    for (glm::vec2 p : {centre, centre + glm::vec2(0, -300), centre + glm::vec2(0, 300),
                        centre + glm::vec2(-300, 0), centre + glm::vec2(300, 0)})
        if (!host_.Engine().Ui().IsOverUi(p)) return p;
    return centre;
}

void ScenarioDriver::SettleCamera() {
    for (int i = 0; i < 120; ++i) {
        const eng::TouchCamera* touch = TouchCameraOf(host_.Engine());
        if (!touch || !touch->IsMoving()) break;
        Frames(1);
    }
}

void ScenarioDriver::Zoom(float factor, glm::vec2 about) {
    eng::Engine& engine = host_.Engine();
    const glm::vec2 size(engine.ReferenceSize());
    // Two fingers about a point of the scene near `about`; both must land on the scene, not the UI.
    constexpr float kSpread = 420.f;
    glm::vec2 centre = glm::clamp(about, glm::vec2(kSpread * 0.5f + kEdge, 200.f),
                                  glm::vec2(size.x - kSpread * 0.5f - kEdge, size.y - 200.f));
    const auto clear = [&](glm::vec2 c) {
        const glm::vec2 half(kSpread * 0.5f, 0.f);
        return !engine.Ui().IsOverUi(c - half) && !engine.Ui().IsOverUi(c + half);
    };
    if (!clear(centre)) centre = FreeDragStart();
    Pinch(centre, kSpread, kSpread / factor, 0.3f);
    SettleCamera();
}

bool ScenarioDriver::FoldListOver(glm::vec2 at) {
    eng::Engine& engine = host_.Engine();
    eng::GameObject* fold = FindObject(engine, kListFoldButton, true, true);
    const eng::GameObject* cover = engine.Ui().HitTest(at);
    if (!fold || !cover || !fold->Parent()) return false;
    const eng::GameObject& list = *fold->Parent();
    if (cover != &list && !cover->IsChildOf(list)) return false;
    const auto r = ScreenRectOf(engine, *fold);
    if (!r) return false;
    Tap(r->Center());
    Frames(30);  // the list slides down
    return true;
}

bool ScenarioDriver::BringTowardsView(eng::GameObject& object) {
    eng::Engine& engine = host_.Engine();
    const glm::vec2 size(engine.ReferenceSize());
    const auto rect = ScreenRectOf(engine, object);
    const eng::Camera* cam = engine.World().MainCamera();
    if (!rect || !cam) return false;
    const glm::vec2 c = rect->Center();
    const glm::vec2 goal{size.x * 0.5f, size.y * 0.42f};
    const glm::vec2 camBefore = cam->GetTransform().Position();
    const float zoomBefore = cam->orthographicSize;
    const auto viewMoved = [&] {
        const eng::Camera* now = engine.World().MainCamera();
        return now && (glm::distance(now->GetTransform().Position(), camBefore) > 1e-3f ||
                       std::fabs(now->orthographicSize - zoomBefore) > 1e-3f);
    };

    // Drag the scene so the object comes to the middle, as a person would.
    glm::vec2 delta = goal - c;
    if (glm::length(delta) > kMaxDragStep) delta *= kMaxDragStep / glm::length(delta);
    if (glm::length(delta) > 40.f) {
        const glm::vec2 start = FreeDragStart();
        Drag(start, start + delta, 0.25f);
        SettleCamera();
        if (viewMoved()) return true;
    }
    // The view would not go there (the edge of the scene): the list may be what hides it.
    if (OnScreen(c, size) && engine.Ui().IsOverUi(c) && FoldListOver(c)) return true;
    // In the middle, clear of the UI, and still the tap meets another object: come closer so that
    // the two part. Otherwise step back to see more of the scene.
    const bool covered =
        OnScreen(c, size) && !engine.Ui().IsOverUi(c) && engine.World().Raycast(c) != &object;
    Zoom(covered ? 0.7f : 1.5f, c);
    return viewMoved();
}

bool ScenarioDriver::TapObject(const std::string& name, std::string& why) {
    eng::Engine& engine = host_.Engine();
    std::vector<eng::Handle<eng::GameObject>> givenUp;
    eng::GameObject* target = nullptr;
    int movesOnTarget = 0;
    bool anySized = false;
    for (int move = 0; move <= kMaxMoves; ++move) {
        const std::vector<Candidate> candidates = Candidates(engine, name, givenUp);
        if (candidates.empty()) break;
        const Candidate& best = candidates.front();
        if (best.tapAt) {
            Tap(*best.tapAt);
            return true;
        }
        anySized |= best.sized;
        if (!best.sized) {
            givenUp.emplace_back(best.object);
            continue;
        }
        if (best.object != target) {
            target = best.object;
            movesOnTarget = 0;
        }
        if (move == kMaxMoves) break;
        if (++movesOnTarget > kMovesPerObject || !BringTowardsView(*best.object))
            givenUp.emplace_back(best.object);
    }
    if (givenUp.empty() && !target) {
        why = "no active world object named '" + name + "'";
    } else if (!anySized) {
        why = "'" + name + "' has no size on screen";
    } else {
        why = "cannot bring '" + name + "' into view";
    }
    return false;
}

ScenarioDriver::Outcome ScenarioDriver::Execute(const std::string& raw) {
    std::string line = raw;
    if (const size_t hash = line.find('#'); hash != std::string::npos) {
        // '#' starts a comment unless it sits inside quotes.
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line.resize(i);
                break;
            }
        }
    }
    std::string rest;
    auto words = Tokenize(line, &rest);
    if (words.empty()) return CommandOk();
    try {
        return commands_.Run(std::move(words), std::move(rest));
    } catch (const std::exception& e) {
        return CommandFailed(std::string("error: ") + e.what());
    }
}

bool ScenarioDriver::CheckScriptFile(const std::string& path, std::string& why) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        why = "cannot read the script " + path + ": no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        why = "cannot read the script " + path + ": not a regular file";
        return false;
    }
    if (!std::ifstream(path)) {
        why = "cannot read the script " + path;
        return false;
    }
    return true;
}

int ScenarioDriver::RunFile(const std::string& path, std::ostream& out, std::ostream& err) {
    std::string why;
    std::ifstream f;
    if (CheckScriptFile(path, why)) f.open(path);
    if (!f) {
        err << "trove: " << (why.empty() ? "cannot read the script " + path : why) << "\n";
        return 2;
    }
    std::string line;
    int number = 0;
    while (std::getline(f, line)) {
        ++number;
        const Outcome o = Execute(line);
        if (!o.payload.empty()) out << o.payload << "\n";
        if (o.status == Status::Ok) continue;
        std::string trimmed = line;
        while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
            trimmed.pop_back();
        err << path << ":" << number << ": " << trimmed << ": " << o.message << "\n";
        return o.status == Status::Usage ? 2 : 1;
    }
    if (f.bad()) {
        err << "trove: cannot read the script " << path << " past line " << number << "\n";
        return 2;
    }
    return 0;
}

int ScenarioDriver::RunInteractive(std::istream& in, std::ostream& out) {
    interactive_ = true;
    std::string line;
    while (std::getline(in, line)) {
        const Outcome o = Execute(line);
        if (o.status == Status::Ok)
            out << (o.payload.empty() ? "ok" : o.payload) << std::endl;
        else
            out << "fail: " << o.message << std::endl;
        if (host_.QuitRequested()) break;
    }
    interactive_ = false;
    return 0;
}

}  // namespace app
