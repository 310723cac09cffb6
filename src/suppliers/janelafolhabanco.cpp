// The payment sheet windows' road to the bank: the remittance file of a
// posted side, the bank's return, and what the bank said of each line.

#include "app/acao.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "bank/pendingfile.h"
#include "db/dataset.h"
#include "db/numberformat.h"
#include "reports/folders.h"
#include "suppliers/janelafolha.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

QString emReais(const db::Decimal &valor)
{
    return db::formatNumber(valor, u"R$ #,##0.00"_s);
}

// Asked only when the sheet already has stored remittances. It shows the last remittance number,
// when it was generated as dd/MM/yyyy hh:mm, and how many payments still wait for the bank's
// return.
QString perguntaSegundoArquivo(const RemessasDaFolha &r)
{
    return u"Esta folha já foi enviada ao banco na remessa %1, gerada em %2, e %3 pagamento(s) ainda aguardam o "
           "retorno do banco.\nUm novo arquivo paga de novo o que o banco ainda não confirmou: gere outro só se o "
           "banco não recebeu o primeiro ou recusou pagamentos.\n\nGerar outro arquivo de pagamento?"_s
        .arg(r.ultima)
        .arg(r.ultimaEm.toString(u"dd/MM/yyyy hh:mm"_s))
        .arg(r.aguardando);
}

QString textoGerado(const QString &caminho, const ArquivoRemessa &a)
{
    QString t = u"Arquivo de pagamento gravado:\n%1\n\nRemessa %2: %3 pagamento(s), total %4."_s.arg(caminho)
                    .arg(a.numero)
                    .arg(a.pagamentos)
                    .arg(emReais(a.total));
    // The counter sentence is added only when some lines are paid at the counter; their list is
    // then printed after this message.
    if (!a.caixa.linhas.empty())
        t += u"\n%1 fornecedor(es) a pagar no caixa (%2): a lista vai para a tela."_s.arg(a.caixa.linhas.size())
                 .arg(emReais(a.caixa.aPagar));
    return t;
}

// A return can cover several remittances; their numbers are joined with commas, so 4 and 5 show as
// "4, 5".
QString textoLido(const ResultadoRetorno &r)
{
    QStringList numeros;
    for (int n : r.remessas)
        numeros << QString::number(n);
    return u"Retorno do banco lido (remessa %1):\n%2 pago(s), %3;\n%4 recusado(s), %5;\n%6 aguardando."_s
        .arg(numeros.join(u", "_s))
        .arg(r.pagos)
        .arg(emReais(r.totalPago))
        .arg(r.recusados)
        .arg(emReais(r.totalRecusado))
        .arg(r.aguardando);
}

} // namespace

db::DatasetModel::Column JanelaFolha::colunaDoBanco()
{
    return {u"BANCO"_s, u"BANCO"_s, 40};
}

int JanelaFolha::empresa() const
{
    db::Dataset *e = app::principal()->tb_empresa;
    // 0 when the company table is missing, closed or empty; otherwise its CDEMPRESA.
    return e && e->isActive() && !e->isEmpty() ? e->value(u"CDEMPRESA"_s).toInt() : 0;
}

void JanelaFolha::leSituacaoBanco()
{
    // Only a posted side has bank status; an unposted side gets an empty map, so
    // mostraSituacaoBanco shows nothing.
    m_banco = m_lancada ? situacaoDaFolha(*Q_Linhas->connection(), m_data, m_opcoes.lado)
                        : QHash<int, PagamentoNoBanco>();
}

void JanelaFolha::mostraSituacaoBanco()
{
    const bool linha = Q_Linhas->isActive() && !Q_Linhas->isEmpty();
    // A line missing from m_banco gets a default PagamentoNoBanco, and a status of Nenhuma leaves
    // the label blank.
    const PagamentoNoBanco p = linha ? m_banco.value(Q_Linhas->value(u"CD_PAG_FORNECEDOR"_s).toInt()) : PagamentoNoBanco();
    lb_SituacaoBanco->setText(p.situacao == SituacaoBanco::Nenhuma ? QString() : p.detalhe());
}

QString JanelaFolha::escolhePasta()
{
    QFileDialog dialogo(this, u"Pasta do arquivo de pagamento"_s, reports::proposedFolder());
    dialogo.setObjectName(u"dlgPastaRemessa"_s);
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOption(QFileDialog::ShowDirsOnly);
    // Returns an empty string on cancel or when nothing is selected; callers treat that as the
    // user giving up.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

QString JanelaFolha::escolheRetorno()
{
    QFileDialog dialogo(this, u"Retorno do banco"_s, reports::proposedFolder(),
                        u"Retornos do banco (*.ret *.RET *.txt *.TXT);;Todos os arquivos (*)"_s);
    dialogo.setObjectName(u"dlgRetornoBanco"_s);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

void JanelaFolha::Gerar_Arquivo_de_PagamentoClick()
{
    // Only a posted side that has a FOLHAPGTO row can go to the bank.
    if (!m_lancada || Tb_Folha->isEmpty()) {
        app::msg::informacao(textoSoFolhaLancada(), this);
        return;
    }
    db::Connection &conexao = *Q_Linhas->connection();
    // Earlier remittances are read in a read-only snapshot before anything is written, and their
    // count goes into the request as antes.quantas.
    const RemessasDaFolha antes =
        conexao.snapshot([&](db::Transaction &tx) { return remessasDaFolha(tx, m_data, m_opcoes.lado); });
    if (antes.quantas > 0 && !app::msg::perguntaDestrutiva(perguntaSegundoArquivo(antes), QMessageBox::Warning))
        return;
    const QString pasta = escolhePasta();
    if (pasta.isEmpty())
        return;
    const QDateTime agora = QDateTime::currentDateTime();
    const PedidoRemessa pedido{m_data, m_opcoes.lado, empresa(), agora.date(), agora, antes.quantas};
    bank::PendingFile arquivo;
    ArquivoRemessa a;
    std::optional<app::Recusa> recusa = app::tentaAcao(conexao, [&](db::Transaction &tx) {
        a = geraRemessa(tx, pedido);
        try {
            // written whole before the remittance is stored, named once it is
            arquivo.prepare(QDir(pasta).filePath(a.nome), a.conteudo);
        } catch (const std::runtime_error &e) {
            // A failure to write the file becomes a refusal thrown out of the action, so tentaAcao
            // reports it like any other refusal.
            throw app::Recusa::erro(QString::fromStdString(e.what()));
        }
    });
    if (!recusa) {
        // The file gets its final name only after the transaction went through. If that step
        // fails, the remittance stays stored and the message asks for the file to be generated
        // again.
        try {
            arquivo.commit();
            reports::rememberFolder(arquivo.path());
        } catch (const std::runtime_error &e) {
            recusa = app::Recusa::erro(u"A remessa %1 foi registrada, mas o arquivo não: %2 Gere o arquivo de novo."_s
                                           .arg(a.numero)
                                           .arg(QString::fromStdString(e.what())));
        }
    }
    // The sheet is reread in every case, before any message.
    releFolha();
    if (recusa) {
        app::mostraRecusa(*recusa);
        return;
    }
    app::msg::informacao(textoGerado(arquivo.path(), a), this);
    // The PagarNoCaixa printout runs only when the remittance left lines to be paid at the
    // counter.
    if (!a.caixa.linhas.empty())
        imprime(Impressao::PagarNoCaixa);
}

void JanelaFolha::Ler_Retorno_do_BancoClick()
{
    if (!m_lancada || Tb_Folha->isEmpty()) {
        app::msg::informacao(textoSoFolhaLancada(), this);
        return;
    }
    const QString caminho = escolheRetorno();
    if (caminho.isEmpty())
        return;
    // The whole file is read before the transaction, so a read failure is reported without
    // touching the database.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        app::msg::erro(u"Não foi possível ler o arquivo %1: %2"_s.arg(caminho, f.errorString()), this);
        return;
    }
    const QByteArray conteudo = f.readAll();
    ResultadoRetorno r;
    const std::optional<app::Recusa> recusa = app::tentaAcao(*Q_Linhas->connection(), [&](db::Transaction &tx) {
        // aplicaRetorno gets the company, the raw bytes and only the file name, not the full path.
        r = aplicaRetorno(tx, empresa(), conteudo, QFileInfo(caminho).fileName());
    });
    releFolha();
    if (recusa) {
        app::mostraRecusa(*recusa);
        return;
    }
    // The folder is remembered only after the return has been applied.
    reports::rememberFolder(caminho);
    app::msg::informacao(textoLido(r), this);
}

} // namespace suppliers
