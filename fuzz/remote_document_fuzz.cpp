// The remote configuration's document, as a server sends it: whatever the bytes, the reader and
// every getter conversion come back without a crash, and what it keeps writes out and reads back as
// the same values (the cache in the data folder depends on that).

#include "services/RemoteDocument.h"

#include "FuzzSupport.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const svc::RemoteDocumentParse parsed = svc::ParseRemoteDocument(text);
    if (parsed.status == svc::RemoteDocumentStatus::Parsed) {
        for (const auto& [key, value] : parsed.values) {
            (void)svc::AsLong(value);
            (void)svc::AsDouble(value);
            (void)svc::AsBool(value);
            (void)svc::AsString(value);
        }
        const svc::RemoteDocumentParse again =
            svc::ParseRemoteDocument(svc::WriteRemoteDocument(parsed.values));
        if (again.status != svc::RemoteDocumentStatus::Parsed || again.values != parsed.values)
            __builtin_trap();
    }
    fuzz::ForgetLog();
    return 0;
}
