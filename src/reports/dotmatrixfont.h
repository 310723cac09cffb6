#pragma once

// The face the dot-matrix pages are painted and previewed in: DejaVu Sans
// Mono, which the program carries in its resources (copied at build time
// from Debian's fonts-dejavu-core and fonts-dejavu-extra), so that a page
// is laid out the same on every machine whatever fonts it has installed. A
// face asked for by a common name ("Courier New", the system's fixed font)
// is whatever the machine's font configuration makes of it: with
// Ghostscript's fonts installed "Courier New" became Nimbus Mono PS, a
// face that a PDF file cannot carry as text, and the system's fixed font
// stopped being fixed-pitch.
//
//   const QFont f = reports::dotMatrixFont(10, /*bold*/ true, /*italic*/ false);
//   if (const QString problem = reports::dotMatrixFontProblem(); !problem.isEmpty()) ...

#include <QFont>
#include <QString>

namespace reports {

// The family's name.
QString dotMatrixFontFamily();

// The face at a size in points, bold and italic as asked. The carried
// faces are registered with the application's font database at the first
// call (a QGuiApplication must exist).
QFont dotMatrixFont(double points, bool bold = false, bool italic = false);

// Empty when the faces resolve to the carried family and are fixed-pitch;
// else what is wrong, in words for the user (a fault of the build: the
// faces missing from the resources).
QString dotMatrixFontProblem();

} // namespace reports
