/*
 * Feeds hand-made database cells for key, type and value to DecodePrefRow and checks the decoded
 * preference or the reason for refusing it. The small helpers build one cell per kind of storage,
 * so the table of cases reads like rows.
 */
#include "engine/prefs/PrefRow.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>

namespace eng {
namespace {

StoredCell Int(int64_t v) {
    return {CellStorage::Integer, v, static_cast<double>(v), {}};
}
StoredCell Real(double v) {
    // Converting a double that does not fit int64_t is undefined in C++, so NaN, infinities and
    // sizes from 9e18 up (just below 2^63) get 0 as their integer.
    return {CellStorage::Float, static_cast<int64_t>(std::isfinite(v) && std::fabs(v) < 9e18 ? v : 0), v, {}};
}
StoredCell Text(std::string_view v) {
    return {CellStorage::Text, 0, 0.0, v};
}
StoredCell Null() {
    return {};
}

// Each row decodes to the value the cache holds, or is refused with its reason.
TEST(PrefRow, RowsDecodeOrSayWhyNot) {
    // Type 0 is an int, 1 a float and 2 a string, and the storage must match: an integer cell is
    // not widened to a float. Ints must fit 32 bits, so 2147483648 is refused, one past the
    // maximum, while -2147483648 is just accepted.
    const struct {
        StoredCell key, type, value;
        std::optional<PrefValue> decoded;
        const char* why;
    } cases[] = {
        {Text("Coins"), Int(0), Int(507), PrefValue{507}, ""},
        {Text("Coins"), Int(0), Int(2147483648), std::nullopt, "the value does not match its type"},
        {Text("Coins"), Int(0), Int(-2147483648), PrefValue{INT_MIN}, ""},
        {Text("Coins"), Int(0), Text("507"), std::nullopt, "the value does not match its type"},
        {Text("Volume"), Int(1), Real(0.5), PrefValue{0.5f}, ""},
        {Text("Volume"), Int(1), Real(INFINITY), PrefValue{INFINITY}, ""},
        // A double no float can hold was not written by the game.
        {Text("Volume"), Int(1), Real(1e300), std::nullopt, "the value does not match its type"},
        {Text("Volume"), Int(1), Int(1), std::nullopt, "the value does not match its type"},
        {Text("Name"), Int(2), Text("Tiny"), PrefValue{std::string("Tiny")}, ""},
        {Text("Name"),
         Int(2),
         {CellStorage::Blob, 0, 0.0, "Tiny"},
         std::nullopt,
         "the value does not match its type"},
        {Text("Name"), Int(3), Text("Tiny"), std::nullopt, "unknown type 3"},
        {Text("Name"), Int(-9223372036854775807 - 1), Text("x"), std::nullopt,
         "unknown type -9223372036854775808"},
        {Int(5), Int(0), Int(1), std::nullopt, "the key is not text"},
        {Null(), Int(0), Int(1), std::nullopt, "the key is not text"},
    };
    for (const auto& c : cases) {
        std::string key, why;
        PrefValue value;
        const bool ok = DecodePrefRow(c.key, c.type, c.value, &key, &value, &why);
        EXPECT_EQ(ok, c.decoded.has_value()) << c.key.text << " " << c.type.integer << ": " << why;
        if (ok) {
            EXPECT_EQ(key, c.key.text);
            EXPECT_EQ(value, *c.decoded);
        } else {
            // The reason is compared only for refused rows.
            EXPECT_EQ(why, c.why);
        }
    }
    // A NaN is stored as NULL and reads back as a NaN.
    std::string key, why;
    // Kept out of the table because a NaN is not equal to itself, so EXPECT_EQ could not confirm
    // it.
    PrefValue value;
    ASSERT_TRUE(DecodePrefRow(Text("Volume"), Int(1), Null(), &key, &value, &why));
    EXPECT_TRUE(std::isnan(std::get<float>(value)));
}

}  // namespace
}  // namespace eng
