// The face of the dot-matrix pages (see dotmatrixfont.h).

#include "reports/dotmatrixfont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace reports {

namespace {

// The faces in the resources (CMakeLists.txt copies them there).
const char *const kFaces[] = {":/fontes/DejaVuSansMono.ttf", ":/fontes/DejaVuSansMono-Bold.ttf",
                              ":/fontes/DejaVuSansMono-Oblique.ttf", ":/fontes/DejaVuSansMono-BoldOblique.ttf"};

// The faces that could not be registered, by resource name; registered
// once per program.
const QStringList &unregistered()
{
    // The lambda runs at the first call only, through the function-local static. A face counts as
    // missing when Qt rejects the file (negative id), or when it registers under a family other
    // than dotMatrixFontFamily(). So a resource holding some other face is caught as well as an
    // absent one.
    static const QStringList missing = [] {
        QStringList names;
        for (const char *face : kFaces) {
            const QString name = QString::fromLatin1(face);
            const int id = QFontDatabase::addApplicationFont(name);
            if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(dotMatrixFontFamily()))
                names.append(name);
        }
        return names;
    }();
    return missing;
}

} // namespace

QString dotMatrixFontFamily()
{
    return QStringLiteral("DejaVu Sans Mono");
}

QFont dotMatrixFont(double points, bool bold, bool italic)
{
    // Called only for its side effect: the carried faces must be in the font database before the
    // QFont below is matched, or the family name could resolve to a system face.
    unregistered();
    QFont f(dotMatrixFontFamily());
    f.setStyleHint(QFont::Monospace, QFont::PreferMatch);
    f.setFixedPitch(true);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    // With kerning off, every pair of characters keeps the face's fixed advance, so the columns of
    // a page line up.
    f.setKerning(false);
    return f;
}

QString dotMatrixFontProblem()
{
    // A failed registration is reported first, with the resource names joined by commas, because
    // the checks below would only show whatever substitute family was matched.
    if (!unregistered().isEmpty())
        return QStringLiteral("A fonte das folhas (%1) não está no programa: %2.")
            .arg(dotMatrixFontFamily(), unregistered().join(QStringLiteral(", ")));
    // All four bold/italic combinations are matched at 10 points through QFontInfo, which reports
    // the face actually resolved. The first mismatch in family, pitch, weight or slant is
    // reported. For example, bold without italic resolving to another family yields a message with
    // " negrito" and that family's name.
    for (const bool bold : {false, true}) {
        for (const bool italic : {false, true}) {
            const QFontInfo info(dotMatrixFont(10, bold, italic));
            if (info.family() != dotMatrixFontFamily() || !info.fixedPitch() || info.bold() != bold
                || info.italic() != italic)
                return QStringLiteral("A fonte das folhas (%1%2%3) resultou em %4, que não serve.")
                    .arg(dotMatrixFontFamily(), bold ? QStringLiteral(" negrito") : QString(),
                         italic ? QStringLiteral(" itálico") : QString(), info.family());
        }
    }
    return {};
}

} // namespace reports
