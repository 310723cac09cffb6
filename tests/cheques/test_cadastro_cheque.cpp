// The cheque entry dialog driven as its user drives it: from the menu (no
// payment) and for a payment (modal, handed the payment's values), cheques
// typed and recorded with GRAVAR, the duplicate rule on the stored cheques
// and on those recorded in the dialog, what closing writes in each mode,
// a refused write keeping the dialog open, the dialog open from the menu
// handed over to a payment, the bearer and the customer pick list, the
// deletion and the total.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "cheques/frmcadcheque.h"
#include "db/dataset.h"
#include "support/gui.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>

using cheques::FrmCadCheque;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

const int kPagamento = 77;
const QDate kDiaPagamento(2026, 3, 2);

void prepara(db::Connection &c)
{
    c.execute("insert into CLIENTE (CD_CLIENTE, NOME, DEBITO) values (901, 'JOSE DA SILVA', 0)");
    c.execute("insert into CLIENTE (CD_CLIENTE, NOME, DEBITO) values (902, 'MARIA DAS DORES', 0)");
    c.execute("insert into PAGAMENTO (CD_PAGAMENTO, DATA, CD_CLIENTE, VALORTOTAL, VALOR_CH, PEDIDO) "
              "values (:P, :D, 901, 150, 150, 'S')",
              {{"P", kPagamento}, {"D", kDiaPagamento}});
}

// A cheque stored by another workstation (or an earlier dialog).
void guarda(db::Connection &c, const QString &conta, int numero, const QString &emitente = "JA GUARDADO",
            const QVariant &pagamento = {})
{
    c.execute("insert into CHEQUE (CD_CHEQUE, CD_PAGAMENTO, EMITENTE, BANCO, CONTA, NUM_CHEQUE, VALOR) "
              "values (1, :P, :E, 'CAIXA', :C, :N, 10)",
              {{"P", pagamento}, {"E", emitente}, {"C", conta.isEmpty() ? QVariant() : QVariant(conta)}, {"N", numero}});
}

// "account number payment" of every stored cheque, "-" for NULL.
QStringList guardados(db::Connection &c)
{
    const db::Result r = c.execute("select CONTA, NUM_CHEQUE, CD_PAGAMENTO from CHEQUE order by CD_CHEQUE");
    QStringList linhas;
    for (int i = 0; i < r.rowCount(); ++i) {
        QStringList l;
        for (const char *campo : {"CONTA", "NUM_CHEQUE", "CD_PAGAMENTO"}) {
            const QVariant v = r.value(i, campo);
            l << (v.isNull() ? QString("-") : v.toString());
        }
        linhas << l.join(' ');
    }
    return linhas;
}

// Types a cheque into the fields ("account:number", value) and records it.
void digita(FrmCadCheque *w, const QString &cheque, const QString &valor = "10,50", bool grava = true)
{
    const QStringList p = cheque.split(':');
    if (!w->INSERIR->isEnabled() && !w->GRAVAR->isEnabled())
        return;
    if (w->INSERIR->isEnabled())
        w->INSERIR->click();
    w->EDIT_BANCO->setText("BANCO DO BRASIL");
    w->EDIT_CONTA->setText(p[0]);
    testsupport::digita(w->EDIT_NUMCHEQUE, p[1]);
    w->EDIT_VALOR->setText(valor);
    if (grava)
        w->GRAVAR->click();
}

FrmCadCheque *doMenu(Ambiente &amb)
{
    (void)QTest::qWaitFor([] { return !app::janela<FrmCadCheque>(); });
    amb.menu("Lancar_Cheque");
    return app::janela<FrmCadCheque>();
}

cheques::PagamentoCheque pagamento()
{
    return {kPagamento, 901, "JOSE DA SILVA", db::Decimal(15000, 2), kDiaPagamento};
}

// Takes the payment's cheques: `acao` drives the modal dialog and closes
// it. Returns false when the dialog was still open afterwards (it is then
// freed without its closing, so the test goes on).
bool paraPagamento(const std::function<void(FrmCadCheque *)> &acao)
{
    bool aberta = false;
    bool viu = false;
    testsupport::quandoAbrir<FrmCadCheque>([&](FrmCadCheque *w) {
        viu = true;
        QPointer<FrmCadCheque> guarda(w);
        acao(w);
        if (guarda && guarda->isVisible()) {
            aberta = true;
            guarda->deleteLater();
        }
    });
    cheques::lancaChequesDoPagamento(pagamento());
    return viu && !aberta;
}

} // namespace

class TestCadastroCheque : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entry_data();
    void entry();
    void closingAtOnceWritesNothing();
    void chequeInTheFieldsOnClosing_data();
    void chequeInTheFieldsOnClosing();
    void aRefusedWriteKeepsTheDialogOpen();
    void theDialogOpenFromTheMenuHandedOverToAPayment();
    void handOverRefused();
    void bearerAndCustomer();
    void deletionAndTotal();
    void impossibleDateIsNoDate();
};

void TestCadastroCheque::entry_data()
{
    QTest::addColumn<bool>("porPagamento");
    QTest::addColumn<QStringList>("antes");       // "account:number" stored before
    QTest::addColumn<QStringList>("digitados");   // "account:number" typed and recorded in turn
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<QStringList>("depois");      // every stored cheque after closing
    const QString pg = QString::number(kPagamento);
    QTest::newRow("menu: the same number on another account")
        << false << QStringList{"111:10"} << QStringList{"222:10"} << QStringList{}
        << QStringList{"111 10 -", "222 10 -"};
    QTest::newRow("menu: the same account and number stored already")
        << false << QStringList{"111:10"} << QStringList{"222:5", "111:10"}
        << QStringList{cheques::textoDuplicado("JA GUARDADO")} << QStringList{"111 10 -", "222 5 -"};
    QTest::newRow("payment: typed twice in one dialog, the earlier written")
        << true << QStringList{} << QStringList{"111:10", "333:1", "111:10"}
        << QStringList{cheques::textoDuplicado("JOSE DA SILVA")} << QStringList{"111 10 " + pg, "333 1 " + pg};
    QTest::newRow("payment: an empty account is never a duplicate")
        << true << QStringList{":10"} << QStringList{":10", ":10"} << QStringList{}
        << QStringList{"- 10 -", "- 10 " + pg, "- 10 " + pg};
    QTest::newRow("menu: no payment") << false << QStringList{} << QStringList{"333:1"} << QStringList{}
                                      << QStringList{"333 1 -"};
    QTest::newRow("payment: its code") << true << QStringList{} << QStringList{"333:1"} << QStringList{}
                                       << QStringList{"333 1 " + pg};
}

void TestCadastroCheque::entry()
{
    QFETCH(bool, porPagamento);
    QFETCH(QStringList, antes);
    QFETCH(QStringList, digitados);
    QFETCH(QStringList, mensagens);
    QFETCH(QStringList, depois);
    Ambiente amb;
    db::Connection &c = amb.conexao();
    prepara(c);
    for (const QString &s : antes)
        guarda(c, s.section(':', 0, 0), s.section(':', 1).toInt());
    Mensagens m;
    QStringList modos;
    auto lanca = [&](FrmCadCheque *w) {
        modos << QString::number(int(w->modo()));
        if (!porPagamento)
            w->EDIT_EMITENTE->setText("EMITENTE");
        for (const QString &s : digitados)
            digita(w, s);
        modos << QString::number(int(w->modo()));
        w->SAIR->click();
    };
    if (porPagamento) {
        QVERIFY(paraPagamento(lanca));
    } else {
        FrmCadCheque *w = doMenu(amb);
        QVERIFY(w);
        lanca(w);
        QTRY_VERIFY(!app::janela<FrmCadCheque>());
    }
    QCOMPARE(m.textos(), mensagens);
    for (const auto &v : m.vistas())
        QCOMPARE(v.icone, QMessageBox::Critical);
    // a reported duplicate turns the dialog to mode 2
    QCOMPARE(modos, QStringList({porPagamento ? "1" : "0", mensagens.isEmpty() ? (porPagamento ? "1" : "0") : "2"}));
    QCOMPARE(guardados(c), depois);
}

void TestCadastroCheque::closingAtOnceWritesNothing()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    prepara(c);
    guarda(c, "555", 1, "DO PAGAMENTO", kPagamento); // recorded for the payment before
    Mensagens m;
    // for a payment: the payment's values in the first cheque
    QVERIFY(paraPagamento([&](FrmCadCheque *w) {
        QCOMPARE(w->modo(), FrmCadCheque::Modo::Pagamento);
        QVERIFY(w->isModal());
        QCOMPARE(w->windowTitle(), QString("LANÇAMENTO DE CHEQUES"));
        QCOMPARE(w->EDIT_VALOR->text(), QString("150,00"));
        QCOMPARE(w->EDIT_PORTADOR->text(), QString("JOSE DA SILVA"));
        QCOMPARE(w->EDIT_EMITENTE->text(), QString("JOSE DA SILVA"));
        QCOMPARE(w->EDIT_RECEBIMENTO->data(), kDiaPagamento);
        QCOMPARE(w->EDIT_VENCIMENTO->data(), kDiaPagamento);
        QCOMPARE(w->LKP_CLIENTE->chave().toInt(), 901);
        QCOMPARE(w->Tb_Cheque->recordCount(), 1); // the payment's cheques
        QCOMPARE(w->lb_Total->text(), QString("10,00"));
        QVERIFY(!w->INSERIR->isEnabled());
        w->SAIR->click();
    }));
    QCOMPARE(app::ChequePagamento, kPagamento);
    QCOMPARE(app::ChequeValor, db::Decimal(15000, 2));
    // from the menu: today, nothing proposed
    FrmCadCheque *w = doMenu(amb);
    QCOMPARE(w->modo(), FrmCadCheque::Modo::Avulso);
    QCOMPARE(w->EDIT_VALOR->text(), QString());
    QCOMPARE(w->EDIT_RECEBIMENTO->data(), QDate::currentDate());
    QCOMPARE(w->Tb_Cheque->recordCount(), 0);
    w->EDIT_VALOR->setText("20"); // a value without number is no cheque
    w->SAIR->click();
    QTRY_VERIFY(!app::janela<FrmCadCheque>());
    QCOMPARE(m.textos(), QStringList());
    QCOMPARE(guardados(c), QStringList({"555 1 77"}));
}

void TestCadastroCheque::chequeInTheFieldsOnClosing_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QStringList>("mensagens"); // on the first closing
    QTest::addColumn<QStringList>("depois");
    QTest::newRow("number and value: recorded and written")
        << "10" << "5" << "ITAU" << QStringList{} << QStringList{"- 10 -"};
    QTest::newRow("no number: dropped") << "" << "5" << "ITAU" << QStringList{} << QStringList{};
    QTest::newRow("no value: dropped") << "10" << "" << "ITAU" << QStringList{} << QStringList{};
    QTest::newRow("no bank: refused, stays open")
        << "10" << "5" << "" << QStringList{cheques::textoCamposVazios()} << QStringList{"- 10 -"};
    QTest::newRow("not a whole number: refused, stays open")
        << "1,5" << "5" << "ITAU" << QStringList{cheques::textoNumeroInvalido()} << QStringList{"- 10 -"};
    QTest::newRow("value 0: refused, stays open")
        << "10" << "0" << "ITAU" << QStringList{cheques::textoValorInvalido()} << QStringList{"- 10 -"};
}

void TestCadastroCheque::chequeInTheFieldsOnClosing()
{
    QFETCH(QString, numero);
    QFETCH(QString, valor);
    QFETCH(QString, banco);
    QFETCH(QStringList, mensagens);
    QFETCH(QStringList, depois);
    Ambiente amb;
    db::Connection &c = amb.conexao();
    prepara(c);
    FrmCadCheque *w = doMenu(amb);
    testsupport::digita(w->EDIT_PORTADOR, "JOAO");
    testsupport::digita(w->EDIT_EMITENTE, "joao");
    w->EDIT_BANCO->setText(banco);
    w->EDIT_NUMCHEQUE->setText(numero);
    w->EDIT_VALOR->setText(valor);
    {
        Mensagens m;
        w->SAIR->click();
        QCOMPARE(m.textos(), mensagens);
    }
    if (!mensagens.isEmpty()) {
        // the dialog stays, the cheque in its fields; corrected, it closes
        QVERIFY(app::janela<FrmCadCheque>() == w);
        QVERIFY(w->GRAVAR->isEnabled());
        QCOMPARE(guardados(c), QStringList());
        w->EDIT_BANCO->setText("ITAU");
        w->EDIT_NUMCHEQUE->setText("10");
        w->EDIT_VALOR->setText("5");
        Mensagens m;
        w->SAIR->click();
        QCOMPARE(m.textos(), QStringList());
    }
    QTRY_VERIFY(!app::janela<FrmCadCheque>());
    QCOMPARE(guardados(c), depois);
    if (!depois.isEmpty()) {
        // recorded as GRAVAR records: issuer and bearer copied
        const db::Result r = c.execute("select EMITENTE, PORTADOR, BANCO, VALOR from CHEQUE");
        QCOMPARE(r.value("EMITENTE").toString(), QString("JOAO"));
        QCOMPARE(r.value("PORTADOR").toString(), QString("JOAO"));
        QCOMPARE(r.value("BANCO").toString(), QString("ITAU"));
        QCOMPARE(db::Decimal::fromVariant(r.value("VALOR")), db::Decimal(500, 2));
    }
}

void TestCadastroCheque::aRefusedWriteKeepsTheDialogOpen()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    prepara(c);
    FrmCadCheque *w = doMenu(amb);
    w->EDIT_EMITENTE->setText("EMITENTE");
    digita(w, "111:10");
    digita(w, "222:20");
    // another workstation stores the first one meanwhile
    guarda(c, "111", 10, "OUTRA ESTACAO");
    {
        Mensagens m;
        w->SAIR->click();
        QCOMPARE(m.textos(), QStringList({cheques::textoDuplicadoNaGravacao("OUTRA ESTACAO", 10)}));
    }
    QCOMPARE(app::janela<FrmCadCheque>(), w);
    QCOMPARE(w->Tb_Cheque->recordCount(), 2);
    QCOMPARE(guardados(c), QStringList({"111 10 -"}));
    // the user takes it out of the list; the other is written
    QVERIFY(w->Tb_Cheque->locate("NUM_CHEQUE", 10));
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        w->APAGAR_ESTE_CHEQUE->trigger();
        w->SAIR->click();
        QCOMPARE(m.textos(), QStringList({"Deseja apagar o cheque selecionado?"}));
    }
    QTRY_VERIFY(!app::janela<FrmCadCheque>());
    QCOMPARE(guardados(c), QStringList({"111 10 -", "222 20 -"}));
}

void TestCadastroCheque::theDialogOpenFromTheMenuHandedOverToAPayment()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    prepara(c);
    FrmCadCheque *menu = doMenu(amb);
    menu->EDIT_EMITENTE->setText("AVULSO");
    digita(menu, "111:1");
    digita(menu, "111:2", "7", false); // in the fields: recorded by the closing
    Mensagens m;
    QVERIFY(paraPagamento([&](FrmCadCheque *w) {
        // the menu's dialog has closed, its cheques written without payment
        QVERIFY(!app::janela<FrmCadCheque>());
        QCOMPARE(guardados(c), QStringList({"111 1 -", "111 2 -"}));
        QCOMPARE(w->modo(), FrmCadCheque::Modo::Pagamento);
        QCOMPARE(w->EDIT_VALOR->text(), QString("150,00"));
        QCOMPARE(w->EDIT_EMITENTE->text(), QString("JOSE DA SILVA"));
        QCOMPARE(w->Tb_Cheque->recordCount(), 0);
        digita(w, "222:1", "150");
        w->SAIR->click();
    }));
    QCOMPARE(m.textos(), QStringList());
    QCOMPARE(guardados(c), QStringList({"111 1 -", "111 2 -", "222 1 77"}));
    QVERIFY(amb.principal().areaJanelas()->subWindowList().isEmpty());
}

void TestCadastroCheque::handOverRefused()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    prepara(c);
    FrmCadCheque *menu = doMenu(amb);
    menu->EDIT_EMITENTE->setText("AVULSO");
    digita(menu, "111:1");
    guarda(c, "111", 1, "OUTRA ESTACAO"); // its write will be refused
    Mensagens m;
    QVERIFY(paraPagamento([&](FrmCadCheque *w) {
        // told why; the menu's dialog stays open with its cheque, and the
        // payment's cheques are taken in a dialog of their own
        QCOMPARE(m.textos(), QStringList({cheques::textoDuplicadoNaGravacao("OUTRA ESTACAO", 1)}));
        QCOMPARE(app::janela<FrmCadCheque>(), menu);
        QVERIFY(w != menu);
        QCOMPARE(w->modo(), FrmCadCheque::Modo::Pagamento);
        digita(w, "222:1", "150");
        w->SAIR->click();
    }));
    QCOMPARE(guardados(c), QStringList({"111 1 -", "222 1 77"}));
    QCOMPARE(app::janela<FrmCadCheque>(), menu);
    QCOMPARE(menu->Tb_Cheque->recordCount(), 1);
    QCOMPARE(menu->modo(), FrmCadCheque::Modo::Avulso);
}

void TestCadastroCheque::bearerAndCustomer()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    prepara(c);
    FrmCadCheque *w = doMenu(amb);
    // choosing a customer names the bearer and the issuer
    const int maria = w->LKP_CLIENTE->findText("MARIA DAS DORES");
    QVERIFY(maria >= 0);
    w->LKP_CLIENTE->setCurrentIndex(maria);
    emit w->LKP_CLIENTE->activated(maria);
    QCOMPARE(w->EDIT_PORTADOR->text(), QString("MARIA DAS DORES"));
    QCOMPARE(w->EDIT_EMITENTE->text(), QString("MARIA DAS DORES"));
    digita(w, "111:1");
    // a bearer that is no customer's exact name undoes the link
    w->EDIT_PORTADOR->setFocus();
    w->EDIT_PORTADOR->setText("MARIA DAS DORE");
    testsupport::tecla(w, Qt::Key_Return);
    QVERIFY(!w->EDIT_PORTADOR->hasFocus());
    QVERIFY(w->LKP_CLIENTE->chave().isNull());
    digita(w, "111:2");
    // the exact name keeps whatever the list shows
    w->LKP_CLIENTE->setCurrentIndex(maria);
    w->EDIT_PORTADOR->setFocus();
    testsupport::tecla(w, Qt::Key_Return);
    QCOMPARE(w->LKP_CLIENTE->chave().toInt(), 902);
    w->SAIR->click();
    QTRY_VERIFY(!app::janela<FrmCadCheque>());
    const db::Result r = c.execute("select PORTADOR, EMITENTE, CD_CLIENTE from CHEQUE order by NUM_CHEQUE");
    QCOMPARE(r.rowCount(), 2);
    QCOMPARE(r.value(0, "CD_CLIENTE").toInt(), 902);
    QCOMPARE(r.value(0, "PORTADOR").toString(), QString("MARIA DAS DORES"));
    QVERIFY(r.value(1, "CD_CLIENTE").isNull());
    QCOMPARE(r.value(1, "PORTADOR").toString(), QString("MARIA DAS DORE"));
    QCOMPARE(r.value(1, "EMITENTE").toString(), QString("MARIA DAS DORES"));
}

void TestCadastroCheque::deletionAndTotal()
{
    Ambiente amb;
    db::Connection &c = amb.conexao();
    prepara(c);
    guarda(c, "555", 1, "DO PAGAMENTO", kPagamento);
    Mensagens m;
    QVERIFY(paraPagamento([&](FrmCadCheque *w) {
        digita(w, "111:1", "1000");
        QCOMPARE(w->lb_Total->text(), QString("1.010,00"));
        // No keeps it; Yes takes the payment's stored cheque out
        QVERIFY(w->Tb_Cheque->locate("NUM_CHEQUE", 1) && w->Tb_Cheque->text("CONTA") == "555");
        m.responde({QMessageBox::No, QMessageBox::Yes});
        w->APAGAR_ESTE_CHEQUE->trigger();
        QCOMPARE(w->Tb_Cheque->recordCount(), 2);
        w->APAGAR_ESTE_CHEQUE->trigger();
        QCOMPARE(w->lb_Total->text(), QString("1.000,00"));
        QCOMPARE(guardados(c).size(), 1); // written when the dialog closes
        w->SAIR->click();
    }));
    QCOMPARE(m.textos(), QStringList(2, "Deseja apagar o cheque selecionado?"));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    QCOMPARE(guardados(c), QStringList({"111 1 77"}));
    // an empty list has nothing to delete
    m.limpa();
    FrmCadCheque *w = doMenu(amb);
    w->APAGAR_ESTE_CHEQUE->trigger();
    QCOMPARE(m.textos(), QStringList({"Banco de dados vazio!"}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    w->SAIR->click();
}

// A date that does not exist is no cheque without a date: GRAVAR says so,
// records nothing and leaves the cursor in the box; the date put right,
// the cheque is stored with it.
void TestCadastroCheque::impossibleDateIsNoDate()
{
    Ambiente amb;
    FrmCadCheque *w = doMenu(amb);
    QVERIFY(w);
    w->EDIT_EMITENTE->setText("JOSE DA SILVA");
    w->EDIT_VENCIMENTO->setTexto("31/02/2026");
    {
        Mensagens m;
        digita(w, "111:10");
        QCOMPARE(m.textos(), QStringList{"'31/02/2026' não é uma data válida."});
    }
    QCOMPARE(w->Tb_Cheque->recordCount(), 0);
    QTRY_VERIFY(w->EDIT_VENCIMENTO->editor()->hasFocus());
    w->EDIT_VENCIMENTO->setTexto("28/02/2026");
    Mensagens m;
    w->GRAVAR->click();
    w->SAIR->click();
    QCOMPARE(m.textos(), QStringList());
    QCOMPARE(amb.conexao().execute("select DT_VENCIMENTO from CHEQUE").value("DT_VENCIMENTO").toDate(),
             QDate(2026, 2, 28));
}

QTEST_MAIN(TestCadastroCheque)
#include "test_cadastro_cheque.moc"
