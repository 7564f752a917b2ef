// A window at rest draws nothing new, but what the ads put over the game is drawn the frame it
// changes: a toast coming and going, a banner shown, a full-screen ad counting down.

#include "TestEngine.h"

#include "app/AdsCommands.h"
#include "app/AdsOverlay.h"
#include "app/AdsSandboxes.h"
#include "engine/gfx/Redraw.h"
#include "engine/gfx/RenderList.h"
#include "services/MaxSandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::kFrame;

class CountingDevice final : public eng::RenderDevice {
  public:
    [[nodiscard]] glm::ivec2 ReferenceSize() const override { return {1080, 1920}; }
    uint32_t Upload(const eng::Image&) override { return ++uploads; }
    void Release(uint32_t) override {}
    void Submit(const eng::RenderList& list) override { lastItems = list.items.size(); }
    uint32_t uploads = 0;
    size_t lastItems = 0;
};

struct AdsWindow {
    testing_support::TestEngine t;
    app::AdsSandboxes sandboxes{TROVE_ASSETS, 1};
    app::AdsOverlay overlay{sandboxes, t.platform};
    CountingDevice device;

    AdsWindow() {
        t->SetSystemOverlay(&overlay);
        for (const char* format : {"inter", "mrec"})
            EXPECT_EQ(app::RunAdsCommand(&sandboxes, {"fill", "max", format, "1"}).status,
                      app::AdsCommandAnswer::Status::Ok);
        Frames(1);  // the first picture
    }
    ~AdsWindow() { t->SetSystemOverlay(nullptr); }

    // Runs `n` frames as the window does; how many of them were drawn.
    int Frames(int n) {
        int drawn = 0;
        for (int i = 0; i < n; ++i) {
            sandboxes.Step(kFrame);
            t->Frame(kFrame);
            drawn += t->Render(device, eng::Redraw::WhenChanged) ? 1 : 0;
        }
        return drawn;
    }
};

TEST(AdsOverlayRedraw, AToastIsDrawnAsItComesAndAsItGoesAndNotInBetween) {
    AdsWindow win;
    EXPECT_EQ(win.Frames(30), 0) << "nothing on screen changes";
    const size_t bare = win.device.lastItems;
    win.overlay.Toast("Reward earned");
    EXPECT_EQ(win.Frames(1), 1) << "drawn the frame it comes";
    EXPECT_GT(win.device.lastItems, bare);
    // It shows for two seconds without changing, then goes.
    const int frames = static_cast<int>(app::AdsOverlay::kToastSeconds / kFrame);
    EXPECT_EQ(win.Frames(frames - 10), 0);
    EXPECT_EQ(win.Frames(20), 1) << "drawn once more, the frame it goes";
    EXPECT_EQ(win.device.lastItems, bare);
    EXPECT_EQ(win.Frames(30), 0);
}

TEST(AdsOverlayRedraw, ABannerIsDrawnWhenItShowsAndThenRests) {
    AdsWindow win;
    svc::MaxSandbox& max = win.sandboxes.Max();
    max.CreateBanner(svc::AdFormat::MRec, "mrec", svc::MaxBannerPosition::BottomCenter);
    win.Frames(240);  // loaded
    max.ShowBanner("mrec");
    ASSERT_EQ(max.Banners().size(), 1u);
    EXPECT_EQ(win.Frames(1), 1);
    EXPECT_EQ(win.Frames(60), 0) << "a banner that stands still keeps the window at rest";
    max.HideBanner("mrec");
    EXPECT_EQ(win.Frames(1), 1);
}

TEST(AdsOverlayRedraw, AFullScreenAdIsDrawnEveryFrameItCountsDownAndTheFrameItCloses) {
    AdsWindow win;
    svc::MaxSandbox& max = win.sandboxes.Max();
    max.LoadAd(svc::AdFormat::Interstitial, "inter");
    win.Frames(240);
    max.ShowAd(svc::AdFormat::Interstitial, "inter");
    ASSERT_EQ(win.Frames(1), 1);
    ASSERT_TRUE(max.FullScreen());
    ASSERT_TRUE(win.t->GameHeld() || win.overlay.CoversApp());
    // Its progress bar moves every frame and its countdown every second, with the game held.
    EXPECT_EQ(win.Frames(90), 90);
    for (int i = 0;
         i < 60 * 60 && max.FullScreen() && max.FullScreen()->elapsed < max.FullScreen()->closeAfter; ++i)
        win.Frames(1);
    ASSERT_TRUE(max.CloseAd());
    EXPECT_EQ(win.Frames(1), 1) << "the game is shown again at once";
    EXPECT_FALSE(win.overlay.CoversApp());
    EXPECT_EQ(win.Frames(30), 0);
}

}  // namespace
