#include "app/rotinas.h"

#include "app/mensagens.h"
#include "db/dataset.h"
#include "db/documentformat.h"
#include "db/numberformat.h"

#include <QRegularExpression>

namespace app {

bool EmEdicao(const db::Dataset &dataset)
{
    return dataset.isEditing();
}

QString textoRelacionamentos()
{
    return QStringLiteral("Não foi possível completar a operação!\n"
                          "Você está tentando remover ou alterar um registro que possui relacionamentos com outros "
                          "registros no Banco de Dados. Por favor, remova todos os relacionamentos, antes de tentar "
                          "novamente!");
}

QString textoAlteradoEmOutraEstacao()
{
    return QStringLiteral("Não foi possível completar a operação!\n"
                          "O registro foi alterado ou apagado em outra estação depois de lido, ou está sendo "
                          "alterado nela neste momento. Confira os dados atuais e tente novamente.");
}

QString textoDaRecusa(const db::Error &erro)
{
    if (erro.isForeignKey())
        return textoRelacionamentos();
    if (!erro.exceptionText().isEmpty())
        return erro.exceptionText();
    // the database layer says these in the user's words already
    if (erro.isRowInUse() || erro.isConnectionLost() || erro.isCommitUncertain() || erro.isOutOfRange())
        return erro.message();
    if (erro.isUpdateConflict() || erro.isRowGone())
        return textoAlteradoEmOutraEstacao();
    return textoRelacionamentos();
}

QString textoLinhasAlteradas(const QStringList &nomes)
{
    const QString quais = nomes.isEmpty() ? QStringLiteral("Algumas linhas foram alteradas")
                                          : QStringLiteral("Os dados de %1 foram alterados").arg(nomes.join(QStringLiteral(", ")));
    return quais
           + QStringLiteral(" em outra estação depois de lidos. O que foi digitado nessas linhas foi descartado e elas"
                            " mostram agora o que está gravado; confira e digite novamente.");
}

QString FormataNumero(const db::Decimal &valor, int decimais)
{
    return db::formatNumber(valor, db::decimalsMask(decimais)).rightJustified(2, u' ');
}

QString FormataNumero(double valor, int decimais)
{
    return FormataNumero(db::Decimal::fromDouble(valor, decimais), decimais);
}

namespace {

// The reading behind LeDecimal and DecimalDoTexto: the number, or nothing,
// with *grande set when the text is a number too large to hold.
std::optional<db::Decimal> leNumero(const QString &texto, int decimais, bool *grande)
{
    *grande = false;
    // From the last character to the first: digits and '-' are kept; the
    // first ',' or '.' met is the decimal point, further points are
    // thousands and dropped, a further comma spoils the number.
    QString kept;
    bool decimalSeen = false;
    for (qsizetype i = texto.size() - 1; i >= 0; --i) {
        const QChar c = texto[i];
        if (c.isDigit() || c == u'-') {
            kept.prepend(c);
        } else if (c == u',' || c == u'.') {
            if (!decimalSeen) {
                decimalSeen = true;
                kept.prepend(u'.');
            } else if (c == u',') {
                kept.prepend(c);
            }
        }
    }
    // only a sign in front, at most one point
    static const QRegularExpression valid(QStringLiteral("^-?[0-9]*\\.?[0-9]*$"));
    if (!valid.match(kept).hasMatch())
        return std::nullopt;
    const auto d = db::Decimal::parse(kept, grande);
    if (!d || decimais < 0)
        return d;
    try {
        return d->rescaled(decimais);
    } catch (const db::Error &) {
        *grande = true; // more digits than the decimals leave room for
        return std::nullopt;
    }
}

} // namespace

std::optional<db::Decimal> LeDecimal(const QString &texto, int decimais)
{
    bool grande = false;
    return leNumero(texto, decimais, &grande);
}

db::Decimal DecimalDoTexto(const QString &texto, int decimais)
{
    bool grande = false;
    if (const auto d = leNumero(texto, decimais, &grande))
        return *d;
    // a number that does not fit is refused, never read as 0
    if (grande)
        throw db::Error::outOfRange(
            QStringLiteral("O número %1 é grande demais para ser gravado.").arg(texto.trimmed()));
    return db::Decimal(0, std::max(decimais, 0));
}

double ValorDoTexto(const QString &texto)
{
    return DecimalDoTexto(texto, -1).toDouble();
}

QString Esquerda(const QString &texto, int n)
{
    return texto.left(std::max(0, n));
}

bool ValidaCNPJ(const QString &cnpj)
{
    // the first 14 characters, as the company's field gives them
    return cnpj.size() >= 14 && db::validTaxNumber(cnpj.left(14), db::Document::Cnpj);
}

bool TemBranco(const QString &texto, int n)
{
    return texto.left(std::max(0, n)).contains(u' ');
}

} // namespace app
