#pragma once

#include <string>
#include <string_view>

namespace eng {
class Engine;
}

namespace trove {

// The app's public page in the store: `address` (authored, "…details?id=") followed by the
// application identifier, percent-encoded so that no identifier can add a query or fragment.
[[nodiscard]] std::string StorePageUrl(std::string_view address, std::string_view applicationId);

// Opens that page in the system browser for this app's identifier. Logs and returns false when no
// address is authored, the platform has no identifier, or it refuses the page.
bool OpenStorePage(eng::Engine& engine, std::string_view address);

}  // namespace trove
