// Lists out to a spreadsheet: the context menu of every grid, and the CSV
// file read back as a spreadsheet program reads it.

#include "app/camposdb.h"
#include "app/planilha.h"
#include "cashbook/frmchamacaixageral.h"
#include "db/dataset.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QtTest>

namespace {

using Tabela = QList<QStringList>;

// Reads a CSV file as a spreadsheet program does: ";" between fields,
// quoted fields with doubled quotes inside, CR LF between lines. The
// byte-order mark is checked and taken off.
Tabela lePlanilha(const QString &arquivo, bool *comBom = nullptr)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    if (comBom)
        *comBom = bytes.startsWith("\xEF\xBB\xBF");
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString texto = QString::fromUtf8(bytes);
    Tabela linhas;
    QStringList linha;
    QString campo;
    bool aspas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (aspas) {
            if (c == u'"' && i + 1 < texto.size() && texto[i + 1] == u'"') {
                campo += c;
                ++i;
            } else if (c == u'"') {
                aspas = false;
            } else {
                campo += c;
            }
        } else if (c == u'"') {
            aspas = true;
        } else if (c == u';') {
            linha << campo;
            campo.clear();
        } else if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n') {
            linha << campo;
            campo.clear();
            linhas << linha;
            linha.clear();
            ++i;
        } else {
            campo += c;
        }
    }
    return linhas;
}

QString arquivo(const QString &nome)
{
    return testsupport::scratchDir() + u'/' + nome;
}

// Opens the grid's context menu at its first row and hands the menu shown
// to `acao` (which must close it or trigger one of its items).
void menuDe(QAbstractItemView *grade, const std::function<void(QMenu *)> &acao)
{
    bool visto = false;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QApplication::activePopupWidget());
        visto = true;
        acao(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    });
    const QPoint ponto(10, 5);
    QContextMenuEvent evento(QContextMenuEvent::Mouse, ponto, grade->viewport()->mapToGlobal(ponto));
    QApplication::sendEvent(grade->viewport(), &evento);
    QVERIFY(visto);
}

QStringList textos(const QMenu *menu)
{
    QStringList t;
    for (QAction *a : menu->actions())
        t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

// Chooses the file in the save dialog the export opens, which proposes the
// name given.
void salvaComo(const QString &caminho, const QString &proposto = QStringLiteral(".csv"))
{
    testsupport::quandoAbrir<QFileDialog>([caminho, proposto](QFileDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("dlgExportarCsv"));
        QVERIFY2(d->selectedFiles().value(0).endsWith(proposto), qPrintable(d->selectedFiles().value(0)));
        testsupport::escolheArquivo(d, caminho);
    });
}

} // namespace

class TestPlanilha : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void bareGridAsShown();
    void windowGridThroughItsMenu();

private:
    std::unique_ptr<db::Connection> m_conexao;
};

void TestPlanilha::initTestCase()
{
    // Qt's own save dialog, which the test can answer
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    m_conexao = testsupport::freshDatabase(true);
    const char *const cheques[] = {
        "(1, 'JOÃO DA CONCEIÇÃO; FILHO', -1234.5, '2026-03-05', 'S', 'ITAÚ')",
        "(2, 'ANA \"BIA\" ESTÊVÃO', 1234567.89, NULL, 'N', 'BRADESCO')",
        "(3, '=SOMA(A1:A9)', 0.05, '2026-12-31', 'N', 'CAIXA')",
        "(4, 'FORA DO FILTRO', 50, '2026-01-01', 'N', 'CAIXA')",
        "(5, 'LINHA 1\nLINHA 2', -0.5, '2026-02-28', 'S', 'SICOOB')",
    };
    for (const char *c : cheques)
        m_conexao->execute(QStringLiteral("INSERT INTO CHEQUE (CD_CHEQUE, EMITENTE, VALOR, DT_VENCIMENTO, MARCOU, BANCO) VALUES ")
                           + QString::fromUtf8(c));
}

void TestPlanilha::bareGridAsShown()
{
    db::Dataset ds(m_conexao.get(),
                   QStringLiteral("SELECT CD_CHEQUE, EMITENTE, VALOR, DT_VENCIMENTO, MARCOU, BANCO FROM CHEQUE"));
    ds.model()->setColumns({db::DatasetModel::Column(QStringLiteral("CD_CHEQUE"), QStringLiteral("Código")),
                            db::DatasetModel::Column(QStringLiteral("EMITENTE"), QStringLiteral("Emitente")),
                            db::DatasetModel::Column::formatted(QStringLiteral("VALOR"), QStringLiteral("Valor (R$)"),
                                                                QStringLiteral("#,##0.00")),
                            db::DatasetModel::Column(QStringLiteral("DT_VENCIMENTO"), QStringLiteral("Vencimento")),
                            db::DatasetModel::Column::check(QStringLiteral("MARCOU"), QStringLiteral("Marcado")),
                            db::DatasetModel::Column(QStringLiteral("BANCO"), QStringLiteral("Banco"))});
    ds.open();
    ds.setFilterText(QStringLiteral("CD_CHEQUE <> 4"));
    ds.setFiltered(true);
    ds.setIndexFieldNames({QStringLiteral("EMITENTE")});
    app::GradeDados grade;
    grade.setDataset(&ds);
    grade.resize(900, 300);
    grade.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grade));
    // the user moved the bank before the name; the code column is hidden
    grade.horizontalHeader()->moveSection(5, 1);
    grade.setColumnHidden(0, true);
    QCOMPARE(grade.model()->index(1, 2).data().toString(), QStringLiteral("1.234.567,89")); // as shown

    // the grid's menu has the export alone
    const QString caminho = arquivo(QStringLiteral("cheques.csv"));
    salvaComo(caminho);
    menuDe(&grade, [](QMenu *m) {
        QCOMPARE(textos(m), (QStringList{QStringLiteral("-"), QStringLiteral("Exportar para planilha (CSV)…")}));
        m->actions().constLast()->trigger();
        m->close();
    });
    QTRY_VERIFY(QFile::exists(caminho));

    bool bom = false;
    const Tabela t = lePlanilha(caminho, &bom);
    QVERIFY(bom);
    const Tabela esperado = {
        {"Banco", "Emitente", "Valor (R$)", "Vencimento", "Marcado"},
        {"CAIXA", "'=SOMA(A1:A9)", "0,05", "31/12/2026", "N"},
        {"BRADESCO", "ANA \"BIA\" ESTÊVÃO", "1234567,89", "", "N"},
        {"ITAÚ", "JOÃO DA CONCEIÇÃO; FILHO", "-1234,50", "05/03/2026", "S"},
        {"SICOOB", "LINHA 1\nLINHA 2", "-0,50", "28/02/2026", "S"},
    };
    QCOMPARE(t, esperado);
    // the file is what planilhaCsv gives, and a semicolon inside a name is
    // quoted, not a field of its own
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), app::planilhaCsv(grade));
    QVERIFY(app::planilhaCsv(grade).contains("\"JOÃO DA CONCEIÇÃO; FILHO\""));
}

void TestPlanilha::windowGridThroughItsMenu()
{
    testsupport::Ambiente amb;
    // recent days of the cash book, one of them with a balance below zero
    const QDate hoje = QDate::currentDate();
    const struct
    {
        int dias;
        const char *valor;
        const char *dc;
    } movimentos[] = {{-3, "12345.67", "C"}, {-2, "20000.00", "D"}, {-1, "0.40", "C"}};
    for (const auto &m : movimentos)
        amb.conexao().execute(QStringLiteral("INSERT INTO MOVIMENTO (CD_CONTA, DESCRICAO, VALOR, DATA, DEBITO_CREDITO) "
                                             "VALUES (3, 'TESTE', :V, :D, :DC)"),
                              {{"V", QString::fromLatin1(m.valor)}, {"D", hoje.addDays(m.dias)}, {"DC", QString::fromLatin1(m.dc)}});
    amb.menu(QStringLiteral("Movimento_Caixa"));
    auto *janela = app::janela<cashbook::FrmChamacaixaGeral>();
    QVERIFY(janela);
    app::GradeDados *grade = janela->Grid_Caixas;
    QTRY_COMPARE(grade->model()->rowCount(), 3);

    // the window's own item first, the export last
    const QString caminho = arquivo(QStringLiteral("caixas.csv"));
    salvaComo(caminho, QStringLiteral("/Caixa Geral.csv")); // the list's window, not the main one
    menuDe(grade, [&](QMenu *m) {
        QCOMPARE(textos(m), (QStringList{QStringLiteral("Alterar Este Caixa"), QStringLiteral("-"),
                                          QStringLiteral("Exportar para planilha (CSV)…")}));
        grade->acaoExportar()->trigger();
        m->close();
    });
    QTRY_VERIFY(QFile::exists(caminho));

    // what the grid shows, row by row, with the numbers without points
    const Tabela t = lePlanilha(caminho);
    QCOMPARE(t.size(), 4);
    QStringList titulos;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(t[0], titulos);
    for (int r = 0; r < 3; ++r) {
        QStringList mostrado;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            mostrado << grade->model()->index(r, c).data().toString().remove(u'.');
        QCOMPARE(t[r + 1], mostrado);
    }
    const auto d = [&](int dias) { return hoje.addDays(dias).toString(QStringLiteral("dd/MM/yyyy")); };
    QCOMPARE(t[1], (QStringList{d(-1), "0,40", "0,00", "-7653,93"}));
    QCOMPARE(t[2], (QStringList{d(-2), "0,00", "20000,00", "-7654,33"}));
    QCOMPARE(t[3], (QStringList{d(-3), "12345,67", "0,00", "12345,67"}));
}

QTEST_MAIN(TestPlanilha)
#include "test_planilha.moc"
