/*
 * Collects the timing of each frame and turns it into a text of percentiles and averages. add()
 * keeps the interval and the total work of a frame as samples, since percentiles need them all,
 * but only sums the phases, which are shown as averages. text() sorts copies of the samples, so
 * more frames can be added afterwards.
 */
#include "app/FrameReport.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

namespace vt {

namespace {

// The value at or below which `share` of the sorted samples lie (nearest rank).
double rank(const std::vector<double>& sorted, double share) {
    // With 10 samples, p50 is ceil(5) - 1 = index 4 and p95 is ceil(9.5) - 1 = index 9, the
    // largest. The list must not be empty: size() - 1 would wrap round.
    const auto n = static_cast<double>(sorted.size());
    const auto i = static_cast<size_t>(std::max(0.0, std::ceil(share * n) - 1));
    return sorted[std::min(i, sorted.size() - 1)];
}

std::string line(const char* what, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return fmt::format("  {:<9} p50 {:6.2f} ms  p95 {:6.2f} ms  p99 {:6.2f} ms  max {:6.2f} ms\n", what,
                       rank(samples, 0.5) * 1e3, rank(samples, 0.95) * 1e3, rank(samples, 0.99) * 1e3,
                       samples.back() * 1e3);
}

// A steady clock, so setting the system time during the run does not shift the figures.
const auto g_processStart = std::chrono::steady_clock::now();

}  // namespace

double secondsSinceProcessStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
}

void FrameReport::markStartup(std::string what, double secondsSinceStart) {
    startup_.emplace_back(std::move(what), secondsSinceStart);
}

void FrameReport::add(double intervalSeconds, const FramePhases& p) {
    intervals_.push_back(intervalSeconds);
    work_.push_back(p.total);
    sum_.simulation += p.simulation;
    sum_.render += p.render;
    sum_.ui += p.ui;
    sum_.present += p.present;
    sum_.total += p.total;
}

std::string FrameReport::text() const {
    // Returns before the milestones, so a run without frames does not list them. It also keeps
    // empty samples away from line() and n from being a zero divisor.
    if (intervals_.empty()) return "frame report: no frames\n";
    const auto n = static_cast<double>(intervals_.size());
    std::string out = fmt::format("frame report: {} frames\n", intervals_.size());
    out += line("frame", intervals_);
    out += line("work", work_);
    // Percentages are of the summed work, not of the interval: 2 s of render in 8 s of work is
    // 25%.
    const auto share = [&](double part) { return sum_.total > 0 ? 100.0 * part / sum_.total : 0.0; };
    out += fmt::format(
        "  per frame: simulation {:.2f} ms ({:.0f}%), 3D {:.2f} ms ({:.0f}%), UI {:.2f} ms ({:.0f}%), present {:.2f} ms "
        "({:.0f}%)\n",
        sum_.simulation / n * 1e3, share(sum_.simulation), sum_.render / n * 1e3, share(sum_.render), sum_.ui / n * 1e3,
        share(sum_.ui), sum_.present / n * 1e3, share(sum_.present));
    if (!startup_.empty()) {
        out += "  start-up (since the process started):";
        for (size_t i = 0; i < startup_.size(); ++i)
            out += fmt::format("{} {} {:.0f} ms", i ? "," : "", startup_[i].first, startup_[i].second * 1e3);
        out += "\n";
    }
    return out;
}

}  // namespace vt
