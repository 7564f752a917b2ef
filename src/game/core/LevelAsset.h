#pragma once

// The authored content of one level, as read from assets/levels/*.json (see FORMAT.md there).
// Plain data: the loader builds the game objects from it, the checker judges it, the generator
// writes files that parse into it. Nothing here touches the engine.

#include <nlohmann/json_fwd.hpp>

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace trove {

inline constexpr int kLevelFormatVersion = 1;
// Hidden objects draw at this order unless they say otherwise; art layers sit below or above it.
inline constexpr int kHiddenObjectSortingOrder = 30;
// A hidden object's tap circle is this fraction of its drawn height (scale 1 = 1 world unit tall).
inline constexpr float kTapRadiusPerScale = 0.5f;
inline constexpr std::string_view kHiddenObjectTag = "HidddenObject";
inline constexpr std::string_view kUntaggedTag = "Untagged";

// The numbers a level may hold. The loader turns world units into art pixels (48 a unit) and
// camera moves, bakes the whole world box into textures, turns transforms by rotations and runs
// tweens for durations; anything past these limits overflows there or can never be seen.
inline constexpr float kLevelExtent = 1000.f;     // every coordinate, size, radius, width, scale
inline constexpr float kLevelWorldSideMin = 1.f;  // world.size, each side
inline constexpr float kLevelWorldSideMax = 128.f;
inline constexpr float kLevelRotationLimit = 360.f;  // degrees, either way
inline constexpr float kLevelSecondsMax = 60.f;      // reveal and showcase times
// The largest shipped level is about 160 KB; a file past this is not a level.
inline constexpr size_t kLevelFileMaxBytes = size_t{4} << 20;

// 8-bit sRGB with alpha, as written in the files ("#rrggbb" or "#rrggbbaa").
struct LevelColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(LevelColor, LevelColor) = default;
};

enum class ArtKind { Gradient, Rect, Ellipse, Polygon, Path, Glyph };

// One piece of scene art. World units, y up, rotations in degrees counter-clockwise.
struct ArtItemAsset {
    ArtKind kind = ArtKind::Rect;
    glm::vec2 center{0.f};  // gradient, rect, ellipse: centre; glyph: position
    glm::vec2 size{1.f};    // gradient, rect, ellipse: full width and height
    float rotation = 0.f;
    float radius = 0.f;               // rect corner radius
    LevelColor fill;                  // fill, stroke (path) or the top colour (gradient)
    std::optional<LevelColor> fill2;  // bottom colour of a vertical gradient fill
    float border = 0.f;               // outline width; 0 = none
    LevelColor borderColor;
    float soft = 0.f;               // ellipse: share of its radius over which it fades out (0..1)
    std::vector<glm::vec2> points;  // polygon corners, path points
    float width = 0.f;              // path stroke width
    std::string emoji;              // glyph
    float scale = 1.f;              // glyph height in world units
    bool flipX = false;             // glyph
    LevelColor tint;                // glyph: multiplied into the emoji's colours
};

struct ArtLayerAsset {
    std::string name;
    int sortingOrder = 0;
    std::vector<ArtItemAsset> items;  // drawn in list order
};

struct HiddenObjectAsset {
    std::string name;    // the icon's identity: objects named alike share one icon
    std::string sprite;  // an emoji, UTF-8
    glm::vec2 position{0.f};
    float scale = 1.f;  // drawn height in world units
    float rotation = 0.f;
    bool IsFindAble = true;  // keeps its found state across runs
    std::string tag{kUntaggedTag};
    std::vector<std::string> frames;  // looping sprites (spriteRendererDataList); empty = still
    bool flipX = false;
    int sortingOrder = kHiddenObjectSortingOrder;

    [[nodiscard]] float TapRadius() const { return kTapRadiusPerScale * scale; }
};

// A parent object inside an area group; its children are exactly `objects`, in this order, so
// an object's sibling index is its index here.
struct ParentGroupAsset {
    std::string name;
    std::vector<HiddenObjectAsset> objects;
};

// An area group: the grandparent whose name starts every "_IsTaken" key of its objects.
struct AreaGroupAsset {
    std::string name;
    std::vector<ParentGroupAsset> parents;
};

struct ObjectRef {
    size_t group = 0, parent = 0, index = 0;
    friend bool operator==(ObjectRef, ObjectRef) = default;
};

enum class RevealKind { Clouds, Cover };

struct CloudPuff {
    glm::vec2 center{0.f};
    float radius = 1.f;
};

// What covers an area until it opens, and how it leaves: it drifts by `drift` while fading out.
struct RevealAsset {
    RevealKind kind = RevealKind::Clouds;
    glm::vec2 center{0.f}, size{1.f};  // the covered box
    glm::vec2 drift{0.f};
    float duration = 2.f;  // seconds
    LevelColor color;
    std::vector<CloudPuff> puffs;  // clouds only
};

struct AreaColliderAsset {
    std::string name;
    glm::vec2 center{0.f}, size{1.f};              // the pan box
    std::vector<std::string> AreaFindableObjects;  // "group/parent/sibling index", as authored
    std::vector<ObjectRef> findables;              // the same, resolved
    RevealAsset reveal;
};

struct AreaPosAsset {
    std::string name;
    glm::vec2 position{0.f};
};

struct AreaPropsAsset {
    bool isPopable = false;
    std::vector<AreaPosAsset> AreaPos;
    std::vector<int> AreaObjNum;
    std::vector<AreaColliderAsset> areaColliders;
};

struct MagnifyingCircleAsset {
    std::string name{"MagnifyingCircle"};
    float radius = 1.f;  // ring radius, world units
    float width = 0.1f;  // ring thickness
    LevelColor color;
};

struct TutorialBgAsset {
    std::string name{"TutorailBG"};
    LevelColor color{0, 0, 0, 180};  // covers the whole world box
};

struct TutorialMaskAsset {
    std::string name{"tutorailmask"};
    glm::vec2 center{0.f};
    float radius = 1.f;
};

// The relaxing level's closing showcase: its featured objects bounce one after another.
struct ShowcaseAsset {
    float delayInBetween = 0.2f;  // seconds between two starts
    float durationOfEach = 0.5f;  // seconds up (and as many back)
    std::string animationEase{"OutQuad"};
    std::vector<std::string> objects;  // emoji, in bounce order
};

struct AreaHolderAsset {
    bool isRelaxingLevel = false;
    float minCamValue = 11.f;  // orthographic half-heights, world units
    float maxCamValue = 22.f;
    std::string Plane;  // the art layer shown once the tutorial overlay is gone
    MagnifyingCircleAsset MagnifyingCircle;
    TutorialBgAsset TutorailBG;
    TutorialMaskAsset tutorailmask;
    AreaPropsAsset areaProps;
    std::optional<ShowcaseAsset> showcase;  // relaxing levels only
};

// A tappable extra of the scene that is not a hidden object: a treasure box or an apple.
struct LevelExtraAsset {
    std::string name;
    std::string sprite;  // an emoji, UTF-8
    glm::vec2 position{0.f};
    float scale = 1.f;  // drawn height in world units

    [[nodiscard]] float TapRadius() const { return kTapRadiusPerScale * scale; }
};

struct LevelInfoAsset {
    std::string gameMode{"Regular"};
    bool ShowInfoPanel = false;
    std::string LevelName;
    std::string LevelDescription;
};

struct LevelAsset {
    int format = kLevelFormatVersion;
    std::string name;                 // the root object's name
    glm::vec2 worldSize{40.f, 24.f};  // the scene spans this box, centred on the origin
    LevelColor background;
    LevelInfoAsset LevelInfo;
    AreaHolderAsset AreaHolder;
    std::vector<ArtLayerAsset> layers;
    std::vector<AreaGroupAsset> areas;
    std::vector<LevelExtraAsset> treasureBoxes;  // shown once the player has had the chest tutorial
    std::vector<LevelExtraAsset> apples;         // drop when tapped and fly into the progress bar

    [[nodiscard]] size_t AreaCount() const { return areas.size(); }
    [[nodiscard]] const HiddenObjectAsset& Object(ObjectRef ref) const {
        return areas[ref.group].parents[ref.parent].objects[ref.index];
    }
    // Every hidden object in hierarchy order (groups, parents, children).
    [[nodiscard]] std::vector<ObjectRef> AllObjects() const;
    // Group name + "_" + object name + sibling index + "_IsTaken": the saved key the object's
    // found state lives under once the loader has built the hierarchy.
    [[nodiscard]] std::string TakenKey(ObjectRef ref) const;
    // "group/parent/sibling index", the form the area lists use.
    [[nodiscard]] std::string ObjectPath(ObjectRef ref) const;
};

struct LevelParseError {
    std::string message;  // the first fault; the checker lists them all
};

// A level or the reason there is none.
class LevelParseResult {
  public:
    LevelParseResult(LevelAsset level) : value_(std::move(level)) {}
    LevelParseResult(LevelParseError error) : value_(std::move(error)) {}

    [[nodiscard]] bool ok() const { return std::holds_alternative<LevelAsset>(value_); }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const LevelAsset& value() const& { return std::get<LevelAsset>(value_); }
    [[nodiscard]] LevelAsset&& value() && { return std::get<LevelAsset>(std::move(value_)); }
    [[nodiscard]] const std::string& error() const { return std::get<LevelParseError>(value_).message; }

  private:
    std::variant<LevelAsset, LevelParseError> value_;
};

// Reads the structure: fields present and of the right type, references that resolve. Never
// throws. Whether the content makes a playable level is the checker's business (LevelCheck.h).
[[nodiscard]] LevelParseResult ParseLevel(const nlohmann::json& doc);
// The same from file text; text that is not JSON fails with "not JSON: ...".
[[nodiscard]] LevelParseResult ParseLevelText(std::string_view text);
// JSON text to a document; false with the parser's reason when it is not JSON. Never throws.
[[nodiscard]] bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& why);
// Reads as much as it can, appending one line per structural fault to `faults`.
[[nodiscard]] LevelAsset ReadLevel(const nlohmann::json& doc, std::vector<std::string>& faults);

// "#rrggbb" / "#rrggbbaa" and back (lower-case hex; alpha written only when not 255).
[[nodiscard]] std::optional<LevelColor> ParseLevelColor(std::string_view text);
[[nodiscard]] std::string FormatLevelColor(LevelColor c);

}  // namespace trove
