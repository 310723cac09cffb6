// The company window: one tab over the main window's company dataset, the
// tax number checks in their order, keys of new companies, the logo, and
// closing without taking the company away from the reports.

#include "app/campos.h"
#include "app/frmcadempresa.h"
#include "app/frmprincipal.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using app::FrmCadEmpresa;
using testsupport::Ambiente;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

// A tax number the tests treat as valid and use for every successful recording. The demo company's
// row holds the same digits.
const QString kCnpjValido = "11222333000181";

// Opens the window from the menu, with its fields filled from the company.
FrmCadEmpresa *abre(Ambiente &amb)
{
    amb.menu("Cadastro_de_Empresa");
    auto *w = app::janela<FrmCadEmpresa>();
    // Lets anything queued by opening the window run before the caller inspects its fields.
    QCoreApplication::processEvents();
    return w;
}

// Writes a small bitmap and gives its path and bytes.
QPair<QString, QByteArray> bitmap(const QString &nome, QRgb cor)
{
    // Each call is given a different fill colour, so the two logo files differ byte for byte. The
    // 9 by 5 size lets the test check that the shown picture really came from the file.
    QImage img(9, 5, QImage::Format_RGB32);
    img.fill(cor);
    img.setPixel(0, 0, qRgb(1, 2, 3));
    const QString caminho = testsupport::scratchDir() + "/" + nome;
    if (!img.save(caminho, "BMP"))
        qFatal("cannot write %s", qPrintable(caminho));
    // The bytes are read back from disk, because FOTO must equal the file's exact content, not a
    // re-encoding of the QImage.
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return {caminho, f.readAll()};
}

QByteArray fotoNoBanco(Ambiente &amb, int empresa)
{
    // Goes through a second connection, so a picture chosen but not yet recorded by the window
    // does not show up here.
    return amb.outraConexao()
        ->execute("select FOTO from EMPRESA where CDEMPRESA = :CD", {{"CD", empresa}})
        .value("FOTO")
        .toByteArray();
}

} // namespace

class TestEmpresa : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneTabOverTheMainWindowsCompany();
    void cnpjChecksInOrder_data();
    void cnpjChecksInOrder();
    void keysOfNewCompaniesAndDeletion();
    void logoStoredByteEqualAndDroppedOnCancel();
    void closingWhileEditingAsksAndKeepsTheCompanyOpen();
};

void TestEmpresa::oneTabOverTheMainWindowsCompany()
{
    Ambiente amb;
    auto *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Manutenção da Empresa"));
    // The window has no dataset of its own; it edits the main window's company dataset, the same
    // one the reports read.
    QCOMPARE(w->tb_empresa, amb.principal().tb_empresa);
    QCOMPARE(w->PageControl->count(), 1);
    QCOMPARE(w->PageControl->tabText(0), QString("Cadastro  "));
    QCOMPARE(w->PageControl->currentWidget()->objectName(), QString("TabSheet_Cadastro"));
    // no list, no small bar, no search box
    QVERIFY(!w->Grid_Consulta && !w->Adicionar && !w->Edit_consulta);
    QVERIFY(!w->findChild<QWidget *>("TabSheet_Consulta"));
    QVERIFY(!w->findChild<QWidget *>("DBNavigator_Triagem"));
    QVERIFY(!w->Painel_Dados->isEnabled());
    QVERIFY(!w->Bt_BuscaImagem->isEnabled());
    QCOMPARE(w->Bt_BuscaImagem->text(), QString("BUSCAR IMAGEM"));
    // New keys come from the maximum key in the database, not from the rows held in memory.
    QCOMPARE(w->Q_MAX->sql(), QString("select max(CDEMPRESA) as MAXCD from EMPRESA"));
    QCOMPARE(w->findChild<QLabel *>("Lb_Obrigatorios")->text(), QString("* CAMPOS OBRIGATÓRIOS"));

    // the ten buttons, browsing
    QStringList nomes, ligados;
    for (QPushButton *b : w->wwDBNavigator1->findChildren<QPushButton *>()) {
        nomes << b->objectName();
        if (b->isEnabled())
            ligados << b->objectName();
    }
    QCOMPARE(nomes, QStringList({"Inserir", "Alterar", "Deletar", "Gravar", "Cancelar", "Primeiro", "Anterior",
                                 "Proximo", "Ultimo", "Sair"}));
    // In browsing, recording and cancelling are off, and with the single demo row there is nowhere
    // to move.
    QCOMPARE(ligados, QStringList({"Inserir", "Alterar", "Deletar", "Sair"}));

    // the company's row, as the demo database has it
    QCOMPARE(w->Edit_CODIGOEMPRESA->text(), QString("1"));
    QCOMPARE(w->EDIT_RAZAOSOCIAL->text(), QString("LATICINIOS ZUZORO DA REVUZOVOD LTDA"));
    QCOMPARE(w->EDIT_CNPJ->digitos(), kCnpjValido);
    // digitos() counts only digits, so the mask's punctuation does not count towards the 14.
    QCOMPARE(w->EDIT_CNPJ->maximoDigitos(), 14);
    QCOMPARE(w->EDIT_RAZAOSOCIAL->maxLength(), 35);
    QCOMPARE(w->EDIT_TELEFONE->digitos(), QString("3534219900"));

    // the states, in this order, chosen from the list only
    QStringList ufs;
    for (int i = 0; i < w->EDIT_UF->count(); ++i)
        ufs << w->EDIT_UF->itemText(i);
    QCOMPARE(ufs, QStringList({"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                               "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"}));
    // Not editable, so only a listed state can be entered.
    QVERIFY(!w->EDIT_UF->isEditable());
    QCOMPARE(w->EDIT_UF->currentText(), QString("MG"));

    // alter by keys: the legal name takes the focus; Enter walks the fields
    tecla(w, Qt::Key_F5);
    QVERIFY(w->Painel_Dados->isEnabled());
    QVERIFY(w->EDIT_RAZAOSOCIAL->hasFocus());
    tecla(w, Qt::Key_Return);
    QVERIFY(w->EDIT_CNPJ->hasFocus());
    tecla(w, Qt::Key_Return);
    QVERIFY(w->EDIT_INSCESTADUAL->hasFocus());
    tecla(w, Qt::Key_Return);
    QVERIFY(w->EDIT_ENDERECO->hasFocus());
    w->EDIT_UF->setCurrentIndex(w->EDIT_UF->findText("SP"));
    // setCurrentIndex does not emit activated, the signal a user's choice sends. It is emitted by
    // hand so the window writes the state into the field as a click would.
    emit w->EDIT_UF->activated(w->EDIT_UF->currentIndex());
    w->EDIT_CIDADE->selectAll();
    // Typed in lower case, the city is stored in upper case with its accents kept.
    digita(w->EDIT_CIDADE, "são joão");
    tecla(w, Qt::Key_F7);
    QCOMPARE(w->tb_empresa->state(), db::Dataset::State::Browse);
    QVERIFY(!w->Painel_Dados->isEnabled());
    auto r = amb.conexao().execute("select CIDADE, UF from EMPRESA where CDEMPRESA = 1");
    QCOMPARE(r.value("CIDADE").toString(), QString("SÃO JOÃO"));
    QCOMPARE(r.value("UF").toString(), QString("SP"));
}

void TestEmpresa::cnpjChecksInOrder_data()
{
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<QString>("razao");
    // An empty message means the row must be recorded with no box shown.
    QTest::addColumn<QString>("mensagem"); // empty: recorded
    QTest::addColumn<int>("icone");
    QTest::addColumn<bool>("focoNoCnpj");

    const QString completo = "Digite o CNPJ completo";
    const int aviso = QMessageBox::Warning, erro = QMessageBox::Critical, info = QMessageBox::Information;
    // Only digits count, so a blank inside or at the end of 14 characters leaves 13 digits and the
    // "complete" notice.
    QTest::newRow("13 digits") << "1122233300018" << "NOVA" << completo << aviso << true;
    QTest::newRow("14 with a blank") << "1122233 000181" << "NOVA" << completo << aviso << true;
    QTest::newRow("14 ending in a blank") << "1122233300018 " << "NOVA" << completo << aviso << true;
    QTest::newRow("wrong check digit") << "11222333000182" << "NOVA" << "CNPJ INVÁLIDO" << erro << true;
    QTest::newRow("punctuation, incomplete") << "11.222.333/000" << "NOVA" << completo << aviso << true;
    // With both fields empty, the tax number is checked first, and exactly one box is shown.
    QTest::newRow("neither: the CNPJ first") << "" << "" << completo << aviso << true;
    QTest::newRow("wrong and no name: the CNPJ first") << "11222333000182" << "" << "CNPJ INVÁLIDO" << erro << true;
    // The name is checked only after a valid tax number, and unlike the tax number notices it does
    // not move the focus.
    QTest::newRow("valid, no name") << kCnpjValido << "" << "Peencha os campos! (Digite o nome da empresa!!!))"
                                    << info << false;
    QTest::newRow("valid with name") << kCnpjValido << "nova empresa" << QString() << 0 << false;
}

void TestEmpresa::cnpjChecksInOrder()
{
    QFETCH(QString, cnpj);
    QFETCH(QString, razao);
    QFETCH(QString, mensagem);
    QFETCH(int, icone);
    QFETCH(bool, focoNoCnpj);

    Ambiente amb;
    auto *w = abre(amb);
    tecla(w, Qt::Key_F4);
    // The demo database holds company 1, so the inserted row takes max plus one, which is 2.
    QCOMPARE(w->Edit_CODIGOEMPRESA->text(), QString("2"));
    digita(w->EDIT_RAZAOSOCIAL, razao);
    digita(w->EDIT_CNPJ, cnpj);
    QCOMPARE(w->EDIT_CNPJ->digitos(), db::digitsOf(cnpj)); // the digits typed, punctuation and blanks aside
    // Focus is moved off the tax number so the test can tell whether a notice moves it back there.
    w->EDIT_CIDADE->setFocus();
    Mensagens m;
    tecla(w, Qt::Key_F7);
    if (mensagem.isEmpty()) {
        QCOMPARE(m.quantas(), 0);
        QCOMPARE(w->tb_empresa->state(), db::Dataset::State::Browse);
        auto r = amb.conexao().execute("select RAZAOSOCIAL, CNPJ from EMPRESA where CDEMPRESA = 2");
        QCOMPARE(r.value("RAZAOSOCIAL").toString(), QString("NOVA EMPRESA"));
        QCOMPARE(r.value("CNPJ").toString(), kCnpjValido);
        return;
    }
    QCOMPARE(m.textos(), QStringList({mensagem}));
    QCOMPARE(int(m.vistas()[0].icone), icone);
    // After any notice the row stays in insertion with recording still enabled, so the user can
    // correct it and record again.
    QCOMPARE(w->tb_empresa->state(), db::Dataset::State::Insert);
    QVERIFY(w->Gravar->isEnabled());
    if (focoNoCnpj)
        QTRY_VERIFY(w->EDIT_CNPJ->hasFocus());
    else
        QTRY_VERIFY(w->EDIT_CIDADE->hasFocus()); // the name notice leaves the focus alone
    // Nothing was written: only the demo company is in the table.
    QCOMPARE(amb.conexao().execute("select count(*) as N from EMPRESA").value("N").toInt(), 1);
    // Cancelling drops the inserted row, leaving the one demo row in memory.
    tecla(w, Qt::Key_F8);
    QCOMPARE(w->tb_empresa->recordCount(), 1);
}

void TestEmpresa::keysOfNewCompaniesAndDeletion()
{
    // The database is built without any company row.
    Ambiente amb(false); // no company yet
    auto *w = abre(amb);
    {
        Mensagens m;
        tecla(w, Qt::Key_F5);
        tecla(w, Qt::Key_F6);
        // On an empty table, altering and deleting each give the same critical notice and leave
        // the dataset browsing.
        QCOMPARE(m.textos(), QStringList({"O Banco de Dados está vazio !!!", "O Banco de Dados está vazio !!!"}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
        QCOMPARE(w->tb_empresa->state(), db::Dataset::State::Browse);
    }
    auto novaEmpresa = [&](const QString &nome) {
        tecla(w, Qt::Key_F4);
        QVERIFY(w->EDIT_RAZAOSOCIAL->hasFocus());
        digita(w->EDIT_RAZAOSOCIAL, nome);
        digita(w->EDIT_CNPJ, kCnpjValido);
        tecla(w, Qt::Key_F7);
        QCOMPARE(w->tb_empresa->state(), db::Dataset::State::Browse);
    };
    tecla(w, Qt::Key_F4);
    // With an empty table the maximum key is null, and the first key is 1.
    QCOMPARE(w->Edit_CODIGOEMPRESA->text(), QString("1")); // empty table
    tecla(w, Qt::Key_F8);
    novaEmpresa("primeira");
    // the key comes from the database, not from the rows in memory
    amb.outraConexao()->execute("insert into EMPRESA (CDEMPRESA, RAZAOSOCIAL) values (5, 'DE OUTRO POSTO')");
    tecla(w, Qt::Key_F4);
    QCOMPARE(w->Edit_CODIGOEMPRESA->text(), QString("6"));
    tecla(w, Qt::Key_F8);
    novaEmpresa("segunda");
    QCOMPARE(w->Edit_CODIGOEMPRESA->text(), QString("6"));
    auto r = amb.conexao().execute("select CDEMPRESA, RAZAOSOCIAL from EMPRESA order by CDEMPRESA");
    QCOMPARE(r.rowCount(), 3);
    QCOMPARE(r.row(2)[1].toString(), QString("SEGUNDA"));
    // the reports head with the current row of the company dataset
    QCOMPARE(amb.principal().razaoSocial(), QString("SEGUNDA"));
    // After recording, the new row is current and last in memory, so only moving back is enabled.
    QVERIFY(w->Primeiro->isEnabled() && w->Anterior->isEnabled() && !w->Proximo->isEnabled());
    w->Primeiro->click();
    QCOMPARE(w->EDIT_RAZAOSOCIAL->text(), QString("PRIMEIRA"));
    QCOMPARE(amb.principal().razaoSocial(), QString("PRIMEIRA"));

    // delete: the question, No keeps, Yes deletes at once
    const QString pergunta = "Deseja realmente deletar o registro ???";
    {
        Mensagens m;
        // Each Mensagens scope answers the next question with the button given here.
        m.responde(QMessageBox::No);
        tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos(), QStringList({pergunta}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Question);
    }
    QCOMPARE(w->tb_empresa->recordCount(), 2);
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos(), QStringList({pergunta}));
    }
    // Yes deletes and commits at once, with no F7 needed.
    QCOMPARE(w->tb_empresa->recordCount(), 1);
    QCOMPARE(amb.conexao().execute("select count(*) as N from EMPRESA where CDEMPRESA = 1").value("N").toInt(), 0);
    // Once the first company is deleted, the remaining row in memory becomes current.
    QCOMPARE(amb.principal().razaoSocial(), QString("SEGUNDA"));
}

void TestEmpresa::logoStoredByteEqualAndDroppedOnCancel()
{
    Ambiente amb;
    auto *w = abre(amb);
    const auto [arquivo1, bytes1] = bitmap("logo1.bmp", qRgb(200, 30, 40));
    const auto [arquivo2, bytes2] = bitmap("logo2.bmp", qRgb(10, 180, 90));
    QVERIFY(bytes1 != bytes2);
    QString escolhido;
    int perguntas = 0;
    // Stands in for the file dialog and counts how often it would be shown. An empty string means
    // the user gave up.
    w->escolheArquivo = [&] {
        ++perguntas;
        return escolhido;
    };

    // only while inserting or altering
    w->Bt_BuscaImagem->click();
    w->Bt_BuscaImagemClick();
    QCOMPARE(perguntas, 0);

    tecla(w, Qt::Key_F5);
    QVERIFY(w->Bt_BuscaImagem->isEnabled());
    escolhido.clear(); // the user gives up
    w->Bt_BuscaImagem->click();
    QCOMPARE(perguntas, 1);
    // Giving up leaves FOTO null.
    QVERIFY(w->tb_empresa->isNull("FOTO"));
    escolhido = arquivo1;
    w->Bt_BuscaImagem->click();
    QVERIFY(!w->DBImage1->pixmap().isNull());
    QCOMPARE(w->DBImage1->pixmap().size(), QSize(9, 5));
    QVERIFY(fotoNoBanco(amb, 1).isEmpty()); // not before recording
    tecla(w, Qt::Key_F7);
    QCOMPARE(w->tb_empresa->state(), db::Dataset::State::Browse);
    QCOMPARE(fotoNoBanco(amb, 1), bytes1);
    QCOMPARE(w->tb_empresa->value("FOTO").toByteArray(), bytes1);

    // another picture, then cancel: FOTO as it was
    tecla(w, Qt::Key_F5);
    escolhido = arquivo2;
    w->Bt_BuscaImagem->click();
    QCOMPARE(w->tb_empresa->value("FOTO").toByteArray(), bytes2);
    // Cancelling puts FOTO and the shown picture back to the recorded bytes.
    tecla(w, Qt::Key_F8);
    QCOMPARE(w->tb_empresa->value("FOTO").toByteArray(), bytes1);
    QCOMPARE(w->DBImage1->property("bytes").toByteArray(), bytes1);
    QCOMPARE(fotoNoBanco(amb, 1), bytes1);

    // a file that is no bitmap: the error dialog, the row stays in editing
    const QString texto = testsupport::scratchDir() + "/nao_e_imagem.bmp";
    {
        QFile f(texto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Text under a .bmp name, so only the content can reveal it is not a bitmap.
        f.write("isto nao e um bitmap");
    }
    tecla(w, Qt::Key_F5);
    escolhido = texto;
    Mensagens m;
    w->Bt_BuscaImagem->click();
    QCOMPARE(m.quantas(), 1);
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    QVERIFY(m.ultimo().startsWith("Imagem bitmap inválida"));
    // A bad file leaves the row in editing with FOTO unchanged, so recording afterwards stores the
    // earlier logo again.
    QCOMPARE(w->tb_empresa->state(), db::Dataset::State::Edit);
    QCOMPARE(w->tb_empresa->value("FOTO").toByteArray(), bytes1);
    tecla(w, Qt::Key_F7);
    QCOMPARE(fotoNoBanco(amb, 1), bytes1);
}

void TestEmpresa::closingWhileEditingAsksAndKeepsTheCompanyOpen()
{
    Ambiente amb;
    auto *w = abre(amb);
    tecla(w, Qt::Key_F5);
    w->EDIT_RAZAOSOCIAL->selectAll();
    digita(w->EDIT_RAZAOSOCIAL, "outro nome");
    const QString pergunta = "Os dados estão sendo alterados no momento !\nDeseja realmente cancelar as alterações feitas ?";
    {
        Mensagens m;
        m.responde(QMessageBox::No);
        // Refusing the question makes close() return false; the window stays open and the edit
        // stays pending.
        QVERIFY(!w->close());
        QCOMPARE(m.textos(), QStringList({pergunta}));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
        QVERIFY(app::janela<FrmCadEmpresa>());
        QCOMPARE(w->tb_empresa->state(), db::Dataset::State::Edit);
    }
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        // Leaving by the Sair button asks the same question as closing the window.
        w->Sair->click();
        QCOMPARE(m.textos(), QStringList({pergunta}));
    }
    // Waited for rather than checked once, since the window goes away only after the event loop
    // runs.
    QTRY_VERIFY(!app::janela<FrmCadEmpresa>());
    // the company stays open for the reports, as the database holds it
    db::Dataset *empresa = amb.principal().tb_empresa;
    // Cancelling on close leaves the shared dataset open and browsing with no pending change, so
    // the altered name never reaches the reports.
    QVERIFY(empresa->isActive());
    QCOMPARE(empresa->state(), db::Dataset::State::Browse);
    QCOMPARE(empresa->changeCount(), 0);
    QCOMPARE(amb.principal().razaoSocial(), QString("LATICINIOS ZUZORO DA REVUZOVOD LTDA"));
    // and the window opens again over it
    auto *w2 = abre(amb);
    QVERIFY(w2);
    QCOMPARE(w2->EDIT_RAZAOSOCIAL->text(), QString("LATICINIOS ZUZORO DA REVUZOVOD LTDA"));
}

QTEST_MAIN(TestEmpresa)
#include "test_empresa.moc"
