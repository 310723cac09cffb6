/*
 * Reads one day of the cash book and lays out its daily report. leDiaDoCaixa gathers three things
 * into a DiaDoCaixa: the previous closing balance, the day's SALDOCAIXA row and the day's
 * MOVIMENTO entries. The connection overload only wraps the transaction overload in a snapshot.
 * montaRelatorioDiario then takes that struct as it is and turns it into the page header, the
 * entry lines and four summary boxes, with amounts formatted by emReais.
 */
#include "cashbook/impcaixadiario.h"

#include "reports/format.h"
#include "reports/pagereport.h"

using namespace Qt::StringLiterals;

namespace cashbook {

DiaDoCaixa leDiaDoCaixa(db::Connection &conexao, const QDate &dia)
{
    // one snapshot: a commit of another workstation between two of these
    // statements cannot make the boxes disagree with the lines
    return conexao.snapshot([&](db::Transaction &tx) { return leDiaDoCaixa(tx, dia); });
}

DiaDoCaixa leDiaDoCaixa(db::Transaction &tx, const QDate &dia)
{
    DiaDoCaixa d;
    d.dia = dia;
    // The previous balance is the closing balance of the latest earlier date that has a row, not
    // of the calendar's previous day. With rows on the 3rd and the 5th, the report for the 5th
    // shows the 3rd's SALDOATUAL. With no earlier row, MAX gives null and saldoAnterior stays an
    // empty QVariant.
    const QVariant anterior =
        tx.execute(u"select MAX(DTSALDO) AS DTSALDO from SALDOCAIXA where DTSALDO < :Pdatasaldo"_s,
                   {{u"Pdatasaldo"_s, dia}})
            .value(u"DTSALDO"_s);
    if (anterior.isValid() && !anterior.isNull())
        d.saldoAnterior = tx.execute(u"select SALDOATUAL from SALDOCAIXA where DTSALDO = :Pdatasaldo"_s,
                                     {{u"Pdatasaldo"_s, anterior}})
                              .value(u"SALDOATUAL"_s);
    // A day without a SALDOCAIXA row leaves its three totals null, so their boxes print only the
    // currency prefix.
    const db::Result doDia = tx.execute(u"select * from SALDOCAIXA where DTSALDO = :PDATA"_s, {{u"PDATA"_s, dia}});
    d.totCredito = doDia.value(u"TOTCREDITO"_s);
    d.totDebito = doDia.value(u"TOTDEBITO"_s);
    d.saldoAtual = doDia.value(u"SALDOATUAL"_s);
    d.lancamentos = tx.execute(u"select * from MOVIMENTO where DATA = :Pdata"_s, {{u"Pdata"_s, dia}});
    return d;
}

// The amount goes through reports::formatValue with the Money format, and the prefix is added
// whatever the value holds.
QString emReais(const QVariant &valor)
{
    return u"R$ "_s + reports::formatValue(valor, reports::fmt::Money);
}

void montaRelatorioDiario(reports::PageReport &r, const DiaDoCaixa &dia, const QString &razaoSocial)
{
    r.setCaption(u"Relatório Diário do Caixa"_s);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Portrait);
    r.setMargins(10);
    r.setCompanyName(razaoSocial);

    r.pageHeader(9).companyName(0, 1, 0).center().bold().size(12);

    auto &titulo = r.title(12);
    titulo.text(0, 2, 16, u"Horário"_s);
    titulo.systemTime(16, 2, 24);
    titulo.text(45, 2, 100, u"RELATÓRIO DIARIO DO CAIXA"_s).center().bold().size(11);
    // the label ends short of the date: a blank between them
    titulo.text(142, 2, 31, u"Data de Impressão"_s).right();
    titulo.systemDate(175, 2, 20.9).right();

    r.columnHeader(7).setFont({.bold = true});
    r.addColumns({{u"DATA"_s, u"DATA"_s, 25},
                  {u"HISTÓRICO"_s, u"DESCRICAO"_s, 105},
                  {u"VALOR"_s, u"VALOR"_s, 35, reports::Align::Right, reports::fmt::Money},
                  {u"SITUAÇÃO"_s, u"DEBITO_CREDITO"_s, 25, reports::Align::Right}},
                 {.verticalRules = true, .ruleUnderHeader = true});
    r.setRows(dia.lancamentos);

    // four framed boxes, one under the other
    const struct
    {
        QString rotulo;
        QVariant valor;
        bool negrito;
    } caixas[] = {// the first day of the book starts from nothing
                  {u"SALDO ANTERIOR"_s, dia.saldoAnterior.isNull() ? QVariant(db::Decimal(0, 2).toVariant())
                                                                   : dia.saldoAnterior,
                   false},
                  {u"TOTAL RECEBIMENTOS"_s, dia.totCredito, false},
                  {u"TOTAL PAGAMENTOS"_s, dia.totDebito, false},
                  {u"SALDO ATUAL"_s, dia.saldoAtual, true}};
    // The band is 44 high: four boxes 8 high at y 4, 14, 24 and 34, each 10 below the one before,
    // so the last ends at 42.
    auto &resumo = r.summary(4 + 4 * 10);
    double y = 4;
    for (const auto &c : caixas) {
        resumo.box(95, y, 95, 8);
        resumo.text(98, y, 50, c.rotulo).height(8).bold(c.negrito);
        resumo.text(145, y, 42, emReais(c.valor)).right().height(8).bold(c.negrito);
        y += 10;
    }
}

} // namespace cashbook
