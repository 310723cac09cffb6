#pragma once

#include "db/decimal.h"
#include "suppliers/folhapagamento.h"

#include <QDate>
#include <QString>

#include <functional>

class QWidget;

namespace db {
class Dataset;
}

// The printouts of the payment sheet windows. The windows know only this
// door: each print item hands what the window shows at that moment to the
// printout registered for it, from a file of the printouts' own:
//
//     suppliers::RegistroImpressao listaGeral(suppliers::LadoFolha::Leite,
//         suppliers::Impressao::ListaGeral, [](const suppliers::FolhaNaTela &f) { ... });
//
// A print item without a registered printout says it is not available.
namespace suppliers {

// The printouts the windows offer: "IMPRIMIR" and "Imprimir Lista geral"
// (the general list), "Imprimir Lista Individual" (the current line),
// on the milk sheet "Imprimir Lista Individual (Todos)" (every line in the
// grid's order, one print job each), and on a posted side the lines paid
// at the counter rather than through the bank ("Imprimir Lista Pagar no
// Caixa").
enum class Impressao { ListaGeral, ListaIndividual, ListaIndividualTodos, PagarNoCaixa };

// What the window shows when the item is chosen; valid during the call.
struct FolhaNaTela
{
    LadoFolha lado = LadoFolha::Leite;
    QDate data;            // the sheet
    bool lancada = false;  // the side is posted: its lines show what they settled
    // The lines in the grid's order (its sort included), on the current
    // line. The columns of PAGAMENTO_FORNECEDOR. A line's deliveries,
    // purchases and vouchers are read with sqlEntregasDaLinha and its
    // siblings (folhapagamento.h) and parametrosDaLinha(lancada, data,
    // CD_FORNECEDOR, CD_PAG_FORNECEDOR).
    const db::Dataset *linhas = nullptr;
    // The sheet's totals as shown: milk TOTALCREDITO, TOTALDEBITO and
    // TOTALPAGO; products TOTALOUTROS, HAVERPRODUTOS and LIQUIDOPRODUTOS.
    db::Decimal totalCredito, totalHaver, totalLiquido;
    // "TOTAL LT BOM" and "TOTAL LT ACIDO" as shown (milk sheet).
    db::Decimal litrosBom, litrosAcido;
    QWidget *janela = nullptr; // the window, parent of previews and messages
};

using Impressor = std::function<void(const FolhaNaTela &)>;

// A printout for an item of a side, in force while this object lives. A
// later registration of the same item stands in for an earlier one until
// it ends (a test putting a printout of its own in place).
class RegistroImpressao
{
public:
    RegistroImpressao(LadoFolha lado, Impressao impressao, Impressor impressor);
    ~RegistroImpressao();
    RegistroImpressao(const RegistroImpressao &) = delete;
    RegistroImpressao &operator=(const RegistroImpressao &) = delete;

private:
    LadoFolha m_lado;
    Impressao m_impressao;
};

// Runs the printout registered for the item, or tells the user it is not
// available yet (textoImpressaoIndisponivel).
void imprimeFolha(Impressao impressao, const FolhaNaTela &folha);
QString textoImpressaoIndisponivel();

} // namespace suppliers
