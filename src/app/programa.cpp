/*
 * Sets up once what every window shares: preparaPrograma sets the name, desktop entry and icon,
 * then calls usaPortugues.
 */
#include "app/programa.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

QIcon iconePrograma()
{
    // Built on the first call and handed out as the same icon afterwards.
    static const QIcon icone(QStringLiteral(":/corvena.png"));
    return icone;
}

bool usaPortugues()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // A second call sets the locale again but loads nothing new. The translator is parented to
    // qApp, so a QApplication must already exist.
    static QTranslator *traducao = nullptr;
    if (traducao)
        return true;
    auto *t = new QTranslator(qApp);
    if (!t->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // On a failed load nothing stays installed, so a later call tries again.
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traducao = t;
    return true;
}

void preparaPrograma()
{
    QApplication::setApplicationName(QStringLiteral("Corvena"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvena"));
    // the desktop finds the program's entry (and its icon) by this name
    QGuiApplication::setDesktopFileName(QStringLiteral("corvena"));
    QApplication::setWindowIcon(iconePrograma());
    usaPortugues();
}

} // namespace app
