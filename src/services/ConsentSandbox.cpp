/*
 * Plays the consent and tracking services from a profile, opening a StandInSheet when the outcome
 * calls for the player's answer. ParseConsentProfile turns text into outcomes; Update maps the
 * consent outcome to a status, LoadAndShowConsentFormIfRequired acts on that status, and Answer
 * stores the choice that CanRequestAds reads. The form is skipped unless the status is Required,
 * so Update goes before it. In both classes a non-null sheet_ means a prompt is open, and its
 * pending callback runs once the sheet is gone.
 */
#include "services/ConsentSandbox.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace svc {

namespace {

// Both directions of the name lookup use this table, so a new outcome needs a row here; without
// one it prints as "?" and cannot be named in a profile.
constexpr std::array<std::pair<ConsentOutcome, std::string_view>, 4> kConsentNames{{
    {ConsentOutcome::Required, "required"},
    {ConsentOutcome::NotRequired, "not-required"},
    {ConsentOutcome::UpdateError, "update-error"},
    {ConsentOutcome::FormError, "form-error"},
}};

constexpr std::array<std::pair<TrackingOutcome, std::string_view>, 6> kTrackingNames{{
    {TrackingOutcome::None, "none"},
    {TrackingOutcome::Ask, "ask"},
    {TrackingOutcome::Authorized, "authorized"},
    {TrackingOutcome::Denied, "denied"},
    {TrackingOutcome::Restricted, "restricted"},
    {TrackingOutcome::NotDetermined, "not-determined"},
}};

template <typename E, size_t N>
std::optional<E> Named(const std::array<std::pair<E, std::string_view>, N>& names, std::string_view name) {
    for (const auto& [value, text] : names)
        if (text == name) return value;
    return std::nullopt;
}

template <typename E, size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (const auto& [v, text] : names)
        if (v == value) return text;
    return "?";
}

// Leaves `out` alone unless the section holds a known outcome name. A missing section or a missing
// "outcome" is silent; a wrong type or an unknown name adds a warning. For example,
// {"consent":{"outcome":5}} warns that 5 is no outcome and names the value kept.
template <typename E, size_t N>
void ReadOutcome(const nlohmann::json& doc, const char* section, E& out,
                 const std::array<std::pair<E, std::string_view>, N>& names,
                 std::vector<std::string>& warnings) {
    const auto it = doc.find(section);
    if (it == doc.end()) return;
    if (!it->is_object()) {
        warnings.push_back(std::string(section) + ": not an object, ignored");
        return;
    }
    const auto outcome = it->find("outcome");
    if (outcome == it->end()) return;
    // The type is tested first because get<std::string>() throws on a number or any other
    // non-string.
    const auto named = outcome->is_string() ? Named(names, outcome->get<std::string>()) : std::nullopt;
    // The refused value is dumped on one line with non-ASCII characters escaped, which keeps the
    // warning plain text.
    if (named)
        out = *named;
    else
        warnings.push_back(std::string(section) + ".outcome: " + outcome->dump(-1, ' ', true) +
                           " is no outcome; using " + std::string(NameOf(names, out)));
}

constexpr int kTrackingAuthorized = 3;
constexpr int kTrackingDenied = 2;
constexpr int kTrackingRestricted = 1;
constexpr int kTrackingNotDetermined = 0;

}  // namespace

std::string_view ConsentOutcomeName(ConsentOutcome outcome) {
    return NameOf(kConsentNames, outcome);
}
std::optional<ConsentOutcome> ConsentOutcomeNamed(std::string_view name) {
    return Named(kConsentNames, name);
}
std::string_view TrackingOutcomeName(TrackingOutcome outcome) {
    return NameOf(kTrackingNames, outcome);
}
std::optional<TrackingOutcome> TrackingOutcomeNamed(std::string_view name) {
    return Named(kTrackingNames, name);
}

ConsentProfile ParseConsentProfile(std::string_view text, std::vector<std::string>& warnings) {
    ConsentProfile profile;
    // Exceptions are off and comments in the JSON are allowed. Malformed text yields a discarded
    // value, which is not an object, so the check below covers it too.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false, true);
    if (!doc.is_object()) {
        warnings.push_back("the profile is not a JSON object; no consent form, no tracking prompt");
        return profile;
    }
    ReadOutcome(doc, "consent", profile.consent, kConsentNames, warnings);
    ReadOutcome(doc, "tracking", profile.tracking, kTrackingNames, warnings);
    return profile;
}

// --- Consent ---------------------------------------------------------------------------------

ConsentSandbox::ConsentSandbox(eng::Engine& engine, ConsentOutcome outcome, std::string memoryFile)
    : engine_(engine), outcome_(outcome), memoryFile_(std::move(memoryFile)) {}

ConsentSandbox::~ConsentSandbox() = default;

// Gives the stored yes or no, or nothing when no file can be read or its content is unusable.
// {"consented":false} returns an optional that holds false, so callers must test the optional
// before its value.
std::optional<bool> ConsentSandbox::Remembered() const {
    if (memoryFile_.empty()) return std::nullopt;
    std::ifstream file(memoryFile_, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    const auto it = doc.is_object() ? doc.find("consented") : doc.end();
    if (it == doc.end() || !it->is_boolean()) {
        // A damaged answer is asked again rather than guessed.
        eng::LogWarn("Consent sandbox: {} does not read; the form asks again", memoryFile_);
        return std::nullopt;
    }
    return it->get<bool>();
}

// After this the form stays away until Update runs again, since Unknown is not Required. The error
// code keeps a failed removal from throwing.
void ConsentSandbox::Forget() {
    std::error_code ec;
    if (!memoryFile_.empty()) std::filesystem::remove(memoryFile_, ec);
    status_ = ConsentStatus::Unknown;
    consented_ = false;
}

void ConsentSandbox::Update(const ConsentRequestParameters& request, Done done) {
    eng::LogInfo("Consent sandbox: information update ({}, under age of consent {})",
                 ConsentOutcomeName(outcome_), request.tagForUnderAgeOfConsent);
    switch (outcome_) {
        // The status keeps its earlier value, so CanRequestAds goes on answering from what was
        // known before.
        case ConsentOutcome::UpdateError:
            if (done) done(FormError{2, "the consent information could not be updated (sandbox)"});
            return;
        case ConsentOutcome::NotRequired:
            status_ = ConsentStatus::NotRequired;
            break;
        case ConsentOutcome::Required:
            // A remembered refusal counts as Obtained too; consented_ tells yes from no. With a
            // stored false the form is skipped and ads stay off.
            if (const auto answer = Remembered()) {
                status_ = ConsentStatus::Obtained;
                consented_ = *answer;
            } else {
                status_ = ConsentStatus::Required;
            }
            break;
        // A stored answer is not looked up here, so the form step is reached and can report its
        // error.
        case ConsentOutcome::FormError:
            status_ = ConsentStatus::Required;
            break;
    }
    if (done) done(std::nullopt);
}

// `done` is called before this returns, except when the sheet opens; then it waits in formDone_
// for Answer.
void ConsentSandbox::LoadAndShowConsentFormIfRequired(Done done) {
    if (status_ != ConsentStatus::Required) {
        if (done) done(std::nullopt);
        return;
    }
    if (outcome_ == ConsentOutcome::FormError) {
        if (done) done(FormError{1, "the consent form could not be loaded (sandbox)"});
        return;
    }
    // Refusing the second request keeps the first caller's pending callback from being
    // overwritten.
    if (sheet_) {
        if (done) done(FormError{5, "a consent form is already on screen"});
        return;
    }
    formDone_ = std::move(done);
    sheet_ = std::make_unique<StandInSheet>(
        engine_, "ConsentForm", "Trove asks for your consent",
        "Trove and its partners use your data to show and measure ads.",
        std::vector<StandInSheet::Action>{
            {"ConsentButton", "Consent", [this] { Answer(true); }},
            {"DoNotConsentButton", "Do not consent", [this] { Answer(false); }}},
        false, "Privacy");
    eng::LogInfo("Consent sandbox: the consent form is shown");
}

void ConsentSandbox::Answer(bool consent) {
    if (!sheet_) return;
    status_ = ConsentStatus::Obtained;
    consented_ = consent;
    if (!memoryFile_.empty()) {
        // The answer is written beside the target and renamed over it, so a failed write leaves
        // the earlier answer whole.
        const std::string temp = memoryFile_ + ".tmp";
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << nlohmann::json{{"consented", consent}}.dump() << '\n';
        file.close();
        std::error_code ec;
        // close() sets the fail bit when the last flush fails, so testing `file` after it covers
        // opening, writing and closing.
        if (file) std::filesystem::rename(temp, memoryFile_, ec);
        if (!file || ec) eng::LogWarn("Consent sandbox: the answer could not be kept in {}", memoryFile_);
    }
    eng::LogInfo("Consent sandbox: the player chose {}", consent ? "Consent" : "Do not consent");
    sheet_.reset();
    // Runs last, so the callback can already read the new answer through CanRequestAds.
    if (auto done = std::move(formDone_)) done(std::nullopt);
}

// consented_ counts only while the status is Obtained, because Update can go back to Required
// without clearing it. With no memory file, a yes followed by another Update under the Required
// outcome gives false here.
bool ConsentSandbox::CanRequestAds() const {
    return status_ == ConsentStatus::NotRequired || (status_ == ConsentStatus::Obtained && consented_);
}

// --- Tracking --------------------------------------------------------------------------------

TrackingSandbox::~TrackingSandbox() = default;

// Fixed outcomes answer within the call. Ask opens the prompt and keeps no record of the choice,
// so a later request prompts again.
void TrackingSandbox::RequestAuthorization(std::function<void(int status)> done) {
    switch (outcome_) {
        case TrackingOutcome::None:
            if (done) done(kNoTrackingPrompt);
            return;
        case TrackingOutcome::Authorized:
            if (done) done(kTrackingAuthorized);
            return;
        case TrackingOutcome::Denied:
            if (done) done(kTrackingDenied);
            return;
        case TrackingOutcome::Restricted:
            if (done) done(kTrackingRestricted);
            return;
        case TrackingOutcome::NotDetermined:
            if (done) done(kTrackingNotDetermined);
            return;
        case TrackingOutcome::Ask:
            break;
    }
    if (sheet_) {
        // One prompt at a time; the first request's answer stands.
        if (done) done(kTrackingNotDetermined);
        return;
    }
    done_ = std::move(done);
    sheet_ = std::make_unique<StandInSheet>(
        engine_, "TrackingPrompt", "Allow Trove to track you?",
        "Your data will be used to show you personalised ads.",
        std::vector<StandInSheet::Action>{
            {"TrackingAllow", "Allow", [this] { Answer(kTrackingAuthorized); }},
            {"TrackingAskNotToTrack", "Ask App Not to Track", [this] { Answer(kTrackingDenied); }}},
        false, "Tracking");
}

void TrackingSandbox::Answer(int status) {
    if (!sheet_) return;
    eng::LogInfo("Tracking sandbox: the player answered {}", status);
    sheet_.reset();
    // The sheet is cleared and the callback moved to a local first, so a request made from inside
    // it can open a new prompt and store its own callback.
    if (auto done = std::move(done_)) done(status);
}

}  // namespace svc
