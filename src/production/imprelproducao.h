#pragma once

#include "db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

namespace reports {
class PageReport;
}

namespace production {

// Which production runs the production report lists: a period (both days
// included), optionally of one production type, by type name or by date.
struct FiltroProducao
{
    enum class Ordem { Produto, Data };
    QDate inicio;
    QDate fim;
    QVariant tipo; // a production type, or nothing for every type
    Ordem ordem = Ordem::Data;

    db::Params parametros() const;
};

// The statement of the runs of a filter, each with its type's name (NOME),
// in the filter's order; packing runs are runs too and are listed.
QString sqlProducaoDoPeriodo(FiltroProducao::Ordem ordem);
// The items a run yielded, by product name.
QString sqlItensProduzidos();

// The six totals under the runs, each the plain sum of a column.
struct TotaisProducao
{
    struct Coluna
    {
        QString campo;
        QString tela;      // the caption under the list
        QString relatorio; // and in the printed report
    };
    static const std::array<Coluna, 6> &colunas();

    std::array<db::Decimal, 6> somas{};

    // Adds a run, each column read by valor(campo).
    template <class Valor>
    void soma(Valor &&valor)
    {
        for (size_t i = 0; i < somas.size(); ++i)
            somas[i] += db::Decimal::fromVariant(valor(colunas()[i].campo), 2);
    }
    // The totals as shown, thousands grouped and no decimals ("#,##").
    QStringList textos() const;
};

// The runs of a filter as the report prints them.
struct ProducaoDoPeriodo
{
    FiltroProducao filtro;
    QString nomeTipo; // of the type filtered by; empty for every type
    db::Result producoes;
    TotaisProducao totais;
};

// Reads them from the database, in one snapshot.
ProducaoDoPeriodo leProducaoDoPeriodo(db::Connection &conexao, const FiltroProducao &filtro);

// The production report ("RELATÓRIO  DE PRODUÇÃO"): Letter, portrait, one
// line per run with its totals (the run's date and items are not printed),
// the six totals at the end.
void montaRelatorioProducao(reports::PageReport &relatorio, const ProducaoDoPeriodo &producao,
                            const QString &razaoSocial);

} // namespace production
