/*
 * Turns a LevelAsset into one JSON string by plain concatenation. WriteLevel walks the model from
 * top to bottom and hands art items, hidden objects and reveals to ArtItemText, ObjectText and
 * RevealText, which each return one complete object without a trailing comma or newline; the
 * caller adds the indent and separator around it. The small helpers at the top turn single values
 * into JSON text, so whatever reaches the output has already been quoted or rounded. No state is
 * kept between calls and no file is opened here; the caller gets the text and decides where it
 * goes.
 */
#pragma once

// Writes a level model as the JSON text of assets/levels. Hand-made rather than a library dump so
// that the bytes never depend on a library version: fixed key order, numbers on a 0.01 grid with
// trailing zeros dropped, one art item or hidden object a line.

#include "Random.h"

#include "core/LevelAsset.h"

#include <string>

namespace levelgen {

// Rounds to whole hundredths first and then works on integers, so no float formatting or locale is
// involved. -0.5 becomes q = -50, a = 50 and prints "-0.5"; 1.05 becomes 105 and prints "1.05".
inline std::string Num(double v) {
    const long long q = RoundToInt(v * 100.0);
    const long long a = q < 0 ? -q : q;
    // The sign comes from the rounded q, not from v, so a tiny negative that rounds to zero prints
    // "0" and not "-0". It also has to be added by hand because a / 100 loses it for values
    // between -1 and 0.
    std::string s = (q < 0 ? "-" : "") + std::to_string(a / 100);
    const long long frac = a % 100;
    if (frac != 0) {
        s += '.';
        // The tens digit is written even when it is 0, since 1.05 needs it; only the last digit
        // may be dropped, as in 2.5 for 250 hundredths.
        s += static_cast<char>('0' + frac / 10);
        if (frac % 10 != 0) s += static_cast<char>('0' + frac % 10);
    }
    return s;
}

// Quotes a string for JSON. Multi-byte UTF-8 characters pass through intact, because none of their
// bytes can equal a quote or a backslash.
inline std::string Str(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

inline std::string Vec(glm::vec2 v) {
    return "[" + Num(v.x) + ", " + Num(v.y) + "]";
}
inline std::string Bool(bool b) {
    return b ? "true" : "false";
}
inline std::string Col(trove::LevelColor c) {
    return Str(trove::FormatLevelColor(c));
}

// Builds the object through one local helper, so each case lists only its own keys. Optional keys
// are left out when they hold their neutral value, which means a reader has to fill in the same
// neutral value when a key is absent.
inline std::string ArtItemText(const trove::ArtItemAsset& it) {
    using trove::ArtKind;
    std::string s = "{";
    // Expects value to be finished JSON text, so strings must go through Str or Col first. The
    // opening brace makes s one character long, and anything longer means a field is already there
    // and a comma is due.
    auto field = [&](const char* key, const std::string& value) {
        if (s.size() > 1) s += ", ";
        s += Str(key) + ": " + value;
    };
    switch (it.kind) {
        case ArtKind::Gradient:
            field("type", Str("gradient"));
            field("center", Vec(it.center));
            field("size", Vec(it.size));
            field("top", Col(it.fill));
            // A gradient always gets both colours: without a second one, bottom repeats top and
            // the area comes out flat.
            field("bottom", Col(it.fill2.value_or(it.fill)));
            break;
        case ArtKind::Rect:
        case ArtKind::Ellipse:
            field("type", Str(it.kind == ArtKind::Rect ? "rect" : "ellipse"));
            field("center", Vec(it.center));
            field("size", Vec(it.size));
            if (it.rotation != 0.f) field("rotation", Num(it.rotation));
            if (it.kind == ArtKind::Rect && it.radius != 0.f) field("radius", Num(it.radius));
            if (it.kind == ArtKind::Ellipse && it.soft > 0.f) field("soft", Num(it.soft));
            break;
        case ArtKind::Polygon:
        case ArtKind::Path: {
            field("type", Str(it.kind == ArtKind::Polygon ? "polygon" : "path"));
            std::string pts = "[";
            // The separator goes before each point except the first, so an empty list gives "[]"
            // and no comma is left at the end.
            for (size_t i = 0; i < it.points.size(); ++i) pts += (i ? ", " : "") + Vec(it.points[i]);
            field("points", pts + "]");
            if (it.kind == ArtKind::Path) field("width", Num(it.width));
            break;
        }
        case ArtKind::Glyph:
            field("type", Str("glyph"));
            field("emoji", Str(it.emoji));
            field("position", Vec(it.center));
            field("scale", Num(it.scale));
            if (it.rotation != 0.f) field("rotation", Num(it.rotation));
            if (it.flipX) field("flipX", "true");
            if (it.tint != trove::LevelColor{}) field("tint", Col(it.tint));
            break;
    }
    // Gradients have written their colours as top and bottom, and glyphs carry a tint instead, so
    // the shared fill and border keys are for the other kinds only.
    if (it.kind != ArtKind::Gradient && it.kind != ArtKind::Glyph) {
        field("fill", Col(it.fill));
        // A path is written with a single colour even when fill2 is set.
        if (it.fill2 && it.kind != ArtKind::Path) field("fill2", Col(*it.fill2));
        // borderColor means nothing without a border, so the two keys appear together or not at
        // all.
        if (it.border > 0.f) {
            field("border", Num(it.border));
            field("borderColor", Col(it.borderColor));
        }
    }
    return s + "}";
}

// The keys up to tag are written for every object; flipX, sortingOrder and frames follow only when
// they differ from the default or are not empty.
inline std::string ObjectText(const trove::HiddenObjectAsset& o) {
    std::string s = "{\"name\": " + Str(o.name) + ", \"sprite\": " + Str(o.sprite) +
                    ", \"position\": " + Vec(o.position) + ", \"scale\": " + Num(o.scale) +
                    ", \"rotation\": " + Num(o.rotation) + ", \"IsFindAble\": " + Bool(o.IsFindAble) +
                    ", \"tag\": " + Str(o.tag);
    if (o.flipX) s += ", \"flipX\": true";
    if (o.sortingOrder != trove::kHiddenObjectSortingOrder)
        s += ", \"sortingOrder\": " + std::to_string(o.sortingOrder);
    if (!o.frames.empty()) {
        s += ", \"frames\": [";
        for (size_t i = 0; i < o.frames.size(); ++i) s += (i ? ", " : "") + Str(o.frames[i]);
        s += "]";
    }
    return s + "}";
}

// pad is the indentation of the line the reveal starts on. Puff rows go two spaces deeper and the
// closing bracket returns to pad, so the caller must pass the same indent it wrote itself.
inline std::string RevealText(const trove::RevealAsset& r, const std::string& pad) {
    std::string s = "{\"type\": " + Str(r.kind == trove::RevealKind::Clouds ? "clouds" : "cover") +
                    ", \"center\": " + Vec(r.center) + ", \"size\": " + Vec(r.size) +
                    ", \"drift\": " + Vec(r.drift) + ", \"duration\": " + Num(r.duration) +
                    ", \"color\": " + Col(r.color);
    if (r.kind == trove::RevealKind::Clouds) {
        s += ", \"puffs\": [";
        for (size_t i = 0; i < r.puffs.size(); ++i) {
            // Starts a new row before every eighth puff: ten puffs give one row of eight and one
            // of two.
            if (i % 8 == 0) s += "\n" + pad + "  ";
            s += "[" + Num(r.puffs[i].center.x) + ", " + Num(r.puffs[i].center.y) + ", " +
                 Num(r.puffs[i].radius) + "]";
            // The last puff of a full row gets a bare comma, because the line break that follows
            // would otherwise leave a trailing space.
            if (i + 1 < r.puffs.size()) s += i % 8 == 7 ? "," : ", ";
        }
        s += "\n" + pad + "]";
    }
    return s + "}";
}

// Assembles the whole document. Lists are closed with a comma only while i + 1 < size, which also
// holds up for empty lists, where size - 1 would wrap around.
inline std::string WriteLevel(const trove::LevelAsset& level) {
    const trove::AreaHolderAsset& h = level.AreaHolder;
    const trove::AreaPropsAsset& p = h.areaProps;
    std::string s = "{\n";
    s += "  \"format\": " + std::to_string(level.format) + ",\n";
    s += "  \"name\": " + Str(level.name) + ",\n";
    s += "  \"world\": {\"size\": " + Vec(level.worldSize) + ", \"background\": " + Col(level.background) +
         "},\n";
    s += "  \"LevelInfo\": {\"gameMode\": " + Str(level.LevelInfo.gameMode) +
         ", \"ShowInfoPanel\": " + Bool(level.LevelInfo.ShowInfoPanel) +
         ", \"LevelName\": " + Str(level.LevelInfo.LevelName) +
         ", \"LevelDescription\": " + Str(level.LevelInfo.LevelDescription) + "},\n";
    s += "  \"AreaHolder\": {\n";
    s += "    \"isRelaxingLevel\": " + Bool(h.isRelaxingLevel) + ",\n";
    s += "    \"minCamValue\": " + Num(h.minCamValue) + ",\n";
    s += "    \"maxCamValue\": " + Num(h.maxCamValue) + ",\n";
    s += "    \"Plane\": " + Str(h.Plane) + ",\n";
    s += "    \"MagnifyingCircle\": {\"name\": " + Str(h.MagnifyingCircle.name) +
         ", \"radius\": " + Num(h.MagnifyingCircle.radius) + ", \"width\": " + Num(h.MagnifyingCircle.width) +
         ", \"color\": " + Col(h.MagnifyingCircle.color) + "},\n";
    s += "    \"TutorailBG\": {\"name\": " + Str(h.TutorailBG.name) +
         ", \"color\": " + Col(h.TutorailBG.color) + "},\n";
    s += "    \"tutorailmask\": {\"name\": " + Str(h.tutorailmask.name) +
         ", \"center\": " + Vec(h.tutorailmask.center) + ", \"radius\": " + Num(h.tutorailmask.radius) +
         "},\n";
    s += "    \"areaProps\": {\n";
    s += "      \"isPopable\": " + Bool(p.isPopable) + ",\n";
    s += "      \"AreaPos\": [\n";
    for (size_t i = 0; i < p.AreaPos.size(); ++i)
        s += "        {\"name\": " + Str(p.AreaPos[i].name) +
             ", \"position\": " + Vec(p.AreaPos[i].position) + "}" +
             (i + 1 < p.AreaPos.size() ? ",\n" : "\n");
    s += "      ],\n";
    s += "      \"AreaObjNum\": [";
    for (size_t i = 0; i < p.AreaObjNum.size(); ++i) s += (i ? ", " : "") + std::to_string(p.AreaObjNum[i]);
    s += "],\n";
    s += "      \"areaColliders\": [\n";
    for (size_t i = 0; i < p.areaColliders.size(); ++i) {
        const trove::AreaColliderAsset& c = p.areaColliders[i];
        s += "        {\"name\": " + Str(c.name) + ", \"center\": " + Vec(c.center) +
             ", \"size\": " + Vec(c.size) + ",\n";
        // AreaWiseFindAbles is an extra object level in the text only; the model keeps
        // AreaFindableObjects directly on the collider.
        s += "         \"AreaWiseFindAbles\": {\"AreaFindableObjects\": [\n";
        for (size_t k = 0; k < c.AreaFindableObjects.size(); ++k)
            s += "           " + Str(c.AreaFindableObjects[k]) +
                 (k + 1 < c.AreaFindableObjects.size() ? ",\n" : "\n");
        s += "         ]},\n";
        // The nine spaces passed as pad match the nine written before the reveal key; change both
        // together.
        s += "         \"reveal\": " + RevealText(c.reveal, "         ") + "}" +
             (i + 1 < p.areaColliders.size() ? ",\n" : "\n");
    }
    // No newline or comma after this brace, because the optional showcase block below brings its
    // own leading comma.
    s += "      ]\n    }";
    if (h.showcase) {
        const trove::ShowcaseAsset& sc = *h.showcase;
        s += ",\n    \"showcase\": {\"delayInBetween\": " + Num(sc.delayInBetween) +
             ", \"durationOfEach\": " + Num(sc.durationOfEach) +
             ", \"animationEase\": " + Str(sc.animationEase) + ", \"objects\": [";
        for (size_t i = 0; i < sc.objects.size(); ++i) s += (i ? ", " : "") + Str(sc.objects[i]);
        s += "]}";
    }
    s += "\n  },\n";
    s += "  \"layers\": [\n";
    for (size_t l = 0; l < level.layers.size(); ++l) {
        const trove::ArtLayerAsset& layer = level.layers[l];
        s += "    {\"name\": " + Str(layer.name) +
             ", \"sortingOrder\": " + std::to_string(layer.sortingOrder) + ", \"items\": [\n";
        for (size_t i = 0; i < layer.items.size(); ++i)
            s += "      " + ArtItemText(layer.items[i]) + (i + 1 < layer.items.size() ? ",\n" : "\n");
        // The std::string wrapper is required: a literal plus the conditional would add two char
        // pointers, which does not compile.
        s += std::string("    ]}") + (l + 1 < level.layers.size() ? ",\n" : "\n");
    }
    s += "  ],\n";
    s += "  \"areas\": [\n";
    for (size_t g = 0; g < level.areas.size(); ++g) {
        const trove::AreaGroupAsset& group = level.areas[g];
        s += "    {\"name\": " + Str(group.name) + ", \"parents\": [\n";
        for (size_t q = 0; q < group.parents.size(); ++q) {
            const trove::ParentGroupAsset& parent = group.parents[q];
            s += "      {\"name\": " + Str(parent.name) + ", \"objects\": [\n";
            // One call, and so one line, for each hidden object, nested as area, parent, object.
            for (size_t i = 0; i < parent.objects.size(); ++i)
                s += "        " + ObjectText(parent.objects[i]) +
                     (i + 1 < parent.objects.size() ? ",\n" : "\n");
            s += std::string("      ]}") + (q + 1 < group.parents.size() ? ",\n" : "\n");
        }
        s += std::string("    ]}") + (g + 1 < level.areas.size() ? ",\n" : "\n");
    }
    // Left open without a comma for the same reason as areaProps: the lists after it may be
    // missing.
    s += "  ]";
    // Writes an optional top-level list with its comma in front. An empty list leaves no trace in
    // the text, so any mix of the two lists stays valid JSON.
    const auto extras = [&s](const char* key, const std::vector<trove::LevelExtraAsset>& list) {
        if (list.empty()) return;
        s += ",\n  \"" + std::string(key) + "\": [\n";
        for (size_t i = 0; i < list.size(); ++i)
            s += "    {\"name\": " + Str(list[i].name) + ", \"sprite\": " + Str(list[i].sprite) +
                 ", \"position\": " + Vec(list[i].position) + ", \"scale\": " + Num(list[i].scale) + "}" +
                 (i + 1 < list.size() ? ",\n" : "\n");
        s += "  ]";
    };
    extras("treasureBoxes", level.treasureBoxes);
    extras("apples", level.apples);
    s += "\n}\n";
    return s;
}

}  // namespace levelgen
