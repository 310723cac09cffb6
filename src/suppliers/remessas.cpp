/*
 * Turns one side of a posted payment sheet into a bank remittance and records it. leLinhas reads
 * the side's lines with their suppliers' bank data and flags the ones a return already paid. It
 * also decides, per line, whether the line goes to the bank or why not. caixaDe and
 * linhasParaBanco derive the counter list and the line list from that reading. geraRemessa first
 * checks that the side is posted and draws the dairy's next number while holding its EMPRESA row.
 * It then validates the payer and refuses if a remittance of the side appeared since the user
 * looked. Only after that does it write the CNAB file and the REMESSA and REMESSA_PAGAMENTO rows
 * in the caller's transaction.
 */
#include "suppliers/remessas.h"

#include "app/registrooperacoes.h"
#include "bank/banks.h"
#include "bank/cnab240.h"
#include "db/documentformat.h"
#include "suppliers/dadosbancarios.h"
#include "suppliers/remessas_p.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace detalhe {

QString letraDoLado(LadoFolha lado)
{
    // The one-letter code stored in REMESSA.LADO and used to filter remittances by side.
    return lado == LadoFolha::Leite ? u"L"_s : u"P"_s;
}

QString nomeDoLado(LadoFolha lado)
{
    return lado == LadoFolha::Leite ? u"LEITE"_s : u"PRODUTOS"_s;
}

bank::Payer pagador(db::Transaction &tx, int empresa)
{
    const db::Result r = tx.execute(u"SELECT RAZAOSOCIAL, CNPJ, ENDERECO, CIDADE, CEP, UF, BANCO, AGENCIA, AGENCIA_DV, "
                                    "CONTA, CONTA_DV, CONVENIO FROM EMPRESA WHERE CDEMPRESA = :E"_s,
                                    {{u"E"_s, empresa}});
    // A missing EMPRESA row is refused with the same account message as incomplete data.
    if (r.isEmpty())
        throw app::Recusa::erro(textoContaDaEmpresa(u"não há empresa cadastrada."_s));
    const auto texto = [&](const char *coluna) { return r.value(QString::fromLatin1(coluna)).toString().trimmed(); };
    bank::Payer p;
    p.name = texto("RAZAOSOCIAL");
    // Only the CNPJ's digits are kept, so punctuation in the registry does not fail validation.
    p.taxNumber = db::digitsOf(texto("CNPJ"));
    p.street = texto("ENDERECO");
    p.city = texto("CIDADE");
    p.postalCode = texto("CEP");
    p.state = texto("UF");
    p.bank = bank::bankCode(texto("BANCO"));
    p.branch = texto("AGENCIA");
    p.branchDigit = texto("AGENCIA_DV");
    p.account = texto("CONTA");
    p.accountDigit = texto("CONTA_DV");
    p.agreement = texto("CONVENIO");
    // The checks run in order and the first failure is the one reported: name, CNPJ, bank account,
    // then agreement.
    if (p.name.isEmpty())
        throw app::Recusa::erro(textoContaDaEmpresa(u"a empresa não tem razão social."_s));
    if (!db::validTaxNumber(p.taxNumber, db::Document::CpfCnpj))
        throw app::Recusa::erro(textoContaDaEmpresa(u"o CNPJ da empresa não é válido."_s));
    // The account check receives the raw BANCO text, not the converted bank code.
    if (const auto problema = bank::checkAccount({texto("BANCO"), p.branch, p.branchDigit, p.account, p.accountDigit}))
        throw app::Recusa::erro(textoContaDaEmpresa(problema->text));
    if (p.agreement.isEmpty())
        throw app::Recusa::erro(textoContaDaEmpresa(u"CONVÊNIO: digite o código do convênio da empresa com o banco."_s));
    return p;
}

} // namespace detalhe

using namespace detalhe;

namespace {

// The lines of a side with their suppliers' bank data.
const QString kLinhas =
    u"SELECT L.CD_PAG_FORNECEDOR, L.CD_FORNECEDOR, L.NOME, %1 AS LIQUIDO, F.NOME AS NOME_FORNECEDOR, F.CPF, F.BANCO, "
    "F.AG, F.AG_DV, F.CONTA, F.CONTA_DV, F.TIPO_CONTA, F.CPF_CNPJ_TITULAR, F.TIPO_PIX, F.CHAVE_PIX, F.ENDERECO, "
    "F.CIDADE FROM PAGAMENTO_FORNECEDOR L LEFT JOIN FORNECEDOR F ON F.CD_FORNECEDOR = L.CD_FORNECEDOR "
    "WHERE L.DATAFOLHA = :D %2 ORDER BY L.NOME, L.CD_PAG_FORNECEDOR"_s;
// Lines of the sheet and side marked paid (SITUACAO 'P') by any remittance's return, not only the
// latest one.
const QString kPagosNoBanco = u"SELECT P.CD_PAG_FORNECEDOR FROM REMESSA_PAGAMENTO P JOIN REMESSA R ON "
                              "R.CD_REMESSA = P.CD_REMESSA WHERE R.DATAFOLHA = :D AND R.LADO = :L AND P.SITUACAO = 'P'"_s;

const QString kFolha = u"SELECT FOLHALANCADA, PRODUTOSPAGOS FROM FOLHAPGTO WHERE DATA = :D"_s;
// WITH LOCK holds the dairy's EMPRESA row for the rest of the transaction, so number draws by two
// workstations run one after the other.
const QString kTravaEmpresa = u"SELECT CDEMPRESA FROM EMPRESA WHERE CDEMPRESA = :E WITH LOCK"_s;
// With no remittance yet, MAX gives NULL, which toInt turns into 0, so the first number is 1.
const QString kUltimoNumero = u"SELECT MAX(NUMERO) AS ULTIMO FROM REMESSA WHERE CDEMPRESA = :E"_s;
const QString kRemessa =
    u"INSERT INTO REMESSA (CD_REMESSA, CDEMPRESA, NUMERO, DATAFOLHA, LADO, GERADA_EM, DATA_PAGAMENTO, BANCO, "
    "CONVENIO, ARQUIVO, QUANTIDADE, TOTAL) VALUES (:R, :E, :N, :D, :L, :EM, :PG, :B, :C, :A, :Q, :T)"_s;
const QString kPagamento =
    u"INSERT INTO REMESSA_PAGAMENTO (CD_REMESSA, SEQUENCIA, SEU_NUMERO, CD_PAG_FORNECEDOR, CD_FORNECEDOR, FORMA, "
    "DESTINO, VALOR) VALUES (:R, :S, :SN, :LINHA, :F, :FORMA, :DESTINO, :V)"_s;

QString texto(const db::Result &r, int linha, int coluna)
{
    return r.row(linha)[coluna].toString().trimmed();
}

DadosBancarios dados(const db::Result &r, int i)
{
    // The bank fields are looked up by column name, not by position.
    return dadosBancariosDe([&](const QString &coluna) { return r.value(i, coluna).toString(); });
}

// What the lines read carry beyond LinhaBanco, for the file.
struct LinhaLida
{
    LinhaBanco linha;
    DadosBancarios dados;
    QString endereco, cidade;
};

std::vector<LinhaLida> leLinhas(db::Transaction &tx, const QDate &folha, LadoFolha lado)
{
    const bool leite = lado == LadoFolha::Leite;
    // Milk uses LIQUIDO cast to two decimals. Products use LIQUIDOPRODUTOS and keep only lines
    // whose TOTALOUTROS is above zero.
    const db::Result r = tx.execute(kLinhas.arg(leite ? u"CAST(L.LIQUIDO AS NUMERIC(15,2))"_s : u"L.LIQUIDOPRODUTOS"_s,
                                                leite ? QString() : u"AND L.TOTALOUTROS > 0"_s),
                                    {{u"D"_s, folha}});
    // The set of line codes already paid lets each line be flagged without a query per line.
    QSet<int> pagos;
    const db::Result pagosNoBanco = tx.execute(kPagosNoBanco, {{u"D"_s, folha}, {u"L"_s, letraDoLado(lado)}});
    for (const QVector<QVariant> &v : pagosNoBanco.rows())
        pagos.insert(v[0].toInt());
    std::vector<LinhaLida> out;
    out.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i) {
        LinhaLida l;
        LinhaBanco &b = l.linha;
        // Positions follow kLinhas: 0 is the line code, 1 the supplier, 2 the sheet's name, 3 the
        // net, 4 the registry name, 15 the address and 16 the city.
        b.linha = r.row(i)[0].toInt();
        b.fornecedor = r.row(i)[1].toInt();
        // The LEFT JOIN leaves the registry name empty when no supplier row matches; the sheet
        // line's own name is used then.
        b.nome = texto(r, i, 4).isEmpty() ? texto(r, i, 2) : texto(r, i, 4);
        b.liquido = db::Decimal::fromVariant(r.row(i)[3], 2);
        b.pagoNoBanco = pagos.contains(b.linha);
        l.dados = dados(r, i);
        l.endereco = texto(r, i, 15);
        l.cidade = texto(r, i, 16);
        // The first matching reason wins. A line with net 0 and a valid PIX key still reads
        // LÍQUIDO ZERO, because the net is checked before the bank data.
        if (b.liquido.isZero()) {
            b.motivo = u"LÍQUIDO ZERO"_s;
        } else if (b.liquido.isNegative()) {
            b.motivo = u"LÍQUIDO NEGATIVO"_s;
        } else if (!temPix(l.dados) && !temConta(l.dados)) {
            b.motivo = u"SEM CHAVE PIX NEM CONTA"_s;
        } else if (const auto problema = problemaDosDadosBancarios(l.dados)) {
            b.motivo = u"DADOS BANCÁRIOS: "_s + problema->text;
        } else {
            // Only a line that passed every check goes to the bank. Lines already paid are
            // classified too; caixaDe and geraRemessa leave them out.
            b.peloBanco = true;
            b.destino = destino(l.dados);
        }
        out.push_back(std::move(l));
    }
    return out;
}

PagarNoCaixa caixaDe(const std::vector<LinhaLida> &linhas, const QDate &folha, LadoFolha lado)
{
    PagarNoCaixa c;
    c.folha = folha;
    c.lado = lado;
    for (const LinhaLida &l : linhas) {
        // Paid and bank-bound lines are left out, so the counter list holds only unpaid lines that
        // carry a motivo.
        if (l.linha.pagoNoBanco || l.linha.peloBanco)
            continue;
        c.linhas.push_back(l.linha);
        (l.linha.liquido.isNegative() || l.linha.liquido.isZero() ? c.semPagamento : c.aPagar) += l.linha.liquido;
    }
    return c;
}

// The dairy's next number, its row held until the action ends: another
// remittance of the dairy waits for this one, and then numbers after it.
int proximoNumero(db::Transaction &tx, int empresa)
{
    const db::Params p = {{u"E"_s, empresa}};
    if (tx.execute(kTravaEmpresa, p).isEmpty())
        throw app::Recusa::erro(textoContaDaEmpresa(u"não há empresa cadastrada."_s));
    // The number follows the dairy's highest across every sheet and side, not per sheet.
    const int numero = tx.execute(kUltimoNumero, p).value(u"ULTIMO"_s).toInt() + 1;
    // The file holds six digits, so 999999 is the last number that can be given.
    if (numero > 999999)
        throw app::Recusa::erro(u"A empresa já usou os 999999 números de remessa que o arquivo aceita."_s);
    return numero;
}

bank::Payment pagamento(const LinhaLida &l, const QString &seuNumero, const QString &mensagem)
{
    const DadosBancarios &d = l.dados;
    bank::Payment p;
    p.yourNumber = seuNumero;
    p.name = l.linha.nome;
    p.taxNumber = documentoDoTitular(d);
    // An invalid holder document is sent empty rather than refusing the payment.
    if (!db::validTaxNumber(p.taxNumber, db::Document::CpfCnpj))
        p.taxNumber.clear();
    // A PIX key takes precedence: for a supplier with both a key and an account, the account
    // fields stay empty.
    if (temPix(d)) {
        p.keyType = bank::pixKeyTypeOf(d.tipoPix);
        p.key = chaveNormalizada(d);
    } else {
        p.bank = bank::bankCode(d.banco);
        p.branch = d.agencia;
        p.branchDigit = d.agenciaDv;
        p.account = d.conta;
        p.accountDigit = d.contaDv.toUpper();
        // An account type that is not recognised is sent as a checking account.
        p.accountType = bank::accountTypeOf(d.tipoConta).value_or(bank::AccountType::Checking);
    }
    p.amount = l.linha.liquido;
    p.payeeCode = QString::number(l.linha.fornecedor);
    p.street = l.endereco;
    p.city = l.cidade;
    p.message = mensagem;
    return p;
}

QString forma(bank::Method m)
{
    // Ted breaks out to the shared return below, so any value not listed also becomes "TED".
    switch (m) {
    case bank::Method::Pix:
        return u"PIX"_s;
    case bank::Method::Credit:
        return u"CREDITO"_s;
    case bank::Method::Ted:
        break;
    }
    return u"TED"_s;
}

QString chaveDaFolha(const QDate &folha, LadoFolha lado)
{
    // Gives a key of the form "FOLHA dd/MM/yyyy LEITE". The key is used in the file's messages, in
    // the remittance's log entry and in its batch text.
    return u"FOLHA %1 %2"_s.arg(folha.toString(u"dd/MM/yyyy"_s), nomeDoLado(lado));
}

} // namespace

QString textoSoFolhaLancada()
{
    return u"Só uma folha lançada vai ao banco: lance a folha (PAGAR) antes de gerar o arquivo de pagamento."_s;
}

QString textoContaDaEmpresa(const QString &problema)
{
    return u"Para gerar o arquivo de pagamento, complete em \"Cadastro de Empresa\" a conta da empresa no banco e o "
           "convênio: %1"_s.arg(problema);
}

QString textoNadaParaOBanco()
{
    return u"Nenhuma linha desta folha vai ao banco: nenhum fornecedor com líquido a receber tem chave PIX ou conta "
           "(ou o banco já pagou todos). Veja a lista a pagar no caixa."_s;
}

QString textoOutraRemessa(int numero)
{
    return u"Outra estação acaba de gerar um arquivo de pagamento desta folha (remessa %1). Nada foi gravado; "
           "confira as remessas antes de gerar outro."_s.arg(numero);
}

std::vector<LinhaBanco> linhasParaBanco(db::Transaction &tx, const QDate &folha, LadoFolha lado)
{
    std::vector<LinhaBanco> out;
    // Keeps only the LinhaBanco part, in the query's order (name, then line code); paid lines are
    // included with pagoNoBanco set.
    for (LinhaLida &l : leLinhas(tx, folha, lado))
        out.push_back(std::move(l.linha));
    return out;
}

PagarNoCaixa lePagarNoCaixa(db::Transaction &tx, const QDate &folha, LadoFolha lado)
{
    return caixaDe(leLinhas(tx, folha, lado), folha, lado);
}

PagarNoCaixa lePagarNoCaixa(db::Connection &conexao, const QDate &folha, LadoFolha lado)
{
    return conexao.snapshot([&](db::Transaction &tx) { return lePagarNoCaixa(tx, folha, lado); });
}

RemessasDaFolha remessasDaFolha(db::Transaction &tx, const QDate &folha, LadoFolha lado)
{
    RemessasDaFolha r;
    // With no remittance, COUNT is 0 and both MAX columns are NULL, giving ultima 0 and a null
    // ultimaEm.
    const db::Result s = tx.execute(u"SELECT COUNT(*) AS N, MAX(NUMERO) AS ULTIMA, MAX(GERADA_EM) AS EM FROM REMESSA "
                                    "WHERE DATAFOLHA = :D AND LADO = :L"_s,
                                    {{u"D"_s, folha}, {u"L"_s, letraDoLado(lado)}});
    r.quantas = s.value(u"N"_s).toInt();
    r.ultima = s.value(u"ULTIMA"_s).toInt();
    r.ultimaEm = s.value(u"EM"_s).toDateTime();
    // Only payments that situacaoDaFolha reports as awaiting the bank are counted; paid and
    // refused ones are not.
    for (const PagamentoNoBanco &p : situacaoDaFolha(tx, folha, lado)) {
        if (p.situacao == SituacaoBanco::Aguardando)
            ++r.aguardando;
    }
    return r;
}

ArquivoRemessa geraRemessa(db::Transaction &tx, const PedidoRemessa &pedido)
{
    const db::Result f = tx.execute(kFolha, {{u"D"_s, pedido.folha}});
    // Each side has its own posted flag, FOLHALANCADA for milk and PRODUTOSPAGOS for products, and
    // only "S" passes.
    const QString lancada = f.value(pedido.lado == LadoFolha::Leite ? u"FOLHALANCADA"_s : u"PRODUTOSPAGOS"_s)
                                .toString()
                                .trimmed();
    if (lancada != u"S"_s)
        throw app::Recusa::erro(textoSoFolhaLancada());
    // the number first: the dairy's row held, remittances of the sheet by
    // another workstation are all committed or wait for this one
    const int numero = proximoNumero(tx, pedido.empresa);
    bank::Remittance r;
    // The payer is read after the lock, and any gap in its account data refuses the action before
    // any row is inserted.
    r.payer = pagador(tx, pedido.empresa);
    const RemessasDaFolha antes = remessasDaFolha(tx, pedido.folha, pedido.lado);
    // Counted after the lock, so remittances committed by another workstation are seen. A count
    // different from the one the user knew is a conflict warning naming the latest remittance.
    if (antes.quantas != pedido.remessasConhecidas)
        throw app::Recusa(textoOutraRemessa(antes.ultima), {}, app::Recusa::Gravidade::Aviso,
                          app::Recusa::Tipo::Conflito);

    const std::vector<LinhaLida> linhas = leLinhas(tx, pedido.folha, pedido.lado);
    ArquivoRemessa a;
    a.numero = numero;
    // The counter list comes from the same reading as the file, so no line is in both.
    a.caixa = caixaDe(linhas, pedido.folha, pedido.lado);
    r.sequence = numero;
    r.generated = pedido.agora;
    r.paymentDate = pedido.pagamento;
    r.batchMessage = u"FORNECEDORES "_s + chaveDaFolha(pedido.folha, pedido.lado);
    const QString mensagem = chaveDaFolha(pedido.folha, pedido.lado);
    std::vector<const LinhaLida *> vao;
    // Each bank-bound line not yet paid becomes a payment. vao keeps pointers into linhas, which
    // does not change afterwards, so vao[i] always pairs with r.payments[i].
    for (const LinhaLida &l : linhas) {
        if (!l.linha.peloBanco || l.linha.pagoNoBanco)
            continue;
        vao.push_back(&l);
        // The your-number joins the remittance number in six digits with the payment's 1-based
        // position in five; the third payment of remittance 42 is "000042-00003".
        r.payments.push_back(pagamento(l, u"%1-%2"_s.arg(numero, 6, 10, QLatin1Char('0')).arg(vao.size(), 5, 10, QLatin1Char('0')), mensagem));
        a.total += l.linha.liquido;
    }
    // Nothing to send is an information refusal, thrown before any row is inserted.
    if (vao.empty())
        throw app::Recusa::informacao(textoNadaParaOBanco());
    a.pagamentos = static_cast<int>(vao.size());
    a.conteudo = bank::writeRemittance(r);
    a.nome = bank::remittanceFileName(r.payer, pedido.agora.date(), numero);

    // The REMESSA key comes from the GEN_REMESSA generator and is separate from the dairy's
    // sequential number.
    const int cd = tx.execute(u"SELECT NEXT VALUE FOR GEN_REMESSA AS CD FROM RDB$DATABASE"_s).value(u"CD"_s).toInt();
    tx.execute(kRemessa, {{u"R"_s, cd},
                          {u"E"_s, pedido.empresa},
                          {u"N"_s, numero},
                          {u"D"_s, pedido.folha},
                          {u"L"_s, letraDoLado(pedido.lado)},
                          {u"EM"_s, pedido.agora},
                          {u"PG"_s, pedido.pagamento},
                          {u"B"_s, r.payer.bank},
                          {u"C"_s, r.payer.agreement},
                          {u"A"_s, a.nome},
                          {u"Q"_s, a.pagamentos},
                          {u"T"_s, a.total.toVariant()}});
    // SEQUENCIA i + 1 matches the position in the your-number, with one row per payment in the
    // file.
    for (size_t i = 0; i < vao.size(); ++i) {
        const bank::Payment &p = r.payments[i];
        // FORMA records the method bank::methodOf picks for this payer and payment, and DESTINO is
        // cut to 120 characters.
        tx.execute(kPagamento, {{u"R"_s, cd},
                                {u"S"_s, static_cast<int>(i + 1)},
                                {u"SN"_s, p.yourNumber},
                                {u"LINHA"_s, vao[i]->linha.linha},
                                {u"F"_s, vao[i]->linha.fornecedor},
                                {u"FORMA"_s, forma(bank::methodOf(r.payer, p))},
                                {u"DESTINO"_s, vao[i]->linha.destino.left(120)},
                                {u"V"_s, p.amount.toVariant()}});
    }
    // The log entry names the sheet, side, remittance number and payment count, and carries the
    // total as a value.
    app::registraOperacao(tx, app::operacao::RemessaGerada,
                          chaveDaFolha(pedido.folha, pedido.lado) + u", REMESSA %1, %2 PAGAMENTOS"_s.arg(numero).arg(a.pagamentos),
                          {{u"TOTAL"_s, a.total}});
    return a;
}

} // namespace suppliers
