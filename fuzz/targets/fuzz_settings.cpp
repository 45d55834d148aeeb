// Any bytes as each of the three settings documents: never a throw or a crash, and every field
// the game uses afterwards is in its usable form (a bad field keeps its default).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/Application.h"
#include "services/AdSettings.h"
#include "services/ServiceSettings.h"
#include "services/StoreSettings.h"

namespace {

// Uses abort rather than assert, so a broken rule still stops the run in a build with NDEBUG
// defined.
void Check(bool sound) {
    if (!sound)
        std::abort();
}

// Empty passes without asking IsToken, so an unset field is accepted and only a non-empty
// malformed token aborts.
bool TokenOrEmpty(const std::string& t) {
    return t.empty() || ac::ServiceSettings::IsToken(t);
}

bool IdOrEmpty(const std::string& id) {
    return id.empty() || ac::AdSettings::IsIdentifier(id);
}

void CheckTokens(const ac::AttributionTokens& tokens) {
    for (const std::string& t : tokens.LevelEventId)
        Check(TokenOrEmpty(t));
    // Only the token is checked here; the name it is stored under may be any text.
    for (const auto& [name, t] : tokens.named)
        Check(TokenOrEmpty(t));
}

void CheckSet(const ac::AdIdentifierSet& set) {
    Check(IdOrEmpty(set.androidAppId) && IdOrEmpty(set.iosAppId) &&
          IdOrEmpty(set.androidRewardedZoneId) && IdOrEmpty(set.iosRewardedZoneId));
}

}  // namespace

// The same bytes go through all three parsers with no try block, so an escaping exception ends the
// run as a failure. Empty input is parsed too, and its results must pass the same checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view doc(reinterpret_cast<const char*>(data), size);

    const ac::ServiceSettings s = ac::ServiceSettings::Parse(doc, "fuzz");
    // Zero is refused and exactly 120 is accepted.
    Check(std::isfinite(s.remoteTimeoutSeconds) && s.remoteTimeoutSeconds > 0 &&
          s.remoteTimeoutSeconds <= 120);
    Check(s.eventLogMaxBytes >= 1024);
    Check(s.eventLogKeepFiles >= 1 && s.eventLogKeepFiles <= 50);
    Check(s.pushAppId.empty() || ac::AdSettings::IsIdentifier(s.pushAppId));
    CheckTokens(s.android);
    CheckTokens(s.ios);

    const ac::AdSettings a = ac::AdSettings::Parse(doc, "fuzz");
    CheckSet(a.test);
    CheckSet(a.production);
    // Unlike the identifiers, this field may not be empty, whatever the document held.
    Check(!a.consentStatus.empty());
    Check(std::isfinite(a.loadDelaySeconds) && a.loadDelaySeconds >= 0 &&
          a.loadDelaySeconds <= ac::AdSettings::kMaxLoadDelaySeconds);

    const ac::StoreSettings st = ac::StoreSettings::Parse(doc, "fuzz");
    // The store page must be openable even after an unreadable document, while the market base may
    // be empty.
    Check(ac::Application::IsOpenableURL(st.storePage));
    Check(st.marketWebBase.empty() || ac::Application::IsOpenableURL(st.marketWebBase));
    return 0;
}
