// config/AdsConfig.json: the ads configuration, as the built-in copy and as a remote document, and
// the lookups the ads layer makes in what it adopted.

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "game/ads/KarvexSettings.h"
#include "game/ads/PlaceholderReader.h"
#include "game/ads/Placeholders.h"

#include <string_view>

namespace {

// Placeholder numbers start at -1, so a negative value cast to the enum is looked up too.
void Lookups(const trove::PlaceholderReader& reader) {
    for (int p = -1; p <= 12; ++p) (void)reader.getPlceHolderObj(static_cast<trove::Placeholders>(p));
    for (std::string_view name :
         {trove::PlaceholderReader::BannerName, trove::PlaceholderReader::MrectName,
          trove::PlaceholderReader::OpenAdsName, trove::PlaceholderReader::RVIntersName,
          trove::PlaceholderReader::ConfigName})
        (void)reader.getPlceHolderObj(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::PutAsset(trove::PlaceholderReader::kBuiltInPath, data, size);
    {
        // Each path gets its own reader and settings, so nothing adopted from the file can hide a
        // fault in the remote path.
        trove::PlaceholderReader reader;
        trove::KarvexSettings settings;
        (void)reader.getfromFile(engine.GetResources(), settings);
        // Runs whether or not the read succeeded, so the lookups also meet a reader that adopted
        // nothing.
        Lookups(reader);
    }
    {
        // The same bytes come in as a remote document, and ApplyConfigs follows even when
        // setRemoteJson has refused them.
        trove::PlaceholderReader reader;
        trove::KarvexSettings settings;
        (void)reader.setRemoteJson(std::string_view(reinterpret_cast<const char*>(data), size),
                                   engine.GetResources(), settings);
        (void)reader.ApplyConfigs(settings);
        Lookups(reader);
    }
    fuzz::ForgetLog();
    return 0;
}
