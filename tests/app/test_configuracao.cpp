// The general configuration: the single row in editing while the window is
// open, prices typed with either key, the three lookups, the one required
// field, the first save on an empty table, a refused save that keeps what
// was typed, and the milk price the supplier registry reads afterwards.

#include "app/camposdb.h"
#include "app/frmcadconfiguracao.h"
#include "app/frmprincipal.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "support/gui.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using app::FrmCadconfiguracao;
using testsupport::Ambiente;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

// The window is opened through the main menu item, the way a user opens it. janela then returns
// it, and gives null once no such window is open.
FrmCadconfiguracao *abre(Ambiente &amb)
{
    amb.menu("Preco_de_Leite");
    return app::janela<FrmCadconfiguracao>();
}

// Replaces what a price field shows by what the user types.
void redigita(QLineEdit *campo, const QString &texto)
{
    campo->setFocus();
    campo->selectAll();
    // Backspace on the selection empties the field, so an empty text leaves it blank.
    tecla(campo, Qt::Key_Backspace);
    digita(campo, texto);
}

db::Result configuracao(Ambiente &amb)
{
    // Rows are read through another connection, as another workstation would read them.
    return amb.outraConexao()->execute("select * from CONFIGURACAO order by CD_CONFIGURACAO");
}

// textoDe gives "null" for an invalid or null value. A Decimal comes out with the point and its
// decimals, such as "2.35".
QString textoDe(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return "null";
    if (v.metaType() == QMetaType::fromType<db::Decimal>())
        return v.value<db::Decimal>().toString();
    return v.toString();
}

} // namespace

class TestConfiguracao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWithTheRowInEditing();
    void pricesTypedWithThePointOrTheComma();
    void onlyLeiteBomIsRequired_data();
    void onlyLeiteBomIsRequired();
    void emptyTableFirstSaveCreatesRowOne();
    void lookupsWithTheirTitles();
    void cancelAndTheCloseBoxDiscard();
    void refusedSaveKeepsTheWindowAndTheValues();
    void supplierRegistryReadsThePriceAfterItsMenuItem();
};

void TestConfiguracao::opensWithTheRowInEditing()
{
    Ambiente amb;
    auto *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Configurações Gerais"));
    // On opening, the one configuration row is already in editing, with no action from the user.
    QCOMPARE(w->TB_CONFIGURACAO->state(), db::Dataset::State::Edit);
    QVERIFY(w->TB_PRODUTO->isActive() && w->TB_TIPO->isActive());
    // Stored prices are shown with the comma.
    QCOMPARE(w->EDIT_PRECO_LEITE->text(), QString("2,35"));
    QCOMPARE(w->EDIT_PRECOLEITEACIDO->text(), QString("1,10"));
    QCOMPARE(w->LKP_CDMANTEIGAGR->texto(), QString("3"));
    QCOMPARE(w->LKP_CDCREME->texto(), QString("2"));
    QCOMPARE(w->LKP_CDTIPOMANT->texto(), QString("1"));
    QCOMPARE(w->Bt_Salvar->text(), QString("Salvar"));
    QCOMPARE(w->Bt_Cancelar->text(), QString("Cancelar"));
    // a small window, not maximised
    QCOMPARE(amb.principal().areaJanelas()->subWindowList().size(), 1);
    QVERIFY(!amb.principal().areaJanelas()->subWindowList()[0]->isMaximized());
    // Enter walks the fields
    QVERIFY(w->EDIT_PRECO_LEITE->hasFocus());
    tecla(w, Qt::Key_Return);
    QVERIFY(w->EDIT_PRECOLEITEACIDO->hasFocus());
    tecla(w, Qt::Key_Return);
    // The lookup keeps the focus in a child widget, so the check asks whether it contains the
    // focused widget.
    QVERIFY(w->LKP_CDMANTEIGAGR->isAncestorOf(QApplication::focusWidget()));
    // the menu brings the same window forward, still editing
    amb.menu("Preco_de_Leite");
    QCOMPARE(app::janela<FrmCadconfiguracao>(), w);
    QCOMPARE(w->TB_CONFIGURACAO->state(), db::Dataset::State::Edit);
}

void TestConfiguracao::pricesTypedWithThePointOrTheComma()
{
    Ambiente amb;
    auto *w = abre(amb);
    redigita(w->EDIT_PRECO_LEITE, "1.25");
    QCOMPARE(w->EDIT_PRECO_LEITE->text(), QString("1,25"));
    redigita(w->EDIT_PRECOLEITEACIDO, "0,9");
    // "0,9" stays as typed while the box is open. It is stored as 0.90 and shown as "0,90" when
    // the window is opened again.
    QCOMPARE(w->EDIT_PRECOLEITEACIDO->text(), QString("0,9"));
    Mensagens m;
    w->Bt_Salvar->click();
    QCOMPARE(m.quantas(), 0);
    // A successful save closes the window.
    QTRY_VERIFY(!app::janela<FrmCadconfiguracao>());
    auto r = configuracao(amb);
    QCOMPARE(r.rowCount(), 1);
    QCOMPARE(textoDe(r.value("PRECO_LEITE")), QString("1.25"));
    QCOMPARE(textoDe(r.value("PRECOLEITEACIDO")), QString("0.90"));
    QCOMPARE(textoDe(r.value("CDCREME")), QString("2")); // untouched values stay
    // opened again, it shows what was stored
    w = abre(amb);
    QCOMPARE(w->EDIT_PRECO_LEITE->text(), QString("1,25"));
    QCOMPARE(w->EDIT_PRECOLEITEACIDO->text(), QString("0,90"));
}

void TestConfiguracao::onlyLeiteBomIsRequired_data()
{
    QTest::addColumn<QString>("bom");
    QTest::addColumn<QString>("acido");
    QTest::addColumn<bool>("grava");
    QTest::newRow("both empty") << "" << "" << false;
    QTest::newRow("only acid milk") << "" << "1,5" << false;
    QTest::newRow("only good milk") << "2.4" << "" << true;
}

void TestConfiguracao::onlyLeiteBomIsRequired()
{
    QFETCH(QString, bom);
    QFETCH(QString, acido);
    QFETCH(bool, grava);
    Ambiente amb;
    auto *w = abre(amb);
    redigita(w->EDIT_PRECO_LEITE, bom);
    redigita(w->EDIT_PRECOLEITEACIDO, acido);
    Mensagens m;
    w->Bt_Salvar->click();
    auto r = configuracao(amb);
    if (!grava) {
        // The message text is compared exactly, spelling included.
        QCOMPARE(m.textos(), QStringList({"Preecha Todos os Campos!"}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
        QCOMPARE(app::janela<FrmCadconfiguracao>(), w);
        QCOMPARE(w->TB_CONFIGURACAO->state(), db::Dataset::State::Edit);
        QCOMPARE(w->EDIT_PRECOLEITEACIDO->text(), acido);
        // r was read after the refused save, so it still holds the old price of 2.35.
        QCOMPARE(textoDe(r.value("PRECO_LEITE")), QString("2.35"));
        return;
    }
    QCOMPARE(m.quantas(), 0);
    QTRY_VERIFY(!app::janela<FrmCadconfiguracao>());
    QCOMPARE(textoDe(r.value("PRECO_LEITE")), QString("2.40"));
    // The empty acid-milk price is stored as NULL.
    QCOMPARE(textoDe(r.value("PRECOLEITEACIDO")), QString("null"));
}

void TestConfiguracao::emptyTableFirstSaveCreatesRowOne()
{
    Ambiente amb(false);
    amb.conexao().execute("delete from CONFIGURACAO");
    auto *w = abre(amb);
    // With no row in the table, the window opens in insert mode with empty fields.
    QCOMPARE(w->TB_CONFIGURACAO->state(), db::Dataset::State::Insert);
    QVERIFY(w->EDIT_PRECO_LEITE->text().isEmpty());
    {
        Mensagens m;
        w->Bt_Salvar->click();
        QCOMPARE(m.textos(), QStringList({"Preecha Todos os Campos!"}));
    }
    // The refused save wrote nothing to the table.
    QCOMPARE(configuracao(amb).rowCount(), 0);
    digita(w->EDIT_PRECO_LEITE, "1.25");
    w->Bt_Salvar->click();
    QTRY_VERIFY(!app::janela<FrmCadconfiguracao>());
    auto r = configuracao(amb);
    QCOMPARE(r.rowCount(), 1);
    // The first save on the empty table creates row 1.
    QCOMPARE(r.value("CD_CONFIGURACAO").toInt(), 1);
    QCOMPARE(textoDe(r.value("PRECO_LEITE")), QString("1.25"));
    // Every field left empty on this first save is stored as NULL.
    for (const char *campo : {"PRECOLEITEACIDO", "CDMANTEIGAGR", "CDCREME", "CDTIPOMANT"})
        QCOMPARE(textoDe(r.value(campo)), QString("null"));
    // the next opening edits that row
    w = abre(amb);
    QCOMPARE(w->TB_CONFIGURACAO->state(), db::Dataset::State::Edit);
    QCOMPARE(w->EDIT_PRECO_LEITE->text(), QString("1,25"));
}

void TestConfiguracao::lookupsWithTheirTitles()
{
    Ambiente amb;
    auto *w = abre(amb);
    struct Caso
    {
        app::CampoEscolha *campo;
        QString titulo;
        QString chave;
        int escolhido;
    };
    // Each case holds the lookup, the title its dialog must show, the key column, and the key to
    // choose.
    const QList<Caso> casos = {
        {w->LKP_CDMANTEIGAGR, "Escolha o produto referente a manteiga a granel", "CD_PRODUTO", 6},
        {w->LKP_CDCREME, "Escolha o produto referente ao creme", "CD_PRODUTO", 7},
        {w->LKP_CDTIPOMANT, "Escolha o tipo referente ao tipo manteiga", "CD_TIPO_FABRICADOS", 3},
    };
    for (const Caso &c : casos) {
        QString titulo;
        QStringList colunas;
        testsupport::quandoAbrir<app::DialogoEscolha>([&](app::DialogoEscolha *d) {
            titulo = d->windowTitle();
            auto *modelo = d->grade()->model();
            for (int i = 0; i < modelo->columnCount(); ++i)
                colunas << modelo->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            // The chosen row is located in the dialog's own dataset before accepting, so that
            // row's key becomes the field's text.
            d->grade()->dataset()->locate(c.chave, c.escolhido);
            d->accept();
        });
        c.campo->botao()->click();
        QCOMPARE(titulo, c.titulo);
        // All three dialogs show the same two headers.
        QCOMPARE(colunas, QStringList({"CODIGO", "NOME"}));
        QCOMPARE(c.campo->texto(), QString::number(c.escolhido));
    }
    w->Bt_Salvar->click();
    QTRY_VERIFY(!app::janela<FrmCadconfiguracao>());
    auto r = configuracao(amb);
    QCOMPARE(r.value("CDMANTEIGAGR").toInt(), 6);
    QCOMPARE(r.value("CDCREME").toInt(), 7);
    QCOMPARE(r.value("CDTIPOMANT").toInt(), 3);
}

void TestConfiguracao::cancelAndTheCloseBoxDiscard()
{
    Ambiente amb;
    // The window is closed once by its Cancel button and once by the frame's close box. Both must
    // discard the typing.
    for (bool pelaMoldura : {false, true}) {
        auto *w = abre(amb);
        QVERIFY(w);
        redigita(w->EDIT_PRECO_LEITE, "9,99");
        Mensagens m;
        if (pelaMoldura)
            w->close();
        else
            w->Bt_Cancelar->click();
        QCOMPARE(m.quantas(), 0); // no question
        QTRY_VERIFY(!app::janela<FrmCadconfiguracao>());
        // The stored price is unchanged.
        QCOMPARE(textoDe(configuracao(amb).value("PRECO_LEITE")), QString("2.35"));
    }
}

void TestConfiguracao::refusedSaveKeepsTheWindowAndTheValues()
{
    Ambiente amb(false);
    amb.conexao().execute("delete from CONFIGURACAO");
    auto *w = abre(amb);
    digita(w->EDIT_PRECO_LEITE, "1.25");
    digita(w->EDIT_PRECOLEITEACIDO, "0.75");
    // another workstation creates the row first
    auto outra = amb.outraConexao();
    // Row 1 is created by the other connection while this window still holds its own insert, so
    // this save collides with it.
    outra->execute("insert into CONFIGURACAO (CD_CONFIGURACAO, PRECO_LEITE) values (1, 3)");
    {
        Mensagens m;
        w->Bt_Salvar->click();
        // The save is refused with the text from textoRelacionamentos, shown as a warning.
        QCOMPARE(m.textos(), QStringList({app::textoRelacionamentos()}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    }
    // still open, still editing, with what was typed
    QCOMPARE(app::janela<FrmCadconfiguracao>(), w);
    QVERIFY(w->TB_CONFIGURACAO->isEditing());
    QCOMPARE(w->EDIT_PRECO_LEITE->text(), QString("1,25"));
    QCOMPARE(w->EDIT_PRECOLEITEACIDO->text(), QString("0,75"));
    // The other connection's price of 3 reads back as 3.00, so that row is the one that stays
    // stored.
    QCOMPARE(textoDe(configuracao(amb).value("PRECO_LEITE")), QString("3.00"));
    // once the obstacle is gone, saving again stores the values typed
    outra->execute("delete from CONFIGURACAO");
    Mensagens m;
    w->Bt_Salvar->click();
    QCOMPARE(m.quantas(), 0);
    QTRY_VERIFY(!app::janela<FrmCadconfiguracao>());
    auto r = configuracao(amb);
    QCOMPARE(r.rowCount(), 1);
    QCOMPARE(r.value("CD_CONFIGURACAO").toInt(), 1);
    QCOMPARE(textoDe(r.value("PRECO_LEITE")), QString("1.25"));
    QCOMPARE(textoDe(r.value("PRECOLEITEACIDO")), QString("0.75"));
}

void TestConfiguracao::supplierRegistryReadsThePriceAfterItsMenuItem()
{
    Ambiente amb;
    // q_configuracao belongs to the main window. The supplier menu item reads into it, which is
    // why the check comes after that item.
    db::Dataset *q = amb.principal().q_configuracao;
    QCOMPARE(q->decimal("PRECO_LEITE").toString(), QString("2.35"));
    for (const QString &preco : {QString("3.1"), QString("2,9")}) {
        auto *w = abre(amb);
        // The price is given once with the point and once with the comma.
        redigita(w->EDIT_PRECO_LEITE, preco);
        w->Bt_Salvar->click();
        QTRY_VERIFY(!app::janela<FrmCadconfiguracao>());
        amb.menu("Cadastros_de_Fornecedores");
        // DecimalDoTexto with two decimals reads "3.1" as 3.10 and "2,9" as 2.90.
        QCOMPARE(q->decimal("PRECO_LEITE"), app::DecimalDoTexto(preco, 2));
        QCOMPARE(q->value("CD_CONFIGURACAO").toInt(), 1);
    }
    // The acid-milk price was never touched and keeps its 1.10.
    QCOMPARE(textoDe(q->value("PRECOLEITEACIDO")), QString("1.10"));
}

QTEST_MAIN(TestConfiguracao)
#include "test_configuracao.moc"
