// The lists of a year of the dairy (bench/ano.h) with 10,000 and with
// 30,000 customers, each a special price: how long a list takes to open
// (the menu item clicked until the window is painted with the first rows
// of its grid), a search typed into it (per keystroke, right after it
// opened and once it has settled), its rows all read (a total, the last
// row), and a grid sorted by a looked-up name. Floor, in the same run:
// the SELECT of all the customers through the database layer.
// Goals: a list open under 50 ms with 10,000 rows and under 100 ms with
// 30,000; a keystroke of a search under 50 ms.
//
//   bench_listas_do_ano [runs]      7 by default
//
// The windows run on the offscreen platform; the databases are real ones
// in a temporary folder.

#include "ano.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "db/schema.h"
#include "programa.h"
#include "sales/frmcadcliente.h"
#include "sales/frmcadclientedesconto.h"
#include "sales/frmconcerta_cliente.h"
#include "sales/frmrelcliente.h"
#include "support/gui.h"
#include "support/medida.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <vector>

using testsupport::Figures;
using testsupport::figures;
using testsupport::confere;
using testsupport::milliseconds;

namespace {

// The window shown and painted: the events of one turn of the loop.
void pinta(QWidget *w)
{
    w->repaint();
    QApplication::processEvents();
}

// The rest of the rows read, as the program does while the user looks.
void esperaLer(const db::Dataset *ds)
{
    while (!ds->isComplete())
        QApplication::processEvents();
}

const char *meta(const Figures &f, double limite)
{
    return f.median < limite ? "goal: OK" : "goal: MISSED";
}

template <class W>
W *abre(app::FrmPrincipal &p, const char *item)
{
    auto *acao = p.findChild<QAction *>(QLatin1String(item));
    if (!acao)
        qFatal("no menu item %s", item);
    acao->trigger();
    W *w = app::janela<W>();
    if (!w)
        qFatal("%s did not open", item);
    pinta(w);
    return w;
}

// A registry (its list on "Consulta" and a search box): opened, searched
// at once and after settling, its rows all read.
template <class W>
void registro(app::FrmPrincipal &p, const char *item, const char *nome, int rodadas, int linhas, const Figures &piso,
              double limite)
{
    std::vector<double> abrir, buscaLogo, busca, todas;
    for (int i = 0; i < rodadas; ++i) {
        W *w = nullptr;
        abrir.push_back(milliseconds([&] { w = abre<W>(p, item); }));
        // typed at once: the first key may wait for the rows not yet read
        buscaLogo.push_back(milliseconds([&] { QTest::keyClick(w->Edit_consulta, Qt::Key_C); }));
        QTest::keyClicks(w->Edit_consulta, "LIENTE 0");
        esperaLer(w->Tb_Cliente);
        busca.push_back(milliseconds([&] { QTest::keyClick(w->Edit_consulta, Qt::Key_7); }) );
        confere(w->Tb_Cliente->text("NOME").startsWith("CLIENTE 07"), "a busca não achou");
        todas.push_back(milliseconds([&] { confere(w->Tb_Cliente->recordCount() == linhas, "faltam linhas"); }));
        bench::fecha(w);
    }
    std::printf("%s\n", nome);
    testsupport::print("open, the first rows painted", figures(abrir), piso, meta(figures(abrir), limite));
    testsupport::print("a key typed at once", figures(buscaLogo), piso, meta(figures(buscaLogo), 50));
    testsupport::print("a key typed, every row read", figures(busca), piso, meta(figures(busca), 50));
    testsupport::print("every row, once read", figures(todas), piso);
}

void lista(const QString &banco, int clientes, int rodadas)
{
    const auto programa = bench::programa(banco);
    app::FrmPrincipal &p = *programa;
    db::Connection &c = *p.DB_Corvena;
    std::vector<double> select;
    for (int i = 0; i < rodadas; ++i)
        select.push_back(milliseconds([&] { c.execute("SELECT * FROM CLIENTE ORDER BY NOME"); }));
    const Figures piso = figures(select);
    const double limite = clientes <= 10000 ? 50 : 100;
    std::printf("\n%d customers, a special price each (%d runs); goal: open under %.0f ms\n", clientes, rodadas, limite);
    testsupport::print("floor: SELECT * FROM CLIENTE ORDER BY NOME", piso, piso);

    registro<sales::FrmCadCliente>(p, "Cadastro_de_Clientes", "\"Cadastro de Clientes\"", rodadas, clientes, piso, limite);
    registro<sales::FrmConcerta_Cliente>(p, "Manutencao_de_Clientes", "\"Manutenção de Clientes\" (balances)", rodadas,
                                         clientes, piso, limite);

    // the special prices, each with its customer's name looked up
    std::vector<double> abrir, escolha;
    for (int i = 0; i < rodadas; ++i) {
        sales::FrmCadClienteDesconto *w = nullptr;
        abrir.push_back(milliseconds([&] { w = abre<sales::FrmCadClienteDesconto>(p, "Cadastro_Descontos_Clientes"); }));
        escolha.push_back(milliseconds([&] {
            app::DialogoEscolha d(w->Tb_Clientes, "Escolha o Cliente", {{"NOME", "CLIENTE"}, {"PRAZO", "PRAZO"}}, w);
            d.show();
            pinta(&d);
        }));
        confere(w->Tb_ClienteDesconto->recordCount() == clientes, "faltam preços especiais");
        bench::fecha(w);
    }
    std::printf("\"Cadastro de Descontos\" (special prices, names looked up)\n");
    testsupport::print("open, the first rows painted", figures(abrir), piso, meta(figures(abrir), limite));
    testsupport::print("the customers' chooser shown", figures(escolha), piso, meta(figures(escolha), limite));

    // the customers' list of the balance report, TODOS
    std::vector<double> todos, ordena;
    auto *rel = abre<sales::FrmRelCliente>(p, "Relatorio_Clientes");
    rel->CB_Consulta->setCurrentText(QStringLiteral("TODOS"));
    for (int i = 0; i < rodadas; ++i) {
        todos.push_back(milliseconds([&] {
            rel->bt_localizar->click();
            pinta(rel);
        }));
        esperaLer(rel->Q_Clientes);
    }
    confere(rel->Q_Clientes->recordCount() == clientes, "a lista não tem os clientes");
    bench::fecha(rel);
    // its total, which the list shows at once: every customer's balance read
    std::vector<double> soma;
    for (int i = 0; i < rodadas; ++i)
        soma.push_back(milliseconds([&] { c.execute("SELECT SUM(DEBITO) AS T FROM CLIENTE"); }));
    std::printf("\"Relatório de Clientes\", TODOS\n");
    testsupport::print("floor: the total of the balances, SELECT SUM(DEBITO)", figures(soma), piso);
    testsupport::print("\"&Localizar\", the first rows painted", figures(todos), piso, meta(figures(todos), limite));

    // a grid of the year's special prices sorted by the looked-up name
    db::Dataset nomes(&c, "SELECT CD_CLIENTE, NOME FROM CLIENTE");
    db::Dataset precos(&c, "SELECT * FROM CLIENTE_PRODUTO_DESCONTO");
    precos.addLookupField("CLIENTE", "CD_CLIENTE", &nomes, "CD_CLIENTE", "NOME");
    app::GradeDados grade;
    grade.resize(900, 600);
    grade.setDataset(&precos);
    grade.show();
    for (int i = 0; i < rodadas; ++i) {
        ordena.push_back(milliseconds([&] {
            nomes.close();
            precos.close();
            nomes.open();
            precos.setIndexFieldNames({"CLIENTE"});
            precos.open();
            pinta(&grade);
        }));
        precos.setIndexFieldNames({});
    }
    // what ordering by the name costs the database itself: the first screen
    // of the prices joined to their customers and sorted by name
    std::vector<double> pelaBase;
    for (int i = 0; i < rodadas; ++i)
        pelaBase.push_back(milliseconds([&] {
            QVector<QVector<QVariant>> linhas;
            c.openCursor("SELECT X.* FROM CLIENTE_PRODUTO_DESCONTO X LEFT JOIN CLIENTE L ON L.CD_CLIENTE = X.CD_CLIENTE "
                         "ORDER BY L.NOME")
                ->fetch(db::Dataset::kFirstRows, linhas);
        }));
    std::printf("a grid of the special prices sorted by the looked-up name\n");
    testsupport::print("floor: the database's own join sorted by the name, first screen", figures(pelaBase), piso);
    testsupport::print("opened sorted, the first rows painted", figures(ordena), piso, meta(figures(ordena), limite));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rodadas = argc > 1 ? std::atoi(argv[1]) : 7;
    QTemporaryDir pasta;
    for (const int clientes : {10000, 30000}) {
        const QString banco = QDir(pasta.path()).filePath(QStringLiteral("ano%1.fdb").arg(clientes));
        {
            auto c = db::schema::createDatabase(banco, false, false);
            bench::Ano ano;
            ano.clientes = clientes;
            ano.precosEspeciais = true;
            ano.vendas = 33334;
            bench::preencheAno(*c, ano);
        }
        lista(banco, clientes, rodadas);
    }
    if (testsupport::falhas())
        std::printf("ERRO: %d results did not match\n", testsupport::falhas());
    return testsupport::falhas() ? 1 : 0;
}
