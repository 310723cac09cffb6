// The milk intake report through its window: the same deliveries at the
// general and at the individual prices, a supplier chosen and cleared, good
// and acid milk of one day in one row, purchases never counted, bad
// periods; and its printout, the rows and totals as the window shows them
// under the period of the search, once as a PDF read back.

#include "app/camposdb.h"
#include "db/dataset.h"
#include "db/upgrade.h"
#include "reports/document.h"
#include "reports/previewdialog.h"
#include "suppliers/estrada_janelas.h"
#include "suppliers/frmrelentradaproducao.h"
#include "suppliers/relentradaleite.h"
#include "support/pdf.h"
#include "support/previa.h"
#include "support/testdb.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

using suppliers::FrmRelEntradaProducao;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

const QString kEmpresa = QStringLiteral("LATICÍNIO SÃO JOÃO LTDA");

// The rows of the grid as shown, cells joined by "|".
QStringList grade(FrmRelEntradaProducao *w)
{
    db::DatasetModel *m = w->Q_Entrada->model();
    QStringList linhas;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList c;
        for (int col = 0; col < m->columnCount(); ++col)
            c << m->data(m->index(r, col), Qt::DisplayRole).toString();
        linhas << c.join(u'|');
    }
    return linhas;
}

QString totais(FrmRelEntradaProducao *w)
{
    return QStringList{w->lb_LtBom->text(), w->lb_ValLtBom->text(), w->lb_LtAcido->text(), w->lb_ValLtAcido->text(),
                       w->lb_Geral->text()}
        .join(u" / ");
}

// "Imprimir " and its preview's lines (and PDF).
QStringList imprime(FrmRelEntradaProducao *w, const QString &pdf = {})
{
    return testsupport::previaDe([w] { w->Imprimir->click(); }, pdf).split(u'\n', Qt::SkipEmptyParts);
}

void periodo(FrmRelEntradaProducao *w, const QDate &inicio, const QDate &fim)
{
    w->Edit_DataInicial->setData(inicio);
    w->Edit_DataFinal->setData(fim);
}

} // namespace

class TestRelEntradaLeite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchAndPrint();
    void badInput();
    void upgradeOfAnOfficesDatabase();
};

void TestRelEntradaLeite::searchAndPrint()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    estrada::empresa(amb, kEmpresa);
    c.execute("UPDATE CONFIGURACAO SET PRECO_LEITE = 2.00, PRECOLEITEACIDO = 1.50");
    c.execute("INSERT INTO PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, ESTOQUE_ATUAL) VALUES (2, 'QUEIJO', 'KG', 1, 0)");
    c.execute("INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, PRECO, TOTAL_DEBITO, ATIVO) VALUES "
              "(1, 'ANTONIO', 2.20, 0, 'S')");
    c.execute("INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, PRECO, TOTAL_DEBITO, ATIVO) VALUES "
              "(2, 'BENEDITO', 2.15, 0, 'N')"); // inactive, still listed and chosen
    estrada::leite(c, 1, "2026-03-01", 1000.5, 0);
    estrada::leite(c, 1, "2026-03-01", 0, 20); // same day, acid: the same row
    estrada::leite(c, 1, "2026-03-02", 50, 0);
    estrada::leite(c, 2, "2026-03-02", 10.55, 0);
    estrada::leite(c, 2, "2026-02-28", 7, 0); // outside the period
    estrada::leite(c, 1, "2026-03-04", 7, 0);
    estrada::compra(c, 1, "2026-03-01", 60); // a purchase is not milk

    amb.menu("Relatorio_Entrada_Leite");
    auto *w = app::janela<FrmRelEntradaProducao>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Relatório de Entrada de Leite"));
    QCOMPARE(w->PageControl->tabText(0), QString("Relatório de Entrada de Produtos"));
    QCOMPARE(w->Panel_Titulo->text(), QString("ENTRADA LEITE"));
    QCOMPARE(w->RG_Precos->title(), QString("PREÇOS"));
    QVERIFY(w->RB_PrecoGeral->isChecked());
    // the period starts at today, the figures asked for most
    QCOMPARE(w->Edit_DataInicial->data(), QDate::currentDate());
    QCOMPARE(w->Edit_DataFinal->data(), QDate::currentDate());
    const QStringList titulos = [&] {
        QStringList t;
        for (int i = 0; i < w->Q_Entrada->model()->columnCount(); ++i)
            t << w->Q_Entrada->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        return t;
    }();
    QCOMPARE(titulos, QStringList({"DATA", "FORNECEDOR", "QNT LT BOM", "TOT LT BOM", "QNT LT ÁCIDO", "TOT LT ACIDO",
                                   "TOTAL GERAL"}));

    const QDate inicio(2026, 3, 1), fim(2026, 3, 3);
    periodo(w, inicio, fim);
    // the same deliveries at both prices: general (acid at its own price),
    // then each supplier's price for both kinds
    const struct
    {
        QRadioButton *modo;
        QStringList linhas;
        QString totais;
    } modos[] = {
        {w->RB_PrecoGeral,
         {"01/03/2026|ANTONIO|1.000,5|R$ 2.001,00|20|R$ 30,00|R$ 2.031,00",
          "02/03/2026|ANTONIO|50|R$ 100,00|0|R$ 0,00|R$ 100,00",
          "02/03/2026|BENEDITO|10,55|R$ 21,10|0|R$ 0,00|R$ 21,10"},
         // the litres with their decimals, as the rows and the sheets show them
         "1.061,05 / R$ 2.122,10 / 20 / R$ 30,00 / R$ 2.152,10"},
        {w->RB_PrecoIndividual,
         {"01/03/2026|ANTONIO|1.000,5|R$ 2.201,10|20|R$ 44,00|R$ 2.245,10",
          "02/03/2026|ANTONIO|50|R$ 110,00|0|R$ 0,00|R$ 110,00",
          // 10,55 x 2,15 = 22,6825: the row's value to the cent
          "02/03/2026|BENEDITO|10,55|R$ 22,68|0|R$ 0,00|R$ 22,68"},
         "1.061,05 / R$ 2.333,78 / 20 / R$ 44,00 / R$ 2.377,78"},
    };
    for (const auto &m : modos) {
        m.modo->setChecked(true);
        w->Localizar->click();
        QCOMPARE(grade(w), m.linhas);
        QCOMPARE(totais(w), m.totais);
    }

    // the printout: the rows and totals shown, the period searched, even
    // when the dates were changed afterwards
    periodo(w, QDate(2025, 1, 1), QDate(2025, 12, 31));
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/entrada_leite.pdf");
    const QStringList l = imprime(w, pdf);
    QCOMPARE(l[0], QString("=== página 1 ==="));
    QCOMPARE(l[1], "cabeçalho: " + kEmpresa);
    QVERIFY2(QRegularExpression("^título: Horário \\| \\d\\d:\\d\\d:\\d\\d \\| RELATÓRIO ENTRADA DE LEITE \\| "
                                "Data de Impressão \\| \\d\\d/\\d\\d/\\d{4}$")
                 .match(l[2])
                 .hasMatch(),
             qPrintable(l[2]));
    QCOMPARE(l.mid(3), QStringList({"título: Data Inicial:  | 01/03/2026 | Data Final:  | 03/03/2026",
                                    "colunas: DATA | FORNECEDOR | QNT LT BOM | TOTAL LT BOM | QNT LT ÁCIDO | "
                                    "TOTAL LT ÁCIDO | TOTAL GERAL",
                                    "detalhe: 01/03/2026 | ANTONIO | 1.000,5 | 2.201,10 | 20 | 44,00 | 2.245,10",
                                    "detalhe: 02/03/2026 | ANTONIO | 50 | 110,00 | 0 | 0,00 | 110,00",
                                    "detalhe: 02/03/2026 | BENEDITO | 10,55 | 22,68 | 0 | 0,00 | 22,68",
                                    "resumo: QNT LT BOM  | TOT LT BOM | QNT LT ÁCIDO | TOT LT ÁCIDO | GERAL",
                                    "resumo: TOTAIS | 1.061,05 | R$ 2.333,78 | 20 | R$ 44,00 | R$ 2.377,78"}));
    const QString texto = testsupport::textoDoPdf(pdf);
    QCOMPARE(texto.count(u'\f'), 1);
    for (const char *parte : {"LATICÍNIO SÃO JOÃO LTDA", "RELATÓRIO ENTRADA DE LEITE", "BENEDITO", "2.245,10",
                              "R$ 2.377,78", "03/03/2026"})
        QVERIFY2(texto.contains(QString::fromUtf8(parte)), parte);

    // one supplier (an inactive one): grid and totals narrowed; zero litres
    // of acid milk show an empty total
    periodo(w, inicio, fim);
    bool visto = false;
    testsupport::quandoAbrir<app::DialogoEscolha>([&](app::DialogoEscolha *d) {
        visto = true;
        QCOMPARE(d->windowTitle(), QString("Escolha o Fornecedor"));
        QVERIFY(d->grade()->dataset()->locate("CD_FORNECEDOR", 2));
        d->accept();
    });
    QVERIFY(w->LKP_Fornecedor->escolhe());
    QVERIFY(visto);
    w->Localizar->click();
    QCOMPARE(grade(w), QStringList{"02/03/2026|BENEDITO|10,55|R$ 22,68|0|R$ 0,00|R$ 22,68"});
    QCOMPARE(totais(w), QString("10,55 / R$ 22,68 /  / R$ 0,00 / R$ 22,68"));
    QCOMPARE(imprime(w).last(), QString("resumo: TOTAIS | 10,55 | R$ 22,68 | R$ 0,00 | R$ 22,68"));

    // the choice cleared: every supplier again
    w->window()->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    w->LKP_Fornecedor->setFocus(Qt::TabFocusReason);
    testsupport::tecla(w, Qt::Key_Delete);
    QVERIFY(!w->LKP_Fornecedor->chave().isValid());
    w->Localizar->click();
    QCOMPARE(w->Q_Entrada->recordCount(), 3);
}

void TestRelEntradaLeite::badInput()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    c.execute("INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, PRECO, TOTAL_DEBITO, ATIVO) VALUES "
              "(1, 'ANTONIO', 2.20, 0, 'S')");
    estrada::leite(c, 1, "2026-03-01", 100, 0);
    amb.menu("Relatorio_Entrada_Leite");
    auto *w = app::janela<FrmRelEntradaProducao>();
    QVERIFY(w);
    Mensagens m;
    w->Imprimir->click(); // no search yet
    w->Edit_DataInicial->setData(QDate(2026, 3, 1));
    w->Edit_DataFinal->setData(QDate());
    w->Localizar->click(); // no end date
    QCOMPARE(m.textos(), QStringList({"Não exite dados para a impressão!", "Preencha as Datas para a busca !"}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    QCOMPARE(m.vistas()[1].icone, QMessageBox::Information);
    // a start after the end finds nothing, and nothing is printed
    m.limpa();
    periodo(w, QDate(2026, 3, 31), QDate(2026, 3, 1));
    w->Localizar->click();
    QCOMPARE(w->Q_Entrada->recordCount(), 0);
    QCOMPARE(totais(w), QString(" / R$ 0,00 /  / R$ 0,00 / R$ 0,00"));
    w->Imprimir->click();
    QCOMPARE(m.textos(), QStringList{"Não exite dados para a impressão!"});
}

// An office's database of release 1.0.0, upgraded: the report reads its
// rows a day at a time, and they are what the one statement of that
// release read, row by row, for every supplier or one, at both prices,
// over periods that begin and end on days without milk or hold none.
void TestRelEntradaLeite::upgradeOfAnOfficesDatabase()
{
    auto c = db::Connection::open(testsupport::versionOneDatabasePath());
    db::schema::applySteps(*c);
    const auto daquelaVersao = [](bool individual) {
        const QString bom = individual ? "COALESCE(F.PRECO, 0)" : "COALESCE(C.PRECO_LEITE, 0)";
        const QString acido = individual ? "COALESCE(F.PRECO, 0)" : "COALESCE(C.PRECOLEITEACIDO, 0)";
        return QStringLiteral(
                   "SELECT G.DTENTRADA, F.NOME, G.CD_FORNECEDOR, G.QBOM, CAST(G.QBOM * %1 AS NUMERIC(18,2)) AS TOTBOM, "
                   "G.QACIDO, CAST(G.QACIDO * %2 AS NUMERIC(18,2)) AS TOTACIDO, "
                   "CAST(G.QBOM * %1 AS NUMERIC(18,2)) + CAST(G.QACIDO * %2 AS NUMERIC(18,2)) AS TOTAL "
                   "FROM (SELECT E.DTENTRADA, E.CD_FORNECEDOR, COALESCE(SUM(E.QUANTLTBOM), 0) AS QBOM, "
                   "COALESCE(SUM(E.QUANTLTACIDO), 0) AS QACIDO FROM ENTRADA_PRODUTO E "
                   "WHERE E.CD_PRODUTO = 1 AND E.DTENTRADA BETWEEN :pDTINICIO AND :pDTFIM "
                   "AND (CAST(:PCDFORNECEDOR AS INTEGER) IS NULL OR E.CD_FORNECEDOR = :PCDFORNECEDOR) "
                   "GROUP BY E.DTENTRADA, E.CD_FORNECEDOR) G "
                   "JOIN FORNECEDOR F ON F.CD_FORNECEDOR = G.CD_FORNECEDOR "
                   "LEFT JOIN CONFIGURACAO C ON C.CD_CONFIGURACAO = 1 ORDER BY G.DTENTRADA, F.NOME")
            .arg(bom, acido);
    };
    const auto texto = [](const db::Result &r) {
        QStringList linhas;
        for (const auto &row : r.rows()) {
            QStringList v;
            for (const QVariant &x : row)
                v << x.toString();
            linhas << v.join(u'|');
        }
        return linhas;
    };
    const QVariant todos;
    const struct
    {
        QDate inicio, fim;
        QVariant fornecedor;
        int linhas; // at least
    } casos[] = {
        {{2026, 3, 1}, {2026, 3, 31}, todos, 20},
        {{2026, 2, 1}, {2026, 4, 30}, todos, 20},  // no milk at either end
        {{2026, 3, 5}, {2026, 3, 5}, todos, 1},    // one day
        {{2026, 3, 1}, {2026, 3, 31}, 1, 5},       // one supplier
        {{2026, 4, 1}, {2026, 4, 30}, todos, 0},   // no milk at all
        {{2026, 3, 31}, {2026, 3, 1}, todos, 0},   // the ends swapped
    };
    for (const auto &caso : casos) {
        for (const bool individual : {false, true}) {
            const suppliers::FiltroEntradaLeite f{caso.inicio, caso.fim, caso.fornecedor, individual};
            const QStringList agora = texto(c->execute(suppliers::sqlEntradaLeite(individual), f.parametros()));
            const QString onde = f.inicio.toString(Qt::ISODate) + ' ' + caso.fornecedor.toString();
            QVERIFY2(agora.size() >= caso.linhas, qPrintable(onde));
            QCOMPARE(agora, texto(c->execute(daquelaVersao(individual), f.parametros())));
        }
    }
}

QTEST_MAIN(TestRelEntradaLeite)
#include "test_rel_entrada_leite.moc"
