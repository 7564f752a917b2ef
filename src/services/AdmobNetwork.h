#pragma once

#include <cstdint>
#include <string>

namespace svc {

// What AdMob reports for one paid impression: the revenue in micro-units of the currency.
struct AdmobAdValue {
    int64_t Value = 0;
    std::string CurrencyCode = "USD";
    int Precision = 0;  // 0 unknown, 1 estimated, 2 publisher provided, 3 precise
};

}  // namespace svc
