#pragma once

#include <functional>
#include <vector>

// Timing for the benchmarks.
namespace testsupport {

// How long a piece of work takes, in milliseconds.
double milliseconds(const std::function<void()> &work);

struct Figures
{
    double min, median, max;
};

// Minimum, median and maximum of the times of several runs.
Figures figures(std::vector<double> times);

} // namespace testsupport
