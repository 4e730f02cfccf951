#include <gtest/gtest.h>

#include "levelplay/RaceReadout.h"
#include "levelplay/RouteStanding.h"

using engine::Vector3;

namespace {

// An L-shaped course: 100 m up the z axis, then 50 m to the right to the finish.
RouteStanding Course() { return RouteStanding({{0.f, 0.f, 0.f}, {0.f, 0.f, 100.f}, {50.f, 0.f, 100.f}}); }

TEST(RouteStanding, CountsProgressAlongTheCourseNotAsTheCrowFlies) {
    const RouteStanding course = Course();
    struct Case {
        Vector3 at;
        float metres;
    };
    // Beside the course counts as level with it; round the corner counts the corner.
    for (const Case c : {Case{{0.f, 0.f, 10.f}, 10.f}, Case{{6.f, 1.f, 40.f}, 40.f}, Case{{20.f, 0.f, 104.f}, 120.f},
                         Case{{0.f, 0.f, -30.f}, 0.f}, Case{{80.f, 0.f, 100.f}, 150.f}})
        EXPECT_NEAR(course.Progress(c.at), c.metres, 1e-3f) << c.at.x << "," << c.at.z;
    EXPECT_GT(course.Progress({30.f, 0.f, 101.f}), course.Progress({2.f, 0.f, 95.f}));
}

TEST(RouteStanding, HeadsForTheNextStretchAndAtTheEndForTheFinish) {
    const RouteStanding course = Course();
    const Vector3 straight = course.Ahead({0.f, 0.f, 20.f});
    EXPECT_NEAR(straight.x, 0.f, 1e-3f);
    EXPECT_NEAR(straight.z, 20.f + RouteStanding::kLookAhead, 1e-3f);
    // Near the corner the point ahead is already round it, to the right.
    EXPECT_GT(course.Ahead({0.f, 0.f, 95.f}).x, 10.f);
    const Vector3 end = course.Ahead({48.f, 0.f, 100.f});
    EXPECT_NEAR(end.x, 50.f, 1e-3f);
}

TEST(RaceReadout, PlacesAreWrittenAsPeopleSayThem) {
    const struct {
        int place;
        const char* said;
    } cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                 {11, "11th"}, {12, "12th"}, {21, "21st"}, {22, "22nd"}};
    for (const auto& c : cases) EXPECT_EQ(RaceReadout::Ordinal(c.place), c.said);
}

}  // namespace
