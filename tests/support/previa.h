#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;

namespace testsupport {

// What a click that prints shows in the print preview: the text dump of its
// pages, empty when no preview opened. With a path, the same pages are
// saved there as PDF by the preview's own saving before it is closed.
QString previaDe(const std::function<void()> &clique, const QString &pdf = {});

// The lines of a preview's dump, without the page marks.
QStringList linhasDaPrevia(const QString &dump);

// The rows of a list as its grid shows them, the cells of each joined by
// " | ".
QStringList linhasDaGrade(const QAbstractItemModel *modelo);

} // namespace testsupport
