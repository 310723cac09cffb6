#pragma once

#include "app/recusa.h"
#include "db/database.h"
#include "db/decimal.h"

#include <QDate>
#include <QString>

#include <optional>

// The writes of the supplier payment sheets. A sheet (FOLHAPGTO, keyed by
// its date) has one line per supplier (PAGAMENTO_FORNECEDOR) and two sides
// posted apart: the milk (FOLHALANCADA) and the other products
// (PRODUTOSPAGOS). Each function takes the transaction of the user's
// action; everything that changes a side locks the sheet's row first and
// refuses when that side was posted, or the sheet deleted, meanwhile
// (FolhaFechada), so that two workstations with the same sheet open take
// turns and a posted line never changes. Line amounts are rounded to cents
// where computed, and the sheet's totals are summed again from its lines
// after every change.
namespace suppliers {

enum class LadoFolha { Leite, Produtos };
enum class TipoLeite { Bom, Acido };

QString textoEscolhaData();     // no date for a new sheet
QString textoFolhaExistente();  // a sheet of the date, or one still being built
QString textoFolhaFechada();    // the side is posted (or the sheet gone): nothing changes
QString textoSemDados();        // posting a sheet without lines
QString textoSoPrecoIndividual(); // posting a sheet built with the general prices
QString textoJaLancada();       // posting a side posted already
QString textoFolhaLancadaApagar(); // deleting a sheet with a side posted
QString textoPrecoInvalido();   // a price correction that is no price
QString textoValesDoLeite();    // product-side voucher marks before the milk is posted

// The side of the sheet is posted, or the sheet deleted (by another
// workstation since the window read it, or before): nothing of it changes.
class FolhaFechada : public app::Recusa
{
public:
    explicit FolhaFechada(const QString &texto = textoFolhaFechada())
        : app::Recusa(texto, {}, Gravidade::Erro, Tipo::Encerrado)
    {
    }
};

// Creates the sheet of the date, unposted on both sides, and builds its
// lines at the general prices. Refused without a date (textoEscolhaData)
// and when a sheet of that date, or any sheet still being built, exists
// (textoFolhaExistente).
void criaFolha(db::Transaction &tx, const QDate &data);
// Builds the lines again, in place, at each supplier's own price
// (precoIndividual) or at the general prices; price corrections are lost.
void montaFolha(db::Transaction &tx, const QDate &data, bool precoIndividual);
// Whether the sheet may be deleted, as the user is told before the
// question: refused when either side is posted (FolhaFechada with
// textoFolhaLancadaApagar) and when the sheet is gone. Only reads: it may
// run in a read-only snapshot.
void confereApagarFolha(db::Transaction &tx, const QDate &data);
// Deletes a sheet being built, with its lines; refused as
// confereApagarFolha refuses, the sheet locked (the database refuses a
// sheet with either side posted too).
void apagaFolha(db::Transaction &tx, const QDate &data);

// A new price per litre for one line's good or acid milk.
struct CorrecaoPreco
{
    QDate folha;
    int linha = 0; // CD_PAG_FORNECEDOR
    TipoLeite tipo = TipoLeite::Bom;
    std::optional<db::Decimal> preco; // empty: nothing or no number typed
};
// Gives the line the price and its credit and net again; false when
// nothing changed (the same price, or no litres of that kind). Refused for
// a price that is missing or negative (textoPrecoInvalido), and for one that
// takes the line's credit past the 13 digits before the comma that the
// sheet's totals and the cash book keep (named LEITE BOM or LEITE ACIDO,
// with the largest price the line's litres take).
bool corrigePreco(db::Transaction &tx, const CorrecaoPreco &correcao);

// Ticks (marcado) or unticks one of the line's open vouchers of the period,
// or all of them; the line's haver on that side is then the sum of its
// ticked vouchers as stored. On the products side the marks wait for the
// milk to be posted (textoValesDoLeite): until then the milk deducts them.
void marcaVale(db::Transaction &tx, LadoFolha lado, const QDate &folha, int linha, int vale, bool marcado);
void marcaTodosVales(db::Transaction &tx, LadoFolha lado, const QDate &folha, int linha, bool marcado);

// Sums the side's totals of the sheet again from its lines.
void somaTotais(db::Transaction &tx, LadoFolha lado, const QDate &folha);

// Takes a supplier out of the products payment: the line's product
// columns become 0; its milk side stays as it is.
void removeDoPagamento(db::Transaction &tx, const QDate &folha, int linha);

// Whether the side may be posted, as the user is told before the
// question: refused for a sheet without lines (textoSemDados), on the milk
// side for a sheet built with the general prices (textoSoPrecoIndividual),
// and for a side posted already (textoJaLancada). Only reads: it may run
// in a read-only snapshot.
void confereLancamento(db::Transaction &tx, LadoFolha lado, const QDate &folha);
// Posts the milk: the cash book gets, in account 1 on the day `hoje`, the
// vouchers back as a credit ("RECEBIMENTO DE VALES ", the sum of the lines'
// haver) and the milk as a debit ("PAGAMENTO FORNECEDORES ", the sum of
// their credit), and the deliveries and ticked vouchers are settled. The
// database refuses a sheet whose deliveries or vouchers changed since it
// was built.
void lancaLeite(db::Transaction &tx, const QDate &folha, const QDate &hoje);
// Posts the products: the purchases of the lines with a product credit are
// settled at what they are now; no cash book rows.
void lancaProdutos(db::Transaction &tx, const QDate &folha);

// What the sheet windows show of a line: its deliveries, purchases and
// vouchers. Parameters PCDFORNECEDOR and PDATA (the line's supplier and
// sheet date) and, once the side is posted, PCDPAGFORNECEDOR (the line):
// a line being built shows what is open up to its date, a posted one what
// it settled.
QString sqlEntregasDaLinha(bool lancada);
QString sqlComprasDaLinha(bool lancada);
QString sqlValesDaLinha(bool lancada);
db::Params parametrosDaLinha(bool lancada, const QDate &folha, const QVariant &fornecedor, const QVariant &linha);

} // namespace suppliers
