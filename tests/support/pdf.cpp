/*
 * Runs the pdftotext tool on a PDF and gives back either its laid-out text or its words with their
 * boxes. Each call starts its own process and waits up to a minute for it. The result is empty on
 * a timeout or a non-zero exit.
 */
#include "support/pdf.h"

#include <QProcess>
#include <QRegularExpression>

namespace testsupport {

QString textoDoPdf(const QString &caminho)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
    // A pdftotext that cannot be started also ends here, because waitForFinished fails, so the
    // caller gets empty text rather than an error.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // Each ligature character is replaced by its separate letters, so tests can search for words
    // as they are normally spelled.
    texto.replace(QChar(0xFB00), QLatin1String("ff"));
    texto.replace(QChar(0xFB01), QLatin1String("fi"));
    texto.replace(QChar(0xFB02), QLatin1String("fl"));
    texto.replace(QChar(0xFB03), QLatin1String("ffi"));
    texto.replace(QChar(0xFB04), QLatin1String("ffl"));
    return texto;
}

QList<PalavraDoPdf> palavrasDoPdf(const QString &caminho)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), caminho, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression palavra(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PalavraDoPdf> palavras;
    // Only elements whose attributes come in the order xMin, yMin, xMax, yMax are matched, and the
    // word text is kept exactly as pdftotext wrote it.
    for (const auto &m : palavra.globalMatch(QString::fromUtf8(p.readAllStandardOutput())))
        palavras.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), m.captured(5)});
    return palavras;
}

} // namespace testsupport
