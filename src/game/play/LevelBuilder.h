#pragma once

// Builds a level's game objects from its loaded file, a share of the work each frame, so loading
// never stalls the game: the model is read and checked, the glyphs drawn, the hierarchy made, then
// the static art and the area covers baked into a few textures. The level's root stays switched
// off until the level manager places it.
//
// The hierarchy (the saved "_IsTaken" keys depend on it):
//   <level name>                [LevelInfo, AreaHolder]
//     Scene Art / <run>         baked tiles, one run of layers each
//     <area group>              the grandparent of its hidden objects
//       <parent> / <object>     [SpriteRenderer, CircleCollider2D, Env_ObjectToFind]
//     AreaPos / <point>         camera targets
//     <area box>                [BoxCollider2D, AreaWiseFindAbles, AreaRevealAnimation]
//       Clouds | Cover          the area's cover
//     MagnifyingCircle, TutorailBG, tutorailmask

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "game/core/LevelAsset.h"
#include "game/play/LevelArt.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
struct Asset;
class SpriteRenderer;
}  // namespace eng

namespace trove {

class AreaHolder;

class LevelBuilder {
  public:
    enum class Status { Working, Done, Failed, Abandoned };

    // Work one step may do, in bake cost units (about 2 ms of drawing in a release build).
    static constexpr int64_t kStepBudget = 2'000'000;

    LevelBuilder(eng::GameObject& parent, std::shared_ptr<const eng::Asset> asset,
                 int64_t budget = kStepBudget);
    ~LevelBuilder();
    LevelBuilder(const LevelBuilder&) = delete;
    LevelBuilder& operator=(const LevelBuilder&) = delete;

    // One frame's share. Abandoned when the parent (or the level) went away meanwhile.
    Status Step();
    // Steps until the build ends (tools, tests).
    Status Finish();

    [[nodiscard]] Status GetStatus() const { return status_; }
    // The level's root, once made (switched off until placed).
    [[nodiscard]] eng::GameObject* Root() const { return root_.Resolve(); }
    // Why the build failed: the first fault, and how many more there were.
    [[nodiscard]] const std::string& Fault() const { return fault_; }
    [[nodiscard]] const LevelAsset* Level() const { return level_ ? &*level_ : nullptr; }
    [[nodiscard]] int Steps() const { return steps_; }

  private:
    enum class Phase { Parse, Check, Glyphs, Objects, Art, Covers, Finished };
    struct Cover;

    void Parse();
    void Check();
    int64_t Glyphs(int64_t budget);
    void BuildObjects();
    int64_t BakeArt(int64_t budget);
    int64_t BakeCovers(int64_t budget);
    void Fail(const std::vector<std::string>& faults);

    std::shared_ptr<const eng::Asset> asset_;
    int64_t budget_;
    eng::Handle<eng::GameObject> parent_;
    eng::Handle<eng::GameObject> root_;
    Status status_ = Status::Working;
    Phase phase_ = Phase::Parse;
    std::string fault_;
    int steps_ = 0;

    std::optional<LevelAsset> level_;
    std::vector<std::string> emoji_;  // every glyph the level uses
    size_t nextEmoji_ = 0;
    std::vector<ArtRun> runs_;
    std::vector<eng::Handle<eng::GameObject>> runObjects_;
    std::unique_ptr<ArtBake> art_;
    size_t tilesPlaced_ = 0;
    std::vector<std::unique_ptr<Cover>> covers_;
    size_t nextCover_ = 0;
};

}  // namespace trove
