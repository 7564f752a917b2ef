/*
 * Turns registered builders into live scenes and decides when scenes come and go. LoadScene,
 * LoadSceneAsync and UnloadScene only queue a request; EndOfFrame applies pending destroys, then
 * unloads, then loads. An asynchronous load is staged and worked off by StepAsync, and waits in
 * pending_ until its steps have run out and activation is allowed. Loads of both kinds end in
 * Activate, which puts the scene into scenes_, ends its build and fires sceneLoaded. The
 * survivors' scene is kept outside scenes_, so a Single load doesn't clear it.
 */
#include "engine/SceneManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace eng {

namespace {
constexpr const char* kSurvivors = "DontDestroyOnLoad";
constexpr float kHeldProgress = 0.9f;
}  // namespace

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), survivors_(std::make_unique<Scene>(engine, kSurvivors)) {}

// Defined here because the header only forward-declares Scene, and destroying a unique_ptr to it
// needs the full type.
SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
    for (auto& [n, b] : builders_)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    builders_.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return std::any_of(builders_.begin(), builders_.end(), [&](const auto& b) { return b.first == name; });
}

void LoadSteps::Add(LoadStep step) {
    queue_.push_back(std::move(step));
}

void LoadSteps::Next(LoadStep step) {
    // Follow-ups of a running step are collected first, as pushing each to the front would reverse
    // them: if a step asks for A then B while C is queued, the order becomes A, B, C.
    if (running_)
        next_.push_back(std::move(step));
    else
        queue_.push_front(std::move(step));
}

bool LoadSteps::RunOne() {
    if (queue_.empty()) return false;
    // Off the queue and counted before it runs, so a step that throws isn't repeated and still
    // counts as progress.
    LoadStep step = std::move(queue_.front());
    queue_.pop_front();
    ++done_;
    running_ = true;
    // Whatever the step asked to run next goes to the front, in its order, even if it threw.
    struct Splice {
        LoadSteps& s;
        ~Splice() {
            s.running_ = false;
            s.queue_.insert(s.queue_.begin(), std::make_move_iterator(s.next_.begin()),
                            std::make_move_iterator(s.next_.end()));
            s.next_.clear();
        }
    } splice{*this};
    if (step) step();
    return true;
}

void LoadSteps::RunAll(const std::function<void(const std::exception&)>& onError) {
    for (;;) {
        try {
            if (!RunOne()) return;
        } catch (const std::exception& e) {
            onError(e);
        }
    }
}

std::unique_ptr<Scene> SceneManager::Stage(const std::string& name, LoadSteps& steps) {
    auto it =
        std::find_if(builders_.begin(), builders_.end(), [&](const auto& b) { return b.first == name; });
    if (it == builders_.end()) return nullptr;
    auto scene = std::make_unique<Scene>(engine_, name);
    scene->BeginBuild();
    scene->SetSteps(&steps);
    // Nothing is built yet: the builder runs as the first step. It is held as a copy, but the
    // scene and the steps by reference, so both must stay at their address until it has run.
    steps.Add([builder = it->second, &scene = *scene, &steps] { builder(scene, steps); });
    return scene;
}

std::unique_ptr<Scene> SceneManager::BuildNow(const std::string& name) {
    LoadSteps steps;
    auto scene = Stage(name, steps);
    if (!scene) return nullptr;
    steps.RunAll(
        [&](const std::exception& e) { LogError("Building scene '{}' failed: {}", name, e.what()); });
    // The steps are local to this call, so the scene must not keep the pointer. It is still in its
    // building state; Activate ends that.
    scene->SetSteps(nullptr);
    return scene;
}

void SceneManager::LoadScene(std::string_view name, LoadMode mode) {
    if (!IsRegistered(name)) {
        LogError("LoadScene: no scene named '{}'", name);
        return;
    }
    pending_.push_back({std::string(name), mode, nullptr, nullptr, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
    if (!IsRegistered(name)) {
        LogError("LoadSceneAsync: no scene named '{}'", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({std::string(name), mode, op, nullptr, std::make_unique<LoadSteps>()});
    return op;
}

void SceneManager::UnloadScene(std::string_view name) {
    unloads_.emplace_back(name);
}

Scene* SceneManager::LoadNow(std::string_view name, LoadMode mode) {
    auto scene = BuildNow(std::string(name));
    if (!scene) {
        LogError("LoadNow: no scene named '{}'", name);
        return nullptr;
    }
    Scene* raw = scene.get();
    Activate(std::move(scene), mode);
    return raw;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene, LoadMode mode) {
    if (mode == LoadMode::Single) {
        engine_.GetInput().CancelAll();
        for (auto& s : scenes_) s->DestroyAll();
        scenes_.clear();
    }
    // The old scenes have had their last hooks by now. The new one enters scenes_ before EndBuild,
    // so its Awake can already find it through GetScene.
    Scene& ref = *scene;
    if (mode == LoadMode::Single)
        scenes_.insert(scenes_.begin(), std::move(scene));
    else
        scenes_.push_back(std::move(scene));
    ref.EndBuild();
    LogInfo("Scene '{}' loaded", ref.Name());
    sceneLoaded.Invoke(ref);
}

void SceneManager::StepAsync() {
    // Asynchronous loads run their steps, the builder first, within the frame's budget (shared by
    // all of them), so the frames that show the progress stay smooth. A step that has begun runs
    // to its end; the budget is checked before each one, at least one runs a frame.
    const auto start = std::chrono::steady_clock::now();
    bool ranOne = false;
    for (auto& p : pending_) {
        if (!p.op) continue;
        if (!p.staged) {
            p.staged = Stage(p.name, *p.steps);
            if (!p.staged) continue;
        }
        const size_t doneBefore = p.steps->Done();
        while (!p.steps->Empty()) {
            // Compared in microseconds, because bringing kWholeLoads, the largest value of its
            // type, to a finer clock unit could overflow.
            if (ranOne && std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - start) >= loadBudget_)
                break;
            ranOne = true;
            try {
                p.steps->RunOne();
            } catch (const std::exception& e) {
                LogError("Loading scene '{}' failed in a step: {}", p.name, e.what());
            }
        }
        // Steps may add steps: each frame that ran some moves the bar on by their share of what
        // was left, so it only ever rises and reaches the hold exactly when the last one has run.
        const size_t ran = p.steps->Done() - doneBefore;
        // Leaves the bar alone when the budget ran out first, and avoids dividing zero by zero
        // below.
        if (ran == 0) continue;
        const size_t left = p.steps->Remaining();
        // From 0, one step run with three left gives a share of 0.25 and progress 0.225; one more
        // with two left adds a third of the remaining 0.675, giving 0.45.
        const float share = static_cast<float>(ran) / static_cast<float>(ran + left);
        p.op->progress_ =
            left == 0 ? kHeldProgress : p.op->progress_ + (kHeldProgress - p.op->progress_) * share;
    }
}

void SceneManager::EndOfFrame() {
    for (auto& s : scenes_) s->ApplyDestroys();
    survivors_->ApplyDestroys();

    // The list is emptied up front, so an unload asked for by an OnDestroy hook waits for the next
    // frame.
    for (const auto& name : std::exchange(unloads_, {})) {
        auto it =
            std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s->Name() == name; });
        if (it == scenes_.end()) continue;
        // Loads come later in this method, so unloading the only scene is refused even when
        // another load is due this frame.
        if (scenes_.size() == 1) {
            LogWarn("UnloadScene: '{}' is the only scene loaded; it stays", name);
            continue;
        }
        (*it)->DestroyAll();
        scenes_.erase(it);
        LogInfo("Scene '{}' unloaded", name);
    }

    // Synchronous loads happen now; asynchronous ones when ready and allowed.
    std::vector<Pending> keep;
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        if (!p.op) {
            auto scene = BuildNow(p.name);
            if (scene) Activate(std::move(scene), p.mode);
            continue;
        }
        // A load requested after this frame's StepAsync has no staged scene yet and is kept for
        // the next frame.
        const bool prepared = p.staged && p.steps->Empty();
        if (prepared) p.op->progress_ = kHeldProgress;
        if (prepared && p.op->allowSceneActivation) {
            p.op->progress_ = 1.f;
            // Set before Activate, so hooks and sceneLoaded listeners already see the operation as
            // done.
            p.op->done_ = true;
            Activate(std::move(p.staged), p.mode);
            continue;
        }
        keep.push_back(std::move(p));
    }
    for (auto& p : pending_) keep.push_back(std::move(p));  // loads asked for during activation
    pending_ = std::move(keep);
}

Scene* SceneManager::ActiveScene() const {
    return scenes_.empty() ? nullptr : scenes_.front().get();
}

Scene* SceneManager::GetScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->Name() == name) return s.get();
    if (name == kSurvivors) return survivors_.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    if (survivors_->ObjectCount() > 0) out.push_back(survivors_.get());
    return out;
}

std::vector<Scene*> SceneManager::DrawOrder() const {
    std::vector<Scene*> out;
    out.push_back(survivors_.get());
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

// MoveRootTo takes only roots, so keeping a child keeps its whole tree, siblings included.
void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->Parent()) root = root->Parent();
    if (&root->GetScene() == survivors_.get()) return;
    root->GetScene().MoveRootTo(*root, *survivors_);
}

void SceneManager::ForEachScene(const std::function<void(Scene&)>& fn) {
    fn(*survivors_);
    for (size_t i = 0; i < scenes_.size(); ++i) fn(*scenes_[i]);
}

void SceneManager::Shutdown() {
    // Staged scenes go first and without hooks, as their components were not woken. The survivors
    // come last, so they are still there for the OnDestroy hooks of the other scenes.
    pending_.clear();
    for (auto& s : scenes_) s->DestroyAll();
    scenes_.clear();
    survivors_->DestroyAll();
}

}  // namespace eng
