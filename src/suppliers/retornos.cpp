// The bank's return of a remittance, applied to the payments it names: all
// of it, or nothing when any line does not hold.

#include "app/registrooperacoes.h"
#include "bank/occurrences.h"
#include "db/documentformat.h"
#include "suppliers/remessas.h"
#include "suppliers/remessas_p.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

// Looks a payment up by the number the remittance gave it (SEU_NUMERO), but only among remittances
// of the given company, so a number that belongs to another company's remittance is reported as
// unknown rather than matched. The join also brings back the remittance's NUMERO, which is the
// number shown to the user.
const QString kPagamento =
    u"SELECT P.CD_REMESSA, P.SEQUENCIA, P.VALOR, P.SITUACAO, P.DATA_EFETIVACAO, R.NUMERO FROM REMESSA_PAGAMENTO P "
    "JOIN REMESSA R ON R.CD_REMESSA = P.CD_REMESSA WHERE P.SEU_NUMERO = :SN AND R.CDEMPRESA = :E"_s;
// Keyed by CD_REMESSA and SEQUENCIA as kPagamento read them, so each update lands on exactly the
// row that the first pass of aplicaRetorno checked.
const QString kAnota = u"UPDATE REMESSA_PAGAMENTO SET SITUACAO = :S, OCORRENCIAS = :O, DATA_EFETIVACAO = :DT, "
                       "VALOR_EFETIVADO = :VE, AUTENTICACAO = :AUT, NOSSO_NUMERO = :NN "
                       "WHERE CD_REMESSA = :R AND SEQUENCIA = :SEQ"_s;

// Keeps the digits that db::digitsOf gives and strips the leading zeros, so a number padded to a
// wider field still compares equal to the stored one: "0012345" and "12345" both become "12345".
QString semZeros(const QString &digitos)
{
    QString d = db::digitsOf(digitos);
    while (d.startsWith(u'0'))
        d.remove(0, 1);
    return d;
}

// The return is of this dairy, its agreement and its bank.
void confereEmpresa(const bank::Return &r, const bank::Payer &p)
{
    // Bank codes are compared as they stand, without normalisation.
    if (r.bank != p.bank)
        throw app::Recusa::erro(textoRetornoDeOutraEmpresa(
            u"linha 1: o retorno é do banco %1, e a conta da empresa é do banco %2."_s.arg(r.bank, p.bank)));
    // Both numbers go through semZeros before they are compared; the message formats the last 14
    // characters of the return's number as a CNPJ.
    if (semZeros(r.taxNumber) != semZeros(p.taxNumber))
        throw app::Recusa::erro(textoRetornoDeOutraEmpresa(
            u"linha 1: o retorno é do CNPJ %1, e a empresa tem o CNPJ %2."_s.arg(
                db::formatDocument(r.taxNumber.right(14), db::Document::Cnpj),
                db::formatDocument(p.taxNumber, db::Document::CpfCnpj))));
    // A return that carries no agreement passes this check; only an agreement that is present and
    // different refuses the file.
    if (!r.agreement.isEmpty() && r.agreement != p.agreement)
        throw app::Recusa::erro(textoRetornoDeOutraEmpresa(
            u"linha 1: o retorno é do convênio %1, e o da empresa é %2."_s.arg(r.agreement, p.agreement)));
}

// The letter stored in SITUACAO. Any value other than Pago or Recusado, Aguardando included, is
// stored as "A".
QString letra(SituacaoBanco s)
{
    switch (s) {
    case SituacaoBanco::Pago:
        return u"P"_s;
    case SituacaoBanco::Recusado:
        return u"R"_s;
    default:
        break;
    }
    return u"A"_s;
}

// Pending, and any outcome outside the switch, become Aguardando.
SituacaoBanco situacaoDe(bank::Outcome o)
{
    switch (o) {
    case bank::Outcome::Paid:
        return SituacaoBanco::Pago;
    case bank::Outcome::Refused:
        return SituacaoBanco::Recusado;
    case bank::Outcome::Pending:
        break;
    }
    return SituacaoBanco::Aguardando;
}

// Any stored letter other than "P" or "R" reads as AGUARDANDO.
QString palavra(const QString &letraSituacao)
{
    return letraSituacao == u"P"_s ? u"PAGO"_s : letraSituacao == u"R"_s ? u"RECUSADO"_s : u"AGUARDANDO"_s;
}

// A payment named by the return, as stored, and what the return says of it.
struct Anotacao
{
    // remessa and sequencia are the key used by kAnota; numero is the remittance number reported
    // to the user and in the record.
    int remessa = 0, sequencia = 0, numero = 0;
    QString antes; // A, P or R
    SituacaoBanco depois = SituacaoBanco::Aguardando;
    // Points into r.payments, so it stays valid only while r lives inside aplicaRetorno and its
    // vector is not changed.
    const bank::ReturnedPayment *linha = nullptr;
};

} // namespace

// A line of 0 or below means the fault lies with the whole file, as aplicaRetorno does for a
// return that has no payments.
QString textoRetornoDanificado(int linha, const QString &motivo)
{
    const QString onde = linha > 0 ? u"na linha %1"_s.arg(linha) : u"no arquivo"_s;
    return u"O arquivo não é um retorno de pagamentos que se possa ler: %1, %2. Nada foi alterado."_s.arg(onde, motivo);
}

QString textoRetornoDeOutraEmpresa(const QString &motivo)
{
    return u"Este retorno não é de uma remessa desta empresa: %1 Nada foi alterado."_s.arg(motivo);
}

QString textoPagamentoDesconhecido(int linha, const QString &seuNumero)
{
    return u"Na linha %1 do retorno, o pagamento \"%2\" não é de nenhuma remessa desta empresa. Nada foi alterado."_s
        .arg(linha)
        .arg(seuNumero);
}

// Works in two passes. The first checks every line and builds the Anotacao list without writing
// anything, so any refusal is thrown before the first UPDATE. The second counts each payment and
// writes it. The operation is recorded last.
ResultadoRetorno aplicaRetorno(db::Transaction &tx, int empresa, const QByteArray &arquivo, const QString &nome)
{
    bank::Return r;
    try {
        // The reader's format error becomes a refusal that keeps its line and reason.
        r = bank::readReturn(arquivo);
    } catch (const bank::FormatError &e) {
        throw app::Recusa::erro(textoRetornoDanificado(e.line(), e.reason()));
    }
    // Passing 0 makes the message say "no arquivo" instead of naming a line.
    if (r.payments.empty())
        throw app::Recusa::erro(textoRetornoDanificado(0, u"o retorno não traz nenhum pagamento"_s));
    confereEmpresa(r, detalhe::pagador(tx, empresa));

    // every line holds before anything changes
    std::vector<Anotacao> anotacoes;
    // Catches a payment number repeated within the same file; the second occurrence is refused at
    // its own line.
    QSet<QString> vistos;
    for (const bank::ReturnedPayment &p : r.payments) {
        if (vistos.contains(p.yourNumber))
            throw app::Recusa::erro(textoRetornoDanificado(
                p.line, u"o pagamento \"%1\" aparece mais de uma vez no retorno"_s.arg(p.yourNumber)));
        vistos.insert(p.yourNumber);
        const db::Result s = tx.execute(kPagamento, {{u"SN"_s, p.yourNumber}, {u"E"_s, empresa}});
        if (s.isEmpty())
            throw app::Recusa::erro(textoPagamentoDesconhecido(p.line, p.yourNumber));
        // Compared at two decimals: a return amount that differs by a single cent refuses the
        // whole file.
        const db::Decimal valor = db::Decimal::fromVariant(s.value(u"VALOR"_s), 2);
        if (valor != p.amount)
            throw app::Recusa::erro(
                u"Na linha %1 do retorno, o pagamento \"%2\" é de %3, e a remessa o mandou de %4. Nada foi alterado."_s
                    .arg(p.line)
                    .arg(p.yourNumber, p.amount.toBrazilian(), valor.toBrazilian()));
        Anotacao a;
        a.remessa = s.value(u"CD_REMESSA"_s).toInt();
        a.sequencia = s.value(u"SEQUENCIA"_s).toInt();
        a.numero = s.value(u"NUMERO"_s).toInt();
        // Trimmed so that padding in the stored value does not break the comparisons with "A", "P"
        // and "R" below.
        a.antes = s.value(u"SITUACAO"_s).toString().trimmed();
        a.depois = situacaoDe(bank::outcomeOf(p.occurrences));
        a.linha = &p;
        // what the bank said once stands: paid is never refused afterwards,
        // nor the reverse
        const bool contradiz = (a.antes == u"P"_s && a.depois == SituacaoBanco::Recusado)
                               || (a.antes == u"R"_s && a.depois == SituacaoBanco::Pago);
        if (contradiz)
            throw app::Recusa::erro(u"Na linha %1 do retorno, o pagamento \"%2\" aparece como %3, e um retorno "
                                    "anterior o deu como %4. Nada foi alterado."_s
                                        .arg(p.line)
                                        .arg(p.yourNumber, palavra(letra(a.depois)), palavra(a.antes)));
        anotacoes.push_back(a);
    }

    ResultadoRetorno resultado;
    for (const Anotacao &a : anotacoes) {
        // Each distinct remittance number is collected once, then sorted after the loop.
        if (!resultado.remessas.contains(a.numero))
            resultado.remessas << a.numero;
        const bank::ReturnedPayment &p = *a.linha;
        // an earlier word (scheduled) read after the final one changes nothing
        const bool fica = a.antes != u"A"_s && a.depois == SituacaoBanco::Aguardando;
        const SituacaoBanco situacao = fica ? (a.antes == u"P"_s ? SituacaoBanco::Pago : SituacaoBanco::Recusado)
                                            : a.depois;
        // Aguardando adds to its count but to no total.
        switch (situacao) {
        case SituacaoBanco::Pago:
            ++resultado.pagos;
            resultado.totalPago += p.amount;
            break;
        case SituacaoBanco::Recusado:
            ++resultado.recusados;
            resultado.totalRecusado += p.amount;
            break;
        default:
            ++resultado.aguardando;
            break;
        }
        if (fica)
            continue;
        // The occurrence codes are joined and cut to 10 characters, which situacaobanco.cpp reads
        // back in pairs. The date and effective value are written only for a paid line; a zero
        // effective amount falls back to the amount sent. An empty authentication or bank number
        // is stored as null, otherwise cut to 64 and 20 characters.
        const bool pago = a.depois == SituacaoBanco::Pago;
        tx.execute(kAnota, {{u"S"_s, letra(a.depois)},
                            {u"O"_s, p.occurrences.join(QString()).left(10)},
                            {u"DT"_s, pago && p.effectiveDate.isValid() ? QVariant(p.effectiveDate) : QVariant()},
                            {u"VE"_s, pago ? (p.effectiveAmount.isZero() ? p.amount : p.effectiveAmount).toVariant()
                                           : QVariant()},
                            {u"AUT"_s, p.authentication.isEmpty() ? QVariant() : QVariant(p.authentication.left(64))},
                            {u"NN"_s, p.bankNumber.isEmpty() ? QVariant() : QVariant(p.bankNumber.left(20))},
                            {u"R"_s, a.remessa},
                            {u"SEQ"_s, a.sequencia}});
    }
    // Sorted so the record lists the numbers in ascending order: collected as 12, 9 they read "9,
    // 12".
    std::sort(resultado.remessas.begin(), resultado.remessas.end());
    QStringList numeros;
    for (int n : resultado.remessas)
        numeros << QString::number(n);
    // The paid and refused counts include the rows kept as they were (fica).
    app::registraOperacao(tx, app::operacao::RetornoLido,
                          u"REMESSA %1, ARQUIVO %2, %3 PAGOS, %4 RECUSADOS"_s.arg(numeros.join(u", "_s), nome)
                              .arg(resultado.pagos)
                              .arg(resultado.recusados),
                          {{u"PAGO"_s, resultado.totalPago}, {u"RECUSADO"_s, resultado.totalRecusado}});
    return resultado;
}

} // namespace suppliers
