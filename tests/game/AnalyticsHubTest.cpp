/*
 * Checks what the analytics calls send to each service. Calls on FirebaseManager and
 * Karvex_AppsFlyer end up as records in one shared EventLog, which the tests read back by service
 * name from the last mark onward. The switches, the Firebase flag and the current level are static
 * or carried from call to call, so the order of calls matters and the fixture puts state back in
 * TearDown. Threshold events are the exception to immediate sending: they appear after the next
 * frame.
 */
#include "Rig.h"

#include "game/ads/ByteBrewHelper.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/Karvex_AppsFlyer.h"
#include "game/ads/UserLevelLTV.h"
#include "game/scenes/Scenes.h"
#include "services/AnalyticsServices.h"
#include "services/EventLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using trove::FirebaseManager;
using AdStatus = FirebaseManager::AdStatus;
using AdFormats = FirebaseManager::AdFormats;
using LevelStatus = FirebaseManager::LevelStatus;
using LevelType = FirebaseManager::LevelType;
using LevelFailReason = FirebaseManager::LevelFailReason;
using P = svc::AnalyticsParam;
using Params = std::vector<P>;

// The unit and network names are fixed because the expected parameters below repeat them. No
// currency is set here.
svc::MaxAdInfo MaxInfo(double revenue, std::string format = "INTER") {
    svc::MaxAdInfo info;
    info.AdUnitIdentifier = "max-unit-1";
    info.AdFormat = std::move(format);
    info.NetworkName = "AppLovin";
    info.Revenue = revenue;
    return info;
}

// The hub with the three recording services, the analytics object of the first scene (ByteBrew on,
// the attribution service started) and Firebase ready, as the start-up leaves them.
class AnalyticsHubTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id separates parallel runs, and the removal clears whatever an earlier
        // process with the same id left behind.
        dir_ = fs::temp_directory_path() / ("trove-hub-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        // The services exist before the scene is loaded, so events sent during start-up have
        // somewhere to go. The lambda returns the same number on each call, which keeps it from
        // varying between runs.
        services_ =
            std::make_unique<svc::AnalyticsServices>(dir_.string(), &events, [] { return 1767225600.0; });
        testing_support::RigSetup setup;
        setup.assetsDir = TROVE_ASSETS;
        setup.captureLog = true;
        rig_ = std::make_unique<testing_support::Rig>(store, setup);
        rig_->Load("First", [](eng::Scene& s) { trove::BuildAnalyticsObject(s); });
        rig_->Frames(2);
        FirebaseManager::_FirebaseOkToUse = true;
        // This has to follow the scene load: without the component in a scene, initAppsFlyer
        // refuses to start, as the last test shows.
        trove::Karvex_AppsFlyer::Instance().initAppsFlyer(true);
        // Taken last, so that nothing sent or logged during start-up counts in a test.
        mark_ = events.Count();
        logMark_ = eng::logging::Capture().Count();
    }
    void TearDown() override {
        // The rig goes first, while the services it may still send to exist. The folder is deleted
        // once the services that were given it are gone.
        rig_.reset();
        FirebaseManager::_FirebaseOkToUse = false;
        FirebaseManager::ResetAnalytics();
        services_.reset();
        fs::remove_all(dir_);
    }

    // The events `service` received since the last Mark.
    std::vector<svc::AnalyticsRecord> Of(const std::string& service) const {
        // Records are copied out of the log, so a result such as fb or af stays valid whatever is
        // recorded afterwards.
        std::vector<svc::AnalyticsRecord> out;
        for (const auto* r : events.Since(mark_))
            if (r->service == service) out.push_back(*r);
        return out;
    }
    // Keeps the sending order and repeats, so comparing with a list checks order and count as well
    // as presence.
    std::vector<std::string> Names(const std::string& service) const {
        std::vector<std::string> out;
        for (const auto& r : Of(service)) out.push_back(r.name);
        return out;
    }
    // Both positions move together, so Of, Names and Logged cover the same span.
    void Mark() {
        mark_ = events.Count();
        logMark_ = eng::logging::Capture().Count();
    }
    // Matches part of a line, so the needle need not include whatever the logger puts around the
    // message.
    bool Logged(const std::string& needle) const {
        for (const auto& l : eng::logging::Capture().LinesSince(logMark_))
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    // One engine step, which is what releases the threshold events waiting after a paid ad.
    void Frame() { rig_->Frames(1); }

    // Declared ahead of services_ and rig_, which are handed these two objects. Members are
    // destroyed in reverse order, so both outlive their users.
    eng::MemorySettingsStore store;
    svc::EventLog events;

  private:
    fs::path dir_;
    std::unique_ptr<svc::AnalyticsServices> services_;
    std::unique_ptr<testing_support::Rig> rig_;
    size_t mark_ = 0;
    size_t logMark_ = 0;

  protected:
    svc::AppsFlyerSink& AppsFlyer() { return services_->AppsFlyer(); }
};

// One row of the gate table. The two lists are the complete names expected from each service, in
// order, so an empty list demands silence. A null logLine means that the log is not checked, not
// that nothing is logged.
struct GateCase {
    const char* what;
    std::function<void()> setUp;
    std::function<void()> send;
    std::vector<std::string> firebase;
    std::vector<std::string> byteBrew;
    const char* logLine;  // or null
};

// Each row starts from the fixture's switches with Firebase ready, changes at most one setting,
// and then compares both services, so a gate that closes for one service is seen to leave the
// other alone.
TEST_F(AnalyticsHubTest, EachGateLetsThroughWhatItShouldAndSaysWhatItDrops) {
    const svc::MaxAdInfo inter = MaxInfo(0.001);
    const svc::MaxAdInfo banner = MaxInfo(0.001, "BANNER");
    // Rows that capture by reference pass pointers to inter and banner, which live as long as the
    // table does.
    const std::vector<GateCase> cases = {
        {"a plain event before Firebase is ready still reaches the mirror",
         [] { FirebaseManager::_FirebaseOkToUse = false; },
         [] { FirebaseManager::logEvent("Home"); },
         {},
         {"Home"},
         "Firebase is not Ready to use for Analytics."},
        {"a level event before Firebase is ready",
         [] { FirebaseManager::_FirebaseOkToUse = false; },
         [] {
             // The mirror gets the level event despite the closed gate. A skip brings no
             // progression event with it, whereas the level start in the next row does.
             FirebaseManager::logLevelProgression(LevelStatus::LevelSkip, LevelType::Classic, 1,
                                                  LevelFailReason::NotApplicable);
         },
         {},
         {"LevelSkip"},
         "Firebase has issues cannot log Event."},
        {"custom logs off drop level events but not plain ones",
         [] { FirebaseManager::switches.enableFirebaseLogs = false; },
         [] {
             // Two sends under one setting: Firebase drops the level start and keeps the plain
             // event, while the mirror receives both and adds its progression event between them.
             FirebaseManager::logLevelProgression(LevelStatus::LevelStart, LevelType::Classic, 1,
                                                  LevelFailReason::NotApplicable);
             FirebaseManager::logEvent("Store");
         },
         {"Store"},
         {"LevelStart", "progression", "Store"},
         "Firebase Custom Logs are Disabled. No Custom event will be logged."},
        {"a MAX request with request logging off is mirrored only",
         {},
         [] {
             // A request may come without ad info. The click further down, also without info, is
             // refused.
             FirebaseManager::logMaxAdData(AdStatus::AdRequest, AdFormats::Interestitial,
                                           trove::Placeholders::Default);
         },
         {},
         {"AdRequest"},
         nullptr},
        {"a MAX request with request logging on",
         [] { FirebaseManager::switches.logAdRequests = true; },
         [] {
             // The same call as in the row above. The switch alone makes the difference, and it
             // affects Firebase, not the mirror.
             FirebaseManager::logMaxAdData(AdStatus::AdRequest, AdFormats::Interestitial,
                                           trove::Placeholders::Default);
         },
         {"AdRequest"},
         {"AdRequest"},
         nullptr},
        {"an AdMob banner click ignores the banner switch",
         {},
         [] {
             // No switch is changed here, so this runs with the same banner setting that holds
             // back the MAX banner in the next row.
             FirebaseManager::logAdmobData(AdStatus::AdClick, AdFormats::Banner,
                                           trove::Placeholders::Default);
         },
         {"AdClick"},
         {"AdClick"},
         nullptr},
        {"a MAX banner paid with banner logging off is mirrored only",
         {},
         [&] {
             // A paid ad gives the mirror two events: the AdPaid copy and ByteBrew's own ad event.
             FirebaseManager::logMaxAdData(AdStatus::AdPaid, AdFormats::Banner, trove::Placeholders::Default,
                                           &banner);
         },
         {},
         {"AdPaid", "ad"},
         nullptr},
        {"a MAX click without its info sends nothing",
         {},
         [] {
             // The missing info stops the call before either service is reached, so both lists are
             // empty.
             FirebaseManager::logMaxAdData(AdStatus::AdClick, AdFormats::Interestitial,
                                           trove::Placeholders::Default);
         },
         {},
         {},
         "Critical Issue Found, Max Data is Null and AdStatus is no Requesting. Check Integration."},
        {"ByteBrew off",
         [] { FirebaseManager::switches.EnableByteBrew = false; },
         [&] {
             // Turning the mirror off leaves the Firebase event untouched, so the two gates are
             // independent in both directions.
             FirebaseManager::logMaxAdData(AdStatus::AdClick, AdFormats::Interestitial,
                                           trove::Placeholders::Default, &inter);
         },
         {"AdClick"},
         {},
         "ByteBrew is Disabled"},
        {"an empty string value sends the plain event",
         {},
         [] { FirebaseManager::logEventWithStringValueParameter("SDKInfo", "Version", ""); },
         {"SDKInfo"},
         {"SDKInfo"},
         nullptr},
    };
    for (const GateCase& c : cases) {
        // The flag is not part of switches, so restoring those at the end of a pass would not
        // bring it back. It is set again for each row.
        FirebaseManager::_FirebaseOkToUse = true;
        const auto keep = FirebaseManager::switches;
        // Rows with {} hold an empty function, and calling that would throw.
        if (c.setUp) c.setUp();
        // Comes after setUp, so that only what send causes is compared.
        Mark();
        c.send();
        EXPECT_EQ(Names("firebase"), c.firebase) << c.what;
        EXPECT_EQ(Names("bytebrew"), c.byteBrew) << c.what;
        if (c.logLine) {
            EXPECT_TRUE(Logged(c.logLine)) << c.what << ": " << c.logLine;
        }
        FirebaseManager::switches = keep;
    }
}

// One row of the parameter table. The service and name pick the record, and the params are
// compared whole, including order and type: the number 3 and the text "3" are different values.
struct ParamCase {
    const char* what;
    std::function<void()> send;
    std::string service;
    std::string name;
    Params params;
};

// The rows form one session and cannot be reordered. The level start sets Challenge 3 for the rows
// after it, and a row with an empty send checks another event caused by an earlier row.
TEST_F(AnalyticsHubTest, EventsCarryTheirParametersWithTheirTypesInOrder) {
    svc::AdmobAdValue paid;
    // AdMob values are divided by 1000000, so 2500 is reported as 0.0025.
    paid.Value = 2500;
    paid.CurrencyCode = "EUR";
    const svc::MaxAdInfo rv = MaxInfo(0.0125, "REWARDED");
    const std::vector<ParamCase> cases = {
        {"ad events before any level report level -1 of type Default",
         [] {
             // Must stay first: the -1 and Default expected here hold only until a level has been
             // reported.
             FirebaseManager::logAdmobData(AdStatus::AdClick, AdFormats::Interestitial,
                                           trove::Placeholders::Default);
         },
         "firebase",
         "AdClick",
         {{"Placeholder", "Default"},
          {"LevelNo", int64_t{-1}},
          {"AdSource", "N.A"},
          {"AdPlatform", "Admob"},
          {"AdUnitName", "N.A"},
          {"LevelType", "Default"},
          {"AdFormat", "Interestitial"}}},
        {"a level start",
         [] {
             // From here on, ad and power-up events carry level 3 of type Challenge without being
             // told so.
             FirebaseManager::logLevelProgression(LevelStatus::LevelStart, LevelType::Challenge, 3,
                                                  LevelFailReason::NotApplicable);
         },
         "firebase",
         "LevelStart",
         {{"LevelType", "Challenge"}, {"LevelNo", int64_t{3}}, {"LevelFailReason", "NotApplicable"}}},
        {"its mirror", [] {}, "bytebrew", "LevelStart", {{"LevelNo", "3"}, {"LevelType", "Challenge"}}},
        {"its progression",
         [] {},
         "bytebrew",
         "progression",
         {{"type", "Started"}, {"environment", "Challenge"}, {"stage", "3"}}},
        {"an AdMob paid impression in the level's context",
         [&] {
             // The expected value is divided in float and then widened, because the comparison is
             // exact and a plain double 0.0025 would differ. Firebase gets the number as "value",
             // and the mirror gets the text "0.0025" as "Revenue".
             FirebaseManager::logAdmobData(AdStatus::AdPaid, AdFormats::RewardedVideo,
                                           trove::Placeholders::Shop, &paid);
         },
         "firebase",
         "AdPaid",
         {{"Placeholder", "Shop"},
          {"LevelNo", int64_t{3}},
          {"AdSource", "N.A"},
          {"AdPlatform", "Admob"},
          {"AdUnitName", "N.A"},
          {"Currency", "EUR"},
          {"value", static_cast<double>(2500.f / 1000000.f)},
          {"LevelType", "Challenge"},
          {"AdFormat", "RewardedVideo"}}},
        {"its mirror",
         [] {},
         "bytebrew",
         "AdPaid",
         {{"Placeholder", "Shop"},
          {"LevelNo", "3"},
          {"AdPlatform", "Admob"},
          {"Currency", "EUR"},
          {"Revenue", "0.0025"},
          {"LevelType", "Challenge"},
          {"AdFormat", "RewardedVideo"}}},
        {"and ByteBrew's ad event", [] {}, "bytebrew", "ad", {{"type", "Reward"}, {"placement", "Shop"}}},
        {"a MAX paid impression",
         [&] {
             // The revenue 0.0125 is expected unchanged as a double, with no division, unlike the
             // AdMob value. USD is expected although MaxInfo sets no currency.
             FirebaseManager::logMaxAdData(AdStatus::AdPaid, AdFormats::RewardedVideo,
                                           trove::Placeholders::Default, &rv);
         },
         "firebase",
         "AdPaid",
         {{"Placeholder", "Default"},
          {"LevelNo", int64_t{3}},
          {"AdSource", "AppLovin"},
          {"AdPlatform", "Max"},
          {"AdUnitName", "max-unit-1"},
          {"Currency", "USD"},
          {"value", 0.0125},
          {"LevelType", "Challenge"},
          {"AdFormat", "RewardedVideo"}}},
        {"a MAX show that failed",
         [] {
             // Unlike a click, a failed show is sent without info. Firebase gets "N.A" for the
             // gaps, even as the text of "value" and in place of the placeholder passed in, while
             // the mirror's record has no placeholder or revenue at all.
             FirebaseManager::logMaxAdData(AdStatus::AdFailedToShow, AdFormats::Interestitial,
                                           trove::Placeholders::Default);
         },
         "firebase",
         "AdFailedToShow",
         {{"Placeholder", "N.A"},
          {"LevelNo", int64_t{3}},
          {"AdSource", "N.A"},
          {"AdPlatform", "Max"},
          {"AdUnitName", "N.A"},
          {"Currency", "USD"},
          {"value", "N.A"},
          {"LevelType", "Challenge"},
          {"AdFormat", "Interestitial"}}},
        {"its mirror",
         [] {},
         "bytebrew",
         "AdFailedToShow",
         {{"LevelNo", "3"},
          {"AdPlatform", "Max"},
          {"Currency", "USD"},
          {"LevelType", "Challenge"},
          {"AdFormat", "Interestitial"}}},
        {"a power-up use",
         [] { FirebaseManager::logPowerUpUsage(FirebaseManager::PowerUpNames::PowerUp2, "Magnifier"); },
         "firebase",
         "PowerUpUsed",
         {{"LevelType", "Challenge"},
          {"LevelNo", int64_t{3}},
          {"StandardPowerUpName", "PowerUp2"},
          {"GamePowerUpName", "Magnifier"}}},
        {"a level completion counts the ads paid since its start",
         [] {
             // RVWatched is 2 from the two rewarded ads paid above, one AdMob and one MAX.
             // InterWatched stays 0 because the interstitial click came before the level start and
             // the later interstitial failed to show.
             FirebaseManager::logLevelProgression(LevelStatus::LevelComplete, LevelType::Challenge, 3,
                                                  LevelFailReason::NotApplicable);
         },
         "bytebrew",
         "LevelComplete",
         {{"LevelNo", "3"},
          {"LevelType", "Challenge"},
          {"TimeTaken", "0"},
          {"InterWatched", "0"},
          {"RVWatched", "2"}}},
        {"an integer parameter",
         [] { FirebaseManager::logEventWithIntValueParameter("SDKStartTime", "Seconds", 4); },
         "firebase",
         "SDKStartTime",
         {{"Seconds", int64_t{4}}}},
        {"as text in the mirror", [] {}, "bytebrew", "SDKStartTime", {{"Seconds", "4"}}},
    };
    // Marked once, before the table and not per row, so that rows with an empty send can still
    // find events from earlier rows.
    Mark();
    for (const ParamCase& c : cases) {
        c.send();
        const auto got = Of(c.service);
        const svc::AnalyticsRecord* found = nullptr;
        // Runs to the end without stopping, so the latest record of that name wins. When the MAX
        // row is checked, Firebase already holds two AdPaid records, and the AdMob one must not be
        // picked.
        for (const auto& r : got)
            if (r.name == c.name) found = &r;
        // An assertion, not an expectation, since the next line reads through the pointer.
        ASSERT_NE(found, nullptr) << c.what;
        EXPECT_EQ(found->params, c.params) << c.what;
    }
}

TEST_F(AnalyticsHubTest, APaidAdThatCrossesTwoThresholdsSendsBothLowestFirstWithTheNewTotal) {
    // 0.0020 earned before, saved as the facade saves it; then a paid ad of 0.0030.
    store.SetFloat(trove::UserLevelLTV::kSavedKey, 0.002f);
    // The saved total has to be in the store before Start, or the 0.002 would be missing from the
    // sum checked below.
    trove::UserLevelLTV::Instance().Start(store);
    const svc::MaxAdInfo info = MaxInfo(0.003);
    FirebaseManager::logMaxAdData(AdStatus::AdPaid, AdFormats::Interestitial, trove::Placeholders::Default,
                                  &info);
    EXPECT_EQ(Names("firebase"), (std::vector<std::string>{"AdPaid"}))
        << "the thresholds wait for the next frame";
    Frame();
    const auto fb = Of("firebase");
    // The mark has not moved since SetUp, so AdPaid is still at index 0 and the two thresholds
    // follow at 1 and 2.
    ASSERT_EQ(fb.size(), 3u);
    EXPECT_EQ(fb[1].name, "AdLTV_OneDay_Top50Percent");
    EXPECT_EQ(fb[2].name, "AdLTV_OneDay_Top40Percent");
    for (size_t i : {1u, 2u}) {
        ASSERT_EQ(fb[i].params.size(), 2u);
        EXPECT_EQ(fb[i].params[0].name, "value");
        // Both events carry the new total, 0.002 + 0.003 = 0.005, and not their own threshold. The
        // tolerance is there because the earlier part was saved as a float.
        EXPECT_NEAR(std::get<double>(fb[i].params[0].value), 0.005, 1e-8);
        EXPECT_EQ(fb[i].params[1], (P{"Format", "Interestitial"}));
    }
    EXPECT_NEAR(store.GetFloat(trove::UserLevelLTV::kSavedKey, 0.f), 0.005f, 1e-8f);
    // The last threshold sent is the one that remains recorded here.
    EXPECT_EQ(FirebaseManager::thresholdEventName, "AdLTV_OneDay_Top40Percent");
}

TEST_F(AnalyticsHubTest, RevenueLandingExactlyOnAThresholdSendsItOnceAndRevenuesOfOneFrameAreSummed) {
    store.SetFloat(trove::UserLevelLTV::kSavedKey, 0.f);
    // Starts from a saved total of zero, so the two halves alone make up the sum.
    trove::UserLevelLTV::Instance().Start(store);
    // Two halves from the network's thread before the frame: one total, one event.
    const double half = FirebaseManager::LtvDay1Top50 / 2;
    // The thread is joined before the second half is added, so the order is fixed. What is tested
    // is that an amount added off the test's thread still counts in the next frame.
    std::thread([half] { FirebaseManager::AddToUserLevelLTV(half, "Banner"); }).join();
    // The rest is taken by subtraction so that the sum lands on the threshold itself. Reaching it
    // is enough; it need not be exceeded.
    FirebaseManager::AddToUserLevelLTV(FirebaseManager::LtvDay1Top50 - half, "Banner");
    Frame();
    EXPECT_EQ(Names("firebase"), (std::vector<std::string>{"AdLTV_OneDay_Top50Percent"}));
    Mark();
    // The total is now above the threshold, yet the event is not sent a second time.
    FirebaseManager::AddToUserLevelLTV(0.0001, "Banner");
    Frame();
    EXPECT_TRUE(Names("firebase").empty());
}

TEST_F(AnalyticsHubTest, AnLTVDocumentThatIsNotOneLeavesTheThresholdsAsTheyWere) {
    const double before = FirebaseManager::LtvDay1Top50;
    // The list runs from text that is no document, through missing parts, to complete documents
    // with one bad value: negative, text in place of a number, or 1e300, which does not fit a
    // float. In those last three Top50 itself is well formed, so finding it unchanged shows that
    // one bad value rejects the whole document.
    for (const std::string& bad :
         {std::string(""), std::string("not json"), std::string("[]"), std::string("{}"),
          std::string(R"({"ltvjson":{"AdLTV_OneDay_Top10Percent":0.1}})"),
          std::string(R"({"ltvjson":{"AdLTV_OneDay_Top10Percent":0.1,"AdLTV_OneDay_Top20Percent":0.05,)"
                      R"("AdLTV_OneDay_Top30Percent":0.03,"AdLTV_OneDay_Top40Percent":-0.02,)"
                      R"("AdLTV_OneDay_Top50Percent":0.01}})"),
          std::string(R"({"ltvjson":{"AdLTV_OneDay_Top10Percent":"0.1","AdLTV_OneDay_Top20Percent":0.05,)"
                      R"("AdLTV_OneDay_Top30Percent":0.03,"AdLTV_OneDay_Top40Percent":0.02,)"
                      R"("AdLTV_OneDay_Top50Percent":0.01}})"),
          std::string(R"({"ltvjson":{"AdLTV_OneDay_Top10Percent":1e300,"AdLTV_OneDay_Top20Percent":0.05,)"
                      R"("AdLTV_OneDay_Top30Percent":0.03,"AdLTV_OneDay_Top40Percent":0.02,)"
                      R"("AdLTV_OneDay_Top50Percent":0.01}})"),
          std::string(200000, '{')}) {
        // Marked per document, so that each has to log its own refusal.
        Mark();
        // The message is cut to 80 characters because the last document is 200000 long.
        EXPECT_FALSE(FirebaseManager::SetLTVThresholds(bad)) << bad.substr(0, 80);
        EXPECT_EQ(FirebaseManager::LtvDay1Top50, before) << bad.substr(0, 80);
        EXPECT_TRUE(Logged("LTV thresholds not read")) << bad.substr(0, 80);
    }
    EXPECT_TRUE(FirebaseManager::SetLTVThresholds(
        R"({"ltvjson":{"AdLTV_OneDay_Top10Percent":0.1,"AdLTV_OneDay_Top20Percent":0.05,)"
        R"("AdLTV_OneDay_Top30Percent":0.03,"AdLTV_OneDay_Top40Percent":0.02,"AdLTV_OneDay_Top50Percent":0.01}})"));
    // The threshold passes through float, so the expected value is 0.01f widened and not the
    // double 0.01.
    EXPECT_EQ(FirebaseManager::LtvDay1Top50, static_cast<double>(0.01f));
}

TEST_F(AnalyticsHubTest, AttributionTakesRevenueOnlyOnceStartedAndSendsItsExtraEventsOnlyWhenAsked) {
    svc::AdmobAdValue value;
    // 12000 / 1000000 gives the revenue of 0.012 expected below.
    value.Value = 12000;
    trove::Karvex_AppsFlyer::trackAdmobRevenue(value, AdFormats::Interestitial);
    trove::Karvex_AppsFlyer::trackAdmobRevenue(value, AdFormats::Banner);
    // With the extra events still off, each ad gives one revenue event and nothing more, banner or
    // not.
    EXPECT_EQ(Names("appsflyer"), (std::vector<std::string>{"ad_revenue", "ad_revenue"}));
    EXPECT_EQ(Of("appsflyer")[0].params, (Params{{"monetizationNetwork", "Admob"},
                                                 {"mediationNetwork", "GoogleAdMob"},
                                                 {"currency", "USD"},
                                                 {"revenue", static_cast<double>(12000.f / 1000000.f)},
                                                 {"ad_type", "Interestitial"}}));

    Mark();
    FirebaseManager::switches.LogAFExtraEvents = true;
    const svc::MaxAdInfo info = MaxInfo(0.02);
    trove::Karvex_AppsFlyer::trackMaxRevenue(info, AdFormats::Interestitial);
    trove::Karvex_AppsFlyer::trackMaxRevenue(MaxInfo(0.02, "BANNER"), AdFormats::Banner);
    FirebaseManager::logLevelProgression(LevelStatus::LevelFailed, LevelType::Classic, 5,
                                         LevelFailReason::OutOfTime);
    // With the extra events on, the interstitial adds an ad view and the banner does not. The
    // failed level is reported as af_level_achieved all the same.
    EXPECT_EQ(Names("appsflyer"),
              (std::vector<std::string>{"ad_revenue", "af_ad_view", "ad_revenue", "af_level_achieved"}));
    const auto af = Of("appsflyer");
    EXPECT_EQ(af[0].params, (Params{{"monetizationNetwork", "AppLovin"},
                                    {"mediationNetwork", "ApplovinMax"},
                                    {"currency", "USD"},
                                    {"revenue", 0.02},
                                    {"ad_unit", "max-unit-1"},
                                    {"ad_type", "INTER"}}));
    // The ad view names the format as FirebaseManager does, while the revenue event above it
    // passes on the "INTER" text from the ad info.
    EXPECT_EQ(af[1].params, (Params{{"ad_type", "Interestitial"}}));
    EXPECT_EQ(af[3].params, (Params{{"af_level", "5"}}));
}

TEST_F(AnalyticsHubTest, AChildDirectedStartRefusesDataUseAndPersonalisedAds) {
    // Checked first, so that the false after the second start is known to come from the switch.
    // SetUp has already started the service once with it unset.
    EXPECT_TRUE(AppsFlyer().TcfDataCollection());
    FirebaseManager::switches.isChildDirected = true;
    trove::Karvex_AppsFlyer::Instance().initAppsFlyer(true);
    EXPECT_FALSE(AppsFlyer().TcfDataCollection());
    EXPECT_TRUE(AppsFlyer().GdprUser());
    EXPECT_FALSE(AppsFlyer().DataUsageConsent());
    EXPECT_FALSE(AppsFlyer().AdsPersonalizationConsent());
    EXPECT_TRUE(Logged("AppsFlyerOnRequestResponse status code 200"));
}

// Uses no fixture, so there is no rig and no scene. Instance still returns a usable object, and
// the test is about how that object refuses.
TEST(AnalyticsHubBare, WithoutTheComponentInTheSceneAttributionRefusesEverything) {
    // The fixture has its rig capture the log; here the test must set the logger up itself before
    // marking a position.
    eng::logging::Setup("", false);
    const size_t mark = eng::logging::Capture().Count();
    trove::Karvex_AppsFlyer& bare = trove::Karvex_AppsFlyer::Instance();
    EXPECT_FALSE(bare.ObjAddedToScene);
    bare.initAppsFlyer(true);
    trove::Karvex_AppsFlyer::logEvent("LevelComplete0");
    const auto lines = eng::logging::Capture().LinesSince(mark);
    auto has = [&](const std::string& s) {
        for (const auto& l : lines)
            if (l.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("AppsFlyer Obj is Not Added to Scene."));
    EXPECT_TRUE(has("Either AppsFlyer SDK is not Inited or AppsFlyer Karvex Obj is Not Placed in Scene"));
    // A refused start is not recorded as sent.
    EXPECT_FALSE(bare.AppsFlyerInit_Sent);
}

}  // namespace
