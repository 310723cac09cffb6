#pragma once

#include "db/database.h"

#include <QDate>
#include <QString>

namespace reports {
class PageReport;
}

// "Consulta de Vendas": the sales of a period, of one payment method or of
// all, with their total.
namespace sales {

struct ConsultaVendas
{
    // CD_PEDIDO, CD_CLIENTE, CD_PAGAMENTO, DATA, VALOR_TOTAL, DESCONTO,
    // DT_VENCIMENTO, TIPO, FALTA and the customer's NOME (null for a sale
    // without customer): by sale number for one method, by method for all.
    db::Result vendas;
    db::Decimal total; // of VALOR_TOTAL
};

// The sales dated from `inicio` to `fim`, both included, of the method
// whose code (LANCAMENTO) is `tipo`, or of every method when it is empty.
// A date left empty finds nothing.
ConsultaVendas leConsultaVendas(db::Connection &conexao, const QDate &inicio, const QDate &fim, const QString &tipo);

// "R$ " and the total formatted "##,#0.00", as the window shows it.
QString textoTotalVendas(const db::Decimal &total);

// The texts of the window the printout repeats, as shown there.
struct TextosConsultaVendas
{
    QString tipo;   // the method's name shown in "TIPO VENDA"; empty for all
    QString inicio; // the dates
    QString fim;
    QString total;  // the footer's total
};

// The printout "IMPRESSÃO DE VENDAS" (FrmImpConsultaVendas): Letter,
// portrait, one line per sale and "TOTAL VENDIDO".
void montaImpConsultaVendas(reports::PageReport &relatorio, const ConsultaVendas &consulta,
                            const TextosConsultaVendas &textos, const QString &razaoSocial);

} // namespace sales
