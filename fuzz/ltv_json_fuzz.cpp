// The LTV threshold document (built in, or the remote "LTVjson_Android"): whatever the text, the
// reader answers thresholds it can use or nothing, and the hub keeps usable ones.

#include "game/ads/FirebaseManager.h"
#include "game/ads/LTVData.h"

#include "FuzzSupport.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto r = trove::ParseLTVJson(text, error)) {
        for (float t : {r->ltvjson.AdLTV_OneDay_Top10Percent, r->ltvjson.AdLTV_OneDay_Top20Percent,
                        r->ltvjson.AdLTV_OneDay_Top30Percent, r->ltvjson.AdLTV_OneDay_Top40Percent,
                        r->ltvjson.AdLTV_OneDay_Top50Percent})
            if (!std::isfinite(t) || t < 0.f) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    (void)trove::FirebaseManager::SetLTVThresholds(text);
    trove::FirebaseManager::LogTcpaFirebaseAdRevenueEvent(0.0, 1.0, "Banner");
    trove::FirebaseManager::ResetAnalytics();
    fuzz::ForgetLog();
    return 0;
}
