/*
 * Validates cheques and writes them, together with an entry in the operations record for each kind
 * of change. gravaCheques is the main path. Inside the caller's transaction it deletes the listed
 * cheques, then checks each new cheque's fields, compares it with the cheques before it in the
 * list and with stored ones, inserts it and collects the key the database returns. Finally it
 * records the whole action. Any refusal is thrown as app::Recusa midway, after earlier statements
 * of the same transaction have already run. The other register functions only format text for
 * app::registraOperacao.
 */
#include "cheques/lancamento.h"

#include "app/registrooperacoes.h"
#include "db/database.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace cheques {

namespace {

// Finds every stored cheque with that account and number; the caller filters out the keys it must
// ignore.
const QString kDuplicado = u"SELECT CD_CHEQUE, EMITENTE FROM CHEQUE WHERE CONTA = :PCONTA AND NUM_CHEQUE = :PNUMCHEQUE"_s;
// CD_CHEQUE is passed as 1, but the key the code uses afterwards is always the one RETURNING
// reports.
const QString kGrava = u"INSERT INTO CHEQUE (CD_CHEQUE, CD_PAGAMENTO, CD_CLIENTE, EMITENTE, PORTADOR, BANCO, CONTA, "
                       "NUM_CHEQUE, VALOR, DT_RECEBIMENTO, DT_VENCIMENTO, OBS) VALUES (1, :PCDPAGAMENTO, :PCDCLIENTE, "
                       ":PEMITENTE, :PPORTADOR, :PBANCO, :PCONTA, :PNUMCHEQUE, :PVALOR, :PDTRECEBIMENTO, "
                       ":PDTVENCIMENTO, :POBS) RETURNING CD_CHEQUE"_s;
const QString kApaga = u"DELETE FROM CHEQUE WHERE CD_CHEQUE = :PCDCHEQUE"_s;

// Empty text becomes a null parameter, so optional text columns are stored as NULL rather than as
// empty strings.
QVariant textoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// An invalid, unset date is stored as NULL.
QVariant dataOuNula(const QDate &data)
{
    return data.isValid() ? QVariant(data) : QVariant();
}

// Cheque keys as the record lists them: "12, 13".
QString chavesEmTexto(const QList<int> &chaves)
{
    QStringList textos;
    for (int c : chaves)
        textos << QString::number(c);
    return textos.join(u", "_s);
}

} // namespace

QString textoCamposVazios()
{
    return u"Campos Vazios! ,[Emitente,banco,numero,valor] "_s;
}

QString textoNumeroInvalido()
{
    return u"Número do cheque inválido!"_s;
}

QString textoValorInvalido()
{
    return u"Valor do cheque inválido!"_s;
}

QString textoDuplicado(const QString &emitente)
{
    return u"ESTE CHEQUE JÁ FOI LANCADO PARA O CLIENTE "_s + emitente + u" IMPOSSIVEL LANÇAR NOVAMENTE"_s;
}

QString textoDuplicadoNaGravacao(const QString &emitente, int numero)
{
    return textoDuplicado(emitente) + u" (CHEQUE Nº %1)"_s.arg(numero);
}

std::optional<int> numeroDoTexto(const QString &texto)
{
    // Digits are checked one by one so signs and decimal points are refused. For example, " 042 "
    // gives 42, while "-5" and "4.2" give nothing. "3000000000" passes the digit test but exceeds
    // int, and a run of digits too long for qlonglong makes toLongLong fail; both give nothing.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(n);
}

bool mesmoCheque(const QString &conta, int numero, const QString &outraConta, int outroNumero)
{
    // Both accounts are trimmed and an empty first account never matches: (" 12", 5, "12 ", 5) is
    // true, ("", 5, "", 5) is false.
    const QString a = conta.trimmed();
    return !a.isEmpty() && numero == outroNumero && a == outraConta.trimmed();
}

std::optional<app::Recusa> recusaCheque(const Cheque &cheque)
{
    // Checks run in this order, so a cheque with no issuer and a zero value reports only the empty
    // fields; only the value refusal also carries "VALOR".
    if (cheque.emitente.trimmed().isEmpty() || cheque.banco.trimmed().isEmpty())
        return app::Recusa(textoCamposVazios());
    if (cheque.numero < 0)
        return app::Recusa(textoNumeroInvalido());
    // Zero and negative values are refused; the comparison is against 0 at two decimals.
    if (cheque.valor <= db::Decimal(0, 2))
        return app::Recusa(textoValorInvalido(), u"VALOR"_s);
    return std::nullopt;
}

std::optional<QString> emitenteDuplicado(db::Transaction &tx, const QString &conta, int numero, const QList<int> &fora)
{
    const QString a = conta.trimmed();
    // An empty account never duplicates, as in mesmoCheque, and no query is run for it.
    if (a.isEmpty())
        return std::nullopt;
    const db::Result r = tx.execute(kDuplicado, {{u"PCONTA"_s, a}, {u"PNUMCHEQUE"_s, numero}});
    for (int i = 0; i < r.rowCount(); ++i) {
        // The first row whose key is not in fora decides, so a match that the same action deletes
        // does not block entering the cheque again.
        if (!fora.contains(r.value(i, u"CD_CHEQUE"_s).toInt()))
            return r.value(i, u"EMITENTE"_s).toString();
    }
    return std::nullopt;
}

namespace {

// The dialog's closing in the record of who did what: the cheques stored
// (with the payment they settle) and those deleted, and the sum of the new.
void registraLancamento(db::Transaction &tx, const Lancamento &lancamento, const QList<int> &novos)
{
    // Nothing is recorded when the dialog neither stored nor deleted anything.
    if (novos.isEmpty() && lancamento.apagados.isEmpty())
        return;
    QStringList partes;
    if (lancamento.pagamento > 0)
        partes << u"PAGAMENTO %1"_s.arg(lancamento.pagamento);
    if (!novos.isEmpty())
        partes << u"CHEQUES "_s + chavesEmTexto(novos);
    if (!lancamento.apagados.isEmpty())
        partes << u"APAGADOS "_s + chavesEmTexto(lancamento.apagados);
    // The total sums lancamento.novos at two decimals; every one of them was inserted by now,
    // since any refusal threw before this call.
    db::Decimal total(0, 2);
    for (const Cheque &c : lancamento.novos)
        total += c.valor.rescaled(2);
    // With no new cheque the entry counts as a deletion without a total; otherwise it is
    // ChequeLancado with TOTAL, even when cheques were also deleted.
    if (novos.isEmpty())
        app::registraOperacao(tx, app::operacao::ChequeApagado, partes.join(u", "_s));
    else
        app::registraOperacao(tx, app::operacao::ChequeLancado, partes.join(u", "_s), {{u"TOTAL"_s, total}});
}

} // namespace

QList<int> gravaCheques(db::Transaction &tx, const Lancamento &lancamento)
{
    // Deletions run first, so a cheque deleted and entered again in the same dialog is no longer
    // found by the duplicate query.
    for (int chave : lancamento.apagados)
        tx.execute(kApaga, {{u"PCDCHEQUE"_s, chave}}); // one gone already is gone
    QList<int> chaves;
    for (qsizetype i = 0; i < lancamento.novos.size(); ++i) {
        const Cheque &c = lancamento.novos[i];
        if (std::optional<app::Recusa> r = recusaCheque(c))
            throw *r;
        // Each cheque is compared only with those before it, so each pair is checked once and the
        // message names the earlier cheque's issuer.
        for (qsizetype j = 0; j < i; ++j) {
            const Cheque &antes = lancamento.novos[j];
            if (mesmoCheque(c.conta, c.numero, antes.conta, antes.numero))
                throw app::Recusa(textoDuplicadoNaGravacao(antes.emitente, c.numero));
        }
        // Called without fora: the deletions already ran in this transaction, so those rows no
        // longer match.
        if (std::optional<QString> emitente = emitenteDuplicado(tx, c.conta, c.numero))
            throw app::Recusa(textoDuplicadoNaGravacao(*emitente, c.numero));
        const db::Result r =
            tx.execute(kGrava, {{u"PCDPAGAMENTO"_s, lancamento.pagamento > 0 ? QVariant(lancamento.pagamento) : QVariant()},
                                {u"PCDCLIENTE"_s, c.cliente.isNull() ? QVariant() : c.cliente},
                                {u"PEMITENTE"_s, c.emitente},
                                {u"PPORTADOR"_s, textoOuNulo(c.portador)},
                                {u"PBANCO"_s, c.banco},
                                {u"PCONTA"_s, textoOuNulo(c.conta.trimmed())},
                                {u"PNUMCHEQUE"_s, c.numero},
                                {u"PVALOR"_s, c.valor.rescaled(2).toVariant()},
                                {u"PDTRECEBIMENTO"_s, dataOuNula(c.recebimento)},
                                {u"PDTVENCIMENTO"_s, dataOuNula(c.vencimento)},
                                {u"POBS"_s, textoOuNulo(c.obs)}});
        // Keys are collected in the order of novos, so the caller can pair each key with its
        // cheque.
        chaves << r.value(u"CD_CHEQUE"_s).toInt();
    }
    registraLancamento(tx, lancamento, chaves);
    return chaves;
}

void registraBaixa(db::Transaction &tx, const Baixa &baixa)
{
    // The text joins the type as chaveComNome renders it, the day as dd/MM/yyyy and the keys
    // separated by ", ".
    app::registraOperacao(tx, app::operacao::ChequeBaixado,
                          u"%1, BAIXA %2, CHEQUES %3"_s.arg(app::chaveComNome(tx, app::Cadastro::TipoSaida, baixa.tipo),
                                                            baixa.dia.toString(u"dd/MM/yyyy"_s),
                                                            chavesEmTexto(baixa.cheques)),
                          {{u"TOTAL"_s, baixa.total}});
}

void registraBaixaDesfeita(db::Transaction &tx, const BaixaDesfeita &desfeita)
{
    app::registraOperacao(tx, app::operacao::BaixaDesfeita, u"CHEQUES %1"_s.arg(chavesEmTexto(desfeita.cheques)),
                          {{u"TOTAL"_s, desfeita.total}});
}

void registraApagado(db::Transaction &tx, const ChequeApagado &apagado)
{
    // For example, key 40 and number 1234 give "CHEQUE 40, Nº 1234", with the value as a separate
    // field.
    app::registraOperacao(tx, app::operacao::ChequeApagado,
                          u"CHEQUE %1, Nº %2"_s.arg(apagado.chave).arg(apagado.numero),
                          {{u"VALOR"_s, apagado.valor}});
}

} // namespace cheques
