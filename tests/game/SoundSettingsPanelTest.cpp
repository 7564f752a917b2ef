/*
 * Clicks through the settings panel in a loaded sound scene and checks that four things agree
 * after each change: the script's fields, the stored keys, the on and off looks, and what is heard
 * or felt. The panel reads its keys when it wakes and writes them when a toggle is clicked, and
 * the gameplay cues see the change only through those keys. The rate and back buttons are tried
 * with and without something to act on, and the store address is tested as a plain function.
 */
#include "SoundTestUtil.h"

#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "game/shell/StorePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using sound_test::SetSwitch;
using sound_test::SoundWorld;
using sound_test::Switch;
using trove::PlayerPrefKeys;

// Searches inactive children too, so it works on a hidden panel; if two buttons shared the name,
// the last would be taken.
eng::ui::Button& ButtonOf(const SoundWorld& w, const std::string& name) {
    eng::GameObject* found = nullptr;
    std::vector<eng::ui::Button*> buttons;
    w.panelObject->GetComponentsInChildren(buttons, true);
    for (eng::ui::Button* b : buttons)
        if (b->GetGameObject().Name() == name) found = &b->GetGameObject();
    EXPECT_NE(found, nullptr) << name;
    return *found->GetComponent<eng::ui::Button>();
}

// Looks at the object's own flag, not its parents', and counts a handle that no longer resolves as
// hidden.
bool Shown(const eng::Handle<eng::GameObject>& look) {
    const eng::GameObject* o = look.Resolve();
    return o && o->ActiveSelf();
}

bool LoggedSince(size_t from, const std::string& text) {
    const auto lines = eng::logging::Capture().LinesSince(from);
    return std::any_of(lines.begin(), lines.end(),
                       [&text](const std::string& l) { return l.find(text) != std::string::npos; });
}

// A fresh install plays nothing until the panel first shows; then "Sound" becomes 1 and the
// music starts.
TEST(SoundSettingsPanel, FreshInstallIsSilentUntilThePanelFirstWakes) {
    SoundWorld w;
    w.Load(SoundWorld::Panel::Hidden);
    // Both cues find no "Sound" key, because the hidden panel has not woken to write it.
    trove::cues::ObjectFound(*w.engine);
    trove::cues::LevelMusic(*w.engine);
    w.Frames(1);
    EXPECT_FALSE(w.Effects().IsPlaying());
    EXPECT_FALSE(w.Music().IsPlaying());
    EXPECT_FALSE(w.store.HasKey(PlayerPrefKeys::Sound));

    w.panelObject->SetActive(true);
    w.Frames(1);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(w.store.GetInt(PlayerPrefKeys::Sound, -1), 1);
    EXPECT_TRUE(w.Music().IsPlaying());
    EXPECT_TRUE(w.Music().loop);
    trove::cues::ObjectFound(*w.engine);
    w.Frames(1);
    EXPECT_TRUE(w.Effects().IsPlaying());
}

TEST(SoundSettingsPanel, WakeReadsTheSwitchesIntoFieldsLooksAndMusic) {
    struct Case {
        Switch sound, vibrate;
        bool soundOn, vibrationOn;
    };
    // Stored 2 and -3 lie outside the flags: 2 has to show as on and leave "Sound" at 1, -3 as off
    // and leave it at 0.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true, true},  // the sound manager writes "Vibrate" = 1 first
        {1, 0, true, false},
        {0, 1, false, true},
        // Past the 0/1 flags: the nearest flag.
        {2, 2, true, true},
        {-3, -3, false, false},
    };
    for (const Case& c : cases) {
        SoundWorld w;
        // The keys go in before Load, because the panel wakes there and reads them.
        SetSwitch(w.store, PlayerPrefKeys::Sound, c.sound);
        SetSwitch(w.store, PlayerPrefKeys::Vibrate, c.vibrate);
        w.Load(SoundWorld::Panel::Shown);
        w.Frames(1);
        const trove::settingsPanelScript& panel = w.PanelScript();
        EXPECT_EQ(panel.sound, c.soundOn);
        EXPECT_EQ(panel.vibration, c.vibrationOn);
        EXPECT_EQ(Shown(panel.soundOnGO), c.soundOn);
        EXPECT_EQ(Shown(panel.soundOffGO), !c.soundOn);
        EXPECT_EQ(Shown(panel.vibrationOnGO), c.vibrationOn);
        EXPECT_EQ(Shown(panel.vibrationOffGO), !c.vibrationOn);
        EXPECT_EQ(w.Music().IsPlaying(), c.soundOn);
        if (c.sound) {
            EXPECT_EQ(w.store.GetInt(PlayerPrefKeys::Sound, -1), c.soundOn ? 1 : 0)
                << "an existing key stays, mended into its range";
        }
    }
}

TEST(SoundSettingsPanel, SoundToggleFlipsSavesAndStartsOrStopsTheMusic) {
    SoundWorld w;
    // Starting from 1, the first click turns the sound off, hence false first in the list.
    w.store.SetInt(PlayerPrefKeys::Sound, 1);
    w.Load(SoundWorld::Panel::Shown);
    const trove::settingsPanelScript& panel = w.PanelScript();
    eng::ui::Button& toggle = ButtonOf(w, "SoundToggle");
    for (const bool on : {false, true, false}) {
        toggle.Click();
        w.Frames(1);
        EXPECT_EQ(panel.sound, on);
        EXPECT_EQ(w.store.GetInt(PlayerPrefKeys::Sound, -1), on ? 1 : 0);
        EXPECT_EQ(Shown(panel.soundOnGO), on);
        EXPECT_EQ(Shown(panel.soundOffGO), !on);
        EXPECT_EQ(w.Music().IsPlaying(), on);
        // The switch reaches the level play's sounds through the key.
        trove::cues::ObjectFound(*w.engine);
        w.Frames(1);
        EXPECT_EQ(w.Effects().IsPlaying(), on);
        // Effect clips last 0.5 s, so the one from an "on" turn would still be playing a few
        // frames later and fail the next "off" turn if it were not stopped here.
        w.Effects().Stop();
    }
    // The last click left the music stopped with its volume where the start put it: off means
    // stop, not turn down.
    EXPECT_FLOAT_EQ(w.Music().volume, 0.3f);
}

TEST(SoundSettingsPanel, VibrationToggleFlipsAndSaves) {
    SoundWorld w;
    w.Load(SoundWorld::Panel::Shown);
    const trove::settingsPanelScript& panel = w.PanelScript();
    eng::ui::Button& toggle = ButtonOf(w, "VibrationToggle");
    // No key is set beforehand; the manager writes 1 while loading, so the first click goes to
    // off.
    for (const bool on : {false, true}) {
        toggle.Click();
        w.Frames(1);
        EXPECT_EQ(panel.vibration, on);
        EXPECT_EQ(w.store.GetInt(PlayerPrefKeys::Vibrate, -1), on ? 1 : 0);
        EXPECT_EQ(Shown(panel.vibrationOnGO), on);
        EXPECT_EQ(Shown(panel.vibrationOffGO), !on);
        // Drops haptics from earlier turns and from the click itself, so the count covers this one
        // cue.
        w.platform.ClearRecords();
        trove::cues::LightImpact(*w.engine);
        EXPECT_EQ(w.platform.Haptics().size(), on ? 1u : 0u);
    }
}

TEST(SoundSettingsPanel, RateOpensTheStorePageAndBackGoesThroughTheMenuAndBothLogWithout) {
    SoundWorld w;
    w.Load(SoundWorld::Panel::Shown);
    w.PanelScript().storePageAddress.clear();
    const size_t mark = eng::logging::Capture().Count();
    ButtonOf(w, "RateButton").Click();
    ButtonOf(w, "BackButton").Click();
    EXPECT_TRUE(LoggedSince(mark, "no store page address"));
    EXPECT_TRUE(LoggedSince(mark, "no main menu to go back to"));
    EXPECT_TRUE(w.platform.OpenedUrls().empty());

    int backs = 0;
    w.PanelScript().storePageAddress = "https://store.example/app?id=";
    w.PanelScript().exitSettingsBtn = [&backs] { ++backs; };
    ButtonOf(w, "RateButton").Click();
    ButtonOf(w, "BackButton").Click();
    ButtonOf(w, "BackButton").Click();
    // Comparing the whole list shows that the click without an address added nothing and the
    // second opened one page.
    EXPECT_EQ(w.platform.OpenedUrls(),
              std::vector<std::string>{"https://store.example/app?id=" + w.platform.ApplicationIdentifier()});
    EXPECT_EQ(backs, 2);
}

// The address passes unchanged and only the identifier is escaped, byte by byte: & becomes %26,
// and é, two bytes in UTF-8, becomes %C3%A9. Letters, dots, underscores and hyphens stay.
TEST(StorePage, TheAddressIsTheConfiguredPageAndTheIdentifierEscaped) {
    const struct {
        const char* address;
        const char* id;
        const char* url;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=", "com.trove.hiddenobjects",
         "https://play.google.com/store/apps/details?id=com.trove.hiddenobjects"},
        {"https://s.example/?id=", "com.trove_game-2", "https://s.example/?id=com.trove_game-2"},
        // Whatever else the platform reports cannot add a query or a fragment.
        {"https://s.example/?id=", "a&b=c#d e", "https://s.example/?id=a%26b%3Dc%23d%20e"},
        {"https://s.example/?id=", "caf\xc3\xa9", "https://s.example/?id=caf%C3%A9"},
    };
    for (const auto& c : cases) EXPECT_EQ(trove::StorePageUrl(c.address, c.id), c.url) << c.id;
}

TEST(SoundSettingsPanel, BuiltHiddenWithItsNamedParts) {
    SoundWorld w;
    w.Load(SoundWorld::Panel::Hidden);
    EXPECT_EQ(w.panelObject->Name(), "SettingsPanel");
    EXPECT_FALSE(w.panelObject->ActiveSelf());
    for (const char* name : {"SoundToggle", "VibrationToggle", "RateButton", "BackButton"})
        EXPECT_TRUE(ButtonOf(w, name).interactable) << name;
}

}  // namespace
