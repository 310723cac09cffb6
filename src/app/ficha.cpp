/*
 * Checks the fields of a registry row gathered as a Ficha, and inserts such a row. `confereCampos`
 * walks the fields in their order and stops at the first refusal of each field. Its last check,
 * `foraDaColuna`, holds the value against the column's declaration, fetched through the per-table
 * cache in `Colunas`. `fichaDaLinha` builds a Ficha from a dataset's current row, and
 * `insereFicha` writes one with named parameters.
 */
#include "app/ficha.h"

#include "app/limites.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/numberformat.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Every refusal about a column's size is a warning of kind NaoCabe, tied to the field's column.
Recusa naoCabe(const QString &texto, const QString &coluna)
{
    return Recusa(texto, coluna, Recusa::Gravidade::Aviso, Recusa::Tipo::NaoCabe);
}

// The largest whole number a column of this many bytes holds.
qint64 maiorInteiro(const db::Field &f)
{
    // The length is in bytes: 2 gives 32767, 4 gives 2147483647, and any other length gives the
    // qint64 maximum.
    if (f.length == 2)
        return std::numeric_limits<qint16>::max();
    if (f.length == 4)
        return std::numeric_limits<qint32>::max();
    return std::numeric_limits<qint64>::max();
}

// Why the column cannot hold the value, if it cannot.
std::optional<Recusa> foraDaColuna(Colunas &colunas, const QString &tabela, const CampoFicha &campo,
                                   const QVariant &valor)
{
    // A field naming its own table is checked against that table's column, not the registry's.
    const db::Field &f = colunas.coluna(campo.tabela.isEmpty() ? tabela : campo.tabela, campo.coluna);
    switch (f.kind) {
    case db::Field::Kind::Text:
    case db::Field::Kind::Char:
        // Lengths are compared in QString characters; a declared length of 0 skips the check.
        if (f.length > 0 && valor.toString().size() > f.length)
            return naoCabe(textoLongoDemais(campo.rotulo, f.length), campo.coluna);
        break;
    case db::Field::Kind::Decimal: {
        // The value is read at the column's scale. For example, with scale 2, 1.500 rescales to
        // 1.50 unchanged and passes, while 1.505 changes when rescaled and is refused.
        const db::Decimal d = db::Decimal::fromVariant(valor, f.scale);
        // a value is stored as it is shown: never rounded to fit
        if (d.scale() > f.scale && d.rescaled(f.scale) != d)
            return naoCabe(textoCasasDemais(campo.rotulo, f.scale), campo.coluna);
        // The precision asked of the connection bounds the digits before the comma, together with
        // the scale after it.
        if (!cabeNoLimite(d, colunas.digitos(f), f.scale))
            return naoCabe(textoAcimaDoLimite(campo.rotulo, colunas.digitos(f), f.scale), campo.coluna);
        break;
    }
    case db::Field::Kind::Integer: {
        const qint64 maior = maiorInteiro(f);
        const qint64 v = valor.toLongLong();
        // The bound is symmetric, so a 2-byte column accepts -32767 to 32767 and refuses 40000. A
        // non-numeric value converts to 0 and passes.
        if (v > maior || v < -maior)
            return naoCabe(textoAcimaDoLimite(campo.rotulo, db::formatNumber(db::Decimal(maior, 0), u"#,##0"_s)),
                           campo.coluna);
        break;
    }
    // Dates, codes and other kinds get no column check here.
    default:
        break;
    }
    return std::nullopt;
}

bool ehDocumentoFiscal(db::Document d)
{
    return d == db::Document::Cpf || d == db::Document::Cnpj || d == db::Document::CpfCnpj;
}

} // namespace

// Empty means an invalid or null variant, or a text of blanks only; a number 0 or any non-text
// value is never empty.
bool vazio(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return true;
    if (valor.metaType().id() == QMetaType::QString)
        return valor.toString().trimmed().isEmpty();
    return false;
}

QString textoCamposObrigatorios(const QString &texto)
{
    return QStringLiteral("Peencha os campos! (") + texto + u')';
}

QString textoDocumentoInvalido(const QString &rotulo, const QString &digitos, db::Document tipo)
{
    return QStringLiteral("O %1 %2 não é válido: confira os números digitados.")
        .arg(rotulo, db::formatPartialDocument(digitos, db::documentPatterns(tipo)));
}

QString textoLetraInvalida(const QString &rotulo, const QStringList &letras)
{
    QStringList l = letras;
    // Letters are joined with commas and a final "ou": {"P","S"} gives "P ou S", {"A","B","C"}
    // gives "A, B ou C", and a single letter is shown alone.
    const QString ultima = l.isEmpty() ? QString() : l.takeLast();
    return QStringLiteral("O campo %1 aceita somente %2.")
        .arg(rotulo, l.isEmpty() ? ultima : l.join(QStringLiteral(", ")) + QStringLiteral(" ou ") + ultima);
}

QString textoCasasDemais(const QString &rotulo, int casas)
{
    // No decimal places allowed gets its own wording, so "até 0 casas" is never shown.
    return casas == 0 ? QStringLiteral("O campo %1 não aceita casas decimais.").arg(rotulo)
                      : QStringLiteral("O campo %1 aceita até %2 casas decimais.").arg(rotulo).arg(casas);
}

Ficha fichaDaLinha(const db::Dataset &dataset, const QList<CampoFicha> &campos)
{
    Ficha ficha;
    for (const CampoFicha &c : campos) {
        // Columns the dataset lacks are left out of the Ficha, so the checks read those fields as
        // empty.
        if (dataset.fieldIndex(c.coluna) < 0)
            continue;
        QVariant v = dataset.value(c.coluna);
        if (v.metaType().id() == QMetaType::QString)
            v = v.toString().trimmed();
        ficha.insert(c.coluna, v);
    }
    return ficha;
}

const db::Field &Colunas::coluna(const QString &tabela, const QString &coluna)
{
    // The cache key is "tabela.coluna". Only the first request for a key asks the connection;
    // later ones return the stored declaration.
    const QString chave = tabela + u'.' + coluna;
    auto it = m_colunas.constFind(chave);
    if (it == m_colunas.constEnd())
        it = m_colunas.insert(chave, m_conexao.column(tabela, coluna));
    return *it;
}

QList<Recusa> confereCampos(Colunas &colunas, const QString &tabela, const QList<CampoFicha> &campos,
                            const Ficha &ficha, const Recusa &semValor)
{
    QList<Recusa> recusas;
    for (const CampoFicha &c : campos) {
        const QVariant valor = ficha.value(c.coluna);
        // An empty field is only tested for being required. A required one takes the caller's text
        // and severity, and an optional one passes with no further check.
        if (vazio(valor)) {
            if (c.obrigatorio)
                recusas << Recusa(semValor.texto(), c.coluna, semValor.gravidade(), Recusa::Tipo::Vazio);
            continue;
        }
        // Only CPF, CNPJ and either-kind documents have check digits; other documents go straight
        // to the column check.
        if (c.tipo == CampoFicha::Tipo::Documento && ehDocumentoFiscal(c.documento)
            && !db::validTaxNumber(valor.toString(), c.documento)) {
            recusas << Recusa(textoDocumentoInvalido(c.rotulo, valor.toString(), c.documento), c.coluna);
            continue;
        }
        // Trimmed first, so a letter padded by a CHAR column still matches.
        if (c.tipo == CampoFicha::Tipo::Letra && !c.letras.contains(valor.toString().trimmed())) {
            recusas << Recusa(textoLetraInvalida(c.rotulo, c.letras), c.coluna);
            continue;
        }
        if (auto r = foraDaColuna(colunas, tabela, c, valor))
            recusas << *r;
    }
    return recusas;
}

void insereFicha(db::Transaction &tx, const QString &tabela, const Ficha &ficha)
{
    // Sorting gives a fixed column order. Each mark ":NAME" matches the parameter of the same
    // name.
    QStringList colunas = ficha.keys();
    colunas.sort();
    QStringList marcas;
    db::Params params;
    for (const QString &c : colunas) {
        marcas << u':' + c;
        const QVariant v = ficha.value(c);
        // Empty values, including blank texts, are bound as null.
        params.push_back({c, vazio(v) ? QVariant() : v});
    }
    tx.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
               params);
}

} // namespace app
