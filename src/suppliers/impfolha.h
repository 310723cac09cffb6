#pragma once

#include "db/decimal.h"
#include "reports/rows.h"
#include "suppliers/folhapagamento.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Dataset;
}

namespace reports {
class PageReport;
}

// The general lists of a payment sheet, page reports over the lines as the
// sheet window shows them: the milk ("FOLHA DE PAGAMENTO FORNECEDORES")
// and the products ("FOLHA DE PAGAMENTO PRODUTOS").
namespace suppliers {

struct FolhaNaTela;

// The rows a window lists, in the order it shows them, with these columns.
reports::Rows linhasNaTela(const db::Dataset &lista, const QStringList &colunas);

// What the general list prints: the window's lines and totals at the
// moment of printing.
struct ListaGeralFolha
{
    QDate data;
    reports::Rows linhas;
    // the sheet's totals of the side as shown (milk: TOTALCREDITO,
    // TOTALDEBITO, TOTALPAGO; products: TOTALOUTROS, HAVERPRODUTOS,
    // LIQUIDOPRODUTOS)
    db::Decimal totalCredito, totalHaver, totalLiquido;
    db::Decimal litrosBom, litrosAcido; // "TOTAL LT BOM" and "TOTAL LT ACIDO" (milk)
};
ListaGeralFolha listaGeralNaTela(const FolhaNaTela &folha);

// The milk's general list: Letter portrait, a line per supplier with its
// price, litres, credit, haver and net, the sheet's totals and litres at
// the end.
void montaListaGeralLeite(reports::PageReport &relatorio, const ListaGeralFolha &lista, const QString &razaoSocial);
// The products' general list (FrmImpFPGproduto): a line per supplier with
// its haver, credit and net, the sheet's net at the end.
void montaListaGeralProdutos(reports::PageReport &relatorio, const ListaGeralFolha &lista, const QString &razaoSocial);

} // namespace suppliers
