/*
 * Gathers the dashboard figures. The connection overload runs the transaction overload inside
 * conexao.snapshot, then adds the automatic-copy time after the snapshot ends, only for an
 * embedded database. The transaction overload fills FigurasPainel from five queries in turn: milk
 * entries, the open cash day, overdue notes, open vouchers and products without stock. leLeite
 * turns the milk rows into an unbroken series of days and two averages. Every money and litre
 * figure is held with two decimals through dinheiro.
 */
#include "app/painel.h"

#include "app/copiaautomatica.h"
#include "db/backup.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace app {

namespace {

constexpr int kDiasNoGrafico = 60;
constexpr int kDiasNaMedia = 30;

db::Decimal dinheiro(const QVariant &v)
{
    return db::Decimal::fromVariant(v, 2);
}

// The sum shared by the days, to the cent (half away from zero).
db::Decimal media(const db::Decimal &soma, int dias)
{
    const qint64 u = soma.rescaled(2).units();
    // dias must be positive; integer division truncates toward zero, and twice the remainder
    // reaching dias rounds away from zero. Example: 1000,15 over 30 gives units 100015, q 3333,
    // remainder 25; 50 >= 30, so the result is 33,34 (and -33,34 for the negative).
    qint64 q = u / dias;
    const qint64 resto = u % dias;
    if (2 * (resto < 0 ? -resto : resto) >= dias)
        q += u < 0 ? -1 : 1;
    return db::Decimal(q, 2);
}

void leLeite(db::Transaction &tx, FigurasPainel &f)
{
    // Counting today, the window goes back 59 days, so the series holds exactly kDiasNoGrafico
    // days.
    const QDate primeiro = f.hoje.addDays(1 - kDiasNoGrafico);
    const db::Result r = tx.execute(
        u"SELECT DTENTRADA, SUM(QUANTLTBOM) AS BOM, SUM(QUANTLTACIDO) AS ACIDO FROM ENTRADA_PRODUTO "
        "WHERE CD_PRODUTO = 1 AND DTENTRADA BETWEEN :INICIO AND :HOJE GROUP BY DTENTRADA"_s,
        {{u"INICIO"_s, primeiro}, {u"HOJE"_s, f.hoje}});
    // The query has no rows for days without milk; the hash lets the loop fill those days with
    // zeroed LeiteDoDia values.
    QHash<QDate, LeiteDoDia> porDia;
    for (const QVector<QVariant> &v : r.rows())
        porDia.insert(v[0].toDate(), {v[0].toDate(), dinheiro(v[1]), dinheiro(v[2])});
    db::Decimal bom{0, 2}, acido{0, 2};
    f.ultimosDias.reserve(kDiasNoGrafico);
    for (QDate d = primeiro; d <= f.hoje; d = d.addDays(1)) {
        const LeiteDoDia dia = porDia.value(d, LeiteDoDia{d});
        f.ultimosDias.push_back(dia);
        // The average covers the 30 days from hoje minus 30 to yesterday, leaving today out, and
        // divides by 30 even when some of those days had no milk.
        if (d >= f.hoje.addDays(-kDiasNaMedia) && d < f.hoje) {
            bom += dia.bom;
            acido += dia.acido;
        }
    }
    // The series always ends on hoje and is never empty, since primeiro is never after hoje.
    f.leiteHoje = f.ultimosDias.back();
    f.mediaBom = media(bom, kDiasNaMedia);
    f.mediaAcido = media(acido, kDiasNaMedia);
}

} // namespace

FigurasPainel lePainel(db::Connection &conexao, const QDate &hoje)
{
    FigurasPainel f = conexao.snapshot([&](db::Transaction &tx) { return lePainel(tx, hoje); });
    const db::DatabaseAddress endereco = db::DatabaseAddress::parse(conexao.databaseName());
    f.copiasLocais = endereco.embedded();
    // copias::ultima reads the copies' folder next to the database file, not the database itself.
    if (f.copiasLocais)
        f.ultimaCopia = copias::ultima(endereco.path);
    return f;
}

FigurasPainel lePainel(db::Transaction &tx, const QDate &hoje)
{
    FigurasPainel f;
    f.hoje = hoje;
    leLeite(tx, f);

    const db::Result caixa =
        tx.execute(u"SELECT DATA, VENDAAVISTA, VENDAAPRAZO, RECEBIMENTO FROM CAIXA WHERE LANCADO = 'N'"_s);
    // With no open cash row, f.caixa stays an invalid date and the three sums stay at zero.
    if (!caixa.isEmpty()) {
        f.caixa = caixa.value(u"DATA"_s).toDate();
        f.vendasAVista = dinheiro(caixa.value(u"VENDAAVISTA"_s));
        f.vendasAPrazo = dinheiro(caixa.value(u"VENDAAPRAZO"_s));
        f.recebimentos = dinheiro(caixa.value(u"RECEBIMENTO"_s));
    }

    const db::Result vencidas = tx.execute(u"SELECT COUNT(*) AS N, SUM(FALTA) AS T FROM PEDIDO "
                                           "WHERE FALTA > 0 AND DT_VENCIMENTO <= :HOJE"_s,
                                           {{u"HOJE"_s, hoje}});
    f.notasVencidas = vencidas.value(u"N"_s).toInt();
    f.totalVencido = dinheiro(vencidas.value(u"T"_s));

    const db::Result vales =
        tx.execute(u"SELECT COUNT(*) AS N, SUM(VALOR) AS T FROM ADIANTAMENTO WHERE PAGO IS DISTINCT FROM 'S'"_s);
    f.valesAbertos = vales.value(u"N"_s).toInt();
    f.totalVales = dinheiro(vales.value(u"T"_s));

    const db::Result produtos =
        tx.execute(u"SELECT NOME FROM PRODUTO WHERE COALESCE(ESTOQUE_ATUAL, 0) <= 0 ORDER BY NOME"_s);
    // semEstoque counts every product at or below zero (a NULL stock counts as zero), but only the
    // first kProdutosNomeados names in name order are kept, trimmed of CHAR padding.
    f.semEstoque = produtos.rowCount();
    for (int i = 0; i < produtos.rowCount() && i < kProdutosNomeados; ++i)
        f.produtosSemEstoque << produtos.value(i, u"NOME"_s).toString().trimmed();
    return f;
}

} // namespace app
