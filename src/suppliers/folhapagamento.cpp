/*
 * Changes a payment sheet and its supplier lines inside the caller's transaction: creating,
 * rebuilding and deleting a sheet, correcting a line's milk price, ticking vouchers, summing the
 * totals again, taking a supplier off the products side, and posting either side. Each change
 * first reads the sheet's row WITH LOCK through travaLado, leFolha or confere, which refuse when
 * the sheet is gone or the side is posted, so workstations changing one sheet wait on that row. A
 * change to a line rewrites the line's derived amounts, somaLado then writes the side's totals
 * back into the sheet, and the change is recorded with app::registraOperacao. The sql*DaLinha
 * functions and parametrosDaLinha supply the detail queries that the slips and the window run.
 */
#include "suppliers/folhapagamento.h"

#include "app/limites.h"
#include "app/registrooperacoes.h"
#include "app/rotinas.h"
#include "db/numberformat.h"

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

// Finds a sheet on the chosen date or any sheet not yet posted; any row returned means a new sheet
// is refused.
const QString q_consulta = u"SELECT DATA FROM FOLHAPGTO WHERE DATA = :PDATA OR FOLHALANCADA = 'N'"_s;
// A new sheet starts with both sides open and LANCAR 'N', which leFolha reads as not built with
// the individual price.
const QString kCriaFolha =
    u"INSERT INTO FOLHAPGTO (DATA, FOLHALANCADA, LANCAR, PRODUTOSPAGOS) VALUES (:PDATA, 'N', 'N', 'N')"_s;
// Both build the sheet's lines for a payment date, one with the general price and one with each
// supplier's own price; montaFolha picks between them, and criaFolha always uses the general one.
const QString kMontaGeral = u"EXECUTE PROCEDURE MONTAPAGAMENTOFORNECEDORGERAL :PDTPAGAMENTO"_s;
const QString kMontaIndividual = u"EXECUTE PROCEDURE MONTAPAGAMENTOFORNECEDOR :PDTPAGAMENTO"_s;
// Posting procedures for the milk side and for the products side.
const QString kLancaFolha = u"EXECUTE PROCEDURE LANCAFOLHA :PDTPAGAMENTO"_s;
const QString kLancaProdutos = u"EXECUTE PROCEDURE LANCAFOLHAPRODUTOS :PDTPAGAMENTO"_s;
const QString kApagaFolha = u"DELETE FROM FOLHAPGTO WHERE DATA = :PDATA"_s;
// The sheet's row, as it is or held until the action ends.
const QString kLeFolha = u"SELECT FOLHALANCADA, PRODUTOSPAGOS, LANCAR FROM FOLHAPGTO WHERE DATA = :PDATA"_s;
// The locking form, used by every change, so two workstations cannot change one sheet at once; the
// plain form serves the checks made before the user confirms.
const QString kTravaFolha = kLeFolha + u" WITH LOCK"_s;

// Locks the line, and finds it only while it still belongs to this sheet's date.
const QString kLinha = u"SELECT CD_FORNECEDOR, QUANTLTBOM, QUANTLTACIDO, PRECOLTBOM, PRECOLTACIDO, TOTALCREDITO, "
                       "TOTALHAVER, TOTALOUTROS FROM PAGAMENTO_FORNECEDOR "
                       "WHERE CD_PAG_FORNECEDOR = :PLINHA AND DATAFOLHA = :PDATA WITH LOCK"_s;
// %1 is the price column, PRECOLTBOM or PRECOLTACIDO, filled in by corrigePreco; the credit, net
// and ADESCONTAR are written together with the price.
const QString kGravaPreco =
    u"UPDATE PAGAMENTO_FORNECEDOR SET %1 = :PPRECO, TOTALCREDITO = :PCREDITO, LIQUIDO = :PLIQUIDO, "
    "ADESCONTAR = :PADESCONTAR WHERE CD_PAG_FORNECEDOR = :PLINHA"_s;
// Milk side: the haver also rewrites the net and ADESCONTAR.
const QString kGravaHaverLeite = u"UPDATE PAGAMENTO_FORNECEDOR SET TOTALHAVER = :PHAVER, LIQUIDO = :PLIQUIDO, "
                                 "ADESCONTAR = :PADESCONTAR WHERE CD_PAG_FORNECEDOR = :PLINHA"_s;
// Products side: haver and net only; ADESCONTAR is written only by the milk-side updates.
const QString kGravaHaverProdutos = u"UPDATE PAGAMENTO_FORNECEDOR SET HAVERPRODUTOS = :PHAVER, "
                                    "LIQUIDOPRODUTOS = :PLIQUIDO WHERE CD_PAG_FORNECEDOR = :PLINHA"_s;
// Zeroes the line's products amounts; matching the date as well keeps a line of another sheet
// untouched.
const QString kRemoveProdutos = u"UPDATE PAGAMENTO_FORNECEDOR SET TOTALOUTROS = 0, HAVERPRODUTOS = 0, "
                                "LIQUIDOPRODUTOS = 0 WHERE CD_PAG_FORNECEDOR = :PLINHA AND DATAFOLHA = :PDATA"_s;

// The line's open vouchers of the period: one of them, all of them, their
// ticked sum.
const QString kVale = u"SELECT ACAO FROM ADIANTAMENTO WHERE CD_ADIANTAMENTO = :PVALE AND CD_FORNECEDOR = :PCDFORNECEDOR "
                      "AND PAGO = 'N' AND DTVALE <= :PDATA PLAN (ADIANTAMENTO INDEX (PK_ADIANTAMENTO)) WITH LOCK"_s;
// Sets the mark on one voucher by its key alone; kVale has already checked and locked it.
const QString kMarcaVale = u"UPDATE ADIANTAMENTO SET ACAO = :PACAO WHERE CD_ADIANTAMENTO = :PVALE"_s;
// Writes only vouchers whose mark differs; IS DISTINCT FROM also takes a NULL mark as different.
const QString kMarcaVales = u"UPDATE ADIANTAMENTO SET ACAO = :PACAO WHERE CD_FORNECEDOR = :PCDFORNECEDOR "
                            "AND PAGO = 'N' AND DTVALE <= :PDATA AND ACAO IS DISTINCT FROM :PACAO "
                            "PLAN (ADIANTAMENTO INDEX (IX_ADIANTAMENTO_FORN))"_s;
// Only ticked, unpaid vouchers dated up to the sheet's date count; SUM gives NULL when none match.
const QString kHaver = u"SELECT SUM(VALOR) AS HAVER FROM ADIANTAMENTO WHERE CD_FORNECEDOR = :PCDFORNECEDOR "
                       "AND PAGO = 'N' AND DTVALE <= :PDATA AND ACAO = 'S' PLAN (ADIANTAMENTO INDEX (IX_ADIANTAMENTO_FORN))"_s;

// Each line's amounts are cast to two places before summing, so the sheet's milk totals are sums
// of cent values.
const QString kSomaLeite =
    u"SELECT SUM(CAST(TOTALCREDITO AS NUMERIC(15,2))) AS CREDITO, SUM(CAST(TOTALHAVER AS NUMERIC(15,2))) AS HAVER, "
    "SUM(CAST(LIQUIDO AS NUMERIC(15,2))) AS LIQUIDO FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :PDATA"_s;
// Milk totals of the sheet: the haver goes to TOTALDEBITO and the net to TOTALPAGO.
const QString kGravaTotaisLeite = u"UPDATE FOLHAPGTO SET TOTALCREDITO = :PCREDITO, TOTALDEBITO = :PHAVER, "
                                  "TOTALPAGO = :PLIQUIDO WHERE DATA = :PDATA"_s;
const QString kSomaProdutos =
    u"SELECT SUM(TOTALOUTROS) AS CREDITO, SUM(HAVERPRODUTOS) AS HAVER, SUM(LIQUIDOPRODUTOS) AS LIQUIDO "
    "FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :PDATA"_s;
const QString kGravaTotaisProdutos = u"UPDATE FOLHAPGTO SET TOTALOUTROS = :PCREDITO, HAVERPRODUTOS = :PHAVER, "
                                     "LIQUIDOPRODUTOS = :PLIQUIDO WHERE DATA = :PDATA"_s;

// Posting refuses a side with no lines; on the products side only lines with TOTALOUTROS above
// zero count.
const QString kContaLinhas = u"SELECT COUNT(*) AS N FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :PDATA"_s;
const QString kContaLinhasProdutos =
    u"SELECT COUNT(*) AS N FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :PDATA AND TOTALOUTROS > 0"_s;
// A cash-book entry on account 1; %1 is 'C' or 'D'.
const QString kCaixa = u"INSERT INTO MOVIMENTO (CD_CONTA,DESCRICAO,VALOR,DATA,DEBITO_CREDITO) "
                       "VALUES (1,:PDESCRICAO,:PVALOR,:PDATA,'%1')"_s;

// Reads a database value as a Decimal to 2 places.
db::Decimal centavos(const QVariant &v)
{
    return db::Decimal::fromVariant(v, 2);
}

db::Decimal zero()
{
    return db::Decimal(0, 2);
}

// The sheet's three S/N flags; precoIndividual comes from the LANCAR column.
struct EstadoFolha
{
    bool leiteLancado = false;
    bool produtosPagos = false;
    bool precoIndividual = false;
};

// Only 'S', ignoring surrounding spaces, counts as set; NULL or any other text counts as unset.
bool marcadoS(const QVariant &v)
{
    return v.toString().trimmed() == u"S"_s;
}

// The sheet's row, locked unless only read; nothing when it is gone.
std::optional<EstadoFolha> leFolha(db::Transaction &tx, const QDate &data, bool travada = true)
{
    // An empty result means the sheet's row no longer exists.
    const db::Result r = tx.execute(travada ? kTravaFolha : kLeFolha, {{u"PDATA"_s, data}});
    if (r.isEmpty())
        return std::nullopt;
    return EstadoFolha{marcadoS(r.value(u"FOLHALANCADA"_s)), marcadoS(r.value(u"PRODUTOSPAGOS"_s)),
                       marcadoS(r.value(u"LANCAR"_s))};
}

// The sheet, locked, with the side still open.
EstadoFolha travaLado(db::Transaction &tx, LadoFolha lado, const QDate &data)
{
    const std::optional<EstadoFolha> f = leFolha(tx, data);
    // A missing sheet and a posted side both raise FolhaFechada, so callers do not tell them
    // apart.
    if (!f || (lado == LadoFolha::Leite ? f->leiteLancado : f->produtosPagos))
        throw FolhaFechada();
    return *f;
}

// A line's values as leLinhaTravada locks them; prices stay doubles as stored, and the other
// amounts are read to cents.
struct Linha
{
    int fornecedor = 0;
    db::Decimal bom, acido;               // litres
    double precoBom = 0, precoAcido = 0;  // as stored
    db::Decimal credito, haver, outros;
};

// The largest price (to the thousandth) at which `litros` keep a line's
// credit, with `outro` from the line's other milk, within the 13 digits
// before the comma of the sheet's totals and of the cash book.
db::Decimal maiorPreco(const db::Decimal &litros, const db::Decimal &outro)
{
    // 15 digits of cents, which is 13 before the comma.
    const qint64 limite = 999999999999999; // in cents
    // Room left for this milk after the other milk's value; a rest of zero or less gives a price
    // of 0.
    const qint64 resto = limite - outro.rescaled(2).units();
    // The division below is by these hundredths of a litre, so `litros` must be above zero, and
    // corrigePreco returns before calling when there are none. With 100.00 litres (10000) and no
    // other milk: 999999999999999 × 1000 / 10000 = 99999999999999 thousandths, a price of
    // 99,999,999,999.999.
    const qint64 centavosDeLitro = litros.rescaled(2).units(); // litres x 100
    // litres x price = (litres x 100) x (price x 1000) / 100000 reais; the
    // product below stays under 10^18
    return db::Decimal(resto <= 0 ? 0 : resto * 1000 / centavosDeLitro, 3);
}

Linha leLinhaTravada(db::Transaction &tx, const QDate &folha, int linha)
{
    const db::Result r = tx.execute(kLinha, {{u"PLINHA"_s, linha}, {u"PDATA"_s, folha}});
    // No row means the line was deleted or no longer belongs to this sheet since the window read
    // it.
    if (r.isEmpty())
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    return {r.value(u"CD_FORNECEDOR"_s).toInt(),
            centavos(r.value(u"QUANTLTBOM"_s)),
            centavos(r.value(u"QUANTLTACIDO"_s)),
            r.value(u"PRECOLTBOM"_s).toDouble(),
            r.value(u"PRECOLTACIDO"_s).toDouble(),
            centavos(r.value(u"TOTALCREDITO"_s)),
            centavos(r.value(u"TOTALHAVER"_s)),
            centavos(r.value(u"TOTALOUTROS"_s))};
}

// The part of the haver the milk does not cover, as the build fills it.
db::Decimal aDescontar(const db::Decimal &credito, const db::Decimal &haver)
{
    // Credit 100.00 with haver 130.00 leaves 30.00; a haver not above the credit leaves 0.00.
    return haver > credito ? haver - credito : zero();
}

// Parameters shared by the voucher queries: the supplier and the sheet's date.
db::Params parametrosVales(const QDate &folha, int fornecedor)
{
    return {{u"PCDFORNECEDOR"_s, fornecedor}, {u"PDATA"_s, folha}};
}

// The side's totals summed again from the lines (the sheet locked).
void somaLado(db::Transaction &tx, LadoFolha lado, const QDate &folha)
{
    const bool leite = lado == LadoFolha::Leite;
    // The sums are read after the line's update in the same transaction, so they include it.
    const db::Result s = tx.execute(leite ? kSomaLeite : kSomaProdutos, {{u"PDATA"_s, folha}});
    tx.execute(leite ? kGravaTotaisLeite : kGravaTotaisProdutos,
               {{u"PCREDITO"_s, centavos(s.value(u"CREDITO"_s)).toVariant()},
                {u"PHAVER"_s, centavos(s.value(u"HAVER"_s)).toVariant()},
                {u"PLIQUIDO"_s, centavos(s.value(u"LIQUIDO"_s)).toVariant()},
                {u"PDATA"_s, folha}});
}

// The line's haver on the side: the sum of its ticked open vouchers as
// stored, never the window's copy.
db::Decimal somaHaver(db::Transaction &tx, LadoFolha lado, const QDate &folha, int linha, const Linha &l)
{
    // Read from the vouchers in the database within the transaction, after any mark just written.
    const db::Decimal haver = centavos(tx.execute(kHaver, parametrosVales(folha, l.fornecedor)).value(u"HAVER"_s));
    if (lado == LadoFolha::Leite) {
        // Milk side: the net is credit minus haver, which can go below zero, and ADESCONTAR keeps
        // the part of the haver above the credit.
        tx.execute(kGravaHaverLeite, {{u"PHAVER"_s, haver.toVariant()},
                                      {u"PLIQUIDO"_s, (l.credito - haver).toVariant()},
                                      {u"PADESCONTAR"_s, aDescontar(l.credito, haver).toVariant()},
                                      {u"PLINHA"_s, linha}});
    } else {
        // Products side: the net is TOTALOUTROS minus the haver.
        tx.execute(kGravaHaverProdutos, {{u"PHAVER"_s, haver.toVariant()},
                                         {u"PLIQUIDO"_s, (l.outros - haver).toVariant()},
                                         {u"PLINHA"_s, linha}});
    }
    // The sheet's totals for the side follow every change to a line's haver.
    somaLado(tx, lado, folha);
    return haver;
}

// The line of a side open for voucher marks.
Linha linhaParaVales(db::Transaction &tx, LadoFolha lado, const QDate &folha, int linha)
{
    // Locks the sheet and refuses a posted side before the line is locked.
    const EstadoFolha f = travaLado(tx, lado, folha);
    // Products vouchers can be marked only after the milk side is posted.
    if (lado == LadoFolha::Produtos && !f.leiteLancado)
        throw app::Recusa::informacao(textoValesDoLeite());
    return leLinhaTravada(tx, folha, linha);
}

QString marca(bool marcado)
{
    return marcado ? u"S"_s : u"N"_s;
}

// The sheet in the record: its date, which is its key.
QString chaveDaFolha(const QDate &data)
{
    // The record names the sheet by its date in dd/MM/yyyy.
    return u"FOLHA %1"_s.arg(data.toString(u"dd/MM/yyyy"_s));
}

// A line of a sheet in the record: the sheet, the side when it is the
// products', the line and its supplier.
QString chaveDaLinha(LadoFolha lado, const QDate &folha, int linha, int fornecedor)
{
    // The products side adds " PRODUTOS" after the sheet's key, then the line and supplier numbers
    // follow.
    return chaveDaFolha(folha) + (lado == LadoFolha::Produtos ? u" PRODUTOS"_s : QString())
           + u", LINHA %1, FORNECEDOR %2"_s.arg(linha).arg(fornecedor);
}

} // namespace

QString textoEscolhaData()
{
    return u"Escolha a data da Folha!"_s;
}

QString textoFolhaExistente()
{
    return u"Já Existe Folha na Data Escolhida, ou  Existe Folha sem Lançar!"_s;
}

QString textoFolhaFechada()
{
    return u"Esta Folha Já Foi Lançada, não pode ser mais modificada!!"_s;
}

QString textoSemDados()
{
    return u"Não existe dados para lançar"_s;
}

QString textoSoPrecoIndividual()
{
    return u"Só é possivel Lançar Folha Com Preço Individual, mude para o preço individual"_s;
}

QString textoJaLancada()
{
    return u"Esta folha Já Foi Lançada"_s;
}

QString textoFolhaLancadaApagar()
{
    return u"Esta folha já foi lançada e não pode ser apagada."_s;
}

QString textoPrecoInvalido()
{
    return u"Preço inválido! Digite o preço por litro, um número igual ou maior que zero."_s;
}

QString textoValesDoLeite()
{
    return u"Os vales desta folha são descontados na folha de leite. Eles só podem ser marcados ou desmarcados "
           "aqui depois que a folha de leite for lançada."_s;
}

// ---------------------------------------------------------------------------
// the sheet

void criaFolha(db::Transaction &tx, const QDate &data)
{
    // An invalid date, meaning none chosen, is refused before the database is touched.
    if (!data.isValid())
        throw app::Recusa(textoEscolhaData());
    // Refused as a duplicate when this date already has a sheet or another sheet is still
    // unposted.
    if (!tx.execute(q_consulta, {{u"PDATA"_s, data}}).isEmpty())
        throw app::Recusa(textoFolhaExistente(), {}, app::Recusa::Gravidade::Erro, app::Recusa::Tipo::Duplicado);
    try {
        // The check above takes no lock, so the insert can still meet the key of a sheet inserted
        // meanwhile.
        tx.execute(kCriaFolha, {{u"PDATA"_s, data}});
    } catch (const db::Error &e) {
        // another workstation created one at the same moment
        if (e.isDuplicateKey())
            throw app::Recusa(textoFolhaExistente(), {}, app::Recusa::Gravidade::Erro, app::Recusa::Tipo::Duplicado);
        // Any other database error passes up unchanged.
        throw;
    }
    // A new sheet's lines are always built with the general price.
    tx.execute(kMontaGeral, {{u"PDTPAGAMENTO"_s, data}});
    app::registraOperacao(tx, app::operacao::FolhaCriada, chaveDaFolha(data));
}

void montaFolha(db::Transaction &tx, const QDate &data, bool precoIndividual)
{
    // Refused once the milk side is posted; the locked row also keeps other workstations waiting
    // while the lines are rebuilt.
    travaLado(tx, LadoFolha::Leite, data);
    tx.execute(precoIndividual ? kMontaIndividual : kMontaGeral, {{u"PDTPAGAMENTO"_s, data}});
    app::registraOperacao(tx, app::operacao::FolhaRefeita,
                          chaveDaFolha(data) + (precoIndividual ? u", PREÇO INDIVIDUAL"_s : u", PREÇO GERAL"_s));
}

namespace {

// A sheet that may be deleted: there, and neither side posted.
void confereApagar(db::Transaction &tx, const QDate &data, bool travada)
{
    // With travada false the row is read without a lock, for the check made before the user
    // confirms; apagaFolha locks it.
    const std::optional<EstadoFolha> f = leFolha(tx, data, travada);
    if (!f)
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    // Either side being posted blocks the deletion.
    if (f->leiteLancado || f->produtosPagos)
        throw FolhaFechada(textoFolhaLancadaApagar());
}

} // namespace

void confereApagarFolha(db::Transaction &tx, const QDate &data)
{
    confereApagar(tx, data, false);
}

void apagaFolha(db::Transaction &tx, const QDate &data)
{
    confereApagar(tx, data, true);
    // No row deleted means the sheet is no longer there.
    if (tx.execute(kApagaFolha, {{u"PDATA"_s, data}}).affectedRows() == 0)
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    app::registraOperacao(tx, app::operacao::FolhaApagada, chaveDaFolha(data));
}

// ---------------------------------------------------------------------------
// lines

bool corrigePreco(db::Transaction &tx, const CorrecaoPreco &c)
{
    // A missing or negative price is refused before any lock is taken; zero is accepted.
    if (!c.preco || c.preco->isNegative())
        throw app::Recusa(textoPrecoInvalido());
    travaLado(tx, LadoFolha::Leite, c.folha);
    Linha l = leLinhaTravada(tx, c.folha, c.linha);
    const bool bom = c.tipo == TipoLeite::Bom;
    // a price for a kind of milk the line has no litres of changes nothing
    if ((bom ? l.bom : l.acido) <= zero())
        return false;
    // Prices are compared and stored at 3 places; a price equal to the stored one read back at 3
    // places changes nothing and returns false.
    const db::Decimal preco = c.preco->rescaled(3);
    // Reference into the local copy of the line, so the new price is the one the credit below is
    // computed with.
    double &guardado = bom ? l.precoBom : l.precoAcido;
    if (db::Decimal::fromDouble(guardado, 3) == preco)
        return false;
    // the line's credit as the sheet's totals and the cash book keep it:
    // a price that takes it past is refused, naming the price's field with
    // the largest price these litres take
    const db::Decimal outro = bom ? l.acido.multipliedBy(db::Decimal::fromDouble(l.precoAcido, 3), 2)
                                  : l.bom.multipliedBy(db::Decimal::fromDouble(l.precoBom, 3), 2);
    // The other milk's value at its stored price, to cents, is taken from the room maiorPreco
    // leaves; with the other milk at 500.00, this milk may reach 999999999999999 - 50000 cents.
    const db::Decimal maior = maiorPreco(bom ? l.bom : l.acido, outro);
    if (preco > maior)
        throw app::Recusa(app::textoAcimaDoLimite(bom ? u"LEITE BOM"_s : u"LEITE ACIDO"_s,
                                                  db::formatNumber(maior, u"#,##0.000"_s)));
    // Stored as a double, the way the line keeps prices.
    guardado = preco.toDouble();
    // Credit of both milks at their 3-place prices, each product kept to 5 places, summed and then
    // taken to cents.
    const db::Decimal credito = (l.bom.multipliedBy(db::Decimal::fromDouble(l.precoBom, 3), 5)
                                 + l.acido.multipliedBy(db::Decimal::fromDouble(l.precoAcido, 3), 5))
                                    .rescaled(2);
    tx.execute(kGravaPreco.arg(bom ? u"PRECOLTBOM"_s : u"PRECOLTACIDO"_s),
               {{u"PPRECO"_s, guardado},
                {u"PCREDITO"_s, credito.toVariant()},
                {u"PLIQUIDO"_s, (credito - l.haver).toVariant()},
                {u"PADESCONTAR"_s, aDescontar(credito, l.haver).toVariant()},
                {u"PLINHA"_s, c.linha}});
    // The sheet's milk totals are summed again after the line's update.
    somaLado(tx, LadoFolha::Leite, c.folha);
    // The record keeps the new price and the new credit.
    app::registraOperacao(tx, app::operacao::PrecoCorrigido,
                          chaveDaFolha(c.folha) + u", LINHA %1, %2"_s.arg(c.linha).arg(bom ? u"LEITE BOM"_s : u"LEITE ACIDO"_s),
                          {{u"PRECO"_s, preco}, {u"CREDITO"_s, credito}});
    return true;
}

void marcaVale(db::Transaction &tx, LadoFolha lado, const QDate &folha, int linha, int vale, bool marcado)
{
    // Locks the sheet and the line, and refuses a side not open for voucher marks.
    const Linha l = linhaParaVales(tx, lado, folha, linha);
    db::Params p = parametrosVales(folha, l.fornecedor);
    p.push_back({u"PVALE"_s, vale});
    // The voucher must belong to the line's supplier, be unpaid and be dated on or before the
    // sheet's date; it is locked for the change.
    const db::Result r = tx.execute(kVale, p);
    if (r.isEmpty())
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    // Marking a voucher already in that state writes nothing and records nothing, but the haver
    // and totals are still summed again.
    const bool muda = marcadoS(r.value(u"ACAO"_s)) != marcado;
    if (muda)
        tx.execute(kMarcaVale, {{u"PACAO"_s, marca(marcado)}, {u"PVALE"_s, vale}});
    const db::Decimal haver = somaHaver(tx, lado, folha, linha, l);
    if (muda)
        app::registraOperacao(tx, marcado ? app::operacao::ValeMarcado : app::operacao::ValeDesmarcado,
                              chaveDaLinha(lado, folha, linha, l.fornecedor) + u", VALE %1"_s.arg(vale),
                              {{u"HAVER"_s, haver}});
}

void marcaTodosVales(db::Transaction &tx, LadoFolha lado, const QDate &folha, int linha, bool marcado)
{
    const Linha l = linhaParaVales(tx, lado, folha, linha);
    db::Params p = parametrosVales(folha, l.fornecedor);
    p.push_back({u"PACAO"_s, marca(marcado)});
    // Every unpaid voucher of the supplier up to the sheet's date gets the same mark.
    tx.execute(kMarcaVales, p);
    const db::Decimal haver = somaHaver(tx, lado, folha, linha, l);
    // Recorded even when no voucher changed.
    app::registraOperacao(tx, marcado ? app::operacao::ValeMarcado : app::operacao::ValeDesmarcado,
                          chaveDaLinha(lado, folha, linha, l.fornecedor) + u", TODOS OS VALES"_s,
                          {{u"HAVER"_s, haver}});
}

// Refused on a posted side; otherwise the side's totals are summed again from the lines.
void somaTotais(db::Transaction &tx, LadoFolha lado, const QDate &folha)
{
    travaLado(tx, lado, folha);
    somaLado(tx, lado, folha);
}

void removeDoPagamento(db::Transaction &tx, const QDate &folha, int linha)
{
    travaLado(tx, LadoFolha::Produtos, folha);
    // No row changed means the line is not on this sheet any more.
    if (tx.execute(kRemoveProdutos, {{u"PLINHA"_s, linha}, {u"PDATA"_s, folha}}).affectedRows() == 0)
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    somaLado(tx, LadoFolha::Produtos, folha);
    app::registraOperacao(tx, app::operacao::FornecedorRetirado,
                          chaveDaFolha(folha) + u" PRODUTOS, LINHA %1"_s.arg(linha));
}

// ---------------------------------------------------------------------------
// posting

namespace {

// Checks in this order: sheet gone, side without lines, milk side not built with the individual
// price, side already posted. With travada false nothing is locked, as in confereLancamento before
// the user confirms.
void confere(db::Transaction &tx, LadoFolha lado, const QDate &folha, bool travada)
{
    const bool leite = lado == LadoFolha::Leite;
    const std::optional<EstadoFolha> f = leFolha(tx, folha, travada);
    if (!f)
        throw FolhaFechada();
    if (tx.execute(leite ? kContaLinhas : kContaLinhasProdutos, {{u"PDATA"_s, folha}}).value(u"N"_s).toInt() == 0)
        throw app::Recusa::erro(textoSemDados());
    // Milk can be posted only when the sheet's LANCAR flag is 'S'.
    if (leite && !f->precoIndividual)
        throw app::Recusa::informacao(textoSoPrecoIndividual());
    if (leite ? f->leiteLancado : f->produtosPagos)
        throw FolhaFechada(textoJaLancada());
}

} // namespace

void confereLancamento(db::Transaction &tx, LadoFolha lado, const QDate &folha)
{
    confere(tx, lado, folha, false);
}

void lancaLeite(db::Transaction &tx, const QDate &folha, const QDate &hoje)
{
    // Repeats the checks with the sheet locked, so a change made since confereLancamento is still
    // caught.
    confere(tx, LadoFolha::Leite, folha, true);
    // the lines as they are now, the sheet being locked
    const db::Result s = tx.execute(kSomaLeite, {{u"PDATA"_s, folha}});
    // Two cash-book entries dated `hoje`: the vouchers' haver taken in as 'C' and the suppliers'
    // credit paid out as 'D', both written before the posting procedure runs.
    tx.execute(kCaixa.arg(u"C"_s), {{u"PDESCRICAO"_s, u"RECEBIMENTO DE VALES "_s},
                                  {u"PVALOR"_s, centavos(s.value(u"HAVER"_s)).toVariant()},
                                  {u"PDATA"_s, hoje}});
    tx.execute(kCaixa.arg(u"D"_s), {{u"PDESCRICAO"_s, u"PAGAMENTO FORNECEDORES "_s},
                                  {u"PVALOR"_s, centavos(s.value(u"CREDITO"_s)).toVariant()},
                                  {u"PDATA"_s, hoje}});
    tx.execute(kLancaFolha, {{u"PDTPAGAMENTO"_s, folha}});
    // The record keeps the same sums that went to the cash book.
    app::registraOperacao(tx, app::operacao::FolhaLancada, chaveDaFolha(folha),
                          {{u"HAVER"_s, centavos(s.value(u"HAVER"_s))}, {u"CREDITO"_s, centavos(s.value(u"CREDITO"_s))}});
}

void lancaProdutos(db::Transaction &tx, const QDate &folha)
{
    confere(tx, LadoFolha::Produtos, folha, true);
    // Posting the products side writes no cash-book entry here.
    tx.execute(kLancaProdutos, {{u"PDTPAGAMENTO"_s, folha}});
    app::registraOperacao(tx, app::operacao::ProdutosPagos, chaveDaFolha(folha));
}

// ---------------------------------------------------------------------------
// what a line shows

// A line's rows are read through the supplier's index, in its order (the
// supplier's rows by date), named in the plan: left to itself, the
// optimizer may take the date index and read every row up to the date.
QString sqlEntregasDaLinha(bool lancada)
{
    // Posted sheet: the deliveries this line settled (CD_PAG_FORNECEDOR); open sheet: the
    // supplier's unpaid ones up to the date. Both keep only product 1, the rows the milk slip
    // lists.
    return lancada ? u" SELECT * FROM ENTRADA_PRODUTO WHERE CD_FORNECEDOR = :PCDFORNECEDOR AND DTENTRADA <= :PDATA "
                     "AND CD_PAG_FORNECEDOR = :PCDPAGFORNECEDOR  AND CD_PRODUTO = 1 "
                     "PLAN (ENTRADA_PRODUTO ORDER IX_ENTRADA_PRODUTO_FORN) ORDER BY CD_FORNECEDOR, DTENTRADA"_s
                   : u" SELECT * FROM ENTRADA_PRODUTO WHERE CD_FORNECEDOR = :PCDFORNECEDOR AND PAGO ='N' "
                     "AND DTENTRADA <= :PDATA  AND CD_PRODUTO = 1 "
                     "PLAN (ENTRADA_PRODUTO ORDER IX_ENTRADA_PRODUTO_FORN) ORDER BY CD_FORNECEDOR, DTENTRADA"_s;
}

QString sqlComprasDaLinha(bool lancada)
{
    // Plan shared by both forms; the purchases join PRODUTO for the product's name and leave out
    // product 1.
    const QString plano = u" PLAN JOIN (E ORDER IX_ENTRADA_PRODUTO_FORN, P INDEX (PK_PRODUTO)) "
                          "ORDER BY E.CD_FORNECEDOR, E.DTENTRADA"_s;
    return (lancada ? u"SELECT E.*, P.NOME FROM ENTRADA_PRODUTO E JOIN PRODUTO P ON P.CD_PRODUTO = E.CD_PRODUTO "
                      "WHERE E.CD_FORNECEDOR = :PCDFORNECEDOR AND E.DTENTRADA <= :PDATA "
                      "AND E.CD_PAG_FORNECEDOR = :PCDPAGFORNECEDOR AND E.CD_PRODUTO <> 1"_s
                    : u"SELECT E.*, P.NOME FROM ENTRADA_PRODUTO E JOIN PRODUTO P ON P.CD_PRODUTO = E.CD_PRODUTO "
                      "WHERE E.CD_FORNECEDOR = :PCDFORNECEDOR AND E.PAGO = 'N' AND E.DTENTRADA <= :PDATA "
                      "AND E.CD_PRODUTO <> 1"_s)
           + plano;
}

QString sqlValesDaLinha(bool lancada)
{
    // The same split for vouchers: those the line settled once the sheet is posted, and before
    // that the unpaid ones up to the date.
    return lancada ? u" SELECT * FROM ADIANTAMENTO WHERE CD_FORNECEDOR = :PCDFORNECEDOR AND DTVALE <= :PDATA "
                     "AND CD_PAG_FORNECEDOR = :PCDPAGFORNECEDOR "
                     "PLAN (ADIANTAMENTO ORDER IX_ADIANTAMENTO_FORN) ORDER BY CD_FORNECEDOR, DTVALE"_s
                   : u" SELECT * FROM ADIANTAMENTO WHERE CD_FORNECEDOR = :PCDFORNECEDOR AND PAGO ='N' "
                     "AND DTVALE <= :PDATA PLAN (ADIANTAMENTO ORDER IX_ADIANTAMENTO_FORN) order by CD_FORNECEDOR, DTVALE"_s;
}

// PCDPAGFORNECEDOR is added only for a posted sheet, since only the posted forms of the queries
// use it; both must be built with the same `lancada`.
db::Params parametrosDaLinha(bool lancada, const QDate &folha, const QVariant &fornecedor, const QVariant &linha)
{
    db::Params p = {{u"PCDFORNECEDOR"_s, fornecedor}, {u"PDATA"_s, folha}};
    if (lancada)
        p.push_back({u"PCDPAGFORNECEDOR"_s, linha});
    return p;
}

} // namespace suppliers
