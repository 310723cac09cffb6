/*
 * Exports what a QTableView shows as a semicolon-separated CSV. planilhaCsv walks the visible
 * columns in their on-screen order and the visible rows, turning each cell into text with
 * textoDaCelula and quoting it with campo. gravaPlanilha writes the bytes through QSaveFile.
 * exportaParaPlanilha asks for a file name based on the list's window and shows an error box if
 * writing fails. The output starts with a UTF-8 byte order mark and ends every line with CR LF.
 */
#include "app/planilha.h"

#include "app/mensagens.h"
#include "reports/folders.h"
#include "reports/format.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QTableView>

namespace app {

namespace {

// The text of one cell as the spreadsheet gets it.
QString textoDaCelula(const QModelIndex &i)
{
    const QVariant valor = i.data(Qt::EditRole);
    const QVariant marca = i.data(Qt::CheckStateRole);
    // A checkable cell is exported as S or N from its check state, whatever its value holds.
    if (marca.isValid())
        return marca.toInt() == Qt::Checked ? QStringLiteral("S") : QStringLiteral("N");
    if (!valor.isValid() || valor.isNull())
        return {};
    // Dates and date-times use fixed formats, whatever the grid displays for them.
    if (valor.metaType().id() == QMetaType::QDate)
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (valor.metaType().id() == QMetaType::QDateTime)
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    QString texto = i.data(Qt::DisplayRole).toString();
    // the number as the grid shows it ("1.234,50"), without the thousands
    // points, which are the only points a Brazilian number has
    if (reports::isNumber(valor))
        return texto.remove(u'.');
    // Only trailing blanks are removed; leading blanks are kept.
    while (texto.endsWith(u' '))
        texto.chop(1); // CHAR columns come padded
    return texto;
}

QString campo(QString texto, bool numero)
{
    static const QString formula = QStringLiteral("=+-@");
    // Text starting with =, +, - or @ gets an apostrophe so the spreadsheet does not read it as a
    // formula. Numbers are exempt so negatives stay numeric; "-5" in a text column becomes "'-5".
    if (!numero && !texto.isEmpty() && formula.contains(texto[0]))
        texto.prepend(u'\'');
    // Quoting happens only when needed: for the separator, a quote or a line break. Inner quotes
    // are doubled, so ab"c becomes "ab""c".
    if (texto.contains(u';') || texto.contains(u'"') || texto.contains(u'\n') || texto.contains(u'\r'))
        return u'"' + texto.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return texto;
}

} // namespace

QByteArray planilhaCsv(const QTableView &grade)
{
    const QAbstractItemModel *modelo = grade.model();
    if (!modelo)
        return {};
    const QHeaderView *cabecalho = grade.horizontalHeader();
    QList<int> colunas; // in the order shown
    for (int visual = 0; visual < cabecalho->count(); ++visual) {
        // logicalIndex maps each on-screen position to its model column, so moved columns come out
        // as the user sees them; hidden columns are left out.
        const int logica = cabecalho->logicalIndex(visual);
        if (logica >= 0 && !grade.isColumnHidden(logica))
            colunas << logica;
    }
    QString texto;
    QStringList linha;
    for (int c : colunas)
        linha << campo(modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), false);
    texto += linha.join(u';') + QStringLiteral("\r\n");
    for (int r = 0; r < modelo->rowCount(); ++r) {
        // Rows follow model order; rows hidden in the view are skipped.
        if (grade.isRowHidden(r))
            continue;
        linha.clear();
        for (int c : colunas) {
            const QModelIndex i = modelo->index(r, c);
            linha << campo(textoDaCelula(i), reports::isNumber(i.data(Qt::EditRole)));
        }
        texto += linha.join(u';') + QStringLiteral("\r\n");
    }
    // The byte order mark lets spreadsheet programs detect UTF-8 accents.
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

bool gravaPlanilha(const QTableView &grade, const QString &arquivo, QString *erro)
{
    // QSaveFile leaves the target untouched unless commit succeeds. A failure in either open or
    // commit fills erro when it is given.
    QSaveFile f(arquivo);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(planilhaCsv(grade));
        if (f.commit())
            return true;
    }
    if (erro)
        *erro = f.errorString();
    return false;
}

void exportaParaPlanilha(QTableView *grade)
{
    // named after the list's own window (inside the main window, not the
    // main window itself)
    QWidget *janela = grade;
    // Climbs from the grid until it reaches a window, or the widget sitting directly in a
    // QMdiSubWindow, and names the file after that widget's title.
    while (janela->parentWidget() && !janela->isWindow() && !qobject_cast<QMdiSubWindow *>(janela->parentWidget()))
        janela = janela->parentWidget();
    QString nome = janela->windowTitle().trimmed();
    if (nome.isEmpty())
        nome = QStringLiteral("lista");
    // Characters Windows does not allow in file names become underscores.
    for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
        nome.replace(c, u'_');
    const QString pasta = reports::proposedFolder();
    QFileDialog dialogo(grade, QStringLiteral("Exportar para planilha"), QDir(pasta).filePath(nome + QStringLiteral(".csv")),
                        QStringLiteral("Planilhas CSV (*.csv)"));
    dialogo.setObjectName(QStringLiteral("dlgExportarCsv"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("csv"));
    // A cancelled dialog, or one with no file chosen, writes nothing.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    const QString arquivo = dialogo.selectedFiles().constFirst();
    QString erro;
    if (!gravaPlanilha(*grade, arquivo, &erro)) {
        msg::erro(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, erro));
        return;
    }
    // The folder is remembered only after a successful write, for the next proposal.
    reports::rememberFolder(arquivo);
}

} // namespace app
