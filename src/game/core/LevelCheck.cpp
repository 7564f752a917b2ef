/*
 * Judges a level and returns one readable line per fault, with an empty list meaning none was
 * found. A file narrows step by step: its bytes become text, the text JSON, the JSON a LevelAsset,
 * and each entry point hands over to the next, so a caller can start at whichever form it holds. A
 * failure at one step ends the run there, because the later steps need what it should have
 * produced. The content checks sit in a short-lived Checker whose methods read the same level and
 * append to one shared fault list without stopping each other.
 */
#include "core/LevelCheck.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

namespace trove {

namespace {

// Compared byte for byte, so upper and lower case matter.
constexpr std::string_view kGameModes[] = {"Regular", "Premium", "CH_Special", "Ch_Hard"};
constexpr std::string_view kEases[] = {"Linear", "InQuad", "OutQuad", "InOutQuad", "InBack", "OutBack"};

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool DecodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    // On failure `out` keeps the codepoints decoded before the bad byte, so callers may use it
    // only after a true result.
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0, min = 0;
        // The lead byte gives the length, and `min` is the smallest codepoint that needs that
        // length. F0 9F 8D 8E is four bytes long and gathers to 0x1F34E, well above its min of
        // 0x10000.
        if (b0 < 0x80) {
            len = 1, cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4, cp = b0 & 0x07, min = 0x10000;
        } else {
            // A continuation byte (0x80 to 0xBF) cannot start a character, and no valid lead byte
            // is 0xF8 or higher.
            return false;
        }
        // Must come before the loop, which reads up to s[i + len - 1]; a character cut off at the
        // end of the text fails here.
        if (i + len > s.size()) return false;
        for (int k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // An overlong form shows only once the value is complete: C0 AF decodes to 0x2F, which is
        // below 0x80 and should have been one byte.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += len;
    }
    return true;
}

// Both ends of a range count. ASCII lies outside all of them, so a keycap emoji, which starts with
// a plain digit, is not accepted.
bool InEmojiBlock(char32_t c) {
    struct Range {
        char32_t lo, hi;
    };
    static constexpr Range kBlocks[] = {
        {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x203C, 0x203C},  {0x2049, 0x2049}, {0x2122, 0x2122},
        {0x2139, 0x2139}, {0x2194, 0x21AA}, {0x231A, 0x23FF},  {0x24C2, 0x24C2}, {0x25AA, 0x25FE},
        {0x2600, 0x27BF}, {0x2934, 0x2935}, {0x2B05, 0x2B55},  {0x3030, 0x3030}, {0x303D, 0x303D},
        {0x3297, 0x3297}, {0x3299, 0x3299}, {0x1F000, 0x1FAFF}};
    for (const Range& r : kBlocks)
        if (c >= r.lo && c <= r.hi) return true;
    return false;
}

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

std::string Point(glm::vec2 p) {
    return "(" + Num(p.x) + ", " + Num(p.y) + ")";
}

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// '/' separates the parts of an object path ("group/parent/sibling index"), so a name holding one
// would make the path ambiguous.
bool BadName(const std::string& s) {
    return s.empty() || s.find('/') != std::string::npos;
}

// Keeps references to the level and the options, so both must outlive it. Meant for a single Run,
// which moves the fault list out.
class Checker {
  public:
    Checker(const LevelAsset& level, const CheckOptions& options) : level_(level), options_(options) {}

    // The order here is only the order of the lines in the report; no check depends on the result
    // of another. The explicit move is needed because faults_ is a member, and returning it
    // plainly would copy it.
    std::vector<std::string> Run() {
        Names();
        PerAreaLists();
        Membership();
        Thresholds();
        Boxes();
        IconPool();
        Sprites();
        SavedKeys();
        Overlaps();
        Holder();
        Extras();
        Showcase();
        return std::move(faults_);
    }

  private:
    // Object() indexes without a bounds check, so `ref` must resolve. References from AllObjects
    // and from resolved findables are the ones passed here.
    std::string Describe(ObjectRef ref) const {
        return "hidden object " + Quote(level_.Object(ref).name) + " (" + level_.ObjectPath(ref) + ")";
    }

    // Group names must be unique because they begin both paths and saved keys. Object names may
    // repeat, as objects named alike share an icon, and may hold '/', as paths give an object by
    // its index.
    void Names() {
        std::set<std::string> groups;
        for (const AreaGroupAsset& g : level_.areas) {
            if (BadName(g.name))
                faults_.push_back("area group " + Quote(g.name) +
                                  ": names must be non-empty and free of '/'");
            if (!groups.insert(g.name).second)
                faults_.push_back("two area groups are named " + Quote(g.name));
            for (const ParentGroupAsset& p : g.parents)
                if (BadName(p.name))
                    faults_.push_back("parent " + Quote(p.name) + " in " + Quote(g.name) +
                                      ": names must be non-empty and free of '/'");
        }
        for (ObjectRef ref : level_.AllObjects()) {
            const HiddenObjectAsset& o = level_.Object(ref);
            if (o.name.empty()) faults_.push_back("hidden object " + level_.ObjectPath(ref) + " has no name");
            if (o.tag != kHiddenObjectTag && o.tag != kUntaggedTag)
                faults_.push_back(Describe(ref) + ": tag " + Quote(o.tag) + " is neither " +
                                  Quote(kHiddenObjectTag) + " nor " + Quote(kUntaggedTag));
            // Written as a negated comparison so that NaN, which fails every comparison, is
            // reported too. The other `!(x > 0)` tests in this class work the same way.
            if (!(o.scale > 0.f)) faults_.push_back(Describe(ref) + ": scale must be positive");
        }
    }

    // The three lists run parallel to the areas, entry i belonging to area i, so each needs
    // exactly one entry per area. With no areas at all the counts mean nothing, and that single
    // fault stands for them.
    void PerAreaLists() {
        const size_t n = level_.AreaCount();
        if (n == 0) {
            faults_.push_back("the level has no areas");
            return;
        }
        const AreaPropsAsset& props = level_.AreaHolder.areaProps;
        auto count = [&](const char* list, size_t have) {
            if (have != n)
                faults_.push_back("AreaHolder.areaProps." + std::string(list) + " has " +
                                  std::to_string(have) + (have == 1 ? " entry" : " entries") + " for " +
                                  std::to_string(n) + (n == 1 ? " area" : " areas"));
        };
        count("AreaPos", props.AreaPos.size());
        count("AreaObjNum", props.AreaObjNum.size());
        count("areaColliders", props.areaColliders.size());
    }

    // Each hidden object must be listed by exactly one area. The first pass records who lists
    // what, and the second looks for objects nobody listed.
    void Membership() {
        // The key is a vector of the three indices because ObjectRef defines equality but no
        // ordering, which a map needs.
        std::map<std::vector<size_t>, size_t> owner;
        const auto& boxes = level_.AreaHolder.areaProps.areaColliders;
        for (size_t a = 0; a < boxes.size(); ++a) {
            for (ObjectRef ref : boxes[a].findables) {
                auto [it, fresh] = owner.emplace(std::vector<size_t>{ref.group, ref.parent, ref.index}, a);
                // emplace leaves an existing entry alone, so later listings are reported against
                // the first one. An area that lists the same object twice is caught as well and
                // names itself on both sides.
                if (!fresh)
                    faults_.push_back(Describe(ref) + " is listed by areas " + std::to_string(it->second) +
                                      " and " + std::to_string(a));
            }
        }
        for (ObjectRef ref : level_.AllObjects())
            if (!owner.count({ref.group, ref.parent, ref.index}))
                faults_.push_back(Describe(ref) + " belongs to no area's AreaWiseFindAbles");
    }

    // The entries are running totals over the areas, not counts per area. With areas holding 3, 4
    // and 5 objects, entry 0 may be at most 3, entry 1 at most 7, and the last must be exactly 12;
    // {2, 8, 12} fails at entry 1.
    void Thresholds() {
        const auto& nums = level_.AreaHolder.areaProps.AreaObjNum;
        const auto& boxes = level_.AreaHolder.areaProps.areaColliders;
        size_t held = 0;
        for (size_t i = 0; i < nums.size(); ++i) {
            if (nums[i] < 0) faults_.push_back("AreaObjNum[" + std::to_string(i) + "] is negative");
            if (i > 0 && nums[i] < nums[i - 1])
                faults_.push_back("AreaObjNum decreases at entry " + std::to_string(i) + ": " +
                                  std::to_string(nums[i]) + " after " + std::to_string(nums[i - 1]));
            // Entries without a matching box are not compared here; PerAreaLists reports lists of
            // the wrong length.
            if (i < boxes.size()) {
                held += boxes[i].findables.size();
                // The cast keeps the comparison signed. Against a size_t, a negative entry would
                // turn into a huge number and be reported a second time as too large.
                if (nums[i] > static_cast<int>(held))
                    faults_.push_back("AreaObjNum[" + std::to_string(i) + "] is " + std::to_string(nums[i]) +
                                      " but areas 0 to " + std::to_string(i) + " hold only " +
                                      std::to_string(held) + " hidden objects");
            }
        }
        // Summed afresh because `held` stops early when AreaObjNum is shorter than the list of
        // boxes.
        size_t total = 0;
        for (const AreaColliderAsset& b : boxes) total += b.findables.size();
        if (!nums.empty() && nums.back() != static_cast<int>(total))
            faults_.push_back("AreaObjNum ends at " + std::to_string(nums.back()) + " but the areas hold " +
                              std::to_string(total) + " hidden objects");
    }

    // True when a circle of radius r fits wholly in the box; touching an edge still counts. In a
    // box of width 10 centred on 0, a circle at x = 4.5 fits with r = 0.5 (reaching 5.0) but not
    // with 0.6. With r = 0 it tests the bare point.
    static bool Inside(glm::vec2 center, glm::vec2 size, glm::vec2 p, float r) {
        const glm::vec2 lo = center - size * 0.5f, hi = center + size * 0.5f;
        return p.x - r >= lo.x && p.x + r <= hi.x && p.y - r >= lo.y && p.y + r <= hi.y;
    }

    void Boxes() {
        const AreaPropsAsset& props = level_.AreaHolder.areaProps;
        for (size_t a = 0; a < props.areaColliders.size(); ++a) {
            const AreaColliderAsset& box = props.areaColliders[a];
            const std::string area = "area " + std::to_string(a);
            if (!(box.size.x > 0.f && box.size.y > 0.f)) {
                faults_.push_back(area + "'s box " + Quote(box.name) + " has no extent");
                // Nothing fits a box without extent, so going on would add a fault for each of its
                // objects and hide the real cause.
                continue;
            }
            for (ObjectRef ref : box.findables) {
                const HiddenObjectAsset& o = level_.Object(ref);
                if (!Inside(box.center, box.size, o.position, o.TapRadius()))
                    faults_.push_back(Describe(ref) + " at " + Point(o.position) + " lies outside " + area +
                                      "'s box");
            }
            // The index test comes first because AreaPos may be shorter than the list of boxes.
            if (a < props.AreaPos.size() && !Inside(box.center, box.size, props.AreaPos[a].position, 0.f))
                faults_.push_back("AreaPos[" + std::to_string(a) + "] at " +
                                  Point(props.AreaPos[a].position) + " lies outside " + area + "'s box");
        }
    }

    // Counts distinct names, not objects: 45 objects under 38 names fit a pool of 40.
    void IconPool() {
        std::set<std::string> names;
        for (ObjectRef ref : level_.AllObjects()) names.insert(level_.Object(ref).name);
        if (names.size() > options_.iconPoolSize)
            faults_.push_back("the level has " + std::to_string(names.size()) +
                              " distinct hidden-object names; the icon list holds " +
                              std::to_string(options_.iconPoolSize));
    }

    // Gives at most one fault per sprite, since availability is asked only for something that is
    // an emoji. The callback is optional, and calling an empty std::function would throw, hence
    // the test before the call.
    void Sprite(const std::string& where, const std::string& sprite) {
        if (!IsEmojiSprite(sprite))
            faults_.push_back(where + ": sprite " + Quote(sprite) + " is not an emoji");
        else if (options_.spriteAvailable && !options_.spriteAvailable(sprite))
            faults_.push_back(where + ": sprite " + Quote(sprite) + " is not available");
    }

    void Sprites() {
        for (ObjectRef ref : level_.AllObjects()) {
            const HiddenObjectAsset& o = level_.Object(ref);
            Sprite(Describe(ref), o.sprite);
            for (const std::string& f : o.frames) Sprite(Describe(ref) + " frame", f);
            if (LooksLikeInterface(o.sprite))
                faults_.push_back(Describe(ref) + ": sprite " + Quote(o.sprite) +
                                  " looks like a control or reward of the game's interface");
        }
        for (size_t l = 0; l < level_.layers.size(); ++l) {
            const auto& items = level_.layers[l].items;
            // Only glyph items draw from `emoji`; for the other kinds the field stays unused and
            // may be empty.
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].kind == ArtKind::Glyph)
                    Sprite("layers[" + std::to_string(l) + "].items[" + std::to_string(i) + "]",
                           items[i].emoji);
        }
    }

    // A key joins group name, object name and sibling index but leaves out the parent, so equal
    // names at equal positions under two parents of one group collide. So do "Cup1" at index 2 and
    // "Cup" at index 12, both ending in "Cup12_IsTaken". Two objects with one key would share one
    // found state.
    void SavedKeys() {
        std::map<std::string, ObjectRef> seen;
        for (ObjectRef ref : level_.AllObjects()) {
            // Only findable objects keep their found state across runs, so the others cannot
            // clash.
            if (!level_.Object(ref).IsFindAble) continue;
            auto [it, fresh] = seen.emplace(level_.TakenKey(ref), ref);
            if (!fresh)
                faults_.push_back("hidden objects " + level_.ObjectPath(it->second) + " and " +
                                  level_.ObjectPath(ref) + " share the saved key " + Quote(it->first));
        }
    }

    // Compares each pair once, so the work grows with the square of the object count: 100 objects
    // make 4950 pairs.
    void Overlaps() {
        const std::vector<ObjectRef> all = level_.AllObjects();
        for (size_t i = 0; i < all.size(); ++i) {
            const HiddenObjectAsset& a = level_.Object(all[i]);
            for (size_t j = i + 1; j < all.size(); ++j) {
                const HiddenObjectAsset& b = level_.Object(all[j]);
                const glm::vec2 d = a.position - b.position;
                const float need = a.TapRadius() + b.TapRadius();
                // Squared lengths spare a root until there is a message to write, and the strict
                // comparison lets circles touch. Scales 1 and 2 need 0.5 + 1.0 = 1.5: centres 1.5
                // apart pass, while 1.2 apart (1.44 < 2.25) are reported.
                if (d.x * d.x + d.y * d.y < need * need)
                    faults_.push_back(Describe(all[i]) + " and " + Describe(all[j]) + " overlap: centres " +
                                      Num(std::sqrt(d.x * d.x + d.y * d.y)) +
                                      " apart, their tap circles need " + Num(need));
            }
        }
    }

    void Holder() {
        const AreaHolderAsset& h = level_.AreaHolder;
        // Equal limits pass, which pins the camera to one size.
        if (!(h.minCamValue > 0.f) || h.maxCamValue < h.minCamValue)
            faults_.push_back("camera limits minCamValue " + Num(h.minCamValue) + " and maxCamValue " +
                              Num(h.maxCamValue) + " do not make a range");
        bool planeFound = false;
        for (const ArtLayerAsset& l : level_.layers) planeFound = planeFound || l.name == h.Plane;
        if (!planeFound) faults_.push_back("AreaHolder.Plane: no art layer is named " + Quote(h.Plane));
        bool knownMode = false;
        for (std::string_view m : kGameModes) knownMode = knownMode || m == level_.LevelInfo.gameMode;
        if (!knownMode)
            faults_.push_back("LevelInfo.gameMode: unknown mode " + Quote(level_.LevelInfo.gameMode));
        // The first-level tutorial waits for a find before it tags anything, so a regular level
        // (any of them may come first in the order) needs an object of area 0 tagged by authoring.
        const auto& boxes = h.areaProps.areaColliders;
        // Without boxes there is no area 0 to look into, and PerAreaLists has already reported
        // that.
        if (level_.LevelInfo.gameMode == "Regular" && !boxes.empty()) {
            bool tagged = false;
            for (ObjectRef ref : boxes[0].findables)
                tagged = tagged || level_.Object(ref).tag == kHiddenObjectTag;
            if (!tagged)
                faults_.push_back("no hidden object of area 0 is tagged " + Quote(kHiddenObjectTag) +
                                  ", so the first-level tutorial could never be passed");
        }
    }

    // Treasure boxes and apples: inside the scene, and clear of the hidden objects, whose taps
    // their colliders would otherwise take.
    void Extras() {
        const glm::vec2 half = level_.worldSize * 0.5f;
        // Shared by both calls of `check` below, so a treasure box and an apple may not have the
        // same name either.
        std::set<std::string> names;
        const auto check = [&](const std::vector<LevelExtraAsset>& list, const char* kind) {
            for (size_t i = 0; i < list.size(); ++i) {
                const LevelExtraAsset& e = list[i];
                const std::string where = std::string(kind) + "[" + std::to_string(i) + "] " + Quote(e.name);
                if (BadName(e.name)) faults_.push_back(where + ": names must be non-empty and free of '/'");
                if (!names.insert(e.name).second)
                    faults_.push_back(where + ": another treasure box or apple has that name");
                if (!(e.scale > 0.f)) faults_.push_back(where + ": scale must be positive");
                Sprite(where, e.sprite);
                // The world is centred on the origin and the whole tap circle must fit. In a world
                // 40 wide, an extra of scale 1 at x = 19.8 reaches 20.3 and is reported.
                if (!Inside({0.f, 0.f}, half * 2.f, e.position, e.TapRadius()))
                    faults_.push_back(where + " at " + Point(e.position) + " lies outside the world");
                // Extras are measured against hidden objects only, not against each other.
                for (ObjectRef ref : level_.AllObjects()) {
                    const HiddenObjectAsset& o = level_.Object(ref);
                    const glm::vec2 d = o.position - e.position;
                    const float need = o.TapRadius() + e.TapRadius();
                    if (d.x * d.x + d.y * d.y < need * need)
                        faults_.push_back(where + " overlaps " + Describe(ref));
                }
            }
        };
        check(level_.treasureBoxes, "treasureBoxes");
        check(level_.apples, "apples");
    }

    void Showcase() {
        const AreaHolderAsset& h = level_.AreaHolder;
        // The showcase is optional, and a level without one has nothing to check here.
        if (!h.showcase) return;
        const ShowcaseAsset& s = *h.showcase;
        const std::string at = "AreaHolder.showcase";
        if (!h.isRelaxingLevel) faults_.push_back(at + ": only a relaxing level plays its showcase");
        if (s.objects.empty()) faults_.push_back(at + ".objects: the showcase has nothing to show");
        for (size_t i = 0; i < s.objects.size(); ++i)
            Sprite(at + ".objects[" + std::to_string(i) + "]", s.objects[i]);
        // A delay of zero is allowed and starts all the bounces together; a duration of zero is
        // not.
        if (!(s.delayInBetween >= 0.f)) faults_.push_back(at + ".delayInBetween must not be negative");
        if (!(s.durationOfEach > 0.f)) faults_.push_back(at + ".durationOfEach must be positive");
        bool knownEase = false;
        for (std::string_view e : kEases) knownEase = knownEase || e == s.animationEase;
        if (!knownEase) faults_.push_back(at + ".animationEase: unknown ease " + Quote(s.animationEase));
    }

    const LevelAsset& level_;
    const CheckOptions& options_;
    std::vector<std::string> faults_;
};

}  // namespace

bool LooksLikeInterface(std::string_view sprite) {
    // Entries must be written without a trailing variation selector, because it is stripped from
    // the sprite alone before comparing.
    static constexpr std::string_view kInterface[] = {
        "🪙", "🧭", "🔍",    "🔎", "⏱", "⏲", "⏰", "⌛", "⏳", "⌚", "💎", "⭐", "🌟", "🎁", "🔒", "🔓", "🏆",
        "🏅", "🥇", "🎟", "🎫", "💰", "🕐", "🕑", "🕒", "🕓", "🕔", "🕕", "🕖", "🕗", "🕘", "🕙", "🕚", "🕛"};
    // A variation selector after the emoji changes nothing of what it shows.
    if (sprite.size() >= 3 && sprite.substr(sprite.size() - 3) == "\xEF\xB8\x8F") sprite.remove_suffix(3);
    // Compares the whole string, so a longer sequence that merely begins with one of these emoji
    // does not match.
    for (std::string_view e : kInterface)
        if (sprite == e) return true;
    return false;
}

bool IsEmojiSprite(std::string_view utf8) {
    std::vector<char32_t> cps;
    // The order matters: a non-empty text that decodes has at least one codepoint, which is what
    // makes front() valid. Codepoints after the first only have to be well-formed.
    return !utf8.empty() && DecodeUtf8(utf8, cps) && InEmojiBlock(cps.front());
}

std::vector<std::string> CheckLevelAsset(const LevelAsset& level, const CheckOptions& options) {
    // The Checker lives until the end of this statement, so its references to the arguments stay
    // valid throughout Run. The findables must already resolve, since they are used as indices
    // unchecked.
    return Checker(level, options).Run();
}

std::vector<std::string> CheckLevel(const nlohmann::json& doc, const CheckOptions& options) {
    // Because the two stages never report together, mending the structure can bring up content
    // faults on the next run.
    std::vector<std::string> faults;
    LevelAsset level = ReadLevel(doc, faults);
    // The content checks would only repeat what a broken structure already says.
    if (!faults.empty()) return faults;
    return CheckLevelAsset(level, options);
}

std::vector<std::string> CheckLevelText(std::string_view text, const CheckOptions& options) {
    nlohmann::json doc;
    if (std::string why; !ParseJsonText(text, doc, why)) return {"not JSON: " + why};
    return CheckLevel(doc, options);
}

std::vector<std::string> CheckLevelFile(const std::filesystem::path& file, const CheckOptions& options) {
    std::vector<std::string> faults;
    std::error_code ec;
    // The overload with an error code does not throw. It follows symbolic links, so a link to a
    // plain file is accepted. A missing file passes the test below and is reported when the open
    // fails.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    std::ifstream in;
    // A device or a pipe may never end (/dev/zero), so only plain files are read, and never past
    // what a level can be (a file may still grow while it is read).
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        faults.push_back("not a regular file");
    } else if (in.open(file, std::ios::binary); !in) {
        faults.push_back("cannot read the file");
    } else {
        // One byte above the limit tells a full-sized file from one that is too long: 4194304
        // bytes are accepted, while reading 4194305 proves there is more.
        std::string text(kLevelFileMaxBytes + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A shorter file ends the read early and sets the stream's fail state, which is expected
        // here; gcount gives the bytes that really arrived.
        text.resize(static_cast<size_t>(in.gcount()));
        if (text.size() > kLevelFileMaxBytes)
            faults.push_back("larger than " + std::to_string(kLevelFileMaxBytes) +
                             " bytes, more than a level can be");
        else
            faults = CheckLevelText(text, options);
    }
    // Applied after all branches, so read failures and level faults alike carry the path. A file
    // without faults yields no lines.
    for (std::string& line : faults) line = file.string() + ": " + line;
    return faults;
}

}  // namespace trove
