#include <gtest/gtest.h>

#include <optional>

#include "dives/SitePosition.h"

namespace {

constexpr double kUtilaLat = 16.3251;
constexpr double kUtilaLon = -86.538;

struct Case {
    const char* text;
    std::optional<SitePosition::Position> expected;
};

void check(const Case& c) {
    const std::optional<SitePosition::Position> p = SitePosition::parse(QString::fromUtf8(c.text));
    ASSERT_EQ(p.has_value(), c.expected.has_value()) << c.text;
    if (p) {
        EXPECT_NEAR(p->latitude, c.expected->latitude, 1e-9) << c.text;
        EXPECT_NEAR(p->longitude, c.expected->longitude, 1e-9) << c.text;
    }
}

TEST(SitePosition, TheFormsASchoolTypesGiveTheSamePlace) {
    // 16° 19.506' N = 16° 19' 30.36" N = 16.3251° N; 86° 32.28' W = 86° 32' 16.8" W = 86.538° W.
    const Case cases[] = {
        // Signed decimal degrees, latitude first.
        {"16.3251, -86.538", {{kUtilaLat, kUtilaLon}}},
        {"16.3251,-86.538", {{kUtilaLat, kUtilaLon}}},
        {"16.3251 -86.538", {{kUtilaLat, kUtilaLon}}},
        {"+16.3251; -86.5380", {{kUtilaLat, kUtilaLon}}},
        {"16.3251° -86.538°", {{kUtilaLat, kUtilaLon}}},
        {"-8.2739, 115.5945", {{-8.2739, 115.5945}}},
        {"16, -86", {{16, -86}}},
        // Decimal degrees with the hemisphere after or before, as the sample school writes them.
        {"16.3251 N, 86.5380 W", {{kUtilaLat, kUtilaLon}}},
        {"16.3251N 86.5380W", {{kUtilaLat, kUtilaLon}}},
        {"N 16.3251 W 86.5380", {{kUtilaLat, kUtilaLon}}},
        {"n16.3251 w86.5380", {{kUtilaLat, kUtilaLon}}},
        {"16.3251° N 86.5380° W", {{kUtilaLat, kUtilaLon}}},
        {"86.5380 W, 16.3251 N", {{kUtilaLat, kUtilaLon}}},
        {"8.2739 S 115.5945 E", {{-8.2739, 115.5945}}},
        // Degrees and decimal minutes, with or without the marks.
        {"16° 19.506' N 86° 32.28' W", {{kUtilaLat, kUtilaLon}}},
        {"16 19.506 N 86 32.28 W", {{kUtilaLat, kUtilaLon}}},
        {"N 16 19.506, W 86 32.28", {{kUtilaLat, kUtilaLon}}},
        {"N16°19.506′ W86°32.28′", {{kUtilaLat, kUtilaLon}}},
        {"16º 19.506' N 86º 32.28' W", {{kUtilaLat, kUtilaLon}}},
        // Degrees, minutes and seconds.
        {"16°19'30.36\"N 86°32'16.8\"W", {{kUtilaLat, kUtilaLon}}},
        {"16°19′30.36″N, 86°32′16.8″W", {{kUtilaLat, kUtilaLon}}},
        {"16°19'30.36''N 86°32'16.8''W", {{kUtilaLat, kUtilaLon}}},
        {"16 19 30.36 N 86 32 16.8 W", {{kUtilaLat, kUtilaLon}}},
        {"8°16'26\"S 115°35'40\"E",
         {{-(8 + 16 / 60.0 + 26 / 3600.0), 115 + 35 / 60.0 + 40 / 3600.0}}},
        // The ends of the ranges.
        {"90, 180", {{90, 180}}},
        {"90 S 180 W", {{-90, -180}}},
        {"0° 59.999' N 0° 0' 59.9\" E", {{59.999 / 60, 59.9 / 3600}}},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST(SitePosition, TextThatIsNoPositionOrReadsTwoWaysGivesNone) {
    const Case cases[] = {
        {"", std::nullopt},
        {"near the jetty", std::nullopt},
        {"North 16.3251 West 86.538", std::nullopt},
        {"16.3251", std::nullopt},
        {"16.3251, -86.538, 12", std::nullopt},
        // Out of range: latitude, longitude, minutes, seconds.
        {"90.0001, 10", std::nullopt},
        {"-91 10", std::nullopt},
        {"10, 180.5", std::nullopt},
        {"10 N 181 W", std::nullopt},
        {"16° 60' N 86° 32' W", std::nullopt},
        {"16° 19' 60\" N 86° 32' 16\" W", std::nullopt},
        {"16 19.506 N 86 60.5 W", std::nullopt},
        // Both letters of one axis, or one letter missing.
        {"16.3251 N 86.538 S", std::nullopt},
        {"86.538 E 16.3251 W", std::nullopt},
        {"16.3251 N 86.538", std::nullopt},
        // A decimal comma, or minutes with no letters, could be read two ways.
        {"16,3251 -86,538", std::nullopt},
        {"16,5", std::nullopt},
        {"16 19.506 86 32.28", std::nullopt},
        {"16°19.506' -86°32.28'", std::nullopt},
        // A sign and a letter together; a fraction of a degree followed by minutes; marks out of
        // order.
        {"-16.3251 N 86.538 W", std::nullopt},
        {"16.5° 19' N 86° 32' W", std::nullopt},
        {"16' 19° N 86° 32' W", std::nullopt},
        {"16. N 86. W", std::nullopt},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

}  // namespace
