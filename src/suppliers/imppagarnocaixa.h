#pragma once

#include <QString>

namespace reports {
class PageReport;
}

namespace suppliers {

struct PagarNoCaixa;

// The lines of a posted sheet paid at the counter rather than through the
// bank ("PAGAR NO CAIXA"): each supplier with his net and why, the sum to
// be paid and the sum of the nets of zero or less.
void montaPagarNoCaixa(reports::PageReport &relatorio, const PagarNoCaixa &caixa, const QString &razaoSocial);

} // namespace suppliers
