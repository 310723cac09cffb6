// The input widgets every window uses, alone and tied to a dataset.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/janela.h"
#include "db/dataset.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QClipboard>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using testsupport::digita;

// A window with one field of each kind over a dataset, and a chooser.
class JanelaCampos : public app::Janela
{
    Q_OBJECT

public:
    explicit JanelaCampos(db::Connection *c)
    {
        // ds takes every FORNECEDOR row ordered by code, so the row the fields show on opening is
        // the lowest code; the tests that post read CD_FORNECEDOR = 1 back as that same row.
        ds = new db::Dataset(c, "SELECT * FROM FORNECEDOR ORDER BY CD_FORNECEDOR", this);
        // lista is ordered by NOME, so a prefix typed in the chooser's search lands on the first
        // name that alphabetically starts with it.
        lista = new db::Dataset(c, "SELECT CD_PRODUTO, NOME FROM PRODUTO ORDER BY NOME", this);
        auto *l = new QVBoxLayout(this);
        nome = new app::EditTexto(this);
        preco = new app::EditDecimal(this);
        cadastro = new app::EditData(this);
        // This box is built from a mask string. The other documents test builds it from a
        // db::Document kind instead.
        cpf = new app::EditMascara("999.999.999-99;_", this);
        ativo = new app::CaixaSN("ATIVO", this);
        // debito is a plain label. It only displays the tied column through the format given to
        // liga, and the post in tiedFieldsShowAndWriteTheRow shows it never writes back.
        debito = new QLabel(this);
        escolha = new app::CampoEscolha(this);
        // The arguments are the key column, the dialog's title, and the pairs of field and header
        // for the chooser's grid. chooserKeepsItsKeys checks the title text exactly.
        escolha->setLista(lista, "CD_PRODUTO", "Escolha o produto", {{"CD_PRODUTO", "CODIGO"}, {"NOME", "NOME"}});
        // Widgets are created and laid out in the same order. The Enter test relies on nome, preco
        // and cadastro coming first and escolha last, so reordering this list changes what that
        // test sees.
        for (QWidget *w : std::initializer_list<QWidget *>{nome, preco, cadastro, cpf, ativo, debito, escolha})
            l->addWidget(w);
        // Every tie is made before ds is opened, so the first row reaches all fields once the
        // window is shown.
        app::liga(nome, ds, "NOME");
        app::liga(preco, ds, "PRECO");
        app::liga(cadastro, ds, "DT_CADASTRO");
        app::liga(cpf, ds, "CPF");
        app::liga(ativo, ds, "ATIVO");
        // The label's format groups thousands with a point and uses a comma for decimals.
        // Decimal(123456, 2) is therefore shown as "1.234,56".
        app::liga(debito, ds, "TOTAL_DEBITO", "#,##0.00");
        ds->open();
        lista->open();
    }
    db::Dataset *ds, *lista;
    app::EditTexto *nome;
    app::EditDecimal *preco;
    app::EditData *cadastro;
    app::EditMascara *cpf;
    app::CaixaSN *ativo;
    QLabel *debito;
    app::CampoEscolha *escolha;
    // teclasVistas counts the keys that reach this window's FormKeyDown. chooserKeepsItsKeys
    // compares it before and after typing in the dialog.
    int teclasVistas = 0;

    // The key is counted and then handed to the base class, so whatever the window normally does
    // with it is unchanged.
    bool FormKeyDown(QKeyEvent *e) override
    {
        ++teclasVistas;
        return Janela::FormKeyDown(e);
    }
};

// QtTest runs these private slots in the order they are declared. Each slot ending in _data
// supplies the rows for the slot of the same name without the suffix.
class TestCampos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textIsUpperCaseWhileTyping();
    void decimalTakesPointAsComma();
    void dateReadsTwoDigitYears_data();
    void dateReadsTwoDigitYears();
    void impossibleDateRefusedOnLeaving_data();
    void impossibleDateRefusedOnLeaving();
    void tiedFieldsShowAndWriteTheRow();
    void enterMovesToTheNextFieldAndAround();
    void chooserKeepsItsKeys();
    void gridCheckBoxAndReadOnlyColumns();
    void decimalEditShowsWhatItStores_data();
    void decimalEditShowsWhatItStores();
    void documentsTakeTheirPunctuation_data();
    void documentsTakeTheirPunctuation();
    void documentsEraseDigitsAndStoreThem();
    void gridShowsDecimalsPunctuationAndNames();
};

void TestCampos::textIsUpperCaseWhileTyping()
{
    app::EditTexto e;
    // "ß" becomes the two letters "SS" and the digit is kept, so the 20 typed characters give 21.
    digita(&e, "joão da conceição ß1");
    QCOMPARE(e.text(), QString("JOÃO DA CONCEIÇÃO SS1"));
    app::EditTexto livre;
    // With upper-casing turned off, the box keeps the case exactly as typed.
    livre.setMaiusculas(false);
    digita(&livre, "Senha");
    QCOMPARE(livre.text(), QString("Senha"));
}

void TestCampos::decimalTakesPointAsComma()
{
    app::EditDecimal e;
    // The point is shown as the comma and the letter x is dropped. valor() is then Decimal(125,
    // 2), that is 1.25.
    digita(&e, "1.25x");
    QCOMPARE(e.text(), QString("1,25"));
    QCOMPARE(*e.valor(), db::Decimal(125, 2));
    e.clear();
    digita(&e, "12.5.3"); // a second separator is not taken
    // The second point is refused, but the 3 after it still goes in, giving 12,53.
    QCOMPARE(e.text(), QString("12,53"));
    // setText bypasses typing. In "1.234,5" the point is read as a thousands point, so both
    // readings give Decimal(123450, 2), that is 1234.50.
    e.setText("1.234,5");
    QCOMPARE(*e.valor(), db::Decimal(123450, 2));
    QCOMPARE(*e.valorConferido(), db::Decimal(123450, 2));
    e.clear();
    // An empty box gives an empty optional from both readings, and the strict one raises no error.
    QVERIFY(!e.valor());
    QVERIFY(!e.valorConferido());
    // what is no number: 0 for the lenient reading, an error for the strict one
    e.setText("1,2-3");
    QCOMPARE(*e.valor(), db::Decimal(0, 2));
    try {
        (void)e.valorConferido();
        QFAIL("no error for a text that is no number");
    } catch (const db::Error &erro) {
        // The error message quotes the text that was refused.
        QCOMPARE(erro.message(), QString("'1,2-3' não é um valor numérico válido"));
    }
}

void TestCampos::dateReadsTwoDigitYears_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("data");
    // Two-digit years pivot between 49 and 50: 00 to 49 fall in the 2000s and 50 to 99 fall in the
    // 1900s.
    QTest::newRow("49 is 2049") << "31/12/49" << QDate(2049, 12, 31);
    QTest::newRow("50 is 1950") << "01/01/50" << QDate(1950, 1, 1);
    QTest::newRow("four digits") << "15/03/2026" << QDate(2026, 3, 15);
    // Six digits with no slashes are read as day, month and two-digit year, so 150326 is 15 March
    // 2026.
    QTest::newRow("digits only") << "150326" << QDate(2026, 3, 15);
    QTest::newRow("empty") << "" << QDate();
    // A day the month does not have gives a null QDate, not a date rolled over into the next
    // month.
    QTest::newRow("impossible day") << "31/02/26" << QDate();
    // Years 1900 and 2100 are both accepted. The two rows after these show that 1899 and 2101 are
    // refused.
    QTest::newRow("first year") << "01/01/1900" << QDate(1900, 1, 1);
    QTest::newRow("last year") << "31/12/2100" << QDate(2100, 12, 31);
    QTest::newRow("before 1900") << "31/12/1899" << QDate();
    QTest::newRow("after 2100") << "01/01/2101" << QDate();
}

// A text in a date box that is no date is refused when the box is left
// (Tab, Enter, a click elsewhere): one message, the focus kept in the box,
// until it holds a date or nothing.
void TestCampos::impossibleDateRefusedOnLeaving_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("31 February") << "31/02/2026";
    QTest::newRow("zeros") << "00/00/0000";
    QTest::newRow("a word") << "AMANHA";
    // Years 0001 and 9999 are outside 1900 to 2100, so they are refused just like an impossible
    // day.
    QTest::newRow("year 0001") << "01/01/0001";
    QTest::newRow("year 9999") << "31/12/9999";
}

void TestCampos::impossibleDateRefusedOnLeaving()
{
    QFETCH(QString, texto);
    app::Janela w;
    auto *l = new QVBoxLayout(&w);
    auto *data = new app::EditData(&w);
    auto *outro = new app::EditTexto(&w);
    l->addWidget(data);
    l->addWidget(outro);
    w.show();
    // Focus only moves inside an active window, so the test waits for activation before setting
    // any focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    data->setFocus();
    // Focus arrives through events, so QTRY polls for it. EditData keeps its focus in the inner
    // editor.
    QTRY_VERIFY(data->editor()->hasFocus());
    // The message recorder is created only now, so its count covers only what happens after this
    // point.
    testsupport::Mensagens m;
    digita(data->editor(), texto);
    // The focus change uses the Tab reason, so it stands for the user leaving the box with Tab.
    outro->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(m.quantas(), 1);
    QCOMPARE(m.ultimo(), "'" + texto + "' não é uma data válida.");
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    // The refusal puts the focus back in the date editor.
    QTRY_VERIFY(data->editor()->hasFocus());
    QVERIFY(!data->confere());
    // Calling confere() on the bad text shows the message a second time and returns false, so the
    // count becomes 2.
    QCOMPARE(m.quantas(), 2);
    // a date, or nothing, may leave
    for (const QString &bom : {QString("28/02/2026"), QString()}) {
        data->editor()->setText(bom);
        outro->setFocus(Qt::TabFocusReason);
        // The short wait lets the focus events run. A date, or an empty box, leaves without
        // raising the count above 2.
        QTest::qWait(20);
        QVERIFY(outro->hasFocus());
        QCOMPARE(m.quantas(), 2);
        QVERIFY(data->confere());
        // Focus is put back in the date box so the next value in the loop is tested leaving it
        // too.
        data->setFocus();
    }
}

void TestCampos::dateReadsTwoDigitYears()
{
    QFETCH(QString, texto);
    QFETCH(QDate, data);
    app::EditData e;
    e.setTexto(texto);
    QCOMPARE(e.data(), data);
    // vazia() is true only for an empty text. An impossible date gives a null data() but does not
    // count as empty.
    QCOMPARE(e.vazia(), texto.isEmpty());
}

void TestCampos::tiedFieldsShowAndWriteTheRow()
{
    testsupport::Ambiente amb;
    JanelaCampos w(&amb.conexao());
    w.show();
    // QTRY waits until the first row has reached the fields.
    QTRY_COMPARE(w.nome->text(), QString("JOSE APARECIDO DA SILVA"));
    QCOMPARE(w.preco->text(), QString("2,40"));
    QCOMPARE(w.cadastro->data(), QDate(2026, 1, 5));
    QCOMPARE(w.cpf->digitos(), QString("12345678909"));
    QVERIFY(w.ativo->isChecked());
    // The row is put in editing before the fields are changed, so what is typed goes into the row.
    w.ds->edit();
    w.nome->selectAll();
    // selectAll makes the typed word replace the name. "josé" is upper-cased, so the row stores
    // "JOSÉ".
    digita(w.nome, "josé");
    w.preco->clear();
    digita(w.preco, "2.6");
    // After setTexto, the test emits dataAlterada itself so the tie carries the new date into the
    // row.
    w.cadastro->setTexto("02/02/26");
    emit w.cadastro->dataAlterada();
    w.cpf->setText("");
    // The box is emptied and the cursor put at the start, so the eleven typed digits fill the mask
    // from its first position.
    w.cpf->setCursorPosition(0);
    digita(w.cpf, "98765432100");
    // ATIVO was checked, so the click unchecks it and the row stores "N".
    w.ativo->click();
    // The value is set on the dataset directly, and the tied label follows it.
    w.ds->setValue("TOTAL_DEBITO", db::Decimal(123456, 2).toVariant());
    QCOMPARE(w.debito->text(), QString("1.234,56"));
    w.ds->post(); // the label shows the value and never writes its text back
    // applyUpdates sends the posted row to the database. The SQL query below then reads it back
    // through the connection.
    w.ds->applyUpdates();
    const auto r = amb.conexao().execute(
        "select NOME, PRECO, DT_CADASTRO, CPF, ATIVO, TOTAL_DEBITO from FORNECEDOR where CD_FORNECEDOR = 1");
    QCOMPARE(r.value("NOME").toString(), QString("JOSÉ"));
    QCOMPARE(r.value("PRECO").value<db::Decimal>(), db::Decimal(260, 2));
    QCOMPARE(r.value("DT_CADASTRO").toDate(), QDate(2026, 2, 2));
    QCOMPARE(r.value("CPF").toString(), QString("98765432100"));
    QCOMPARE(r.value("ATIVO").toString(), QString("N"));
    QCOMPARE(r.value("TOTAL_DEBITO").value<db::Decimal>(), db::Decimal(123456, 2));
    // the text limit follows the column's width
    QCOMPARE(w.nome->maxLength(), 60);
}

void TestCampos::enterMovesToTheNextFieldAndAround()
{
    testsupport::Ambiente amb;
    JanelaCampos w(&amb.conexao());
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.nome->setFocus();
    // The key is sent to the window, not to the field, so the window's own handling moves the
    // focus.
    testsupport::tecla(&w, Qt::Key_Return);
    QVERIFY(w.preco->hasFocus());
    testsupport::tecla(&w, Qt::Key_Return);
    QVERIFY(w.cadastro->editor()->hasFocus());
    w.escolha->setFocus();
    // escolha was created last, so Enter from it wraps around to nome.
    testsupport::tecla(&w, Qt::Key_Return);
    QVERIFY(w.nome->hasFocus()); // around to the first
}

void TestCampos::chooserKeepsItsKeys()
{
    testsupport::Ambiente amb;
    JanelaCampos w(&amb.conexao());
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.ds->edit();
    // Both counts start at -1. A value of 0 or more afterwards proves the callback actually ran.
    int vistasAntes = -1, vistasDepois = -1;
    QString titulo;
    // quandoAbrir registers the callback that handles the dialog when it appears. escolhe() opens
    // that dialog and returns true here because the callback accepts it.
    testsupport::quandoAbrir<app::DialogoEscolha>([&](app::DialogoEscolha *d) {
        titulo = d->windowTitle();
        vistasAntes = w.teclasVistas;
        digita(d->busca(), "queijo m");
        // F4 is pressed in the search box as well, and it must also stay with the dialog.
        QTest::keyClick(d->busca(), Qt::Key_F4);
        vistasDepois = w.teclasVistas;
        d->accept();
    });
    QVERIFY(w.escolha->escolhe());
    QCOMPARE(titulo, QString("Escolha o produto"));
    // keys typed in the chooser are the chooser's, not the window's
    QVERIFY(vistasAntes >= 0);
    QCOMPARE(vistasDepois, vistasAntes);
    QCOMPARE(w.escolha->chave().toInt(), 6); // QUEIJO MINAS FRESCAL: the first name with the prefix
}

void TestCampos::gridCheckBoxAndReadOnlyColumns()
{
    testsupport::Ambiente amb;
    db::Dataset ds(&amb.conexao(), "SELECT * FROM CONTA ORDER BY CD_CONTA");
    // The DESCRICAO column is left as it comes, and the flags check below confirms it is not
    // editable.
    auto leitura = db::DatasetModel::Column("DESCRICAO", "NOME");
    auto valor = db::DatasetModel::Column::formatted("SALDO", "SALDO", "#,##0.00");
    // readOnly is cleared so the SALDO cell can be edited later in this test.
    valor.readOnly = false;
    ds.model()->setColumns({leitura, db::DatasetModel::Column::check("SAIREL", "SAI", true), valor});
    app::GradeDados g;
    g.setDataset(&ds);
    ds.open();
    g.show();
    // CONTA holds six rows in the test data.
    QCOMPARE(g.model()->rowCount(), 6);
    QVERIFY(!(g.model()->flags(g.model()->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(g.model()->flags(g.model()->index(0, 1)) & Qt::ItemIsUserCheckable);
    // the grid and the dataset follow each other
    g.setCurrentIndex(g.model()->index(3, 0));
    QCOMPARE(ds.recNo(), 3);
    ds.first();
    QCOMPARE(g.currentIndex().row(), 0);
    // ticking a check box and typing an amount with the comma alter the row
    QVERIFY(g.model()->setData(g.model()->index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    g.setCurrentIndex(g.model()->index(0, 2));
    g.edit(g.currentIndex());
    // The cell editor may not hold the focus yet, so the test falls back to searching the grid's
    // children for an EditDecimal.
    auto *editor = qobject_cast<app::EditDecimal *>(QApplication::focusWidget());
    if (!editor)
        editor = g.findChild<app::EditDecimal *>();
    QVERIFY(editor);
    editor->clear();
    // The point is typed as the comma here too, so "1234.5" is stored as 1234.50.
    digita(editor, "1234.5");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid hands the cell over queued
    QCOMPARE(ds.decimal("SALDO"), db::Decimal(123450, 2));
    QCOMPARE(ds.text("SAIREL"), QString("N"));
    // The cell displays the stored value through the column's "#,##0.00" format.
    QCOMPARE(g.model()->data(g.model()->index(0, 2), Qt::DisplayRole).toString(), QString("1.234,50"));
    ds.post();
    ds.applyUpdates();
    QCOMPARE(amb.conexao().execute("select SAIREL from CONTA where CD_CONTA = 1").value("SAIREL").toString(), QString("N"));
}

void TestCampos::decimalEditShowsWhatItStores_data()
{
    QTest::addColumn<QString>("tabela");  // FORNECEDOR.PRECO (2 decimals) or PRODUTO.PRECO_VENDA (3)
    QTest::addColumn<QString>("teclas");  // typed key by key
    QTest::addColumn<QString>("colado");  // then pasted, when any
    QTest::addColumn<QString>("texto");   // shown once the box is left
    QTest::addColumn<QString>("valor");   // stored, empty for NULL
    QTest::addColumn<int>("mensagens");   // "beyond the range" messages

    const QString f = "FORNECEDOR", p = "PRODUTO";
    QTest::newRow("1.234,5: a thousands point and the comma") << f << "1.234,5" << "" << "1.234,5" << "1234.50" << 0;
    // Three digits after a single point make it a thousands point, so 1.234 is stored as 1234, not
    // as 1.234.
    QTest::newRow("1.234: the third digit makes the point a thousands point")
        << f << "1.234" << "" << "1.234" << "1234.00" << 0;
    QTest::newRow("1.234,5 on three decimals") << p << "1.234,5" << "" << "1.234,5" << "1234.500" << 0;
    // On a two-decimal column a third decimal digit typed is refused, and the box keeps 12,34.
    QTest::newRow("12,345 on two decimals: the third refused") << f << "12,345" << "" << "12,34" << "12.34" << 0;
    QTest::newRow("12,345 on three decimals") << p << "12,345" << "" << "12,345" << "12.345" << 0;
    QTest::newRow("a point is the keypad's comma") << f << "1234.5" << "" << "1234,5" << "1234.50" << 0;
    QTest::newRow("no second separator") << f << "12.5.3" << "" << "12,53" << "12.53" << 0;
    // A trailing comma with no digits yet is kept as shown, and the whole number is stored.
    QTest::newRow("a comma with no decimals yet") << f << "12," << "" << "12," << "12.00" << 0;
    QTest::newRow("millions") << f << "1.234.567,89" << "" << "1.234.567,89" << "1234567.89" << 0;
    QTest::newRow("1e20 typed: letters never enter") << f << "1e20" << "" << "120" << "120.00" << 0;
    // A pasted text that is no number leaves the box empty and the column NULL.
    QTest::newRow("1e20 pasted: no number") << f << "" << "1e20" << "" << "" << 0;
    QTest::newRow("-: a sign alone is no number") << f << "-" << "" << "" << "" << 0;
    QTest::newRow("the sign only in front") << f << "-12,5-" << "" << "-12,5" << "-12.50" << 0;
    // The currency symbol and the blank in a pasted amount are dropped, and its point is read as a
    // thousands point.
    QTest::newRow("pasted with the currency") << f << "" << "R$ 1.234,50" << "1.234,50" << "1234.50" << 0;
    // A pasted amount with more decimals than the column takes is refused whole, unlike typing,
    // which stops at the limit as in the 12,345 row.
    QTest::newRow("pasted with more decimals") << f << "" << "12,345" << "" << "" << 0;
    // Typing stops at thirteen integer digits and shows one message. The largest value allowed is
    // 9.999.999.999.999,99.
    QTest::newRow("typed beyond the range") << f << "99999999999999999" << "" << "9999999999999"
                                            << "9999999999999.00" << 1;
    // A paste beyond the range is refused whole, keeping the 5 typed before it, and shows one
    // message.
    QTest::newRow("pasted beyond the range") << f << "5" << "100000000000000000000" << "5" << "5.00" << 1;
}

void TestCampos::decimalEditShowsWhatItStores()
{
    QFETCH(QString, tabela);
    QFETCH(QString, teclas);
    QFETCH(QString, colado);
    QFETCH(QString, texto);
    QFETCH(QString, valor);
    QFETCH(int, mensagens);
    testsupport::Ambiente amb;
    // PRODUTO row 2 is used through PRECO_VENDA, which has three decimals. FORNECEDOR row 1 is
    // used through PRECO, which has two.
    const bool produto = tabela == "PRODUTO";
    const QString campo = produto ? "PRECO_VENDA" : "PRECO";
    db::Dataset ds(&amb.conexao(), produto ? "SELECT * FROM PRODUTO WHERE CD_PRODUTO = 2"
                                           : "SELECT * FROM FORNECEDOR WHERE CD_FORNECEDOR = 1");
    app::Janela w;
    auto *l = new QVBoxLayout(&w);
    auto *e = new app::EditDecimal(&w);
    auto *outro = new QLineEdit(&w);
    l->addWidget(e);
    l->addWidget(outro);
    app::liga(e, &ds, campo);
    ds.open();
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The number of decimals comes from the tied column, which QTRY waits for once the dataset is
    // open.
    QTRY_COMPARE(e->decimais(), produto ? 3 : 2); // the column's
    ds.edit();
    e->setFocus();
    e->selectAll();
    // Deleting the selected text sets the column to NULL before any input, so every row of data
    // starts from an empty field.
    QTest::keyClick(e, Qt::Key_Delete);
    QVERIFY(ds.value(campo).isNull());

    // The recorder starts after the clearing, so it counts only the messages caused by the row's
    // input.
    testsupport::Mensagens m;
    digita(e, teclas);
    if (!colado.isEmpty()) {
        QGuiApplication::clipboard()->setText(colado);
        // The clipboard text is pasted with Ctrl+V, going through the box's paste handling.
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    }
    outro->setFocus(Qt::TabFocusReason); // leaving the box
    QTest::qWait(20);
    QCOMPARE(e->text(), texto);
    const QVariant guardado = ds.value(campo);
    if (valor.isEmpty())
        QVERIFY2(guardado.isNull(), qPrintable(guardado.toString()));
    else
        QCOMPARE(db::Decimal::fromVariant(guardado, produto ? 3 : 2), *db::Decimal::parse(valor));
    // what is shown is what is stored
    QCOMPARE(e->valor().has_value(), !valor.isEmpty());
    if (e->valor())
        QCOMPARE(*e->valor(), db::Decimal::fromVariant(guardado, produto ? 3 : 2));
    // QTRY allows time for a message that may still be arriving.
    QTRY_COMPARE(m.quantas(), mensagens);
    if (mensagens) {
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
        // This is the warning text expected for a two-decimal column.
        QCOMPARE(m.ultimo(), QString("Valor acima do limite deste campo.\nO maior valor aceito é "
                                     "9.999.999.999.999,99."));
    }
}

void TestCampos::documentsTakeTheirPunctuation_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<bool>("colada"); // pasted rather than typed
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("digitos");

    // QTest columns hold the document kinds as int. The test casts each back to db::Document.
    const int cnpj = int(db::Document::Cnpj), cpf = int(db::Document::Cpf), cep = int(db::Document::Cep),
              fone = int(db::Document::Telefone);
    QTest::newRow("CNPJ typed with its punctuation")
        << cnpj << "12.345.678/0001-90" << false << "12.345.678/0001-90" << "12345678000190";
    QTest::newRow("CNPJ pasted with its punctuation")
        << cnpj << "12.345.678/0001-90" << true << "12.345.678/0001-90" << "12345678000190";
    QTest::newRow("CPF typed as digits") << cpf << "12345678909" << false << "123.456.789-09" << "12345678909";
    QTest::newRow("CEP pasted") << cep << "37500-000" << true << "37500-000" << "37500000";
    // Letters and blanks are dropped, and only the eight digits fill the CEP.
    QTest::newRow("CEP with letters and blanks") << cep << "37 500-abc000" << false << "37500-000" << "37500000";
    // Ten digits take the landline layout and eleven take the mobile one, with five digits before
    // the hyphen.
    QTest::newRow("landline") << fone << "3534211000" << false << "(35)3421-1000" << "3534211000";
    QTest::newRow("mobile") << fone << "35991234567" << false << "(35)99123-4567" << "35991234567";
    QTest::newRow("mobile pasted as written") << fone << "(35) 99123-4567" << true << "(35)99123-4567"
                                              << "35991234567";
    // A twelfth digit is refused, so the mobile number stays at eleven digits.
    QTest::newRow("a digit past the last") << fone << "359912345678" << false << "(35)99123-4567" << "35991234567";
}

void TestCampos::documentsTakeTheirPunctuation()
{
    QFETCH(int, tipo);
    QFETCH(QString, entrada);
    QFETCH(bool, colada);
    QFETCH(QString, texto);
    QFETCH(QString, digitos);
    app::EditMascara e(static_cast<db::Document>(tipo));
    e.show();
    if (colada) {
        QGuiApplication::clipboard()->setText(entrada);
        QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    } else {
        // The text is entered key by key through digita rather than set as a whole.
        digita(&e, entrada);
    }
    QCOMPARE(e.text(), texto);
    QCOMPARE(e.digitos(), digitos);
}

void TestCampos::documentsEraseDigitsAndStoreThem()
{
    // Backspace goes past the punctuation to the digit before it
    app::EditMascara fone("(99)9999-9999;0;_");
    digita(&fone, "3534211000");
    // Five Backspaces remove five digits: 3534211000 becomes 35342. The hyphen goes without
    // costing one of the keys.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&fone, Qt::Key_Backspace);
    QCOMPARE(fone.text(), QString("(35)342"));
    QCOMPARE(fone.digitos(), QString("35342"));

    // a mobile number reaches the widened column whole
    testsupport::Ambiente amb;
    JanelaCampos w(&amb.conexao());
    // The mask has room for ten digits, yet the eleven-digit mobile typed below must reach the
    // column whole.
    auto *telefone = new app::EditMascara("(99)9999-9999;0;_", &w);
    // ds is already open, so QTRY waits for the tie to show the row's telephone.
    app::liga(telefone, w.ds, "TELEFONE");
    w.show();
    QTRY_COMPARE(telefone->text(), QString("(35)3421-1000"));
    w.ds->edit();
    telefone->selectAll();
    // Delete on the selection empties the box, so the digits fill it from the start.
    QTest::keyClick(telefone, Qt::Key_Delete);
    digita(telefone, "35991234567");
    w.ds->post();
    w.ds->applyUpdates();
    QCOMPARE(amb.conexao().execute("select TELEFONE from FORNECEDOR where CD_FORNECEDOR = 1").value("TELEFONE").toString(),
             QString("35991234567"));
}

void TestCampos::gridShowsDecimalsPunctuationAndNames()
{
    testsupport::Ambiente amb;
    auto &c = amb.conexao();
    // Client 2 gets an eleven-digit telephone so the grid's mobile layout can be checked.
    c.execute("update CLIENTE set TELEFONE = '35991234567' where CD_CLIENTE = 2");
    c.execute("update EMPRESA set FONE = '(35) 3421-99' where CDEMPRESA = 1"); // free text of old
    // The helper reads one cell through the model, finding the column by its field name and using
    // the role asked for, which defaults to the display role.
    auto mostra = [](db::Dataset &ds, int linha, const QString &campo, int papel = Qt::DisplayRole) {
        return ds.model()->data(ds.model()->index(linha, ds.model()->columnOf(campo)), papel);
    };
    // Numeric cells are expected to be right-aligned and vertically centred.
    const int direita = int(Qt::AlignRight | Qt::AlignVCenter);

    db::Dataset fornecedor(&c, "SELECT CD_FORNECEDOR, PRECO, TOTAL_DEBITO, TELEFONE, CPF FROM FORNECEDOR "
                               "WHERE CD_FORNECEDOR = 1");
    fornecedor.open();
    QCOMPARE(mostra(fornecedor, 0, "CD_FORNECEDOR").toString(), QString("1"));
    // With no format of its own, a decimal is shown with the column's decimals and the comma.
    QCOMPARE(mostra(fornecedor, 0, "PRECO").toString(), QString("2,40"));
    QCOMPARE(mostra(fornecedor, 0, "PRECO", Qt::TextAlignmentRole).toInt(), direita);
    QCOMPARE(mostra(fornecedor, 0, "TOTAL_DEBITO").toString(), QString("0,00"));
    // A telephone stored as digits is shown with its punctuation. Ten digits give the landline
    // layout.
    QCOMPARE(mostra(fornecedor, 0, "TELEFONE").toString(), QString("(35)3421-1000"));
    QCOMPARE(mostra(fornecedor, 0, "CPF").toString(), QString("123.456.789-09"));

    db::Dataset produto(&c, "SELECT PRECO_VENDA, PESO, ESTOQUE_ATUAL, CATEGORIA FROM PRODUTO WHERE CD_PRODUTO = 3");
    produto.open();
    QCOMPARE(mostra(produto, 0, "PRECO_VENDA").toString(), QString("28,000")); // the column's three decimals
    QCOMPARE(mostra(produto, 0, "PRECO_VENDA", Qt::TextAlignmentRole).toInt(), direita);
    QCOMPARE(mostra(produto, 0, "ESTOQUE_ATUAL").toString(), QString("0,00"));
    // setColumns replaces the model's columns. A named column shows the stored code followed by
    // its name from the table given.
    produto.model()->setColumns({db::DatasetModel::Column::named("CATEGORIA", "CATEGORIA", {{"P", "PRIMÁRIO"}}),
                                 db::DatasetModel::Column::formatted("PRECO_VENDA", "PREÇO", ",0.###")});
    QCOMPARE(mostra(produto, 0, "CATEGORIA").toString(), QString("P - PRIMÁRIO"));
    QCOMPARE(mostra(produto, 0, "PRECO_VENDA").toString(), QString("28")); // a format of its own wins

    db::Dataset cliente(&c, "SELECT CEP, CPF_CGC, TELEFONE FROM CLIENTE ORDER BY CD_CLIENTE");
    cliente.open();
    QCOMPARE(mostra(cliente, 0, "CEP").toString(), QString("37500-000"));
    // CPF_CGC is shown by its number of digits. Row 0 takes the CNPJ layout and row 2 the CPF
    // layout.
    QCOMPARE(mostra(cliente, 0, "CPF_CGC").toString(), QString("04.252.011/0001-10"));
    QCOMPARE(mostra(cliente, 2, "CPF_CGC").toString(), QString("529.982.247-25"));
    QCOMPARE(mostra(cliente, 1, "TELEFONE").toString(), QString("(35)99123-4567"));

    db::Dataset empresa(&c, "SELECT CNPJ, FONE FROM EMPRESA");
    empresa.open();
    QCOMPARE(mostra(empresa, 0, "CNPJ").toString(), QString("11.222.333/0001-81"));
    QCOMPARE(mostra(empresa, 0, "FONE").toString(), QString("(35) 3421-99")); // as it was typed
}

// QTEST_MAIN supplies the main function that creates the application object and runs every slot of
// TestCampos.
QTEST_MAIN(TestCampos)
#include "test_campos.moc"
