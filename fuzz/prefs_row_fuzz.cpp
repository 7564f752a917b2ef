// The saved-settings rows: whatever a damaged or foreign file holds, a row decodes to a value of
// its declared type or is refused.

#include "engine/prefs/PrefRow.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

namespace {

eng::StoredCell Cell(FuzzedDataProvider& in, std::string& text) {
    eng::StoredCell cell;
    cell.storage = static_cast<eng::CellStorage>(in.ConsumeIntegralInRange<int>(1, 5));
    cell.integer =
        in.ConsumeBool() ? in.ConsumeIntegralInRange<int64_t>(-4, 4) : in.ConsumeIntegral<int64_t>();
    cell.real = in.ConsumeFloatingPoint<double>();
    text = in.ConsumeRandomLengthString(64);
    cell.text = text;
    return cell;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::string keyText, typeText, valueText;
    const eng::StoredCell key = Cell(in, keyText), type = Cell(in, typeText), value = Cell(in, valueText);
    std::string outKey, why;
    eng::PrefValue out;
    if (eng::DecodePrefRow(key, type, value, &outKey, &out, &why)) {
        if (key.storage != eng::CellStorage::Text || outKey != key.text) std::abort();
        if (static_cast<int64_t>(out.index()) != type.integer) std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    return 0;
}
