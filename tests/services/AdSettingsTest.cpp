/*
 * Checks that the ad settings loader answers bad input with defaults instead of failing: a missing
 * file, an unreadable document or a single unusable field falls back, and a message goes to the
 * debug log. Text reaches the loader either through Load, by way of a temporary file, or straight
 * through Parse, and results are compared with a default-constructed AdSettings. The captured log
 * is shared by the whole process, so a test that reads it creates a CapturedLog before the call it
 * examines. The settings file the game ships with and the identifier form have tests of their own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/Debug.h"
#include "services/AdSettings.h"

namespace ac {
namespace {

class CapturedLog {
public:
    CapturedLog() {
        Debug::SetEnabled(true);
        Debug::SetCapture(true);
        // Clearing comes last so that lines captured for an earlier test cannot satisfy or spoil
        // an expectation here.
        Debug::ClearCaptured();
    }
    ~CapturedLog() {
        Debug::SetCapture(false);
        Debug::ClearCaptured();
    }
};

class TempFile {
public:
    TempFile() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string; each object thereby gets a directory of its own.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "antcolony-ads-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            dir_ = pattern;
    }
    ~TempFile() {
        // The error_code overload reports a failed removal through ec; an exception leaving a
        // destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path Write(const std::string& text) const {
        const auto file = dir_ / "ads.json";
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before the path is handed out for reading.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    std::filesystem::path Missing() const { return dir_ / "absent.json"; }

private:
    std::filesystem::path dir_;
};

constexpr const char* kId1 = "0c6e2a55-6b1f-4f3e-9a2d-1b2c3d4e5f60";
constexpr const char* kId2 = "9f8e7d6c-5b4a-4321-8fed-cba987654321";

TEST(AdSettings, ShippedFileHoldsTwoDistinctCompleteIdentifierSets) {
    CapturedLog log;
    const AdSettings settings = AdSettings::Load(AdSettings::DefaultPath());
    // The streamed message is evaluated only when the expectation fails, that is when the log
    // holds a line, so front() is not called on an empty list.
    EXPECT_TRUE(Debug::captured().empty()) << Debug::captured().front();
    for (const AdIdentifierSet* set : {&settings.test, &settings.production}) {
        EXPECT_TRUE(AdSettings::IsIdentifier(set->androidAppId));
        EXPECT_TRUE(AdSettings::IsIdentifier(set->iosAppId));
        EXPECT_TRUE(AdSettings::IsIdentifier(set->androidRewardedZoneId));
        EXPECT_TRUE(AdSettings::IsIdentifier(set->iosRewardedZoneId));
    }
    EXPECT_NE(settings.test.androidAppId, settings.production.androidAppId);
    // Comparing addresses shows that Identifiers returns a reference to the member itself, with
    // true choosing the test set.
    EXPECT_EQ(&settings.Identifiers(true), &settings.test);
    EXPECT_EQ(&settings.Identifiers(false), &settings.production);
}

TEST(AdSettings, MissingFileGivesDefaultsAndSaysSo) {
    CapturedLog log;
    TempFile dir;
    const AdSettings settings = AdSettings::Load(dir.Missing());
    EXPECT_EQ(settings, AdSettings{});
    EXPECT_TRUE(settings.production.androidAppId.empty());
    EXPECT_EQ(settings.consentStatus, "None");
    EXPECT_DOUBLE_EQ(settings.loadDelaySeconds, AdSettings::kDefaultLoadDelaySeconds);
    EXPECT_TRUE(Debug::Contains("not found"));
}

TEST(AdSettings, UnreadableDocumentsGiveDefaults) {
    // The list covers empty and cut-off text, text that is not JSON, and valid JSON whose top
    // level is no object. The last entry lacks only its outer closing brace, so its complete inner
    // object must not leak into the result.
    const char* documents[] = {"",
                               "{",
                               "not json at all",
                               "[1, 2, 3]",
                               "\"text\"",
                               "42",
                               "{\"test\": {\"android_app_id\": \"x\"}"};
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        // Log and directory are made anew for each document, so a message about the previous one
        // cannot pass for a message about this one.
        CapturedLog log;
        TempFile dir;
        EXPECT_EQ(AdSettings::Load(dir.Write(text)), AdSettings{});
        EXPECT_FALSE(Debug::captured().empty());
    }
}

TEST(AdSettings, BadFieldsKeepTheirDefaultsWhileGoodOnesAreRead) {
    CapturedLog log;
    // The document as a whole is valid JSON, so it gets past the parser and each field is judged
    // separately: two identifiers are good, everything else is unusable.
    const std::string json = std::string(R"({
        "test": {"android_app_id": ")") +
                             kId1 + R"(",
                 "ios_app_id": "0C6E2A55-6B1F-4F3E-9A2D-1B2C3D4E5F60",
                 "android_rewarded_zone_id": 17,
                 "ios_rewarded_zone_id": ")" +
                             kId2 + R"("},
        "production": "none",
        "consent_status": 3,
        "load_delay_seconds": -1
    })";
    const AdSettings settings = AdSettings::Parse(json, "test");
    EXPECT_EQ(settings.test.androidAppId, kId1);
    EXPECT_EQ(settings.test.iosAppId, "");  // upper case is not the identifier form
    EXPECT_EQ(settings.test.androidRewardedZoneId, "");
    EXPECT_EQ(settings.test.iosRewardedZoneId, kId2);
    EXPECT_EQ(settings.production, AdIdentifierSet{});
    EXPECT_EQ(settings.consentStatus, "None");
    EXPECT_DOUBLE_EQ(settings.loadDelaySeconds, AdSettings::kDefaultLoadDelaySeconds);
    // Five values are refused: the upper-case id, the number 17, the string given for production,
    // the consent status 3 and the delay -1. Each must leave at least one message.
    EXPECT_GE(Debug::captured().size(), 5u);
}

TEST(AdSettings, ReadsConsentVerdictAndLoadDelay) {
    const AdSettings settings =
        AdSettings::Parse(R"({"consent_status": "Required", "load_delay_seconds": 0.5})", "t");
    EXPECT_EQ(settings.consentStatus, "Required");
    EXPECT_DOUBLE_EQ(settings.loadDelaySeconds, 0.5);
    // 1e9 is a valid JSON number, yet the default comes back, so the accepted delay has an upper
    // bound as well as a lower one.
    EXPECT_DOUBLE_EQ(AdSettings::Parse(R"({"load_delay_seconds": 1e9})", "t").loadDelaySeconds,
                     AdSettings::kDefaultLoadDelaySeconds);
}

TEST(AdSettings, IdentifierForm) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The malformed entries depart from kId1 in one respect each. The one with the misplaced
    // hyphen still has 36 characters, so a length check alone would let it through.
    const Case cases[] = {
        {kId1, true},
        {"00000000-0000-0000-0000-000000000000", true},
        {"0c6e2a55-6b1f-4f3e-9a2d-1b2c3d4e5f6", false},    // one short
        {"0c6e2a55-6b1f-4f3e-9a2d-1b2c3d4e5f600", false},  // one long
        {"0c6e2a556-b1f-4f3e-9a2d-1b2c3d4e5f60", false},   // hyphen out of place
        {"0c6e2a55-6b1f-4f3e-9a2d-1b2c3d4e5g60", false},   // not hexadecimal
        {"0C6E2A55-6B1F-4F3E-9A2D-1B2C3D4E5F60", false},   // upper case
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdSettings::IsIdentifier(c.text), c.ok) << c.text;
}

}  // namespace
}  // namespace ac
