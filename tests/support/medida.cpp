/*
 * Times work in fractional milliseconds with QElapsedTimer and reduces run times to minimum,
 * median and maximum. It prints report lines and keeps a file-wide failure counter shared by
 * confere and falhou.
 */
#include "support/medida.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace testsupport {

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    // The median is the element at size/2 after sorting; with 4 times that is the third, the upper
    // middle.
    return {times.front(), times[times.size() / 2], times.back()};
}

Figures time(int runs, const std::function<void()> &before, const std::function<void()> &work)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        // before runs outside the timed span of each run.
        if (before)
            before();
        t.push_back(milliseconds(work));
    }
    return figures(t);
}

void print(const char *what, const Figures &f, const Figures &floor, const char *goal)
{
    std::printf("  %-58s min %9.3f  median %9.3f  max %9.3f ms  (%7.1fx the floor) %s\n", what, f.min, f.median, f.max,
                f.median / floor.median, goal);
}

namespace {
int g_falhas = 0;
}

void confere(bool ok, const char *what)
{
    if (!ok) {
        std::printf("  ERRO: %s\n", what);
        falhou();
    }
}

void falhou()
{
    ++g_falhas;
}

int falhas()
{
    return g_falhas;
}

} // namespace testsupport
