/*
 * Plays the game unattended by looking at the screen, making one move, letting frames run, and
 * looking again. Progress is not scripted: a move is chosen from the active objects, the game's
 * singletons and the saved settings, so a run can pick up wherever the store left off. Counters of
 * finished levels per series decide what is played next, and a frame budget ends a run that no
 * longer gets on. Once all series are done the daily missions and chests are collected, and a
 * summary goes to the report stream. The exit code tells whether each series was finished.
 */
#include "app/Autoplay.h"

#include "app/AdsOverlay.h"

#include "app/Runtime.h"
#include "app/ScenarioDriver.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "engine/world/WorldSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAsset.h"
#include "game/core/LevelRecords.h"
#include "game/core/SavedKeys.h"
#include "game/economy/RewardVisualizer.h"
#include "game/modes/LevelCardInfo.h"
#include "game/modes/LevelSelectionScript.h"
#include "game/modes/Shop_Manager.h"
#include "game/modes/WordLevelSelectionScript.h"
#include "game/modes/mainMenuScript.h"
#include "game/play/LevelManagerTrove.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace app {

namespace {

// Waits are written as multiples of this, so kFps * 3 is three seconds of game time and kFps / 4
// is 15 frames.
constexpr int kFps = 60;
// Every regular level of the map, then one level of each other series.
constexpr int kRegularLevels = 6;
// A level takes a few minutes of game time; anything past this is stuck.
constexpr int kMaxFrames = kFps * 60 * 60;
// Word levels whose saved completion is looked at on a store played before.
constexpr int kWordLevelsLookedAt = 32;
// A challenge that times out is tried again this many times before the run gives up on it.
constexpr int kChallengeTries = 3;

// Listed in the order of play; Done means nothing is left to try, which is not the same as
// everything having been completed.
enum class Series { Regular, Word, Special, Hard, Done };

const char* SeriesName(Series s) {
    switch (s) {
        case Series::Regular:
            return "regular";
        case Series::Word:
            return "word";
        case Series::Special:
            return "special";
        case Series::Hard:
            return "hard";
        case Series::Done:
            break;
    }
    return "done";
}

// Searches the loaded scenes for an exact name, not a path. The walk over a scene has no early
// exit, so the !found test is what keeps the first match when several objects share the name.
eng::GameObject* ActiveObject(eng::Engine& engine, const std::string& name) {
    eng::GameObject* found = nullptr;
    for (eng::Scene* scene : engine.Scenes().LoadedScenes())
        scene->ForEachObject([&](eng::GameObject& o) {
            if (!found && o.Name() == name && o.ActiveInHierarchy()) found = &o;
        });
    return found;
}

// What the player is looking at, as far as the next move goes.
class Player {
  public:
    Player(Runtime& runtime, std::ostream& report) : runtime_(runtime), driver_(runtime), report_(report) {}

    int Run() {
        eng::Engine& engine = runtime_.Engine();
        // Has to come before the loop, because Next decides from the counters this fills.
        CountEarlierRuns(engine.Settings());
        while (frames_ < kMaxFrames && Next() != Series::Done) Step(engine);
        // Skipped when a challenge was given up or time ran out, so the collecting happens only
        // after a complete run.
        if (AllPlayed()) DailyRewards(engine);
        // Read after the daily rewards, so the reported total includes what the chests paid out.
        const int coins = engine.Settings().GetInt("Coins", 0);
        report_ << "autoplay: levels completed " << completed_ + earlier_ << " (regular " << regular_
                << ", word " << word_ << ", special " << special_ << ", hard " << hard_ << ")";
        if (earlier_ > 0) report_ << ", " << earlier_ << " of them in earlier runs";
        report_ << ", finds " << finds_ << ", misses " << misses_ << ", coins " << coins << " (shop gifts "
                << giftCoins_ << ") after " << frames_ / kFps << " s of game time\n";
        // The overlay may be absent, in which case the report has no line about ads.
        if (const AdsOverlay* ads = runtime_.Overlay()) {
            const AdsSeen& seen = ads->Seen();
            report_ << "autoplay: ads seen: rewarded videos watched to the end " << seen.rewarded
                    << ", interstitials closed " << seen.interstitials << ", open ads closed " << seen.openAds
                    << "\n";
        }
        // Next can say Done after repeated timeouts while a series is still unfinished; the exit
        // code follows AllPlayed, so such a run returns 1.
        if (!AllPlayed()) {
            report_ << "autoplay: stopped before the end of the " << SeriesName(Next())
                    << " levels: " << (stuck_.empty() ? "out of time" : stuck_) << "\n";
            return 1;
        }
        return 0;
    }

  private:
    // The one place where frames_ grows with the frames run, so the time budget covers just the
    // waits made through here.
    void Wait(int frames) {
        driver_.Frames(frames);
        frames_ += frames;
    }

    // True means the element was found active and was tapped, not that the tap had an effect. It
    // waits 15 frames either way, so a caller that keeps failing still uses up the budget and the
    // loop in Run ends.
    bool TapUi(const std::string& name) {
        const auto outcome = driver_.Execute("tap-ui " + name);
        Wait(kFps / 4);
        return outcome.status == ScenarioDriver::Status::Ok;
    }

    // Makes one move and returns. The order of the checks matters: dialogs and panels are dealt
    // with before the world is touched, and a path through here either spends frames or leaves the
    // run finished, which is what keeps Run from looping for ever.
    void Step(eng::Engine& engine) {
        trove::GameManager* gm = trove::GameManager::instance;
        trove::LevelManagerTrove* run = trove::LevelManagerTrove::instance;
        if (!gm || !run) return Wait(kFps / 2);

        // Both the state and the visible dialog are required. The completion is counted on sight,
        // so a dialog still active at the next call would be counted again; the three-second wait
        // below gives it time to go.
        if (gm->IsLevelCompleteState() && ActiveObject(engine, "LevelCompleteDialog")) {
            Completed(*gm, *run);
            runtime_.NoteScreen("level-complete");
            // The next level starts with a fresh view, so the zoom steps and the list of skipped
            // names start over too.
            zoomed_ = false;
            closeUp_ = true;
            skipped_.clear();
            // Next already sees the level just counted. When that was the last one the dialog
            // stays open, and DailyRewards leaves through its home button.
            if (Next() == Series::Done) return;
            // Next leads on through the map; the other series start from the home screen.
            TapUi(Next() == Series::Regular ? "NextButton" : "HomeButton");
            return Wait(kFps * 3);
        }
        if (gm->IsMainMenuState()) return FromHome(engine);
        if (ActiveObject(engine, "Ch_SpInfoPanel")) {
            TapUi("StartButton");
            return Wait(kFps);
        }
        for (const char* panel : {"FailPanelSP", "FailPanelHard"})
            if (ActiveObject(engine, panel)) {
                // Out of time: miss out, back to the list, and try again from there.
                report_ << "autoplay: " << SeriesName(Next()) << " level timed out\n";
                // Next returns Hard or Special by these same counters, so the third timeout of a
                // challenge moves the run on to what follows it.
                ++(Next() == Series::Hard ? hardTimeouts_ : specialTimeouts_);
                // The give-up button is addressed by a path through its panel and frame, and which
                // frame is shown varies, so the active one is looked up first.
                const std::string frame =
                    ActiveObject(engine, "TimeOfferFrame") ? "TimeOfferFrame" : "PlayVideoFrame";
                TapUi(std::string(panel) + "/" + frame + "/GiveUpButton");
                return Wait(kFps * 2);
            }
        // Panels first, as a person would close them.
        if (ActiveObject(engine, "AppreciationPanel")) {
            TapUi("AppreciationButton");
            return;
        }
        if (ActiveObject(engine, "NewAreaPanel")) {
            runtime_.NoteScreen("new-area");
            TapUi("NewAreaButton");
            return Wait(kFps * 5 / 2);
        }
        if (ActiveObject(engine, "CompassInfo")) {
            TapUi("CompassTutorialDone");
            return;
        }
        if (ActiveObject(engine, "BgOverlay") || ActiveObject(engine, "CompassTutPanel"))
            return Wait(kFps / 4);

        eng::Camera* view = engine.World().MainCamera();
        eng::TouchCamera* touch = view ? view->GetGameObject().GetComponent<eng::TouchCamera>() : nullptr;
        // An object is tapped only while the level is playing and the camera is at rest and takes
        // touches; a moving view would shift the target between aiming and tapping.
        if (run->gameStatus != trove::GameStatus::PLAYING || !touch || !touch->Enabled() || touch->IsMoving())
            return Wait(kFps / 4);

        // Null has two meanings, told apart by skipped_: with names in it, the remaining objects
        // were out of reach; without, nothing can be tapped yet and waiting is the answer.
        eng::GameObject* target = NextTarget(*run, skipped_);
        if (!target && !skipped_.empty()) {
            // Everything left was out of reach at this zoom: try the others at another one.
            skipped_.clear();
            // The two wheel moves alternate. closeUp_ starts as true, so the first change goes out
            // by 6, the next in by 10, and so on.
            driver_.Execute(closeUp_ ? "wheel 540 900 -6" : "wheel 540 900 10");
            closeUp_ = !closeUp_;
            return Wait(kFps / 2);
        }
        if (!target) return Wait(kFps / 4);
        // Once the tutorial lets go of the camera: closer in, and the list folded, so that
        // nothing along the edges hides under it.
        if (!zoomed_ && !run->TutorialRunning() && touch->panEnabled) {
            zoomed_ = true;
            for (int i = 0; i < 3; ++i) driver_.Execute("wheel 540 900 10");
            TapUi("SVDownBtn");
        }
        // Taken before the tap, since a hit is recognised only by this count rising.
        const int before = run->totalHiddenObjectsFound;
        std::string why;
        if (!driver_.TapObject(target->Name(), why)) {
            // Kept for the final report only; a later failure replaces it, and play goes on.
            stuck_ = why;
            skipped_.push_back(target->Name());
            // Counts failures over the whole run, not per level. The 401st uses up the frame
            // budget at once, which ends the loop in Run.
            if (++unreachable_ > 400) frames_ = kMaxFrames;
            return Wait(kFps / 4);
        }
        Wait(kFps / 5);
        // Fetched again because frames have run since the tap and the manager may have gone or
        // been replaced. If the count went from 4 to 6, finds_ grows by 2; an unchanged count or a
        // missing manager is a miss.
        trove::LevelManagerTrove* after = trove::LevelManagerTrove::instance;
        if (after && after->totalHiddenObjectsFound > before)
            finds_ += after->totalHiddenObjectsFound - before;
        else
            ++misses_;
    }

    // After the levels: home, the missions tab, every claim, the bar's chests and the slot chests.
    void DailyRewards(eng::Engine& engine) {
        // The dialog of the last level is still up when that level ended the run; a run that began
        // with everything completed has none to leave.
        if (ActiveObject(engine, "LevelCompleteDialog")) TapUi("HomeButton");
        Wait(kFps * 3);
        if (ActiveObject(engine, "DailyMissionButton")) {
            TapUi("DailyMissionButton");
        } else if (trove::mainMenuScript* menu = trove::mainMenuScript::instance) {
            report_
                << "autoplay: the daily-missions button waits for remote configuration; the tab is opened "
                   "as the button would\n";
            menu->open_Daily_Task_Pannel();
        }
        Wait(kFps * 2);
        if (!ActiveObject(engine, "DailyTaskMainPanel")) {
            report_ << "autoplay: the daily missions are locked\n";
            return;
        }
        runtime_.NoteScreen("missions");
        const eng::SettingsStore& store = engine.Settings();
        // Read before any claim is made, so the report compares the claims with what was completed
        // on arrival.
        const int completed = store.GetInt("TotalCompleted", 0);
        int claimed = 0;
        for (int row = 0; row < 4; ++row) {
            const std::string claim = "Mission" + std::to_string(row) + "/ClaimButton";
            const int before = store.GetInt("TotalClaimed", 0);
            TapUi(claim);
            Wait(kFps * 2);
            // The saved counter decides, not the outcome of the tap: a button can be tapped
            // without a mission being claimed.
            if (store.GetInt("TotalClaimed", 0) > before) ++claimed;
        }
        int barChests = 0, rewards = 0;
        for (int num = 1; num <= 2; ++num) {
            // A saved value of 1 marks a chest that can be opened; any other value, or no value,
            // passes it over.
            if (store.GetInt("Chest" + std::to_string(num), 0) != 1) continue;
            TapUi("BarChest" + std::to_string(num));
            Wait(kFps);
            rewards += OpenChestScreen(engine);
            ++barChests;
        }
        int placed = 0, started = 0, opened = 0;
        for (int slot = 0; slot < 4; ++slot) {
            const std::string key = std::to_string(slot);
            if (store.GetInt("Slot" + key, 0) != 1) continue;
            ++placed;
            // Each filled slot is opened, started or left alone. With slot 0 ready, slot 1 already
            // started, slot 2 untouched and slot 3 empty, the report says 3 filled, 1 started and
            // 1 opened.
            if (store.GetInt("ReadyToUse" + key, 0) == 1) {
                TapUi("Slot" + key);
                Wait(kFps);
                rewards += OpenChestScreen(engine);
                ++opened;
            } else if (store.GetInt("IsStarted" + key, 0) != 1) {
                TapUi("Slot" + key);
                ++started;
            }
        }
        runtime_.NoteScreen("chests");
        report_ << "autoplay: missions claimed " << claimed << " of " << completed
                << " completed, bar chests opened " << barChests << ", chest slots filled " << placed
                << " (unlocking started " << started << ", opened " << opened << "), chest rewards granted "
                << rewards << "\n";
    }

    // Taps through the chest opening screen until it closes; the rewards it revealed.
    int OpenChestScreen(eng::Engine& engine) {
        int revealed = 0;
        // The limit of 40 taps ends the loop should the screen never close.
        for (int tap = 0; tap < 40 && ActiveObject(engine, "RewardDemoTap"); ++tap) {
            if (tap == 2) runtime_.NoteScreen("chest-opening");
            const auto* visualizer = FindVisualizer(engine);
            const int before = visualizer ? visualizer->currentReward : 0;
            TapUi("RewardDemoTap");
            Wait(kFps);
            // Looked up again after the tap, as the screen may have closed meanwhile. One tap adds
            // at most one reward, however far the index moved.
            if (const auto* v = FindVisualizer(engine); v && v->currentReward > before) ++revealed;
        }
        return revealed;
    }

    static const trove::RewardVisualizer* FindVisualizer(eng::Engine& engine) {
        for (eng::Scene* scene : engine.Scenes().LoadedScenes())
            if (auto* v = scene->FindObjectOfType<trove::RewardVisualizer>()) return v;
        return nullptr;
    }

    // A store played before (or left by a kill) goes on from where it stands. The levels saved as
    // completed are done; the map's own frontier is no guide, as it moves on only when the map is
    // next shown.
    void CountEarlierRuns(const eng::SettingsStore& store) {
        // Fills the same counters that Completed raises, so Next treats earlier and new levels
        // alike. With three of the six regular levels saved, regular_ starts at 3 and the run has
        // three to go.
        regular_ = 0;
        for (int n = 0; n < kRegularLevels; ++n)
            regular_ += store.GetInt(trove::savedkeys::Completed(n), 0) == 1;
        word_ = 0;
        // Stops at the first completed word level, since one is enough for the series.
        for (int p = 0; p < kWordLevelsLookedAt && !word_; ++p)
            word_ = store.GetInt(trove::savedkeys::Completed(trove::WordLevelNumber(p)), 0) == 1 ? 1 : 0;
        // Both lists start with their first level open (1); a completed one opens the next.
        special_ = store.GetInt(trove::PlayerPrefKeys::Ch_Sp_MaxPlayed, 1) > 1 ? 1 : 0;
        hard_ = store.GetInt(trove::PlayerPrefKeys::Ch_Hard_MaxPlayed, 1) > 1 ? 1 : 0;
        // Kept apart from completed_; the two together equal the sum of the four series counters.
        earlier_ = regular_ + word_ + special_ + hard_;
    }

    // Which series the run plays next.
    [[nodiscard]] Series Next() const {
        // The first unfinished series wins. With 6 regular levels, 1 word level and three special
        // timeouts the answer is Hard, even though special_ is still 0.
        if (regular_ < kRegularLevels) return Series::Regular;
        if (word_ < 1) return Series::Word;
        if (special_ < 1 && specialTimeouts_ < kChallengeTries) return Series::Special;
        if (hard_ < 1 && hardTimeouts_ < kChallengeTries) return Series::Hard;
        return Series::Done;
    }
    // Ignores timeouts, unlike Next, so a challenge given up leaves this false.
    [[nodiscard]] bool AllPlayed() const { return regular_ >= kRegularLevels && word_ && special_ && hard_; }

    void Completed(trove::GameManager& gm, trove::LevelManagerTrove& run) {
        ++completed_;
        const char* what = "regular";
        // The two challenge modes are told by the game mode; a word level is known only by the
        // flag on the level manager, so it is sorted out in the default case.
        switch (gm.gamemode) {
            case trove::GameMode::CH_Special:
                ++special_, what = "special";
                break;
            case trove::GameMode::Ch_Hard:
                ++hard_, what = "hard";
                break;
            default:
                if (run.isWordLevel)
                    ++word_, what = "word";
                else
                    ++regular_;
        }
        report_ << "autoplay: " << what << " level " << gm.GetEngine().Settings().GetInt("Level", 0)
                << " complete\n";
    }

    // On the home screen: the shop's free gift while one waits, then the tab and the card of the
    // series to play, as a person taps them.
    void FromHome(eng::Engine& engine) {
        // Tried at most three times, so a gift that cannot be claimed does not keep the run from
        // the levels.
        if (engine.Settings().GetInt(trove::DotSystemKeys::FreeGiftClaimed, 0) == 0 && giftTries_ < 3)
            return TakeFreeGift(engine);
        switch (Next()) {
            case Series::Regular:
            case Series::Word: {
                const bool words = Next() == Series::Word;
                // Each call taps one step nearer to the card and returns. The next call looks at
                // the screen again, so a tap that did nothing is simply repeated.
                if (!ActiveObject(engine, "LevelSelectionPanel")) {
                    TapUi("homeButton");
                    return Wait(kFps);
                }
                if (words && !ActiveObject(engine, "wordLevelsContent")) {
                    TapUi("WordLevelsBtn");
                    return Wait(kFps);
                }
                if (!words && !ActiveObject(engine, "simpleLevelsContent")) {
                    TapUi("NormalLevelsBtn");
                    return Wait(kFps);
                }
                const trove::LevelCardInfo* card = words ? WordFrontier() : RegularFrontier();
                if (!card) {
                    stuck_ = "no playable card on the map";
                    // Without a card there is nothing to tap, so the budget is used up to end the
                    // loop in Run.
                    frames_ = kMaxFrames;
                    return;
                }
                NoteOnce(words ? "word-map" : "level-map");
                // A failed tap only leaves its reason for the report; the next call tries again
                // until the time runs out.
                if (!TapUi("Card_" + card->Name)) stuck_ = "the card " + card->Name + " could not be tapped";
                return Wait(kFps * 3);
            }
            case Series::Special:
            case Series::Hard: {
                const bool hard = Next() == Series::Hard;
                if (!ActiveObject(engine, "ChallengePanelsGO")) {
                    TapUi("challengeModeButton");
                    return Wait(kFps);
                }
                if (hard && !ActiveObject(engine, "Ch_HardPanel")) {
                    TapUi("Ch_UperbtnHrd");
                    return Wait(kFps);
                }
                if (!hard && !ActiveObject(engine, "Ch_SpecialPanel")) {
                    TapUi("Ch_UperbtnSpecial");
                    return Wait(kFps);
                }
                NoteOnce(hard ? "hard-list" : "special-list");
                // The first entry of the list is played, which fits the count of one level that
                // Next asks of a challenge series.
                if (!TapUi(hard ? "HardLevel1" : "SpecialLevel1"))
                    stuck_ = "the challenge list could not be tapped";
                return Wait(kFps * 3);
            }
            case Series::Done:
                break;
        }
    }

    // The store tab, then the gift's slot; the report says what it held.
    void TakeFreeGift(eng::Engine& engine) {
        if (!ActiveObject(engine, "StorePanel")) {
            TapUi("shopButton");
            return Wait(kFps);
        }
        // Counted only once the store is open, so the call that opens it does not use up a try.
        ++giftTries_;
        trove::Shop_Manager* shop = trove::Shop_Manager::instance;
        const trove::RewardData* offer = nullptr;
        // Order holds indexes into _rewardData; a missing shop, an empty order or an index out of
        // range leaves offer null.
        if (shop && !shop->Order.empty() && shop->Order[0] >= 0 &&
            static_cast<size_t>(shop->Order[0]) < shop->_rewardData.size())
            offer = &shop->_rewardData[static_cast<size_t>(shop->Order[0])];
        const int coinsBefore = engine.Settings().GetInt("Coins", 0);
        TapUi("ShopSlot0/ShopButton");
        Wait(kFps * 2);
        // The saved flag proves the claim, whatever the tap returned.
        if (engine.Settings().GetInt(trove::DotSystemKeys::FreeGiftClaimed, 0) == 0 || !offer) {
            report_ << "autoplay: the shop's free gift could not be taken\n";
            return;
        }
        const trove::Reward& gift = *offer->Rewards_for_1st_slot;
        // The gift's worth in coins is the change in the balance, so a gift of another kind can
        // show +0.
        const int coins = engine.Settings().GetInt("Coins", 0) - coinsBefore;
        giftCoins_ += coins;
        report_ << "autoplay: took the shop's free gift, " << gift.rewardName << " x" << gift.quantity
                << " (coins +" << coins << ")\n";
        runtime_.NoteScreen("store");
    }

    // A picture of each list the first time the run stands before it.
    void NoteOnce(const std::string& screen) {
        // FromHome passes here again whenever it returns to a list; the names already noted keep
        // the picture to one per list.
        if (std::find(noted_.begin(), noted_.end(), screen) != noted_.end()) return;
        noted_.push_back(screen);
        runtime_.NoteScreen(screen);
    }

    static const trove::LevelCardInfo* RegularFrontier() {
        const trove::LevelSelectionScript* map = trove::LevelSelectionScript::instance;
        // The unlocked number serves as the card's index. Null comes back when the map does not
        // exist or the number is negative, and FromHome treats that as the end of the run.
        return map && map->currentUnlockedNumber >= 0
                   ? map->CardAt(static_cast<size_t>(map->currentUnlockedNumber))
                   : nullptr;
    }
    static const trove::LevelCardInfo* WordFrontier() {
        const trove::WordLevelSelectionScript* map = trove::WordLevelSelectionScript::instance;
        return map && map->currentUnlockedNumber >= 0
                   ? map->CardAt(static_cast<size_t>(map->currentUnlockedNumber))
                   : nullptr;
    }

    // The first object still to find that can be tapped now.
    static eng::GameObject* NextTarget(trove::LevelManagerTrove& run,
                                       const std::vector<std::string>& skipped) {
        // Objects are taken in list order. A handle whose object is gone resolves to null and is
        // passed over, and skipping goes by name, so objects that share a name are skipped
        // together.
        for (const auto& handle : run.activeHiddenObjectList)
            if (eng::GameObject* o = handle.Resolve();
                o && o->ActiveInHierarchy() && o->CompareTag(trove::kHiddenObjectTag) &&
                std::find(skipped.begin(), skipped.end(), o->Name()) == skipped.end())
                return o;
        return nullptr;
    }

    Runtime& runtime_;
    ScenarioDriver driver_;
    std::ostream& report_;
    // Doubles as the stop switch: setting it to kMaxFrames ends the run.
    int frames_ = 0;
    int completed_ = 0;
    int earlier_ = 0;  // levels completed before this run
    int regular_ = 0, word_ = 0, special_ = 0, hard_ = 0;
    int specialTimeouts_ = 0, hardTimeouts_ = 0;
    int finds_ = 0;
    int misses_ = 0;
    int giftTries_ = 0;
    int giftCoins_ = 0;
    bool zoomed_ = false;
    bool closeUp_ = true;
    int unreachable_ = 0;
    std::vector<std::string> skipped_;  // names out of reach at the current zoom
    std::vector<std::string> noted_;    // lists already pictured
    std::string stuck_;
};

}  // namespace

// Notes the launch screen before the first move. The player lives for this one call, so whatever
// carries over to another run is in the saved settings.
int Autoplay(Runtime& runtime, std::ostream& report) {
    runtime.NoteScreen("launch");
    return Player(runtime, report).Run();
}

}  // namespace app
