/*
 * Exercises the texture cache with a font service that has no emoji and a device that only keeps
 * books. Textures enter by Put, Emoji or Text; Sync passes their pixels to the device and releases
 * there what the cache has dropped, and EndFrame trims what nobody holds. The tests follow that
 * order, since pixels, device ids and releases change only as those calls are made.
 */
#include "engine/Log.h"
#include "engine/gfx/Textures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Text works, emoji do not: the machine lacks the colour emoji font.
class NoEmojiFonts final : public FontService {
  public:
    // Half of px for each byte, not each character: "Coins" at 40 gives 5 * 40 / 2 = 100 wide.
    Image RenderText(std::string_view utf8, int px, FontWeight) override {
        Image img(static_cast<int>(utf8.size()) * px / 2, px);
        // Alpha is every fourth byte starting at 3, so the image is opaque black.
        for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
        return img;
    }
    std::optional<Image> RenderEmoji(std::string_view) override { return std::nullopt; }
    bool HasEmojiFont() const override { return false; }
};

// Counts matching log lines from a given position on. A line counts once even if the text occurs
// in it twice.
size_t CountLines(size_t from, std::string_view text) {
    size_t n = 0;
    for (const auto& l : logging::Capture().LinesSince(from)) n += l.find(text) != std::string::npos;
    return n;
}

}  // namespace

TEST(Textures, MissingEmojiFontGivesColouredPlaceholdersAndOneLogLine) {
    NoEmojiFonts fonts;
    Textures textures(&fonts);
    // The log capture is shared, so the position is noted first to leave out lines from earlier
    // tests.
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
    // Two different glyphs were missing, yet the warning is given only once.
    EXPECT_EQ(CountLines(before, "No colour emoji glyph"), 1u);
    EXPECT_EQ(textures.Emoji("\xF0\x9F\x90\x9A", "Shell"), shell) << "cached, not made again";
}

TEST(Textures, TextWithoutAnyFontStillHasAWidth) {
    // With no font service at all, the texture still takes the asked pixel size as its height, so
    // a layout has something to work with.
    Textures textures(nullptr);
    auto t = textures.Text("Coins", 40, FontWeight::Regular);
    EXPECT_GT(t->Width(), 0);
    EXPECT_EQ(t->Height(), 40);
}

namespace {

// Records what the cache uploads and releases.
class CountingDevice final : public RenderDevice {
  public:
    glm::ivec2 ReferenceSize() const override { return {1080, 1920}; }
    // Ids start at 1, which leaves 0 for a texture that is not on the device. The live set holds
    // the ids uploaded and not yet released.
    uint32_t Upload(const Image& image) override {
        live.insert(next);
        uploadedBytes += image.pixels.size();
        return next++;
    }
    void Release(uint32_t id) override { live.erase(id); }
    void Submit(const RenderList&) override {}
    std::set<uint32_t> live;
    size_t uploadedBytes = 0;
    uint32_t next = 1;
};

Image Square(int side) {
    Image img(side, side);
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

}  // namespace

TEST(Textures, PixelsGoOnceUploadedUnlessKept) {
    Textures textures(nullptr);
    CountingDevice device;
    auto art = textures.Put("art", Square(64));
    auto ring = textures.Put("ring", Square(32));
    // Must come before Sync, as the upload is what throws the pixels away.
    textures.KeepPixels(ring);
    EXPECT_FALSE(art->Pixels().Empty()) << "nothing has the pixels before the upload";
    textures.Sync(device);
    EXPECT_NE(art->DeviceId(), 0u);
    EXPECT_TRUE(art->Pixels().Empty());
    EXPECT_EQ(art->Width(), 64) << "the size stays for layouts";
    EXPECT_EQ(ring->Pixels().width, 32);
    // 16384 bytes for art and 4096 for ring: each is uploaded once, and keeping pixels does not
    // change what is sent.
    EXPECT_EQ(device.uploadedBytes, size_t{64 * 64 * 4 + 32 * 32 * 4});
}

TEST(Textures, WhatNobodyHoldsGoesPastTheBudgetAndWhatIsHeldStays) {
    Textures textures(nullptr);
    CountingDevice device;
    // The budget is 32768 bytes, two squares of 16384.
    textures.SetUnusedBudget(size_t{64 * 64 * 4} * 2);  // two unused squares after upload
    std::vector<std::shared_ptr<const Texture>> held;
    for (int i = 0; i < 6; ++i) {
        auto t = textures.Put("tile:" + std::to_string(i), Square(64));
        // The local t ends with each turn, so tiles 0 to 3 are left to the cache alone, while 4
        // and 5 have an owner outside it.
        if (i >= 4) held.push_back(t);
    }
    textures.Sync(device);
    textures.EndFrame(60);
    // Tiles 0 to 3 are unused: two of them go, the held two stay, with their device copies.
    int cached = 0;
    for (int i = 0; i < 6; ++i) cached += textures.Find("tile:" + std::to_string(i)) != nullptr;
    EXPECT_EQ(cached, 4);
    for (const auto& t : held) EXPECT_EQ(textures.Find(t->Key()), t);
    // EndFrame is not given the device, so the ids of the dropped tiles are released in this
    // second Sync.
    textures.Sync(device);
    EXPECT_EQ(device.live.size(), 4u) << "the released ones left the device too";
}

TEST(Textures, ATextureReplacedBeforeAnyUploadIsNotKeptForIt) {
    // With no device (headless, no screenshot yet) nothing is uploaded; what the cache lets go
    // must still go.
    Textures textures(nullptr);
    // A weak pointer watches without holding. The shared pointer returned by Put is gone at the
    // end of the statement, so after the second Put nothing but the cache could keep the first
    // texture alive.
    std::weak_ptr<const Texture> first = textures.Put("level-art:0", Square(256));
    textures.Put("level-art:0", Square(256));
    EXPECT_TRUE(first.expired());
    CountingDevice device;
    textures.Sync(device);
    EXPECT_EQ(device.live.size(), 1u);
}
