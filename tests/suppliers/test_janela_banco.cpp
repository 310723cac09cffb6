// The windows' part of paying through the bank, offscreen: the supplier
// registry's bank fields (the bank's name found as its code is typed, each
// wrong field refused by name), the company's account and agreement, and
// the posted sheet's menu: the payment file written into the folder chosen,
// the counter's list in the preview, the bank's return read and shown per
// line, and the question before a second file.

#include "app/frmcadempresa.h"
#include "app/frmprincipal.h"
#include "estrada_banco.h"
#include "estrada_janelas.h"
#include "suppliers/frmcadfornecedor.h"
#include "suppliers/frmmontafpgproduto.h"
#include "support/gui.h"
#include "support/previa.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using suppliers::FrmCadFornecedor;
using suppliers::FrmMontaFPG;
using testsupport::Ambiente;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

// Chooses the path in the next file dialog of that name.
void escolheNoDialogo(const QString &nome, const QString &caminho)
{
    // The handler is registered here and runs only when the next dialog opens, after this function
    // has returned, so it must be set up before the action that opens it; nome and caminho are
    // captured by value for that reason, since references to the arguments would no longer be
    // valid by then.
    testsupport::quandoAbrir<QFileDialog>([nome, caminho](QFileDialog *d) {
        QCOMPARE(d->objectName(), nome);
        testsupport::escolheArquivo(d, caminho);
    });
}

// What the lines grid shows in its BANCO column, by supplier.
QStringList colunaBanco(suppliers::JanelaFolha *w)
{
    // NOME is trimmed but BANCO is not, so a line with no bank status reads "BENEDITO: " with a
    // trailing space, which the expected lists below rely on.
    QStringList out;
    for (int i = 0; i < w->Q_Linhas->recordCount(); ++i)
        out << w->Q_Linhas->value(i, u"NOME"_s).toString().trimmed() + u": "_s
                   + w->Q_Linhas->value(i, u"BANCO"_s).toString();
    return out;
}

// Lists a widget's context actions in their order, with a separator as "-" and a disabled action
// suffixed " (desligado)", so that one comparison checks both the menu's order and which entries
// can be used.
QStringList itensDaGrade(QWidget *grade)
{
    QStringList itens;
    for (QAction *a : grade->actions())
        itens << (a->isSeparator() ? u"-"_s : a->text() + (a->isEnabled() ? QString() : u" (desligado)"_s));
    return itens;
}

// The first row of a statement, each value as text.
QStringList primeiraLinha(db::Connection &c, const char *sql)
{
    // Only row 0 is read, so the statement must select exactly one row; the values come in the
    // order of the selected columns, and the expected lists follow that order.
    QStringList valores;
    const db::Result r = c.execute(QString::fromUtf8(sql));
    for (const QVariant &v : r.row(0))
        valores << v.toString();
    return valores;
}

using Digitacao = std::function<void(FrmCadFornecedor *)>;

} // namespace

// Needed so that QTest::addColumn<Digitacao> and QFETCH can carry a std::function through the data
// table.
Q_DECLARE_METATYPE(Digitacao)

class TestJanelaBanco : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bankNameAsTheCodeIsTyped();
    // QtTest runs wrongBankDataRefusedByField once for each row this function adds, pairing the
    // two by the _data suffix.
    void wrongBankDataRefusedByField_data();
    void wrongBankDataRefusedByField();
    void companyAccountAndAgreement();
    void sheetMenuBeforeAndAfterPosting();
    void paymentFileAndReturnThroughTheWindow();
};

// The bank's name follows each keystroke: "3" names one bank, the "41" typed after it makes "341",
// and the whole code is then replaced twice through selectAll. "1" is finally stored as "001".
void TestJanelaBanco::bankNameAsTheCodeIsTyped()
{
    Ambiente amb(false);
    amb.menu("Cadastros_de_Fornecedores");
    auto *w = app::janela<FrmCadFornecedor>();
    // F4 opens a new row, which is still in Insert state at the other test's check, and F7 saves
    // it.
    tecla(w, Qt::Key_F4);
    digita(w->EDIT_NOME, "josé aparecido");
    w->EDIT_BANCO->setFocus();
    digita(w->EDIT_BANCO, "3");
    QCOMPARE(w->lb_NomeBanco->text(), u"BANCO DA AMAZÔNIA S.A."_s);
    digita(w->EDIT_BANCO, "41");
    QCOMPARE(w->lb_NomeBanco->text(), u"ITAÚ UNIBANCO S.A."_s);
    QCOMPARE(w->EDIT_TIPOCONTA->currentText(), u"CORRENTE"_s); // a bank named: a current account until told
    w->EDIT_BANCO->selectAll();
    digita(w->EDIT_BANCO, "999");
    QCOMPARE(w->lb_NomeBanco->text(), u"(banco que a lista do programa não tem)"_s);
    w->EDIT_BANCO->selectAll();
    digita(w->EDIT_BANCO, "1");
    QCOMPARE(w->lb_NomeBanco->text(), u"BANCO DO BRASIL S.A."_s);
    digita(w->EDIT_CPF, "52998224725");
    digita(w->EDIT_AG, "1584");
    digita(w->EDIT_AGDV, "9");
    digita(w->EDIT_CONTA, "210169");
    digita(w->EDIT_CONTADV, "6");
    w->EDIT_TIPOPIX->setCurrentText(u"E-MAIL"_s);
    // setCurrentText does not emit activated, which Qt emits only on a user's choice, so the test
    // emits it to make the window react as it would to a click.
    emit w->EDIT_TIPOPIX->activated(w->EDIT_TIPOPIX->currentIndex());
    // The key is typed in mixed case; the query below shows it stored in lower case.
    digita(w->EDIT_CHAVEPIX, "Jose.Aparecido@Fazenda.com.br");
    {
        Mensagens m;
        tecla(w, Qt::Key_F7);
        // An empty list means the save raised no message at all.
        QCOMPARE(m.textos(), QStringList());
    }
    // The name was typed in lower case and is found here in upper case, so the save stores it
    // upper-cased.
    QCOMPARE(primeiraLinha(amb.conexao(), "SELECT BANCO, AG, AG_DV, CONTA, CONTA_DV, TIPO_CONTA, TIPO_PIX, CHAVE_PIX "
                                          "FROM FORNECEDOR WHERE NOME = 'JOSÉ APARECIDO'"),
             (QStringList{u"001"_s, u"1584"_s, u"9"_s, u"210169"_s, u"6"_s, u"CORRENTE"_s, u"E-MAIL"_s,
                                   u"jose.aparecido@fazenda.com.br"_s}));
    // the key as stored, shown again; the bank's name with the row
    QCOMPARE(w->EDIT_CHAVEPIX->text(), u"jose.aparecido@fazenda.com.br"_s);
    QCOMPARE(w->lb_NomeBanco->text(), u"BANCO DO BRASIL S.A."_s);
}

// Each row gives the typing to do, the start of the message expected and the object name of the
// field that should get the focus. Only the start is compared, so the rest of each message can
// change without breaking the rows.
void TestJanelaBanco::wrongBankDataRefusedByField_data()
{
    QTest::addColumn<Digitacao>("digitacao");
    QTest::addColumn<QString>("mensagem"); // its start
    QTest::addColumn<QString>("foco");
    // The lambda keeps pointers to string literals, which live for the whole run, so the Digitacao
    // can be called long after this function returns.
    const auto pix = [](const char *tipo, const char *chave) {
        return Digitacao([tipo, chave](FrmCadFornecedor *w) {
            w->EDIT_TIPOPIX->setCurrentText(QString::fromUtf8(tipo));
            emit w->EDIT_TIPOPIX->activated(w->EDIT_TIPOPIX->currentIndex());
            digita(w->EDIT_CHAVEPIX, QString::fromUtf8(chave));
        });
    };
    const auto conta = [](const char *banco, const char *ag, const char *conta, const char *dv) {
        return Digitacao([=](FrmCadFornecedor *w) {
            digita(w->EDIT_BANCO, QString::fromLatin1(banco));
            digita(w->EDIT_AG, QString::fromLatin1(ag));
            digita(w->EDIT_CONTA, QString::fromLatin1(conta));
            digita(w->EDIT_CONTADV, QString::fromLatin1(dv));
        });
    };
    QTest::newRow("telefone fixo") << pix("TELEFONE", "(35) 3421-1000") << u"CHAVE PIX: o telefone é um celular"_s
                                   << u"EDIT_CHAVEPIX"_s;
    QTest::newRow("e-mail sem domínio") << pix("E-MAIL", "jose@") << u"CHAVE PIX: jose@ não é um e-mail"_s
                                        << u"EDIT_CHAVEPIX"_s;
    QTest::newRow("cpf errado") << pix("CPF", "529.982.247-26") << u"CHAVE PIX: o CPF 529.982.247-26 não é válido"_s
                                << u"EDIT_CHAVEPIX"_s;
    QTest::newRow("aleatória curta") << pix("ALEATÓRIA", "123e4567-e89b") << u"CHAVE PIX: a chave aleatória"_s
                                     << u"EDIT_CHAVEPIX"_s;
    // A key typed without a type is refused on the type's combo, not on the key's field.
    QTest::newRow("chave sem tipo") << Digitacao([](FrmCadFornecedor *w) { digita(w->EDIT_CHAVEPIX, u"x@y.com"_s); })
                                    << u"TIPO DA CHAVE PIX: escolha o tipo"_s << u"EDIT_TIPOPIX"_s;
    QTest::newRow("dígito da conta BB") << conta("001", "1584", "210169", "5") << u"DÍGITO DA CONTA: o dígito 5"_s
                                        << u"EDIT_CONTADV"_s;
    QTest::newRow("agência com letra") << conta("237", "12A4", "12345", "1") << u"AGÊNCIA: digite só os números"_s
                                       << u"EDIT_AG"_s;
    // A complete account with no holder's document sends the focus to EDIT_TITULAR.
    QTest::newRow("conta sem o CPF do titular")
        << Digitacao([](FrmCadFornecedor *w) {
               digita(w->EDIT_BANCO, u"237"_s);
               digita(w->EDIT_AG, u"1234"_s);
               digita(w->EDIT_CONTA, u"12345"_s);
               digita(w->EDIT_CONTADV, u"1"_s);
           })
        << u"CPF/CNPJ DO TITULAR: uma conta precisa"_s << u"EDIT_TITULAR"_s;
    QTest::newRow("cpf do titular errado")
        << Digitacao([](FrmCadFornecedor *w) { digita(w->EDIT_TITULAR, u"11144477736"_s); })
        << u"CPF/CNPJ DO TITULAR: 111.444.777-36 não é um CPF nem um CNPJ válido"_s << u"EDIT_TITULAR"_s;
}

void TestJanelaBanco::wrongBankDataRefusedByField()
{
    QFETCH(Digitacao, digitacao);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    Ambiente amb(false);
    amb.menu("Cadastros_de_Fornecedores");
    auto *w = app::janela<FrmCadFornecedor>();
    tecla(w, Qt::Key_F4);
    digita(w->EDIT_NOME, "sebastião");
    // The name is typed first, so the only fault in the row is the one the data row brings.
    digitacao(w);
    {
        Mensagens m;
        m.comoNoDesktop();
        tecla(w, Qt::Key_F7);
        // Exactly one message: the first wrong field stops the save before any other field is
        // checked.
        QCOMPARE(m.quantas(), 1);
        QVERIFY2(m.ultimo().startsWith(mensagem), qPrintable(m.ultimo()));
    }
    // nothing stored, the row still being typed, the focus on the field named
    QCOMPARE(w->Tb_Fornecedor->state(), db::Dataset::State::Insert);
    // QTRY_COMPARE waits for the focus, which may move only after events are processed; a null
    // focus widget compares as an empty name.
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
    // The refused save leaves the table empty, so nothing reached the database.
    QCOMPARE(amb.conexao().execute("SELECT COUNT(*) AS N FROM FORNECEDOR").value("N").toInt(), 0);
    tecla(w, Qt::Key_F8);
}

// The company's checks come one field at a time: the agency's digit 8 is refused first, then with
// 9 the missing agreement, and the save succeeds only once both are right.
void TestJanelaBanco::companyAccountAndAgreement()
{
    Ambiente amb(false);
    estrada::empresa(amb, u"LATICINIO ZUZORO"_s);
    amb.menu("Cadastro_de_Empresa");
    auto *w = app::janela<app::FrmCadEmpresa>();
    QVERIFY(w);
    tecla(w, Qt::Key_F5);
    digita(w->EDIT_BANCO, "1");
    QCOMPARE(w->lb_NomeBanco->text(), u"BANCO DO BRASIL S.A."_s);
    digita(w->EDIT_AGENCIA, "1584");
    digita(w->EDIT_AGENCIADV, "8");
    digita(w->EDIT_CONTA, "210169");
    digita(w->EDIT_CONTADV, "6");
    {
        Mensagens m;
        tecla(w, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList{u"DÍGITO DA AGÊNCIA: o dígito 8 não confere com a agência 1584 do BANCO DO "
                                         "BRASIL S.A.; confira a agência e o dígito."_s});
    }
    // After the refusal the focus is on the digit that was named, so selectAll and the next typing
    // replace it.
    QTRY_VERIFY(w->EDIT_AGENCIADV->hasFocus());
    w->EDIT_AGENCIADV->selectAll();
    digita(w->EDIT_AGENCIADV, "9");
    {
        Mensagens m;
        tecla(w, Qt::Key_F7);
        // Only the agency's digit changed, yet a new refusal follows, which shows the agreement is
        // checked after the agency.
        QVERIFY2(m.ultimo().startsWith(u"CONVÊNIO: digite"_s), qPrintable(m.ultimo()));
    }
    QTRY_VERIFY(w->EDIT_CONVENIO->hasFocus());
    digita(w->EDIT_CONVENIO, "123456");
    {
        Mensagens m;
        tecla(w, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList());
    }
    QCOMPARE(primeiraLinha(amb.conexao(), "SELECT BANCO, AGENCIA, AGENCIA_DV, CONTA, CONTA_DV, CONVENIO FROM EMPRESA"),
             (QStringList{u"001"_s, u"1584"_s, u"9"_s, u"210169"_s, u"6"_s, u"123456"_s}));
}

// Before posting, the three bank actions are disabled; calling Gerar_Arquivo_de_PagamentoClick
// directly gets past the disabled action and shows that the slot itself refuses an unposted sheet.
void TestJanelaBanco::sheetMenuBeforeAndAfterPosting()
{
    Ambiente amb(false);
    estrada::preparaBanco(amb.conexao());
    amb.principal().tb_empresa->refresh();
    FrmMontaFPG *w = estrada::criaFolha(amb);
    QVERIFY(w);
    QCOMPARE(itensDaGrade(w->Grid_Fornecedores),
             (QStringList{u"Imprimir Lista geral"_s, u"Imprimir Lista Individual (Todos)"_s,
                          u"Imprimir Lista Individual"_s, u"Extrato do Fornecedor"_s, u"-"_s,
                          u"Gerar Arquivo de Pagamento (desligado)"_s, u"Ler Retorno do Banco (desligado)"_s,
                          u"Imprimir Lista Pagar no Caixa (desligado)"_s, u"-"_s,
                          u"Exportar para planilha (CSV)…"_s}));
    QVERIFY(w->lb_SituacaoBanco->text().isEmpty());
    {
        Mensagens m;
        w->Gerar_Arquivo_de_PagamentoClick();
        QCOMPARE(m.textos(), QStringList{suppliers::textoSoFolhaLancada()});
    }
    w->Bt_PrecoIndividual->click();
    {
        Mensagens m;
        // The Yes answer is set before the click, so the confirmation that Bt_Pagar raises is
        // accepted and the sheet is posted, which turns the window read-only and enables the bank
        // actions.
        m.responde(QMessageBox::Yes);
        w->Bt_Pagar->click();
    }
    QVERIFY(w->somenteLeitura());
    QVERIFY(w->Gerar_Arquivo_de_Pagamento->isEnabled());
    QVERIFY(w->Ler_Retorno_do_Banco->isEnabled());
    QVERIFY(w->Imprimir_Pagar_no_Caixa->isEnabled());
    // the counter's list from the menu, before any file
    const QStringList previa = testsupport::linhasDaPrevia(
        testsupport::previaDe([&] { w->Imprimir_Pagar_no_Caixa->trigger(); }));
    // The counter's list can be printed before any payment file exists: GERALDO appears, with no
    // PIX key or account, and ANTONIO does not.
    QVERIFY2(previa.join(u'\n').contains(u"PAGAR NO CAIXA - FOLHA DE LEITE DE 15/03/2026"_s), qPrintable(previa.join(u'\n')));
    QVERIFY2(previa.join(u'\n').contains(u"GERALDO"_s), qPrintable(previa.join(u'\n')));
    QVERIFY2(previa.join(u'\n').contains(u"SEM CHAVE PIX NEM CONTA"_s), qPrintable(previa.join(u'\n')));
    QVERIFY2(!previa.join(u'\n').contains(u"ANTONIO"_s), qPrintable(previa.join(u'\n')));
}

// Runs from a posted sheet (folhaLancada) through writing the payment file, reading the bank's
// return and refusing a second file, all through the window's actions.
void TestJanelaBanco::paymentFileAndReturnThroughTheWindow()
{
    Ambiente amb(false);
    estrada::folhaLancada(amb.conexao());
    amb.principal().tb_empresa->refresh();
    auto *w = estrada::abre<FrmMontaFPG>(amb, estrada::kFolha, false);
    QVERIFY(w);
    QVERIFY(w->somenteLeitura());
    const QString pasta = QDir(testsupport::scratchDir()).filePath(u"banco"_s);
    QVERIFY(QDir().mkpath(pasta));

    // the file into the folder chosen, the counter's list in the preview
    QString previa;
    {
        Mensagens m;
        // The dialog's handler is armed before the trigger that opens it; its name check makes
        // sure the folder dialog, not the return's, got the path.
        escolheNoDialogo(u"dlgPastaRemessa"_s, pasta);
        previa = testsupport::previaDe([&] { w->Gerar_Arquivo_de_Pagamento->trigger(); });
        QCOMPARE(m.quantas(), 1);
        QVERIFY2(m.ultimo().contains(u"Remessa 1: 4 pagamento(s), total R$ 776,10."_s), qPrintable(m.ultimo()));
        QVERIFY2(m.ultimo().contains(u"3 fornecedor(es) a pagar no caixa (R$ 60,00)"_s), qPrintable(m.ultimo()));
    }
    QVERIFY2(previa.contains(u"BENEDITO"_s) && previa.contains(u"LÍQUIDO NEGATIVO"_s), qPrintable(previa));
    // The name is built from the agreement, today's date and the sequence 000001, so the date
    // comes from QDate::currentDate, as the file is written during the run.
    const QString arquivo =
        QDir(pasta).filePath(u"PG123456_%1_000001.REM"_s.arg(QDate::currentDate().toString(u"yyyyMMdd"_s)));
    QVERIFY2(QFile::exists(arquivo), qPrintable(QDir(pasta).entryList().join(u' ')));
    // 0600 means the file can be read and written only by its owner.
    QCOMPARE(testsupport::modo(arquivo), 0600);
    // Exactly one file in the folder, so no temporary file is left beside the payment file.
    QCOMPARE(QDir(pasta).entryList(QDir::Files).size(), 1); // no temporary left
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Counts CRLF line ends, so each of the 16 lines ends in "\r\n".
    QCOMPARE(f.readAll().count("\r\n"), 16);
    // The four suppliers put into the file show AGUARDANDO; the others keep an empty BANCO.
    QCOMPARE(colunaBanco(w), (QStringList{u"ANTONIO: AGUARDANDO"_s, u"BENEDITO: "_s, u"CICERO: "_s,
                                          u"DORIVAL: AGUARDANDO"_s, u"EVARISTO: AGUARDANDO"_s,
                                          u"FABIO: AGUARDANDO"_s, u"GERALDO: "_s}));

    // the bank's return
    {
        Mensagens m;
        escolheNoDialogo(u"dlgRetornoBanco"_s, testsupport::arquivoDosTestes(u"suppliers/fixtures/retorno_000001.ret"_s));
        w->Ler_Retorno_do_Banco->trigger();
        QCOMPARE(m.textos(), QStringList{u"Retorno do banco lido (remessa 1):\n2 pago(s), R$ 411,10;\n1 recusado(s), "
                                         "R$ 200,00;\n1 aguardando."_s});
    }
    // Each line takes the return's result: paid, refused with the bank's reason, or still waiting
    // for DORIVAL.
    QCOMPARE(colunaBanco(w), (QStringList{u"ANTONIO: PAGO NO BANCO"_s, u"BENEDITO: "_s, u"CICERO: "_s,
                                          u"DORIVAL: AGUARDANDO"_s,
                                          u"EVARISTO: RECUSADO: PJ - CHAVE NÃO CADASTRADA NO DICT"_s,
                                          u"FABIO: PAGO NO BANCO"_s, u"GERALDO: "_s}));
    estrada::vaiPara(w, u"ANTONIO"_s);
    QCOMPARE(w->lb_SituacaoBanco->text(), u"PAGO NO BANCO EM 17/03/2026 (PIX, REMESSA 1), AUT. AUT0000123456789ABCDEF"_s);

    // a second file is asked about first; No leaves everything as it was
    {
        Mensagens m;
        // With No answered, the count of REMESSA below stays at 1: no second file is recorded.
        m.responde(QMessageBox::No);
        w->Gerar_Arquivo_de_Pagamento->trigger();
        QCOMPARE(m.quantas(), 1);
        QVERIFY2(m.ultimo().startsWith(u"Esta folha já foi enviada ao banco na remessa 1"_s), qPrintable(m.ultimo()));
        QVERIFY2(m.ultimo().contains(u"e 1 pagamento(s) ainda aguardam"_s), qPrintable(m.ultimo()));
    }
    QCOMPARE(amb.conexao().execute("SELECT COUNT(*) AS N FROM REMESSA").value("N").toInt(), 1);

    // a damaged return: told with its line, nothing changes
    QFile retorno(testsupport::arquivoDosTestes(u"suppliers/fixtures/retorno_000001.ret"_s));
    QVERIFY(retorno.open(QIODevice::ReadOnly));
    QByteArray danificado = retorno.readAll();
    danificado.remove(242 * 3, 5);
    const QString caminho = QDir(pasta).filePath(u"DANIFICADO.RET"_s);
    QFile d(caminho);
    QVERIFY(d.open(QIODevice::WriteOnly));
    d.write(danificado);
    d.close();
    {
        Mensagens m;
        escolheNoDialogo(u"dlgRetornoBanco"_s, caminho);
        w->Ler_Retorno_do_Banco->trigger();
        QCOMPARE(m.textos(), QStringList{suppliers::textoRetornoDanificado(
                                 4, u"a linha tem 235 caracteres; cada linha de um arquivo CNAB 240 tem 240"_s)});
    }
    // The first line keeps the status from the earlier good return, so the damaged file changed
    // nothing.
    QCOMPARE(colunaBanco(w).value(0), u"ANTONIO: PAGO NO BANCO"_s);
}

// The moc output is included because the Q_OBJECT class is declared in this .cpp file, and
// QTEST_MAIN creates the application and runs the slots.
QTEST_MAIN(TestJanelaBanco)
#include "test_janela_banco.moc"
