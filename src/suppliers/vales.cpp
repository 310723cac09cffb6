/*
 * Issues, corrects and reverses supplier vouchers inside the caller's transaction. Every issue
 * goes through lanca, which checks the amount and date, raises the supplier's TOTAL_DEBITO through
 * moveDebito (which also yields the supplier's name and refuses a vanished supplier), inserts the
 * ADIANTAMENTO row and, when asked, a debit cash-book row in kContaFornecedores. The public
 * issuing functions differ only in whether they add the cash row and a row in the record of
 * operations. A reversal locks and reads the voucher, refuses it when it is settled or counted by
 * an open sheet, then lowers the debit, books a credit and deletes the voucher. A correction
 * changes only the description and date of an unpaid voucher and records the old and new values.
 */
#include "suppliers/vales.h"

#include "app/registrooperacoes.h"
#include "app/rotinas.h"
#include "cashbook/lancamentos.h"
#include "db/database.h"

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

constexpr int kContaFornecedores = 1; // the cash-book account of supplier money

// The key comes back through RETURNING Cd_adiantamento, and lanca returns it. ACAO 'S' is what
// estornaVale checks for sheets; PAGO 'N' keeps the voucher open for aberto and kCorrige.
const QString Q_LANCA =
    u"insert into adiantamento (Cd_adiantamento,Cd_fornecedor,Valor,Dtvale,Descricao,ACAO,LANCADO,IMPRESSO,PAGO) "
    "values (1,:pcdFornecedor,:pvalor,:pdata,:pdescricao,'S','S','N','N') returning Cd_adiantamento"_s;
// Also clears VALORVALE and MONTAVALE. RETURNING NOME gives moveDebito the name used in the
// descriptions.
const QString kDebitoSobe =
    u"UPDATE FORNECEDOR SET TOTAL_DEBITO = TOTAL_DEBITO + :PVALOR, VALORVALE = 0, MONTAVALE = 'N' "
    "WHERE CD_FORNECEDOR = :PCDFORNECEDOR RETURNING NOME"_s;
// The reverse move, applied with the voucher's stored amount.
const QString Q_ATUALIZA_FORNECEDOR_DEL =
    u"UPDATE FORNECEDOR SET TOTAL_DEBITO = TOTAL_DEBITO  -  :PVALOR WHERE CD_FORNECEDOR = :PCDFORNECEDOR "
    "RETURNING NOME"_s;
// The voucher as the database holds it now, locked until the action ends.
const QString kLeVale = u"SELECT CD_FORNECEDOR, VALOR, DTVALE, ACAO, PAGO FROM ADIANTAMENTO "
                        "WHERE CD_ADIANTAMENTO = :PCDADIANTAMENTO WITH LOCK"_s;
// The first sheet still being built that counts a voucher of that date.
const QString kFolhaAberta = u"SELECT FIRST 1 DATA FROM FOLHAPGTO WHERE FOLHALANCADA = 'N' AND DATA >= :PDTVALE "
                             "ORDER BY DATA"_s;
const QString kApaga = u"DELETE FROM ADIANTAMENTO WHERE CD_ADIANTAMENTO = :PCDADIANTAMENTO"_s;
// what the voucher held before, for the record
const QString kCorrige = u"UPDATE ADIANTAMENTO SET DESCRICAO = :PDESCRICAO, DTVALE = :PDTVALE "
                         "WHERE CD_ADIANTAMENTO = :PCDADIANTAMENTO AND PAGO IS DISTINCT FROM 'S' "
                         "RETURNING OLD.CD_FORNECEDOR, OLD.DESCRICAO, OLD.DTVALE"_s;

// Anything other than "S" after trimming counts as open, a null PAGO included.
bool aberto(const QVariant &pago)
{
    return pago.toString().trimmed() != u"S"_s;
}

// Moves the supplier's debit by the amount (either way) and returns the
// supplier's name; refused when the supplier is gone.
QString moveDebito(db::Transaction &tx, const QString &sql, int fornecedor, const db::Decimal &valor)
{
    // No affected row means the supplier's row is missing, and the refusal uses the "altered at
    // another station" text.
    const db::Result r = tx.execute(sql, {{u"PVALOR"_s, valor.toVariant()}, {u"PCDFORNECEDOR"_s, fornecedor}});
    if (r.affectedRows() == 0)
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    return r.value(u"NOME"_s).toString();
}

// The account is always kContaFornecedores; only the nature and the text vary.
void lancaNoCaixa(db::Transaction &tx, const QDate &hoje, cashbook::Natureza natureza, const QString &descricao,
                  const db::Decimal &valor)
{
    cashbook::gravaLancamentoDeOutraAcao(tx, hoje, natureza, {kContaFornecedores, descricao, valor});
}

} // namespace

QString textoSemValorOuData()
{
    return u"Vale sem Valor!, OU sem Data"_s;
}

QString textoSemData()
{
    return u"Informe a Data de Lancamento"_s;
}

QString textoValeFechado()
{
    return u"Este vale já foi pago ou estornado."_s;
}

QString textoValeNaFolha(const QDate &folha)
{
    return u"Este vale está marcado na folha de pagamento de %1, que ainda não foi lançada.\n"
           "Desmarque o vale nessa folha antes de estorná-lo."_s.arg(folha.toString(u"dd/MM/yyyy"_s));
}

QString textoDataVaziaVale()
{
    return u"Vale sem Data! Informe a data do vale."_s;
}

QString descricaoVale(const QString &nome, const QDate &hoje)
{
    return u"Vale do dia "_s + hoje.toString(u"dd/MM/yy"_s) + u" - "_s + app::Esquerda(nome, 15);
}

std::optional<app::Recusa> recusaDoVale(const Vale &vale, const QDate &data)
{
    // A zero or negative amount, or an invalid date, refuses the voucher.
    if (vale.valor <= db::Decimal(0, 2) || !data.isValid())
        return app::Recusa(textoSemValorOuData());
    return std::nullopt;
}

namespace {

// How a voucher is issued.
struct Emissao
{
    // Used both for the default description and for the date of the cash-book row.
    QDate hoje;          // the day of its description and of its cash-book row
    bool caixa = true;   // its money leaves the cash now (a cash-book row)
    QString descricao = {}; // when not the usual one
};

// Issues one voucher (lancaVale without its record).
int lanca(db::Transaction &tx, const Vale &vale, const QDate &data, const Emissao &emissao)
{
    // Rescaled once, so the debit, the voucher and the cash row all receive the same two-decimal
    // value.
    const db::Decimal valor = vale.valor.rescaled(2);
    if (const auto recusa = recusaDoVale({vale.fornecedor, valor}, data))
        throw *recusa;
    // The debit is raised before the insert, so a missing supplier is refused before any voucher
    // row exists.
    const QString nome = moveDebito(tx, kDebitoSobe, vale.fornecedor, valor);
    const QString descricao = emissao.descricao.isEmpty() ? descricaoVale(nome, emissao.hoje) : emissao.descricao;
    const db::Result r = tx.execute(Q_LANCA, {{u"pcdFornecedor"_s, vale.fornecedor},
                                              {u"pvalor"_s, valor.toVariant()},
                                              {u"pdata"_s, data},
                                              {u"pdescricao"_s, descricao}});
    // The cash row's text is "VALE " followed by app::Esquerda of the name at 13.
    if (emissao.caixa)
        lancaNoCaixa(tx, emissao.hoje, cashbook::Natureza::Debito, u"VALE "_s + app::Esquerda(nome, 13), valor);
    return r.value(u"CD_ADIANTAMENTO"_s).toInt();
}

// "VALE 12 (FORNECEDOR 1 JOSÉ DA SILVA)"
QString chaveDoVale(db::Transaction &tx, int chave, const QVariant &fornecedor)
{
    return u"VALE %1 (%2)"_s.arg(chave).arg(app::chaveComNome(tx, app::Cadastro::Fornecedor, fornecedor));
}

} // namespace

int lancaVale(db::Transaction &tx, const Vale &vale, const QDate &data, const QDate &hoje)
{
    // {hoje} keeps caixa true and the description empty, so the usual description is used.
    const int chave = lanca(tx, vale, data, {hoje});
    app::registraOperacao(tx, app::operacao::ValeLancado, chaveDoVale(tx, chave, vale.fornecedor),
                          {{u"VALOR"_s, vale.valor.rescaled(2)}});
    return chave;
}

int lancaValeDeAbertura(db::Transaction &tx, const Vale &vale, const QDate &data, const QString &descricao)
{
    // The voucher's own date serves as hoje; caixa is false, so no cash row is booked, and no
    // operation row is recorded.
    return lanca(tx, vale, data, {data, false, descricao});
}

int lancaValesMarcados(db::Transaction &tx, const QList<Vale> &marcados, const QDate &data, const QDate &hoje)
{
    // The date is checked once for the whole batch; lanca checks each voucher again.
    if (!data.isValid())
        throw app::Recusa(textoSemData());
    int lancados = 0;
    for (const Vale &v : marcados) {
        // Vouchers whose rescaled amount is zero or less are skipped without being counted.
        if (v.valor.rescaled(2) <= db::Decimal(0, 2))
            continue;
        // one action, a row of the record for each voucher: whose it is
        // and how much, however many were issued together
        app::registraOperacao(tx, app::operacao::ValeLancado,
                              chaveDoVale(tx, lanca(tx, v, data, {hoje}), v.fornecedor),
                              {{u"VALOR"_s, v.valor.rescaled(2)}});
        ++lancados;
    }
    return lancados;
}

void estornaVale(db::Transaction &tx, int chave, const QDate &hoje)
{
    // WITH LOCK holds the row for the rest of the transaction, so the checks below and the delete
    // all see the same voucher.
    const db::Result vale = tx.execute(kLeVale, {{u"PCDADIANTAMENTO"_s, chave}});
    if (vale.isEmpty() || !aberto(vale.value(u"PAGO"_s)))
        throw app::Recusa(textoValeFechado());
    // a sheet being built counts its ticked vouchers: it would go on
    // counting this one after it is gone
    if (vale.value(u"ACAO"_s).toString().trimmed() == u"S"_s) {
        const db::Result folha = tx.execute(kFolhaAberta, {{u"PDTVALE"_s, vale.value(u"DTVALE"_s)}});
        if (!folha.isEmpty())
            throw app::Recusa(textoValeNaFolha(folha.value(u"DATA"_s).toDate()));
    }
    // The amount is taken from the stored row, never from what a list showed.
    const db::Decimal valor = db::Decimal::fromVariant(vale.value(u"VALOR"_s), 2);
    const QString nome =
        moveDebito(tx, Q_ATUALIZA_FORNECEDOR_DEL, vale.value(u"CD_FORNECEDOR"_s).toInt(), valor);
    lancaNoCaixa(tx, hoje, cashbook::Natureza::Credito, u"ESTORNO VALE "_s + app::Esquerda(nome, 13), valor);
    // Deleted after the debit and cash moves; the record row that follows uses the supplier read
    // before the delete.
    tx.execute(kApaga, {{u"PCDADIANTAMENTO"_s, chave}});
    app::registraOperacao(tx, app::operacao::ValeEstornado, chaveDoVale(tx, chave, vale.value(u"CD_FORNECEDOR"_s)),
                          {{u"VALOR"_s, valor}});
}

void corrigeVale(db::Transaction &tx, int chave, const QString &descricao, const QDate &data)
{
    if (!data.isValid())
        throw app::Recusa(textoDataVaziaVale(), u"DTVALE"_s);
    // An empty description is stored as null. PAGO IS DISTINCT FROM 'S' also lets a null PAGO
    // through.
    const db::Result r = tx.execute(kCorrige, {{u"PDESCRICAO"_s, descricao.isEmpty() ? QVariant() : QVariant(descricao)},
                                               {u"PDTVALE"_s, data},
                                               {u"PCDADIANTAMENTO"_s, chave}});
    // Gone and paid are not told apart: both give the same refusal.
    if (r.affectedRows() == 0)
        throw app::Recusa(textoValeFechado());
    const auto emTexto = [](const QDate &d) { return d.toString(u"dd/MM/yyyy"_s); };
    // The RETURNING OLD values give the previous state for the record. The date is always logged
    // as from-to; the description only when it changed after trimming, so a null old description
    // compared with an empty new one logs nothing.
    QString chaves = chaveDoVale(tx, chave, r.value(u"CD_FORNECEDOR"_s)) + u", DATA "_s
                     + app::textoDePara(emTexto(r.value(u"DTVALE"_s).toDate()), emTexto(data));
    const QString antes = r.value(u"DESCRICAO"_s).toString().trimmed(), depois = descricao.trimmed();
    if (antes != depois)
        chaves += u", DESCRIÇÃO "_s + app::textoDePara(u'"' + antes + u'"', u'"' + depois + u'"');
    app::registraOperacao(tx, app::operacao::ValeCorrigido, chaves);
}

} // namespace suppliers
