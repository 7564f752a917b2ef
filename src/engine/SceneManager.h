#pragma once

#include "engine/Signal.h"

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Engine;
class GameObject;
class Scene;

enum class LoadMode { Single, Additive };

// The running state of an asynchronous scene load. Progress climbs to 0.9 while the scene is
// prepared; with activation held back it stays there until `allowSceneActivation` is set.
class AsyncOperation {
  public:
    [[nodiscard]] float Progress() const { return progress_; }
    [[nodiscard]] bool IsDone() const { return done_; }
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    float progress_ = 0.f;
    bool done_ = false;
};

using LoadStep = std::function<void()>;

// The work of a scene's build, in order. A synchronous load runs it all at once; an asynchronous
// one spreads it over frames, a time budget a frame (the builder itself is its first step), so a
// builder that cuts its work into short steps keeps every frame of the load short.
class LoadSteps {
  public:
    // Runs after all the work asked for so far: what can wait for the rest of the build (drawing
    // pictures, making sounds).
    void Add(LoadStep step);
    // Runs as soon as the running step ends, before the work asked for earlier; several run in the
    // order given. A part cut into such pieces builds in the same order as it would in one go.
    void Next(LoadStep step);
    [[nodiscard]] bool Empty() const { return queue_.empty(); }
    [[nodiscard]] size_t Done() const { return done_; }
    [[nodiscard]] size_t Remaining() const { return queue_.size(); }
    // Runs the next step (an exception in it propagates, its follow-ups are kept); false when
    // there was none.
    bool RunOne();
    // Runs everything, steps added on the way included.
    void RunAll(const std::function<void(const std::exception&)>& onError);

  private:
    std::deque<LoadStep> queue_;
    std::vector<LoadStep> next_;  // asked for by the running step
    bool running_ = false;
    size_t done_ = 0;
};

using SceneBuilder = std::function<void(Scene&, LoadSteps&)>;

class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void Register(std::string name, SceneBuilder builder);
    [[nodiscard]] bool IsRegistered(std::string_view name) const;

    // Takes effect at the end of the current frame.
    void LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    // Unloads at the end of the frame; the last loaded scene cannot be unloaded.
    void UnloadScene(std::string_view name);
    // Loads a scene right now (engine start-up and tests).
    Scene* LoadNow(std::string_view name, LoadMode mode = LoadMode::Single);

    [[nodiscard]] Scene* ActiveScene() const;
    [[nodiscard]] Scene* GetScene(std::string_view name) const;
    // Loaded scenes, the active one first, then the others in load order; the survivors' scene last.
    [[nodiscard]] std::vector<Scene*> LoadedScenes() const;
    // Scenes in draw order (load order, survivors first).
    [[nodiscard]] std::vector<Scene*> DrawOrder() const;
    void DontDestroyOnLoad(GameObject& object);
    [[nodiscard]] Scene& Survivors() { return *survivors_; }

    // How long the loads may work in one frame; a step that has begun runs to its end.
    // kWholeLoads lets a load run whole in its first frame.
    static constexpr std::chrono::microseconds kWholeLoads = std::chrono::microseconds::max();
    void SetLoadBudget(std::chrono::microseconds budget) { loadBudget_ = budget; }
    [[nodiscard]] std::chrono::microseconds LoadBudget() const { return loadBudget_; }

    // Fired after a scene has been activated (its Awake/OnEnable have run).
    Signal<Scene&> sceneLoaded;

    // Engine hooks.
    void StepAsync();
    void EndOfFrame();
    void ForEachScene(const std::function<void(Scene&)>& fn);
    void Shutdown();

  private:
    struct Pending {
        std::string name;
        LoadMode mode;
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<Scene> staged;
        // Kept apart so the steps may hold on to it while the list of loads moves.
        std::unique_ptr<LoadSteps> steps;
    };
    // A staged scene and its steps, the builder first; null when no builder has the name.
    std::unique_ptr<Scene> Stage(const std::string& name, LoadSteps& steps);
    // Builds a scene whole (synchronous loads).
    std::unique_ptr<Scene> BuildNow(const std::string& name);
    void Activate(std::unique_ptr<Scene> scene, LoadMode mode);

    Engine& engine_;
    std::vector<std::pair<std::string, SceneBuilder>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // load order; [0] is the active one
    std::unique_ptr<Scene> survivors_;
    std::vector<Pending> pending_;
    std::vector<std::string> unloads_;
    std::chrono::microseconds loadBudget_{3000};
};

}  // namespace eng
