#pragma once

#include "app/impressorafichas.h"
#include "db/database.h"
#include "db/decimal.h"
#include "reports/rawprint.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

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

// ---------------------------------------------------------------------------
// printing

// A slip to print: whose it is, and how it is laid out on its document.
struct FichaParaImprimir
{
    QString fornecedor;
    std::function<void(reports::DotMatrixDocument &)> monta;
};

// Where the slips go: the printer this workstation chose for them
// (app/impressorafichas.h), raw in the printer's text mode or painted as a
// PDF file the queue prints; the dot-matrix preview when the user asked to
// see them ("Visualizar"); or, while a RedirecionaFichas lives, its
// destination.
class SaidaFichas
{
public:
    // The way out for one printing; asks for the printer when none is
    // chosen yet. Nothing when the user gave up choosing.
    static std::optional<SaidaFichas> abre(QWidget *pai, app::ComVisualizar visualizar = app::ComVisualizar::Sim);

    // Sends one slip as one print job (to the printer or the redirected
    // destination; not for the preview).
    reports::PrintJob envia(const reports::DotMatrixDocument &ficha) const;
    // Prints the slips in order, one job each, and tells the user how many
    // went (for a redirected destination only with `contaAoFinal`), or that
    // they wait in a paused queue. The first one not taken stops the rest:
    // the user is told which, why (the queue removed, the print service
    // silent, its refusal) and how many went before it, and is offered
    // another printer, or to see the slips left. With "Visualizar" the
    // slips are shown, and printed or saved as PDF from there. Returns how
    // many went.
    int imprime(const std::vector<FichaParaImprimir> &fichas, bool contaAoFinal, QWidget *pai) const;

    // The printer's name (empty for a redirected destination or the preview).
    QString impressora() const;

private:
    explicit SaidaFichas(std::optional<app::ImpressoraFichas> escolha) : m_escolha(std::move(escolha)) {}
    std::optional<app::ImpressoraFichas> m_escolha; // none: redirected
};

// Shows the slips in the dot-matrix preview, from which they are printed on
// the slips' printer (one job each) or saved as PDF (one file each).
void visualizaFichas(const std::vector<FichaParaImprimir> &fichas, QWidget *pai);

// The printer refused the slip of a supplier, `enviadas` of `total` having
// gone before it.
QString textoFichaNaoImpressa(const QString &fornecedor, const QString &impressora, int enviadas, int total);
// Why, when the print service says it: the queue is no more, or the
// service did not answer.
QString textoImpressoraRemovida(const QString &impressora);
QString textoImpressoraNaoRespondeu(const QString &impressora);
QString textoEscolherOutraImpressora();
// After the slips: how many went; or how many wait in the paused queue.
QString textoFichasEnviadas(int enviadas, const QString &impressora);
QString textoFichasRetidas(int retidas, const QString &impressora);

// Where the slips go instead of the chosen printer while this object lives
// (the tests and the benchmarks keep them, or write PDF files): the
// destination takes one slip a call and answers whether it took it.
using DestinoFichas = std::function<bool(const reports::DotMatrixDocument &)>;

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
