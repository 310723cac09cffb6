/*
 * Lays out the supplier statement on a PageReport. A single column table drives both the column
 * header and the horizontal positions: posicao adds up the widths of the columns before a field.
 * Because of this, the month footers, the period summary and the two balance captions land under
 * the columns they belong to. The title band shows the supplier, the period, the prices and the
 * opening balance. A MES group footer adds each month's sums and SALDO, and the summary adds the
 * period's sums and e.saldoFinal. The rows come last, from extratoImpresso.
 */
#include "suppliers/impextrato.h"

#include "reports/format.h"
#include "reports/pagereport.h"
#include "suppliers/extrato.h"

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

const QString kLitros = u",0.##"_s;

// A column's title, its row field, its width in report units, its alignment and its format; an
// empty format applies none.
struct Coluna
{
    QString titulo, campo;
    double largura;
    reports::Align alinha;
    QString formato;
};

// The columns, left to right; the totals print under the same ones.
const std::vector<Coluna> &colunas()
{
    // A function-local static, built on the first call and shared by every later one.
    static const std::vector<Coluna> c = {
        {u"DATA"_s, u"DATA"_s, 22, reports::Align::Left, reports::fmt::Date},
        {u"HISTÓRICO"_s, u"HISTORICO"_s, 74, reports::Align::Left, {}},
        {u"LT BOM"_s, u"LT_BOM"_s, 20, reports::Align::Right, kLitros},
        {u"LT ÁCIDO"_s, u"LT_ACIDO"_s, 20, reports::Align::Right, kLitros},
        {u"PREÇO"_s, u"PRECO"_s, 17, reports::Align::Right, reports::fmt::Price},
        {u"FOLHA"_s, u"FOLHA"_s, 24, reports::Align::Center, {}},
        {u"CRÉDITO"_s, u"CREDITO"_s, 26, reports::Align::Right, reports::fmt::Money},
        {u"DÉBITO"_s, u"DEBITO"_s, 26, reports::Align::Right, reports::fmt::Money},
        {u"SALDO"_s, u"SALDO"_s, 28, reports::Align::Right, reports::fmt::Money},
    };
    return c;
}

// The left edge of a column is the sum of the widths before it. For example, LT_BOM sits at
// 22+74=96, DEBITO at 203 and SALDO at 229. A field that is not in the table returns the full
// width, 257.
double posicao(const QString &campo)
{
    double x = 0;
    for (const Coluna &c : colunas()) {
        if (c.campo == campo)
            return x;
        x += c.largura;
    }
    return x;
}

// Returns 0 for a field that is not in the table.
double largura(const QString &campo)
{
    for (const Coluna &c : colunas()) {
        if (c.campo == campo)
            return c.largura;
    }
    return 0;
}

// The sums of a band (a month's or the period's) under their columns.
void somas(reports::Band &b, double y)
{
    for (const QString &campo : {u"LT_BOM"_s, u"LT_ACIDO"_s, u"CREDITO"_s, u"DEBITO"_s}) {
        // The two litre fields take the litre format; CREDITO and DEBITO take money.
        const QString formato = campo.startsWith(u"LT"_s) ? kLitros : reports::fmt::Money;
        // Each sum is inset by 1 and made 2 narrower, keeping a unit clear on each side. For
        // example, the CREDITO column at 177 with width 26 gives a sum at 178 with width 24.
        b.sum(posicao(campo) + 1, y, largura(campo) - 2, campo, formato).right().bold();
    }
}

} // namespace

void montaRelatorioExtrato(reports::PageReport &r, const Extrato &e, const QString &razaoSocial)
{
    r.setCaption(u"Extrato do Fornecedor"_s);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Landscape);
    r.setMargins(10);
    r.setCompanyName(razaoSocial);
    r.setDefaultFont({.size = 8});
    // The right-hand title items are anchored on this width. The print date runs from w-24 to the
    // right margin, and its label ends where the date begins.
    const double w = r.contentWidth();

    r.pageHeader(9).companyName(0, 1, 0).center().bold().size(12).height(7);

    auto &titulo = r.title(24);
    titulo.text(0, 1, 16, u"Horário"_s).size(9);
    titulo.systemTime(16, 1, 24).size(9);
    titulo.text(50, 1, w - 100, u"EXTRATO DO FORNECEDOR"_s).center().bold().size(11);
    titulo.text(w - 62, 1, 36, u"Data de Impressão"_s).right().size(9);
    titulo.systemDate(w - 24, 1, 24).right().size(9);
    titulo.text(0, 8, 22, u"Fornecedor: "_s).bold().size(9);
    titulo.text(22, 8, 130, u"%1 - %2"_s.arg(e.fornecedor).arg(e.nome)).size(9);
    titulo.text(155, 8, 18, u"Período: "_s).bold().size(9);
    titulo.text(173, 8, 70,
                u"%1 a %2"_s.arg(reports::formatValue(e.inicio), reports::formatValue(e.fim)))
        .size(9);
    titulo.text(0, 15, 60, u"Preço a pagar (leite bom / ácido): "_s).size(9);
    titulo.text(60, 15, 60,
                u"%1 / %2"_s.arg(db::formatNumber(e.precoBom, reports::fmt::Price),
                                 db::formatNumber(e.precoAcido, reports::fmt::Price)))
        .size(9);
    // "SALDO ANTERIOR" sits in the DEBITO column and its value in the SALDO column, the same
    // places as "SALDO FINAL" in the summary, so the two balances line up.
    titulo.text(posicao(u"DEBITO"_s), 15, largura(u"DEBITO"_s), u"SALDO ANTERIOR"_s).bold().size(9);
    titulo.text(posicao(u"SALDO"_s), 15, largura(u"SALDO"_s) - 1,
                db::formatNumber(e.saldoInicial, reports::fmt::Money))
        .right()
        .bold()
        .size(9);

    r.columnHeader(6).setFont({.bold = true});
    std::vector<reports::Column> cols;
    // The header is built from the same table as posicao and largura, so moving or resizing a
    // column there moves every total with it.
    for (const Coluna &c : colunas())
        cols.push_back({c.titulo, c.campo, c.largura, c.alinha, c.formato});
    r.addColumns(cols, {.verticalRules = false, .ruleUnderHeader = true, .ruleUnderRows = false,
                        .style = reports::LineStyle::Dotted});
    r.detail().setHeight(4.5);

    // each month's totals after its rows, with the balance at its end
    auto &mes = r.addGroup(u"MES"_s).footer(7);
    mes.hline(0.5, 0, 0).dotted();
    // The day is forced to 1, so any date in the month yields the same caption.
    mes.expression(posicao(u"HISTORICO"_s) + 1, 1.5, largura(u"HISTORICO"_s) - 2, [](const reports::Context &c) {
        const QDate dia = c.value(u"DATA"_s).toDate();
        return QVariant(textoTotalDoMes(QDate(dia.year(), dia.month(), 1)));
    }).bold();
    somas(mes, 1.5);
    // A field, not a sum: the footer prints the SALDO value from its own context, not a total of
    // the month's SALDO values.
    mes.field(posicao(u"SALDO"_s) + 1, 1.5, largura(u"SALDO"_s) - 2, u"SALDO"_s, reports::fmt::Money).right().bold();

    // Height 14 holds the period sums at y 2.5 and the final balance at y 8.
    auto &resumo = r.summary(14);
    resumo.hline(1, 0, 0);
    resumo.text(posicao(u"HISTORICO"_s) + 1, 2.5, largura(u"HISTORICO"_s) - 2, u"TOTAL DO PERÍODO"_s).bold();
    somas(resumo, 2.5);
    resumo.text(posicao(u"DEBITO"_s), 8, largura(u"DEBITO"_s), u"SALDO FINAL"_s).bold().size(9);
    resumo.text(posicao(u"SALDO"_s), 8, largura(u"SALDO"_s) - 1, db::formatNumber(e.saldoFinal, reports::fmt::Money))
        .right()
        .bold()
        .size(9);

    r.setRows(extratoImpresso(e));
}

} // namespace suppliers
