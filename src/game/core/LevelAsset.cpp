/*
 * Turns level JSON into a LevelAsset and collects faults that name the field at issue. Text goes
 * through ParseJsonText to ParseLevel, which calls ReadLevel and gives back either the finished
 * level or an error with one fault. ReadLevel passes a single Reader, bound to the caller's fault
 * list, through the section readers, each filling its own part of the model. The written object
 * paths are resolved last, because they index into the areas read before. The remaining functions
 * list, name and key objects of a loaded level and convert colours to and from hex text.
 */
#include "core/LevelAsset.h"

#include "core/SavedKeys.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace trove {

using nlohmann::json;

namespace {

// Decides only what an absent field means. A field that is present with the wrong type or range is
// a fault under either value.
enum class Need { Required, Optional };

// The span a number must lie in, ends included.
struct Range {
    float lo, hi;
    // Takes a double so that the value is tested before it is narrowed to float. A NaN fails both
    // comparisons and so never holds.
    [[nodiscard]] bool Holds(double v) const { return v >= lo && v <= hi; }
    // Wording for the fault lines: kShare gives "0 to 1", so a bad share reads "expected a number
    // from 0 to 1".
    [[nodiscard]] std::string Text() const { return Short(lo) + " to " + Short(hi); }
    // With %g whole bounds print without trailing zeros. It also rounds to six significant digits,
    // so the text is for reading and not for comparing.
    static std::string Short(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return buf;
    }
};

constexpr Range kPlace{-kLevelExtent, kLevelExtent};  // coordinates and lengths
constexpr Range kWorldSide{kLevelWorldSideMin, kLevelWorldSideMax};
// Symmetric around zero, so a turn may be written in either direction.
constexpr Range kTurn{-kLevelRotationLimit, kLevelRotationLimit};
// For fractions, such as an ellipse's "soft".
constexpr Range kShare{0.f, 1.f};
constexpr Range kSeconds{0.f, kLevelSecondsMax};
// The showcase's times keep their sign so that the checker can say what a negative one means.
constexpr Range kSignedSeconds{-kLevelSecondsMax, kLevelSecondsMax};

// Walks the document, filling the model and noting every fault with the field's path. A fault
// never stops the walk: the checker wants them all, and defaults keep the rest readable.
class Reader {
  public:
    // Keeps a reference to the caller's list, which must outlive the Reader. Lines are appended in
    // reading order, and ParseLevel relies on that order when it reports the first one.
    explicit Reader(std::vector<std::string>& faults) : faults_(faults) {}

    void Fault(std::string line) { faults_.push_back(std::move(line)); }

    // Base of the other field readers. The pointer it returns points into the document and is good
    // only while that document lives unchanged. An obj that is not an object gives nullptr with no
    // fault, so the caller has to report the wrong type itself.
    const json* Get(const json& obj, const char* key, const std::string& at, Need need) {
        if (!obj.is_object()) return nullptr;
        auto it = obj.find(key);
        // An explicit null counts as absent: an optional field set to null keeps its default, and
        // a required one is reported as missing.
        if (it == obj.end() || it->is_null()) {
            if (need == Need::Required) Fault("missing field " + Join(at, key));
            return nullptr;
        }
        return &*it;
    }

    // A nullptr here can mean absent or wrongly typed. Any fault due has been noted by then, so
    // callers just skip the section and add no line of their own.
    const json* Object(const json& obj, const char* key, const std::string& at, Need need) {
        const json* v = Get(obj, key, at, need);
        if (v && !v->is_object()) {
            Fault(Join(at, key) + ": expected an object");
            return nullptr;
        }
        return v;
    }

    const json* Array(const json& obj, const char* key, const std::string& at, Need need) {
        const json* v = Get(obj, key, at, need);
        if (v && !v->is_array()) {
            Fault(Join(at, key) + ": expected a list");
            return nullptr;
        }
        return v;
    }

    // On a fault out is left alone and keeps the model's default; the other scalar readers do the
    // same. Numbers are not taken as truth values, so 0 or 1 is a fault.
    void Bool(const json& obj, const char* key, const std::string& at, bool& out, Need need) {
        if (const json* v = Get(obj, key, at, need)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Fault(Join(at, key) + ": expected true or false");
        }
    }

    // Every number states its range: a double past it would not even survive the cast to float.
    void Float(const json& obj, const char* key, const std::string& at, float& out, Need need, Range range) {
        if (const json* v = Get(obj, key, at, need)) {
            if (!v->is_number())
                Fault(Join(at, key) + ": expected a number");
            else if (!range.Holds(v->get<double>()))
                Fault(Join(at, key) + ": expected a number from " + range.Text());
            else
                out = static_cast<float>(v->get<double>());
        }
    }

    void Int(const json& obj, const char* key, const std::string& at, int& out, Need need) {
        if (const json* v = Get(obj, key, at, need)) IntValue(*v, Join(at, key), out);
    }

    // Split from Int so that list elements, which have no key, can be read with an indexed path.
    // 3.0 is held as a floating value and is refused, and so is 3000000000, being above INT32_MAX
    // (2147483647).
    void IntValue(const json& v, const std::string& at, int& out) {
        // Checked as the parser holds it: a huge unsigned value read as int64_t would wrap.
        if (v.is_number_unsigned()
                ? v.get<uint64_t>() <= INT32_MAX
                : v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
            out = static_cast<int>(v.get<int64_t>());
        else
            Fault(at + ": expected a whole number");
    }

    void String(const json& obj, const char* key, const std::string& at, std::string& out, Need need) {
        if (const json* v = Get(obj, key, at, need)) StringValue(*v, Join(at, key), out);
    }

    // Takes the finished path instead of a key, which lets it serve list elements as well as
    // String.
    void StringValue(const json& v, const std::string& at, std::string& out) {
        if (v.is_string())
            out = v.get<std::string>();
        else
            Fault(at + ": expected a string");
    }

    void Vec2(const json& obj, const char* key, const std::string& at, glm::vec2& out, Need need,
              Range range = kPlace) {
        if (const json* v = Get(obj, key, at, need)) Vec2Value(*v, Join(at, key), out, range);
    }

    // The result tells list readers whether to keep the point. Both halves are checked before out
    // is written, so a fault never leaves one new coordinate beside an old one.
    bool Vec2Value(const json& v, const std::string& at, glm::vec2& out, Range range = kPlace) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            Fault(at + ": expected [x, y]");
            return false;
        }
        // One range serves both coordinates; only the world size passes something other than
        // kPlace.
        if (!range.Holds(v[0].get<double>()) || !range.Holds(v[1].get<double>())) {
            Fault(at + ": expected [x, y] with each from " + range.Text());
            return false;
        }
        out = {static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>())};
        return true;
    }

    void Color(const json& obj, const char* key, const std::string& at, LevelColor& out, Need need) {
        if (const json* v = Get(obj, key, at, need)) {
            // A value that is not a string becomes nullopt and so shares the fault line of a
            // string that does not parse.
            std::optional<LevelColor> c =
                v->is_string() ? ParseLevelColor(v->get<std::string>()) : std::nullopt;
            if (c)
                out = *c;
            else
                Fault(Join(at, key) + ": expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        }
    }

    // Top-level fields have an empty parent path and must not start with a dot: Join("", "world")
    // is "world", while Join("AreaHolder", "Plane") is "AreaHolder.Plane".
    static std::string Join(const std::string& at, const char* key) {
        return at.empty() ? std::string(key) : at + "." + key;
    }
    // Indices count from zero, as in the document's lists: Index("areas", 2) is "areas[2]".
    static std::string Index(const std::string& at, size_t i) { return at + "[" + std::to_string(i) + "]"; }

  private:
    std::vector<std::string>& faults_;
};

// These spellings are part of the level format and match by exact case, so "Rect" is unknown. A
// new kind needs an entry here and a case in ReadArtItem's switch.
std::optional<ArtKind> ArtKindOf(const std::string& s) {
    static const std::map<std::string, ArtKind, std::less<>> kinds = {
        {"gradient", ArtKind::Gradient}, {"rect", ArtKind::Rect}, {"ellipse", ArtKind::Ellipse},
        {"polygon", ArtKind::Polygon},   {"path", ArtKind::Path}, {"glyph", ArtKind::Glyph}};
    auto it = kinds.find(s);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

// Bad points are dropped, so out.points can be shorter than the written list and its indices need
// not match the document.
void ReadPoints(Reader& r, const json& item, const std::string& at, size_t minimum, ArtItemAsset& out) {
    const json* pts = r.Array(item, "points", at, Need::Required);
    if (!pts) return;
    for (size_t i = 0; i < pts->size(); ++i) {
        glm::vec2 p{0.f};
        if (r.Vec2Value((*pts)[i], Reader::Index(at + ".points", i), p)) out.points.push_back(p);
    }
    // Counts the points as written, not those kept: a triangle with one bad point gets a fault for
    // that point and no second one about having too few.
    if (pts->size() < minimum) r.Fault(at + ".points: needs at least " + std::to_string(minimum) + " points");
}

// Reads the type first, since it decides which other fields are looked up. Fields that do not
// belong to the kind are ignored without a fault. On an unusable type the item comes back with its
// defaults.
ArtItemAsset ReadArtItem(Reader& r, const json& item, const std::string& at) {
    ArtItemAsset out;
    if (!item.is_object()) {
        r.Fault(at + ": expected an object");
        return out;
    }
    std::string type;
    r.String(item, "type", at, type, Need::Required);
    std::optional<ArtKind> kind = ArtKindOf(type);
    if (!kind) {
        // A missing or wrongly typed "type" has left the string empty and was noted by String, so
        // only a real unknown name is reported here.
        if (!type.empty()) r.Fault(at + ".type: unknown art type \"" + type + "\"");
        return out;
    }
    out.kind = *kind;
    switch (out.kind) {
        case ArtKind::Gradient:
            r.Vec2(item, "center", at, out.center, Need::Required);
            r.Vec2(item, "size", at, out.size, Need::Required);
            r.Color(item, "top", at, out.fill, Need::Required);
            // fill2 must hold a value before it is dereferenced on the next line. Starting from
            // the top colour also means that a faulty "bottom" leaves a flat fill of one colour.
            out.fill2 = out.fill;
            r.Color(item, "bottom", at, *out.fill2, Need::Required);
            break;
        case ArtKind::Rect:
        case ArtKind::Ellipse:
            r.Vec2(item, "center", at, out.center, Need::Required);
            r.Vec2(item, "size", at, out.size, Need::Required);
            r.Float(item, "rotation", at, out.rotation, Need::Optional, kTurn);
            if (out.kind == ArtKind::Rect) r.Float(item, "radius", at, out.radius, Need::Optional, kPlace);
            if (out.kind == ArtKind::Ellipse) r.Float(item, "soft", at, out.soft, Need::Optional, kShare);
            break;
        case ArtKind::Polygon:
            // Three corners are the least that enclose an area, while a path below needs only two
            // points to make a line.
            ReadPoints(r, item, at, 3, out);
            break;
        case ArtKind::Path:
            ReadPoints(r, item, at, 2, out);
            r.Float(item, "width", at, out.width, Need::Required, kPlace);
            break;
        case ArtKind::Glyph:
            r.String(item, "emoji", at, out.emoji, Need::Required);
            r.Vec2(item, "position", at, out.center, Need::Required);
            r.Float(item, "scale", at, out.scale, Need::Optional, kPlace);
            r.Float(item, "rotation", at, out.rotation, Need::Optional, kTurn);
            r.Bool(item, "flipX", at, out.flipX, Need::Optional);
            r.Color(item, "tint", at, out.tint, Need::Optional);
            break;
    }
    // Gradients have set their colours above and glyphs take a tint, so neither looks for "fill".
    if (out.kind != ArtKind::Gradient && out.kind != ArtKind::Glyph) {
        r.Color(item, "fill", at, out.fill, Need::Required);
        // fill2 stays empty unless the field is present, so having a value means that a second
        // colour was written. Get is asked first because the optional must be filled before Color
        // can write through it. A path never gets one.
        if (out.kind != ArtKind::Path && r.Get(item, "fill2", at, Need::Optional)) {
            out.fill2 = LevelColor{};
            r.Color(item, "fill2", at, *out.fill2, Need::Optional);
        }
        if (out.kind == ArtKind::Rect || out.kind == ArtKind::Ellipse) {
            r.Float(item, "border", at, out.border, Need::Optional, kPlace);
            r.Color(item, "borderColor", at, out.borderColor, Need::Optional);
        }
    }
    return out;
}

// Comes back with defaults when the entry is not an object. ReadAreas stores it all the same,
// which keeps every later sibling at its written index.
HiddenObjectAsset ReadObject(Reader& r, const json& o, const std::string& at) {
    HiddenObjectAsset out;
    if (!o.is_object()) {
        r.Fault(at + ": expected an object");
        return out;
    }
    r.String(o, "name", at, out.name, Need::Required);
    r.String(o, "sprite", at, out.sprite, Need::Required);
    r.Vec2(o, "position", at, out.position, Need::Required);
    r.Float(o, "scale", at, out.scale, Need::Optional, kPlace);
    r.Float(o, "rotation", at, out.rotation, Need::Optional, kTurn);
    r.Bool(o, "IsFindAble", at, out.IsFindAble, Need::Optional);
    r.String(o, "tag", at, out.tag, Need::Optional);
    r.Bool(o, "flipX", at, out.flipX, Need::Optional);
    r.Int(o, "sortingOrder", at, out.sortingOrder, Need::Optional);
    if (const json* frames = r.Array(o, "frames", at, Need::Optional)) {
        for (size_t i = 0; i < frames->size(); ++i) {
            // A frame that is not a string is kept as an empty one, so the frames after it hold
            // their positions.
            std::string f;
            r.StringValue((*frames)[i], Reader::Index(at + ".frames", i), f);
            out.frames.push_back(std::move(f));
        }
    }
    return out;
}

std::vector<AreaGroupAsset> ReadAreas(Reader& r, const json& doc) {
    std::vector<AreaGroupAsset> areas;
    const json* list = r.Array(doc, "areas", "", Need::Required);
    if (!list) return areas;
    for (size_t g = 0; g < list->size(); ++g) {
        const std::string at = Reader::Index("areas", g);
        const json& group = (*list)[g];
        // Added before the type check so that a faulty group still takes its place and the index
        // in the model equals the index in the document. Parents are treated the same way. The
        // reference stays valid because areas does not grow again within this pass.
        AreaGroupAsset& area = areas.emplace_back();
        if (!group.is_object()) {
            r.Fault(at + ": expected an object");
            continue;
        }
        r.String(group, "name", at, area.name, Need::Required);
        const json* parents = r.Array(group, "parents", at, Need::Required);
        if (!parents) continue;
        for (size_t p = 0; p < parents->size(); ++p) {
            const std::string pat = Reader::Index(at + ".parents", p);
            const json& pj = (*parents)[p];
            ParentGroupAsset& parent = area.parents.emplace_back();
            if (!pj.is_object()) {
                r.Fault(pat + ": expected an object");
                continue;
            }
            r.String(pj, "name", pat, parent.name, Need::Required);
            if (const json* objs = r.Array(pj, "objects", pat, Need::Required)) {
                for (size_t i = 0; i < objs->size(); ++i)
                    parent.objects.push_back(ReadObject(r, (*objs)[i], Reader::Index(pat + ".objects", i)));
            }
        }
    }
    return areas;
}

// Shared by "treasureBoxes" and "apples"; key is both the field looked up and the start of the
// fault paths, as in "apples[0].name". An absent list is fine and gives an empty result.
std::vector<LevelExtraAsset> ReadExtras(Reader& r, const json& doc, const char* key) {
    std::vector<LevelExtraAsset> extras;
    const json* list = r.Array(doc, key, "", Need::Optional);
    if (!list) return extras;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = Reader::Index(key, i);
        const json& e = (*list)[i];
        LevelExtraAsset& extra = extras.emplace_back();
        if (!e.is_object()) {
            r.Fault(at + ": expected an object");
            continue;
        }
        r.String(e, "name", at, extra.name, Need::Required);
        r.String(e, "sprite", at, extra.sprite, Need::Required);
        r.Vec2(e, "position", at, extra.position, Need::Required);
        r.Float(e, "scale", at, extra.scale, Need::Optional, kPlace);
    }
    return extras;
}

void ReadShowcase(Reader& r, const json& holder, const std::string& at, std::optional<ShowcaseAsset>& out) {
    const json* s = r.Object(holder, "showcase", at, Need::Optional);
    if (!s) return;
    const std::string sat = at + ".showcase";
    // The optional is filled only once the object is known to exist, so a level without a showcase
    // leaves it empty. From here on "objects" is required, while the timings and the ease may be
    // left out.
    ShowcaseAsset& showcase = out.emplace();
    r.Float(*s, "delayInBetween", sat, showcase.delayInBetween, Need::Optional, kSignedSeconds);
    r.Float(*s, "durationOfEach", sat, showcase.durationOfEach, Need::Optional, kSignedSeconds);
    r.String(*s, "animationEase", sat, showcase.animationEase, Need::Optional);
    if (const json* objects = r.Array(*s, "objects", sat, Need::Required)) {
        for (size_t i = 0; i < objects->size(); ++i) {
            std::string emoji;
            r.StringValue((*objects)[i], Reader::Index(sat + ".objects", i), emoji);
            showcase.objects.push_back(std::move(emoji));
        }
    }
}

// Required for every collider. With an unknown type the kind keeps its default and the remaining
// fields are still read, so their faults are listed too.
RevealAsset ReadReveal(Reader& r, const json& c, const std::string& cat) {
    RevealAsset out;
    const json* rv = r.Object(c, "reveal", cat, Need::Required);
    if (!rv) return out;
    const std::string at = cat + ".reveal";
    std::string type;
    r.String(*rv, "type", at, type, Need::Required);
    if (type == "clouds")
        out.kind = RevealKind::Clouds;
    else if (type == "cover")
        out.kind = RevealKind::Cover;
    else if (!type.empty())
        r.Fault(at + ".type: expected \"clouds\" or \"cover\"");
    r.Vec2(*rv, "center", at, out.center, Need::Required);
    r.Vec2(*rv, "size", at, out.size, Need::Required);
    r.Vec2(*rv, "drift", at, out.drift, Need::Optional);
    r.Float(*rv, "duration", at, out.duration, Need::Optional, kSeconds);
    r.Color(*rv, "color", at, out.color, Need::Optional);
    if (const json* puffs = r.Array(*rv, "puffs", at, Need::Optional)) {
        for (size_t i = 0; i < puffs->size(); ++i) {
            const json& p = (*puffs)[i];
            // A puff is three plain numbers and has no reader of its own. Shape and type are
            // tested before the range, since get<double>() throws on an element that is not a
            // number.
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
                !p[2].is_number()) {
                r.Fault(Reader::Index(at + ".puffs", i) + ": expected [x, y, radius]");
                continue;
            }
            if (!kPlace.Holds(p[0].get<double>()) || !kPlace.Holds(p[1].get<double>()) ||
                !kPlace.Holds(p[2].get<double>())) {
                r.Fault(Reader::Index(at + ".puffs", i) + ": expected [x, y, radius] with each from " +
                        kPlace.Text());
                // A faulty puff is dropped whole, so the ones after it move up by one.
                continue;
            }
            out.puffs.push_back(
                {{static_cast<float>(p[0].get<double>()), static_cast<float>(p[1].get<double>())},
                 static_cast<float>(p[2].get<double>())});
        }
    }
    return out;
}

// Fills three lists that are each read on their own; whether their lengths agree is not checked
// here.
void ReadAreaProps(Reader& r, const json& holder, AreaPropsAsset& props) {
    const std::string at = "AreaHolder.areaProps";
    const json* p = r.Object(holder, "areaProps", "AreaHolder", Need::Required);
    if (!p) return;
    r.Bool(*p, "isPopable", at, props.isPopable, Need::Optional);
    if (const json* list = r.Array(*p, "AreaPos", at, Need::Required)) {
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string iat = Reader::Index(at + ".AreaPos", i);
            AreaPosAsset& pos = props.AreaPos.emplace_back();
            if (!(*list)[i].is_object()) {
                r.Fault(iat + ": expected an object");
                continue;
            }
            r.String((*list)[i], "name", iat, pos.name, Need::Required);
            r.Vec2((*list)[i], "position", iat, pos.position, Need::Required);
        }
    }
    if (const json* list = r.Array(*p, "AreaObjNum", at, Need::Required)) {
        for (size_t i = 0; i < list->size(); ++i) {
            // Starts at zero for each entry, so a bad count is stored as 0 and the later counts
            // keep their positions.
            int n = 0;
            r.IntValue((*list)[i], Reader::Index(at + ".AreaObjNum", i), n);
            props.AreaObjNum.push_back(n);
        }
    }
    if (const json* list = r.Array(*p, "areaColliders", at, Need::Required)) {
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string iat = Reader::Index(at + ".areaColliders", i);
            const json& c = (*list)[i];
            AreaColliderAsset& box = props.areaColliders.emplace_back();
            if (!c.is_object()) {
                r.Fault(iat + ": expected an object");
                continue;
            }
            r.String(c, "name", iat, box.name, Need::Required);
            r.Vec2(c, "center", iat, box.center, Need::Required);
            r.Vec2(c, "size", iat, box.size, Need::Required);
            if (const json* awf = r.Object(c, "AreaWiseFindAbles", iat, Need::Required)) {
                const std::string fat = iat + ".AreaWiseFindAbles";
                if (const json* objs = r.Array(*awf, "AreaFindableObjects", fat, Need::Required)) {
                    for (size_t k = 0; k < objs->size(); ++k) {
                        // Only the path text is kept at this point. The areas have not been read
                        // yet, so ReadLevel turns it into a reference afterwards.
                        std::string path;
                        r.StringValue((*objs)[k], Reader::Index(fat + ".AreaFindableObjects", k), path);
                        box.AreaFindableObjects.push_back(std::move(path));
                    }
                }
            }
            box.reveal = ReadReveal(r, c, iat);
        }
    }
}

// The circle, the background and the mask must each be present as objects, though their names and
// colours may be left out. If AreaHolder itself is missing, that one fault stands for everything
// inside it.
void ReadHolder(Reader& r, const json& doc, AreaHolderAsset& h) {
    const json* holder = r.Object(doc, "AreaHolder", "", Need::Required);
    if (!holder) return;
    const std::string at = "AreaHolder";
    r.Bool(*holder, "isRelaxingLevel", at, h.isRelaxingLevel, Need::Optional);
    r.Float(*holder, "minCamValue", at, h.minCamValue, Need::Optional, kPlace);
    r.Float(*holder, "maxCamValue", at, h.maxCamValue, Need::Optional, kPlace);
    r.String(*holder, "Plane", at, h.Plane, Need::Required);
    if (const json* m = r.Object(*holder, "MagnifyingCircle", at, Need::Required)) {
        const std::string mat = at + ".MagnifyingCircle";
        r.String(*m, "name", mat, h.MagnifyingCircle.name, Need::Optional);
        r.Float(*m, "radius", mat, h.MagnifyingCircle.radius, Need::Required, kPlace);
        r.Float(*m, "width", mat, h.MagnifyingCircle.width, Need::Optional, kPlace);
        r.Color(*m, "color", mat, h.MagnifyingCircle.color, Need::Optional);
    }
    if (const json* bg = r.Object(*holder, "TutorailBG", at, Need::Required)) {
        r.String(*bg, "name", at + ".TutorailBG", h.TutorailBG.name, Need::Optional);
        r.Color(*bg, "color", at + ".TutorailBG", h.TutorailBG.color, Need::Optional);
    }
    if (const json* mask = r.Object(*holder, "tutorailmask", at, Need::Required)) {
        const std::string mat = at + ".tutorailmask";
        r.String(*mask, "name", mat, h.tutorailmask.name, Need::Optional);
        r.Vec2(*mask, "center", mat, h.tutorailmask.center, Need::Required);
        r.Float(*mask, "radius", mat, h.tutorailmask.radius, Need::Required, kPlace);
    }
    ReadAreaProps(r, *holder, h.areaProps);
    ReadShowcase(r, *holder, at, h.showcase);
}

std::vector<ArtLayerAsset> ReadLayers(Reader& r, const json& doc) {
    std::vector<ArtLayerAsset> layers;
    const json* list = r.Array(doc, "layers", "", Need::Required);
    if (!list) return layers;
    for (size_t l = 0; l < list->size(); ++l) {
        const std::string at = Reader::Index("layers", l);
        const json& lj = (*list)[l];
        ArtLayerAsset& layer = layers.emplace_back();
        if (!lj.is_object()) {
            r.Fault(at + ": expected an object");
            continue;
        }
        r.String(lj, "name", at, layer.name, Need::Required);
        r.Int(lj, "sortingOrder", at, layer.sortingOrder, Need::Optional);
        if (const json* items = r.Array(lj, "items", at, Need::Required)) {
            layer.items.reserve(items->size());
            for (size_t i = 0; i < items->size(); ++i)
                layer.items.push_back(ReadArtItem(r, (*items)[i], Reader::Index(at + ".items", i)));
        }
    }
    return layers;
}

// "group/parent/sibling index" to a reference; nullopt when any part does not name something.
std::optional<ObjectRef> Resolve(const LevelAsset& level, const std::string& path) {
    const size_t a = path.find('/');
    const size_t b = a == std::string::npos ? a : path.find('/', a + 1);
    // Exactly two slashes are allowed, so a group or parent whose name contains a slash cannot be
    // reached by a path.
    if (b == std::string::npos || path.find('/', b + 1) != std::string::npos) return std::nullopt;
    // For "yard/tree/12" a is 4 and b is 9: the group is the first 4 characters, the parent the
    // next 9 - 4 - 1 = 4, and the index the last 12 - 9 - 1 = 2. The views borrow from path, so
    // nothing is copied.
    const std::string_view group(path.data(), a), parent(path.data() + a + 1, b - a - 1);
    const std::string_view index(path.data() + b + 1, path.size() - b - 1);
    size_t n = 0;
    auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), n);
    // The whole index must be digits. from_chars stops at the first other character, so "2x" is
    // caught by the end check, and "-1" fails because n is unsigned.
    if (ec != std::errc() || end != index.data() + index.size() || index.empty()) return std::nullopt;
    for (size_t g = 0; g < level.areas.size(); ++g) {
        if (level.areas[g].name != group) continue;
        for (size_t p = 0; p < level.areas[g].parents.size(); ++p) {
            const ParentGroupAsset& par = level.areas[g].parents[p];
            // If names repeat, the search goes on past a match that has too few objects, and the
            // first one long enough for n wins.
            if (par.name == parent && n < par.objects.size()) return ObjectRef{g, p, n};
        }
    }
    return std::nullopt;
}

// Accepts both cases and gives -1 for anything else, so callers must test the sign before using
// the value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Turns the library's exceptions into a result. On failure out keeps its old value, because the
// throw comes before the assignment, and why holds the library's message; on success why is
// untouched.
bool ParseJsonText(std::string_view text, json& out, std::string& why) {
    try {
        out = json::parse(text.begin(), text.end());
        return true;
    } catch (const json::exception& e) {
        why = e.what();
        return false;
    }
}

// Document order: by group, then parent, then sibling. Groups and parents with no objects add
// nothing.
std::vector<ObjectRef> LevelAsset::AllObjects() const {
    std::vector<ObjectRef> refs;
    for (size_t g = 0; g < areas.size(); ++g)
        for (size_t p = 0; p < areas[g].parents.size(); ++p)
            for (size_t i = 0; i < areas[g].parents[p].objects.size(); ++i) refs.push_back({g, p, i});
    return refs;
}

// ref must come from this level, since the indices are not checked. The key is made from the
// area's name, the object's name and its sibling index, so renaming or reordering can change it.
std::string LevelAsset::TakenKey(ObjectRef ref) const {
    return savedkeys::Taken(areas[ref.group].name, Object(ref).name, static_cast<int>(ref.index));
}

// The inverse of Resolve: group "yard", parent "tree" and index 2 give "yard/tree/2". The indices
// are not checked here either.
std::string LevelAsset::ObjectPath(ObjectRef ref) const {
    return areas[ref.group].name + "/" + areas[ref.group].parents[ref.parent].name + "/" +
           std::to_string(ref.index);
}

// Appends to faults without clearing it, so a caller that reuses a list must empty it first. The
// level is returned even when faults were found, and it is complete only if none were added.
LevelAsset ReadLevel(const json& doc, std::vector<std::string>& faults) {
    LevelAsset level;
    Reader r(faults);
    if (!doc.is_object()) {
        r.Fault("the level must be a JSON object");
        return level;
    }
    // Cleared first so that the model's own default cannot pass for a version that the document
    // never stated.
    level.format = 0;
    r.Int(doc, "format", "", level.format, Need::Required);
    // A missing format was already noted by Int; the contains test avoids a second line about a
    // wrong version.
    if (doc.contains("format") && level.format != kLevelFormatVersion)
        r.Fault("format: expected " + std::to_string(kLevelFormatVersion) + ", found " +
                std::to_string(level.format));
    r.String(doc, "name", "", level.name, Need::Required);
    if (const json* world = r.Object(doc, "world", "", Need::Required)) {
        r.Vec2(*world, "size", "world", level.worldSize, Need::Required, kWorldSide);
        r.Color(*world, "background", "world", level.background, Need::Optional);
    }
    if (const json* info = r.Object(doc, "LevelInfo", "", Need::Required)) {
        r.String(*info, "gameMode", "LevelInfo", level.LevelInfo.gameMode, Need::Optional);
        r.Bool(*info, "ShowInfoPanel", "LevelInfo", level.LevelInfo.ShowInfoPanel, Need::Optional);
        r.String(*info, "LevelName", "LevelInfo", level.LevelInfo.LevelName, Need::Required);
        r.String(*info, "LevelDescription", "LevelInfo", level.LevelInfo.LevelDescription, Need::Optional);
    }
    ReadHolder(r, doc, level.AreaHolder);
    level.layers = ReadLayers(r, doc);
    level.areas = ReadAreas(r, doc);
    level.treasureBoxes = ReadExtras(r, doc, "treasureBoxes");
    level.apples = ReadExtras(r, doc, "apples");

    auto& boxes = level.AreaHolder.areaProps.areaColliders;
    // Faulty paths are reported and skipped, so findables can be shorter than AreaFindableObjects
    // and the two must not be matched by index. References are indices and not pointers, so they
    // survive moving or copying the level.
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (const std::string& path : boxes[i].AreaFindableObjects) {
            if (std::optional<ObjectRef> ref = Resolve(level, path))
                boxes[i].findables.push_back(*ref);
            else
                r.Fault("AreaHolder.areaProps.areaColliders[" + std::to_string(i) +
                        "].AreaWiseFindAbles: \"" + path + "\" names no hidden object");
        }
    }
    return level;
}

// All or nothing: a single fault discards the level, and only the earliest one in reading order is
// returned. Callers that need the full list use ReadLevel.
LevelParseResult ParseLevel(const json& doc) {
    std::vector<std::string> faults;
    LevelAsset level = ReadLevel(doc, faults);
    if (!faults.empty()) return LevelParseError{faults.front()};
    return level;
}

LevelParseResult ParseLevelText(std::string_view text) {
    json doc;
    // The prefix tells broken JSON syntax apart from a well-formed document that does not describe
    // a level.
    if (std::string why; !ParseJsonText(text, doc, why)) return LevelParseError{"not JSON: " + why};
    return ParseLevel(doc);
}

// Takes only '#' with six or eight hex digits; short forms such as "#fff" give nullopt.
std::optional<LevelColor> ParseLevelColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha starts at 255 because the six-digit form does not write it, which makes such colours
    // opaque.
    uint8_t v[4] = {0, 0, 0, 255};
    // Each step takes two digits: 7 characters give three steps and leave alpha alone, 9 give
    // four. "#ff8000" becomes 255, 8 * 16 + 0 = 128, 0 and alpha 255.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        v[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return LevelColor{v[0], v[1], v[2], v[3]};
}

// Writes text that ParseLevelColor reads back to the same colour, though not always as it was
// typed: "#FF8000FF" comes out as "#ff8000".
std::string FormatLevelColor(LevelColor c) {
    static const char* digits = "0123456789abcdef";
    std::string s = "#";
    auto put = [&](uint8_t b) {
        // High four bits first, then the low four: 128 gives digits 8 and 0.
        s += digits[b >> 4];
        s += digits[b & 15];
    };
    put(c.r);
    put(c.g);
    put(c.b);
    // Full alpha is left out, since the parser assumes it for the short form.
    if (c.a != 255) put(c.a);
    return s;
}

}  // namespace trove
