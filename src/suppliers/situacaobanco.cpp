// What the bank said of the payments of the sheets, as the sheet window,
// the remittance's question and the supplier's statement show it.

#include "bank/occurrences.h"
#include "suppliers/remessas.h"
#include "suppliers/remessas_p.h"

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

// %1 takes the WHERE filter. The ORDER BY puts later remittances after earlier ones for the same
// key, which junta relies on. The column positions read by lido and by its callers follow this
// select list.
const QString kPagamentos = u"SELECT P.CD_PAG_FORNECEDOR, R.NUMERO, P.FORMA, P.DESTINO, P.VALOR, P.SITUACAO, "
                            "P.OCORRENCIAS, P.DATA_EFETIVACAO, P.AUTENTICACAO, R.DATAFOLHA, R.LADO "
                            "FROM REMESSA_PAGAMENTO P JOIN REMESSA R ON R.CD_REMESSA = P.CD_REMESSA WHERE %1 "
                            "ORDER BY R.NUMERO, P.SEQUENCIA"_s;

// Reads by position; callers use v[0], v[9] and v[10] themselves. A stored letter other than "P"
// or "R" reads as Aguardando. The occurrences are split into 2-character codes and a trailing odd
// character is dropped: "0203X" gives "02" and "03".
PagamentoNoBanco lido(const QVector<QVariant> &v)
{
    PagamentoNoBanco p;
    p.remessa = v[1].toInt();
    p.forma = v[2].toString().trimmed();
    p.destino = v[3].toString().trimmed();
    p.valor = db::Decimal::fromVariant(v[4], 2);
    const QString s = v[5].toString().trimmed();
    p.situacao = s == u"P"_s ? SituacaoBanco::Pago : s == u"R"_s ? SituacaoBanco::Recusado : SituacaoBanco::Aguardando;
    const QString codigos = v[6].toString().trimmed();
    for (int i = 0; i + 1 < codigos.size(); i += 2)
        p.ocorrencias << codigos.mid(i, 2);
    p.efetivado = v[7].toDate();
    p.autenticacao = v[8].toString().trimmed();
    return p;
}

// Paid by any remittance stands; otherwise the latest remittance says.
void junta(PagamentoNoBanco &atual, const PagamentoNoBanco &novo)
{
    // Once an entry is Pago, later rows are ignored; otherwise each row overwrites it, so with the
    // rows in remittance order the last one wins.
    if (atual.situacao != SituacaoBanco::Pago)
        atual = novo;
}

} // namespace

QString PagamentoNoBanco::texto() const
{
    switch (situacao) {
    case SituacaoBanco::Pago:
        return u"PAGO NO BANCO"_s;
    case SituacaoBanco::Recusado:
        return u"RECUSADO: "_s + bank::refusalText(ocorrencias);
    case SituacaoBanco::Aguardando:
        return u"AGUARDANDO"_s;
    case SituacaoBanco::Nenhuma:
        break;
    }
    return {};
}

// Nenhuma falls through to texto, which returns an empty string for it.
QString PagamentoNoBanco::detalhe() const
{
    switch (situacao) {
    case SituacaoBanco::Pago: {
        QString t = u"PAGO NO BANCO"_s;
        if (efetivado.isValid())
            t += u" EM "_s + efetivado.toString(u"dd/MM/yyyy"_s);
        t += u" (%1, REMESSA %2)"_s.arg(forma).arg(remessa);
        if (!autenticacao.isEmpty())
            t += u", AUT. "_s + autenticacao;
        return t;
    }
    case SituacaoBanco::Aguardando:
        return u"AGUARDANDO O RETORNO DO BANCO (%1, REMESSA %2)"_s.arg(forma).arg(remessa);
    case SituacaoBanco::Recusado:
        return u"RECUSADO PELO BANCO: "_s + bank::refusalText(ocorrencias);
    default:
        break;
    }
    return texto();
}

// Keyed by CD_PAG_FORNECEDOR (v[0]); several remittances of the same key are merged by junta.
QHash<int, PagamentoNoBanco> situacaoDaFolha(db::Transaction &tx, const QDate &folha, LadoFolha lado)
{
    QHash<int, PagamentoNoBanco> out;
    const db::Result r = tx.execute(kPagamentos.arg(u"R.DATAFOLHA = :D AND R.LADO = :L"_s),
                                    {{u"D"_s, folha}, {u"L"_s, detalhe::letraDoLado(lado)}});
    for (const QVector<QVariant> &v : r.rows())
        junta(out[v[0].toInt()], lido(v));
    return out;
}

QHash<int, PagamentoNoBanco> situacaoDaFolha(db::Connection &conexao, const QDate &folha, LadoFolha lado)
{
    // The same query run in a snapshot taken from the connection.
    return conexao.snapshot([&](db::Transaction &tx) { return situacaoDaFolha(tx, folha, lado); });
}

std::map<std::pair<QDate, LadoFolha>, PagamentoNoBanco> pagamentosDoFornecedor(db::Transaction &tx, int fornecedor)
{
    std::map<std::pair<QDate, LadoFolha>, PagamentoNoBanco> out;
    const db::Result r = tx.execute(kPagamentos.arg(u"P.CD_FORNECEDOR = :F"_s), {{u"F"_s, fornecedor}});
    for (const QVector<QVariant> &v : r.rows()) {
        // Any LADO other than "P" is read as Leite.
        const LadoFolha lado = v[10].toString().trimmed() == u"P"_s ? LadoFolha::Produtos : LadoFolha::Leite;
        junta(out[{v[9].toDate(), lado}], lido(v));
    }
    return out;
}

} // namespace suppliers
