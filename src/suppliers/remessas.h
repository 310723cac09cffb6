#pragma once

#include "app/recusa.h"
#include "db/database.h"
#include "db/decimal.h"
#include "suppliers/folhapagamento.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// Paying a posted payment sheet through the bank. One side of a sheet (its
// milk, or its products) goes to the bank as a remittance, a CNAB 240 file
// (src/bank/cnab240.h) under the next number of the dairy, with a payment
// for every line whose net is above zero and whose supplier has a PIX key
// (PIX by the key) or a bank account (a credit, or a TED to another bank).
// The other lines are to be paid at the counter ("pagar no caixa"). The
// bank's return says of each payment that it was made (with the bank's
// date and authentication) or refused (with its reasons); the sheet shows
// it per line, and the supplier's statement how and when the bank paid.
//
// Remittances and returns are written in the record of operations
// (REMESSA GERADA, RETORNO LIDO).
namespace suppliers {

// ---------------------------------------------------------------------------
// the lines of a side and where each goes

// A line of the side as the bank road sees it.
struct LinhaBanco
{
    int linha = 0;      // CD_PAG_FORNECEDOR
    int fornecedor = 0;
    QString nome;
    db::Decimal liquido{0, 2};
    bool pagoNoBanco = false; // a return said the bank paid it
    // To the bank: how and where ("PIX TELEFONE +55...", "BANCO ... AG ...").
    bool peloBanco = false;
    QString destino;
    // Else why it is paid at the counter: "LÍQUIDO ZERO", "LÍQUIDO
    // NEGATIVO", "SEM CHAVE PIX NEM CONTA", "DADOS BANCÁRIOS: ..." (the
    // problem of the registry's data).
    QString motivo;
};

// The lines of a side of a sheet, by supplier name.
std::vector<LinhaBanco> linhasParaBanco(db::Transaction &tx, const QDate &folha, LadoFolha lado);

// The lines that go to no bank, and their totals.
struct PagarNoCaixa
{
    QDate folha;
    LadoFolha lado = LadoFolha::Leite;
    std::vector<LinhaBanco> linhas; // by name
    db::Decimal aPagar{0, 2};       // the sum of the nets above zero
    db::Decimal semPagamento{0, 2}; // the sum of those of zero or less
};

// Read in one snapshot (or in the caller's transaction). Lines the bank
// paid already are in neither list.
PagarNoCaixa lePagarNoCaixa(db::Transaction &tx, const QDate &folha, LadoFolha lado);
PagarNoCaixa lePagarNoCaixa(db::Connection &conexao, const QDate &folha, LadoFolha lado);

// ---------------------------------------------------------------------------
// the remittance

// The remittances of a side sent before (asked before a second file).
struct RemessasDaFolha
{
    int quantas = 0;
    int ultima = 0;          // its number
    QDateTime ultimaEm;
    int aguardando = 0;      // payments of the side awaiting the bank's return
};
RemessasDaFolha remessasDaFolha(db::Transaction &tx, const QDate &folha, LadoFolha lado);

struct PedidoRemessa
{
    QDate folha;
    LadoFolha lado = LadoFolha::Leite;
    int empresa = 0;            // CDEMPRESA: the dairy that pays
    QDate pagamento;            // the day the bank is to pay
    QDateTime agora;            // when the file is made
    // The remittances of the side the user knew of when asked (0: none):
    // another workstation's since then refuses the action.
    int remessasConhecidas = 0;
};

struct ArquivoRemessa
{
    int numero = 0;             // the dairy's remittance number (NSA)
    QString nome;               // the file's name by the convention
    QByteArray conteudo;
    int pagamentos = 0;
    db::Decimal total{0, 2};
    PagarNoCaixa caixa;         // the lines left to the counter
};

QString textoSoFolhaLancada();
QString textoContaDaEmpresa(const QString &problema);
QString textoNadaParaOBanco();
QString textoOutraRemessa(int numero);

// Makes the side's remittance: refused for a side not posted
// (textoSoFolhaLancada), a dairy without its account, CNPJ or agreement
// (textoContaDaEmpresa), a side with nothing for the bank
// (textoNadaParaOBanco), and when another workstation made a remittance of
// the side meanwhile (textoOutraRemessa). Lines paid by the bank already
// are left out. The number is the dairy's next, drawn holding its row: two
// workstations take turns, and a number is never given twice.
ArquivoRemessa geraRemessa(db::Transaction &tx, const PedidoRemessa &pedido);

// ---------------------------------------------------------------------------
// the return

struct ResultadoRetorno
{
    QList<int> remessas;        // their numbers
    int pagos = 0, recusados = 0, aguardando = 0;
    db::Decimal totalPago{0, 2}, totalRecusado{0, 2};
};

QString textoRetornoDanificado(int linha, const QString &motivo);
QString textoRetornoDeOutraEmpresa(const QString &motivo);
QString textoPagamentoDesconhecido(int linha, const QString &seuNumero);

// Reads the bank's return and applies it: each payment made is marked paid
// with the bank's date and authentication, each refused with its codes.
// Refused whole, nothing changed, naming the line: a damaged file
// (textoRetornoDanificado), a return of another company, agreement or
// bank (textoRetornoDeOutraEmpresa), a payment of no remittance of this
// dairy or of another amount (textoPagamentoDesconhecido), one the bank
// said paid and now refused (or the reverse).
ResultadoRetorno aplicaRetorno(db::Transaction &tx, int empresa, const QByteArray &arquivo, const QString &nome);

// ---------------------------------------------------------------------------
// what the bank said, as the windows show it

enum class SituacaoBanco { Nenhuma, Aguardando, Pago, Recusado };

struct PagamentoNoBanco
{
    SituacaoBanco situacao = SituacaoBanco::Nenhuma;
    int remessa = 0;            // its number
    QString forma;              // "PIX", "CREDITO", "TED"
    QString destino;
    db::Decimal valor{0, 2};
    QDate efetivado;            // paid: the bank's date
    QString autenticacao;
    QStringList ocorrencias;
    // "PAGO NO BANCO", "RECUSADO: AN - ...", "AGUARDANDO"; empty for none.
    QString texto() const;
    // The same with how and when: "PAGO NO BANCO EM 16/03/2026 (PIX), AUT. ...".
    QString detalhe() const;
};

// The bank's word on each line of a side (by CD_PAG_FORNECEDOR): paid
// when any remittance paid it, else that of its latest remittance.
QHash<int, PagamentoNoBanco> situacaoDaFolha(db::Transaction &tx, const QDate &folha, LadoFolha lado);
QHash<int, PagamentoNoBanco> situacaoDaFolha(db::Connection &conexao, const QDate &folha, LadoFolha lado);

// The same for every sheet of a supplier: by sheet date and side.
std::map<std::pair<QDate, LadoFolha>, PagamentoNoBanco> pagamentosDoFornecedor(db::Transaction &tx, int fornecedor);

} // namespace suppliers
