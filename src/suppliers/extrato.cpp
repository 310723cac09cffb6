/*
 * Builds a supplier's statement from three reads in one transaction, each covering his history up
 * to the period's end: his payment-sheet lines, his deliveries and purchases, and his vouchers.
 * Each delivery, purchase and voucher is valued and tied to the sheet line that settled it, and
 * that line's quitado is adjusted as it goes. acrescentaFolhas then adds each posted sheet side,
 * plus an adjustment where a side paid a different amount from what it settled. leExtrato sorts
 * all rows by day, kind and reading order and runs the balance. Earlier rows only set the opening
 * balance, and the rest are summed by month and for the period.
 */
#include "suppliers/extrato.h"

#include "reports/format.h"
#include "suppliers/remessas.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

// Prices per litre of a sheet's line are doubles: read to more places than
// any price typed, so that nothing is lost before a value is rounded (as
// the slips read them).
constexpr int kCasasPreco = 6;

// The order of the rows of one day: what happened, then the sheets that
// paid it.
int ordemNoDia(LancamentoExtrato t)
{
    // The enum's declared order is the order within a day (Entrega, Compra, Vale, FolhaLeite,
    // FolhaProdutos, AjusteFolha), so reordering the enum reorders the statement.
    return static_cast<int>(t);
}

db::Decimal dinheiro(const QVariant &v)
{
    // Litres are read through this too, at the same two places as money.
    return db::Decimal::fromVariant(v, 2);
}

QString emTexto(const db::Decimal &d)
{
    return db::formatNumber(d, reports::fmt::Money);
}

bool sim(const QVariant &v)
{
    // Anything other than a trimmed 'S', null included, counts as no.
    return v.toString().trimmed() == u"S"_s;
}

// A line of a payment sheet of the supplier, with what the statement
// gathers of what it settled.
struct LinhaFolha
{
    QDate data;
    // Taken from the sheet's own flags, FOLHALANCADA for milk and PRODUTOSPAGOS for products.
    bool leitePago = false, produtosPagos = false;
    db::Decimal precoBom, precoAcido;
    db::Decimal credito, haver, liquido;                       // the milk side
    db::Decimal creditoProdutos, haverProdutos, liquidoProdutos; // the products side
    db::Decimal quitado{0, 2}; // deliveries and purchases it paid, less the vouchers it settled
};

struct Leitura
{
    std::vector<LinhaExtrato> linhas;
    std::vector<int> sequencia; // the order read, within a day and kind
};

void acrescenta(Leitura &l, LinhaExtrato linha)
{
    // Both vectors grow together, so the index recorded is the row's own index, used as the sort's
    // last key.
    l.sequencia.push_back(static_cast<int>(l.linhas.size()));
    l.linhas.push_back(std::move(linha));
}

QHash<int, LinhaFolha> leLinhasDeFolha(db::Transaction &tx, int fornecedor)
{
    QHash<int, LinhaFolha> linhas;
    // Keyed by CD_PAG_FORNECEDOR, the key that deliveries and vouchers point to. The inner join
    // keeps out any line whose sheet date has no FOLHAPGTO row.
    const db::Result r = tx.execute(
        u"SELECT L.CD_PAG_FORNECEDOR, L.DATAFOLHA, L.PRECOLTBOM, L.PRECOLTACIDO, L.TOTALCREDITO, L.TOTALHAVER, "
        "L.LIQUIDO, L.TOTALOUTROS, L.HAVERPRODUTOS, L.LIQUIDOPRODUTOS, S.FOLHALANCADA, S.PRODUTOSPAGOS "
        "FROM PAGAMENTO_FORNECEDOR L JOIN FOLHAPGTO S ON S.DATA = L.DATAFOLHA WHERE L.CD_FORNECEDOR = :F"_s,
        {{u"F"_s, fornecedor}});
    for (const QVector<QVariant> &v : r.rows()) {
        LinhaFolha l;
        l.data = v[1].toDate();
        l.precoBom = db::Decimal::fromVariant(v[2], kCasasPreco);
        l.precoAcido = db::Decimal::fromVariant(v[3], kCasasPreco);
        l.credito = dinheiro(v[4]);
        l.haver = dinheiro(v[5]);
        l.liquido = dinheiro(v[6]);
        l.creditoProdutos = dinheiro(v[7]);
        l.haverProdutos = dinheiro(v[8]);
        l.liquidoProdutos = dinheiro(v[9]);
        l.leitePago = sim(v[10]);
        l.produtosPagos = sim(v[11]);
        linhas.insert(v[0].toInt(), l);
    }
    return linhas;
}

// The line that settled a row: only a posted side of a known sheet does.
LinhaFolha *quemQuitou(QHash<int, LinhaFolha> &folhas, const QVariant &pago, const QVariant &linha, bool produtos)
{
    // A row is tied to a sheet line only when it is marked paid, points at a line read above, and
    // that line's side is posted. When the line is null but the row is paid, the callers mark it
    // semFolha.
    if (!sim(pago) || linha.isNull() || !linha.isValid())
        return nullptr;
    const auto it = folhas.find(linha.toInt());
    if (it == folhas.end() || !(produtos ? it->produtosPagos : it->leitePago))
        return nullptr;
    return &it.value();
}

// The supplier's rows are reached through his index alone ("+ 0" keeps the
// index of the dates out: up to the end of the period it would read every
// supplier's rows).
void leEntradas(db::Transaction &tx, const Extrato &e, QHash<int, LinhaFolha> &folhas, Leitura &l)
{
    const db::Result r = tx.execute(
        u"SELECT E.CD_PRODUTO, E.DTENTRADA, E.QUANTLTBOM, E.QUANTLTACIDO, E.VLRTOTAL, E.PAGO, E.CD_PAG_FORNECEDOR, "
        "P.NOME FROM ENTRADA_PRODUTO E LEFT JOIN PRODUTO P ON P.CD_PRODUTO = E.CD_PRODUTO "
        "WHERE E.CD_FORNECEDOR = :F AND E.DTENTRADA + 0 <= :FIM ORDER BY E.DTENTRADA, E.CD_ENTRADA"_s,
        {{u"F"_s, e.fornecedor}, {u"FIM"_s, e.fim}});
    for (const QVector<QVariant> &v : r.rows()) {
        // Any product other than 1 is a purchase, and only the products side of a sheet settles
        // it.
        const bool leite = v[0].toInt() == 1;
        LinhaFolha *folha = quemQuitou(folhas, v[5], v[6], !leite);
        LinhaExtrato base;
        base.dia = v[1].toDate();
        base.folha = folha ? folha->data : QDate();
        // A semFolha row gets neither credit nor debit, so it is listed without moving the
        // balance.
        base.semFolha = !folha && sim(v[5]);
        if (!leite) {
            base.tipo = LancamentoExtrato::Compra;
            const QString produto = v[7].toString().trimmed();
            // With no product name, the text falls back to the code, as in "COMPRA DO PRODUTO 7".
            base.historico = u"COMPRA "_s + (produto.isEmpty() ? u"DO PRODUTO %1"_s.arg(v[0].toInt()) : produto);
            const db::Decimal valor = dinheiro(v[4]);
            if (!base.semFolha)
                base.credito = valor;
            // The value that settled rows add to the balance is the same value that goes into the
            // line's quitado.
            if (folha)
                folha->quitado += valor;
            acrescenta(l, std::move(base));
            continue;
        }
        // one row per kind of milk, each at its own price
        const struct
        {
            QString historico;
            db::Decimal litros;
            db::Decimal preco;
            bool bom;
        } tipos[] = {{u"LEITE BOM"_s, dinheiro(v[2]), folha ? folha->precoBom : e.precoBom, true},
                     {u"LEITE ÁCIDO"_s, dinheiro(v[3]), folha ? folha->precoAcido : e.precoAcido, false}};
        // A zero kind is skipped, so 40 good and 0 acid litres give one row. An open delivery
        // takes the supplier's price for good milk and the configured acid price.
        for (const auto &t : tipos) {
            if (t.litros.isZero())
                continue;
            LinhaExtrato linha = base;
            linha.tipo = LancamentoExtrato::Entrega;
            linha.historico = t.historico;
            (t.bom ? linha.litrosBom : linha.litrosAcido) = t.litros;
            linha.preco = t.preco;
            // Each row is rounded to the cent on its own: 40 litres at 1.234567 give 49.38 (from
            // 49.38268). This is why a sheet's total can differ from the sum of its rows.
            const db::Decimal valor = t.litros.multipliedBy(t.preco, 2);
            if (!linha.semFolha)
                linha.credito = valor;
            if (folha)
                folha->quitado += valor;
            acrescenta(l, std::move(linha));
        }
    }
}

void leVales(db::Transaction &tx, const Extrato &e, QHash<int, LinhaFolha> &folhas, Leitura &l)
{
    const db::Result r =
        tx.execute(u"SELECT DTVALE, VALOR, PAGO, CD_PAG_FORNECEDOR FROM ADIANTAMENTO "
                   "WHERE CD_FORNECEDOR = :F AND DTVALE + 0 <= :FIM ORDER BY DTVALE, CD_ADIANTAMENTO"_s,
                   {{u"F"_s, e.fornecedor}, {u"FIM"_s, e.fim}});
    for (const QVector<QVariant> &v : r.rows()) {
        // either side of a posted sheet settles the vouchers it deducts
        LinhaFolha *folha = quemQuitou(folhas, v[2], v[3], false);
        // The milk side is tried first, so a voucher is never tied to both sides.
        if (!folha)
            folha = quemQuitou(folhas, v[2], v[3], true);
        LinhaExtrato linha;
        linha.tipo = LancamentoExtrato::Vale;
        linha.dia = v[0].toDate();
        linha.historico = u"VALE"_s;
        linha.folha = folha ? folha->data : QDate();
        linha.semFolha = !folha && sim(v[2]);
        const db::Decimal valor = dinheiro(v[1]);
        if (!linha.semFolha)
            linha.debito = valor;
        // A settled voucher lowers quitado, just as the sheet deducted it from what it paid.
        if (folha)
            folha->quitado -= valor;
        acrescenta(l, std::move(linha));
    }
}

using PagamentosNoBanco = std::map<std::pair<QDate, LadoFolha>, PagamentoNoBanco>;

LinhaExtrato linhaDeFolha(LancamentoExtrato tipo, const QDate &data, const db::Decimal &credito,
                          const db::Decimal &haver, const db::Decimal &liquido, const PagamentosNoBanco &banco)
{
    LinhaExtrato linha;
    linha.tipo = tipo;
    linha.dia = data;
    linha.historico = u"%1 (CRÉDITO %2 - HAVER %3)"_s.arg(
        tipo == LancamentoExtrato::FolhaLeite ? u"FOLHA DE LEITE"_s : u"FOLHA DE PRODUTOS"_s, emTexto(credito),
        emTexto(haver));
    // how and when the bank paid it, when it went to the bank
    const auto pago = banco.find({data, tipo == LancamentoExtrato::FolhaLeite ? LadoFolha::Leite : LadoFolha::Produtos});
    if (pago != banco.end()) {
        linha.banco = pago->second.detalhe();
        linha.historico += u' ' + linha.banco;
    }
    linha.creditoFolha = credito;
    linha.haverFolha = haver;
    linha.liquidoFolha = liquido;
    // Credit and haver only show in the text and the sheet columns; the net alone moves the
    // balance.
    linha.debito = liquido; // what he received
    return linha;
}

// The posted sides of the sheets dated up to the end, and what each line
// settled beyond what it paid.
void acrescentaFolhas(const Extrato &e, const QHash<int, LinhaFolha> &folhas, const PagamentosNoBanco &banco,
                      Leitura &l)
{
    // Copied out of the hash and sorted by date, since QHash keeps no order.
    std::vector<LinhaFolha> ordem(folhas.begin(), folhas.end());
    std::sort(ordem.begin(), ordem.end(), [](const LinhaFolha &a, const LinhaFolha &b) { return a.data < b.data; });
    for (const LinhaFolha &f : ordem) {
        // A sheet after fim adds no row, yet the deliveries it settled are still valued at its
        // prices and keep its date.
        if (!f.data.isValid() || f.data > e.fim)
            continue;
        db::Decimal pago{0, 2};
        // A side shows only when it is posted and has some value. The products test leaves the net
        // out.
        if (f.leitePago && !(f.credito.isZero() && f.haver.isZero() && f.liquido.isZero())) {
            acrescenta(l, linhaDeFolha(LancamentoExtrato::FolhaLeite, f.data, f.credito, f.haver, f.liquido, banco));
            pago += f.liquido;
        }
        if (f.produtosPagos && !(f.creditoProdutos.isZero() && f.haverProdutos.isZero())) {
            acrescenta(l, linhaDeFolha(LancamentoExtrato::FolhaProdutos, f.data, f.creditoProdutos, f.haverProdutos,
                                       f.liquidoProdutos, banco));
            pago += f.liquidoProdutos;
        }
        // Example: a milk side paid a net of 500.00 while its deliveries came to 500.03, with no
        // vouchers. The difference is -0.03 and shows as a 0.03 debit, taking the balance left by
        // the sheet back to zero.
        const db::Decimal diferenca = pago - f.quitado; // paid beyond what it settled
        if (diferenca.isZero())
            continue;
        LinhaExtrato ajuste;
        ajuste.tipo = LancamentoExtrato::AjusteFolha;
        ajuste.dia = f.data;
        ajuste.historico = u"AJUSTE DA FOLHA DE %1"_s.arg(f.data.toString(u"dd/MM/yyyy"_s));
        (diferenca.isNegative() ? ajuste.debito : ajuste.credito) = diferenca.isNegative() ? -diferenca : diferenca;
        acrescenta(l, std::move(ajuste));
    }
}

} // namespace

QString LinhaExtrato::situacao() const
{
    // Sheet and adjustment rows return nothing. Other rows return the settling sheet's date, then
    // PAGO if settled outside a sheet, and otherwise the open wording for their kind.
    switch (tipo) {
    case LancamentoExtrato::FolhaLeite:
    case LancamentoExtrato::FolhaProdutos:
    case LancamentoExtrato::AjusteFolha:
        return {};
    default:
        break;
    }
    if (folha.isValid())
        return folha.toString(u"dd/MM/yyyy"_s);
    if (semFolha)
        return u"PAGO"_s;
    return tipo == LancamentoExtrato::Vale ? u"EM ABERTO"_s : u"A PAGAR"_s;
}

Extrato leExtrato(db::Connection &conexao, int fornecedor, const QDate &inicio, const QDate &fim)
{
    return conexao.snapshot([&](db::Transaction &tx) { return leExtrato(tx, fornecedor, inicio, fim); });
}

Extrato leExtrato(db::Transaction &tx, int fornecedor, const QDate &inicio, const QDate &fim)
{
    Extrato e;
    e.fornecedor = fornecedor;
    e.inicio = inicio;
    e.fim = fim;
    // CONFIGURACAO row 1 supplies the acid price; the left join still returns the supplier when
    // that row is missing.
    const db::Result f = tx.execute(u"SELECT F.NOME, F.PRECO, C.PRECOLEITEACIDO FROM FORNECEDOR F "
                                    "LEFT JOIN CONFIGURACAO C ON C.CD_CONFIGURACAO = 1 WHERE F.CD_FORNECEDOR = :F"_s,
                                    {{u"F"_s, fornecedor}});
    if (f.isEmpty())
        return e;
    e.nome = f.value(u"NOME"_s).toString().trimmed();
    e.precoBom = dinheiro(f.value(u"PRECO"_s));
    e.precoAcido = dinheiro(f.value(u"PRECOLEITEACIDO"_s));
    // A null or reversed period gives the name and prices, with no rows and zero balances.
    if (!inicio.isValid() || !fim.isValid() || inicio > fim)
        return e;

    QHash<int, LinhaFolha> folhas = leLinhasDeFolha(tx, fornecedor);
    Leitura l;
    leEntradas(tx, e, folhas, l);
    leVales(tx, e, folhas, l);
    acrescentaFolhas(e, folhas, pagamentosDoFornecedor(tx, fornecedor), l);

    // The indices are sorted rather than the rows, so each row stays matched to its sequencia
    // entry.
    std::vector<int> ordem(l.linhas.size());
    for (size_t i = 0; i < ordem.size(); ++i)
        ordem[i] = static_cast<int>(i);
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        const LinhaExtrato &x = l.linhas[a], &y = l.linhas[b];
        if (x.dia != y.dia)
            return x.dia < y.dia;
        if (x.tipo != y.tipo)
            return ordemNoDia(x.tipo) < ordemNoDia(y.tipo);
        return l.sequencia[a] < l.sequencia[b];
    });

    db::Decimal saldo{0, 2};
    for (int i : ordem) {
        LinhaExtrato &linha = l.linhas[i];
        // The balance runs from the supplier's first row. With 300.00 credited and 120.00 debited
        // before inicio, the period opens at 180.00.
        saldo = saldo + linha.credito - linha.debito;
        linha.saldo = saldo;
        if (linha.dia < inicio) {
            e.saldoInicial = saldo;
            continue;
        }
        const QDate mes(linha.dia.year(), linha.dia.month(), 1);
        // The rows are in date order, so a month is opened only when a row's month differs from
        // the last one opened.
        if (e.meses.empty() || e.meses.back().mes != mes)
            e.meses.push_back(MesExtrato{.mes = mes});
        MesExtrato &m = e.meses.back();
        if (linha.litrosBom)
            m.litrosBom += *linha.litrosBom;
        if (linha.litrosAcido)
            m.litrosAcido += *linha.litrosAcido;
        m.credito += linha.credito;
        m.debito += linha.debito;
        m.saldo = saldo;
        e.linhas.push_back(std::move(linha));
    }
    e.saldoFinal = saldo;
    // The period totals are built from the months, so they cover exactly the rows from inicio on.
    for (const MesExtrato &m : e.meses) {
        e.litrosBom += m.litrosBom;
        e.litrosAcido += m.litrosAcido;
        e.credito += m.credito;
        e.debito += m.debito;
    }
    return e;
}

std::pair<QDate, QDate> periodoDaFolha(db::Connection &conexao, const QDate &folha)
{
    const QDate anterior = conexao.execute(u"SELECT MAX(DATA) AS DATA FROM FOLHAPGTO WHERE DATA < :D"_s, {{u"D"_s, folha}})
                               .value(u"DATA"_s)
                               .toDate();
    // With no earlier sheet, the period starts the day after the same date a month back: a sheet
    // on the 15th covers from the 16th of the month before.
    return {anterior.isValid() ? anterior.addDays(1) : folha.addMonths(-1).addDays(1), folha};
}

QString textoTotalDoMes(const QDate &mes)
{
    // Month names come from the Brazilian Portuguese locale, so the text does not depend on the
    // system's language.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return u"TOTAL DE %1/%2"_s.arg(br.monthName(mes.month()).toUpper()).arg(mes.year());
}

namespace {

const QStringList kColunas = {u"DATA"_s,  u"HISTORICO"_s, u"LT_BOM"_s, u"LT_ACIDO"_s, u"PRECO"_s,
                              u"FOLHA"_s, u"CREDITO"_s,   u"DEBITO"_s, u"SALDO"_s,    u"TIPO"_s};

QVariant opcional(const std::optional<db::Decimal> &d)
{
    return d ? d->toVariant() : QVariant();
}

// A movement of the balance; nothing where the row moves none that way.
QVariant movimento(const db::Decimal &d, bool sempre = false)
{
    // Only sheet rows pass sempre, for their debit, so a zero net still shows. Other zero
    // movements come out empty.
    return d.isZero() && !sempre ? QVariant() : d.toVariant();
}

QVariantList valores(const LinhaExtrato &l)
{
    const bool folha = l.tipo == LancamentoExtrato::FolhaLeite || l.tipo == LancamentoExtrato::FolhaProdutos;
    return {l.dia,          l.historico,           opcional(l.litrosBom),     opcional(l.litrosAcido),
            opcional(l.preco), l.situacao(),       movimento(l.credito),      movimento(l.debito, folha),
            l.saldo.toVariant(), u"L"_s};
}

} // namespace

reports::Rows extratoNaGrade(const Extrato &e)
{
    reports::Rows rows(kColunas);
    // The opening row carries the start date and only the balance.
    rows.append(QVariantList{e.inicio, u"SALDO ANTERIOR"_s, {}, {}, {}, {}, {}, {}, e.saldoInicial.toVariant(),
                             u"S"_s});
    size_t mes = 0;
    for (size_t i = 0; i < e.linhas.size(); ++i) {
        const LinhaExtrato &l = e.linhas[i];
        rows.append(valores(l));
        // A month ends at the last row or where the next row falls in another month or year. Its
        // totals come from meses in order, which leExtrato built from the same rows.
        const bool fimDoMes = i + 1 == e.linhas.size() || e.linhas[i + 1].dia.month() != l.dia.month()
                              || e.linhas[i + 1].dia.year() != l.dia.year();
        if (!fimDoMes || mes >= e.meses.size())
            continue;
        const MesExtrato &m = e.meses[mes++];
        rows.append(QVariantList{{}, textoTotalDoMes(m.mes), m.litrosBom.toVariant(), m.litrosAcido.toVariant(), {},
                                 {}, m.credito.toVariant(), m.debito.toVariant(), m.saldo.toVariant(), u"T"_s});
    }
    return rows;
}

reports::Rows extratoImpresso(const Extrato &e)
{
    QStringList colunas = kColunas;
    colunas << u"MES"_s;
    reports::Rows rows(colunas);
    for (const LinhaExtrato &l : e.linhas) {
        QVariantList v = valores(l);
        // MES is year times 100 plus month, so a June row gets year*100+6 and the keys sort in
        // calendar order.
        v << l.dia.year() * 100 + l.dia.month();
        rows.append(v);
    }
    return rows;
}

} // namespace suppliers
