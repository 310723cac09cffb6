/*
 * Builds the two general lists of a payment sheet on a PageReport. listaGeralNaTela copies a sheet
 * window's lines and totals into a ListaGeralFolha, choosing the milk or the product columns from
 * the sheet's side. montaListaGeralLeite and montaListaGeralProdutos both start with cabecalho,
 * then lay out their columns with colunas, set the rows, and close with a block of totals at the
 * right edge. The rows must carry the fields the chosen layout names, because the two column lists
 * differ.
 */
#include "suppliers/impfolha.h"

#include "db/dataset.h"
#include "reports/format.h"
#include "reports/pagereport.h"
#include "suppliers/impressaofolha.h"

using namespace Qt::StringLiterals;
using reports::Align;
using reports::LineStyle;

namespace suppliers {

namespace {

const QString kLinha = u",0.00;,0.00"_s;   // the lines' amounts, as the sheet shows them
const QString kLitros = u"0.##"_s;         // litres as plain numbers
const QString kMoeda = u"R$ #,##0.00"_s;   // the sheet's totals

// Letter portrait, the company centred over the date and time of printing,
// the title and the sheet's date on the first page.
void cabecalho(reports::PageReport &r, const QString &legenda, const QString &titulo, const QDate &data,
               const QString &razaoSocial)
{
    r.setCaption(legenda);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Portrait);
    r.setMargins(2, 10, 5, 10);
    r.setCompanyName(razaoSocial.trimmed());

    const double largura = r.contentWidth();
    auto &topo = r.pageHeader(10);
    topo.text(0, 2, 10, u"Data"_s).size(8);
    topo.systemDate(10, 2, 22).size(8);
    topo.companyName(35, 1, largura - 70).center().family(u"Arial"_s).size(14);
    topo.text(largura - 35, 2, 10, u"Hora"_s).size(8);
    topo.systemTime(largura - 25, 2, 25).right().size(8);

    auto &t = r.title(13);
    t.text(0, 1, 0, titulo).center().family(u"Tahoma"_s).size(10).italic();
    t.text(0, 7, 20, u"Data Folha"_s).size(9);
    t.text(20, 7, 30, reports::formatValue(data)).size(9);
}

// pontos is the font size of the row field; column titles are always 8 pt.
struct Coluna
{
    QString titulo;
    QString campo;
    double largura;
    Align alinhamento;
    QString formato;
    double pontos;
};

// The column titles (8 pt, a rule below) and one line per row with its
// fields, each column between rules.
void colunas(reports::PageReport &r, const std::vector<Coluna> &cs, LineStyle estilo)
{
    auto &titulos = r.columnHeader(6);
    auto &linha = r.detail(6.5);
    double x = 0;
    for (const Coluna &c : cs) {
        titulos.text(x + 1, 1, c.largura - 2, c.titulo).align(c.alinhamento).size(8);
        linha.field(x + 1, 1, c.largura - 2, c.campo, c.formato).align(c.alinhamento).size(c.pontos);
        linha.vline(x).style(estilo);
        x += c.largura;
    }
    linha.vline(x).style(estilo);
    // The rules sit just above the bottom of each band: 5.8 in the 6-unit header and 6.4 in the
    // 6.5-unit line.
    titulos.hline(5.8, 0, x).style(estilo);
    linha.hline(6.4, 0, x).style(estilo);
}

} // namespace

reports::Rows linhasNaTela(const db::Dataset &lista, const QStringList &colunas)
{
    // The order and filtering of the rows are whatever the dataset presents.
    return reports::Rows::fromDataset(lista, colunas);
}

ListaGeralFolha listaGeralNaTela(const FolhaNaTela &f)
{
    ListaGeralFolha l;
    l.data = f.data;
    // The milk side takes seven fields and any other side takes four. These names must match the
    // fields used by the matching montaListaGeral layout.
    l.linhas = linhasNaTela(*f.linhas, f.lado == LadoFolha::Leite
                                           ? QStringList{u"NOME"_s, u"PRECOLTBOM"_s, u"QUANTLTBOM"_s,
                                                         u"QUANTLTACIDO"_s, u"TOTALCREDITO"_s, u"TOTALHAVER"_s,
                                                         u"LIQUIDO"_s}
                                           : QStringList{u"NOME"_s, u"HAVERPRODUTOS"_s, u"TOTALOUTROS"_s,
                                                         u"LIQUIDOPRODUTOS"_s});
    // The totals are copied from the window, not summed from the rows.
    l.totalCredito = f.totalCredito;
    l.totalHaver = f.totalHaver;
    l.totalLiquido = f.totalLiquido;
    l.litrosBom = f.litrosBom;
    l.litrosAcido = f.litrosAcido;
    return l;
}

void montaListaGeralLeite(reports::PageReport &r, const ListaGeralFolha &l, const QString &razaoSocial)
{
    cabecalho(r, u"Folha de Pagamento Fornecedores"_s, u"FOLHA DE PAGAMENTO FORNECEDORES"_s, l.data, razaoSocial);
    // The last column takes whatever width the other six leave, 184 units in total. For example, a
    // content width of 200 leaves 16.
    const double resto = r.contentWidth() - 70 - 18 - 24 - 24 - 25 - 23;
    colunas(r,
            {{u"Fornecedor"_s, u"NOME"_s, 70, Align::Left, {}, 11},
             {u"Preço"_s, u"PRECOLTBOM"_s, 18, Align::Left, kLinha, 12},
             {u"Quant Lt Bom"_s, u"QUANTLTBOM"_s, 24, Align::Right, kLitros, 12},
             {u"Quant Lt Acido"_s, u"QUANTLTACIDO"_s, 24, Align::Right, kLitros, 12},
             {u"Tot. Credito"_s, u"TOTALCREDITO"_s, 25, Align::Right, kLinha, 12},
             {u"Tot. Haver"_s, u"TOTALHAVER"_s, 23, Align::Right, kLinha, 12},
             {u"Total a pagar"_s, u"LIQUIDO"_s, resto, Align::Right, kLinha, 12}},
            LineStyle::Dotted);
    r.setRows(l.linhas);

    // three dotted boxes with the sheet's totals, the litres under them
    const struct
    {
        QString rotulo;
        QString valor;
    } caixas[] = {{u"TOTAL CREDITO............."_s, db::formatNumber(l.totalCredito, kMoeda)},
                  {u"TOTAL HAVER................."_s, db::formatNumber(l.totalHaver, kMoeda)},
                  {u"LIQUIDO.............................."_s, db::formatNumber(l.totalLiquido, kMoeda)}},
      litros[] = {{u"QUANT LT BOM..............."_s, db::formatNumber(l.litrosBom, kLitros)},
                  {u"QUANT LT ACIDO..........."_s, db::formatNumber(l.litrosAcido, kLitros)}};
    // The height 45 is 4 at the top, plus three boxes spaced 9, plus two litre lines spaced 7.
    auto &resumo = r.summary(4 + 3 * 9 + 2 * 7);
    // A 110-unit block flush with the right margin. Labels run from x+3 and values end at x+107, 3
    // units inside the box.
    const double x = r.contentWidth() - 110;
    double y = 4;
    // The boxes start at y 4, 13 and 22. The litre lines follow at 31 and 38, each drawn 1 lower,
    // so the last one ends at 45.
    for (const auto &c : caixas) {
        resumo.box(x, y, 110, 8).dotted();
        resumo.text(x + 3, y, 60, c.rotulo).height(8).size(10).bold();
        resumo.text(x + 63, y, 44, c.valor).right().height(8).size(11).bold();
        y += 9;
    }
    for (const auto &c : litros) {
        resumo.text(x + 3, y + 1, 60, c.rotulo).height(6).size(10);
        resumo.text(x + 63, y + 1, 44, c.valor).right().height(6).size(11);
        y += 7;
    }
}

void montaListaGeralProdutos(reports::PageReport &r, const ListaGeralFolha &l, const QString &razaoSocial)
{
    cabecalho(r, u"Folha de Pagamento Produtos"_s, u"FOLHA DE PAGAMENTO PRODUTOS"_s, l.data, razaoSocial);
    // The three fixed columns take 168 units, and the net column takes the rest.
    const double resto = r.contentWidth() - 90 - 39 - 39;
    colunas(r,
            {{u"Fornecedor"_s, u"NOME"_s, 90, Align::Left, {}, 11},
             {u"Total Haver"_s, u"HAVERPRODUTOS"_s, 39, Align::Right, kMoeda, 12},
             {u"Total Credito"_s, u"TOTALOUTROS"_s, 39, Align::Right, kMoeda, 12},
             {u"Total a Pagar"_s, u"LIQUIDOPRODUTOS"_s, resto, Align::Right, kMoeda, 12}},
            LineStyle::Solid);
    r.setRows(l.linhas);

    // Only the sheet's net total is printed; the products list shows no credit or haver totals.
    auto &resumo = r.summary(12);
    const double x = r.contentWidth() - 110;
    resumo.text(x + 3, 3, 60, u"TOTAL A PAGAR.............."_s).height(7).size(12).bold();
    resumo.text(x + 63, 3, 44, db::formatNumber(l.totalLiquido, kMoeda)).right().height(7).size(12).bold();
}

} // namespace suppliers
