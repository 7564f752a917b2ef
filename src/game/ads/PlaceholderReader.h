#pragma once

#include "game/ads/Placeholders.h"
#include "game/ads/Root.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Resources;
}

namespace trove {

struct KarvexSettings;

// Which networks the configurations read so far use; these decide what is initialised and loaded
// in advance. Only ever raised: a later document adds to them, never takes away.
struct NetworkFlags {
    bool DoubleAdsEnabled = false;  // the second MAX interstitial unit
    bool isMaxEnabled = false;
    bool isAdmobEnabled = false;
    bool areRewardedAdmob = false;
    bool areRewardedMax = false;
    bool areInterAdmob = false;
    bool areInterMax = false;
    bool areBannerAdmob = false;
    bool areBannerMax = false;

    bool operator==(const NetworkFlags&) const = default;
};

// The flags one document raises, or nullopt with `error` when a member the traversal reaches lacks
// one of the Inter, RV, SimpleBanner and MedRect records. The members are visited in order; the
// first whose interstitial uses the second MAX unit (DoubleAds, or network 3) raises
// DoubleAdsEnabled and ends the visit, so it and every later member raise nothing else.
[[nodiscard]] std::optional<NetworkFlags> TraceNetworks(const Root& root, std::string& error);

// What setRemoteJson did with a remote document. Only Rejected stops the caller's fetch handling.
enum class RemoteJsonResult {
    Ignored,            // 50 characters or fewer: no configuration, the current one stays
    Adopted,            // the remote document is current
    FellBackToBuiltIn,  // well-formed but no document: the built-in copy was read again
    Rejected,           // malformed, or a member lacks a record: the current document stays
};

// The ads configuration as the ads layer reads it: the current document, the network flags, and
// lookups by placement and by section. A document is adopted whole or not at all: one that cannot
// be read, or whose traversal fails, leaves the current document and the flags as they were.
// Main thread only.
class PlaceholderReader {
  public:
    static constexpr std::string_view AdsConfigName = "AdsConfig";  // the resource and the remote key
    static constexpr std::string_view BannerName = "BannerAds";
    static constexpr std::string_view MrectName = "Mrect";
    static constexpr std::string_view OpenAdsName = "OpenAds";
    static constexpr std::string_view RVIntersName = "RVInters";
    static constexpr std::string_view ConfigName = "Configs";
    // The built-in copy, in the assets folder.
    static constexpr const char* kBuiltInPath = "config/AdsConfig.json";
    // A remote string needs more characters than this to be a configuration.
    static constexpr size_t kMinRemoteLength = 50;

    // The shared reader, created on first use.
    [[nodiscard]] static PlaceholderReader& Instance();

    // Reads the built-in copy and, when it is adopted, applies its "Configs" to `settings`. False,
    // with one log line, when there is no usable built-in copy.
    bool getfromFile(eng::Resources& resources, KarvexSettings& settings);
    // Adopts a document from the remote configuration. A no-document text brings back the built-in
    // copy (through getfromFile, which also applies it). Does not apply "Configs" otherwise: the
    // caller does that next, from whichever document is current.
    RemoteJsonResult setRemoteJson(std::string_view jsonStrVal, eng::Resources& resources,
                                   KarvexSettings& settings);

    // A section by name: "BannerAds" and "Mrect" both give the BannerAds member, then "OpenAds",
    // "RVInters" and "Configs". Null for any other name, an absent member or no document.
    [[nodiscard]] std::shared_ptr<const Placeholder> getPlceHolderObj(std::string_view sectionName) const;
    // A placement's member. One that is absent or has no Inter record, and a value outside
    // Placeholders, give the Default member instead with one log line; null with no document or no
    // Default. The result stays valid when another document is adopted later.
    [[nodiscard]] std::shared_ptr<const Placeholder> getPlceHolderObj(Placeholders placement) const;

    // Raises the flags `root` calls for. With no document logs "Root is null" as an error; a
    // failed traversal logs why. Either way raises nothing and gives false.
    bool TraverseRoot(const Root* root);
    // Copies the current document's Config record of "Configs" into `settings` (and the log switch)
    // and logs the values in one line. False, changing nothing, when there is no such record.
    bool ApplyConfigs(KarvexSettings& settings) const;

    [[nodiscard]] const NetworkFlags& Flags() const { return flags_; }
    // The current document; null before one was adopted.
    [[nodiscard]] const std::shared_ptr<const Root>& CurrentRoot() const { return root_; }

  private:
    // Traverses `parsed` and makes it current; logs its warnings, or why it is refused.
    bool Adopt(const AdsConfigParse& parsed, std::string_view source);

    std::shared_ptr<const Root> root_;
    NetworkFlags flags_;
};

}  // namespace trove
