#pragma once

#include <QString>

#include <functional>

namespace testsupport {

// Runs what opens a page report's print preview (a click) and gives the
// preview's text dump (reports::Document::dump); with a path, the pages are
// also saved there as PDF from the preview, as its "Salvar PDF" does. The
// preview is closed. Empty when no preview opened.
QString previa(const std::function<void()> &acao, const QString &pdf = {});

} // namespace testsupport
