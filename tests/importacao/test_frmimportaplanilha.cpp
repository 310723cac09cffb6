// The window "Importar Planilha" as a master user works it: the file chosen,
// the column of a field changed, a refused row's cell typed anew in place,
// another row left out, "Importar" and its summary; the others are told the
// window is not theirs.

#include "app/globais.h"
#include "app/janela.h"
#include "importacao/frmimportaplanilha.h"
#include "importacao/importacao.h"
#include "importacao/modeloprevia.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using importacao::FrmImportaPlanilha;
using importacao::ModeloPrevia;
using namespace Qt::StringLiterals;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

QString arquivo(const QString &nome, const QByteArray &conteudo)
{
    return testsupport::scratchFile(nome, conteudo);
}

// The model's row that shows the file's line.
int linhaDaPrevia(FrmImportaPlanilha *w, int linha)
{
    const QAbstractItemModel *m = w->Grid_Previa->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, ModeloPrevia::Linha).data().toInt() == linha)
            return r;
    }
    return -1;
}

QString celula(FrmImportaPlanilha *w, int linha, int coluna)
{
    return w->Grid_Previa->model()->index(linhaDaPrevia(w, linha), coluna).data().toString();
}

// The cursor on the cell, then keys as a user presses them.
void vaiPara(FrmImportaPlanilha *w, int linha, int coluna)
{
    w->activateWindow();
    w->Grid_Previa->setFocus();
    w->Grid_Previa->setCurrentIndex(w->Grid_Previa->model()->index(linhaDaPrevia(w, linha), coluna));
}

} // namespace

class TestFrmImportaPlanilha : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyAMasterUserOpensIt();
    void fixedInPlaceAndImported();
};

void TestFrmImportaPlanilha::onlyAMasterUserOpensIt()
{
    Ambiente amb;
    app::UsuarioMaster = u"N"_s;
    {
        Mensagens m;
        amb.menu(u"Importar_Planilha"_s);
        QCOMPARE(m.textos(), QStringList{importacao::textoSomenteMaster()});
    }
    QVERIFY(!app::janela<FrmImportaPlanilha>());
    app::UsuarioMaster = u"S"_s;
    amb.menu(u"Importar_Planilha"_s);
    QVERIFY(app::janela<FrmImportaPlanilha>());
    QCOMPARE(app::janela<FrmImportaPlanilha>()->windowTitle(), u"Importar Planilha"_s);
    app::janela<FrmImportaPlanilha>()->close();
}

void TestFrmImportaPlanilha::fixedInPlaceAndImported()
{
    Ambiente amb;
    app::UsuarioMaster = u"S"_s;
    app::UsuarioCodigo = 1;
    app::UsuarioLogin = u"ADMIN"_s;
    amb.menu(u"Importar_Planilha"_s);
    FrmImportaPlanilha *w = app::janela<FrmImportaPlanilha>();
    QVERIFY(w);
    QVERIFY(!w->Bt_Importar->isEnabled());
    w->CB_Tipo->setCurrentIndex(1); // customers
    // the town is in a column no header proposes
    const QString caminho = arquivo(u"clientes.csv"_s, "NOME;CPF;LUGAR\nEMPORIO;111.222.333-44;LAVRAS\n"
                                                      "BAR DO ZE;;IJACI\nREPETIDO;;X\n"_ba);
    testsupport::quandoAbrir<QFileDialog>([&](QFileDialog *d) { testsupport::escolheArquivo(d, caminho); });
    w->Bt_Arquivo->click();
    QCOMPARE(w->EDIT_ARQUIVO->text(), caminho);
    QCOMPARE(w->lb_Resumo->text(), u"3 linhas: 2 aceitas, 1 recusadas, 0 deixadas de fora."_s);
    QVERIFY(celula(w, 2, w->previa()->columnCount() - 1).contains(u"O CPF/CGC 111.222.333-44 não é válido"_s));
    QCOMPARE(celula(w, 2, ModeloPrevia::Situacao), u"RECUSADA"_s);

    // the town's field takes the column LUGAR
    auto *cidade = w->Grid_Colunas->findChild<QComboBox *>(u"CB_Coluna_MUNICIPIO"_s);
    QVERIFY(cidade);
    QCOMPARE(cidade->currentText(), u"(nenhuma)"_s);
    cidade->setCurrentText(u"LUGAR"_s);
    const int colunaCidade = w->previa()->colunaDoCampo(5);
    QCOMPARE(w->previa()->headerData(colunaCidade, Qt::Horizontal).toString(), u"CIDADE"_s);
    QCOMPARE(celula(w, 3, colunaCidade), u"IJACI"_s);

    // the CPF typed anew in place: F2, the text, Enter
    const int colunaCpf = w->previa()->colunaDoCampo(8);
    vaiPara(w, 2, colunaCpf);
    QTest::keyClick(w->Grid_Previa, Qt::Key_F2);
    QLineEdit *editor = nullptr;
    QTRY_VERIFY((editor = qobject_cast<QLineEdit *>(QApplication::focusWidget())));
    QCOMPARE(editor->text(), u"111.222.333-44"_s); // what the file holds
    editor->selectAll();
    QTest::keyClicks(editor, u"111.222.333-96"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(celula(w, 2, w->previa()->columnCount() - 1), QString());
    QCOMPARE(celula(w, 2, ModeloPrevia::Situacao), u"OK"_s);
    QCOMPARE(celula(w, 2, colunaCpf), u"111.222.333-96"_s);

    // the last row left out: Space on its tick
    vaiPara(w, 4, ModeloPrevia::Importar);
    QTest::keyClick(w->Grid_Previa, Qt::Key_Space);
    QTRY_COMPARE(celula(w, 4, ModeloPrevia::Situacao), u"DEIXADA DE FORA"_s);
    QCOMPARE(w->lb_Resumo->text(), u"3 linhas: 2 aceitas, 0 recusadas, 1 deixadas de fora."_s);

    Mensagens m;
    m.responde(QMessageBox::Yes);
    QVERIFY(w->Bt_Importar->isEnabled());
    w->Bt_Importar->click();
    QCOMPARE(m.textos(), (QStringList{u"Importar 2 linhas de clientes?"_s, u"2 clientes importados."_s}));
    QCOMPARE(w->lb_Resumo->text(), u"2 clientes importados."_s);
    const db::Result r =
        amb.conexao().execute(u"SELECT NOME, CPF_CGC, MUNICIPIO FROM CLIENTE WHERE CD_CLIENTE > 3 ORDER BY CD_CLIENTE"_s);
    QCOMPARE(r.rowCount(), 2);
    QCOMPARE(r.value(0, "CPF_CGC").toString().trimmed(), u"11122233396"_s);
    QCOMPARE(r.value(1, "MUNICIPIO").toString().trimmed(), u"IJACI"_s);
    QVERIFY(!w->Bt_Importar->isEnabled());
    w->close();
}

QTEST_MAIN(TestFrmImportaPlanilha)
#include "test_frmimportaplanilha.moc"
