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

// The figures of `runs` runs of the work, `before` (not timed) ahead of
// each one when given.
Figures time(int runs, const std::function<void()> &before, const std::function<void()> &work);

// One line of a benchmark's report: min, median and max, the median's ratio
// to the floor's median, and the goal's text.
void print(const char *what, const Figures &f, const Figures &floor, const char *goal = "");

// A check of a benchmark's results: printed ("ERRO: ...") when it fails,
// and counted, so that the benchmark ends with an error when any failed.
void confere(bool ok, const char *what);
// A failure found otherwise (already said), counted with the others.
void falhou();
// How many checks failed so far.
int falhas();

} // namespace testsupport
