#pragma once

// The lists printed from the report windows share one shape: a page header
// with the company's name and the moment of printing, a title with the
// search as the window shows it (a period, a product, a customer), one line
// per row between dotted rules, and a summary with the totals the window
// shows. Such a list is declared as a Listagem and built by montaListagem;
// anything a report has beyond that is added to its bands afterwards.
//
//   reports::PageReport r;
//   reports::montaListagem(r, {.empresa = razaoSocial,
//                              .titulo = u"RELATÓRIO DE CLIENTES"_s,
//                              .colunas = {{u"CÓDIGO"_s, u"CD_CLIENTE"_s, 20, reports::Align::Right}, ...},
//                              .totais = {{u"TOTAL DÉBITO:  R$"_s, totalComoNaJanela, u"DEBITO"_s}}});
//   r.setRows(linhas);

#include "reports/pagereport.h"

#include <QList>
#include <QMarginsF>
#include <QString>

#include <vector>

namespace reports {

// The page header of a list.
enum class Cabecalho {
    Empresa,            // the company's name, bold, centred
    DataEmpresaHora,    // "Data" and the date | the name, centred | "Hora" and the time
    HorarioEmpresaData, // "Horário" and the time | the name, large and bold | "Data de Impressão" and the date
};

// A label and its value side by side on a line of the title ("INICIO:",
// "01/05/2024"); the value may be the time of printing instead of a text.
struct Rotulo
{
    QString rotulo;
    QString valor = {};
    bool horaDaImpressao = false;
};

// A total of the summary: its label, then its value (as the window shows it)
// right-aligned in the column whose field is named. Totals follow each other
// on a line while their columns go to the right; a total in a column at the
// left of the one before starts a new line.
struct Total
{
    QString rotulo;
    QString valor;
    QString coluna;
};

struct Listagem
{
    QString legenda = {};                  // the preview's title
    QString empresa = {};                  // the company's legal name (RAZAOSOCIAL)
    Cabecalho cabecalho = Cabecalho::DataEmpresaHora;
    QMarginsF margens = {10, 10, 10, 10};  // left, top, right, bottom (mm)
    QString titulo = {};                   // bold, centred
    QList<QList<Rotulo>> subtitulos = {};  // lines under the title
    std::vector<Column> colunas = {};      // bold titles; the rows between dotted rules
    QString resumo = {};                   // the summary's heading, at its left ("TOTAIS")
    FontStyle fonteResumo = {};            // of that heading
    QList<Total> totais = {};              // bold
};

// The list on Letter paper, portrait: its margins, caption, company and
// bands.
void montaListagem(PageReport &relatorio, const Listagem &listagem);

} // namespace reports
