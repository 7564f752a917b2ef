// A relaxing level plays without music, and the music is back when the player leaves it.

#include "LevelRunTestUtil.h"

#include "engine/audio/AudioSource.h"
#include "game/flow/SimpleLevels_LevelManager.h"
#include "game/shell/SoundsManager.h"

namespace level_run {
namespace {

class RelaxingMusicTest : public LevelRunTest {
  protected:
    static eng::AudioSource& Music() { return *trove::SoundsManager::instance->BGAS.Resolve(); }
    // Starts the level at `editorIndex` of the regular list (its asset's name starts with `name`)
    // and waits until it plays.
    void StartLevel(int editorIndex, const std::string& name) {
        auto placed = [this, &name] {
            return Holder() && Holder()->GetGameObject().Name().starts_with(name);
        };
        trove::SimpleLevels_LevelManager::Instance->SetlevelByCountSimple(editorIndex);
        for (int i = 0; i < 600 && !placed(); ++i) Frame();
        ASSERT_TRUE(placed()) << name;
        UntilPlaying();
    }
};

TEST_F(RelaxingMusicTest, ARelaxingLevelIsSilentAndLeavingItBringsTheMusicBack) {
    store.SetInt("Sound", 1);
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(UntilPlaying());
    ASSERT_FALSE(Holder()->isRelaxingLevel);
    ASSERT_TRUE(Music().IsPlaying());
    const float volume = Music().volume;
    ASSERT_GT(volume, 0.f);
    trove::UIManagerTrove::instance->BackToHome();
    Frame();

    ASSERT_NO_FATAL_FAILURE(StartLevel(5, "Room"));
    ASSERT_TRUE(Holder()->isRelaxingLevel);
    EXPECT_FLOAT_EQ(Music().volume, 0.f);
    // Finds do not bring it back either.
    FindNext();
    FindNext();
    EXPECT_FLOAT_EQ(Music().volume, 0.f);

    trove::UIManagerTrove::instance->BackToHome();
    Frame();
    EXPECT_FLOAT_EQ(Music().volume, volume);
    EXPECT_TRUE(Music().IsPlaying());

    // And a regular level after it plays its music as always.
    ASSERT_NO_FATAL_FAILURE(StartLevel(1, "Island"));
    EXPECT_FLOAT_EQ(Music().volume, volume);
    EXPECT_TRUE(Music().IsPlaying());
}

}  // namespace
}  // namespace level_run
