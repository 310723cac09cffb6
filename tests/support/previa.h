#pragma once

#include <QString>

#include <functional>

namespace testsupport {

// What a click that prints shows in the print preview: the text dump of its
// pages, empty when no preview opened. With a path, the same pages are
// saved there as PDF by the preview's own saving before it is closed.
QString previaDe(const std::function<void()> &clique, const QString &pdf = {});

} // namespace testsupport
