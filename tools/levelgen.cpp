// levelgen OUTDIR [--set regular|challenge|word|all]
//
// Writes the level files of assets/levels from the themes below. The output depends only on the
// themes and their seeds: running it again reproduces the shipped files byte for byte.

#include "levelgen/LevelWriter.h"
#include "levelgen/PlacesIndoor.h"
#include "levelgen/PlacesOutdoor.h"

#include "core/LevelCheck.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using levelgen::Layout;
using levelgen::Mood;
using levelgen::Theme;
using trove::RevealKind;

// The regular levels (withCloudsLevelsPath, editor indices 0 to 5) and the variants that the
// alternative path list (withCloudsLevelsPath_oldFirstLevel) serves for editor indices 0 to 3.
std::vector<Theme> RegularThemes() {
    auto t = [](std::string file, std::string level, std::string kind, uint64_t seed, std::vector<int> counts,
                int kinds, std::string description) {
        Theme th;
        th.file = std::move(file);
        th.level = std::move(level);
        th.kind = std::move(kind);
        th.seed = seed;
        th.counts = std::move(counts);
        th.kinds = kinds;
        th.description = std::move(description);
        return th;
    };
    std::vector<Theme> themes = {
        t("CityBeach", "CityBeach", "beach", 1101, {24, 18, 20, 18}, 26,
          "A sunny city beach below the skyline."),
        t("Island", "Island", "island", 1202, {20, 13, 13, 13, 13}, 26,
          "A green island with a smoking volcano."),
        t("MiceWorld", "MiceWorld", "mice", 1303, {22, 20, 20}, 22, "The busy pantry where the mice live."),
        t("CutiePie", "CutiePie", "sweets", 1404, {20, 16, 16, 16}, 24, "A pastel sweet shop full of cakes."),
        t("CityPark", "CityPark", "park", 1505, {22, 17, 17, 17, 17}, 30,
          "A leafy park with a pond and a fountain."),
        t("Room", "Room", "room", 1606, {22, 18, 18, 18}, 28,
          "A cosy home: living room, kitchen, bedroom, study."),
    };
    themes[1].layout = Layout::CentreOut;
    std::vector<Theme> old = {
        t("CityBeach_oldFirstLevel", "CityBeach", "beach", 2101, {26, 24, 22}, 24,
          "The city beach at sunset."),
        t("Island_oldFirstLevel", "Island", "island", 2202, {22, 19, 19}, 22,
          "The island in the evening light."),
        t("MiceWorld_oldFirstLevel", "MiceWorld", "mice", 2303, {18, 16, 16, 16}, 24,
          "The mice's pantry at dusk."),
        t("CutiePie_oldFirstLevel", "CutiePie", "sweets", 2404, {20, 17, 17}, 20,
          "The sweet shop at closing time."),
    };
    for (Theme& th : old) {
        th.reveal = RevealKind::Cover;
        th.mood = Mood::Sunset;
        if (th.kind == "island") th.layout = Layout::CentreOut;
        themes.push_back(std::move(th));
    }
    // A few extras: the first level's box shows once its chest tutorial has run; apples grow
    // where there are trees; the home is the relaxing level, closing with its showcase.
    auto extras = [&themes](const std::string& file, int boxes, int apples) {
        for (Theme& th : themes)
            if (th.file == file) th.treasureBoxes = boxes, th.apples = apples;
    };
    extras("CityBeach_oldFirstLevel", 1, 0);
    extras("MiceWorld_oldFirstLevel", 1, 1);
    extras("Island", 1, 1);
    extras("CityPark", 1, 2);
    extras("Room", 1, 0);
    for (Theme& th : themes) th.relaxing = th.file == "Room";
    // The tutorial's object on the level a new player starts with: round, plain and easy to name.
    for (Theme& th : themes)
        if (th.file == "CityBeach_oldFirstLevel") th.tutorialKind = "Volleyball";
    // The first level is kept easy; the others grow harder in the order they are played.
    const std::pair<const char*, double> depth[] = {{"CityBeach", 0.0}, {"CityPark", 0.4}, {"MiceWorld", 0.5},
                                                    {"Island", 0.55},   {"CutiePie", 0.8}, {"Room", 0.85}};
    for (Theme& th : themes)
        for (const auto& [level, d] : depth)
            if (th.level == level) th.depth = d;
    return themes;
}

// Special levels show no list, so each hides one set a player can name without one; the info
// panel says what it is and how many (the description, written from the count here). Each set is
// one the place's decor does not belong to, beyond the set's own kinds, which decor never shows.
struct HiddenSet {
    const char* description;  // "{count}" stands for the number of objects
    std::vector<const char*> kinds;
};

std::vector<HiddenSet> SpecialSets() {
    return {
        {"Find {count} balls on the beach before the sun goes down.",
         {"Volleyball", "Soccer Ball", "Basketball", "Baseball", "Tennis Ball"}},
        {"Pick {count} flowers on the island before the volcano wakes up.",
         {"Blossom", "Hibiscus", "Sunflower", "Tulip", "Rose", "Daisy"}},
        {"Find {count} vegetables in the pantry before the cat comes back.",
         {"Carrot", "Corn", "Eggplant", "Mushroom", "Potato", "Broccoli", "Onion", "Garlic", "Cucumber"}},
        {"The baker needs fruit: find {count} pieces of fruit before the shop opens.",
         {"Strawberry", "Cherries", "Lemon", "Peach", "Kiwi", "Grapes", "Orange", "Banana", "Pear"}},
        {"Find {count} bugs in the park before the gates close.",
         {"Ladybug", "Bee", "Butterfly", "Cricket", "Ant", "Beetle", "Caterpillar"}},
        {"Put away {count} things to wear before the guests arrive.",
         {"T-Shirt", "Jeans", "Dress", "Sock", "Sneaker", "Cap", "Scarf", "Glove", "Boot", "Sun Hat"}},
    };
}

void HideSet(Theme& theme, const HiddenSet& set) {
    int count = 0;
    for (int c : theme.counts) count += c;
    std::string text = set.description;
    const std::string mark = "{count}";
    text.replace(text.find(mark), mark.size(), std::to_string(count));
    theme.description = std::move(text);
    theme.hides = set.kinds;
    theme.kinds = static_cast<int>(set.kinds.size());
}

// Challenge levels play area 0 only, so they have one area. Hard levels are crowded scenes with
// many kinds to tell apart; special levels are timed, smaller and burst what is found, growing a
// little with each level.
std::vector<Theme> ChallengeThemes() {
    struct Challenge {
        const char* kind;
        const char* level;
        const char* description;
        int count;
        int kinds;
    };
    const Challenge hard[] = {
        {"beach", "Shell Seeker", "Every shell and toy the tide left on a crowded beach.", 30, 15},
        {"island", "Castaway's Cache", "A castaway hid his things all over the island.", 30, 16},
        {"mice", "Mouse Hole Mystery", "The mice have hoarded half the kitchen in their pantry.", 32, 16},
        {"sweets", "Bakery Riddle", "Odd things have slipped in among the cakes.", 32, 17},
        {"park", "Fountain Secrets", "Lost things lie all around the busy park.", 34, 18},
        {"room", "Clutter Chaos", "A messy home where everything is somewhere.", 34, 18},
    };
    struct Special {
        const char* kind;
        const char* level;
        int count;
        double depth = 0.5;  // how far things are tucked away: the home shows its things more openly
    };
    const Special special[] = {
        {"beach", "Sunny Sprint", 15}, {"island", "Volcano Dash", 16}, {"mice", "Pantry Panic", 18},
        {"sweets", "Sugar Rush", 18},  {"park", "Park Run", 20},       {"room", "Tidy-Up Race", 22, 0.7},
    };
    const std::vector<HiddenSet> sets = SpecialSets();
    std::vector<Theme> themes;
    for (int i = 0; i < 6; ++i) {
        Theme h;
        h.file = "Hard_" + std::to_string(i + 1);
        h.level = hard[i].level;
        h.kind = hard[i].kind;
        h.seed = 3000 + static_cast<uint64_t>(i);
        h.counts = {hard[i].count};
        h.kinds = hard[i].kinds;
        h.gameMode = "Ch_Hard";
        h.mood = i % 2 == 1 ? Mood::Sunset : Mood::Day;
        h.depth = 1.0;
        h.description = hard[i].description;
        themes.push_back(h);
        Theme sp;
        sp.file = "Timed_" + std::to_string(i + 1);
        sp.level = special[i].level;
        sp.kind = special[i].kind;
        sp.seed = 4000 + static_cast<uint64_t>(i);
        sp.counts = {special[i].count};
        sp.gameMode = "CH_Special";
        sp.popable = true;
        sp.mood = i % 2 == 0 ? Mood::Sunset : Mood::Day;
        sp.depth = special[i].depth;
        HideSet(sp, sets[static_cast<size_t>(i)]);
        themes.push_back(sp);
    }
    return themes;
}

// Word levels name what to find in writing, so a name must point at its picture and at nothing
// else the scene shows: no family word that decor or another kind also fits ("Bird" beside the
// ducks, "Candy" beside the lollipops, "Apple" beside a green one), nothing that reads like the
// interface's own coins, gems, timer, compass, chest, trophy or padlock, and no picture that few
// players would call by its name (the little oil lamp, the amphora).
std::vector<const char*> NotForWords() {
    return {"Bird",           "Fish",       "Fallen Leaf", "Maple Leaf", "Candy",  "Cake",        "Ice Cream",
            "Star",           "Clock",      "Alarm Clock", "Hourglass",  "Coin",   "Money Bag",   "Compass",
            "Gift",           "Lock",       "Jar",         "Tea",        "Bread",  "Green Apple", "Melon",
            "Mouse",          "Kitten",     "Puppy",       "Bunny",      "Chick",  "Cutlery",     "Oil Lamp",
            "Graduation Cap", "Set Square", "Amphora",     "Gem",        "Trophy", "Purse",       "Watch",
            "Ticket"};
}

// The word levels (the word manager's lists, word level numbers 9 up): shorter three-area scenes
// in each setting; every third one is a relaxing level that opens its areas by itself.
std::vector<Theme> WordThemes() {
    struct Word {
        const char* kind;
        const char* level;  // also the word card's title
        const char* description;
    };
    const Word words[] = {
        {"park", "Picnic", "A picnic on the lawn by the pond."},
        {"room", "Nursery", "A toy chest tipped over in the nursery."},
        {"beach", "Low Tide", "Shells and sandcastles at low tide."},
        {"sweets", "Bakery", "A bakery window before the morning rush."},
        {"island", "Lagoon", "A palm grove on a sleepy lagoon."},
        {"mice", "Harvest", "The mice's harvest feast in the cellar."},
    };
    std::vector<Theme> themes;
    for (int i = 0; i < 6; ++i) {
        Theme w;
        w.file = "Word_" + std::to_string(i + 1);
        w.level = words[i].level;
        w.kind = words[i].kind;
        w.seed = 5000 + static_cast<uint64_t>(i);
        w.counts = {16, 14, 14};
        w.kinds = 16;
        w.relaxing = i % 3 == 2;
        w.depth = 0.45;
        w.mood = i % 2 == 1 ? Mood::Sunset : Mood::Day;
        w.description = words[i].description;
        w.avoid = NotForWords();
        themes.push_back(w);
    }
    return themes;
}

void BuildKind(levelgen::Scene& s) {
    const std::string& k = s.theme.kind;
    if (k == "beach") return levelgen::BuildBeach(s);
    if (k == "island") return levelgen::BuildIsland(s);
    if (k == "mice") return levelgen::BuildMice(s);
    if (k == "sweets") return levelgen::BuildSweets(s);
    if (k == "park") return levelgen::BuildPark(s);
    if (k == "room") return levelgen::BuildRoom(s);
    levelgen::Fail(s.theme.file + ": unknown kind " + k);
}

bool AllInFont(const trove::LevelAsset& level, std::string& bad) {
    auto ok = [&](const std::string& e) {
        if (levelgen::SingleEmojiInFont(e)) return true;
        bad = e;
        return false;
    };
    for (const trove::ArtLayerAsset& l : level.layers)
        for (const trove::ArtItemAsset& it : l.items)
            if (it.kind == trove::ArtKind::Glyph && !ok(it.emoji)) return false;
    for (trove::ObjectRef ref : level.AllObjects()) {
        const trove::HiddenObjectAsset& o = level.Object(ref);
        if (!ok(o.sprite)) return false;
        for (const std::string& f : o.frames)
            if (!ok(f)) return false;
    }
    for (const auto* extras : {&level.treasureBoxes, &level.apples})
        for (const trove::LevelExtraAsset& e : *extras)
            if (!ok(e.sprite)) return false;
    if (level.AreaHolder.showcase)
        for (const std::string& e : level.AreaHolder.showcase->objects)
            if (!ok(e)) return false;
    return true;
}

bool Emit(const Theme& theme, const std::filesystem::path& dir) {
    levelgen::Scene scene(theme);
    BuildKind(scene);
    const trove::LevelAsset level = scene.Build();
    const std::string text = levelgen::WriteLevel(level);
    // What we write must read back as a level that passes every check.
    const trove::LevelParseResult parsed = trove::ParseLevelText(text);
    if (!parsed) {
        std::cerr << "levelgen: " << theme.file << ": " << parsed.error() << "\n";
        return false;
    }
    std::vector<std::string> faults = trove::CheckLevelAsset(parsed.value());
    if (std::string bad; !AllInFont(parsed.value(), bad))
        faults.push_back("emoji " + bad + " is not in the font");
    for (const std::string& f : faults) std::cerr << "levelgen: " << theme.file << ": " << f << "\n";
    if (!faults.empty()) return false;
    const std::filesystem::path file = dir / (theme.file + ".json");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::cerr << "levelgen: cannot write " << file << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string set = "regular";
    std::filesystem::path dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--set" && i + 1 < argc)
            set = argv[++i];
        else if (dir.empty() && arg.rfind("--", 0) != 0)
            dir = arg;
        else
            dir.clear(), i = argc;
    }
    if (dir.empty() || (set != "regular" && set != "challenge" && set != "word" && set != "all")) {
        std::cerr << "usage: levelgen OUTDIR [--set regular|challenge|word|all]\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<Theme> themes;
    auto add = [&](std::vector<Theme> more) { themes.insert(themes.end(), more.begin(), more.end()); };
    if (set == "regular" || set == "all") add(RegularThemes());
    if (set == "challenge" || set == "all") add(ChallengeThemes());
    if (set == "word" || set == "all") add(WordThemes());
    bool ok = true;
    for (const Theme& theme : themes) ok = Emit(theme, dir) && ok;
    return ok ? 0 : 1;
}
