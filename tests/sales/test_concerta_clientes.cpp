// The balances typed over in the customers' grid: written when the window
// closes, only the balances changed; a balance changed at another
// workstation since the window read it is refused by name, the window
// stays open with the other balances still typed, and the refused one
// shows what the database holds now.

#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/frmprincipal.h"
#include "app/gradelancamento.h"
#include "db/dataset.h"
#include "sales/frmconcerta_cliente.h"
#include "support/gui.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using sales::FrmConcerta_Cliente;
using testsupport::Ambiente;
using testsupport::digitaNoFoco;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

QString debito(Ambiente &amb, int cd)
{
    return db::Decimal::fromVariant(
               amb.conexao().execute("select DEBITO from CLIENTE where CD_CLIENTE = :C", {{"C", cd}}).value("DEBITO"),
               2)
        .toString();
}

// Types the balance over in the customer's row and moves down a row.
void digitaDebito(FrmConcerta_Cliente *w, int cliente, const QString &valor)
{
    QVERIFY(w->Tb_Cliente->locate("CD_CLIENTE", cliente));
    w->Grid_Correcao->setFocus();
    w->Grid_Correcao->vaiParaColuna("DEBITO");
    digitaNoFoco(valor);
    tecla(w, Qt::Key_Return);
}

QString celula(FrmConcerta_Cliente *w, int cliente)
{
    for (int r = 0; r < w->Tb_Cliente->recordCount(); ++r) {
        if (w->Tb_Cliente->value(r, "CD_CLIENTE").toInt() == cliente)
            return w->Grid_Correcao->model()->index(r, 3).data().toString();
    }
    return {};
}

} // namespace

class TestConcertaClientes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void balancesWrittenOnClose();
    void aBalanceChangedElsewhereIsRefusedByName();
};

void TestConcertaClientes::balancesWrittenOnClose()
{
    Ambiente amb;
    amb.menu("Manutencao_de_Clientes");
    auto *w = app::janela<FrmConcerta_Cliente>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Manutenção de Clientes"));
    QCOMPARE(w->lb_Titulo->text(), QString("Manutenção de Clientes"));
    QCOMPARE(w->Label_consulta->text(), QString("CONSULTA POR NOME"));
    QCOMPARE(w->Sair->text(), QString("&Sair"));
    QAbstractItemModel *m = w->Grid_Correcao->model();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c) {
        titulos << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(bool(m->flags(m->index(0, c)) & Qt::ItemIsEditable), c == 3);
    }
    QCOMPARE(titulos, QStringList({"NOME", "CPF/CGC", "MUNICIPIO", "DEBITO"}));
    // the search moves to the name typed
    testsupport::digita(w->Edit_consulta, "pad");
    QCOMPARE(w->Tb_Cliente->value("CD_CLIENTE").toInt(), 2);

    digitaDebito(w, 2, "150,75");
    digitaDebito(w, 3, "-10");
    {
        // a balance left empty is not taken
        Mensagens msg;
        QVERIFY(w->Tb_Cliente->locate("CD_CLIENTE", 1));
        w->Grid_Correcao->vaiParaColuna("DEBITO");
        digitaNoFoco("5");
        tecla(w, Qt::Key_Backspace);
        tecla(w, Qt::Key_Return);
        QCOMPARE(msg.textos(), QStringList({w->textoNumeroVazio("DEBITO")}));
        QVERIFY(w->Tb_Cliente->isEditing());
        QCOMPARE(w->Tb_Cliente->value("CD_CLIENTE").toInt(), 1);
        digitaNoFoco("0");
        tecla(w, Qt::Key_Return);
        QVERIFY(!w->Tb_Cliente->isEditing());
    }
    // the last row: Enter never adds one
    QCOMPARE(w->Tb_Cliente->recordCount(), 3);
    QCOMPARE(debito(amb, 2), QString("0.00"));
    Mensagens msg;
    w->Sair->click();
    QTRY_VERIFY(!app::janela<FrmConcerta_Cliente>());
    QCOMPARE(msg.textos(), QStringList());
    QCOMPARE(debito(amb, 1), QString("0.00"));
    QCOMPARE(debito(amb, 2), QString("150.75"));
    QCOMPARE(debito(amb, 3), QString("-10.00"));
}

void TestConcertaClientes::aBalanceChangedElsewhereIsRefusedByName()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmConcerta_Cliente>();
    // after the window read them: a sale on account of customer 1, a
    // receipt of customer 3 and a new RG of customer 2 at another
    // workstation
    {
        auto outra = amb.outraConexao();
        outra->execute("update CLIENTE set DEBITO = DEBITO + 80 where CD_CLIENTE = 1");
        outra->execute("update CLIENTE set DEBITO = DEBITO - 5 where CD_CLIENTE = 3");
        outra->execute("update CLIENTE set RG = 'MG555' where CD_CLIENTE = 2");
    }
    digitaDebito(w, 1, "25");
    digitaDebito(w, 2, "40");
    digitaDebito(w, 3, "7");
    {
        Mensagens msg;
        w->close();
        QCOMPARE(msg.textos(),
                 QStringList({"O débito de ANTONIO CARLOS NUNES foi alterado em outra estação; confira e digite "
                              "novamente.\nO débito de MERCEARIA CENTRAL foi alterado em outra estação; confira e "
                              "digite novamente."}));
        QCOMPARE(app::janela<FrmConcerta_Cliente>(), w);
    }
    // nothing written; the refused show what the database holds, customer
    // 2 keeps the balance typed
    QCOMPARE(debito(amb, 1), QString("80.00"));
    QCOMPARE(debito(amb, 2), QString("0.00"));
    QCOMPARE(debito(amb, 3), QString("-5.00"));
    QCOMPARE(celula(w, 1), QString("80,00"));
    QCOMPARE(celula(w, 2), QString("40,00"));
    QCOMPARE(celula(w, 3), QString("-5,00"));
    // closing again asks whether to drop what is still typed; No writes it
    Mensagens msg;
    msg.responde(QMessageBox::No);
    w->close();
    QTRY_VERIFY(!app::janela<FrmConcerta_Cliente>());
    QCOMPARE(msg.textos(), QStringList({app::FormCadastro::perguntaCancelamento()}));
    QCOMPARE(debito(amb, 1), QString("80.00"));
    QCOMPARE(debito(amb, 2), QString("40.00"));
    QCOMPARE(debito(amb, 3), QString("-5.00"));
    QCOMPARE(amb.conexao().execute("select RG from CLIENTE where CD_CLIENTE = 2").value("RG").toString(),
             QString("MG555"));
}

QTEST_MAIN(TestConcertaClientes)
#include "test_concerta_clientes.moc"
