#pragma once

#include "db/database.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

// The search of received cheques by one of ten criteria, shared by the
// maintenance window ("Alteração e Baixa de Cheques") and the query
// ("Consulta de Cheques"). A cheque is held while CD_TIPOSAIDA is empty and
// written off once it has a write-off type (and DTBAIXA, its date).
namespace cheques {

enum class Criterio {
    Vencimento = 0,       // DT_VENCIMENTO between the dates
    Recebimento,          // DT_RECEBIMENTO between the dates
    Portador,             // received between the dates from the customer
    Emitente,             // received between the dates, issuer beginning with the text
    TipoSaida,            // written off between the dates with the type
    Numero,               // the cheque number
    Conta,                // the account, compared as text
    AVencer,              // held and due up to the date
    BaixadosPorData,      // written off between the dates
    BaixadosTodos,        // every cheque written off
};
inline constexpr int kCriterios = 10;

// What the user filled in for a search.
struct Busca
{
    Criterio criterio = Criterio::Vencimento;
    QDate inicial;        // "DATA INICIAL" (or "DT BAIXA INICIAL")
    QDate final;          // "DATA FINAL" (or "DT BAIXA FINAL")
    QVariant cliente;     // CD_CLIENTE chosen
    QString emitente;
    QVariant tipoSaida;   // CD_TIPOSAIDA chosen
    QString numero;       // "N. CHEQUE" as typed
    QString conta;        // "CONTA" as typed
    QDate ateAData;       // "ATÉ A DATA"
};

// The inputs a criterion asks for, shown as its panels.
struct Paineis
{
    bool datas = false;
    bool cliente = false;
    bool emitente = false;
    bool tipoSaida = false;
    bool numero = false;
    bool conta = false;
    bool ateAData = false;
};
Paineis paineisDo(Criterio criterio);

// The statement of a search and its parameters.
struct Consulta
{
    QString sql;
    db::Params params;
};

// The columns every search reads.
QString colunasDaConsulta();

// The search's statement; nothing when an input the criterion needs is
// empty (the list then stays empty, without a word). A number that is not
// a whole number is refused with textoNumeroInvalido().
std::optional<Consulta> consultaCheques(const Busca &busca);

// The two dates a printout of the search names: those of "DATA INICIAL"
// and "DATA FINAL" when the criterion used them ("ATÉ A DATA" as the final
// one for the cheques falling due), invalid dates otherwise.
std::pair<QDate, QDate> datasDaBusca(const Busca &busca);

} // namespace cheques
