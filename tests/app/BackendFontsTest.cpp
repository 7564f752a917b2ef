/*
 * Checks how text and emoji are turned into images, and what happens when a glyph or a font file
 * is missing. Rendered images are reduced to pixel counts, so the tests judge colour, weight and
 * alpha without stored reference pictures. Tests that need an installed font skip themselves when
 * it is absent, while the missing-file tests pass paths that do not exist and follow the failure
 * through the log and on into the engine's placeholder textures.
 */
#include "backend/sdl/SdlFonts.h"
#include "engine/Log.h"
#include "engine/gfx/Textures.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using eng::FontWeight;

struct Coverage {
    int opaque = 0;    // alpha above half
    int coloured = 0;  // opaque and clearly not grey
    bool onlyWhite = true;
};

// Walks the image once and assumes four bytes per pixel with alpha last. The colour test for
// onlyWhite covers faint pixels too, while the two counts need alpha above 128.
Coverage Measure(const eng::Image& img) {
    Coverage c;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            // Fully transparent pixels are left out, since their colour is never seen.
            if (p[3] > 0 && (p[0] != 255 || p[1] != 255 || p[2] != 255)) c.onlyWhite = false;
            if (p[3] <= 128) continue;
            ++c.opaque;
            const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
            // The spread between the strongest and weakest channel tells colour from grey: (200,
            // 190, 180) has a spread of 20 and counts as grey, (255, 200, 60) has 195 and counts
            // as coloured.
            if (hi - lo > 40) ++c.coloured;
        }
    return c;
}

TEST(BackendFonts, TextIsWhiteWithAlphaAndGrowsWithSizeWeightAndLines) {
    backend::SdlFonts fonts;
    if (!fonts.HasTextFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const eng::Image regular = fonts.RenderText("Trove 42", 48, FontWeight::Regular);
    ASSERT_FALSE(regular.Empty());
    const Coverage c = Measure(regular);
    EXPECT_TRUE(c.onlyWhite);
    EXPECT_GT(c.opaque, 200);
    EXPECT_GE(regular.height, 48);
    // One line may take up to twice the nominal size, which leaves room for ascenders, descenders
    // and line spacing.
    EXPECT_LE(regular.height, 96);
    EXPECT_GT(regular.width, regular.height);

    const eng::Image bold = fonts.RenderText("Trove 42", 48, FontWeight::Bold);
    EXPECT_GT(bold.width, regular.width);
    EXPECT_GT(Measure(bold).opaque, c.opaque);

    const eng::Image big = fonts.RenderText("Trove 42", 96, FontWeight::Regular);
    // Half as tall again is the least accepted; the exact ratio is left open because font metrics
    // round. A regular height of 56 would ask for more than 84.
    EXPECT_GT(big.height, regular.height * 3 / 2);

    const eng::Image twoLines = fonts.RenderText("Trove\n42", 48, FontWeight::Regular);
    EXPECT_GT(twoLines.height, regular.height * 3 / 2);
    // The width follows the longest line, and "Trove" alone is narrower than "Trove 42".
    EXPECT_LT(twoLines.width, regular.width);

    EXPECT_TRUE(fonts.RenderText("", 48, FontWeight::Regular).Empty());
    EXPECT_TRUE(fonts.RenderText("x", 0, FontWeight::Regular).Empty());
    // The bytes 0xff and 0xfe never occur in valid UTF-8. Bad input must still draw something
    // rather than lose the whole text.
    EXPECT_FALSE(fonts.RenderText("\xff\xfe broken", 32, FontWeight::Regular).Empty());
}

TEST(BackendFonts, EmojiComeInColourAtTheFontsStrike) {
    backend::SdlFonts fonts;
    if (!fonts.HasEmojiFont()) GTEST_SKIP() << "Noto Color Emoji is not installed";
    // The art the levels use, plus sequences (presentation selector, skin tone, flag, joiner).
    const char* emoji[] = {"🐚",    "🦀", "🌴",      "🍩",        "🐭",  "⚓",     "🎁",
                           "🧭", "🔍",    "⚓️", "👍🏽", "🇫🇷", "❤️"};
    for (const char* e : emoji) {
        const auto glyph = fonts.RenderEmoji(e);
        ASSERT_TRUE(glyph.has_value()) << e;
        // Each emoji, sequences included, must fill one fixed cell of 136 by 128. Two glyphs set
        // side by side would come out wider.
        EXPECT_EQ(glyph->width, 136) << e;
        EXPECT_EQ(glyph->height, 128) << e;
        const Coverage c = Measure(*glyph);
        EXPECT_GT(c.opaque, 3000) << e;
        EXPECT_GT(c.coloured, 1000) << e;
    }
    // Straight alpha: the shell's soft edge is as light as the shell, not darkened towards black.
    const auto shell = fonts.RenderEmoji("🐚");
    double lightness = 0;
    int edge = 0;
    for (int y = 0; y < shell->height; ++y)
        for (int x = 0; x < shell->width; ++x)
            if (const uint8_t* p = shell->At(x, y); p[3] > 0 && p[3] < 255) {
                // The strongest channel stands for lightness. With colour multiplied by alpha, a
                // 200 at alpha 64 would read as about 50 and pull the average below the limit.
                lightness += std::max({p[0], p[1], p[2]});
                ++edge;
            }
    // Enough edge pixels are needed for a fair average, and the check also keeps the division
    // below from dividing by zero.
    ASSERT_GT(edge, 50);
    EXPECT_GT(lightness / edge, 170.0);

    // The family is grey in this font, but it must come out as one glyph, not three.
    const auto family = fonts.RenderEmoji("👨‍👩‍👧");
    ASSERT_TRUE(family.has_value());
    EXPECT_EQ(family->width, 136);
}

// The UTF-8 of a code point of the emoji blocks.
std::string Utf8(uint32_t cp) {
    // Four-byte form, right for code points from 0x10000 up. For example 0x1F41A becomes f0 9f 90
    // 9a.
    return {static_cast<char>(0xf0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3f)),
            static_cast<char>(0x80 | ((cp >> 6) & 0x3f)), static_cast<char>(0x80 | (cp & 0x3f))};
}

// Bytes currently handed out by malloc. mallinfo2 belongs to glibc, so the figure is tied to that
// allocator.
size_t HeapInUse() {
    return mallinfo2().uordblks;
}

TEST(BackendFonts, TheFontKeepsOnlyTheLastEmojiItDrewAndDrawsThemAlike) {
    backend::SdlFonts fonts;
    if (!fonts.HasEmojiFont()) GTEST_SKIP() << "Noto Color Emoji is not installed";
    const auto first = fonts.RenderEmoji("🐚");
    ASSERT_TRUE(first.has_value());
    // Two hundred different glyphs, each about 70 KB in the font's cache if it kept them all.
    const size_t before = HeapInUse();
    int drawn = 0;
    // Not every code point in the range has a glyph, so the loop counts successes and stops at
    // 200; the assertion after it fails if the range runs out first.
    for (uint32_t cp = 0x1F300; cp < 0x1F700 && drawn < 200; ++cp)
        if (fonts.RenderEmoji(Utf8(cp)).has_value()) ++drawn;
    ASSERT_EQ(drawn, 200);
    // Taking the smaller value as the baseline stops the unsigned subtraction from wrapping if the
    // heap shrank. Keeping 200 glyphs of 70 KB would be about 14 MB, well over the 4 MB allowed.
    EXPECT_LT(HeapInUse() - std::min(HeapInUse(), before), size_t{4} << 20);
    // Glyphs let go by the font come out the same when drawn again.
    const auto again = fonts.RenderEmoji("🐚");
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->width, first->width);
    EXPECT_EQ(again->pixels, first->pixels);
}

TEST(BackendFonts, EmojiTheFontLacksGiveNothing) {
    backend::SdlFonts fonts;
    if (!fonts.HasEmojiFont()) GTEST_SKIP() << "Noto Color Emoji is not installed";
    // Covers an empty string, a code point without a glyph, a plain letter, a sequence that ends
    // after two of its four bytes, and a byte that is never valid.
    const char* missing[] = {"", "\xee\x80\x80" /* private use */, "Q", "\xf0\x9f" /* cut short */, "\xff"};
    for (const char* m : missing) EXPECT_FALSE(fonts.RenderEmoji(m).has_value()) << m;
}

TEST(BackendFonts, MissingFontFilesGivePlaceholdersAndSayWhy) {
    eng::logging::Setup("", false);
    // Taken before the fonts are built, so that the lines searched later start with those their
    // loading writes.
    const size_t before = eng::logging::Capture().Count();
    backend::SdlFonts fonts({"/nonexistent/Text.ttf", "/nonexistent/Bold.ttf", "/nonexistent/Emoji.ttf"});
    EXPECT_FALSE(fonts.HasEmojiFont());
    EXPECT_FALSE(fonts.HasTextFont());
    EXPECT_TRUE(fonts.RenderText("Trove", 48, FontWeight::Bold).Empty());
    EXPECT_FALSE(fonts.RenderEmoji("🐚").has_value());

    const auto lines = eng::logging::Capture().LinesSince(before);
    const auto mentions = [&](const std::string& what) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("/nonexistent/Text.ttf"));
    EXPECT_TRUE(mentions("/nonexistent/Emoji.ttf"));

    // What the engine then draws instead.
    eng::Textures textures(&fonts);
    // With no glyph to be had, Textures must still return a usable picture, marked as a
    // placeholder, so callers need no null check for a missing emoji.
    const auto shell = textures.Emoji("🐚", "Shell");
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->IsPlaceholder());
    EXPECT_FALSE(shell->Pixels().Empty());
    EXPECT_FALSE(textures.Text("Trove", 48, FontWeight::Regular)->Pixels().Empty());
}

TEST(BackendFonts, MissingBoldFallsBackToRegular) {
    const std::string regular = backend::SdlFontPaths{}.regular;
    if (!std::filesystem::exists(regular)) GTEST_SKIP() << "DejaVu Sans is not installed";
    // Just the bold path is broken, so equal pixels below can come only from the regular face
    // standing in for it.
    backend::SdlFonts fonts({regular, "/nonexistent/Bold.ttf", "/nonexistent/Emoji.ttf"});
    const eng::Image bold = fonts.RenderText("Trove", 48, FontWeight::Bold);
    const eng::Image plain = fonts.RenderText("Trove", 48, FontWeight::Regular);
    ASSERT_FALSE(bold.Empty());
    EXPECT_EQ(bold.width, plain.width);
    EXPECT_EQ(bold.pixels, plain.pixels);
}

}  // namespace
