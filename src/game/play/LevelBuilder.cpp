/*
 * Turns a loaded level file into a switched-off tree of game objects, spreading the work over many
 * calls to Step. Each step checks that the parent still lives, then runs phases in order until its
 * cost budget is spent: parse, check, glyphs, objects, art, covers. The parsed level and the cover
 * items stay in the builder because the bakes hold plain pointers to them. The object phase makes
 * run objects and cover renderers without pictures; the later phases hang tiles on them through
 * handles, so anything destroyed between steps is skipped. A fault in parsing or checking ends the
 * build before any object exists.
 */
#include "game/play/LevelBuilder.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"
#include "engine/res/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/CircleCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "game/core/LevelCheck.h"
#include "game/play/AreaHolder.h"
#include "game/play/AreaRevealAnimation.h"
#include "game/play/AreaWiseFindAbles.h"
#include "game/play/BeingApple.h"
#include "game/play/Env_ObjectToFind.h"
#include "game/play/LevelInfo.h"
#include "game/play/LevelLayers.h"
#include "game/play/TreasureBox_OnClick.h"
#include "game/play/TreasureBox_Pickable.h"
#include "game/play/relaxingLevelObjBounceScript.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace trove {

namespace {

// Rough costs of the steps that are not bake work, in the same units.
constexpr int64_t kNewGlyphCost = LevelBuilder::kStepBudget / 4;  // the font draws it
// With the default budget a brand new glyph costs 500,000 + 31,250 units. Three come to 1,593,750,
// still under 2,000,000, so a step that starts on new glyphs prepares four before it stops.
constexpr int64_t kGlyphMipsCost = LevelBuilder::kStepBudget / 64;
constexpr int64_t kObjectsCost = LevelBuilder::kStepBudget / 2;

// Side of the ring textures in texels, whatever their size in the world; SpriteOfHeight stretches
// them to the wanted diameter.
constexpr int kRingTexels = 128;

// Treasure boxes and apples draw just over the hidden objects and under the area covers.
constexpr int kExtraSortingOrder = kHiddenObjectSortingOrder + 2;
// The showcase's canvas sits under the level screen's (its dialogs come over it).
constexpr int kShowcaseCanvasOrder = 4;
constexpr float kShowcaseItemSize = 200.f;   // canvas units
// Five objects at full size would need 1000 units, so they shrink to 960 / 5 = 192 each; up to
// four keep the full 200.
constexpr float kShowcaseRowWidth = 960.f;   // the row never gets wider than this
constexpr float kShowcaseRowHeight = 0.34f;  // of the screen, from the bottom
// The tutorial overlay's hole fades in over this much of the world.
constexpr float kHoleSoftness = 0.35f;

eng::Color ToColor(LevelColor c) {
    return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}

// Scales the colour channels and keeps alpha, so a shade stays as opaque as its source: 200 at k =
// 0.82 becomes 164. k has to stay within 0 to 1, or the result may not fit in a byte.
LevelColor Darker(LevelColor c, float k) {
    auto f = [k](uint8_t v) { return static_cast<uint8_t>(std::lround(static_cast<float>(v) * k)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// Compares against the names GameModeName gives, so the spelling lives in one place. An unknown
// name gives nullopt, and the caller then keeps LevelInfo's default mode.
std::optional<GameMode> ModeNamed(const std::string& name) {
    for (GameMode m : {GameMode::Regular, GameMode::Premium, GameMode::CH_Special, GameMode::Ch_Hard})
        if (GameModeName(m) == name) return m;
    return std::nullopt;
}

// A sprite drawn `worldHeight` tall at scale 1.
eng::Sprite SpriteOfHeight(std::shared_ptr<const eng::Texture> texture, float worldHeight) {
    eng::Sprite s;
    // The height is read before the texture is moved into the sprite, since the pointer is null
    // afterwards. A texture 128 texels tall at worldHeight 0.5 gets 256 pixels per unit. The lower
    // bound on worldHeight avoids a division by zero.
    const float h = texture ? static_cast<float>(texture->Height()) : 1.f;
    s.texture = std::move(texture);
    s.pixelsPerUnit = h / std::max(worldHeight, 1e-3f);
    return s;
}

// The world box darkened by `color`, with a soft hole around the tutorial's first object.
eng::Image TutorialOverlay(glm::vec2 worldSize, LevelColor color, glm::vec2 hole, float radius) {
    const float tpu = kTutorialBgTexelsPerUnit;
    // Rounded up so the image covers the whole world, and at least one texel so a tiny size still
    // gives a valid image.
    const int w = std::max(1, static_cast<int>(std::ceil(worldSize.x * tpu)));
    const int h = std::max(1, static_cast<int>(std::ceil(worldSize.y * tpu)));
    eng::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The texel's centre in world units, with the world centred on the origin. Image rows
            // run downwards while world y runs upwards, hence the subtraction for y.
            const glm::vec2 p{-worldSize.x * 0.5f + (static_cast<float>(x) + 0.5f) / tpu,
                              worldSize.y * 0.5f - (static_cast<float>(y) + 0.5f) / tpu};
            // Distance beyond the hole's edge, negative inside it. k is therefore 0 throughout the
            // hole and reaches 1 at kHoleSoftness outside the edge.
            const float d = std::hypot(p.x - hole.x, p.y - hole.y) - radius;
            const float k = std::clamp(d / kHoleSoftness, 0.f, 1.f);
            uint8_t* px = img.At(x, y);
            px[0] = color.r;
            px[1] = color.g;
            px[2] = color.b;
            // The smoothstep curve, flat at both ends so that neither edge of the fade shows as a
            // line. Halfway out k = 0.5 gives 0.25 * 2 = 0.5, half of the overlay's alpha.
            px[3] = static_cast<uint8_t>(std::lround(color.a * k * k * (3.f - 2.f * k)));
        }
    return img;
}

// Matches the name exactly, including case; anything not in the table falls back to OutQuad
// instead of failing the level.
eng::Ease EaseNamed(const std::string& name) {
    static const std::pair<const char*, eng::Ease> kEases[] = {
        {"Linear", eng::Ease::Linear},       {"InQuad", eng::Ease::InQuad}, {"OutQuad", eng::Ease::OutQuad},
        {"InOutQuad", eng::Ease::InOutQuad}, {"InBack", eng::Ease::InBack}, {"OutBack", eng::Ease::OutBack}};
    for (const auto& [n, e] : kEases)
        if (name == n) return e;
    return eng::Ease::OutQuad;
}

// The showcase: a row of the featured objects across the lower middle of the screen, drawn under
// the level screen's own canvas so the result dialog comes over it.
void BuildShowcase(eng::GameObject& root, const ShowcaseAsset& asset) {
    eng::Scene& scene = root.GetScene();
    eng::Textures& textures = root.GetEngine().GetTextures();
    eng::GameObject& canvasObject = eng::ui::CreateUiObject(scene, "Showcase", &root);
    canvasObject.AddComponent<eng::ui::Canvas>().sortingOrder = kShowcaseCanvasOrder;
    auto& showcase = canvasObject.AddComponent<relaxingLevelObjBounceScript>();
    showcase.delayInBetween = asset.delayInBetween;
    showcase.durationOfEach = asset.durationOfEach;
    showcase.animationEase = EaseNamed(asset.animationEase);
    const float n = static_cast<float>(asset.objects.size());
    // The lower bound of 1 keeps an empty showcase from dividing by zero.
    const float size = std::min(kShowcaseItemSize, kShowcaseRowWidth / std::max(n, 1.f));
    for (size_t i = 0; i < asset.objects.size(); ++i) {
        eng::GameObject& o = eng::ui::CreateUiObject(scene, "Featured " + std::to_string(i), &canvasObject);
        auto& rect = eng::ui::RectOf(o);
        rect.SetAnchors({0.5f, kShowcaseRowHeight}, {0.5f, kShowcaseRowHeight});
        rect.sizeDelta = {size, size};
        // Centres the row on the anchor: three objects of size 200 land at -200, 0 and 200, two at
        // -100 and 100.
        rect.anchoredPosition = {(static_cast<float>(i) - (n - 1.f) * 0.5f) * size, 0.f};
        auto& image =
            o.AddComponent<eng::ui::Image>(textures.SpriteOf(textures.Emoji(asset.objects[i], "Featured")));
        image.preserveAspect = true;
        // The pictures take no taps, so they don't block what lies beneath them.
        image.raycastTarget = false;
        showcase.objects.emplace_back(&o);
    }
    // Switched off last, once the script has its timings and its objects, so it starts out hidden
    // even after the level's root is switched on.
    canvasObject.SetActive(false);
}

// Needs at least one fault, since it reads the first without checking. Three faults give the first
// one's text followed by " (and 2 more faults)".
std::string Describe(const std::vector<std::string>& faults) {
    std::string s = faults.front();
    if (faults.size() > 1)
        s += " (and " + std::to_string(faults.size() - 1) +
             (faults.size() == 2 ? " more fault)" : " more faults)");
    return s;
}

}  // namespace

// An area's cover being baked, and the sprite that will show it.
struct LevelBuilder::Cover {
    // The bake points into this vector, so it must be filled before the bake is made and not
    // changed while the bake runs. Being declared first, it also outlives the bake on destruction.
    std::vector<ArtItemAsset> items;
    std::unique_ptr<ArtBake> bake;
    eng::Handle<eng::SpriteRenderer> renderer;
};

// A budget below 1 is raised to 1, because Step's loop does nothing without a positive budget and
// Finish would then spin forever.
LevelBuilder::LevelBuilder(eng::GameObject& parent, std::shared_ptr<const eng::Asset> asset, int64_t budget)
    : asset_(std::move(asset)), budget_(std::max<int64_t>(budget, 1)), parent_(&parent) {}

LevelBuilder::~LevelBuilder() {
    // The bake is over: its glyph mips are not needed again until the next level's.
    GlyphLibrary::Shared().Trim(kGlyphLibraryKeepBytes);
}

// Runs the same steps without a pause between them. It ends on failure and abandonment as well as
// success, so the caller has to look at the returned status.
LevelBuilder::Status LevelBuilder::Finish() {
    while (Step() == Status::Working) {
    }
    return status_;
}

LevelBuilder::Status LevelBuilder::Step() {
    // Once the build has ended, further calls do no work and return the same status.
    if (status_ != Status::Working) return status_;
    const eng::GameObject* parent = parent_.Resolve();
    // The root exists only from the object phase on, so a root that doesn't resolve means a
    // destroyed level only in later phases; the comparison relies on the order of the Phase
    // values. The phase methods use the parent without a null check because this test has just
    // passed.
    if (!parent || parent->IsDestroying() || (phase_ > Phase::Objects && !root_.Resolve())) {
        status_ = Status::Abandoned;
        return status_;
    }
    ++steps_;
    // May drop below zero, as a phase can overrun what is left; the excess isn't carried into the
    // next step. What a phase leaves over goes to the next phase within the same step.
    int64_t left = budget_;
    while (left > 0 && status_ == Status::Working) {
        switch (phase_) {
            case Phase::Parse:
                Parse();
                // Parsing has no measured cost, so it is charged as the whole step and the check
                // waits for the next one. The check is treated the same way.
                left = 0;
                break;
            case Phase::Check:
                Check();
                left = 0;
                break;
            case Phase::Glyphs:
                left -= Glyphs(left);
                break;
            case Phase::Objects:
                // Runs as one piece, whatever budget remains. If the glyphs left 100,000 units,
                // the fixed charge takes the balance to -900,000 and the step ends here.
                BuildObjects();
                left -= kObjectsCost;
                break;
            case Phase::Art:
                left -= BakeArt(left);
                break;
            case Phase::Covers:
                left -= BakeCovers(left);
                break;
            case Phase::Finished:
                status_ = Status::Done;
                break;
        }
    }
    // The last cover may use up the budget in the step that finishes it, so the loop ends before
    // reaching the Finished case. This reports Done at once instead of costing the caller another
    // step.
    if (status_ == Status::Working && phase_ == Phase::Finished) status_ = Status::Done;
    return status_;
}

// Takes a list with at least one fault. Setting the status ends Step's loop, and the phase stays
// where it was.
void LevelBuilder::Fail(const std::vector<std::string>& faults) {
    fault_ = Describe(faults);
    status_ = Status::Failed;
}

void LevelBuilder::Parse() {
    // Tested before the JSON is touched, so a null asset or another kind of file becomes an
    // ordinary fault.
    if (!asset_ || !asset_->isJson) {
        Fail({"not JSON"});
        return;
    }
    // The same bound as the level check's: past it the file is not a level.
    if (asset_->text.size() > kLevelFileMaxBytes) {
        Fail({"larger than " + std::to_string(kLevelFileMaxBytes) + " bytes, more than a level can be"});
        return;
    }
    std::vector<std::string> faults;
    LevelAsset level = ReadLevel(asset_->json, faults);
    if (!faults.empty()) {
        Fail(faults);
        return;
    }
    // Stored only when reading gave no faults, so Level() stays null after a failed parse. From
    // here on the level must not be replaced or its item lists changed, because the art bake keeps
    // pointers to its items.
    level_ = std::move(level);
    phase_ = Phase::Check;
}

void LevelBuilder::Check() {
    // BuildObjects uses the level's references as indices without testing them again, so no object
    // is made until this check has passed.
    const std::vector<std::string> faults = CheckLevelAsset(*level_);
    if (!faults.empty()) {
        Fail(faults);
        return;
    }
    // Many objects share an emoji. The set lets each one into the list once, in order of first
    // use, so the glyph phase visits it a single time.
    std::set<std::string> seen;
    auto want = [&](const std::string& e) {
        if (seen.insert(e).second) emoji_.push_back(e);
    };
    for (const ObjectRef ref : level_->AllObjects()) {
        const HiddenObjectAsset& o = level_->Object(ref);
        want(o.sprite);
        for (const std::string& f : o.frames) want(f);
    }
    for (const ArtLayerAsset& layer : level_->layers)
        for (const ArtItemAsset& item : layer.items)
            if (item.kind == ArtKind::Glyph) want(item.emoji);
    for (const auto* extras : {&level_->treasureBoxes, &level_->apples})
        for (const LevelExtraAsset& e : *extras) want(e.sprite);
    phase_ = Phase::Glyphs;
}

// Prepares glyphs from where the last call stopped and returns the units spent. The budget is
// tested before each glyph, so the last one may overrun it.
int64_t LevelBuilder::Glyphs(int64_t budget) {
    eng::Textures& textures = parent_.Resolve()->GetEngine().GetTextures();
    GlyphLibrary& library = GlyphLibrary::Shared();
    int64_t spent = 0;
    while (nextEmoji_ < emoji_.size() && spent < budget) {
        const std::string& e = emoji_[nextEmoji_++];
        // Both costs are worked out before Get, which puts the glyph in the library; asked
        // afterwards, Has would find it and the work would look free.
        if (!textures.Find("emoji:" + e)) spent += kNewGlyphCost;
        if (!library.Has(e)) spent += kGlyphMipsCost;
        library.Get(textures, e);
    }
    if (nextEmoji_ >= emoji_.size()) phase_ = Phase::Objects;
    // Glyphs that are already prepared cost nothing, so a call may spend 0. Returning at least 1
    // keeps Step's balance falling on every turn; the other budgeted phases do the same.
    return std::max<int64_t>(spent, 1);
}

// Makes the whole hierarchy in a single call. The order matters in places: hidden objects come
// before the area boxes that refer to them, and the runs are planned before the bake that numbers
// its tiles by them.
void LevelBuilder::BuildObjects() {
    eng::GameObject& parent = *parent_.Resolve();
    eng::Scene& scene = parent.GetScene();
    eng::Engine& engine = parent.GetEngine();
    eng::Textures& textures = engine.GetTextures();
    const LevelAsset& level = *level_;

    eng::GameObject& root = scene.CreateObject(level.name, &parent);
    // Off before any component is added: nothing may wake until the level is placed.
    root.SetActive(false);
    // Recorded right away, since the later phases take a root that doesn't resolve as a sign that
    // the level was destroyed.
    root_ = &root;
    LevelInfo& info = root.AddComponent<LevelInfo>();
    if (std::optional<GameMode> mode = ModeNamed(level.LevelInfo.gameMode)) info.gameMode = *mode;
    info.ShowInfoPanel = level.LevelInfo.ShowInfoPanel;
    info.LevelName = level.LevelInfo.LevelName;
    info.LevelDescription = level.LevelInfo.LevelDescription;
    AreaHolder& holder = root.AddComponent<AreaHolder>();
    info.areaScript = &holder;
    const AreaHolderAsset& h = level.AreaHolder;
    holder.isRelaxingLevel = h.isRelaxingLevel;
    holder.minCamValue = h.minCamValue;
    holder.maxCamValue = h.maxCamValue;
    holder.areaProps.isPopable = h.areaProps.isPopable;
    holder.areaProps.AreaObjNum = h.areaProps.AreaObjNum;

    // Scene art: one object per run of layers; the tiles come as they are baked.
    runs_ = PlanArtRuns(level);
    eng::GameObject& art = scene.CreateObject("Scene Art", &root);
    std::vector<ArtBake::Layer> layers;
    // Each run adds one entry to runObjects_ and one to layers, so the run number on a baked tile
    // indexes runs_ and runObjects_ alike. Skipping a run here would put tiles under the wrong
    // object.
    for (const ArtRun& run : runs_) {
        eng::GameObject& o = scene.CreateObject(run.name, &art);
        runObjects_.push_back(&o);
        if (run.isPlane) {
            holder.Plane = &o;
            o.SetActive(false);  // shown when the tutorial overlay is gone
        }
        // Joins the items of the run's layers, bottom layer first, because the bake draws them in
        // list order and later ones cover earlier ones. The pointers lead into level_, not into
        // copies.
        ArtBake::Layer layer;
        for (size_t index : run.layers)
            for (const ArtItemAsset& item : level.layers[index].items) layer.items.push_back(&item);
        // The lowest run starts from the level's background, so it covers the whole world.
        if (layers.empty() && !run.isPlane)
            layer.base = LevelColor{level.background.r, level.background.g, level.background.b, 255};
        layers.push_back(std::move(layer));
    }
    // The world is centred on the origin: a size of 20 by 10 is baked from (-10, -5) to (10, 5).
    art_ = std::make_unique<ArtBake>(std::move(layers), -level.worldSize * 0.5f, level.worldSize * 0.5f,
                                     kArtTexelsPerUnit, "level-art:");

    // Hidden objects: group, parent, object, in authored order, so sibling indices are the
    // authored ones.
    std::vector<std::vector<std::vector<eng::Handle<eng::GameObject>>>> objects(level.areas.size());
    // The table has the shape of level.areas, so an ObjectRef's group, parent and index lead
    // straight to the object made for it.
    for (size_t g = 0; g < level.areas.size(); ++g) {
        const AreaGroupAsset& group = level.areas[g];
        eng::GameObject& groupObject = scene.CreateObject(group.name, &root);
        objects[g].resize(group.parents.size());
        for (size_t p = 0; p < group.parents.size(); ++p) {
            eng::GameObject& parentObject = scene.CreateObject(group.parents[p].name, &groupObject);
            for (const HiddenObjectAsset& o : group.parents[p].objects) {
                eng::GameObject& object = scene.CreateObject(o.name, &parentObject);
                eng::Transform& t = object.GetTransform();
                t.SetLocalPosition(o.position);
                t.SetLocalRotation(o.rotation);
                t.SetLocalScale(o.scale);
                object.SetTag(o.tag);
                // The sprite is one world unit tall before scaling, so the authored scale is also
                // the object's height in the world.
                auto& renderer = object.AddComponent<eng::SpriteRenderer>(
                    SpriteOfHeight(textures.Emoji(o.sprite, o.name), 1.f), o.sortingOrder);
                renderer.flipX = o.flipX;
                object.AddComponent<eng::CircleCollider2D>(kTapRadiusPerScale);
                Env_ObjectToFind& find = object.AddComponent<Env_ObjectToFind>();
                find.IsFindAble = o.IsFindAble;
                if (!o.frames.empty()) {
                    for (const std::string& f : o.frames)
                        find.ObjectsProperties.sprites.push_back(
                            SpriteOfHeight(textures.Emoji(f, o.name), 1.f));
                    // Only objects with frames of their own join the holder's list.
                    holder.spriteRendererDataList.push_back(Env_ObjectToFind::HandleTo(find));
                }
                objects[g][p].push_back(&object);
            }
        }
    }

    eng::GameObject& points = scene.CreateObject("AreaPos", &root);
    for (const AreaPosAsset& pos : h.areaProps.AreaPos) {
        eng::GameObject& o = scene.CreateObject(pos.name, &points);
        o.GetTransform().SetLocalPosition(pos.position);
        holder.areaProps.AreaPos.push_back(&o);
    }

    // Area boxes: the pan box, the area's findables and its cover.
    for (size_t i = 0; i < h.areaProps.areaColliders.size(); ++i) {
        const AreaColliderAsset& c = h.areaProps.areaColliders[i];
        eng::GameObject& box = scene.CreateObject(c.name, &root);
        box.GetTransform().SetLocalPosition(c.center);
        // The box component and the position in this list follow the authored order of the
        // colliders.
        holder.areaProps.areaColliders.push_back(&box.AddComponent<eng::BoxCollider2D>(c.size));
        AreaWiseFindAbles& findables = box.AddComponent<AreaWiseFindAbles>();
        findables.areaHolder = &holder;
        for (const ObjectRef ref : c.findables)
            findables.AreaFindableObjects.push_back(objects[ref.group][ref.parent][ref.index]);

        const RevealAsset& r = c.reveal;
        auto cover = std::make_unique<Cover>();
        // The absolute size keeps lo below hi even when a size is negative: a width of -4 still
        // reaches 2 to either side of the centre.
        glm::vec2 lo = r.center - glm::abs(r.size) * 0.5f, hi = r.center + glm::abs(r.size) * 0.5f;
        if (r.kind == RevealKind::Clouds) {
            for (const CloudPuff& puff : r.puffs) {
                ArtItemAsset e;
                e.kind = ArtKind::Ellipse;
                e.center = puff.center;
                e.size = glm::vec2{puff.radius * 2.f};
                e.fill = r.color;
                e.fill2 = Darker(r.color, 0.82f);
                cover->items.push_back(e);
                // Puffs may stick out of the reveal's box, so the baked area grows to hold them
                // whole. With the left edge at -2, a puff at -1.5 with radius 1 moves it to -2.5;
                // without this the puff would be cut off.
                lo = glm::min(lo, puff.center - glm::vec2{puff.radius});
                hi = glm::max(hi, puff.center + glm::vec2{puff.radius});
            }
        } else {
            ArtItemAsset rect;
            rect.kind = ArtKind::Rect;
            rect.center = r.center;
            rect.size = r.size;
            // A quarter of the shorter side, at most 0.5: a cover 4 by 1.2 gets corners of 0.3,
            // and from a shorter side of 2 upwards the radius stays at 0.5.
            rect.radius = std::min(0.5f, std::min(std::fabs(r.size.x), std::fabs(r.size.y)) * 0.25f);
            rect.fill = r.color;
            rect.fill2 = Darker(r.color, 0.85f);
            rect.border = 0.12f;
            rect.borderColor = Darker(r.color, 0.65f);
            cover->items.push_back(rect);
        }
        std::vector<ArtBake::Layer> coverLayers(1);
        // The addresses are taken only after the last item is in, because a growing vector moves
        // its elements. Moving the Cover's owning pointer into covers_ later leaves them valid.
        for (const ArtItemAsset& item : cover->items) coverLayers[0].items.push_back(&item);
        // One texture per cover: the whole world at this density stays far below the size limit.
        cover->bake = std::make_unique<ArtBake>(std::move(coverLayers), lo, hi, kRevealTexelsPerUnit,
                                                "level-cover:" + std::to_string(i) + ":", 4096);
        eng::GameObject& coverObject =
            scene.CreateObject(r.kind == RevealKind::Clouds ? "Clouds" : "Cover", &box);
        // Starts with an empty sprite; BakeCovers fills in the picture and the position when the
        // texture is ready.
        cover->renderer = &coverObject.AddComponent<eng::SpriteRenderer>(eng::Sprite{}, kRevealSortingOrder);
        AreaRevealAnimation& reveal = box.AddComponent<AreaRevealAnimation>();
        reveal.cover = cover->renderer;
        reveal.drift = r.drift;
        reveal.duration = r.duration;
        // Disabled from the start, so switching the level on does not by itself set the reveal
        // going.
        reveal.SetEnabled(false);
        covers_.push_back(std::move(cover));
    }

    // Treasure boxes (each hidden under a spot that decides when it shows) and apples.
    if (!level.treasureBoxes.empty() || !level.apples.empty()) {
        eng::GameObject& extras = scene.CreateObject("Extras", &root);
        for (const LevelExtraAsset& e : level.treasureBoxes) {
            eng::GameObject& spot = scene.CreateObject(e.name, &extras);
            // The spot carries the position and the chest beneath it the scale, so the chest sits
            // exactly at the spot.
            spot.GetTransform().SetLocalPosition(e.position);
            eng::GameObject& box = scene.CreateObject("Chest", &spot);
            box.GetTransform().SetLocalScale(e.scale);
            box.AddComponent<eng::SpriteRenderer>(SpriteOfHeight(textures.Emoji(e.sprite, e.name), 1.f),
                                                  kExtraSortingOrder);
            box.AddComponent<eng::CircleCollider2D>(kTapRadiusPerScale);
            box.AddComponent<TreasureBox_OnClick>();
            // The chest is off while its spot stays on, so the spot's script, which holds the
            // chest, can be active while the chest is hidden.
            box.SetActive(false);
            spot.AddComponent<TreasureBox_Pickable>().treasureboxObjToEnable = &box;
        }
        for (const LevelExtraAsset& e : level.apples) {
            eng::GameObject& apple = scene.CreateObject(e.name, &extras);
            apple.GetTransform().SetLocalPosition(e.position);
            apple.GetTransform().SetLocalScale(e.scale);
            apple.AddComponent<eng::SpriteRenderer>(SpriteOfHeight(textures.Emoji(e.sprite, e.name), 1.f),
                                                    kExtraSortingOrder);
            apple.AddComponent<eng::CircleCollider2D>(kTapRadiusPerScale);
            apple.AddComponent<BeingApple>();
        }
    }
    if (h.showcase) BuildShowcase(root, *h.showcase);

    // The magnifier's circle and the tutorial overlay, all off until their moment.
    const MagnifyingCircleAsset& m = h.MagnifyingCircle;
    {
        // The radius runs to the middle of the line, so half the width is added on each side.
        // Radius 1 and width 0.2 give a diameter of 2.2 and a line of 128 * 0.2 / 2.2, about 11.6
        // texels.
        const float diameter = 2.f * m.radius + m.width;
        // The picture depends on the colour and on the line's share of the diameter, so the key
        // holds both. Rings of different sizes with the same proportions can share a texture.
        const std::string key =
            "level:ring:" + FormatLevelColor(m.color) + ":" + std::to_string(m.width / diameter);
        const float thickness = kRingTexels * m.width / std::max(diameter, 1e-3f);
        auto texture = textures.GetOrCreate(key, [thickness, c = ToColor(m.color)] {
            return eng::Ring(kRingTexels, std::max(thickness, 1.f), c);
        });
        eng::GameObject& circle = scene.CreateObject(m.name, &root);
        circle.AddComponent<eng::SpriteRenderer>(SpriteOfHeight(texture, diameter), kMagnifierSortingOrder);
        circle.SetActive(false);
        holder.MagnifyingCircle = &circle;
    }
    {
        eng::GameObject& bg = scene.CreateObject(h.TutorailBG.name, &root);
        // The key is the same for every level while the picture depends on this level's size,
        // colour and hole, so the texture is drawn and put afresh instead of looked up.
        auto texture =
            textures.Put("level:tutorial-bg", TutorialOverlay(level.worldSize, h.TutorailBG.color,
                                                              h.tutorailmask.center, h.tutorailmask.radius));
        eng::Sprite sprite = textures.SpriteOf(texture, kTutorialBgTexelsPerUnit);
        auto& renderer = bg.AddComponent<eng::SpriteRenderer>(sprite, kTutorialBgSortingOrder);
        // Fully transparent as well as switched off, so switching it on shows nothing until its
        // alpha is raised.
        renderer.SetAlpha(0.f);
        bg.SetActive(false);
        holder.TutorailBG = &renderer;

        const float diameter = 2.f * h.tutorailmask.radius;
        // Unlike the overlay, this ring looks the same in every level, so a constant key is
        // enough; the hole's size only affects the sprite's scale.
        auto ring = textures.GetOrCreate("level:tutorial-ring", [] {
            return eng::Ring(kRingTexels, 5.f, eng::Color{1.f, 0.95f, 0.75f, 0.9f});
        });
        eng::GameObject& mask = scene.CreateObject(h.tutorailmask.name, &root);
        mask.GetTransform().SetLocalPosition(h.tutorailmask.center);
        mask.AddComponent<eng::SpriteRenderer>(SpriteOfHeight(ring, diameter), kTutorialMaskSortingOrder);
        mask.SetActive(false);
        holder.tutorailmask = &mask;
    }
    phase_ = Phase::Art;
}

// Spends the budget on the art bake, then makes an object for each tile finished since the last
// call. tilesPlaced_ remembers how far into the bake's growing list that has come.
int64_t LevelBuilder::BakeArt(int64_t budget) {
    eng::Engine& engine = parent_.Resolve()->GetEngine();
    const int64_t spent = art_->Step(engine.GetTextures(), GlyphLibrary::Shared(), budget);
    const std::vector<BakedTile>& tiles = art_->Tiles();
    for (; tilesPlaced_ < tiles.size(); ++tilesPlaced_) {
        const BakedTile& tile = tiles[tilesPlaced_];
        eng::GameObject* run = runObjects_[tile.run].Resolve();
        // A run whose object was destroyed meanwhile loses its tiles, but the loop still counts
        // them and goes on with the other runs.
        if (!run) continue;
        eng::GameObject& o = run->GetScene().CreateObject(
            "Tile " + std::to_string(tile.column) + "," + std::to_string(tile.row), run);
        // The tile's centre is in world units, so the world position is set, not the local one.
        o.GetTransform().SetPosition(tile.worldCentre);
        o.AddComponent<eng::SpriteRenderer>(tile.sprite, runs_[tile.run].sortingOrder);
    }
    // Asked after the tiles are placed: once the phase changes this method isn't called again, and
    // tiles still waiting would never appear.
    if (art_->Done()) phase_ = Phase::Covers;
    return std::max<int64_t>(spent, 1);
}

// Bakes the covers one after another, handing each what the earlier ones left of the budget. A
// level without covers goes straight to Finished.
int64_t LevelBuilder::BakeCovers(int64_t budget) {
    eng::Engine& engine = parent_.Resolve()->GetEngine();
    int64_t spent = 0;
    while (nextCover_ < covers_.size() && spent < budget) {
        Cover& cover = *covers_[nextCover_];
        spent += cover.bake->Step(engine.GetTextures(), GlyphLibrary::Shared(), budget - spent);
        // The cover is still being drawn, so nextCover_ stays and the next step carries on with
        // the same one.
        if (!cover.bake->Done()) break;
        if (eng::SpriteRenderer* renderer = cover.renderer.Resolve();
            renderer && !cover.bake->Tiles().empty()) {
            // Only the first tile is shown, so a cover has to fit into one tile; the tile size of
            // 4096 texels given to its bake is there for that.
            const BakedTile& tile = cover.bake->Tiles().front();
            renderer->sprite = tile.sprite;
            // Moves the cover to the centre of the baked area, which differs from the area box's
            // centre when puffs stretched it to one side.
            renderer->GetTransform().SetPosition(tile.worldCentre);
        }
        // Also moves on when the renderer is gone or the bake made no tile, so such a cover can't
        // hold up the build.
        ++nextCover_;
    }
    if (nextCover_ >= covers_.size()) phase_ = Phase::Finished;
    return std::max<int64_t>(spent, 1);
}

}  // namespace trove
