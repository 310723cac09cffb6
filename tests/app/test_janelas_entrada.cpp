// What every day-entry window (milk, cream, purchases of products) does
// the same way, written once and run over each of them with its own texts:
// a day without entries, the two questions before a deletion, and entries
// a payment sheet settled, which are neither altered nor deleted.

#include "app/janelaentrada.h"
#include "production/compras.h"
#include "production/compras_comum.h"
#include "production/entrada_creme.h"
#include "production/janela_compras.h"
#include "suppliers/entrada_leite.h"
#include "suppliers/frmentleite.h"
#include "support/gui.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>

using Modo = app::JanelaEntrada::Modo;
using production::FrmEntProduto;
using production::FrmEntradaProdutos;
using suppliers::FrmEntLeite;
using testsupport::Ambiente;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

const QString kDeletar = QStringLiteral("Deseja realmente deletar esta Entrada?");

// What the database holds for today when the window opens.
enum class Dia {
    Vazio,
    DuasEntradas, // two entries and the stock they make
    PrimeiraPaga, // the same, the first settled by a payment sheet
};

// A day-entry window as these tests drive it.
struct JanelaDoDia
{
    const char *nome;
    // Stores the day's entries and opens the window on today.
    std::function<app::JanelaEntrada *(Ambiente &, Dia)> abre;
    std::function<db::Dataset *(app::JanelaEntrada *)> lista;
    // The second question before a deletion (the stock it lowers).
    QString segundaPergunta;
    // The entries stored, the stock, the totals shown and the rows listed.
    std::function<QString(Ambiente &, app::JanelaEntrada *)> estado;
    QString comDuas;    // as the two entries were stored
    QString semSegunda; // once the second is deleted
    QString semNenhuma; // and the first

    // For the windows whose entries a payment sheet settles (textoPaga not
    // empty): the refusal's text, the current entry altered (a quantity
    // typed), the second entry settled or not ('S', 'N') through the given
    // connection, the list read again, and the states with the first
    // entry settled and with both.
    QString textoPaga = {};
    std::function<void(app::JanelaEntrada *)> alteraQuantidade = {};
    std::function<void(db::Connection &, const char *pago)> pagaSegunda = {};
    std::function<void(app::JanelaEntrada *)> releLista = {};
    QString primeiraPaga = {};
    QString ambasPagas = {};
};

QString pergunta(const char *estoque)
{
    return QStringLiteral("Esta operação Diminuirá a quantidade %1 do estoque \n"
                          "          Deseja realmente deletar esta Entrada?")
        .arg(QLatin1String(estoque));
}

JanelaDoDia leite()
{
    const auto janela = [](app::JanelaEntrada *w) { return static_cast<FrmEntLeite *>(w); };
    JanelaDoDia j{
        "milk",
        [](Ambiente &amb, Dia dia) -> app::JanelaEntrada * {
            if (dia != Dia::Vazio) {
                const QDate hoje = QDate::currentDate();
                leitetest::insereNoBanco(amb, 1, "100", "0", hoje, dia == Dia::PrimeiraPaga ? "S" : "N");
                leitetest::insereNoBanco(amb, 2, "0", "25.5", hoje);
                amb.conexao().execute("update PRODUTO set ESTOQUE_ATUAL = 125.5 where CD_PRODUTO = 1");
            }
            return app::abreJanela<FrmEntLeite>();
        },
        [janela](app::JanelaEntrada *w) { return janela(w)->Q_Entradas; },
        pergunta("de leite"),
        [janela](Ambiente &amb, app::JanelaEntrada *w) {
            return QStringLiteral("%1 | %2 | %3, %4 | %5")
                .arg(leitetest::entradas(amb).join(u' '), leitetest::estoque(amb), janela(w)->lb_TotalBom->text(),
                     janela(w)->lb_TotalAcido->text())
                .arg(janela(w)->Q_Entradas->recordCount());
        },
        "1:100.00/0.00 2:0.00/25.50 | 125.50 | 100 LITROS, 25,5 LITROS | 2",
        "1:100.00/0.00 | 100.00 | 100 LITROS, 0 LITROS | 1",
        " | 0.00 | 0 LITROS, 0 LITROS | 0",
    };
    j.textoPaga = FrmEntLeite::textoPaga();
    j.alteraQuantidade = [janela](app::JanelaEntrada *w) {
        w->Alterar->click();
        janela(w)->Edit_Quantidade->setFocus(Qt::TabFocusReason);
        janela(w)->Edit_Quantidade->selectAll();
        testsupport::digita(janela(w)->Edit_Quantidade, "10");
    };
    j.pagaSegunda = [](db::Connection &c, const char *pago) {
        c.execute("update ENTRADA_PRODUTO set PAGO = :P where CD_PRODUTO = 1 and CD_FORNECEDOR = 2",
                  {{"P", QString::fromLatin1(pago)}});
    };
    j.releLista = [](app::JanelaEntrada *w) { w->CancelarClick(); }; // nothing to cancel: read again
    j.primeiraPaga = j.comDuas;
    j.ambasPagas = j.comDuas;
    return j;
}

JanelaDoDia creme()
{
    const auto janela = [](app::JanelaEntrada *w) { return static_cast<FrmEntProduto *>(w); };
    return {
        "cream",
        [](Ambiente &amb, Dia dia) -> app::JanelaEntrada * {
            if (dia != Dia::Vazio)
                for (const char *valores : {"1, current_date, 120.5", "2, current_date, 100"})
                    amb.conexao().execute(QStringLiteral("insert into ENTRADA_CREME (CD_ENTRADACREME, DTENTRADA, PESO) "
                                                         "values (%1)")
                                              .arg(QLatin1String(valores)));
            app::JanelaEntrada *w = cremetest::abre(amb);
            if (dia != Dia::Vazio)
                amb.conexao().execute("update PRODUTO set ESTOQUE_ATUAL = 220.5 where CD_PRODUTO = :P",
                                      {{"P", cremetest::kCreme}});
            return w;
        },
        [janela](app::JanelaEntrada *w) { return janela(w)->Q_Entradas; },
        pergunta("de CREME"),
        [janela](Ambiente &amb, app::JanelaEntrada *w) {
            return QStringLiteral("%1 | %2 | %3 | %4")
                .arg(cremetest::entradas(amb).join(u' '), cremetest::estoque(amb), janela(w)->lb_Total->text())
                .arg(janela(w)->Q_Entradas->recordCount());
        },
        "0/120.50 0/100.00 | 220.50 | 220,5 KILOS | 2",
        "0/120.50 | 120.50 | 120,5 KILOS | 1",
        " | 0.00 | 0 KILOS | 0",
    };
}

JanelaDoDia compras()
{
    const auto janela = [](app::JanelaEntrada *w) { return static_cast<FrmEntradaProdutos *>(w); };
    JanelaDoDia j{
        "purchases",
        [](Ambiente &amb, Dia dia) -> app::JanelaEntrada * {
            db::Connection &c = amb.conexao();
            comprastest::cadastraProdutos(c);
            if (dia != Dia::Vazio) {
                const QDate hoje = QDate::currentDate();
                comprastest::insereCompra(c, 4, 50, "10", "5", "8", "40", hoje,
                                          dia == Dia::PrimeiraPaga ? "S" : "N");
                comprastest::insereCompra(c, 4, 51, "7", "7", "2", "14", hoje);
                c.execute("update PRODUTO set ESTOQUE_ATUAL = 10 where CD_PRODUTO = 50");
                c.execute("update PRODUTO set ESTOQUE_ATUAL = 7 where CD_PRODUTO = 51");
            }
            return comprastest::abre(amb, 4);
        },
        [janela](app::JanelaEntrada *w) { return janela(w)->Q_Compras; },
        pergunta("do produto"),
        [janela](Ambiente &amb, app::JanelaEntrada *w) {
            return QStringLiteral("%1 | %2 | %3 | %4")
                .arg(comprastest::compras(amb.conexao()).join(u", "), comprastest::estoques(amb.conexao()),
                     janela(w)->lb_Total->text())
                .arg(janela(w)->Q_Compras->recordCount());
        },
        "4 50 10.00 5.00 8.00 40.00 N, 4 51 7.00 7.00 2.00 14.00 N | 50:10.00 51:7.00 52:0.00 53:0.00 | R$ 54,00 | 2",
        "4 50 10.00 5.00 8.00 40.00 N | 50:10.00 51:0.00 52:0.00 53:0.00 | R$ 40,00 | 1",
        " | 50:0.00 51:0.00 52:0.00 53:0.00 | R$ 0,00 | 0",
    };
    j.textoPaga = production::textoPaga();
    j.alteraQuantidade = [janela](app::JanelaEntrada *w) {
        comprastest::naListaDeProdutos(janela(w), [w] { w->Alterar->click(); }, 0);
        janela(w)->Edit_Quantidade->setText("1");
    };
    j.pagaSegunda = [](db::Connection &c, const char *pago) {
        c.execute("update ENTRADA_PRODUTO set PAGO = :P where CD_PRODUTO = 51", {{"P", QString::fromLatin1(pago)}});
    };
    j.releLista = [janela](app::JanelaEntrada *w) { janela(w)->Localizar->click(); };
    j.primeiraPaga =
        "4 50 10.00 5.00 8.00 40.00 S, 4 51 7.00 7.00 2.00 14.00 N | 50:10.00 51:7.00 52:0.00 53:0.00 | R$ 54,00 | 2";
    j.ambasPagas =
        "4 50 10.00 5.00 8.00 40.00 S, 4 51 7.00 7.00 2.00 14.00 S | 50:10.00 51:7.00 52:0.00 53:0.00 | R$ 54,00 | 2";
    return j;
}

const QList<JanelaDoDia> &janelas()
{
    static const QList<JanelaDoDia> todas{leite(), creme(), compras()};
    return todas;
}

// One row for each window (those that settle entries when asked), the
// window's index in the column "janela".
void linhasDasJanelas(bool soAsQuePagam, const std::function<void(const JanelaDoDia &, int)> &linhas)
{
    QTest::addColumn<int>("janela");
    for (int i = 0; i < janelas().size(); ++i)
        if (!soAsQuePagam || !janelas()[i].textoPaga.isEmpty())
            linhas(janelas()[i], i);
}

} // namespace

class TestJanelasEntrada : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyDay_data();
    void emptyDay();
    void deletionAfterBothQuestions_data();
    void deletionAfterBothQuestions();
    void settledEntryRefused_data();
    void settledEntryRefused();
};

void TestJanelasEntrada::emptyDay_data()
{
    linhasDasJanelas(false, [](const JanelaDoDia &j, int i) { QTest::newRow(j.nome) << i; });
}

// Neither deleted nor altered: nothing to stand on, said with a red cross.
void TestJanelasEntrada::emptyDay()
{
    QFETCH(int, janela);
    const JanelaDoDia &j = janelas()[janela];
    Ambiente amb;
    app::JanelaEntrada *w = j.abre(amb, Dia::Vazio);
    QCOMPARE(j.lista(w)->recordCount(), 0);
    QVERIFY(!w->Apagar_Entrada->isEnabled());
    Mensagens m;
    tecla(w, Qt::Key_F6);
    w->Alterar->click();
    QCOMPARE(m.textos(), QStringList({"Não Existe Lançamentos para esta data! ", "Banco de dados vazio!"}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    QCOMPARE(m.vistas()[1].icone, QMessageBox::Critical);
    QCOMPARE(w->modo(), Modo::Navegando);
}

void TestJanelasEntrada::deletionAfterBothQuestions_data()
{
    QTest::addColumn<bool>("pelaLista");
    linhasDasJanelas(false, [](const JanelaDoDia &j, int i) {
        QTest::addRow("%s, F6", j.nome) << false << i;
        QTest::addRow("%s, the list's menu", j.nome) << true << i;
    });
}

// No to the first question, then no to the second: nothing deleted; yes to
// both: the entry goes and the stock it made with it, in one action, and
// the totals under the list follow.
void TestJanelasEntrada::deletionAfterBothQuestions()
{
    QFETCH(int, janela);
    QFETCH(bool, pelaLista);
    const JanelaDoDia &j = janelas()[janela];
    Ambiente amb;
    app::JanelaEntrada *w = j.abre(amb, Dia::DuasEntradas);
    QCOMPARE(j.estado(amb, w), j.comDuas);
    const QStringList perguntas{kDeletar, j.segundaPergunta};
    const QList<QList<QMessageBox::StandardButton>> vezes{
        {QMessageBox::No}, {QMessageBox::Yes, QMessageBox::No}, {QMessageBox::Yes, QMessageBox::Yes}};
    for (const auto &respostas : vezes) {
        j.lista(w)->setRecNo(1);
        Mensagens m;
        for (auto r : respostas)
            m.responde(r);
        if (pelaLista)
            w->Apagar_Entrada->trigger();
        else
            tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos(), perguntas.mid(0, respostas.size()));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
        if (respostas.size() > 1)
            QCOMPARE(m.vistas()[1].icone, QMessageBox::Information);
        const bool apaga = respostas.count(QMessageBox::Yes) == 2;
        QCOMPARE(j.estado(amb, w), apaga ? j.semSegunda : j.comDuas);
        QCOMPARE(w->modo(), Modo::Navegando);
    }
    // the last one too: then there is nothing left to delete
    Mensagens m;
    m.responde({QMessageBox::Yes, QMessageBox::Yes});
    tecla(w, Qt::Key_F6);
    QCOMPARE(j.estado(amb, w), j.semNenhuma);
    tecla(w, Qt::Key_F6);
    QCOMPARE(m.textos(), perguntas + QStringList({"Não Existe Lançamentos para esta data! "}));
}

void TestJanelasEntrada::settledEntryRefused_data()
{
    linhasDasJanelas(true, [](const JanelaDoDia &j, int i) { QTest::newRow(j.nome) << i; });
}

// Settled entries are listed but neither altered nor deleted, also when a
// sheet settled them after the list was read.
void TestJanelasEntrada::settledEntryRefused()
{
    QFETCH(int, janela);
    const JanelaDoDia &j = janelas()[janela];
    Ambiente amb;
    app::JanelaEntrada *w = j.abre(amb, Dia::PrimeiraPaga);
    QCOMPARE(j.estado(amb, w), j.primeiraPaga);
    {
        Mensagens m;
        w->Alterar->click();
        tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos(), QStringList({j.textoPaga, j.textoPaga}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
        QCOMPARE(w->modo(), Modo::Navegando);
    }
    // settled by a sheet posted after the list was read
    j.lista(w)->setRecNo(1);
    j.alteraQuantidade(w);
    j.pagaSegunda(*amb.outraConexao(), "S");
    {
        Mensagens m;
        w->Gravar->click();
        QCOMPARE(m.textos(), QStringList({j.textoPaga}));
    }
    QCOMPARE(w->modo(), Modo::Navegando);
    QCOMPARE(j.estado(amb, w), j.ambasPagas);
    // and its deletion after the questions
    j.pagaSegunda(amb.conexao(), "N");
    j.releLista(w);
    j.lista(w)->setRecNo(1);
    j.pagaSegunda(*amb.outraConexao(), "S");
    {
        Mensagens m;
        m.responde({QMessageBox::Yes, QMessageBox::Yes});
        tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos().last(), j.textoPaga);
    }
    QCOMPARE(j.estado(amb, w), j.ambasPagas);
}

QTEST_MAIN(TestJanelasEntrada)
#include "test_janelas_entrada.moc"
