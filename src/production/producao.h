#pragma once

#include "app/acao.h"
#include "db/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace db {
class Connection;
class Dataset;
class Transaction;
} // namespace db

// The writes of production runs and butter packing. A run (PRODUCAO), its
// output lines (SAIDA_PRODUCAO) and its produced items (ITENS_PRODUCAO) are
// typed into cached datasets and written together, as one action; the
// database moves the stock of every line and item it stores or deletes,
// and gives a new run its key.
namespace production {

// The codes of the general configuration that production reads; empty when
// not configured.
struct Configuracao
{
    std::optional<int> tipoManteiga;   // CDTIPOMANT: the butter production type
    std::optional<int> manteigaGranel; // CDMANTEIGAGR: the bulk-butter product
    std::optional<int> creme;          // CDCREME: the cream product
};

// Read afresh from CONFIGURACAO.
Configuracao leConfiguracao(db::Connection &conexao);

// What the user is told when a window needs a code that is not configured;
// the setting is named as the configuration window labels it.
QString textoFaltaConfiguracao(const QString &rotulo);
inline const QString kRotuloTipoManteiga = QStringLiteral("CODIGO TIPO MANTEIGA");
inline const QString kRotuloManteigaGranel = QStringLiteral("CODIGO MANTEIGA GRANEL");
inline const QString kRotuloCreme = QStringLiteral("CODIGO CREME");

// A packing run is a run of the butter type that took only a secondary
// input (the bulk butter): no primary and no reused input. The condition
// over PRODUCAO's columns, with the butter type as the parameter :PCDTIPO
// (a type no run has, such as -1, when it is not configured); the columns
// qualified by the table's alias when one is given.
QString condicaoEmbalagem(const QString &alias = {});
// The runs of a date that the production window lists (every run but the
// packing runs), in the order stored; parameters :PDATA and :PCDTIPO.
QString sqlProducoesDoDia();
// The parameter's value for a configured butter type, or none.
QVariant parametroTipo(const std::optional<int> &tipoManteiga);

// Quantities as the windows write them in messages and totals: the
// shortest exact digits, a decimal comma, no thousands points ("12,5").
QString textoQuantidade(const db::Decimal &quantidade);

// "Quantidade Insufuciente em estoque!" with what is available and, when
// given, the product's name on a line of its own.
QString textoInsuficiente(const db::Decimal &disponivel, const QString &nome = {});

// "A quantidade de QUEIJO tem que ser maior que zero!": a line or an item
// that would move its product's stock the other way.
QString textoQuantidadeNaoPositiva(const QString &produto);

// A line's category takes its stock from QUANT_DEVOLVIDA ("R", returned
// goods reused) or from ESTOQUE_ATUAL ("P" and "S").
bool usaDevolvida(const QString &categoria);

// The run's sums as it keeps them: lines per category, items produced.
struct Totais
{
    db::Decimal primario{0, 2};
    db::Decimal secundario{0, 2};
    db::Decimal reaproveitado{0, 2};
    db::Decimal lancado{0, 2};
};
// The sums of the lines (CATEGORIA, QUANT) and items (QUANTIDADE) as the
// datasets hold them now; either may be null.
Totais totaisDe(const db::Dataset *saidas, const db::Dataset *itens);

// Writes the pending changes of the current run of `producao`, its lines
// and its items (db::writeChanges: a new run gets its key from the
// database, and its lines and items with it). Then every product whose
// stock, or whose returned quantity, the save lowered must not have ended
// below 0: another workstation's movements count, the rows being locked by
// the save. Refused otherwise (textoInsuficiente with the product's name),
// and nothing is stored; refused too, before anything is written, when a
// line or an item is not above zero (textoQuantidadeNaoPositiva). The
// datasets must be posted.
void gravaProducao(db::Transaction &tx, db::Dataset &producao, db::Dataset &saidas, db::Dataset &itens);

// A packing run: the same writes, without the stock check (taking more bulk
// butter than there is only warns); quantities not above zero are refused
// as in a run. Refused when, since the date was
// loaded, another packing run was stored for it: `vistas` holds the keys of
// the date's packing runs as loaded.
void gravaEmbalagem(db::Transaction &tx, db::Dataset &producao, db::Dataset &saidas, db::Dataset &itens,
                    const QDate &dia, int tipoManteiga, int manteigaGranel, const QList<int> &vistas);
QString textoOutraEmbalagem();

// The run in the record of who did what: saved, with the sums of its lines
// and items (the saves above record themselves), or deleted.
void registraProducao(db::Transaction &tx, const db::Dataset &producao, const db::Dataset &saidas,
                      const db::Dataset &itens);
void registraProducaoApagada(db::Transaction &tx, const QVariant &producao, const QVariant &tipo);

// How a window runs a save that writes the datasets itself (gravaProducao,
// gravaEmbalagem) through app::tentaAplicar: when it commits the datasets
// take what was written; when it is refused they forget it and keep their
// changes pending as typed.
inline const app::OpcoesAplicacao kGravaOsDatasets = [] {
    app::OpcoesAplicacao o;
    o.manterPendentes = true;
    o.tambemGrava = true;
    return o;
}();
// The same save as it runs without a window (action tests, fixtures): a
// refusal is thrown (app::Recusa, or the database's db::Error as it came).
// The datasets are those of the connection.
void gravaDatasets(db::Connection &conexao, const QList<db::Dataset *> &datasets,
                   const std::function<void(db::Transaction &)> &grava);

} // namespace production
