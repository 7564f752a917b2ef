/*
 * Pairs each record's JSON key with a pointer to the field that holds it, so code can walk records
 * by name; the span views a static table.
 */
#include "game/ads/Placeholder.h"

#include <array>

namespace trove {

std::span<const PlaceholderRecord> PlaceholderRecords() {
    static constexpr std::array<PlaceholderRecord, 7> kRecords = {{
        {"Inter", &Placeholder::Inter},
        {"RV", &Placeholder::RV},
        {"SimpleBanner", &Placeholder::SimpleBanner},
        {"MedRect", &Placeholder::MedRect},
        {"OpenAd", &Placeholder::OpenAd},
        {"RVInter", &Placeholder::RVInter},
        {"Config", &Placeholder::Config},
    }};
    return kRecords;
}

}  // namespace trove
