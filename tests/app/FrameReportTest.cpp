// The window run's frame report: nearest-rank percentiles of the frame
// times and the shares of each phase of the frames' work.

#include <gtest/gtest.h>

#include <string>

#include "app/FrameReport.h"

namespace vt::test {
namespace {

TEST(FrameReport, GivesPercentilesAndWhereTheWorkWent) {
    FrameReport report;
    EXPECT_EQ(report.text(), "frame report: no frames\n");
    // Frames of 1 ms to 100 ms, each 10% simulation, 20% 3D, 30% UI, 40% present.
    for (int i = 1; i <= 100; ++i) {
        const double s = i * 1e-3;
        report.add(s, FramePhases{0.1 * s, 0.2 * s, 0.3 * s, 0.4 * s, s});
    }
    const std::string text = report.text();
    for (const char* expected : {"frame report: 100 frames", "p50  50.00 ms", "p95  95.00 ms", "p99  99.00 ms",
                                 "max 100.00 ms", "simulation 5.05 ms (10%)", "3D 10.10 ms (20%)",
                                 "UI 15.15 ms (30%)", "present 20.20 ms (40%)"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

TEST(FrameReport, OneFrameIsEveryPercentile) {
    FrameReport report;
    report.add(0.016, FramePhases{0.004, 0, 0, 0, 0.004});
    const std::string text = report.text();
    EXPECT_NE(text.find("p50  16.00 ms  p95  16.00 ms  p99  16.00 ms  max  16.00 ms"), std::string::npos) << text;
    EXPECT_NE(text.find("simulation 4.00 ms (100%)"), std::string::npos) << text;
}

}  // namespace
}  // namespace vt::test
