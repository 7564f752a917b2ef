// A line of an analytics event file: the reader takes a whole event or refuses the line, and an
// event it takes writes back to a line that reads as the same event.

#include "services/AnalyticsRecord.h"

#include "FuzzSupport.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto r = svc::ParseJsonLine(line);
    if (!r) return 0;
    bool finite = true;
    for (const auto& p : r->params)
        if (const auto* d = std::get_if<double>(&p.value)) finite = finite && std::isfinite(*d);
    const auto again = svc::ParseJsonLine(svc::ToJsonLine(*r));
    if (finite && (!again || again->name != r->name || again->params != r->params)) std::abort();
    fuzz::ForgetLog();
    return 0;
}
