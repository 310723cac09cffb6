// "Alteração e Baixa de Cheques" driven as its user drives it: the
// criterion's panels, the list and its totals, marking all, the batch
// write-off of the marked cheques with the other edits of the list (and
// its refusals), undoing a write-off, the question before pending edits
// are left behind, a cheque changed at another workstation meanwhile, and
// the deletion only a master user is offered.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/globais.h"
#include "app/gradelancamento.h"
#include "cheques/frmalteracheque.h"
#include "cheques/painelcriterios.h"
#include "cheques_fixos.h"
#include "db/dataset.h"
#include "support/gui.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using cheques::Criterio;
using cheques::FrmAlteraCheque;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

const QString kPergunta = "Os dados estão sendo alterados no momento !\nDeseja realmente cancelar as alterações feitas ?";
const QString kTipoInvalido = "Tipo de Saida Invalido, ou Sem Data da Baixa";

FrmAlteraCheque *abre(Ambiente &amb)
{
    (void)QTest::qWaitFor([] { return !app::janela<FrmAlteraCheque>(); });
    amb.menu("Alteracao_e_baixa_de_cheques");
    return app::janela<FrmAlteraCheque>();
}

void procura(FrmAlteraCheque *w, Criterio criterio, const QDate &inicial = {}, const QDate &final = {})
{
    w->Criterios->setCriterio(criterio);
    w->Criterios->EDIT_DATAINICIAL->setData(inicial);
    w->Criterios->EDIT_DATAFINAL->setData(final);
    w->Localizar->click();
}

void aVencer(FrmAlteraCheque *w, const QDate &ate)
{
    w->Criterios->setCriterio(Criterio::AVencer);
    w->Criterios->EDIT_ATEDATA->setData(ate);
    w->Localizar->click();
}

QString listados(FrmAlteraCheque *w)
{
    QStringList l;
    for (int i = 0; w->Q_Cheques->isActive() && i < w->Q_Cheques->recordCount(); ++i)
        l << w->Q_Cheques->value(i, "NUM_CHEQUE").toString();
    return l.join(' ');
}

// A cell of the cheque's row as the user changes it in the grid.
void altera(FrmAlteraCheque *w, int numero, const QString &campo, const QVariant &valor)
{
    QVERIFY(w->Q_Cheques->locate("NUM_CHEQUE", numero));
    db::DatasetModel *m = w->Q_Cheques->model();
    const QModelIndex i = m->index(w->Q_Cheques->recNo(), m->columnOf(campo));
    QVERIFY(m->flags(i) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
    if (campo == "MARCOU")
        QVERIFY(m->setData(i, valor.toBool() ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    else
        QVERIFY(m->setData(i, valor, Qt::EditRole));
}

// The type chosen in the batch write-off's pick list; 0 leaves it.
void tipoEscolhido(int tipo)
{
    testsupport::quandoAbrir<app::DialogoEscolha>([tipo](app::DialogoEscolha *d) {
        if (tipo > 0 && d->grade()->dataset()->locate("CD_TIPOSAIDA", tipo))
            d->accept();
        else
            d->reject();
    });
}

QString obs(db::Connection &c, int numero)
{
    return c.execute("select OBS from CHEQUE where NUM_CHEQUE = :N", {{"N", numero}}).value("OBS").toString();
}

} // namespace

class TestAlteraCheque : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelsOfEachCriterion();
    void listAndTotals();
    void batchWriteOff();
    void batchWriteOffRefused();
    void undoingAWriteOff();
    void pendingEditsAskBeforeTheyAreLeft();
    void changedAtAnotherWorkstation();
    void deletionOnlyForMasters();
};

void TestAlteraCheque::panelsOfEachCriterion()
{
    Ambiente amb(false);
    fixos::prepara(amb.conexao());
    FrmAlteraCheque *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Alteração e Baixa de Cheques"));
    cheques::PainelCriterios *p = w->Criterios;
    QStringList legendas;
    for (int i = 0; i < p->CB_TipoConsulta->count(); ++i)
        legendas << p->CB_TipoConsulta->itemText(i);
    QCOMPARE(legendas, QStringList({"DATA VENCIMENTO", "DATA RECEBIMENTO", "PORTADOR", "EMITENTE", "TIPO SAIDA",
                                    "N. CHEQUE", "CONTA", "TODOS A VENCER", "BAIXADOS (POR DATA)", "BAIXADOS (TODOS)"}));
    // nothing is listed before the first search
    QVERIFY(!w->Q_Cheques->isActive());
    QVERIFY(!w->Colocar_Tipo_Saida->isEnabled());
    const auto visiveis = [p] {
        QStringList v;
        for (QWidget *painel : {p->Painel_Datas, p->Painel_Cliente, p->Painel_Emitente, p->Painel_TipoSaida,
                                p->Painel_Numero, p->Painel_Conta, p->Painel_AteData})
            if (!painel->isHidden())
                v << painel->objectName().mid(7);
        return v.join(' ');
    };
    const QStringList esperado = {"Datas", "Datas", "Datas Cliente", "Datas Emitente", "Datas TipoSaida", "Numero",
                                  "Conta", "AteData", "Datas", ""};
    p->EDIT_DATAINICIAL->setData(fixos::dia(1));
    // each one chosen in turn, from the one shown at first
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        p->EDIT_EMITENTE->setText("JOSE");
        p->EDIT_CONTA->setText("0123");
        p->LKP_TIPOSAIDA->setChave(1);
        p->setCriterio(static_cast<Criterio>(i));
        QCOMPARE(visiveis(), esperado[i]);
        QCOMPARE(p->lb_DataInicial->text(), QString(i == 4 ? "DT BAIXA INICIAL" : "DATA INICIAL"));
        QCOMPARE(p->lb_DataFinal->text(), QString(i == 4 ? "DT BAIXA FINAL" : "DATA FINAL"));
        // the texts and lists start afresh, the dates stay
        QVERIFY(p->EDIT_EMITENTE->text().isEmpty());
        QVERIFY(p->EDIT_CONTA->text().isEmpty());
        QVERIFY(!p->LKP_TIPOSAIDA->chave().isValid());
        QCOMPARE(p->EDIT_DATAINICIAL->data(), fixos::dia(1));
    }
    // an input missing leaves the list empty without a word; a number
    // that is no whole number says so
    Mensagens m;
    procura(w, Criterio::Vencimento, fixos::dia(1));
    QCOMPARE(listados(w), QString());
    p->setCriterio(Criterio::Numero);
    p->EDIT_NUMCHEQUE->setText("10A");
    w->Localizar->click();
    QCOMPARE(m.textos(), QStringList{"Número do cheque inválido!"});
    QCOMPARE(listados(w), QString());
}

void TestAlteraCheque::listAndTotals()
{
    Ambiente amb(false);
    fixos::prepara(amb.conexao());
    FrmAlteraCheque *w = abre(amb);
    procura(w, Criterio::Vencimento, fixos::dia(1), fixos::dia(31));
    QCOMPARE(listados(w), QString("105 101 103 102 106 104"));
    QCOMPARE(w->lb_TotalCheques->text(), QString("R$ 465,50"));
    QCOMPARE(w->lb_TotalMarcado->text(), QString("R$ 0,00"));
    QCOMPARE(w->Q_Cheques->value(0, "CLIENTE").toString(), QString("ANA MARIA"));
    QCOMPARE(w->Q_Cheques->value(0, "TIPO").toString(), QString("DEVOLVIDO"));
    // number and value are not typed; the others are
    db::DatasetModel *m = w->Q_Cheques->model();
    for (const char *campo : {"NUM_CHEQUE", "VALOR", "CLIENTE", "TIPO"})
        QVERIFY2(!(m->flags(m->index(0, m->columnOf(campo))) & Qt::ItemIsEditable), campo);
    for (const char *campo : {"DT_VENCIMENTO", "CONTA", "BANCO", "EMITENTE", "OBS"})
        QVERIFY2(m->flags(m->index(0, m->columnOf(campo))) & Qt::ItemIsEditable, campo);
    // marks count once "Totalizar Marcados" is pressed
    w->CB_MarcarTodos->click();
    QCOMPARE(w->lb_TotalMarcado->text(), QString("R$ 0,00"));
    w->Totalizar->click();
    QCOMPARE(w->lb_TotalMarcado->text(), QString("R$ 465,50"));
    altera(w, 102, "MARCOU", false);
    w->Totalizar->click();
    QCOMPARE(w->lb_TotalMarcado->text(), QString("R$ 265,50"));
    // re-sorted where they are, without reading them again
    w->Criterios->RB_OrdemRecebimento->click();
    QCOMPARE(listados(w), QString("105 101 102 103 106 104"));
    QVERIFY(w->Q_Cheques->hasPendingChanges());
    w->Criterios->RB_OrdemBaixa->click();
    QCOMPARE(listados(w).section(' ', 4), QString("105 103"));
    // nothing of it was written
    QCOMPARE(fixos::situacao(amb.conexao(), 101), QString("101 - - N"));
}

void TestAlteraCheque::batchWriteOff()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    fixos::prepara(c);
    FrmAlteraCheque *w = abre(amb);
    aVencer(w, fixos::dia(10));
    QCOMPARE(listados(w), QString("101 102"));
    procura(w, Criterio::Recebimento, fixos::dia(1), fixos::dia(5));
    QCOMPARE(listados(w), QString("101 103 102 106"));
    altera(w, 101, "MARCOU", true);
    altera(w, 106, "MARCOU", true);
    altera(w, 102, "OBS", "DEPOSITAR DIA 15");
    w->EDIT_DTBAIXA->setData(fixos::dia(12));
    tipoEscolhido(1);
    Mensagens m;
    w->Colocar_Tipo_Saida->trigger();
    QCOMPARE(m.textos(), QStringList{});
    // the marked ones written off, the other edit written with them
    QCOMPARE(fixos::situacao(c, 101), QString("101 1 12/03 N"));
    QCOMPARE(fixos::situacao(c, 106), QString("106 1 12/03 N"));
    QCOMPARE(fixos::situacao(c, 102), QString("102 - - N"));
    QCOMPARE(fixos::situacao(c, 103), QString("103 1 09/03 N"));
    QCOMPARE(obs(c, 102), QString("DEPOSITAR DIA 15"));
    // the list is read again
    QVERIFY(!w->Q_Cheques->hasPendingChanges());
    QVERIFY(!w->CB_MarcarTodos->isChecked());
    QCOMPARE(w->Q_Cheques->value(0, "TIPO").toString(), QString("DEPOSITADO"));
    aVencer(w, fixos::dia(10));
    QCOMPARE(listados(w), QString("102"));

    // none marked: the other edits are written all the same
    altera(w, 102, "CONTA", "0123-4");
    tipoEscolhido(2);
    w->Colocar_Tipo_Saida->trigger();
    QCOMPARE(c.execute("select CONTA from CHEQUE where NUM_CHEQUE = 102").value("CONTA").toString(), QString("0123-4"));
    QCOMPARE(fixos::situacao(c, 102), QString("102 - - N"));
}

void TestAlteraCheque::batchWriteOffRefused()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    fixos::prepara(c);
    FrmAlteraCheque *w = abre(amb);
    aVencer(w, fixos::dia(31));
    altera(w, 101, "MARCOU", true);
    const struct
    {
        int tipo;
        QDate baixa;
    } casos[] = {{0, fixos::dia(12)}, {1, QDate()}};
    for (const auto &k : casos) {
        w->EDIT_DTBAIXA->setData(k.baixa);
        tipoEscolhido(k.tipo);
        Mensagens m;
        w->Colocar_Tipo_Saida->trigger();
        QCOMPARE(m.textos(), QStringList{kTipoInvalido});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
        QCOMPARE(fixos::situacao(c, 101), QString("101 - - N"));
        // the mark is still there, pending
        QCOMPARE(w->Q_Cheques->value(0, "MARCOU").toString(), QString("S"));
    }
    // a type whose code is below 1 is no type
    c.execute("insert into TIPOSAIDA (CD_TIPOSAIDA, NOME) values (0, 'SEM CODIGO')");
    w->Criterios->Q_TipoSaida->refresh();
    w->EDIT_DTBAIXA->setData(fixos::dia(12));
    testsupport::quandoAbrir<app::DialogoEscolha>([](app::DialogoEscolha *d) {
        d->grade()->dataset()->locate("CD_TIPOSAIDA", 0);
        d->accept();
    });
    Mensagens m;
    w->Colocar_Tipo_Saida->trigger();
    QCOMPARE(m.textos(), QStringList{kTipoInvalido});
    QCOMPARE(fixos::situacao(c, 101), QString("101 - - N"));
}

void TestAlteraCheque::undoingAWriteOff()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    fixos::prepara(c);
    FrmAlteraCheque *w = abre(amb);
    procura(w, Criterio::BaixadosTodos);
    QCOMPARE(listados(w), QString("105 103"));
    QVERIFY(w->Q_Cheques->locate("NUM_CHEQUE", 103));
    w->Apagar_tipo_saida->trigger();
    QVERIFY(w->Q_Cheques->isNull("CD_TIPOSAIDA"));
    QVERIFY(w->Q_Cheques->value("TIPO").toString().isEmpty());
    // a new search without "&Gravar": asked, and Yes leaves it written off
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        w->Localizar->click();
        QCOMPARE(m.textos(), QStringList{kPergunta});
    }
    QCOMPARE(fixos::situacao(c, 103), QString("103 1 09/03 N"));
    QCOMPARE(listados(w), QString("105 103"));
    const auto desfeitas = [&c] {
        return c.execute("SELECT LIST(CHAVES || ' | ' || VALORES) AS L FROM REGISTRO_OPERACAO "
                         "WHERE ACAO = 'BAIXA DE CHEQUE DESFEITA'")
            .value("L")
            .toString();
    };
    QCOMPARE(desfeitas(), QString()); // left behind: nothing undone
    // with "&Gravar" it is held again, and the record of who did what has
    // it, undone twice in the list but written once
    QVERIFY(w->Q_Cheques->locate("NUM_CHEQUE", 103));
    w->Apagar_tipo_saida->trigger();
    w->Apagar_tipo_saida->trigger();
    const QString chave = c.execute("SELECT CD_CHEQUE FROM CHEQUE WHERE NUM_CHEQUE = 103").value("CD_CHEQUE").toString();
    w->Gravar->click();
    QCOMPARE(fixos::situacao(c, 103), QString("103 - - N"));
    QVERIFY(!w->Q_Cheques->hasPendingChanges());
    QCOMPARE(desfeitas(), "CHEQUES " + chave + " | TOTAL 50,00");
    w->Gravar->click(); // nothing more to write, nothing more recorded
    QCOMPARE(desfeitas(), "CHEQUES " + chave + " | TOTAL 50,00");
    Mensagens m;
    w->Localizar->click();
    QCOMPARE(m.textos(), QStringList{});
    QCOMPARE(listados(w), QString("105"));
}

void TestAlteraCheque::pendingEditsAskBeforeTheyAreLeft()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    fixos::prepara(c);
    FrmAlteraCheque *w = abre(amb);
    aVencer(w, fixos::dia(31));
    altera(w, 104, "EMITENTE", "MARIA D'AJUDA SOUZA");
    // "Não" keeps the list and what was typed, on a new search ...
    {
        Mensagens m;
        m.responde(QMessageBox::No);
        procura(w, Criterio::BaixadosTodos);
        QCOMPARE(m.textos(), QStringList{kPergunta});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    QCOMPARE(listados(w), QString("101 102 106 104"));
    QVERIFY(w->Q_Cheques->locate("NUM_CHEQUE", 104));
    QCOMPARE(w->Q_Cheques->value("EMITENTE").toString(), QString("MARIA D'AJUDA SOUZA"));
    // ... and on closing
    {
        Mensagens m;
        m.responde(QMessageBox::No);
        w->Sair->click();
        QCOMPARE(m.textos(), QStringList{kPergunta});
    }
    QVERIFY(app::janela<FrmAlteraCheque>());
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        w->Sair->click();
        QCOMPARE(m.quantas(), 1);
    }
    QTRY_VERIFY(!app::janela<FrmAlteraCheque>());
    QCOMPARE(c.execute("select EMITENTE from CHEQUE where NUM_CHEQUE = 104").value("EMITENTE").toString(),
             QString("MARIA D'AJUDA"));
    // without edits nothing is asked
    w = abre(amb);
    aVencer(w, fixos::dia(31));
    Mensagens m;
    w->Sair->click();
    QTRY_VERIFY(!app::janela<FrmAlteraCheque>());
    QCOMPARE(m.quantas(), 0);
}

void TestAlteraCheque::changedAtAnotherWorkstation()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    fixos::prepara(c);
    FrmAlteraCheque *w = abre(amb);
    aVencer(w, fixos::dia(31));
    altera(w, 101, "MARCOU", true);
    altera(w, 102, "MARCOU", true);
    altera(w, 106, "OBS", "CONFERIDO");
    // cheque 102 written off at another workstation after the list was read
    amb.outraConexao()->execute("update CHEQUE set CD_TIPOSAIDA = 2, DTBAIXA = :D where NUM_CHEQUE = 102",
                                {{"D", fixos::dia(11)}});
    w->EDIT_DTBAIXA->setData(fixos::dia(12));
    tipoEscolhido(1);
    Mensagens m;
    w->Colocar_Tipo_Saida->trigger();
    QCOMPARE(m.quantas(), 1);
    QVERIFY2(m.ultimo().contains("CHEQUE Nº 102"), qPrintable(m.ultimo()));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    // nothing written; 102 shows what is stored, the rest stays to be written
    QCOMPARE(fixos::situacao(c, 101), QString("101 - - N"));
    QCOMPARE(fixos::situacao(c, 102), QString("102 2 11/03 N"));
    QVERIFY(w->Q_Cheques->locate("NUM_CHEQUE", 102));
    QCOMPARE(w->Q_Cheques->value("TIPO").toString(), QString("DEVOLVIDO"));
    w->Gravar->click();
    QCOMPARE(fixos::situacao(c, 101), QString("101 1 12/03 N"));
    QCOMPARE(fixos::situacao(c, 102), QString("102 2 11/03 N"));
    QCOMPARE(obs(c, 106), QString("CONFERIDO"));
}

void TestAlteraCheque::deletionOnlyForMasters()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    fixos::prepara(c);
    app::UsuarioMaster = "N";
    FrmAlteraCheque *w = abre(amb);
    aVencer(w, fixos::dia(31));
    QVERIFY(!w->Apagar_Este_Cheque->isEnabled());
    QVERIFY(w->Apagar_tipo_saida->isEnabled());
    QVERIFY(w->Colocar_Tipo_Saida->isEnabled());
    w->Apagar_Este_Cheque->trigger();
    QCOMPARE(fixos::situacao(c, 101), QString("101 - - N"));
    w->close();
    QTRY_VERIFY(!app::janela<FrmAlteraCheque>());

    app::UsuarioMaster = "S";
    w = abre(amb);
    aVencer(w, fixos::dia(31));
    QVERIFY(w->Apagar_Este_Cheque->isEnabled());
    QVERIFY(w->Q_Cheques->locate("NUM_CHEQUE", 104));
    {
        Mensagens m;
        m.responde(QMessageBox::No);
        w->Apagar_Este_Cheque->trigger();
        QCOMPARE(m.textos(), QStringList{"Deseja Realmente Apagar este cheque ?"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    QCOMPARE(listados(w), QString("101 102 106 104"));
    const auto apagados = [&c] {
        return c.execute("SELECT LIST(CHAVES || ' | ' || VALORES) AS L FROM REGISTRO_OPERACAO "
                         "WHERE ACAO = 'CHEQUE APAGADO'")
            .value("L")
            .toString();
    };
    QCOMPARE(apagados(), QString()); // neither refused nor answered No
    const QString chave = c.execute("SELECT CD_CHEQUE FROM CHEQUE WHERE NUM_CHEQUE = 104").value("CD_CHEQUE").toString();
    Mensagens m;
    m.responde(QMessageBox::Yes);
    w->Apagar_Este_Cheque->trigger();
    QCOMPARE(fixos::situacao(c, 104), QString("104 apagado"));
    // the deletion in the record of who did what, with the cheque's value
    QCOMPARE(apagados(), "CHEQUE " + chave + ", Nº 104 | VALOR 75,50");
    QCOMPARE(listados(w), QString("101 102 106"));
    QCOMPARE(w->lb_TotalCheques->text(), QString("R$ 310,00"));
}

QTEST_MAIN(TestAlteraCheque)
#include "test_altera_cheque.moc"
