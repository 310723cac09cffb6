/*
 * Checks that a number or a text fits the size its field or database column declares, and builds
 * the messages shown when it does not. maiorValor renders the largest value a digits/decimals pair
 * allows. cabeNoLimite compares a value's integer units against that limit. The confere functions
 * throw an app::Recusa warning of type NaoCabe on failure. The column variants read digits,
 * decimals or length from the column through the transaction's connection, so the limit follows
 * the schema rather than a constant.
 */
#include "app/limites.h"

#include "app/recusa.h"
#include "db/database.h"

#include <algorithm>

namespace app {

QString maiorValor(int digitos, int decimais)
{
    // The integer part is digits minus decimals nines, never fewer than one; points then go in
    // every three places from the right. Example: maiorValor(15, 2) starts with 13 nines, inserts
    // at 10, 7, 4 and 1 to give "9.999.999.999.999", then appends ",99".
    QString maior = QString(std::max(1, digitos - decimais), u'9');
    for (qsizetype i = maior.size() - 3; i > 0; i -= 3)
        maior.insert(i, u'.');
    if (decimais > 0)
        maior += u',' + QString(decimais, u'9');
    return maior;
}

QString textoAcimaDoLimite(const QString &campo, int digitos, int decimais)
{
    return textoAcimaDoLimite(campo, maiorValor(digitos, decimais));
}

QString textoAcimaDoLimite(const QString &campo, const QString &maior)
{
    return QStringLiteral("Valor acima do limite do campo %1.\nO maior valor aceito é %2.").arg(campo, maior);
}

QString textoLongoDemais(const QString &campo, int caracteres)
{
    return QStringLiteral("O campo %1 aceita até %2 caracteres.").arg(campo).arg(caracteres);
}

bool cabeNoLimite(const db::Decimal &valor, int digitos, int decimais)
{
    // maior ends as 10^min(digitos, 18) - 1, every digit a nine, counted in units of the last
    // decimal; the cap at 18 keeps the power inside qint64. With digitos 0, only zero fits.
    qint64 maior = 1;
    for (int i = 0; i < std::min(digitos, 18); ++i)
        maior *= 10;
    --maior;
    bool cabe = false;
    try {
        // Rescaling to the column's decimals makes units count the same digits as maior. Example:
        // digitos 5, decimais 2 gives 99999, so 999,99 fits and 1000,00 (100000 units) does not; a
        // db::Error leaves cabe false, which refuses the value.
        const db::Decimal v = valor.rescaled(decimais);
        cabe = v.units() <= maior && v.units() >= -maior;
    } catch (const db::Error &) {
        // not even 64 bits hold it
    }
    return cabe;
}

namespace {

Recusa naoCabe(const QString &texto, const QString &campo)
{
    return Recusa(texto, campo, Recusa::Gravidade::Aviso, Recusa::Tipo::NaoCabe);
}

} // namespace

void confereLimite(const db::Decimal &valor, int digitos, int decimais, const QString &campo)
{
    if (!cabeNoLimite(valor, digitos, decimais))
        throw naoCabe(textoAcimaDoLimite(campo, digitos, decimais), campo);
}

Recusa acimaDaColuna(db::Transaction &tx, const QString &tabela, const QString &coluna, const QString &campo)
{
    db::Connection &conexao = tx.connection();
    const db::Field f = conexao.column(tabela, coluna);
    // The message names the field as the window shows it (campo), while the Recusa itself is tied
    // to the column name.
    return naoCabe(textoAcimaDoLimite(campo, conexao.numericPrecision(f), f.scale), coluna);
}

void confereNaColuna(db::Transaction &tx, const db::Decimal &valor, const QString &tabela, const QString &coluna,
                     const QString &campo)
{
    db::Connection &conexao = tx.connection();
    const db::Field f = conexao.column(tabela, coluna);
    // Columns of any kind other than Decimal are not checked here.
    if (f.kind != db::Field::Kind::Decimal)
        return;
    if (!cabeNoLimite(valor, conexao.numericPrecision(f), f.scale))
        throw acimaDaColuna(tx, tabela, coluna, campo); // about the column, where a grid shows it
}

void confereNaColuna(db::Transaction &tx, const QString &texto, const QString &tabela, const QString &coluna,
                     const QString &campo)
{
    const db::Field f = tx.connection().column(tabela, coluna);
    // Only Text and Char columns with a positive length are checked, so a length of 0 imposes no
    // limit; the size compared is the QString's UTF-16 length.
    if ((f.kind == db::Field::Kind::Text || f.kind == db::Field::Kind::Char) && f.length > 0
        && texto.size() > f.length)
        throw naoCabe(textoLongoDemais(campo, f.length), coluna);
}

} // namespace app
