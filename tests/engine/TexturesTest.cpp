#include "engine/Log.h"
#include "engine/gfx/Textures.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Text works, emoji do not: the machine lacks the colour emoji font.
class NoEmojiFonts final : public FontService {
  public:
    Image RenderText(std::string_view utf8, int px, FontWeight) override {
        Image img(static_cast<int>(utf8.size()) * px / 2, px);
        for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
        return img;
    }
    std::optional<Image> RenderEmoji(std::string_view) override { return std::nullopt; }
    bool HasEmojiFont() const override { return false; }
};

size_t CountLines(size_t from, std::string_view text) {
    size_t n = 0;
    for (const auto& l : logging::Capture().LinesSince(from)) n += l.find(text) != std::string::npos;
    return n;
}

}  // namespace

TEST(Textures, MissingEmojiFontGivesColouredPlaceholdersAndOneLogLine) {
    NoEmojiFonts fonts;
    Textures textures(&fonts);
    const size_t before = logging::Capture().Count();
    auto shell = textures.Emoji("\xF0\x9F\x90\x9A", "Shell");
    auto crab = textures.Emoji("\xF0\x9F\xA6\x80", "Crab");
    ASSERT_TRUE(shell && crab);
    EXPECT_TRUE(shell->IsPlaceholder());
    EXPECT_EQ(shell->Width(), 128);
    // Opaque in the middle, clear in the corner, and the two kinds differ in colour.
    EXPECT_EQ(shell->Pixels().At(64, 64)[3], 255);
    EXPECT_EQ(shell->Pixels().At(0, 0)[3], 0);
    const uint8_t* a = shell->Pixels().At(20, 64);
    const uint8_t* b = crab->Pixels().At(20, 64);
    EXPECT_FALSE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2]);
    EXPECT_EQ(CountLines(before, "No colour emoji glyph"), 1u);
    EXPECT_EQ(textures.Emoji("\xF0\x9F\x90\x9A", "Shell"), shell) << "cached, not made again";
}

TEST(Textures, TextWithoutAnyFontStillHasAWidth) {
    Textures textures(nullptr);
    auto t = textures.Text("Coins", 40, FontWeight::Regular);
    EXPECT_GT(t->Width(), 0);
    EXPECT_EQ(t->Height(), 40);
}
