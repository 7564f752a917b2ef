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

std::unique_ptr<Scene> SceneManager::Build(const std::string& name, std::vector<LoadStep>& steps) {
    auto it =
        std::find_if(builders_.begin(), builders_.end(), [&](const auto& b) { return b.first == name; });
    if (it == builders_.end()) return nullptr;
    auto scene = std::make_unique<Scene>(engine_, name);
    scene->BeginBuild();
    try {
        it->second(*scene, steps);
    } catch (const std::exception& e) {
        LogError("Building scene '{}' failed: {}", name, e.what());
    }
    return scene;
}

void SceneManager::LoadScene(std::string_view name, LoadMode mode) {
    if (!IsRegistered(name)) {
        LogError("LoadScene: no scene named '{}'", name);
        return;
    }
    Pending p{std::string(name), mode, nullptr, nullptr, {}, 0};
    pending_.push_back(std::move(p));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
    if (!IsRegistered(name)) {
        LogError("LoadSceneAsync: no scene named '{}'", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({std::string(name), mode, op, nullptr, {}, 0});
    return op;
}

void SceneManager::UnloadScene(std::string_view name) {
    unloads_.emplace_back(name);
}

Scene* SceneManager::LoadNow(std::string_view name, LoadMode mode) {
    std::vector<LoadStep> steps;
    auto scene = Build(std::string(name), steps);
    if (!scene) {
        LogError("LoadNow: no scene named '{}'", name);
        return nullptr;
    }
    for (auto& s : steps) s();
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
    // Asynchronous loads build on their first frame and then spread their steps over the frames
    // that follow, a few milliseconds at a time, so the frame that shows the progress stays smooth.
    for (auto& p : pending_) {
        if (!p.op) continue;
        if (!p.staged) {
            p.staged = Build(p.name, p.steps);
            p.op->progress_ = p.steps.empty() ? kHeldProgress : 0.05f;
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        while (p.nextStep < p.steps.size()) {
            try {
                p.steps[p.nextStep]();
            } catch (const std::exception& e) {
                LogError("Loading scene '{}' failed in a step: {}", p.name, e.what());
            }
            ++p.nextStep;
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(4)) break;
        }
        if (!p.steps.empty())
            p.op->progress_ = 0.05f + (kHeldProgress - 0.05f) * static_cast<float>(p.nextStep) /
                                          static_cast<float>(p.steps.size());
    }
}

void SceneManager::EndOfFrame() {
    for (auto& s : scenes_) s->ApplyDestroys();
    survivors_->ApplyDestroys();

    for (const auto& name : std::exchange(unloads_, {})) {
        auto it =
            std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s->Name() == name; });
        if (it == scenes_.end()) continue;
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
            std::vector<LoadStep> steps;
            auto scene = Build(p.name, steps);
            for (auto& s : steps) s();
            if (scene) Activate(std::move(scene), p.mode);
            continue;
        }
        const bool prepared = p.staged && p.nextStep >= p.steps.size();
        if (prepared) p.op->progress_ = kHeldProgress;
        if (prepared && p.op->allowSceneActivation) {
            p.op->progress_ = 1.f;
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
    pending_.clear();
    for (auto& s : scenes_) s->DestroyAll();
    scenes_.clear();
    survivors_->DestroyAll();
}

}  // namespace eng
