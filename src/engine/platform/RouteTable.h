#pragma once

#include <string_view>

namespace eng {

// True when the kernel's route table (the text of /proc/net/route) holds a route that is up through
// an interface other than the loopback: the device can reach some network.
[[nodiscard]] bool RouteTableHasNetwork(std::string_view procNetRoute);

// Reads /proc/net/route now. False when it cannot be read.
[[nodiscard]] bool SystemHasNetworkRoute();

}  // namespace eng
