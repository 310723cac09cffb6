/*
 * Builds a standard list report from a Listagem declaration. It first sets the caption, Letter
 * portrait paper, the margins and the company name. It then fills the page header, title, column
 * header, detail and summary bands. montaListagem reads the content width only after paper and
 * margins are set, and hands it to the header and title helpers that place elements across the
 * page. The summary finds each total's column by adding up the column widths from 0, the same way
 * addColumns lays the columns out.
 */
#include "reports/listagem.h"

#include <algorithm>

namespace reports {

namespace {

// About the width of a text of capitals in the lists' 10-point type.
double larguraDe(const QString &texto)
{
    // Example: "TOTAIS" has 6 characters, giving 2.4 * 6 + 2 = 16.4 mm.
    return 2.4 * static_cast<double>(texto.size()) + 2;
}

void cabecalho(PageReport &r, Cabecalho tipo, double largura)
{
    // Elements of HorarioEmpresaData sit at y 2 and are 8 high, so they need 12 mm; the other
    // layouts sit at y 1 and are 7 high, so 9 mm is enough.
    Band &c = r.pageHeader(tipo == Cabecalho::HorarioEmpresaData ? 12 : 9);
    switch (tipo) {
    case Cabecalho::Empresa:
        c.companyName(0, 1, 0).center().bold().size(12).height(7);
        break;
    case Cabecalho::DataEmpresaHora:
        c.text(0, 1, 10, QStringLiteral("Data")).height(7);
        c.systemDate(10, 1, 24).height(7);
        // The name runs from 36 to largura - 36, between the date on the left and "Hora" at
        // largura - 34. On Letter paper with 10 mm margins, largura is 195.9, so the name is 123.9
        // mm wide.
        c.companyName(36, 1, largura - 72).center().bold().size(12).height(7);
        c.text(largura - 34, 1, 10, QStringLiteral("Hora")).height(7);
        c.systemTime(largura - 24, 1, 24).right().height(7);
        break;
    case Cabecalho::HorarioEmpresaData:
        c.text(0, 2, 15, QStringLiteral("Horário")).height(8);
        c.systemTime(15, 2, 20).height(8);
        c.companyName(36, 2, largura - 90).center().bold().size(14).height(8);
        c.text(largura - 56, 2, 34, QStringLiteral("Data de Impressão")).height(8);
        c.systemDate(largura - 21, 2, 21).right().height(8);
        break;
    }
}

void titulo(PageReport &r, const Listagem &l, double largura)
{
    // 9 mm covers the title line, plus 5 mm per subtitle line starting at y 8. With two lines the
    // band is 19 mm and the last line ends at 18.
    Band &t = r.title(9 + 5 * l.subtitulos.size());
    t.text(0, 1, 0, l.titulo).center().bold().size(11).height(6);
    double y = 8;
    for (const QList<Rotulo> &linha : l.subtitulos) {
        // the pairs share the line equally; each label as wide as its text
        const double parte = largura / std::max<qsizetype>(1, linha.size());
        double x = 0;
        for (const Rotulo &par : linha) {
            // The label is capped at 60% of its share, so the value keeps at least 40%. Example:
            // three pairs give parte 65.3, and "INICIO:" takes 18.8 mm, under the 39.18 cap.
            const double rotulo = par.rotulo.isEmpty() ? 0 : std::min(parte * 0.6, larguraDe(par.rotulo));
            if (rotulo > 0)
                t.text(x, y, rotulo, par.rotulo).height(5);
            // The value, or the time of printing, fills whatever the label leaves of the share.
            if (par.horaDaImpressao)
                t.systemTime(x + rotulo, y, parte - rotulo).height(5);
            else
                t.text(x + rotulo, y, parte - rotulo, par.valor).height(5);
            x += parte;
        }
        y += 5;
    }
}

void resumo(PageReport &r, const Listagem &l)
{
    // where each column lies, by its field
    struct Faixa
    {
        QString campo;
        double x, largura;
    };
    std::vector<Faixa> faixas;
    double x = 0;
    // Offsets start at 0 because montaListagem passes no x to addColumns, so these strips match
    // the printed columns.
    for (const Column &c : l.colunas) {
        faixas.push_back({c.field, x, c.width});
        x += c.width;
    }
    auto faixaDe = [&](const QString &campo) {
        for (const Faixa &f : faixas) {
            if (f.campo.compare(campo, Qt::CaseInsensitive) == 0)
                return f;
        }
        // A field no column matches falls back to the last column's strip, or to x 0 and width 30
        // when there are no columns at all.
        return faixas.empty() ? Faixa{campo, 0, 30} : faixas.back();
    };

    Band &s = r.summary();
    const double cabeca = l.resumo.isEmpty() ? 0 : larguraDe(l.resumo) + 2;
    if (cabeca > 0)
        s.text(0, 2, cabeca, l.resumo).font(l.fonteResumo).height(5);
    double cursor = cabeca;
    int linha = 0;
    bool primeiroDaLinha = true;
    for (const Total &t : l.totais) {
        const Faixa f = faixaDe(t.coluna);
        // A total whose column starts left of what the line already holds moves to a new line. The
        // first total never moves, even when the heading reaches into its column.
        if (!primeiroDaLinha && f.x < cursor) {
            ++linha;
            cursor = 0;
        }
        const double y = 2 + 6 * linha;
        if (!t.rotulo.isEmpty()) {
            // right against its value, after what the line already holds
            // when there is room for it
            const double justo = std::max(0.0, f.x - larguraDe(t.rotulo));
            // Example: cursor 16.4 (after "TOTAIS"), column at 100, "TOTAL DÉBITO:  R$" is 42.8
            // wide, so justo is 57.2 and the label spans 57.2 to 100. When the cursor is within 2
            // mm of the column, the label is placed just before its value, ignoring the cursor.
            const double inicio = cursor < f.x - 2 ? std::max(cursor, justo) : justo;
            s.text(inicio, y, f.x - inicio, t.rotulo).right().height(5);
        }
        // The width is 1 mm short of the column, keeping the value clear of the column's right
        // edge.
        s.text(f.x, y, f.largura - 1, t.valor).right().bold().height(5);
        cursor = f.x + f.largura;
        primeiroDaLinha = false;
    }
    // The band grows 6 mm per line of totals; two lines give 3 + 12 = 15 mm.
    s.setHeight(3 + 6 * (linha + 1));
}

} // namespace

void montaListagem(PageReport &r, const Listagem &l)
{
    r.setCaption(l.legenda);
    r.setPaper(Paper::Letter, Orientation::Portrait);
    r.setMargins(l.margens.left(), l.margens.top(), l.margens.right(), l.margens.bottom());
    r.setCompanyName(l.empresa);
    // Depends on paper and margins, so it must come after setPaper and setMargins.
    const double largura = r.contentWidth();
    cabecalho(r, l.cabecalho, largura);
    titulo(r, l, largura);
    // These heights must be set before addColumns, which copies each band's current height into
    // its texts and rules.
    r.columnHeader(7).setFont({.size = 9, .bold = true});
    r.detail(5);
    r.addColumns(l.colunas, {.verticalRules = true,
                             .ruleUnderHeader = true,
                             .ruleUnderRows = true,
                             .style = LineStyle::Dotted});
    resumo(r, l);
}

} // namespace reports
