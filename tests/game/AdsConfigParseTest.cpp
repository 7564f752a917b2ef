/*
 * Checks how text becomes an ads configuration: which status a text gets, which records end up
 * present, what a mistyped or absent field reads as, and what the messages say. The tests call
 * ParseAdsConfig and look at four parts of its result: status, root, warnings and error. A parsed
 * text has a root and perhaps warnings, while a refused one has no root and a non-empty error, so
 * status is asserted before root is dereferenced. The first two tests hold the built-in copy to
 * what the game needs, the middle ones use small hand-written texts, and the last feeds damaged
 * copies to the parser and then to TraceNetworks.
 */
#include "AdsConfigTestUtil.h"

#include "game/ads/PlaceholderReader.h"
#include "game/ads/Placeholders.h"
#include "game/ads/Root.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>

namespace trove {
namespace {

using ads_test::BuiltInText;

// Puts a newline after each line, so an empty list gives an empty string. Comparing the result
// with "" therefore both demands that there are no warnings and prints the full list when there
// are some.
std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// Walks RootMembers(), whose entries pair a member's name with a pointer to that member of Root,
// so a record added to the table is checked here without touching the test. The closing loop pins
// the order of the table: entry p must bear the name of Placeholders value p, because code that
// indexes the table by enum value, as the next test does, would otherwise read another placement's
// record.
TEST(AdsConfigParse, TheBuiltInCopyParsesWithoutAWarningAndCarriesEveryRecordTheTraversalReads) {
    const AdsConfigParse parsed = ParseAdsConfig(BuiltInText());
    ASSERT_EQ(parsed.status, AdsConfigStatus::Parsed) << parsed.error;
    EXPECT_EQ(Join(parsed.warnings), "");
    for (const RootMember& m : RootMembers()) {
        const std::optional<Placeholder>& member = (*parsed.root).*m.member;
        ASSERT_TRUE(member) << m.name;
        EXPECT_FALSE(member->Name.empty()) << m.name;
        EXPECT_TRUE(member->Inter && member->RV && member->SimpleBanner && member->MedRect) << m.name;
    }
    EXPECT_TRUE(parsed.root->OpenAds->OpenAd);
    EXPECT_TRUE(parsed.root->RVInters->RVInter);
    EXPECT_TRUE(parsed.root->Configs->Config);
    for (int p = 0; p < kPlaceholdersCount; ++p)
        EXPECT_EQ(RootMembers()[static_cast<size_t>(p)].name, PlaceholderName(static_cast<Placeholders>(p)));
}

// Every format shows somewhere, and between them the placements and sections use AdMob, MAX and the
// second MAX interstitial unit.
TEST(AdsConfigParse, TheBuiltInCopyEnablesEveryFormatOnBothNetworks) {
    // From here on records are dereferenced without a presence check. The test above is what
    // reports a missing one, so look at its result first if this one crashes.
    const AdsConfigParse parsed = ParseAdsConfig(BuiltInText());
    ASSERT_EQ(parsed.status, AdsConfigStatus::Parsed);
    const Root& root = *parsed.root;
    // Only enabled records add their network, so a network that appears solely in disabled
    // placements does not count as used.
    std::set<int> interNetworks, rvNetworks;
    for (int p = 0; p < kPlaceholdersCount; ++p) {
        const Placeholder& member = *(root.*RootMembers()[static_cast<size_t>(p)].member);
        if (member.Inter->Enabled) interNetworks.insert(member.Inter->Network);
        if (member.RV->Enabled) rvNetworks.insert(member.RV->Network);
    }
    // Set equality works both ways: a network that no enabled placement uses fails, and so does an
    // enabled placement with a code outside the three listed.
    EXPECT_EQ(interNetworks, (std::set<int>{kNetworkMax, kNetworkAdmob, kNetworkMaxSecondInter}));
    EXPECT_EQ(rvNetworks, (std::set<int>{kNetworkMax, kNetworkAdmob}));
    EXPECT_TRUE(root.Default->Inter->Enabled);  // the game always asks for Default
    EXPECT_TRUE(root.Default->RV->Enabled);

    const AdType& banner = *root.BannerAds->SimpleBanner;
    const AdType& mrect = *root.BannerAds->MedRect;
    EXPECT_TRUE(banner.Enabled && mrect.Enabled);
    // A set drops duplicates, so two equal networks would leave one element and fail. The two
    // banner kinds must sit on different networks, whichever has which.
    EXPECT_EQ((std::set<int>{banner.Network, mrect.Network}), (std::set<int>{kNetworkMax, kNetworkAdmob}));
    const AdType& open = *root.OpenAds->OpenAd;
    EXPECT_TRUE(open.ShowOnLaunch && open.ShowOnResume);
    EXPECT_TRUE(open.Network == kNetworkMax || open.Network == kNetworkAdmob);
    // Rewarded interstitials exist on AdMob only; any other network sends them to rewarded video.
    EXPECT_TRUE(root.RVInters->RVInter->Enabled);
    EXPECT_EQ(root.RVInters->RVInter->Network, kNetworkAdmob);
}

// An empty record is present, not absent, and its fields hold the defaults of AdType without any
// warning. The expected numbers are written out here rather than taken from AdType{}, so a changed
// default fails until this table is changed too.
TEST(AdsConfigParse, FieldsMissingFromTheTextKeepTheirDefaults) {
    const AdsConfigParse parsed = ParseAdsConfig(R"({"Configs": {"Config": {}}, "OpenAds": {"OpenAd": {}}})");
    ASSERT_EQ(parsed.status, AdsConfigStatus::Parsed);
    EXPECT_EQ(Join(parsed.warnings), "");
    const AdType& c = *parsed.root->Configs->Config;
    // Flags are widened to int, so one table serves both kinds of field: 1 is true and 0 is false.
    const struct {
        const char* field;
        int value;
        int expected;
    } cases[] = {
        {"SDKEnableLogs", c.SDKEnableLogs, 1},
        {"SDKDoubleBannerAds", c.SDKDoubleBannerAds, 1},
        {"SDKEnableQualityControl", c.SDKEnableQualityControl, 0},
        {"SDK_adTimerInter", c.SDK_adTimerInter, 30},
        {"SDKEnableFirebaseLogs", c.SDKEnableFirebaseLogs, 1},
        {"SDKmaxWaitToShowOpenAd", c.SDKmaxWaitToShowOpenAd, 7},
        {"UserReviewLevelNo", c.UserReviewLevelNo, 7},
        {"SDKTestMode", c.SDKTestMode, 0},
        {"SDKEnableNoInternetCheck", c.SDKEnableNoInternetCheck, 0},
        {"SDKEnableInAppReview", c.SDKEnableInAppReview, 0},
        {"LogAdRequests", c.LogAdRequests, 0},
        {"LogBannerAdData", c.LogBannerAdData, 0},
        {"SDKEnableAdBreak", c.SDKEnableAdBreak, 0},
        {"SDKAdBreakTimer", c.SDKAdBreakTimer, 90},
        {"byPassCutomRateUsDialog", c.byPassCutomRateUsDialog, 1},
        {"SDKEnableForceUpdate", c.SDKEnableForceUpdate, 1},
        {"SDKAdsCounterForTracking", c.SDKAdsCounterForTracking, 3},
        {"LogAFExtraEvents", c.LogAFExtraEvents, 0},
        {"Enabled", c.Enabled, 0},
        {"Network", c.Network, 0},
        {"StartFromSession", c.StartFromSession, 0},
    };
    for (const auto& k : cases) EXPECT_EQ(k.value, k.expected) << k.field;
    // Comparing the whole record also covers fields the table above does not list.
    EXPECT_EQ(*parsed.root->OpenAds->OpenAd, AdType{});
}

// Absent stays absent, at every level, and null is how a writer says absent.
TEST(AdsConfigParse, RecordsAndMembersMissingFromTheTextStayAbsent) {
    // Three forms of absence are mixed here: a record set to null (RV), a member set to null
    // (Menu) and names that never occur (Shop, SimpleBanner). They must read alike and give no
    // warning. Configs shows that a member can be present with its Name while its record is
    // absent.
    const AdsConfigParse parsed = ParseAdsConfig(
        R"({"Default": {"Inter": {"Enabled": true}, "RV": null}, "Menu": null, "Configs": {"Name": "only a name"}})");
    ASSERT_EQ(parsed.status, AdsConfigStatus::Parsed);
    EXPECT_EQ(Join(parsed.warnings), "");
    const Root& root = *parsed.root;
    ASSERT_TRUE(root.Default);
    EXPECT_TRUE(root.Default->Inter && root.Default->Inter->Enabled);
    EXPECT_FALSE(root.Default->RV);
    EXPECT_FALSE(root.Default->SimpleBanner);
    EXPECT_FALSE(root.Default->Config);
    EXPECT_FALSE(root.Menu);
    EXPECT_FALSE(root.Shop);
    ASSERT_TRUE(root.Configs);
    EXPECT_EQ(root.Configs->Name, "only a name");
    EXPECT_FALSE(root.Configs->Config);
}

TEST(AdsConfigParse, BadAndMistypedInputGivesAStatusAWarningAndTheSafeReading) {
    // The brackets balance, so this is well-formed JSON and only the depth limit can refuse it.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    // The name alone fills the limit, and the 25 characters of JSON around it push the text over.
    // The JSON is valid, so only its size can be the reason for refusal.
    const std::string huge = R"({"Default": {"Name": ")" + std::string(kMaxAdsConfigBytes, 'x') + R"("}})";
    // One row per kind of bad input. A mistyped field falls back to its own default (30 for
    // SDK_adTimerInter, 90 for SDKAdBreakTimer, not 0) and leaves its neighbours alone: "flag as
    // text" still reads Network 2. The row with 4294967296, which is 2 to the 32nd, would read 0
    // if the number were cut to 32 bits, so expecting 90 proves the range check. 2.0 passes as a
    // whole number while 2.5 does not. Rows that must be refused have no root to inspect, hence
    // their nullptr reading.
    const struct {
        const char* what;
        std::string text;
        AdsConfigStatus status;
        const char* line;  // in `error`, or among the warnings when Parsed; "" for none at all
        std::function<bool(const Root&)> reading;
    } cases[] = {
        {"empty", "", AdsConfigStatus::Malformed, "", nullptr},
        {"truncated", BuiltInText().substr(0, 300), AdsConfigStatus::Malformed, "parse error", nullptr},
        {"not JSON", "AdsConfig", AdsConfigStatus::Malformed, "parse error", nullptr},
        {"nested too deep", deep, AdsConfigStatus::Malformed, "nested deeper than", nullptr},
        {"too large", huge, AdsConfigStatus::Malformed, "more than the 1048576", nullptr},
        {"null", "null", AdsConfigStatus::NoDocument, "holds null", nullptr},
        {"a list", "[1, 2]", AdsConfigStatus::NoDocument, "holds array", nullptr},
        {"a number", "42", AdsConfigStatus::NoDocument, "holds number", nullptr},
        {"member not a record", R"({"Default": 5, "Menu": {}})", AdsConfigStatus::Parsed,
         "Default should be a record but is number; read as absent",
         [](const Root& r) { return !r.Default && r.Menu; }},
        {"record not a record", R"({"Default": {"Inter": "yes", "RV": {}}})", AdsConfigStatus::Parsed,
         "Default.Inter should be a record but is string; read as absent",
         [](const Root& r) { return !r.Default->Inter && r.Default->RV; }},
        {"flag as text", R"({"Default": {"Inter": {"Enabled": "true", "Network": 2}}})",
         AdsConfigStatus::Parsed, "Default.Inter.Enabled should be a boolean but is string; using false",
         [](const Root& r) { return !r.Default->Inter->Enabled && r.Default->Inter->Network == 2; }},
        {"flag as number", R"({"Menu": {"RV": {"Enabled": 1}}})", AdsConfigStatus::Parsed,
         "Menu.RV.Enabled should be a boolean but is number; using false",
         [](const Root& r) { return !r.Menu->RV->Enabled; }},
        {"network as text", R"({"Default": {"Inter": {"Network": "2"}}})", AdsConfigStatus::Parsed,
         "Default.Inter.Network should be a whole number in int range but is string; using 0",
         [](const Root& r) { return r.Default->Inter->Network == 0; }},
        {"fraction", R"({"Default": {"Inter": {"StartFromSession": 2.5}}})", AdsConfigStatus::Parsed,
         "Default.Inter.StartFromSession should be a whole number in int range but is number; using 0",
         [](const Root& r) { return r.Default->Inter->StartFromSession == 0; }},
        {"huge number", R"({"Configs": {"Config": {"SDK_adTimerInter": 1e300}}})", AdsConfigStatus::Parsed,
         "Configs.Config.SDK_adTimerInter should be a whole number in int range but is number; using 30",
         [](const Root& r) { return r.Configs->Config->SDK_adTimerInter == 30; }},
        {"past int", R"({"Configs": {"Config": {"SDKAdBreakTimer": 4294967296}}})", AdsConfigStatus::Parsed,
         "Configs.Config.SDKAdBreakTimer should be a whole number in int range but is number; using 90",
         [](const Root& r) { return r.Configs->Config->SDKAdBreakTimer == 90; }},
        {"whole number written as a double", R"({"Default": {"Inter": {"Network": 2.0}}})",
         AdsConfigStatus::Parsed, "", [](const Root& r) { return r.Default->Inter->Network == 2; }},
        {"network outside the codes is kept", R"({"Default": {"Inter": {"Network": -7}}})",
         AdsConfigStatus::Parsed, "", [](const Root& r) { return r.Default->Inter->Network == -7; }},
        {"name not text", R"({"Default": {"Name": 3}})", AdsConfigStatus::Parsed,
         "Default.Name should be a string but is number; ignored",
         [](const Root& r) { return r.Default && r.Default->Name.empty(); }},
        {"misspelt member", R"({"Defualt": {"Inter": {"Enabled": true}}})", AdsConfigStatus::Parsed,
         "the document: unknown member \"Defualt\" ignored", [](const Root& r) { return !r.Default; }},
        {"misspelt record", R"({"Default": {"Intr": {"Enabled": true}}})", AdsConfigStatus::Parsed,
         "Default: unknown member \"Intr\" ignored", [](const Root& r) { return !r.Default->Inter; }},
        {"misspelt field", R"({"Default": {"Inter": {"Enabeld": true}}})", AdsConfigStatus::Parsed,
         "Default.Inter: unknown member \"Enabeld\" ignored",
         [](const Root& r) { return !r.Default->Inter->Enabled; }},
        {"a second copy of a key keeps the last", R"({"Default": {"Inter": {"Network": 1, "Network": 2}}})",
         AdsConfigStatus::Parsed, "", [](const Root& r) { return r.Default->Inter->Network == 2; }},
    };
    // EXPECT lets the remaining rows run after a mismatch and names the row through c.what. ASSERT
    // is kept for the root, which the reading dereferences, and its failure ends the whole test.
    for (const auto& c : cases) {
        const AdsConfigParse parsed = ParseAdsConfig(c.text);
        EXPECT_EQ(parsed.status, c.status) << c.what << ": " << parsed.error;
        const std::string line = c.line;
        if (c.status == AdsConfigStatus::Parsed) {
            ASSERT_TRUE(parsed.root) << c.what;
            if (line.empty()) {
                EXPECT_EQ(Join(parsed.warnings), "") << c.what;
            } else {
                // Looks for the line anywhere in the joined warnings, so further warnings beside
                // the expected one do not fail the row.
                EXPECT_NE(Join(parsed.warnings).find(line), std::string::npos) << c.what << ":\n"
                                                                               << Join(parsed.warnings);
            }
            if (c.reading) {
                EXPECT_TRUE(c.reading(*parsed.root)) << c.what;
            }
        } else {
            EXPECT_FALSE(parsed.root) << c.what;
            EXPECT_FALSE(parsed.error.empty()) << c.what;
            // An empty line is found in any string, so for the "empty" row only the check above
            // says something: there must be some error text.
            EXPECT_NE(parsed.error.find(line), std::string::npos) << c.what << ": " << parsed.error;
        }
    }
}

// Each of the 5000 unknown members is a problem of its own. The list keeps the first
// kMaxAdsConfigWarnings of them and adds one closing line with the rest: 5000 less the 4968
// counted there leaves 32 kept, so 33 lines in all. This bounds what a bad document can write to
// the log.
TEST(AdsConfigParse, AHostileDocumentGivesAFewWarningsAndACount) {
    nlohmann::json doc = nlohmann::json::object();
    for (int i = 0; i < 5000; ++i) doc["junk" + std::to_string(i)] = i;
    const AdsConfigParse parsed = ParseAdsConfig(doc.dump());
    ASSERT_EQ(parsed.status, AdsConfigStatus::Parsed);
    ASSERT_EQ(parsed.warnings.size(), kMaxAdsConfigWarnings + 1);
    EXPECT_EQ(parsed.warnings.back(), "and 4968 more problems");
}

// Somebody may paste an ad-unit id where a switch belongs; warnings name the place, never the value.
TEST(AdsConfigParse, WarningsNeverRepeatAValue) {
    const AdsConfigParse parsed = ParseAdsConfig(
        R"({"Default": {"Inter": {"Network": "ca-app-pub-1111/2222", "AdUnit": "ca-app-pub-3333/4444"}},
            "ApplovinSDKKey": "sdk-key-5555"})");
    ASSERT_EQ(parsed.status, AdsConfigStatus::Parsed);
    // One warning for the mistyped Network, one for the unknown AdUnit and one for the unknown
    // top-level ApplovinSDKKey. The exact count matters: without it the search below would also
    // pass if nothing had been reported.
    ASSERT_EQ(parsed.warnings.size(), 3u) << Join(parsed.warnings);
    for (const char* secret : {"1111", "3333", "5555"})
        EXPECT_EQ(Join(parsed.warnings).find(secret), std::string::npos) << Join(parsed.warnings);

    // Nor does the reason a text is no JSON.
    for (const char* text : {R"({"ApplovinSDKKey": sdk-key-5555})",
                             R"({"Default": {"Inter": {"Network": 2,}}, "k": "5555")", R"({"k": "55'55)"}) {
        // The texts break in different ways: a bare word as a value, a trailing comma, and a
        // string that never closes. The JSON library's own parse messages quote the last text
        // read, so the error may carry the position but not that wording.
        const AdsConfigParse broken = ParseAdsConfig(text);
        ASSERT_EQ(broken.status, AdsConfigStatus::Malformed) << text;
        EXPECT_NE(broken.error.find("parse error at line 1, column "), std::string::npos) << broken.error;
        // The position is part of the searched text, so a failure at column 55 would match as
        // well. The texts here are shorter than that; keep new ones short too.
        EXPECT_EQ(broken.error.find("55"), std::string::npos) << broken.error;
        EXPECT_EQ(broken.error.find("sdk"), std::string::npos) << broken.error;
    }
}

// The reader takes whatever text the remote service hands it: cut and scrambled copies of the
// built-in one never throw, and whatever parses is a document the reader can traverse or refuse.
TEST(AdsConfigParse, CutAndScrambledCopiesOfTheBuiltInNeverThrow) {
    const std::string text = BuiltInText();
    // The fixed seed repeats the same variants on each run with the same standard library, so a
    // failing one can be reproduced.
    std::mt19937 random(13);
    std::uniform_int_distribution<size_t> at(0, text.size() - 1);
    // Mostly characters that JSON gives a meaning, including the letters of true, false and null,
    // so that some variants stay close to valid. The last two are a control character and a byte
    // that never occurs in UTF-8.
    const std::string bytes = "{}[]\":,0123456789-.eEtrufalsn \\\x01\xff";
    std::uniform_int_distribution<size_t> pick(0, bytes.size() - 1);
    int parsed = 0;
    for (int i = 0; i < 1000; ++i) {
        // Every third variant is cut first, to between 0 and size - 1 characters. Then 1 to 4
        // bytes are overwritten: i = 7 keeps the full length and gets 1 + 7 % 4 = 4 of them. A cut
        // to nothing skips the overwriting, where the remainder by size would divide by zero.
        std::string variant = i % 3 == 0 ? text.substr(0, at(random)) : text;
        for (int n = 0; n < 1 + i % 4 && !variant.empty(); ++n)
            variant[at(random) % variant.size()] = bytes[pick(random)];
        // No catch is needed: an exception that escapes here ends the test as a failure.
        const AdsConfigParse result = ParseAdsConfig(variant);
        if (result.status != AdsConfigStatus::Parsed) continue;
        ++parsed;
        ASSERT_TRUE(result.root);
        // TraceNetworks may accept or refuse the document, so its result is dropped. The point is
        // that it gets through a root with absent records or odd networks.
        std::string error;
        (void)TraceNetworks(*result.root, error);
    }
    // Without this the loop could pass with each variant refused, and the traversal would never
    // have run.
    EXPECT_GT(parsed, 0);
}

}  // namespace
}  // namespace trove
