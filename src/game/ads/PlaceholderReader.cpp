/*
 * Turns an ads configuration text into the current document and answers which networks it needs
 * and which records a placement or section holds. Text goes from getfromFile or setRemoteJson
 * through the parser to Adopt, which traverses it before replacing root_, so a refused document
 * changes neither root_ nor flags_. Lookups hand out pointers that share ownership of the
 * document. getfromFile also copies the Config values into the settings, while after an adopted
 * remote document the caller must call ApplyConfigs itself.
 */
#include "game/ads/PlaceholderReader.h"

#include "engine/res/Resources.h"
#include "game/ads/KarvexLog.h"
#include "game/ads/KarvexSettings.h"

#include <fmt/format.h>

namespace trove {

namespace {

constexpr std::string_view kFallbackLine =
    "There is an issue with yout Ads JSON please verify it if it contains all the placeholders. "
    "Meanwhile returning Default Placeholder: Exception is ";

// Merges with OR, so flags from an earlier document survive: if the built-in copy raised
// isMaxEnabled and a remote one uses AdMob alone, both networks stay enabled. A field added to
// NetworkFlags needs its line here, or what TraceNetworks finds for it never reaches flags_.
void Raise(NetworkFlags& into, const NetworkFlags& from) {
    into.DoubleAdsEnabled |= from.DoubleAdsEnabled;
    into.isMaxEnabled |= from.isMaxEnabled;
    into.isAdmobEnabled |= from.isAdmobEnabled;
    into.areRewardedAdmob |= from.areRewardedAdmob;
    into.areRewardedMax |= from.areRewardedMax;
    into.areInterAdmob |= from.areInterAdmob;
    into.areInterMax |= from.areInterMax;
    into.areBannerAdmob |= from.areBannerAdmob;
    into.areBannerMax |= from.areBannerMax;
}

// Null stands both for no document and for an absent member; a caller that must tell them apart
// tests root_ first, as the placement lookup does.
std::shared_ptr<const Placeholder> MemberOf(const std::shared_ptr<const Root>& root,
                                            std::optional<Placeholder> Root::*member) {
    if (!root || !((*root).*member)) return nullptr;
    // Shares the document's lifetime, so a caller may keep it across a later adoption.
    return {root, &*((*root).*member)};
}

}  // namespace

std::optional<NetworkFlags> TraceNetworks(const Root& root, std::string& error) {
    // Collected locally, so a failure at a later member discards what earlier ones raised and the
    // caller merges all or nothing.
    NetworkFlags flags;
    for (const RootMember& m : RootMembers()) {
        const std::optional<Placeholder>& member = root.*m.member;
        if (!member) continue;
        if (!member->Inter) {
            error = fmt::format("{} has no Inter record", m.name);
            return std::nullopt;
        }
        const AdType& inter = *member->Inter;
        // Tested before the other records are required. If the second member has DoubleAds, the
        // result is the first member's flags plus DoubleAdsEnabled, and a missing RV or banner
        // record in the second or a later member goes unnoticed.
        if (inter.DoubleAds || inter.Network == kNetworkMaxSecondInter) {
            flags.DoubleAdsEnabled = true;
            return flags;
        }
        // Pairs hold pointers to the optionals, so no record is copied. Passing this loop is what
        // makes the three dereferences below valid.
        for (const auto& [name, record] :
             {std::pair{"RV", &member->RV}, std::pair{"SimpleBanner", &member->SimpleBanner},
              std::pair{"MedRect", &member->MedRect}}) {
            if (!*record) {
                error = fmt::format("{} has no {} record", m.name, name);
                return std::nullopt;
            }
        }
        const int rv = member->RV->Network;
        const int banner = member->SimpleBanner->Network;
        const int mrect = member->MedRect->Network;
        // With Inter on MAX, RV and SimpleBanner on AdMob and MedRect on MAX, the member raises
        // isMaxEnabled, isAdmobEnabled, areInterMax, areRewardedAdmob and areBannerMax, but not
        // areBannerAdmob. A network number that is neither of the two raises nothing.
        for (const int network : {inter.Network, rv, banner, mrect}) {
            flags.isMaxEnabled |= network == kNetworkMax;
            flags.isAdmobEnabled |= network == kNetworkAdmob;
        }
        flags.areInterAdmob |= inter.Network == kNetworkAdmob;
        flags.areInterMax |= inter.Network == kNetworkMax;
        flags.areRewardedAdmob |= rv == kNetworkAdmob;
        flags.areRewardedMax |= rv == kNetworkMax;
        // One banner network per member, MAX first.
        if (banner == kNetworkMax || mrect == kNetworkMax)
            flags.areBannerMax = true;
        else if (banner == kNetworkAdmob || mrect == kNetworkAdmob)
            flags.areBannerAdmob = true;
    }
    return flags;
}

PlaceholderReader& PlaceholderReader::Instance() {
    static PlaceholderReader reader;
    return reader;
}

bool PlaceholderReader::TraverseRoot(const Root* root) {
    if (!root) {
        KarvexLog::error("Root is null");
        return false;
    }
    std::string error;
    const std::optional<NetworkFlags> raised = TraceNetworks(*root, error);
    if (!raised) {
        KarvexLog::error(
            fmt::format("AdsConfig traversal failed: {}. Every member needs Inter, RV, "
                        "SimpleBanner and MedRect records.",
                        error));
        return false;
    }
    // Reached only after the whole traversal succeeded. This touches the flags alone; making the
    // document current is left to Adopt.
    Raise(flags_, *raised);
    return true;
}

bool PlaceholderReader::Adopt(const AdsConfigParse& parsed, std::string_view source) {
    if (parsed.status != AdsConfigStatus::Parsed || !parsed.root) {
        KarvexLog::error(fmt::format("{} AdsConfig is not a configuration ({}); keeping the current one.",
                                     source, parsed.error));
        return false;
    }
    // Warnings do not stop adoption, and they are logged before the traversal, so a document that
    // is then refused has still reported them.
    for (const std::string& warning : parsed.warnings)
        KarvexLog::log(fmt::format("{} AdsConfig: {}", source, warning));
    if (!TraverseRoot(parsed.root.get())) {
        KarvexLog::error(fmt::format("{} AdsConfig not used; keeping the current one.", source));
        return false;
    }
    // Nothing after the traversal can refuse the document, so the flags and root_ always change
    // together here. Pointers handed out earlier keep the previous document alive.
    root_ = parsed.root;
    KarvexLog::log(fmt::format("{} AdsConfig in use.", source));
    return true;
}

bool PlaceholderReader::getfromFile(eng::Resources& resources, KarvexSettings& settings) {
    const std::shared_ptr<const eng::Asset> asset = resources.LoadNow(kBuiltInPath);
    if (!asset || !asset->ok) {
        KarvexLog::error(fmt::format("Cannot read the built-in AdsConfig: {}",
                                     asset ? asset->error : std::string("no asset")));
        return false;
    }
    if (!Adopt(ParseAdsConfig(asset->text), "Built-in")) return false;
    // The result is ignored: a built-in copy without a Config record is still adopted and leaves
    // the settings as they were.
    ApplyConfigs(settings);
    return true;
}

RemoteJsonResult PlaceholderReader::setRemoteJson(std::string_view jsonStrVal, eng::Resources& resources,
                                                  KarvexSettings& settings) {
    // A text of 50 characters is ignored and one of 51 is parsed.
    if (jsonStrVal.size() <= kMinRemoteLength) {
        KarvexLog::log(fmt::format("Remote AdsConfig of {} characters ignored.", jsonStrVal.size()));
        return RemoteJsonResult::Ignored;
    }
    const AdsConfigParse parsed = ParseAdsConfig(jsonStrVal);
    // Only a text without a document brings back the built-in copy; a malformed one goes on to
    // Adopt, which rejects it and keeps the current document. FellBackToBuiltIn is returned
    // whether or not the built-in read succeeds.
    if (parsed.status == AdsConfigStatus::NoDocument) {
        KarvexLog::log(
            fmt::format("Remote AdsConfig holds no document ({}); reading the built-in one.", parsed.error));
        getfromFile(resources, settings);
        return RemoteJsonResult::FellBackToBuiltIn;
    }
    return Adopt(parsed, "Remote") ? RemoteJsonResult::Adopted : RemoteJsonResult::Rejected;
}

// Unlike the placement lookup, this one neither falls back to Default nor logs, so the caller has
// to handle null.
std::shared_ptr<const Placeholder> PlaceholderReader::getPlceHolderObj(std::string_view sectionName) const {
    if (sectionName == BannerName || sectionName == MrectName) return MemberOf(root_, &Root::BannerAds);
    if (sectionName == OpenAdsName) return MemberOf(root_, &Root::OpenAds);
    if (sectionName == RVIntersName) return MemberOf(root_, &Root::RVInters);
    if (sectionName == ConfigName) return MemberOf(root_, &Root::Configs);
    return nullptr;
}

std::shared_ptr<const Placeholder> PlaceholderReader::getPlceHolderObj(Placeholders placement) const {
    if (!root_) return nullptr;
    const int index = static_cast<int>(placement);
    if (index < 0 || index >= kPlaceholdersCount) {
        KarvexLog::log(fmt::format(
            "Placement {} is not one of Karvex.Placeholders; returning Default Placeholder.", index));
        return MemberOf(root_, &Root::Default);
    }
    // The enum value is the index, so RootMembers must list the placements first and in enum
    // order: Revive, 10, takes the eleventh entry.
    const RootMember& m = RootMembers()[static_cast<size_t>(index)];
    const std::shared_ptr<const Placeholder> member = MemberOf(root_, m.member);
    // An adopted document can still have a member without Inter, because TraceNetworks stops at
    // the first member with double ads and does not look at the ones after it.
    if (member && member->Inter) return member;
    KarvexLog::log(fmt::format("{}{}", kFallbackLine,
                               member ? fmt::format("{} has no Inter record", m.name)
                                      : fmt::format("{} is missing from the document", m.name)));
    // Default is returned without checking its own records, so callers still test the record they
    // need.
    return MemberOf(root_, &Root::Default);
}

bool PlaceholderReader::ApplyConfigs(KarvexSettings& settings) const {
    const std::shared_ptr<const Placeholder> configs = getPlceHolderObj(ConfigName);
    // Tested before the first write, so the settings are either all replaced or all left alone.
    if (!configs || !configs->Config) {
        KarvexLog::log(configs ? "Configs has no Config record; the SDK keeps its switches."
                               : "Configs Json Object is Null; the SDK keeps its switches.");
        return false;
    }
    const AdType& c = *configs->Config;
    // Switched first, so the summary line at the end is already logged under the new setting. This
    // value goes to KarvexLog rather than to `settings`, which is why the summary reads it from
    // the record.
    KarvexLog::SetEnabled(c.SDKEnableLogs);
    settings.DoubleBannerAds = c.SDKDoubleBannerAds;
    settings.EnableQualityControl = c.SDKEnableQualityControl;
    settings.adTimerInter = c.SDK_adTimerInter;
    settings.enableFirebaseLogs = c.SDKEnableFirebaseLogs;
    settings.maxWaitToShowOpenAd = static_cast<float>(c.SDKmaxWaitToShowOpenAd);
    settings.UserReviewLevelNo = c.UserReviewLevelNo;
    settings.isTestModeEnabled = c.SDKTestMode;
    settings.EnableNoInternetCheck = c.SDKEnableNoInternetCheck;
    settings.EnableInAppReview = c.SDKEnableInAppReview;
    settings.LogAFExtraEvents = c.LogAFExtraEvents;
    settings.logAdRequests = c.LogAdRequests;
    settings.logBannerAdData = c.LogBannerAdData;
    settings.EnableAdBreak = c.SDKEnableAdBreak;
    settings.AdBreakTimer = c.SDKAdBreakTimer;
    settings.byPassCutomRateUsDialog = c.byPassCutomRateUsDialog;
    settings.EnableForceUpdate = c.SDKEnableForceUpdate;
    KarvexLog::log(fmt::format(
        "Configs Applied: EnableLogs: {}, DoubleBannerAds: {}, EnableQualityControl: {}, adTimerInter: {}, "
        "enableFirebaseLogs: {}, maxWaitToShowOpenAd: {}, UserReviewLevelNo: {}, isTestModeEnabled: {}, "
        "EnableNoInternetCheck: {}, EnableInAppReview: {}, LogAFExtraEvents: {}, logAdRequests: {}, "
        "logBannerAdData: {}, EnableAdBreak: {}, AdBreakTimer: {}, byPassCutomRateUsDialog: {}, "
        "EnableForceUpdate: {}",
        c.SDKEnableLogs, settings.DoubleBannerAds, settings.EnableQualityControl, settings.adTimerInter,
        settings.enableFirebaseLogs, settings.maxWaitToShowOpenAd, settings.UserReviewLevelNo,
        settings.isTestModeEnabled, settings.EnableNoInternetCheck, settings.EnableInAppReview,
        settings.LogAFExtraEvents, settings.logAdRequests, settings.logBannerAdData, settings.EnableAdBreak,
        settings.AdBreakTimer, settings.byPassCutomRateUsDialog, settings.EnableForceUpdate));
    return true;
}

}  // namespace trove
