#pragma once

#include <QString>

namespace reports {
class PageReport;
}

namespace suppliers {

struct Extrato;

// The statement printed ("EXTRATO DO FORNECEDOR"): Letter landscape under
// the company's name, the supplier and the period, the balance at the
// start, one line per row with the totals of each month after its rows,
// and the period's totals and final balance at the end.
void montaRelatorioExtrato(reports::PageReport &relatorio, const Extrato &extrato, const QString &razaoSocial);

} // namespace suppliers
