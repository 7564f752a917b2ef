/*
 * Decides from the kernel's IPv4 route table whether a network is reachable; reading the file is
 * kept apart from parsing it, so the parser works on any text.
 */
#include "engine/platform/RouteTable.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace eng {

namespace {
constexpr unsigned long kRouteUp = 0x1;  // RTF_UP
}

bool RouteTableHasNetwork(std::string_view procNetRoute) {
    std::istringstream in{std::string(procNetRoute)};
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (header) {  // "Iface Destination Gateway Flags ..."
            header = false;
            continue;
        }
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        // Short lines are skipped, so a malformed row cannot hide a good one further down.
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        if (iface == "lo") continue;
        char* end = nullptr;
        // Flags are hexadecimal: "0003" has the up bit set and "0002" does not. A field with other
        // characters in it is skipped.
        const unsigned long bits = std::strtoul(flags.c_str(), &end, 16);
        if (end == flags.c_str() || *end != '\0') continue;
        if (bits & kRouteUp) return true;
    }
    return false;
}

bool SystemHasNetworkRoute() {
    std::ifstream f("/proc/net/route");
    if (!f) return false;
    std::ostringstream text;
    text << f.rdbuf();
    return RouteTableHasNetwork(text.str());
}

}  // namespace eng
