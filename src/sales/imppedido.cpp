/*
 * Builds the printed order of one sale: the company heading framed at the top, then the customer's
 * lines, one row per product and a boxed total with a signature line. empresaDoSistema reads the
 * company from the main window's tb_empresa. It returns an all-empty Empresa when there is no main
 * window or that table is closed or empty, so the heading then prints blank. montaImpPedido only
 * lays out what it is given.
 */
#include "sales/imppedido.h"

#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "db/documentformat.h"
#include "reports/pagereport.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace sales {

Empresa empresaDoSistema()
{
    Empresa e;
    const db::Dataset *empresa = app::principal() ? app::principal()->tb_empresa : nullptr;
    if (!empresa || !empresa->isActive() || empresa->isEmpty())
        return e;
    auto texto = [empresa](const QString &campo) { return empresa->text(campo).trimmed(); };
    e.razaoSocial = texto(u"RAZAOSOCIAL"_s);
    // stored as digits, printed punctuated
    auto documento = [&](const QString &campo, db::Document tipo) {
        const QString digitos = texto(campo);
        // A value with only digits is punctuated for print. A value that already has other
        // characters, such as "12.345", differs from its digits and is printed as stored.
        return db::digitsOf(digitos) == digitos ? db::formatDocument(digitos, tipo) : digitos;
    };
    e.cnpj = documento(u"CNPJ"_s, db::Document::Cnpj);
    e.endereco = texto(u"ENDERECO"_s);
    e.cidade = texto(u"CIDADE"_s);
    e.uf = texto(u"UF"_s);
    e.fone = documento(u"FONE"_s, db::Document::Telefone);
    return e;
}

void montaImpPedido(reports::PageReport &r, const PedidoImpresso &p, const Empresa &empresa)
{
    r.setCaption(u"impresso pedido"_s);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Portrait);
    r.setMargins(10);
    r.setCompanyName(empresa.razaoSocial);

    auto &cabecalho = r.pageHeader(21);
    cabecalho.setFrame(reports::Side::All);
    cabecalho.companyName(0, 1, 0).center().bold().size(12);
    cabecalho.text(0, 7, 0, empresa.cnpj).center();
    // Dotted rule under the company name and CNPJ, between the two text lines.
    cabecalho.hline(12.5, 2, 193.9).dotted();
    // Joins the four parts with " - "; an empty part still leaves its separator.
    cabecalho.text(0, 14, 0, QStringList{empresa.endereco, empresa.cidade, empresa.uf, empresa.fone}.join(u" - "_s))
        .center();

    // the customer's lines, each on an underline
    auto &titulo = r.title(27);
    titulo.setFrame(reports::Side::All);
    titulo.text(150, 2, 14, u"Data :"_s).bold();
    titulo.text(164, 2, 30, p.data.toString(u"dd/MM/yyyy"_s)).right();
    // Each entry gives a bold label of width largura at x, then its value running from x+largura
    // to fim, underlined 5 below. For example, CLIENTE's value is 193-2-20 = 171 wide, while
    // CIDADE stops at 145 so that UF fits at 150 with a value 193-150-10 = 33 wide.
    const struct
    {
        double x, y, largura, fim;
        QString rotulo, valor;
    } linhas[] = {{2, 8, 20, 193, u"CLIENTE:"_s, p.cliente},
                  {2, 14, 20, 193, u"END.:"_s, p.endereco},
                  {2, 20, 20, 145, u"CIDADE:"_s, p.municipio},
                  {150, 20, 10, 193, u"UF:"_s, p.uf}};
    for (const auto &l : linhas) {
        titulo.text(l.x, l.y, l.largura, l.rotulo).bold();
        titulo.text(l.x + l.largura, l.y, l.fim - l.x - l.largura, l.valor);
        titulo.hline(l.y + 5, l.x + l.largura, l.fim);
    }

    r.columnHeader(7).setFont({.bold = true});
    // The QUANTIDADE column prints the PESO field. The widths add up to 30+100+30+35.9 = 195.9.
    r.addColumns({{u"QUANTIDADE"_s, u"PESO"_s, 30, reports::Align::Right, reports::fmt::Money},
                  {u"DISCRIMINAÇÃO"_s, u"PRODUTO"_s, 100},
                  {u"UNITARIO"_s, u"VALOR_UNITARIO"_s, 30, reports::Align::Right, reports::fmt::Price},
                  {u"TOTAL"_s, u"TOTAL"_s, 35.9, reports::Align::Right, reports::fmt::Money}},
                 {.verticalRules = true, .ruleUnderHeader = true, .ruleUnderRows = true,
                  .style = reports::LineStyle::Dotted});
    // The row fields are listed in the same order as the values appended below, so each column
    // finds its field by name.
    reports::Rows rows({u"PESO"_s, u"PRODUTO"_s, u"VALOR_UNITARIO"_s, u"TOTAL"_s});
    for (const PedidoImpresso::Linha &l : p.linhas)
        rows.append(QVariantList{l.peso.toVariant(), l.produto, l.valorUnitario.toVariant(), l.total.toVariant()});
    r.setRows(rows);

    auto &resumo = r.summary(30);
    // The box starts at 130 and is 65.9 wide, so it ends at 195.9, the right edge of the last
    // column.
    resumo.box(130, 3, 65.9, 8);
    resumo.text(132, 3, 25, u"TOTAL"_s).height(8).bold();
    resumo.text(155, 3, 38, reports::formatValue(p.valorTotal.toVariant(), reports::fmt::Money))
        .right()
        .height(8)
        .bold();
    resumo.text(2, 22, 30, u"ASSINATURA"_s).bold();
    resumo.hline(26, 32, 120);
}

} // namespace sales
