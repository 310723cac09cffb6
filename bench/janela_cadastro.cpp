// The registry windows over 10,000 rows, on the customers' three windows,
// each customer with a special price: opening each window (its rows read,
// the grid filled, the first row shown), locating by a typed prefix,
// recording one change (for the balances: one balance typed and written as
// the window closes), and opening the customers' chooser of the special
// prices. The floor is the bare SELECT of the same rows through the
// database layer, timed in the same run.
//
//   bench_janela_cadastro [customers]
//
// Each figure: min / median / max of 9 runs, and the median's ratio to the
// floor's median. Goals: a window opens within 2x its SELECTs and under
// 100 ms; a keystroke of the search and a recorded change under 100 ms.

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/gradelancamento.h"
#include "db/dataset.h"
#include "sales/frmcadcliente.h"
#include "sales/frmcadclientedesconto.h"
#include "sales/frmconcerta_cliente.h"
#include "support/gui.h"
#include "support/medida.h"

#include <QApplication>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using testsupport::Figures;
using testsupport::figures;
using testsupport::milliseconds;
using testsupport::tecla;

constexpr int kRuns = 9;

void print(const char *what, const std::vector<double> &times, const Figures &floor)
{
    const Figures f = figures(times);
    std::printf("  %-52s min %7.2f  median %7.2f  max %7.2f ms  (%.2fx the floor)\n", what, f.min, f.median, f.max,
                f.median / floor.median);
}

void fecha(QWidget *w)
{
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The window of class W opened from its menu item, the grid painted.
template <class W>
W *abre(testsupport::Ambiente &amb, const QString &item)
{
    amb.menu(item);
    QApplication::processEvents();
    W *w = app::janela<W>();
    if (!w)
        qFatal("%s did not open", qPrintable(item));
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 10000;

    testsupport::Ambiente amb(true);
    db::Connection &c = amb.conexao();
    c.transaction([&](db::Transaction &tx) {
        tx.execute("delete from CLIENTE_PRODUTO_DESCONTO");
        tx.execute("delete from CLIENTE");
        for (int i = 1; i <= linhas; ++i) {
            tx.execute("insert into CLIENTE (CD_CLIENTE, NOME, ENDERECO, MUNICIPIO, UF, CEP, CPF_CGC, TELEFONE, PRAZO, "
                       "DEBITO) values (:C, :N, 'RUA DIREITA, 45', 'REVUZOVOD', 'MG', '37500000', '52998224725', "
                       "'3534215000', 30, :D)",
                       {{"C", i}, {"N", QString("CLIENTE %1 DA SILVA").arg((i * 7919) % 100000, 5, 10, QChar('0'))},
                        {"D", db::Decimal(i * 13 % 100000, 2).toVariant()}});
            tx.execute("insert into CLIENTE_PRODUTO_DESCONTO (CD_CLIENTE, CD_PRODUTO, PRECO) values (:C, :P, :V)",
                       {{"C", i}, {"P", i % 9 + 2}, {"V", db::Decimal(1000 + i % 5000, 3).toVariant()}});
        }
    });

    std::vector<double> selCliente, selDescontos, abreCadastro, localiza, gravaCadastro, abreDescontos, gravaDesconto,
        escolha, abreSaldos, localizaSaldo, gravaSaldo;
    for (int vez = 0; vez < kRuns; ++vez) {
        selCliente.push_back(milliseconds([&] {
            if (c.execute("select * from CLIENTE ORDER BY NOME").rowCount() != linhas)
                qFatal("expected %d customers", linhas);
        }));
        selDescontos.push_back(milliseconds([&] {
            c.execute("SELECT * FROM CLIENTE_PRODUTO_DESCONTO ORDER BY CD_CLIENTE");
            c.execute("SELECT NOME,PRAZO,CD_CLIENTE FROM CLIENTE ORDER BY NOME");
            c.execute("SELECT CD_PRODUTO,NOME,UNIDADE FROM PRODUTO ORDER BY NOME");
        }));

        // the registry
        sales::FrmCadCliente *cad = nullptr;
        abreCadastro.push_back(
            milliseconds([&] { cad = abre<sales::FrmCadCliente>(amb, "Cadastro_de_Clientes"); }));
        if (cad->Tb_Cliente->recordCount() != linhas || cad->Grid_Consulta->currentIndex().row() != 0)
            qFatal("the registry did not show its rows");
        localiza.push_back(milliseconds([&] { QTest::keyClicks(cad->Edit_consulta, "CLIENTE 9"); }) / 9.0);
        if (!cad->Tb_Cliente->text("NOME").startsWith("CLIENTE 9"))
            qFatal("locate failed");
        gravaCadastro.push_back(milliseconds([&] {
            tecla(cad, Qt::Key_F5);
            cad->EDIT_RG->setText(QString("MG%1").arg(vez));
            emit cad->EDIT_RG->textEdited(cad->EDIT_RG->text());
            tecla(cad, Qt::Key_F7);
        }));
        if (cad->Tb_Cliente->isEditing())
            qFatal("the registry did not record");
        fecha(cad);

        // the special prices
        sales::FrmCadClienteDesconto *desc = nullptr;
        abreDescontos.push_back(milliseconds([&] {
            desc = abre<sales::FrmCadClienteDesconto>(amb, "Cadastro_Descontos_Clientes");
            // the grid shows the customers' names
            desc->Grid_Consulta->model()->index(0, 0).data().toString();
        }));
        if (desc->Tb_ClienteDesconto->recordCount() != linhas)
            qFatal("the special prices did not show their rows");
        desc->Tb_ClienteDesconto->setRecNo(linhas / 2);
        gravaDesconto.push_back(milliseconds([&] {
            tecla(desc, Qt::Key_F5);
            // straight to the price: the customers' list is not opened
            desc->EDIT_PRECO->setFocus();
            desc->EDIT_PRECO->setText(QString("%1,5").arg(vez + 2));
            emit desc->EDIT_PRECO->textEdited(desc->EDIT_PRECO->text());
            tecla(desc, Qt::Key_F7);
        }));
        if (desc->Tb_ClienteDesconto->isEditing())
            qFatal("the special price was not recorded");
        escolha.push_back(milliseconds([&] {
            app::DialogoEscolha d(desc->Tb_Clientes, "Escolha o Cliente", {{"NOME", "CLIENTE"}, {"PRAZO", "PRAZO"}},
                                  desc);
            d.show();
            QApplication::processEvents();
            d.grade()->model()->index(0, 0).data().toString();
        }));
        fecha(desc);

        // the balances
        sales::FrmConcerta_Cliente *saldos = nullptr;
        abreSaldos.push_back(
            milliseconds([&] { saldos = abre<sales::FrmConcerta_Cliente>(amb, "Manutencao_de_Clientes"); }));
        if (saldos->Tb_Cliente->recordCount() != linhas)
            qFatal("the balances did not show their rows");
        localizaSaldo.push_back(milliseconds([&] { QTest::keyClicks(saldos->Edit_consulta, "CLIENTE 9"); }) / 9.0);
        // the chooser shown before took the activation away
        saldos->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(saldos->window()))
            qFatal("the main window did not become active");
        saldos->Grid_Correcao->setFocus();
        saldos->Grid_Correcao->vaiParaColuna("DEBITO");
        testsupport::digitaNoFoco(QString("%1,25").arg(vez + 10));
        tecla(saldos, Qt::Key_Return);
        if (saldos->Tb_Cliente->changeCount() != 1)
            qFatal("the balance was not typed");
        gravaSaldo.push_back(milliseconds([&] { fecha(saldos); }));
        if (app::janela<sales::FrmConcerta_Cliente>())
            qFatal("the balances were not written");
    }

    const Figures floor = figures(selCliente);
    std::printf("the customer windows over %d customers, a special price each (%d runs)\n", linhas, kRuns);
    print("floor: select * from CLIENTE ORDER BY NOME", selCliente, floor);
    print("registry: open (read, grid, first row)", abreCadastro, floor);
    print("registry: search, per keystroke", localiza, floor);
    print("registry: record a change (F5, type, F7)", gravaCadastro, floor);
    print("special prices: its three SELECTs", selDescontos, floor);
    print("special prices: open (read, names looked up, grid)", abreDescontos, floor);
    std::printf("  %-52s %.2fx its three SELECTs\n", "", figures(abreDescontos).median / figures(selDescontos).median);
    print("special prices: record a change (F5, type, F7)", gravaDesconto, floor);
    print("special prices: the customers' chooser shown", escolha, floor);
    print("balances: open (read, grid, first row)", abreSaldos, floor);
    print("balances: search, per keystroke", localizaSaldo, floor);
    print("balances: a typed balance written on closing", gravaSaldo, floor);
    std::printf("  goals: open <= 2x its SELECTs and < 100 ms; a keystroke and a record < 100 ms\n");
    return 0;
}
