/*
 * Holds a table of known banks, built once, and turns typed codes into the three-digit form that
 * both the table and the files use. bankName passes its argument through bankCode and then does a
 * binary search of the table. That search only works because the table is kept in ascending code
 * order.
 */
#include "bank/banks.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace bank {

// The static local is built on the first call and shared by every later one. Its entries must stay
// in ascending code order, because bankName searches it with std::lower_bound. Every code has
// exactly three digits, so string order and numeric order agree.
const std::vector<Bank> &banks()
{
    // by code; the clearing system's own list has every participant
    static const std::vector<Bank> list = {
        {u"001"_s, u"BANCO DO BRASIL S.A."_s},
        {u"003"_s, u"BANCO DA AMAZÔNIA S.A."_s},
        {u"004"_s, u"BANCO DO NORDESTE DO BRASIL S.A."_s},
        {u"021"_s, u"BANESTES S.A. BANCO DO ESTADO DO ESPÍRITO SANTO"_s},
        {u"025"_s, u"BANCO ALFA S.A."_s},
        {u"033"_s, u"BANCO SANTANDER (BRASIL) S.A."_s},
        {u"036"_s, u"BANCO BRADESCO BBI S.A."_s},
        {u"037"_s, u"BANCO DO ESTADO DO PARÁ S.A."_s},
        {u"041"_s, u"BANCO DO ESTADO DO RIO GRANDE DO SUL S.A."_s},
        {u"047"_s, u"BANCO DO ESTADO DE SERGIPE S.A."_s},
        {u"069"_s, u"BANCO CREFISA S.A."_s},
        {u"070"_s, u"BRB - BANCO DE BRASÍLIA S.A."_s},
        {u"077"_s, u"BANCO INTER S.A."_s},
        {u"085"_s, u"COOPERATIVA CENTRAL DE CRÉDITO - AILOS"_s},
        {u"097"_s, u"CREDISIS - CENTRAL DE COOPERATIVAS DE CRÉDITO"_s},
        {u"104"_s, u"CAIXA ECONÔMICA FEDERAL"_s},
        {u"121"_s, u"BANCO AGIBANK S.A."_s},
        {u"133"_s, u"CRESOL CONFEDERAÇÃO"_s},
        {u"136"_s, u"UNICRED DO BRASIL"_s},
        {u"197"_s, u"STONE INSTITUIÇÃO DE PAGAMENTO S.A."_s},
        {u"208"_s, u"BANCO BTG PACTUAL S.A."_s},
        {u"212"_s, u"BANCO ORIGINAL S.A."_s},
        {u"218"_s, u"BANCO BS2 S.A."_s},
        {u"224"_s, u"BANCO FIBRA S.A."_s},
        {u"237"_s, u"BANCO BRADESCO S.A."_s},
        {u"243"_s, u"BANCO MASTER S.A."_s},
        {u"246"_s, u"BANCO ABC BRASIL S.A."_s},
        {u"260"_s, u"NU PAGAMENTOS S.A. (NUBANK)"_s},
        {u"290"_s, u"PAGSEGURO INTERNET S.A."_s},
        {u"318"_s, u"BANCO BMG S.A."_s},
        {u"323"_s, u"MERCADO PAGO"_s},
        {u"332"_s, u"ACESSO SOLUÇÕES DE PAGAMENTO S.A."_s},
        {u"336"_s, u"BANCO C6 S.A."_s},
        {u"341"_s, u"ITAÚ UNIBANCO S.A."_s},
        {u"364"_s, u"EFÍ S.A. (GERENCIANET)"_s},
        {u"380"_s, u"PICPAY"_s},
        {u"389"_s, u"BANCO MERCANTIL DO BRASIL S.A."_s},
        {u"403"_s, u"CORA SCD S.A."_s},
        {u"422"_s, u"BANCO SAFRA S.A."_s},
        {u"623"_s, u"BANCO PAN S.A."_s},
        {u"633"_s, u"BANCO RENDIMENTO S.A."_s},
        {u"634"_s, u"BANCO TRIÂNGULO S.A. (TRIBANCO)"_s},
        {u"637"_s, u"BANCO SOFISA S.A."_s},
        {u"654"_s, u"BANCO DIGIMAIS S.A."_s},
        {u"655"_s, u"BANCO VOTORANTIM S.A."_s},
        {u"707"_s, u"BANCO DAYCOVAL S.A."_s},
        {u"741"_s, u"BANCO RIBEIRÃO PRETO S.A."_s},
        {u"745"_s, u"BANCO CITIBANK S.A."_s},
        {u"746"_s, u"BANCO MODAL S.A."_s},
        {u"748"_s, u"BANCO COOPERATIVO SICREDI S.A."_s},
        {u"756"_s, u"BANCO COOPERATIVO SICOOB S.A."_s},
    };
    return list;
}

QString bankCode(const QString &typed)
{
    const QString t = typed.trimmed();
    // Rejects empty text, anything longer than three characters and any non-digit, so " 12a" and
    // "1234" give an empty string instead of a cut or guessed code.
    if (t.isEmpty() || t.size() > 3 || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return {};
    // Pads with zeros on the left: "1" becomes "001" and "41" becomes "041".
    return t.rightJustified(3, u'0');
}

QString bankName(const QString &code)
{
    // An invalid code becomes empty here. Empty sorts before "001", so the search lands on the
    // first entry, whose code is not empty, and the result is empty.
    const QString c = bankCode(code);
    const auto &list = banks();
    // For "341" the search lands on the ITAÚ entry. For an unlisted "002" it lands on "003", and
    // the equality test below rejects that; past "756" it reaches end.
    const auto it = std::lower_bound(list.begin(), list.end(), c, [](const Bank &b, const QString &k) { return b.code < k; });
    return it != list.end() && it->code == c ? it->name : QString();
}

} // namespace bank
