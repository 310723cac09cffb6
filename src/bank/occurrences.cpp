/*
 * Maps the bank's two-character occurrence codes to Portuguese texts and decides from a payment's
 * codes whether it was paid, refused or is still pending. A fixed table gives each known code its
 * text. Two tests sort every code: made picks the codes that report a payment made, notice picks
 * those that only inform, and every other code counts as a refusal. outcomeOf and refusalText both
 * rest on these two tests. A code moved between them therefore changes the outcome and the refusal
 * text together.
 */
#include "bank/occurrences.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace bank {

namespace {

// The static table is built once, on the first call; C++ makes that first initialization
// thread-safe.
const QHash<QString, QString> &table()
{
    static const QHash<QString, QString> t = {
        {u"00"_s, u"CRÉDITO OU DÉBITO EFETIVADO"_s},
        {u"01"_s, u"INSUFICIÊNCIA DE FUNDOS - DÉBITO NÃO EFETUADO"_s},
        {u"02"_s, u"CRÉDITO OU DÉBITO CANCELADO PELO PAGADOR/CREDOR"_s},
        {u"03"_s, u"DÉBITO AUTORIZADO PELA AGÊNCIA - EFETUADO"_s},
        {u"AA"_s, u"CONTROLE INVÁLIDO"_s},
        {u"AB"_s, u"TIPO DE OPERAÇÃO INVÁLIDO"_s},
        {u"AC"_s, u"TIPO DE SERVIÇO INVÁLIDO"_s},
        {u"AD"_s, u"FORMA DE LANÇAMENTO INVÁLIDA"_s},
        {u"AE"_s, u"TIPO/NÚMERO DE INSCRIÇÃO INVÁLIDO"_s},
        {u"AF"_s, u"CÓDIGO DE CONVÊNIO INVÁLIDO"_s},
        {u"AG"_s, u"AGÊNCIA/CONTA CORRENTE/DV INVÁLIDO"_s},
        {u"AH"_s, u"Nº SEQÜENCIAL DO REGISTRO NO LOTE INVÁLIDO"_s},
        {u"AI"_s, u"CÓDIGO DE SEGMENTO DE DETALHE INVÁLIDO"_s},
        {u"AJ"_s, u"TIPO DE MOVIMENTO INVÁLIDO"_s},
        {u"AK"_s, u"CÓDIGO DA CÂMARA DE COMPENSAÇÃO DO BANCO FAVORECIDO INVÁLIDO"_s},
        {u"AL"_s, u"CÓDIGO DO BANCO FAVORECIDO, INSTITUIÇÃO DE PAGAMENTO OU DEPOSITÁRIO INVÁLIDO"_s},
        {u"AM"_s, u"AGÊNCIA MANTENEDORA DA CONTA CORRENTE DO FAVORECIDO INVÁLIDA"_s},
        {u"AN"_s, u"CONTA CORRENTE/DV/CONTA DE PAGAMENTO DO FAVORECIDO INVÁLIDO"_s},
        {u"AO"_s, u"NOME DO FAVORECIDO NÃO INFORMADO"_s},
        {u"AP"_s, u"DATA DO LANÇAMENTO INVÁLIDA"_s},
        {u"AQ"_s, u"TIPO/QUANTIDADE DA MOEDA INVÁLIDO"_s},
        {u"AR"_s, u"VALOR DO LANÇAMENTO INVÁLIDO"_s},
        {u"AS"_s, u"AVISO AO FAVORECIDO - IDENTIFICAÇÃO INVÁLIDA"_s},
        {u"AT"_s, u"TIPO/NÚMERO DE INSCRIÇÃO DO FAVORECIDO INVÁLIDO"_s},
        {u"AU"_s, u"LOGRADOURO DO FAVORECIDO NÃO INFORMADO"_s},
        {u"AV"_s, u"Nº DO LOCAL DO FAVORECIDO NÃO INFORMADO"_s},
        {u"AW"_s, u"CIDADE DO FAVORECIDO NÃO INFORMADA"_s},
        {u"AX"_s, u"CEP/COMPLEMENTO DO FAVORECIDO INVÁLIDO"_s},
        {u"AY"_s, u"SIGLA DO ESTADO DO FAVORECIDO INVÁLIDA"_s},
        {u"AZ"_s, u"CÓDIGO/NOME DO BANCO DEPOSITÁRIO INVÁLIDO"_s},
        {u"BA"_s, u"CÓDIGO/NOME DA AGÊNCIA DEPOSITÁRIA NÃO INFORMADO"_s},
        {u"BB"_s, u"SEU NÚMERO INVÁLIDO"_s},
        {u"BC"_s, u"NOSSO NÚMERO INVÁLIDO"_s},
        {u"BD"_s, u"INCLUSÃO EFETUADA COM SUCESSO"_s},
        {u"BE"_s, u"ALTERAÇÃO EFETUADA COM SUCESSO"_s},
        {u"BF"_s, u"EXCLUSÃO EFETUADA COM SUCESSO"_s},
        {u"BG"_s, u"AGÊNCIA/CONTA IMPEDIDA LEGALMENTE"_s},
        {u"HA"_s, u"LOTE NÃO ACEITO"_s},
        {u"HB"_s, u"INSCRIÇÃO DA EMPRESA INVÁLIDA PARA O CONTRATO"_s},
        {u"HC"_s, u"CONVÊNIO COM A EMPRESA INEXISTENTE/INVÁLIDO PARA O CONTRATO"_s},
        {u"HD"_s, u"AGÊNCIA/CONTA CORRENTE DA EMPRESA INEXISTENTE/INVÁLIDA PARA O CONTRATO"_s},
        {u"HE"_s, u"TIPO DE SERVIÇO INVÁLIDO PARA O CONTRATO"_s},
        {u"HF"_s, u"CONTA CORRENTE DA EMPRESA COM SALDO INSUFICIENTE"_s},
        {u"HG"_s, u"LOTE DE SERVIÇO FORA DE SEQÜÊNCIA"_s},
        {u"HH"_s, u"LOTE DE SERVIÇO INVÁLIDO"_s},
        {u"HI"_s, u"ARQUIVO NÃO ACEITO"_s},
        {u"HJ"_s, u"TIPO DE REGISTRO INVÁLIDO"_s},
        {u"HK"_s, u"CÓDIGO REMESSA/RETORNO INVÁLIDO"_s},
        {u"HL"_s, u"VERSÃO DE LAYOUT INVÁLIDA"_s},
        {u"TA"_s, u"LOTE NÃO ACEITO - TOTAIS DO LOTE COM DIFERENÇA"_s},
        {u"ZA"_s, u"AGÊNCIA/CONTA DO FAVORECIDO SUBSTITUÍDA"_s},
        {u"ZB"_s, u"NOME DO FAVORECIDO DIVERGENTE DO NOME NA RECEITA FEDERAL"_s},
        {u"PA"_s, u"PIX NÃO EFETIVADO"_s},
        {u"PB"_s, u"TRANSAÇÃO INTERROMPIDA POR ERRO NO PSP DO RECEBEDOR"_s},
        {u"PC"_s, u"CONTA TRANSACIONAL ENCERRADA NO PSP DO RECEBEDOR"_s},
        {u"PD"_s, u"TIPO INCORRETO PARA A CONTA TRANSACIONAL"_s},
        {u"PE"_s, u"TIPO DE TRANSAÇÃO NÃO AUTORIZADO NA CONTA TRANSACIONAL"_s},
        {u"PF"_s, u"CPF/CNPJ DO RECEBEDOR NÃO É O DO TITULAR DA CONTA"_s},
        {u"PG"_s, u"CPF/CNPJ DO RECEBEDOR INCORRETO"_s},
        {u"PH"_s, u"ORDEM REJEITADA PELO PSP DO RECEBEDOR"_s},
        {u"PI"_s, u"ISPB DO PSP DO PAGADOR INVÁLIDO OU INEXISTENTE"_s},
        {u"PJ"_s, u"CHAVE NÃO CADASTRADA NO DICT"_s},
        {u"PK"_s, u"QR CODE INVÁLIDO OU VENCIDO"_s},
        {u"PL"_s, u"FORMA DE INICIAÇÃO INVÁLIDA"_s},
        {u"PM"_s, u"CHAVE DE PAGAMENTO INVÁLIDA"_s},
        {u"PN"_s, u"CHAVE DE PAGAMENTO NÃO INFORMADA"_s},
    };
    return t;
}

// Codes that tell how a payment stands without refusing it.
bool notice(const QString &code)
{
    // Matching is exact and case-sensitive, so "bd" or "BD " does not count as a notice.
    static const QStringList codes = {u"BD"_s, u"BE"_s, u"BF"_s, u"ZA"_s, u"ZB"_s};
    return codes.contains(code);
}

// Only these two codes count as a payment made.
bool made(const QString &code)
{
    return code == u"00"_s || code == u"03"_s;
}

} // namespace

// The made loop comes first, so {"AN", "00"} is Paid even though AN refuses.
Outcome outcomeOf(const QStringList &codes)
{
    // a payment the bank says it made was made, whatever else it says: the
    // money left the account
    for (const QString &c : codes) {
        if (made(c))
            return Outcome::Paid;
    }
    // The made codes have already returned, so the first code that is not a notice refuses. {"BD",
    // "ZA"} is Pending, {"BD", "AN"} is Refused, and an empty list is Pending.
    for (const QString &c : codes) {
        if (!notice(c))
            return Outcome::Refused;
    }
    return Outcome::Pending;
}

QString occurrenceText(const QString &code)
{
    // A code missing from the table still gets a text. "XY" gives "OCORRÊNCIA XY DO BANCO".
    return table().value(code, u"OCORRÊNCIA %1 DO BANCO"_s.arg(code));
}

// The refusing codes keep their order, and made and notice codes are left out. {"00", "ZA", "AG"}
// gives "AG - AGÊNCIA/CONTA CORRENTE/DV INVÁLIDO". A list with no refusing code gives an empty
// string.
QString refusalText(const QStringList &codes)
{
    QStringList parts;
    for (const QString &c : codes) {
        if (!made(c) && !notice(c))
            parts << c + u" - "_s + occurrenceText(c);
    }
    return parts.join(u"; "_s);
}

} // namespace bank
