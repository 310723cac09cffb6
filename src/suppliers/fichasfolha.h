#pragma once

#include "db/database.h"
#include "db/decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace reports {
class DotMatrixDocument;
}

// The individual slips of a payment sheet, printed on the dot-matrix
// printer: one supplier's deliveries of milk ("COMPRA DE LEITE") or
// purchases of other products ("COMPRA DE PRODUTOS") with their values,
// then the line's credit, haver and net. A page holds 66 rows of 85
// columns; a slip with more rows than fit goes on to further pages, each
// repeating the heading, and its closing rows are never split.
namespace suppliers {

struct FolhaNaTela;

// The amounts of a line as the sheet window shows them.
struct LinhaDaFicha
{
    QString nome;
    QVariant fornecedor; // CD_FORNECEDOR
    QVariant linha;      // CD_PAG_FORNECEDOR
    QVariant credito, haver, liquido; // TOTALCREDITO, TOTALHAVER, LIQUIDO (or the products')
    QVariant litrosBom, litrosAcido;  // QUANTLTBOM, QUANTLTACIDO
    QVariant precoBom, precoAcido;    // PRECOLTBOM, PRECOLTACIDO
};

struct EntregaDaFicha
{
    QDate dia;
    QVariant litrosBom, litrosAcido; // as stored
    db::Decimal valorBom, valorAcido; // the litres at the line's prices, to the cent
};

struct CompraDaFicha
{
    QDate dia;
    QString produto;
    QVariant quantidade, totalKg, valorKg, valorTotal;
};

struct FichaLeite
{
    LinhaDaFicha linha;
    std::vector<EntregaDaFicha> entregas; // by date
};

struct FichaProdutos
{
    LinhaDaFicha linha;
    std::vector<CompraDaFicha> compras; // by date
};

// The line at `posicao` of the window's lines, with its deliveries or
// purchases read inside the caller's snapshot: those open up to the sheet's
// date while the side is being built, those it settled once posted.
FichaLeite leFichaLeite(db::Transaction &tx, const FolhaNaTela &folha, int posicao);
FichaProdutos leFichaProdutos(db::Transaction &tx, const FolhaNaTela &folha, int posicao);

// The slips laid on a new document (with as many pages as they need).
void montaFichaLeite(reports::DotMatrixDocument &folha, const FichaLeite &ficha, const QString &razaoSocial);
void montaFichaProdutos(reports::DotMatrixDocument &folha, const FichaProdutos &ficha, const QString &razaoSocial);

// The last line of every slip.
QString textoContatoFabricante();
// The printer refused the slip of a supplier (the rest are not printed).
QString textoFichaNaoImpressa(const QString &fornecedor);

// Where a slip printed at once goes: the system's default printer, unless
// a destination lives (the tests and the benchmark write PDF files there).
// True when the job was taken.
using DestinoFichas = std::function<bool(const reports::DotMatrixDocument &)>;
bool enviaFicha(const reports::DotMatrixDocument &ficha);

class RedirecionaFichas
{
public:
    explicit RedirecionaFichas(DestinoFichas destino);
    ~RedirecionaFichas();
    RedirecionaFichas(const RedirecionaFichas &) = delete;
    RedirecionaFichas &operator=(const RedirecionaFichas &) = delete;

private:
    DestinoFichas m_anterior;
};

} // namespace suppliers
