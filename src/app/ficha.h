#pragma once

#include "app/recusa.h"
#include "db/database.h"
#include "db/documentformat.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Dataset;
}

// A registry's row as its checks see it: the values of its fields by
// column, whoever gathered them. The registry window reads them from the
// row being recorded, the import from a spreadsheet's cells; both hand them
// to the same checks of the subsystem (suppliers::confereFornecedor,
// sales::confereCliente, production::confereProduto), which build on the
// checks below.
namespace app {

// One field of a registry.
struct CampoFicha
{
    enum class Tipo {
        Texto,     // upper case, as the registry's boxes take it (QString)
        Documento, // the digits of a tax number, postal code or telephone (QString)
        Numero,    // an exact decimal (db::Decimal)
        Inteiro,   // a whole number (qint64)
        Data,      // QDate
        Letra,     // one of `letras` (QString)
        Codigo,    // the key of a row of another table (qint64): a product's type
    };
    QString coluna = {};
    QString rotulo = {}; // as the registry window names it
    Tipo tipo = Tipo::Texto;
    bool obrigatorio = false;
    db::Document documento = db::Document::None;
    QStringList letras = {};
    // The table whose column holds the field, when it is not the
    // registry's own (an opening balance names its supplier by his CPF).
    QString tabela = {};
};

// The declarations of the columns the checks hold values against, asked of
// the database once each (a check of thousands of rows asks no more).
class Colunas
{
public:
    explicit Colunas(db::Connection &conexao) : m_conexao(conexao) {}
    const db::Field &coluna(const QString &tabela, const QString &coluna);
    // The digits a NUMERIC column holds (db::Connection::numericPrecision).
    int digitos(const db::Field &f) { return m_conexao.numericPrecision(f); }

private:
    db::Connection &m_conexao;
    QHash<QString, db::Field> m_colunas;
};

// Column -> value; a field without a value is absent or an invalid (or
// empty-text) variant.
using Ficha = QHash<QString, QVariant>;

bool vazio(const QVariant &valor);

// The required-fields notice of the registry windows: "Peencha os campos!
// (" + the window's text + ")".
QString textoCamposObrigatorios(const QString &texto);
// "O CPF 529.982.247-26 não é válido: confira os números digitados." (the
// digits as typed, laid into the kind's punctuation as far as they go)
QString textoDocumentoInvalido(const QString &rotulo, const QString &digitos, db::Document tipo);
// "O campo CATEGORIA aceita somente P ou S."
QString textoLetraInvalida(const QString &rotulo, const QStringList &letras);
// "O campo PESO aceita até 3 casas decimais."
QString textoCasasDemais(const QString &rotulo, int casas);

// The values of the dataset's current row for these fields (texts without
// the blanks a CHAR column pads them with).
Ficha fichaDaLinha(const db::Dataset &dataset, const QList<CampoFicha> &campos);

// What every registry checks of its fields, field by field in their order,
// each refusal about its field's column (Recusa::campo):
// - a required field filled (`vazio`, whose kind is Recusa::Tipo::Vazio);
// - a tax number (CPF, CNPJ, either) with its check digits
//   (db::validTaxNumber); an empty one is no tax number at all, and allowed;
// - a letter among those allowed;
// - a value the column of `tabela` holds as the database declares it: a
//   text no longer, a number with no more digits before or after the comma,
//   a whole number within its kind (Recusa::Tipo::NaoCabe).
QList<Recusa> confereCampos(Colunas &colunas, const QString &tabela, const QList<CampoFicha> &campos,
                            const Ficha &ficha, const Recusa &vazio);

// Inserts the row into the table: the ficha's columns (all of them, the
// empty ones as NULL), in the order of their names.
void insereFicha(db::Transaction &tx, const QString &tabela, const Ficha &ficha);

} // namespace app
