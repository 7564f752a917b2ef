/*
 * Runs the resource loader against a real engine whose asset directory is a temporary one, filled
 * by each test as it needs. A test asks for a path, then steps frames until nothing is pending;
 * the callbacks append to a vector, so its size counts deliveries and its elements show what came.
 * Results stay in the static ResourceLoader::Pool, which the fresh-process step that GameRun hands
 * to its rig clears.
 */
#include "FirstLaunchTestUtil.h"

#include "engine/res/Resources.h"
#include "game/shell/Resource.h"
#include "game/shell/ResourceLoader.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

using first_launch::FirstLaunchTest;
using first_launch::GameRun;
using trove::ResourceLoader;
using AssetPtr = std::shared_ptr<const eng::Asset>;

namespace {

namespace fs = std::filesystem;

// A level file as a level manager would take it.
struct LevelFile {
    std::string name;
    static std::shared_ptr<const LevelFile> FromAsset(const eng::Asset& asset) {
        // isJson is tested first, so the JSON is looked into only for assets that have some; a
        // null return is how an asset is refused as a level.
        if (!asset.isJson || !asset.json.contains("name")) return nullptr;
        return std::make_shared<LevelFile>(LevelFile{asset.json["name"].get<std::string>()});
    }
};

class ResourceLoaderTest : public FirstLaunchTest {
  protected:
    void SetUp() override {
        // The base goes first, so log capture is already marked when the run is built and Logged
        // sees its lines too.
        FirstLaunchTest::SetUp();
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and the same
        // string then holds the real directory name.
        std::string pattern = (fs::temp_directory_path() / "trove-loader-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        run_ = std::make_unique<GameRun>(store, dir_.string());
    }
    void TearDown() override {
        // The engine goes before its directory is deleted and before the base takes away the
        // analytics sink.
        run_.reset();
        // With an error code, remove_all reports a failure instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
        FirstLaunchTest::TearDown();
    }
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((dir_ / relative).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a load can ask for it.
        std::ofstream(dir_ / relative) << text;
    }
    // Loads `path`; the callbacks so far and what they got land in `got`.
    template <typename T = eng::Asset>
    void Load(const std::string& path, std::vector<std::shared_ptr<const T>>& got) {
        // `got` is captured by reference, so the vector must live until the load is delivered.
        ResourceLoader::Load<T>(*run_->engine, path,
                                [&got](std::shared_ptr<const T> a) { got.push_back(a); });
    }
    // Frames until the resource worker has delivered everything asked for.
    void Deliver() {
        auto& resources = run_->engine->GetResources();
        // The cap of 600 rounds turns a load that never finishes into a failed assertion instead
        // of a hang.
        for (int i = 0; i < 600 && resources.PendingCount() > 0; ++i) {
            resources.WaitForWorker();
            run_->Frames(1);
        }
        ASSERT_EQ(resources.PendingCount(), 0u);
    }

    fs::path dir_;
    std::unique_ptr<GameRun> run_;
};

}  // namespace

TEST_F(ResourceLoaderTest, SecondLoadIsServedFromTheCacheAtOnce) {
    Write("levels/harbour.json", R"({"name": "Harbour"})");
    std::vector<AssetPtr> got;
    Load("levels/harbour.json", got);
    EXPECT_TRUE(got.empty()) << "a first load is asynchronous";
    Deliver();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0]);

    // With the file gone from disk, a second good result can come only from the cache.
    fs::remove(dir_ / "levels/harbour.json");
    Load("levels/harbour.json", got);
    ASSERT_EQ(got.size(), 2u) << "delivered at once";
    // Comparing shared pointers compares addresses: this is the same object, not an equal copy.
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(run_->engine->GetResources().PendingCount(), 0u) << "no new load";
    EXPECT_EQ(ResourceLoader::GetResource("levels/harbour.json"), got[0]);
}

TEST_F(ResourceLoaderTest, FailedLoadLeavesAnEmptyEntryThatALaterLoadFills) {
    std::vector<AssetPtr> got;
    Load("levels/late.json", got);
    Deliver();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0]);
    // The key is counted in the pool itself, which shows that the failure left an entry and not
    // just a null result.
    ASSERT_EQ(ResourceLoader::Pool.count("levels/late.json"), 1u);
    EXPECT_FALSE(ResourceLoader::GetResource("levels/late.json"));
    EXPECT_TRUE(Logged("levels/late.json"));

    Write("levels/late.json", R"({"name": "Late"})");
    Load("levels/late.json", got);
    EXPECT_EQ(got.size(), 1u) << "an empty entry counts as absent: it loads again";
    Deliver();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[1]);
    EXPECT_EQ(ResourceLoader::GetResource("levels/late.json"), got[1])
        << "a real asset replaces the empty entry";

    Load("levels/late.json", got);
    ASSERT_EQ(got.size(), 3u) << "and is served from the cache from then on";
    EXPECT_EQ(got[2], got[1]);
}

TEST_F(ResourceLoaderTest, OverlappingLoadsEachCallBackAndTheFirstCompletedIsKept) {
    Write("levels/twice.json", R"({"name": "Twice"})");
    std::vector<AssetPtr> first, second;
    Load("levels/twice.json", first);
    // No frame has run since the first request, so the pool cannot serve this one yet.
    Load("levels/twice.json", second);
    Deliver();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_TRUE(first[0] && second[0]);
    EXPECT_EQ(ResourceLoader::GetResource("levels/twice.json"), first[0]);
    ResourceLoader::Load<eng::Asset>(*run_->engine, "levels/twice.json", {});  // no callback is fine
    Deliver();
    EXPECT_EQ(ResourceLoader::GetResource("levels/twice.json"), first[0]) << "a later load keeps the first";
}

TEST_F(ResourceLoaderTest, DeliversTheAssetAsTheAskedTypeOrNothing) {
    Write("levels/park.json", R"({"name": "Park"})");
    Write("levels/notes.txt", "just words");
    std::vector<std::shared_ptr<const LevelFile>> got;
    trove::Resource<LevelFile> park{"levels/park.json"};
    ASSERT_FALSE(park.IsNullOrEmpty());
    Load<LevelFile>(park.Key(), got);
    Load<LevelFile>("levels/notes.txt", got);
    Deliver();
    // The two results are told apart by position, so the checks below rely on delivery in the
    // order of asking.
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->name, "Park");
    EXPECT_FALSE(got[1]) << "a text file is no level";
    EXPECT_TRUE(ResourceLoader::GetResource("levels/notes.txt")) << "the raw asset is cached all the same";
}
