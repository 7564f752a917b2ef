#pragma once

#include <string>

namespace svc {

// What MAX reports for one ad, with its revenue once it has paid.
struct MaxAdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;     // MAX's name: "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    std::string NetworkName;  // the network that served (and paid for) the ad
    std::string NetworkPlacement;
    std::string Placement;
    double Revenue = 0;  // US dollars per impression; -1 when unknown
    std::string RevenuePrecision = "exact";
};

}  // namespace svc
