/*
 * Holds the generator's two constant emoji tables and the small functions that read them. A kind
 * is looked up by name through KindNamed or by picture through HueOf, which searches the kinds
 * first, then the decor glyphs, and settles for gray. The rest is the self-check:
 * SingleEmojiInFont decodes a string with Codepoints and tests the one result with FontHas, and
 * AllInFont in tools/levelgen.cpp runs it over a finished level before the file is written.
 * Nothing here changes once built, so the functions can be called in whatever order suits.
 */
#pragma once

// The emoji the generator draws with: the hidden-object kinds (with their icon names) and the
// decor glyphs, each with the colour it reads as, so that objects can be tucked among decor of a
// similar colour. Only single codepoints that show as emoji by default, all in Noto Color Emoji.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

// The colour a glyph reads as at a glance, a coarse bucket rather than a measured value. Gray has
// a second role: HueOf also returns it for a glyph that neither table lists.
enum class Hue { Red, Orange, Yellow, Green, Blue, Purple, Pink, Brown, White, Gray, Black };

// One row of the kind table. Rows are filled by position, so the order of these fields must match
// the order of the values in Kinds(). The text fields point at string literals, which live as long
// as the program, so copying a Kind leaves no dangling pointers.
struct Kind {
    // Also the lookup key of KindNamed, so it has to be unique. tools/levelgen.cpp spells some of
    // these names again as plain strings (the special sets, NotForWords, the tutorial's
    // "Volleyball"), and the compiler won't notice when a rename here leaves those behind.
    const char* name;  // the icon's name; objects of a kind share it
    // One codepoint with no variation selector after it: HueOf compares the bytes exactly, and
    // SingleEmojiInFont refuses a string of two codepoints.
    const char* emoji;
    // Takes precedence over the decor table when a glyph stands in both.
    Hue hue;
    // Never null, since PluralOf reads the first character without a test. Names that are plural
    // already repeat themselves here, as "Jeans" does, or they would gain a second "s".
    const char* plural;                 // the parent object's name; empty = name + "s"
    // Defaults to empty, so a row for a still picture can stop after the plural. Hourglass, Heart
    // and Clock fill it. The picture is typed twice in those rows, as `emoji` and as the first
    // frame, and the two must be changed together.
    std::vector<const char*> frames{};  // looping sprites, first = `emoji`
};

// Returns a reference to the single table, so references to its rows, such as those KindNamed
// hands out, stay valid until the program ends.
inline const std::vector<Kind>& Kinds() {
    using H = Hue;
    // Built on the first call and kept from then on. Being inside the function, it is ready even
    // when another static object's initialiser asks for it, which a table at namespace scope in
    // another source file could not promise.
    static const std::vector<Kind> kinds = {
        {"Apple", "🍎", H::Red, ""},
        {"Green Apple", "🍏", H::Green, ""},
        {"Pear", "🍐", H::Green, ""},
        {"Orange", "🍊", H::Orange, ""},
        {"Lemon", "🍋", H::Yellow, ""},
        {"Banana", "🍌", H::Yellow, ""},
        {"Watermelon", "🍉", H::Red, ""},
        {"Grapes", "🍇", H::Purple, "Grapes"},
        {"Strawberry", "🍓", H::Red, "Strawberries"},
        {"Cherries", "🍒", H::Red, "Cherries"},
        {"Peach", "🍑", H::Orange, "Peaches"},
        {"Pineapple", "🍍", H::Yellow, ""},
        {"Coconut", "🥥", H::Brown, ""},
        {"Kiwi", "🥝", H::Green, ""},
        {"Mango", "🥭", H::Orange, "Mangoes"},
        {"Melon", "🍈", H::Green, ""},
        {"Avocado", "🥑", H::Green, ""},
        {"Eggplant", "🍆", H::Purple, ""},
        {"Carrot", "🥕", H::Orange, ""},
        {"Corn", "🌽", H::Yellow, "Corn Cobs"},
        {"Mushroom", "🍄", H::Red, ""},
        {"Peanut", "🥜", H::Brown, ""},
        {"Chestnut", "🌰", H::Brown, ""},
        {"Bread", "🍞", H::Brown, "Loaves"},
        {"Croissant", "🥐", H::Brown, ""},
        {"Pretzel", "🥨", H::Brown, ""},
        {"Cheese", "🧀", H::Yellow, "Cheeses"},
        {"Egg", "🥚", H::White, ""},
        {"Hot Dog", "🌭", H::Red, ""},
        {"Pizza", "🍕", H::Orange, "Pizza Slices"},
        {"Burger", "🍔", H::Brown, ""},
        {"Fries", "🍟", H::Red, "Fries"},
        {"Sandwich", "🥪", H::Brown, "Sandwiches"},
        {"Taco", "🌮", H::Yellow, ""},
        {"Popcorn", "🍿", H::Red, "Popcorn Tubs"},
        {"Ice Cream", "🍦", H::White, ""},
        {"Sundae", "🍨", H::White, ""},
        {"Donut", "🍩", H::Pink, ""},
        {"Cookie", "🍪", H::Brown, ""},
        {"Cake", "🍰", H::White, ""},
        {"Cupcake", "🧁", H::Pink, ""},
        {"Pie", "🥧", H::Brown, ""},
        {"Chocolate", "🍫", H::Brown, ""},
        {"Candy", "🍬", H::Pink, "Candies"},
        {"Lollipop", "🍭", H::Pink, ""},
        {"Custard", "🍮", H::Yellow, ""},
        {"Honey", "🍯", H::Orange, "Honey Pots"},
        {"Milk", "🥛", H::White, "Milk Glasses"},
        {"Coffee", "☕", H::Brown, "Coffee Cups"},
        {"Teapot", "🫖", H::Brown, ""},
        {"Cocktail", "🍹", H::Orange, ""},
        {"Tea", "🍵", H::Green, "Tea Bowls"},
        {"Birthday Cake", "🎂", H::Pink, ""},
        {"Spoon", "🥄", H::Gray, ""},
        {"Cutlery", "🍴", H::Gray, "Cutlery"},
        {"Salt", "🧂", H::White, "Salt Shakers"},
        {"Jar", "🫙", H::White, ""},
        {"Key", "🔑", H::Yellow, ""},
        {"Lock", "🔒", H::Yellow, ""},
        {"Coin", "🪙", H::Yellow, ""},
        {"Gem", "💎", H::Blue, ""},
        {"Ring", "💍", H::White, ""},
        {"Crown", "👑", H::Yellow, ""},
        {"Trophy", "🏆", H::Yellow, "Trophies"},
        {"Medal", "🏅", H::Yellow, ""},
        {"Bell", "🔔", H::Yellow, ""},
        {"Magnet", "🧲", H::Red, ""},
        {"Battery", "🔋", H::Green, "Batteries"},
        {"Light Bulb", "💡", H::Yellow, ""},
        {"Flashlight", "🔦", H::Gray, ""},
        {"Lantern", "🏮", H::Red, ""},
        {"Paperclip", "📎", H::Gray, ""},
        {"Pushpin", "📌", H::Red, ""},
        {"Ruler", "📏", H::Yellow, ""},
        {"Set Square", "📐", H::Yellow, ""},
        {"Red Book", "📕", H::Red, ""},
        {"Green Book", "📗", H::Green, ""},
        {"Blue Book", "📘", H::Blue, ""},
        {"Notebook", "📓", H::Black, ""},
        {"Scroll", "📜", H::Yellow, ""},
        {"Love Letter", "💌", H::Pink, ""},
        {"Package", "📦", H::Brown, ""},
        {"Gift", "🎁", H::Red, ""},
        {"Ribbon", "🎀", H::Pink, ""},
        {"Balloon", "🎈", H::Red, ""},
        {"Kite", "🪁", H::Blue, ""},
        {"Yo-yo", "🪀", H::Red, ""},
        {"Soccer Ball", "⚽", H::White, ""},
        {"Basketball", "🏀", H::Orange, ""},
        {"Baseball", "⚾", H::White, ""},
        {"Tennis Ball", "🎾", H::Yellow, ""},
        {"Volleyball", "🏐", H::White, ""},
        {"Frisbee", "🥏", H::Blue, ""},
        {"Dice", "🎲", H::White, "Dice"},
        {"Puzzle Piece", "🧩", H::Green, ""},
        {"Teddy Bear", "🧸", H::Brown, ""},
        {"Nesting Doll", "🪆", H::Red, ""},
        {"Game Pad", "🎮", H::Gray, ""},
        {"Guitar", "🎸", H::Orange, ""},
        {"Trumpet", "🎺", H::Yellow, ""},
        {"Violin", "🎻", H::Brown, ""},
        {"Drum", "🥁", H::Red, ""},
        {"Saxophone", "🎷", H::Yellow, ""},
        {"Microphone", "🎤", H::Gray, ""},
        {"Headphones", "🎧", H::Gray, "Headphones"},
        {"Radio", "📻", H::Brown, ""},
        {"Camera", "📷", H::Gray, ""},
        {"Phone", "📱", H::Gray, ""},
        {"Watch", "⌚", H::Gray, "Watches"},
        {"Alarm Clock", "⏰", H::Red, ""},
        {"Hourglass", "⌛", H::Yellow, "Hourglasses", {"⌛", "⏳"}},
        {"Compass", "🧭", H::Red, "Compasses"},
        {"Globe", "🌍", H::Blue, ""},
        {"Telescope", "🔭", H::Blue, ""},
        {"Microscope", "🔬", H::Gray, ""},
        {"Glasses", "👓", H::Black, "Glasses"},
        {"Top Hat", "🎩", H::Black, ""},
        {"Cap", "🧢", H::Blue, ""},
        {"Sun Hat", "👒", H::Yellow, ""},
        {"Graduation Cap", "🎓", H::Black, ""},
        {"T-Shirt", "👕", H::Blue, ""},
        {"Jeans", "👖", H::Blue, "Jeans"},
        {"Dress", "👗", H::Blue, "Dresses"},
        {"Bikini", "👙", H::Pink, ""},
        {"Sock", "🧦", H::Red, ""},
        {"Glove", "🧤", H::Green, ""},
        {"Scarf", "🧣", H::Red, "Scarves"},
        {"Sneaker", "👟", H::Blue, ""},
        {"High Heel", "👠", H::Red, ""},
        {"Sandal", "👡", H::Brown, ""},
        {"Boot", "👢", H::Brown, ""},
        {"Flip-Flop", "🩴", H::Blue, ""},
        {"Purse", "👛", H::Pink, ""},
        {"Handbag", "👜", H::Brown, ""},
        {"Backpack", "🎒", H::Red, ""},
        {"Lipstick", "💄", H::Red, ""},
        {"Umbrella", "🌂", H::Purple, ""},
        {"Hammer", "🔨", H::Brown, ""},
        {"Wrench", "🔧", H::Gray, "Wrenches"},
        {"Screwdriver", "🪛", H::Gray, ""},
        {"Axe", "🪓", H::Brown, "Axes"},
        {"Toolbox", "🧰", H::Red, "Toolboxes"},
        {"Broom", "🧹", H::Brown, ""},
        {"Basket", "🧺", H::Brown, ""},
        {"Bucket", "🪣", H::Red, ""},
        {"Sponge", "🧽", H::Yellow, ""},
        {"Soap", "🧼", H::Blue, ""},
        {"Toothbrush", "🪥", H::Blue, "Toothbrushes"},
        {"Mirror", "🪞", H::Blue, ""},
        {"Lotion", "🧴", H::Orange, ""},
        {"Thread", "🧵", H::Red, "Thread Spools"},
        {"Yarn", "🧶", H::Red, "Yarn Balls"},
        {"Safety Pin", "🧷", H::Gray, ""},
        {"Needle", "🪡", H::Gray, ""},
        {"Anchor", "⚓", H::Gray, ""},
        {"Boomerang", "🪃", H::Brown, ""},
        {"Magic Wand", "🪄", H::Black, ""},
        {"Crystal Ball", "🔮", H::Purple, ""},
        {"Mask", "🎭", H::Gray, ""},
        {"Feather", "🪶", H::Brown, ""},
        {"Skull", "💀", H::White, ""},
        {"Bone", "🦴", H::White, ""},
        {"Shell", "🐚", H::Orange, ""},
        {"Maple Leaf", "🍁", H::Red, "Maple Leaves"},
        {"Fallen Leaf", "🍂", H::Orange, "Fallen Leaves"},
        {"Clover", "🍀", H::Green, ""},
        {"Blossom", "🌸", H::Pink, ""},
        {"Hibiscus", "🌺", H::Red, "Hibiscuses"},
        {"Sunflower", "🌻", H::Yellow, ""},
        {"Tulip", "🌷", H::Pink, ""},
        {"Rose", "🌹", H::Red, ""},
        {"Daisy", "🌼", H::Yellow, "Daisies"},
        {"Crab", "🦀", H::Red, ""},
        {"Fish", "🐟", H::Blue, "Fish"},
        {"Tropical Fish", "🐠", H::Yellow, "Tropical Fish"},
        {"Blowfish", "🐡", H::Yellow, "Blowfish"},
        {"Octopus", "🐙", H::Pink, "Octopuses"},
        {"Shrimp", "🦐", H::Orange, "Shrimps"},
        {"Lobster", "🦞", H::Red, ""},
        {"Turtle", "🐢", H::Green, ""},
        {"Snail", "🐌", H::Brown, ""},
        {"Butterfly", "🦋", H::Blue, "Butterflies"},
        {"Ladybug", "🐞", H::Red, ""},
        {"Bee", "🐝", H::Yellow, ""},
        {"Cricket", "🦗", H::Green, ""},
        {"Frog", "🐸", H::Green, ""},
        {"Lizard", "🦎", H::Green, ""},
        {"Snake", "🐍", H::Green, ""},
        {"Chick", "🐥", H::Yellow, ""},
        {"Bird", "🐦", H::Blue, ""},
        {"Duck", "🦆", H::Brown, ""},
        {"Owl", "🦉", H::Brown, ""},
        {"Parrot", "🦜", H::Red, ""},
        {"Penguin", "🐧", H::Black, ""},
        {"Mouse", "🐁", H::Gray, "Mice"},
        {"Hamster", "🐹", H::Orange, ""},
        {"Bunny", "🐰", H::White, "Bunnies"},
        {"Kitten", "🐱", H::Yellow, ""},
        {"Puppy", "🐶", H::Brown, "Puppies"},
        {"Hedgehog", "🦔", H::Brown, ""},
        {"Unicorn", "🦄", H::White, ""},
        {"Dinosaur", "🦕", H::Green, ""},
        {"Star", "⭐", H::Yellow, ""},
        {"Moon", "🌙", H::Yellow, ""},
        {"Heart", "💗", H::Pink, "", {"💗", "💓"}},
        {"Lightning", "⚡", H::Yellow, "Lightning Bolts"},
        {"Droplet", "💧", H::Blue, ""},
        {"Ticket", "🎫", H::Orange, ""},
        {"Money Bag", "💰", H::Yellow, ""},
        {"Clock", "🕐", H::White, "", {"🕐", "🕑", "🕒", "🕓", "🕔", "🕕", "🕖", "🕗", "🕘", "🕙", "🕚", "🕛"}},
        {"Skateboard", "🛹", H::Red, ""},
        {"Newspaper", "📰", H::Gray, ""},
        {"Frying Pan", "🍳", H::Black, ""},
        {"Oil Lamp", "🪔", H::Orange, ""},
        {"Mouse Trap", "🪤", H::Brown, ""},
        {"Laptop", "💻", H::Gray, ""},
        {"Television", "📺", H::Gray, ""},
        {"Amphora", "🏺", H::Brown, ""},
        {"Rock", "🪨", H::Gray, ""},
        {"Log", "🪵", H::Brown, ""},
        {"Cactus", "🌵", H::Green, "Cacti"},
        {"Potted Plant", "🪴", H::Green, ""},
        // Kinds of the themed sets alone.
        {"Potato", "🥔", H::Brown, "Potatoes"},
        {"Broccoli", "🥦", H::Green, "Broccoli"},
        {"Cucumber", "🥒", H::Green, ""},
        {"Onion", "🧅", H::Orange, ""},
        {"Garlic", "🧄", H::White, "Garlic Bulbs"},
        {"Ant", "🐜", H::Brown, ""},
        {"Beetle", "🪲", H::Brown, ""},
        {"Caterpillar", "🐛", H::Green, ""},
    };
    // Handed out as const: adding or removing rows at run time could move the vector's storage and
    // break references already given out.
    return kinds;
}

// Finds a kind by its exact name. It returns a reference and so has no way to say "not found": an
// unknown name ends the program, which turns a misspelt name into a failed run instead of a level
// that lacks an object.
inline const Kind& KindNamed(std::string_view name) {
    // A plain scan in table order where the first match wins. Case and spaces count: "Sun Hat" is
    // found, "sun hat" is not.
    for (const Kind& k : Kinds())
        if (name == k.name) return k;
    // A string_view need not end in a zero byte, so the length is passed along; `%.*s` expects it
    // as an int, hence the cast.
    std::fprintf(stderr, "levelgen: no kind named %.*s\n", static_cast<int>(name.size()), name.data());
    std::abort();
}

// Gives the parent object's name for a kind: "Peach" has its own plural, "Peaches", while "Pear"
// has an empty one and becomes "Pears".
inline std::string PluralOf(const Kind& k) {
    // `*k.plural` is the first character, which is zero for an empty string, so this tests for
    // emptiness without measuring the text.
    return *k.plural ? std::string(k.plural) : std::string(k.name) + "s";
}

// Decor glyphs that are not also kinds, with the colour they read as.
inline const std::map<std::string, Hue, std::less<>>& DecorHues() {
    using H = Hue;
    // The `std::less<>` comparator lets HueOf search with a string_view directly, without making a
    // std::string for each lookup. Should a glyph be entered twice, the map keeps the first entry
    // and drops the later one without a word.
    static const std::map<std::string, Hue, std::less<>> hues = {
        {"🌳", H::Green},     {"🌲", H::Green},    {"🌴", H::Green},     {"🌿", H::Green},    {"🌱", H::Green},
        {"🍃", H::Green},     {"🌾", H::Yellow},   {"🎋", H::Green},     {"🪹", H::Brown}, {"💐", H::Pink},
        {"🏢", H::Gray},      {"🏬", H::Pink},     {"🏨", H::Pink},      {"🏦", H::White},    {"🏪", H::Blue},
        {"🏫", H::Brown},     {"🏥", H::White},    {"🏩", H::Pink},      {"🏤", H::Orange},   {"🏣", H::Red},
        {"🏠", H::Orange},    {"🏡", H::Green},    {"🏰", H::Gray},      {"🗼", H::Red},      {"🎡", H::Blue},
        {"🎢", H::Red},       {"🎠", H::Yellow},   {"⛲", H::Blue},      {"⛺", H::Orange},   {"🛖", H::Brown},
        {"🌋", H::Red},       {"🗻", H::Blue},     {"⛵", H::White},     {"🚤", H::Red},      {"🛶", H::Brown},
        {"🚢", H::White},     {"🚲", H::Blue},     {"🛴", H::Gray},   {"🚗", H::Red},      {"🚕", H::Yellow},
        {"🚙", H::Blue},      {"🚌", H::Yellow},   {"🐬", H::Blue},      {"🐳", H::Blue},     {"🐋", H::Blue},
        {"🦈", H::Gray},   {"🦭", H::Gray},  {"🐕", H::Brown},     {"🐈", H::Yellow},   {"🐇", H::White},
        {"🐒", H::Brown},     {"🐭", H::Gray},     {"🐀", H::Gray},      {"🦢", H::White}, {"🐤", H::Yellow},
        {"🐿", H::Brown},  {"🪑", H::Brown}, {"🚪", H::Brown},     {"🪟", H::Blue},  {"🛁", H::White},
        {"📚", H::Red},       {"🎹", H::White},    {"✨", H::Yellow},    {"🫧", H::Blue},  {"🌊", H::Blue},
        {"🌞", H::Yellow},    {"🥤", H::Red},   {"🧃", H::Blue},   {"🥫", H::Red},   {"🧋", H::Brown},
        {"🍧", H::Blue},      {"🍥", H::Pink},     {"🍡", H::Pink},      {"🥮", H::Brown}, {"🍘", H::Brown},
        {"🪺", H::Blue},   {"🐾", H::Black},    {"🪸", H::Pink},   {"🐄", H::White},    {"🌕", H::Yellow},
        {"🎐", H::Blue},      {"🎏", H::Red},      {"🪅", H::Pink},   {"🎉", H::Yellow},   {"🕸", H::Gray},
        {"🧱", H::Red},    {"🪜", H::Brown}, {"🪃", H::Brown},  {"🥖", H::Brown}, {"🧇", H::Yellow},
        {"🥞", H::Brown},  {"🫐", H::Blue},  {"🥯", H::Brown},  {"🍯", H::Orange},   {"🪷", H::Pink},
        {"🦚", H::Green},  {"🦩", H::Pink},  {"🦒", H::Yellow}, {"🐊", H::Green},    {"🦦", H::Brown},
        {"🧉", H::Brown},  {"🍶", H::White},    {"🧊", H::Blue},   {"🛒", H::Gray},  {"🏀", H::Orange},
        {"🐛", H::Green},     {"🐜", H::Black},    {"🪻", H::Purple}, {"🦪", H::Gray},  {"🦑", H::Pink},
        {"🪼", H::Purple}, {"🧄", H::White}, {"🧅", H::Brown},  {"🥔", H::Brown}, {"🫘", H::Brown},
        {"🌷", H::Pink},      {"🌻", H::Yellow},   {"🦗", H::Green},
    };
    // The map is shared and const like the kind table, so the iterator HueOf takes from it can't
    // be invalidated.
    return hues;
}

// Gives the colour of a kind's picture or a decor glyph. Unlike KindNamed it doesn't stop on
// something unknown: the answer is Gray, the same as for a glyph listed as gray, so a caller can't
// tell the two apart.
inline Hue HueOf(std::string_view emoji) {
    // Kinds come first, so their colour decides for a glyph in both tables: 🐜 is Brown as the kind
    // "Ant", though the decor table has Black. Just the main picture is compared, not the frames:
    // ⏳, the hourglass's second frame, matches no row here and ends up Gray.
    for (const Kind& k : Kinds())
        if (emoji == k.emoji) return k.hue;
    // Reached when no kind has this picture, for instance 🌳, which is found here as Green.
    auto it = DecorHues().find(emoji);
    return it == DecorHues().end() ? Hue::Gray : it->second;
}

// Codepoints of the Debian Noto Color Emoji font (fc-query charset), for a self-check that every
// glyph the generator writes has a picture.
inline bool FontHas(char32_t cp) {
    // Pairs of first and last codepoint, both included; a lone codepoint is written as a pair of
    // equal values. The list describes what the font can draw, not what shows as emoji by default,
    // so it also holds plain digits and joining codepoints such as 0x200d.
    static const uint32_t kRanges[][2] = {
        {0x23, 0x23},       {0x2a, 0x2a},       {0x30, 0x39},       {0xa9, 0xa9},       {0xae, 0xae},
        {0x200d, 0x200d},   {0x203c, 0x203c},   {0x2049, 0x2049},   {0x20e3, 0x20e3},   {0x2122, 0x2122},
        {0x2139, 0x2139},   {0x2194, 0x2199},   {0x21a9, 0x21aa},   {0x231a, 0x231b},   {0x2328, 0x2328},
        {0x23cf, 0x23cf},   {0x23e9, 0x23f3},   {0x23f8, 0x23fa},   {0x24c2, 0x24c2},   {0x25aa, 0x25ab},
        {0x25b6, 0x25b6},   {0x25c0, 0x25c0},   {0x25fb, 0x25fe},   {0x2600, 0x2604},   {0x260e, 0x260e},
        {0x2611, 0x2611},   {0x2614, 0x2615},   {0x2618, 0x2618},   {0x261d, 0x261d},   {0x2620, 0x2620},
        {0x2622, 0x2623},   {0x2626, 0x2626},   {0x262a, 0x262a},   {0x262e, 0x262f},   {0x2638, 0x263a},
        {0x2640, 0x2640},   {0x2642, 0x2642},   {0x2648, 0x2653},   {0x265f, 0x2660},   {0x2663, 0x2663},
        {0x2665, 0x2666},   {0x2668, 0x2668},   {0x267b, 0x267b},   {0x267e, 0x267f},   {0x2692, 0x2697},
        {0x2699, 0x2699},   {0x269b, 0x269c},   {0x26a0, 0x26a1},   {0x26a7, 0x26a7},   {0x26aa, 0x26ab},
        {0x26b0, 0x26b1},   {0x26bd, 0x26be},   {0x26c4, 0x26c5},   {0x26c8, 0x26c8},   {0x26ce, 0x26cf},
        {0x26d1, 0x26d1},   {0x26d3, 0x26d4},   {0x26e9, 0x26ea},   {0x26f0, 0x26f5},   {0x26f7, 0x26fa},
        {0x26fd, 0x26fd},   {0x2702, 0x2702},   {0x2705, 0x2705},   {0x2708, 0x270d},   {0x270f, 0x270f},
        {0x2712, 0x2712},   {0x2714, 0x2714},   {0x2716, 0x2716},   {0x271d, 0x271d},   {0x2721, 0x2721},
        {0x2728, 0x2728},   {0x2733, 0x2734},   {0x2744, 0x2744},   {0x2747, 0x2747},   {0x274c, 0x274c},
        {0x274e, 0x274e},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2763, 0x2764},   {0x2795, 0x2797},
        {0x27a1, 0x27a1},   {0x27b0, 0x27b0},   {0x27bf, 0x27bf},   {0x2934, 0x2935},   {0x2b05, 0x2b07},
        {0x2b1b, 0x2b1c},   {0x2b50, 0x2b50},   {0x2b55, 0x2b55},   {0x3030, 0x3030},   {0x303d, 0x303d},
        {0x3297, 0x3297},   {0x3299, 0x3299},   {0x1f004, 0x1f004}, {0x1f0cf, 0x1f0cf}, {0x1f170, 0x1f171},
        {0x1f17e, 0x1f17f}, {0x1f18e, 0x1f18e}, {0x1f191, 0x1f19a}, {0x1f1e6, 0x1f1ff}, {0x1f201, 0x1f202},
        {0x1f21a, 0x1f21a}, {0x1f22f, 0x1f22f}, {0x1f232, 0x1f23a}, {0x1f250, 0x1f251}, {0x1f300, 0x1f321},
        {0x1f324, 0x1f393}, {0x1f396, 0x1f397}, {0x1f399, 0x1f39b}, {0x1f39e, 0x1f3f0}, {0x1f3f3, 0x1f3f5},
        {0x1f3f7, 0x1f4fd}, {0x1f4ff, 0x1f53d}, {0x1f549, 0x1f54e}, {0x1f550, 0x1f567}, {0x1f56f, 0x1f570},
        {0x1f573, 0x1f57a}, {0x1f587, 0x1f587}, {0x1f58a, 0x1f58d}, {0x1f590, 0x1f590}, {0x1f595, 0x1f596},
        {0x1f5a4, 0x1f5a5}, {0x1f5a8, 0x1f5a8}, {0x1f5b1, 0x1f5b2}, {0x1f5bc, 0x1f5bc}, {0x1f5c2, 0x1f5c4},
        {0x1f5d1, 0x1f5d3}, {0x1f5dc, 0x1f5de}, {0x1f5e1, 0x1f5e1}, {0x1f5e3, 0x1f5e3}, {0x1f5e8, 0x1f5e8},
        {0x1f5ef, 0x1f5ef}, {0x1f5f3, 0x1f5f3}, {0x1f5fa, 0x1f64f}, {0x1f680, 0x1f6c5}, {0x1f6cb, 0x1f6d2},
        {0x1f6d5, 0x1f6d7}, {0x1f6dc, 0x1f6e5}, {0x1f6e9, 0x1f6e9}, {0x1f6eb, 0x1f6ec}, {0x1f6f0, 0x1f6f0},
        {0x1f6f3, 0x1f6fc}, {0x1f7e0, 0x1f7eb}, {0x1f7f0, 0x1f7f0}, {0x1f90c, 0x1f93a}, {0x1f93c, 0x1f945},
        {0x1f947, 0x1f9ff}, {0x1fa70, 0x1fa7c}, {0x1fa80, 0x1fa88}, {0x1fa90, 0x1fabd}, {0x1fabf, 0x1fac5},
        {0x1face, 0x1fadb}, {0x1fae0, 0x1fae8}, {0x1faf0, 0x1faf8}, {0xfe0f, 0xfe0f}};
    // 🍎 is 0x1f34e and is accepted by the pair 0x1f324 to 0x1f393. The scan tries the pairs one by
    // one and doesn't depend on their being sorted.
    for (const auto& r : kRanges)
        if (cp >= r[0] && cp <= r[1]) return true;
    // The letter "A", 0x41, lands here, as it falls between the pairs ending at 0x39 and starting
    // at 0xa9. In a level, such a glyph becomes a fault in Emit, and that level's file isn't
    // written.
    return false;
}

// Each codepoint of a UTF-8 string (the tables are ours, so the text is known to be valid).
inline std::vector<char32_t> Codepoints(std::string_view s) {
    // Stays empty for an empty string, which SingleEmojiInFont then turns down.
    std::vector<char32_t> out;
    // `i` stands on the lead byte of a character at the start of every pass; the step at the
    // bottom moves it over the whole character.
    for (size_t i = 0; i < s.size();) {
        // Plain char may be signed. Without the cast a lead byte such as 0xF0 would be negative,
        // pass the `b < 0x80` test and be taken for a one-byte character.
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length: 110 means two bytes, 1110 three, and whatever
        // remains counts as four. ⭐ starts with 0xE2, and 0xE2 >> 4 is 14, so it takes three.
        // Malformed text isn't detected here, which is why the input has to be valid.
        const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        // Keeps the lead byte's payload and masks off its length bits; the longer the sequence,
        // the fewer bits are left. The loop below then appends six bits from each following byte.
        // For 🍎, F0 9F 8D 8E, the value grows from 0 to 0x1F, 0x7CD and 0x1F34E. The bound on `i +
        // k` keeps the loop from reading past the end if the last character is cut short.
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        // One entry for each character decoded, so the size of the result is the number of
        // codepoints, not of bytes.
        out.push_back(cp);
        // May step past the end after a cut-off character; the loop's `i < s.size()` test still
        // stops it.
        i += static_cast<size_t>(len);
    }
    // In text order, a variation selector or joiner having its own entry.
    return out;
}

// True for a string of exactly one codepoint that the font covers. AllInFont applies it to glyph
// art, object sprites and frames, extras and showcase objects, so a new table row is tested when a
// generated level uses it, not when it is added.
inline bool SingleEmojiInFont(std::string_view s) {
    const std::vector<char32_t> cps = Codepoints(s);
    // Refuses empty text and sequences alike. A heart written as 0x2764 followed by 0xfe0f fails
    // here, although FontHas would accept both parts, because coverage of the parts doesn't prove
    // a picture for the whole.
    if (cps.size() != 1) return false;
    // Safe to index, since the size is known to be one.
    return FontHas(cps[0]);
}

}  // namespace levelgen
