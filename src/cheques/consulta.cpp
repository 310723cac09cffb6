/*
 * Turns the user's choices for a cheque search into a statement and its parameters. paineisDo maps
 * each criterion to the inputs it needs. consultaCheques checks those inputs and binds them, then
 * joins the common column list with the criterion's condition and order from kDefinicoes.
 * datasDaBusca reuses the same panels to tell a printout which dates to show. The criterion's
 * numeric value is the index into kDefinicoes.
 */
#include "cheques/consulta.h"

#include "app/recusa.h"
#include "cheques/lancamento.h"

using namespace Qt::StringLiterals;

namespace cheques {

namespace {

const QString kColunas = u"SELECT C.CD_CHEQUE,C.EMITENTE,C.NUM_CHEQUE,C.VALOR,C.DT_RECEBIMENTO,C.DT_VENCIMENTO,C.OBS,"
                         "C.CD_CLIENTE,C.CD_TIPOSAIDA,C.MARCOU,C.CONTA,C.PORTADOR,C.BANCO,C.DTBAIXA FROM CHEQUE C"_s;

// Each criterion's condition and order; the dates of the date panel are
// :PDTINICIAL and :PDTFINAL, "between" including both.
struct Definicao
{
    QString condicao;
    QString ordem;
};

// Indexed by the criterion's value, so the rows must stay in the order of Criterio: row 0 is
// Vencimento and the last is BaixadosTodos.
const Definicao kDefinicoes[kCriterios] = {
    {u"C.DT_VENCIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL"_s, u"C.DT_VENCIMENTO, C.PORTADOR"_s},
    {u"C.DT_RECEBIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL"_s, u"C.DT_VENCIMENTO, C.PORTADOR"_s},
    {u"C.DT_RECEBIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL AND C.CD_CLIENTE = :PCDCLIENTE"_s,
     u"C.PORTADOR, C.DT_VENCIMENTO"_s},
    {u"C.DT_RECEBIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL AND C.EMITENTE STARTING WITH :PEMITENTE"_s,
     u"C.EMITENTE, C.DT_VENCIMENTO"_s},
    {u"C.DTBAIXA BETWEEN :PDTINICIAL AND :PDTFINAL AND C.CD_TIPOSAIDA = :PCDTIPOSAIDA"_s, u"C.DTBAIXA"_s},
    {u"C.NUM_CHEQUE = :PNUMCHEQUE"_s, u"C.NUM_CHEQUE, C.DT_VENCIMENTO"_s},
    {u"C.CONTA = :PCONTA"_s, u"C.CONTA"_s},
    {u"C.DT_VENCIMENTO <= :PDATA AND C.CD_TIPOSAIDA IS NULL"_s, u"C.DT_VENCIMENTO, C.PORTADOR"_s},
    {u"C.DTBAIXA BETWEEN :PDTINICIAL AND :PDTFINAL AND C.CD_TIPOSAIDA IS NOT NULL"_s, u"C.DTBAIXA, C.PORTADOR"_s},
    {u"C.CD_TIPOSAIDA IS NOT NULL"_s, u"C.DTBAIXA, C.PORTADOR"_s},
};

// Both an unset QVariant and a null one count as no choice.
bool vazio(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

Paineis paineisDo(Criterio c)
{
    Paineis p;
    switch (c) {
    case Criterio::Vencimento:
    case Criterio::Recebimento:
    case Criterio::BaixadosPorData:
        p.datas = true;
        break;
    case Criterio::Portador:
        p.cliente = p.datas = true;
        break;
    case Criterio::Emitente:
        p.emitente = p.datas = true;
        break;
    case Criterio::TipoSaida:
        p.tipoSaida = p.datas = true;
        break;
    case Criterio::Numero:
        p.numero = true;
        break;
    case Criterio::Conta:
        p.conta = true;
        break;
    case Criterio::AVencer:
        p.ateAData = true;
        break;
    // This criterion asks for no input, so its search is always built.
    case Criterio::BaixadosTodos:
        break;
    }
    return p;
}

QString colunasDaConsulta()
{
    return kColunas;
}

std::optional<Consulta> consultaCheques(const Busca &b)
{
    const Paineis p = paineisDo(b.criterio);
    Consulta c;
    // Each required input is checked in turn, and the first one missing gives nothing, with no
    // refusal, so the caller shows an empty list.
    if (p.datas) {
        if (!b.inicial.isValid() || !b.final.isValid())
            return std::nullopt;
        c.params.push_back({u"PDTINICIAL"_s, b.inicial});
        c.params.push_back({u"PDTFINAL"_s, b.final});
    }
    if (p.cliente) {
        if (vazio(b.cliente))
            return std::nullopt;
        c.params.push_back({u"PCDCLIENTE"_s, b.cliente});
    }
    if (p.emitente) {
        // Blanks around the issuer are dropped before STARTING WITH: "  SILVA " searches for
        // issuers beginning with "SILVA".
        const QString emitente = b.emitente.trimmed();
        if (emitente.isEmpty())
            return std::nullopt;
        c.params.push_back({u"PEMITENTE"_s, emitente});
    }
    if (p.tipoSaida) {
        if (vazio(b.tipoSaida))
            return std::nullopt;
        c.params.push_back({u"PCDTIPOSAIDA"_s, b.tipoSaida});
    }
    if (p.numero) {
        // Blank text gives nothing, as with the other inputs, but text that is not a whole number
        // is refused with a message.
        if (b.numero.trimmed().isEmpty())
            return std::nullopt;
        const std::optional<int> numero = numeroDoTexto(b.numero);
        if (!numero)
            throw app::Recusa(textoNumeroInvalido());
        c.params.push_back({u"PNUMCHEQUE"_s, *numero});
    }
    if (p.conta) {
        // the account as the entry stored it: a text, blanks around it left out
        const QString conta = b.conta.trimmed();
        if (conta.isEmpty())
            return std::nullopt;
        c.params.push_back({u"PCONTA"_s, conta});
    }
    if (p.ateAData) {
        if (!b.ateAData.isValid())
            return std::nullopt;
        c.params.push_back({u"PDATA"_s, b.ateAData});
    }
    const Definicao &d = kDefinicoes[static_cast<int>(b.criterio)];
    // the key last: cheques alike in the criterion's order keep one order
    c.sql = kColunas + u" WHERE "_s + d.condicao + u" ORDER BY "_s + d.ordem + u", C.CD_CHEQUE"_s;
    return c;
}

std::pair<QDate, QDate> datasDaBusca(const Busca &b)
{
    const Paineis p = paineisDo(b.criterio);
    if (p.datas)
        return {b.inicial, b.final};
    // For the cheques falling due only the final date exists, so the first is left invalid; a
    // criterion without dates gives two invalid dates.
    if (p.ateAData)
        return {QDate(), b.ateAData};
    return {};
}

} // namespace cheques
