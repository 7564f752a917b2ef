/*
 * Builds the app's store page address from a configured prefix and the platform's application
 * identifier, and opens it, giving up early when either is empty.
 */
#include "game/shell/StorePage.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"

namespace trove {

namespace {
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}
}  // namespace

std::string StorePageUrl(std::string_view address, std::string_view applicationId) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url(address);
    for (const char ch : applicationId) {
        // Unsigned, so that a byte from 0x80 up gives table indexes 0 to 15 instead of negative
        // ones. An '&' (0x26) splits into 2 and 6 and becomes %26.
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            url += ch;
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0xf];
        }
    }
    return url;
}

bool OpenStorePage(eng::Engine& engine, std::string_view address) {
    if (address.empty()) {
        eng::LogWarn("StorePage: no store page address configured; nothing opens");
        return false;
    }
    eng::Platform& platform = engine.GetPlatform();
    const std::string id = platform.ApplicationIdentifier();
    if (id.empty()) {
        eng::LogWarn("StorePage: the platform reports no application identifier; nothing opens");
        return false;
    }
    return platform.OpenUrl(StorePageUrl(address, id));
}

}  // namespace trove
