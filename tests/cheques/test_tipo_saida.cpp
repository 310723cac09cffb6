// "Tipo de Baixa  Cheques", the write-off types on the standard maintenance
// window: a new type keyed after the highest code read afresh, the name
// required, no tab guard, and the deletion refused while a cheque carries
// the type, also a cheque written off with it after the list was read.

#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "cheques/frmcadtiposaida.h"
#include "cheques_fixos.h"
#include "db/dataset.h"
#include "support/gui.h"

#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using cheques::FrmCadTipoSaida;
using testsupport::Ambiente;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

FrmCadTipoSaida *abre(Ambiente &amb)
{
    (void)QTest::qWaitFor([] { return !app::janela<FrmCadTipoSaida>(); });
    amb.menu("Cadastro_Tipo_Baixa_Cheque");
    return app::janela<FrmCadTipoSaida>();
}

QStringList tipos(db::Connection &c)
{
    const db::Result r = c.execute("select CD_TIPOSAIDA, NOME from TIPOSAIDA order by CD_TIPOSAIDA");
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
        l << r.value(i, "CD_TIPOSAIDA").toString() + " " + r.value(i, "NOME").toString();
    return l;
}

} // namespace

class TestTipoSaida : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newTypes();
    void deletion();
};

void TestTipoSaida::newTypes()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    fixos::prepara(c);
    FrmCadTipoSaida *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Tipo de Baixa  Cheques"));
    QCOMPARE(w->Tb_TipoSaida->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QString("NOME BAIXA DO CHEQUE"));
    // another workstation added a type after the list was read
    c.execute("insert into TIPOSAIDA (CD_TIPOSAIDA, NOME) values (3, 'REPASSADO')");
    tecla(w, Qt::Key_F4);
    QCOMPARE(w->Tb_TipoSaida->value("CD_TIPOSAIDA").toInt(), 4);
    QVERIFY(w->EDIT_NOME->hasFocus());
    // the name is required
    {
        Mensagens m;
        tecla(w, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList{"Peencha os campos! (Campos marcados com *)"});
    }
    // no question when the tab is left while editing
    {
        Mensagens m;
        w->PageControl->setCurrentWidget(w->TabSheet_Consulta);
        QCOMPARE(m.quantas(), 0);
        QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Consulta);
        w->PageControl->setCurrentWidget(w->TabSheet_Manutencao);
    }
    testsupport::digita(w->EDIT_NOME, "compensado");
    tecla(w, Qt::Key_F7);
    QCOMPARE(tipos(c), QStringList({"1 DEPOSITADO", "2 DEVOLVIDO", "3 REPASSADO", "4 COMPENSADO"}));
}

void TestTipoSaida::deletion()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    fixos::prepara(c);
    c.execute("insert into TIPOSAIDA (CD_TIPOSAIDA, NOME) values (3, 'REPASSADO')");
    c.execute("insert into TIPOSAIDA (CD_TIPOSAIDA, NOME) values (4, 'SEM USO')");
    FrmCadTipoSaida *w = abre(amb);
    const auto apaga = [&](int tipo, QMessageBox::StandardButton resposta) {
        Mensagens m;
        m.responde(resposta);
        w->Tb_TipoSaida->locate("CD_TIPOSAIDA", tipo);
        w->Deletar->click();
        return m.vistas();
    };
    // carried by cheque 103: the question, then the refusal
    auto vistas = apaga(1, QMessageBox::Yes);
    QCOMPARE(vistas.size(), 2);
    QCOMPARE(vistas[0].texto, QString("Deseja realmente deletar o registro ???"));
    QCOMPARE(vistas[0].icone, QMessageBox::Question);
    QCOMPARE(vistas[1].texto, QString("Não pode ser apagado por pertencer a produtos"));
    QCOMPARE(vistas[1].icone, QMessageBox::Warning);
    QVERIFY(w->Tb_TipoSaida->locate("CD_TIPOSAIDA", 1));
    // "Não" leaves it
    QCOMPARE(apaga(4, QMessageBox::No).size(), 1);
    // a cheque written off with type 3 at another workstation after the
    // list was read keeps it too
    amb.outraConexao()->execute("update CHEQUE set CD_TIPOSAIDA = 3, DTBAIXA = '2026-03-20' where NUM_CHEQUE = 104");
    vistas = apaga(3, QMessageBox::Yes);
    QCOMPARE(vistas.size(), 2);
    QCOMPARE(vistas[1].texto, QString("Não pode ser apagado por pertencer a produtos"));
    QVERIFY(w->Tb_TipoSaida->locate("CD_TIPOSAIDA", 3));
    // a type no cheque carries goes
    QCOMPARE(apaga(4, QMessageBox::Yes).size(), 1);
    QCOMPARE(tipos(c), QStringList({"1 DEPOSITADO", "2 DEVOLVIDO", "3 REPASSADO"}));
    QVERIFY(!w->Tb_TipoSaida->locate("CD_TIPOSAIDA", 4));
    QCOMPARE(w->Tb_TipoSaida->recordCount(), 3);
    QVERIFY(!w->Tb_TipoSaida->hasPendingChanges());
}

QTEST_MAIN(TestTipoSaida)
#include "test_tipo_saida.moc"
