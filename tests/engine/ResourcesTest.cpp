/*
 * Tests loading assets from a temporary folder built afresh for each test, both at once through
 * LoadNow and in the background through LoadAsync. A background load has three stages: the request
 * is queued, a worker handles it, and Step runs the callback on the calling thread. Tests
 * therefore call WaitForWorker before Step, so that results are ready and the outcome does not
 * depend on thread timing. Failures arrive as assets carrying an error text, and are also looked
 * for in the captured log.
 */
#include "engine/Log.h"
#include "engine/res/Resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using eng::Asset;
using eng::Resources;

namespace {

namespace fs = std::filesystem;

// An assets folder with a few files, and a secret beside it that no path may reach.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::logging::Setup("", false);
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // root_ can be set only after the call.
        std::string pattern = (fs::temp_directory_path() / "trove-res-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        assets_ = root_ / "assets";
        Write("levels/level1.json", R"({"name": "Harbour", "objects": [1, 2, 3]})");
        // The text stops inside the array, leaving both the array and the object unclosed.
        Write("levels/broken.json", R"({"name": "Harbour", "objects": [1, 2)");
        Write("levels/empty.json", "");
        Write("text/readme.txt", "plain words\n");
        // Written directly because Write() puts its files below assets_, and this one must lie
        // outside.
        std::ofstream(root_ / "secret.json") << R"({"password": "hunter2"})";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // The parent folders come first because ofstream does not create them. The stream is a
    // temporary, so the file is flushed and closed on return.
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((assets_ / relative).parent_path());
        std::ofstream(assets_ / relative, std::ios::binary) << text;
    }

    static size_t LinesContaining(size_t mark, const std::string& needle) {
        size_t n = 0;
        for (const auto& line : eng::logging::Capture().LinesSince(mark))
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }

    fs::path root_;
    fs::path assets_;
};

}  // namespace

TEST_F(ResourcesTest, AsyncLoadsAreDeliveredOnlyInStepInRequestOrder) {
    Resources res(assets_.string());
    std::vector<std::shared_ptr<const Asset>> got;
    for (const char* path : {"levels/level1", "levels/missing", "../secret.json", "text/readme.txt"})
        res.LoadAsync(path, [&](std::shared_ptr<const Asset> a) { got.push_back(std::move(a)); });
    // The missing and the refused path count as pending too: their failures wait for Step like the
    // successes.
    EXPECT_EQ(res.PendingCount(), 4u);

    res.WaitForWorker();
    EXPECT_TRUE(got.empty()) << "callbacks run on the main thread in Step, never before";

    res.Step();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(res.PendingCount(), 0u);
    // path keeps the spelling of the request, while file names what was found, here with the .json
    // extension added.
    EXPECT_EQ(got[0]->path, "levels/level1");
    EXPECT_EQ(got[0]->file, "levels/level1.json");
    EXPECT_TRUE(got[0]->ok);
    EXPECT_TRUE(got[0]->isJson);
    EXPECT_EQ(got[0]->json.value("name", ""), "Harbour");
    EXPECT_FALSE(got[1]->ok);
    EXPECT_FALSE(got[2]->ok);
    EXPECT_TRUE(got[3]->ok);
    EXPECT_FALSE(got[3]->isJson);
    EXPECT_EQ(got[3]->text, "plain words\n");

    res.Step();
    EXPECT_EQ(got.size(), 4u) << "each load is delivered once";
}

TEST_F(ResourcesTest, FailuresBecomeAssetsWithAReasonAndOneLogLine) {
    struct Case {
        const char* path;
        const char* reason;  // part of the error text
    };
    // Some refused rows would lead to a real file if followed: "levels/../../secret.json" climbs
    // out through an existing folder, and the backslash row resembles the path of level1.json.
    const Case cases[] = {
        {"levels/missing", "not found"},
        {"levels/missing.json", "not found"},
        {"levels", "not found"},  // a folder is no asset
        {"levels/broken", "malformed JSON"},
        {"levels/empty.json", "malformed JSON"},
        {"../secret.json", "refused"},
        {"../secret", "refused"},
        {"levels/../../secret.json", "refused"},
        {"/etc/passwd", "refused"},
        {"levels\\level1.json", "refused"},
        {"", "refused"},
    };
    Resources res(assets_.string());
    for (const Case& c : cases) {
        // Both ways in give the same answer.
        size_t mark = eng::logging::Capture().Count();
        const auto now = res.LoadNow(c.path);
        ASSERT_TRUE(now) << c.path;
        EXPECT_FALSE(now->ok) << c.path;
        EXPECT_NE(now->error.find(c.reason), std::string::npos) << c.path << ": " << now->error;
        // Malformed JSON may keep the text that failed to parse. With the other reasons text must
        // be empty, so a refused path hands over no file content.
        EXPECT_TRUE(now->text.empty() || std::string(c.reason) == "malformed JSON") << c.path;
        EXPECT_EQ(LinesContaining(mark, std::string("Resources: cannot load '") + c.path + "'"), 1u)
            << c.path;

        // Declared inside the loop so it starts null for each case; a result left from the
        // previous row cannot satisfy the check.
        std::shared_ptr<const Asset> later;
        res.LoadAsync(c.path, [&](std::shared_ptr<const Asset> a) { later = std::move(a); });
        res.WaitForWorker();
        // Marked after the worker has finished and before Step, so the one expected line must be
        // logged during delivery; a line logged earlier by the worker would not count.
        mark = eng::logging::Capture().Count();
        res.Step();
        ASSERT_TRUE(later) << c.path;
        EXPECT_FALSE(later->ok) << c.path;
        EXPECT_EQ(later->error, now->error) << c.path;
        EXPECT_EQ(LinesContaining(mark, std::string("Resources: cannot load '") + c.path + "'"), 1u)
            << c.path;
    }
    // Mark 0 searches the captured lines from the start, to show that the content of the file
    // outside the assets folder never reached the log.
    EXPECT_EQ(LinesContaining(0, "hunter2"), 0u);
}

TEST_F(ResourcesTest, LoadNowReadsJsonAndTextWithOrWithoutTheExtension) {
    Resources res(assets_.string());
    for (const char* path : {"levels/level1", "levels/level1.json", "./levels/level1"}) {
        const auto a = res.LoadNow(path);
        ASSERT_TRUE(a->ok) << path << ": " << a->error;
        EXPECT_TRUE(a->isJson);
        EXPECT_EQ(a->json["objects"].size(), 3u);
    }
    const auto text = res.LoadNow("text/readme.txt");
    EXPECT_TRUE(text->ok);
    EXPECT_FALSE(text->isJson);
    EXPECT_EQ(text->text, "plain words\n");
}

TEST_F(ResourcesTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    Resources res(assets_.string());
    int delivered = 0;
    res.LoadAsync("levels/level1", [](std::shared_ptr<const Asset>) { throw std::runtime_error("boom"); });
    res.LoadAsync("levels/level1", [&](std::shared_ptr<const Asset> a) { delivered += a->ok ? 1 : 0; });
    // An empty callback is accepted, and its load must still leave the pending count after Step.
    res.LoadAsync("levels/level1", nullptr);  // a warm-up with nobody to tell
    res.WaitForWorker();
    const size_t mark = eng::logging::Capture().Count();
    res.Step();
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(LinesContaining(mark, "boom"), 1u);
    EXPECT_EQ(res.PendingCount(), 0u);
}

TEST_F(ResourcesTest, CallbacksQueuedFromACallbackWaitForTheNextStep) {
    Resources res(assets_.string());
    std::vector<std::string> order;
    res.LoadAsync("levels/level1", [&](std::shared_ptr<const Asset>) {
        order.push_back("first");
        // This request is made while Step is delivering. It needs its own WaitForWorker and Step,
        // so after the first Step order holds just "first".
        res.LoadAsync("text/readme.txt", [&](std::shared_ptr<const Asset>) { order.push_back("second"); });
    });
    res.WaitForWorker();
    res.Step();
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    res.WaitForWorker();
    res.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ResourcesTest, DestroyingWithLoadsInFlightCallsNothing) {
    bool called = false;
    {
        // Step is never called, so all 200 loads are undelivered when the scope ends. The flag
        // lives outside the scope and can still be checked after the destructor has run.
        Resources res(assets_.string());
        for (int i = 0; i < 200; ++i)
            res.LoadAsync("levels/level1", [&called](std::shared_ptr<const Asset>) { called = true; });
    }
    EXPECT_FALSE(called);
}
