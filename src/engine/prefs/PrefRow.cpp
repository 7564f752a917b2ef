/*
 * Turns one saved row, already split into three cells, into a key and a typed value. The key is
 * checked first, then the type number picks which storage class and range the value cell must
 * have. A refused row still fills the output key, so the caller can name it in a log, and gives a
 * reason; the output value is written only on success.
 */
#include "engine/prefs/PrefRow.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace eng {
namespace {

// A key that is not text, written as SQL would write it, so a log line can name the row.
std::string NonTextKey(const StoredCell& key) {
    switch (key.storage) {
        case CellStorage::Integer:
            return std::to_string(key.integer);
        case CellStorage::Float:
            return std::to_string(key.real);
        // Shows at most 16 bytes: a 17-byte key prints 32 hex digits followed by dots.
        case CellStorage::Blob: {
            constexpr size_t kShown = 16;
            constexpr const char* kDigits = "0123456789abcdef";
            std::string hex = "x'";
            for (size_t i = 0; i < std::min(key.text.size(), kShown); ++i) {
                // Goes through unsigned char, since a negative char would index before the digits;
                // 0xAB gives "ab".
                const auto byte = static_cast<unsigned char>(key.text[i]);
                hex += kDigits[byte >> 4];
                hex += kDigits[byte & 0xf];
            }
            return hex + (key.text.size() > kShown ? "...'" : "'");
        }
        default:
            return "NULL";
    }
}

}  // namespace

bool DecodePrefRow(const StoredCell& key, const StoredCell& type, const StoredCell& value,
                   std::string* outKey, PrefValue* outValue, std::string* why) {
    if (key.storage != CellStorage::Text) {
        *outKey = NonTextKey(key);
        *why = "the key is not text";
        return false;
    }
    outKey->assign(key.text);
    switch (type.integer) {
        case static_cast<int>(PrefType::Int):
            // The range is tested before the narrowing cast, so 2147483648 leaves the switch as a
            // mismatch instead of wrapping.
            if (value.storage != CellStorage::Integer || value.integer < INT_MIN || value.integer > INT_MAX)
                break;
            *outValue = static_cast<int>(value.integer);
            return true;
        // Infinity is let through, as only finite values are held to FLT_MAX; 1e39 is refused.
        case static_cast<int>(PrefType::Float):
            // SQLite stores a NaN as NULL.
            if (value.storage == CellStorage::Null) {
                *outValue = std::nanf("");
                return true;
            }
            // A double past the float range was never written by us.
            if (value.storage != CellStorage::Float ||
                (std::isfinite(value.real) && std::fabs(value.real) > FLT_MAX))
                break;
            *outValue = static_cast<float>(value.real);
            return true;
        case static_cast<int>(PrefType::String):
            if (value.storage != CellStorage::Text) break;
            *outValue = std::string(value.text);
            return true;
        default:
            *why = "unknown type " + std::to_string(type.integer);
            return false;
    }
    *why = "the value does not match its type";
    return false;
}

}  // namespace eng
