// The frame of the report and query windows, over every window that sits on
// it: each opens from its menu item on the frame; "Imprimir" before a
// search shows no empty report (at most the message that there is nothing
// to print), except where the list is read as the window opens; its exit
// button closes it.

#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/janelaconsulta.h"
#include "db/dataset.h"
#include "sales/previa.h"
#include "support/gui.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

struct Janela
{
    QString menu;
    QString nome;
    QString imprimir; // the print button's object name
    QString sair;     // the exit button's
    QString aviso;    // what printing before a search says, if anything
    bool listaAoAbrir = false;
};

const QString kSemDados = app::JanelaConsulta::textoSemDados();

const QList<Janela> kJanelas = {
    {"Relatorio_Estoque", "FrmRelEstoque", "Imprimir", "Sair", {}, true},
    {"Relatorio_Compra_Produtos", "FrmRelcompra", "Imprimir", "Sair", {}},
    {"Relatorio_Sadia_Producao", "FrmRelSaidaProducao", "Imprimir", "Sair", kSemDados},
    {"Relatorio_Entrada_Creme", "FrmRelEntCreme", "Imprimir", "Sair", kSemDados},
    {"Relatorio_Entrada_Leite", "FrmRelEntradaProducao", "Imprimir", "Sair", kSemDados},
    {"Extrato_do_Fornecedor", "FrmExtratoFornecedor", "Imprimir", "Sair", kSemDados},
    {"Relatorio_Produtos", "FrmRelVendas", "bt_imprimir", "bt_sair", {}},
    {"Relatorio_Vendas_por_Tipo", "FrmConsultaVendas", "bt_imprimir", "bt_sair", {}},
    {"Relatorio_Clientes", "FrmRelCliente", "bt_imprimir", "bt_sair", kSemDados},
    {"Relatorio_Pagamentos", "FrmRelRecebimento", "Imprimir", "Sair", kSemDados},
    {"Relatorio_Devolucao", "FrmConsultaDevolucao", "Imprimir", "Sair", {}},
    {"Relatorio_Despesas", "FrmrelCaixaGeral", "Imprimir", "bt_sair",
     "Não é possivel Imprimir Verifique os dados Selecionados !!"},
    {"Relatorio_Cheques", "FrmConsultaCheque", "Imprimir", "Sair", {}},
    {"Registro_de_Operacoes", "FrmRegistroOperacoes", "Imprimir", "Sair", {}},
};

QWidget *filha(Ambiente &amb, const QString &nome)
{
    for (QMdiSubWindow *sub : amb.principal().areaJanelas()->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == nome)
            return sub->widget();
    }
    return nullptr;
}

} // namespace

class TestJanelaConsulta : public QObject
{
    Q_OBJECT

private slots:
    void everyReportWindowSitsOnTheFrame();
};

void TestJanelaConsulta::everyReportWindowSitsOnTheFrame()
{
    Ambiente amb(false);
    app::UsuarioMaster = QStringLiteral("S");
    for (const Janela &j : kJanelas) {
        amb.menu(j.menu);
        auto *w = qobject_cast<app::JanelaConsulta *>(filha(amb, j.nome));
        QVERIFY2(w, qPrintable(j.nome));
        auto *imprimir = w->findChild<QPushButton *>(j.imprimir);
        auto *sair = w->findChild<QPushButton *>(j.sair);
        QVERIFY2(imprimir && sair, qPrintable(j.nome));
        {
            Mensagens m;
            const previa::Previa p = previa::de([imprimir] { imprimir->click(); });
            QVERIFY2(p.dump.isEmpty() != j.listaAoAbrir, qPrintable(j.nome));
            QCOMPARE(m.textos(), j.aviso.isEmpty() ? QStringList() : QStringList{j.aviso});
        }
        QPointer<QWidget> aberta(w);
        sair->click();
        QTRY_VERIFY2(!aberta, qPrintable(j.nome));
    }
}

QTEST_MAIN(TestJanelaConsulta)
#include "test_janela_consulta.moc"
