/*
 * Feeds AdsConfig JSON to a PlaceholderReader, either as the built-in copy through getfromFile or
 * as a downloaded text through setRemoteJson, and checks what comes out. The outputs are the
 * current document, the NetworkFlags raised while it is traversed, the KarvexSettings switches and
 * the log lines. A refused document must leave the one in use untouched, so those cases keep the
 * earlier document, flags or settings and compare afterwards. Flags add up over the life of a
 * reader, so tables with one document per row build a fresh reader for each. Logging is static
 * state, restarted around each test.
 */
#include "AdsConfigTestUtil.h"

#include "game/ads/KarvexLog.h"
#include "game/ads/KarvexSettings.h"
#include "game/ads/PlaceholderReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace trove {
namespace {

using ads_test::AssetsDir;
using ads_test::BuiltInText;
using ads_test::LogWindow;
using ads_test::Member;
using json = nlohmann::json;

class PlaceholderReaderTest : public ::testing::Test {
  protected:
    // Configs can switch logging off for the whole process, and one test here does so. Restarting
    // on both sides of a test keeps that from silencing the log counts of the next one.
    void SetUp() override { KarvexLog::Restart(); }
    void TearDown() override { KarvexLog::Restart(); }

    // Reads `doc` as the current document through the remote path (padded past the length rule).
    RemoteJsonResult Remote(const json& doc) { return Remote(doc.dump()); }
    // JSON allows trailing whitespace, so the 60 spaces change the length and not the document. A
    // 40-character text becomes 100 characters long. The text comes in by value, so the padding
    // stays in this copy.
    RemoteJsonResult Remote(std::string text) {
        if (text.size() <= PlaceholderReader::kMinRemoteLength) text.append(60, ' ');
        return reader.setRemoteJson(text, builtIn.resources(), settings);
    }

    PlaceholderReader reader;
    KarvexSettings settings;
    // Remote cases need the built-in copy as well: a remote text that holds no document makes the
    // reader load it from these resources.
    AssetsDir builtIn{BuiltInText()};
};

TEST_F(PlaceholderReaderTest, TheBuiltInCopyRaisesEveryFlagAndAppliesItsConfigs) {
    // Opened before the load, so the counts below take in the lines the load writes.
    const LogWindow log;
    ASSERT_TRUE(reader.getfromFile(builtIn.resources(), settings)) << log.All();
    // The flags are compared as a whole, so one flag too many fails a test just as a missing one
    // does.
    EXPECT_EQ(reader.Flags(), (NetworkFlags{.DoubleAdsEnabled = true,
                                            .isMaxEnabled = true,
                                            .isAdmobEnabled = true,
                                            .areRewardedAdmob = true,
                                            .areRewardedMax = true,
                                            .areInterAdmob = true,
                                            .areInterMax = true,
                                            .areBannerAdmob = true,
                                            .areBannerMax = true}));
    // Starts from the default settings and names the values the built-in Configs should give. A
    // field that is not listed must still have its start value after the load.
    KarvexSettings expected;
    expected.DoubleBannerAds = false;
    expected.EnableQualityControl = false;
    expected.adTimerInter = 30;
    expected.maxWaitToShowOpenAd = 7.f;
    expected.UserReviewLevelNo = 7;
    expected.EnableNoInternetCheck = true;
    expected.EnableInAppReview = true;
    expected.AdBreakTimer = 90;
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(log.Count("Karvex: Configs Applied: EnableLogs: true, DoubleBannerAds: false"), 1) << log.All();
    EXPECT_EQ(log.Count("Karvex: There is an issue"), 0);
    // Every placement is served by its own member.
    for (int p = 0; p < kPlaceholdersCount; ++p) {
        const auto member = reader.getPlceHolderObj(static_cast<Placeholders>(p));
        ASSERT_TRUE(member);
        // Compares addresses, not contents. A lookup that fell back to Default would be caught
        // even if both members held the same values. The check also ties the order of
        // RootMembers() to the numbering of Placeholders: entry p must be the member of placement
        // p.
        EXPECT_EQ(member.get(), &*((*reader.CurrentRoot()).*RootMembers()[static_cast<size_t>(p)].member));
    }
    // Same window as the count after the load, so the lookups in the loop have not written a
    // fallback line either.
    EXPECT_EQ(log.Count("Karvex: There is an issue"), 0) << log.All();
}

TEST_F(PlaceholderReaderTest, EachFlagIsRaisedByTheNetworksThatCallForIt) {
    // Member takes the network codes of the interstitial, rewarded, banner and medium rectangle
    // records in that order. In these rows 1 is MAX, 2 is AdMob and 0 raises nothing. Rectangles
    // share the banner flags. With banner 2 and rectangle 1 both networks are enabled, but only
    // areBannerMax goes up, since MAX wins the member's banner place.
    const struct {
        const char* what;
        json member;
        NetworkFlags expected;
    } cases[] = {
        {"AdMob interstitial", Member(2, 0, 0, 0), {.isAdmobEnabled = true, .areInterAdmob = true}},
        {"MAX interstitial", Member(1, 0, 0, 0), {.isMaxEnabled = true, .areInterMax = true}},
        {"AdMob rewarded", Member(0, 2, 0, 0), {.isAdmobEnabled = true, .areRewardedAdmob = true}},
        {"MAX rewarded", Member(0, 1, 0, 0), {.isMaxEnabled = true, .areRewardedMax = true}},
        {"AdMob banner", Member(0, 0, 2, 0), {.isAdmobEnabled = true, .areBannerAdmob = true}},
        {"AdMob medium rectangle", Member(0, 0, 0, 2), {.isAdmobEnabled = true, .areBannerAdmob = true}},
        {"MAX banner", Member(0, 0, 1, 0), {.isMaxEnabled = true, .areBannerMax = true}},
        {"MAX medium rectangle", Member(0, 0, 0, 1), {.isMaxEnabled = true, .areBannerMax = true}},
        // One banner network per member, MAX first.
        {"AdMob banner beside a MAX rectangle",
         Member(0, 0, 2, 1),
         {.isMaxEnabled = true, .isAdmobEnabled = true, .areBannerMax = true}},
        {"second MAX unit", Member(kNetworkMaxSecondInter, 1, 1, 1), {.DoubleAdsEnabled = true}},
        {"double ads",
         [] {
             // The other three records name AdMob, yet only DoubleAdsEnabled is expected: double
             // ads on the interstitial ends the work before the codes beside it raise anything.
             json m = Member(1, 2, 2, 2);
             m["Inter"]["DoubleAds"] = true;
             return m;
         }(),
         {.DoubleAdsEnabled = true}},
        // Shown on MAX, but loaded by neither.
        {"network outside the codes", Member(7, -1, 4, 0), {}},
        {"disabled records count too",
         [] {
             // The interstitial still has code 2, and the expected flags equal those of the first
             // row. The traversal goes by the network code and does not ask whether the record is
             // enabled.
             json m = Member(2, 0, 0, 0);
             m["Inter"]["Enabled"] = false;
             return m;
         }(),
         {.isAdmobEnabled = true, .areInterAdmob = true}},
    };
    for (const auto& c : cases) {
        // With one reader for all rows, the flags of earlier rows would still be up and the
        // whole-struct comparison would fail from the second row on.
        PlaceholderReader fresh;
        // Copies the parsed document out of the temporary result, which is gone at the end of this
        // statement. TraverseRoot then gets a pointer to a root that lives through the call.
        const Root root = *ParseAdsConfig(json{{"Default", c.member}}.dump()).root;
        ASSERT_TRUE(fresh.TraverseRoot(&root)) << c.what;
        EXPECT_EQ(fresh.Flags(), c.expected) << c.what;
    }
}

TEST_F(PlaceholderReaderTest, DoubleAdsInMenuRaisesDefaultsFlagsAndEndsTheTraversal) {
    json menu = Member(1, 1, 0, 1);
    menu["Inter"]["DoubleAds"] = true;
    // nlohmann::json keeps object keys sorted, so the dumped text has BannerAds ahead of Default.
    // Its MAX codes still raise nothing, which shows that the place in the text does not decide
    // what is reached before Menu ends the traversal.
    const json doc = {{"Default", Member(2, 2, 0, 0)},
                      {"Menu", menu},
                      {"Selection", Member(1, 1, 1, 1)},
                      // Never reached, so its missing records do not fail the traversal.
                      {"Shop", {{"Name", "no records"}}},
                      {"BannerAds", Member(0, 0, 1, 1)}};
    ASSERT_EQ(Remote(doc), RemoteJsonResult::Adopted);
    // Default comes first and raises the AdMob flags for interstitial and rewarded. Menu then adds
    // DoubleAdsEnabled and stops, so its own rewarded code 1 and all the codes in Selection leave
    // isMaxEnabled down.
    EXPECT_EQ(reader.Flags(), (NetworkFlags{.DoubleAdsEnabled = true,
                                            .isAdmobEnabled = true,
                                            .areRewardedAdmob = true,
                                            .areInterAdmob = true}));
}

TEST_F(PlaceholderReaderTest, FlagsOfAnEarlierDocumentStayRaised) {
    ASSERT_EQ(Remote(json{{"Default", Member(2, 2, 2, 2)}}), RemoteJsonResult::Adopted);
    // This document names MAX alone, so areInterAdmob can only be up because of the first one. A
    // raised flag therefore says that a network was called for at some time, not that the current
    // document uses it.
    ASSERT_EQ(Remote(json{{"Default", Member(1, 1, 1, 1)}}), RemoteJsonResult::Adopted);
    EXPECT_TRUE(reader.Flags().areInterAdmob);
    EXPECT_TRUE(reader.Flags().areInterMax);
    // The placement's own record decides where it shows.
    EXPECT_EQ(reader.getPlceHolderObj(Placeholders::Default)->Inter->Network, kNetworkMax);
}

// A member the traversal reaches without one of its four records: the document is refused whole,
// and the one in use, with its flags, stays.
TEST_F(PlaceholderReaderTest, ADocumentWhoseTraversalFailsIsRefusedAndTheCurrentOneStays) {
    // A good document has to be in use first, otherwise there would be nothing for a refusal to
    // preserve.
    ASSERT_TRUE(reader.getfromFile(builtIn.resources(), settings));
    const auto current = reader.CurrentRoot();
    const NetworkFlags flags = reader.Flags();
    for (const char* record : {"Inter", "RV", "SimpleBanner", "MedRect"}) {
        const LogWindow log;
        json selection = Member(2, 2, 2, 2);
        // One record goes and the other three stay, so the log line must name exactly this one. In
        // the last pass it reads "Selection has no MedRect record".
        selection.erase(record);
        // Default and Menu are complete and without double ads, so the traversal gets as far as
        // Selection. A double-ads member ahead of it would end the traversal early, and the gap
        // would go unnoticed.
        const json doc = {
            {"Default", Member(0, 0, 0, 0)}, {"Menu", Member(0, 0, 0, 0)}, {"Selection", selection}};
        EXPECT_EQ(Remote(doc), RemoteJsonResult::Rejected) << record;
        EXPECT_EQ(reader.CurrentRoot(), current) << record;
        EXPECT_EQ(reader.Flags(), flags) << record;
        EXPECT_TRUE(log.Has(std::string("Karvex: AdsConfig traversal failed: Selection has no ") + record +
                            " record"))
            << log.All();
        EXPECT_TRUE(log.Has("Karvex: Remote AdsConfig not used; keeping the current one.")) << log.All();
    }
}

TEST_F(PlaceholderReaderTest, TraversingNoDocumentLogsRootIsNull) {
    const LogWindow log;
    // Null is an input the traversal answers for itself: it returns false, raises no flag and logs
    // one line.
    EXPECT_FALSE(reader.TraverseRoot(nullptr));
    EXPECT_EQ(reader.Flags(), NetworkFlags{});
    EXPECT_EQ(log.Count("Karvex: Root is null"), 1) << log.All();
}

TEST_F(PlaceholderReaderTest, SectionNamesGiveTheirMembersAndMrectSharesBannerAds) {
    for (const char* name : {"BannerAds", "Mrect", "OpenAds", "RVInters", "Configs", "Default"})
        EXPECT_FALSE(reader.getPlceHolderObj(std::string_view(name))) << "no document yet: " << name;
    ASSERT_TRUE(reader.getfromFile(builtIn.resources(), settings));
    // A plain reference into the reader's document. It holds here because no other document is
    // adopted before the end of the test.
    const Root& root = *reader.CurrentRoot();
    // The match is exact and case-sensitive. Unlike a lookup by placement, a name that is not a
    // section gives null and does not fall back to Default: "MedRect" finds nothing even though
    // the document has a Default member.
    const struct {
        std::string_view name;
        const Placeholder* expected;
    } cases[] = {
        {"BannerAds", &*root.BannerAds},
        {"Mrect", &*root.BannerAds},
        {"OpenAds", &*root.OpenAds},
        {"RVInters", &*root.RVInters},
        {"Configs", &*root.Configs},
        {"Default", nullptr},
        {"MedRect", nullptr},
        {"bannerads", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(reader.getPlceHolderObj(c.name).get(), c.expected) << c.name;
}

TEST_F(PlaceholderReaderTest, APlacementWithoutItsMemberOrItsInterIsServedByDefault) {
    json menu = Member(1, 1, 0, 0);
    menu["Inter"]["DoubleAds"] = true;  // ends the traversal, so Selection's missing Inter is no failure
    json doc = {
        {"Default", Member(1, 1, 0, 0)}, {"Menu", menu}, {"Selection", {{"RV", {{"Enabled", true}}}}}};
    // The names tell who served a lookup: "D" returned for Selection means that Default stood in
    // for it.
    doc["Default"]["Name"] = "D";
    doc["Menu"]["Name"] = "M";
    doc["Selection"]["Name"] = "S";
    ASSERT_EQ(Remote(doc), RemoteJsonResult::Adopted);
    // Must equal the logged text letter for letter, so a change of wording in the reader has to be
    // made here as well.
    const std::string fallback =
        "Karvex: There is an issue with yout Ads JSON please verify it if it contains all the placeholders. "
        "Meanwhile returning Default Placeholder: Exception is ";
    // Default serves three different failures: a member that is there without Inter, a member the
    // document does not have, and a number outside the enum. The first two share the long line and
    // differ in the reason at its end, while 42 and -1 get a line of their own.
    const struct {
        Placeholders placement;
        const char* name;
        std::string line;  // "" for none
    } cases[] = {
        {Placeholders::Default, "D", ""},
        {Placeholders::Menu, "M", ""},
        {Placeholders::Selection, "D", fallback + "Selection has no Inter record"},
        {Placeholders::LevelComplete, "D", fallback + "LevelComplete is missing from the document"},
        {Placeholders::Shop, "D", fallback + "Shop is missing from the document"},
        {static_cast<Placeholders>(42), "D", "Karvex: Placement 42 is not one of Karvex.Placeholders"},
        {static_cast<Placeholders>(-1), "D", "Karvex: Placement -1 is not one of Karvex.Placeholders"},
    };
    for (const auto& c : cases) {
        // A new window per row keeps the fallback lines of earlier rows out of this count.
        const LogWindow log;
        const auto member = reader.getPlceHolderObj(c.placement);
        ASSERT_TRUE(member) << c.name;
        EXPECT_EQ(member->Name, c.name);
        // A row without an expected line demands silence: a placement served by its own member
        // must not log anything.
        if (c.line.empty())
            EXPECT_EQ(log.Count("Karvex: "), 0) << log.All();
        else
            EXPECT_EQ(log.Count(c.line), 1) << log.All();
    }
}

TEST_F(PlaceholderReaderTest, WithoutDefaultOrADocumentAMissingPlacementGivesNothing) {
    EXPECT_FALSE(reader.getPlceHolderObj(Placeholders::Default));
    EXPECT_FALSE(reader.getPlceHolderObj(Placeholders::Menu));
    // A document without Default is still adopted, so Adopted does not promise that there is
    // something to fall back on. Callers have to check a lookup for null after a successful load
    // too.
    ASSERT_EQ(Remote(json{{"Menu", Member(2, 2, 0, 0)}, {"Configs", Member()}}), RemoteJsonResult::Adopted);
    EXPECT_TRUE(reader.getPlceHolderObj(Placeholders::Menu));
    EXPECT_FALSE(reader.getPlceHolderObj(Placeholders::Default));
    // Revive is missing and so is Default, so the fallback itself comes up empty and the result is
    // null.
    EXPECT_FALSE(reader.getPlceHolderObj(Placeholders::Revive));
    EXPECT_FALSE(reader.getPlceHolderObj(static_cast<Placeholders>(14)));
}

TEST_F(PlaceholderReaderTest, ALookedUpMemberOutlivesTheDocumentItCameFrom) {
    ASSERT_TRUE(reader.getfromFile(builtIn.resources(), settings));
    // Held across the change of document. The returned pointer has to keep its member alive by
    // itself, or the reads at the end of the test would touch freed memory.
    const auto kept = reader.getPlceHolderObj(Placeholders::Default);
    json doc = {{"Default", Member(2, 2, 0, 0)}};
    doc["Default"]["Name"] = "remote";
    ASSERT_EQ(Remote(doc), RemoteJsonResult::Adopted);
    EXPECT_EQ(reader.getPlceHolderObj(Placeholders::Default)->Name, "remote");
    // The old member keeps its old values: it still says MAX, while the Default now in use was
    // written with code 2.
    EXPECT_EQ(kept->Name, "Everything the game shows");
    EXPECT_EQ(kept->Inter->Network, kNetworkMax);
}

TEST_F(PlaceholderReaderTest, ARemoteTextOf50CharactersIsIgnoredAnd51AreRead) {
    // 35 characters long. Network 3 raises DoubleAdsEnabled and ends the traversal, which is why
    // Default gets by here without its other three records.
    const std::string base = R"({"Default":{"Inter":{"Network":3}}})";
    // Guards the subtraction that follows. It is unsigned, so a base longer than 50 characters
    // would wrap round to a huge number of spaces. With 35 characters it adds 15.
    ASSERT_LT(base.size(), 50u);
    const std::string fifty = base + std::string(50 - base.size(), ' ');
    const std::string fiftyOne = fifty + " ";
    ASSERT_EQ(fifty.size(), 50u);

    // Calls the reader directly, because Remote() would pad the text past the limit. Both texts
    // hold the same JSON, so the one extra space alone decides between Ignored and Adopted.
    EXPECT_EQ(reader.setRemoteJson(fifty, builtIn.resources(), settings), RemoteJsonResult::Ignored);
    EXPECT_FALSE(reader.CurrentRoot());
    EXPECT_FALSE(reader.Flags().DoubleAdsEnabled);
    EXPECT_EQ(reader.setRemoteJson(fiftyOne, builtIn.resources(), settings), RemoteJsonResult::Adopted);
    EXPECT_TRUE(reader.CurrentRoot());
    EXPECT_TRUE(reader.Flags().DoubleAdsEnabled);
}

TEST_F(PlaceholderReaderTest, ARemoteTextWithNoDocumentBringsBackTheBuiltInCopy) {
    ASSERT_EQ(Remote(json{{"Default", Member(2, 2, 0, 0)}}), RemoteJsonResult::Adopted);
    const KarvexSettings before = settings;
    const LogWindow log;
    // 64 characters, so the length rule lets it through, and it is valid JSON with nothing in it.
    // That is a different outcome from malformed text: the AdMob document in use is given up for
    // the built-in copy, where a rejected text would have left it in place.
    EXPECT_EQ(Remote(std::string(60, ' ') + "null"), RemoteJsonResult::FellBackToBuiltIn);
    // Compares contents, since the expected root comes from a separate parse of the same text.
    EXPECT_EQ(*reader.CurrentRoot(), *ParseAdsConfig(BuiltInText()).root);
    EXPECT_NE(settings, before);  // the built-in copy's Configs came with it
    EXPECT_EQ(settings.adTimerInter, 30);
    EXPECT_TRUE(log.Has("Karvex: Remote AdsConfig holds no document")) << log.All();
}

TEST_F(PlaceholderReaderTest, AMalformedRemoteTextIsRejectedAndChangesNothing) {
    ASSERT_TRUE(reader.getfromFile(builtIn.resources(), settings));
    const auto current = reader.CurrentRoot();
    const NetworkFlags flags = reader.Flags();
    const KarvexSettings applied = settings;
    // Each text is longer than 50 characters, so it is the parser that turns it down and not the
    // length rule. The last one is 40 characters and needs its 20 spaces for that.
    const std::string cases[] = {
        BuiltInText().substr(0, BuiltInText().size() / 2),
        std::string(400, '{'),
        std::string(100, 'x'),
        "{\"Default\": {\"Inter\": {\"Enabled\": tru}}}" + std::string(20, ' '),
    };
    for (const std::string& text : cases) {
        const LogWindow log;
        EXPECT_EQ(reader.setRemoteJson(text, builtIn.resources(), settings), RemoteJsonResult::Rejected)
            << text.substr(0, 40);
        EXPECT_EQ(reader.CurrentRoot(), current);
        EXPECT_EQ(reader.Flags(), flags);
        EXPECT_EQ(settings, applied);
        EXPECT_TRUE(log.Has("Karvex: Remote AdsConfig is not a configuration (")) << log.All();
    }
}

// No usable built-in copy: no document, lookups give nothing, the switches keep their values.
TEST_F(PlaceholderReaderTest, ABrokenBuiltInCopyLeavesNoDocumentAndOneLine) {
    // Starts from the good copy and takes out one record, so nothing else in the document can be
    // the cause of the failure.
    json noMedRect = json::parse(BuiltInText());
    noMedRect["Default"].erase("MedRect");
    // The rows fail at successive stages: no file to read, text that does not parse, JSON that is
    // not an object, and a document that fails its traversal. Each has its own log line.
    const struct {
        const char* what;
        std::optional<std::string> text;
        const char* line;
    } cases[] = {
        {"missing", std::nullopt, "Karvex: Cannot read the built-in AdsConfig: file not found"},
        {"truncated", BuiltInText().substr(0, 1000),
         "Karvex: Cannot read the built-in AdsConfig: malformed JSON"},
        {"a list", "[]", "Karvex: Built-in AdsConfig is not a configuration (the text holds array"},
        {"a member without MedRect", noMedRect.dump(),
         "Karvex: AdsConfig traversal failed: Default has no MedRect"},
    };
    for (const auto& c : cases) {
        // Resources of its own for each row, since the fixture's hold a good copy. An empty
        // optional stands for a file that is not there.
        AssetsDir assets(c.text);
        PlaceholderReader fresh;
        KarvexSettings untouched;
        const LogWindow log;
        EXPECT_FALSE(fresh.getfromFile(assets.resources(), untouched)) << c.what;
        EXPECT_FALSE(fresh.CurrentRoot()) << c.what;
        EXPECT_FALSE(fresh.getPlceHolderObj(Placeholders::Default)) << c.what;
        EXPECT_FALSE(fresh.getPlceHolderObj(PlaceholderReader::BannerName)) << c.what;
        // In the last row Default still names MAX for its interstitial, yet no flag is left up, so
        // a failed traversal leaves no partial result behind.
        EXPECT_EQ(fresh.Flags(), NetworkFlags{}) << c.what;
        // The last row's Configs member is intact, so default values here show that the switches
        // are not taken from a document whose traversal failed.
        EXPECT_EQ(untouched, KarvexSettings{}) << c.what;
        EXPECT_TRUE(log.Has(c.line)) << c.what << ":\n" << log.All();
    }
}

TEST_F(PlaceholderReaderTest, WithoutConfigsTheSwitchesKeepTheirStartValues) {
    const struct {
        const char* what;
        json doc;
        const char* line;
    } cases[] = {
        {"no Configs member", {{"Default", Member(1, 1, 0, 0)}}, "Karvex: Configs Json Object is Null"},
        {"no Config record",
         {{"Default", Member(1, 1, 0, 0)}, {"Configs", Member()}},
         "Karvex: Configs has no Config record"},
    };
    for (const auto& c : cases) {
        PlaceholderReader fresh;
        // Padded by hand, because Remote() works on the fixture's reader. The load gets the
        // fixture's settings and not the ones under test, so only ApplyConfigs can touch those.
        ASSERT_EQ(fresh.setRemoteJson(c.doc.dump() + std::string(60, ' '), builtIn.resources(), settings),
                  RemoteJsonResult::Adopted);
        KarvexSettings start;
        const LogWindow log;
        EXPECT_FALSE(fresh.ApplyConfigs(start)) << c.what;
        EXPECT_EQ(start, KarvexSettings{}) << c.what;
        EXPECT_EQ(start.adTimerInter, 0) << c.what;  // interstitials may run back to back all run long
        EXPECT_TRUE(log.Has(c.line)) << c.what << ":\n" << log.All();
    }
}

// The JSON keys and the fields they land in often differ in name: SDK_adTimerInter fills
// adTimerInter, and SDKTestMode fills isTestModeEnabled. The whole-struct comparison catches a
// switch copied to the wrong field.
TEST_F(PlaceholderReaderTest, ConfigsCopiesEverySwitchToItsTarget) {
    json doc = {{"Configs", Member()}};
    doc["Configs"]["Config"] = {{"SDKEnableLogs", true},
                                {"SDKDoubleBannerAds", false},
                                {"SDKEnableQualityControl", true},
                                {"SDK_adTimerInter", 45},
                                {"SDKEnableFirebaseLogs", false},
                                {"SDKmaxWaitToShowOpenAd", 4},
                                {"UserReviewLevelNo", 12},
                                {"SDKTestMode", true},
                                {"SDKEnableNoInternetCheck", true},
                                {"SDKEnableInAppReview", true},
                                {"LogAdRequests", true},
                                {"LogBannerAdData", true},
                                {"SDKEnableAdBreak", true},
                                {"SDKAdBreakTimer", 75},
                                {"byPassCutomRateUsDialog", true},
                                {"SDKEnableForceUpdate", false},
                                {"SDKAdsCounterForTracking", 9},
                                {"LogAFExtraEvents", true}};
    ASSERT_EQ(Remote(doc), RemoteJsonResult::Adopted);
    const LogWindow log;
    ASSERT_TRUE(reader.ApplyConfigs(settings));
    KarvexSettings expected;
    expected.DoubleBannerAds = false;
    expected.EnableQualityControl = true;
    expected.adTimerInter = 45;
    expected.enableFirebaseLogs = false;
    // The document has the integer 4, which the float field must accept. The log line prints it as
    // 4, without decimals.
    expected.maxWaitToShowOpenAd = 4.f;
    expected.UserReviewLevelNo = 12;
    expected.isTestModeEnabled = true;
    expected.EnableNoInternetCheck = true;
    expected.EnableInAppReview = true;
    expected.LogAFExtraEvents = true;
    expected.logAdRequests = true;
    expected.logBannerAdData = true;
    expected.EnableAdBreak = true;
    expected.AdBreakTimer = 75;
    expected.byPassCutomRateUsDialog = true;
    expected.EnableForceUpdate = false;
    EXPECT_EQ(settings, expected);
    // SDKEnableLogs has no field in expected; what it changes is the logger itself.
    EXPECT_TRUE(KarvexLog::Enabled());
    EXPECT_EQ(log.Count("Karvex: Configs Applied: "), 1) << log.All();
    EXPECT_TRUE(log.Has("adTimerInter: 45, enableFirebaseLogs: false, maxWaitToShowOpenAd: 4,")) << log.All();
}

TEST_F(PlaceholderReaderTest, ConfigsThatSwitchLogsOffLeaveOneLineSayingSo) {
    json doc = {{"Default", Member(1, 1, 0, 0)}, {"Configs", Member()}};
    doc["Configs"]["Config"] = {{"SDKEnableLogs", false}};
    // Adopted before the window opens, so the lines of this load are not counted.
    ASSERT_EQ(Remote(doc), RemoteJsonResult::Adopted);
    const LogWindow log;
    ASSERT_TRUE(reader.ApplyConfigs(settings));
    EXPECT_FALSE(KarvexLog::Enabled());
    (void)reader.getPlceHolderObj(Placeholders::Shop);  // a fallback line, dropped
    // Adopting a document again with logging off must not add a line either.
    ASSERT_EQ(Remote(doc), RemoteJsonResult::Adopted);
    // The total comes first: a single line in all, and the next check says which. So the usual
    // "Configs Applied" line is not written when logs are switched off.
    EXPECT_EQ(log.Count("Karvex: "), 1) << log.All();
    EXPECT_EQ(log.Count("Karvex: All Logs are Disabled"), 1) << log.All();
}

}  // namespace
}  // namespace trove
