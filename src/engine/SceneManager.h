#pragma once

#include "engine/Signal.h"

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

// What a scene's build function hands back: work to spread over the frames of an asynchronous
// load (warming textures, parsing data). A synchronous load runs it all at once.
using LoadStep = std::function<void()>;
using SceneBuilder = std::function<void(Scene&, std::vector<LoadStep>&)>;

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
        std::vector<LoadStep> steps;
        size_t nextStep = 0;
    };
    std::unique_ptr<Scene> Build(const std::string& name, std::vector<LoadStep>& steps);
    void Activate(std::unique_ptr<Scene> scene, LoadMode mode);

    Engine& engine_;
    std::vector<std::pair<std::string, SceneBuilder>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // load order; [0] is the active one
    std::unique_ptr<Scene> survivors_;
    std::vector<Pending> pending_;
    std::vector<std::string> unloads_;
};

}  // namespace eng
