/*
 * Turns the text of an ads configuration into a Root, with warnings instead of failure for members
 * and values that do not fit. ParseAdsConfig wraps Parse, which refuses oversized text, text that
 * is not JSON and JSON that is no object, then walks the member table and hands each record to
 * ReadPlaceholder and on to ReadAdType. One Warnings object goes by reference through the whole
 * walk, so the cap on lines holds for the document and not per record. Absent and null values are
 * skipped silently at each level.
 */
#include "game/ads/Root.h"

#include "engine/json/Records.h"

#include <fmt/format.h>

#include <array>

namespace trove {

// Callers may keep the span, since the table is static. A kRootMemberCount above the number of
// entries would still compile and leave trailing entries with an empty name and a null member
// pointer, so the two have to change together.
std::span<const RootMember, kRootMemberCount> RootMembers() {
    static constexpr std::array<RootMember, kRootMemberCount> kMembers = {{
        {"Default", &Root::Default},
        {"Menu", &Root::Menu},
        {"Selection", &Root::Selection},
        {"Selection1", &Root::Selection1},
        {"Selection2", &Root::Selection2},
        {"LevelComplete", &Root::LevelComplete},
        {"LevelFailed", &Root::LevelFailed},
        {"GamePlay", &Root::GamePlay},
        {"GamePlay1", &Root::GamePlay1},
        {"AdBreak", &Root::AdBreak},
        {"Revive", &Root::Revive},
        {"Reward", &Root::Reward},
        {"SkipLevel", &Root::SkipLevel},
        {"Shop", &Root::Shop},
        {"BannerAds", &Root::BannerAds},
        {"OpenAds", &Root::OpenAds},
        {"RVInters", &Root::RVInters},
        {"Configs", &Root::Configs},
    }};
    return kMembers;
}

namespace {

// Collects the warnings of one parse, keeping the first few; a hostile document may have millions.
class Warnings {
  public:
    // Past the cap a problem costs only a count, with no formatting. With 40 problems and a cap of
    // 32, Take returns 32 lines and then "and 8 more problems".
    template <typename... Args>
    void Add(fmt::format_string<Args...> format, Args&&... args) {
        if (lines_.size() < kMaxAdsConfigWarnings)
            lines_.push_back(fmt::format(format, std::forward<Args>(args)...));
        else
            ++dropped_;
    }
    // Moves the lines out but leaves the count as it was, so call it once, after the last Add.
    std::vector<std::string> Take() {
        if (dropped_ > 0) lines_.push_back(fmt::format("and {} more problems", dropped_));
        return std::move(lines_);
    }

  private:
    std::vector<std::string> lines_;
    size_t dropped_ = 0;
};

// Only names go into warnings, never values: an integrator may paste anything into a document.
template <typename Known>
void WarnUnknownMembers(const nlohmann::json& object, std::string_view where, const Known& known,
                        Warnings& warnings) {
    for (const auto& item : object.items()) {
        bool found = false;
        for (const auto& k : known) found = found || item.key() == k.name;
        if (!found) warnings.Add("{}: unknown member \"{}\" ignored", where, item.key());
    }
}

// A field keeps its AdType default unless the document supplies a readable value. A null flag
// pointer in the table entry selects the number member, which must then be set.
AdType ReadAdType(const nlohmann::json& object, const std::string& where, Warnings& warnings) {
    AdType record;
    for (const AdTypeField& field : AdTypeFields()) {
        const nlohmann::json* value = eng::Field(object, field.name);
        if (!value || value->is_null()) continue;
        const bool read = field.flag ? eng::records_detail::ReadAs(*value, record.*field.flag)
                                     : eng::records_detail::ReadAs(*value, record.*field.number);
        // The message prints the field after the failed read, so it names the value in use and not
        // the one in the document.
        if (!read) {
            if (field.flag)
                warnings.Add("{}.{} should be a boolean but is {}; using {}", where, field.name,
                             value->type_name(), record.*field.flag);
            else
                warnings.Add("{}.{} should be a whole number in int range but is {}; using {}", where,
                             field.name, value->type_name(), record.*field.number);
        }
    }
    WarnUnknownMembers(object, where, AdTypeFields(), warnings);
    return record;
}

Placeholder ReadPlaceholder(const nlohmann::json& object, std::string_view name, Warnings& warnings) {
    Placeholder member;
    if (const nlohmann::json* text = eng::Field(object, "Name"); text && !text->is_null()) {
        if (text->is_string())
            member.Name = text->get<std::string>();
        else
            warnings.Add("{}.Name should be a string but is {}; ignored", name, text->type_name());
    }
    for (const PlaceholderRecord& r : PlaceholderRecords()) {
        const nlohmann::json* value = eng::Field(object, r.name);
        if (!value || value->is_null()) continue;
        const std::string where = fmt::format("{}.{}", name, r.name);
        if (!value->is_object()) {
            warnings.Add("{} should be a record but is {}; read as absent", where, value->type_name());
            continue;
        }
        // Any object, even an empty {}, makes the record present with default fields, while null
        // or a wrong type leaves it absent.
        member.*r.record = ReadAdType(*value, where, warnings);
    }
    // "Name" is a plain string outside the record table, so it is accepted separately here instead
    // of through WarnUnknownMembers.
    for (const auto& item : object.items()) {
        bool found = item.key() == "Name";
        for (const PlaceholderRecord& r : PlaceholderRecords()) found = found || item.key() == r.name;
        if (!found) warnings.Add("{}: unknown member \"{}\" ignored", name, item.key());
    }
    return member;
}

// The JSON reader quotes the text around a syntax error; that text is the integrator's, so only the
// place is kept.
std::string WithoutQuotedText(std::string error) {
    const size_t quote = error.find("; last read: '");
    if (quote == std::string::npos) return error;
    // The quoted text may hold quotes itself; what follows it is "; expected ..." or nothing.
    const size_t expected = error.find("'; expected ", quote);
    // For "bad; last read: 'ab'; expected '}'" this erases from the first semicolon through the
    // quote after ab, leaving "bad; expected '}'". Without an expected part, everything from the
    // marker on goes.
    error.erase(quote, expected == std::string::npos ? std::string::npos : expected + 1 - quote);
    return error;
}

AdsConfigParse Failed(AdsConfigStatus status, std::string error) {
    AdsConfigParse result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

AdsConfigParse Parse(std::string_view text) {
    // Checked before parsing, so oversized text never reaches the JSON reader; exactly 1048576
    // bytes still pass.
    if (text.size() > kMaxAdsConfigBytes)
        return Failed(AdsConfigStatus::Malformed,
                      fmt::format("{} bytes, more than the {} a configuration may have", text.size(),
                                  kMaxAdsConfigBytes));
    std::string why;
    const std::optional<nlohmann::json> json = eng::ParseJson(text, why);
    if (!json) return Failed(AdsConfigStatus::Malformed, WithoutQuotedText(why));
    if (!json->is_object())
        return Failed(AdsConfigStatus::NoDocument,
                      fmt::format("the text holds {}, not an object", json->type_name()));

    Warnings warnings;
    auto root = std::make_shared<Root>();
    for (const RootMember& m : RootMembers()) {
        const nlohmann::json* value = eng::Field(*json, m.name);
        if (!value || value->is_null()) continue;
        if (!value->is_object()) {
            warnings.Add("{} should be a record but is {}; read as absent", m.name, value->type_name());
            continue;
        }
        (*root).*m.member = ReadPlaceholder(*value, m.name, warnings);
    }
    // Runs after the records, so once they have filled the cap, unknown top-level names are only
    // counted.
    WarnUnknownMembers(*json, "the document", RootMembers(), warnings);

    AdsConfigParse result;
    result.status = AdsConfigStatus::Parsed;
    result.root = std::move(root);
    result.warnings = warnings.Take();
    return result;
}

}  // namespace

// An exception leaving a noexcept function would end the process. Building the error string can
// itself run out of memory, hence the inner try; the last resort is a default result: Malformed,
// no root, empty error.
AdsConfigParse ParseAdsConfig(std::string_view text) noexcept {
    try {
        return Parse(text);
    } catch (const std::exception& e) {
        // Only allocation can throw past the JSON reader; the answer is still "no configuration".
        try {
            return Failed(AdsConfigStatus::Malformed, e.what());
        } catch (...) {
        }
    } catch (...) {
    }
    return AdsConfigParse{};
}

}  // namespace trove
