/*
 * Reads and prints the customer report. consulta picks the SQL of each consultation, a customer
 * list and its total, and both leClientes (one snapshot into a result) and abreClientes (a
 * window's dataset) run that same pair. leNotasCliente then reads one customer's open notes and
 * splits their FALTA into overdue and not yet due; it needs the ListaClientes the list was read
 * with, because the consultation and date decide its filter. The totals are turned into "#,##0.00"
 * texts once, and the two printouts take those texts rather than summing again, so paper and
 * window show the same figures.
 */
#include "sales/relclientes.h"

#include "db/dataset.h"
#include "reports/listagem.h"
#include "reports/rows.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// Ends in a space so that a WHERE or ORDER BY clause can be appended to it directly.
const QString kCampos = u"SELECT CD_CLIENTE, NOME, CPF_CGC, MUNICIPIO, DEBITO FROM CLIENTE "_s;
// Also ends in a space: leNotasCliente appends the due-date filter and the ORDER BY to it.
const QString kNotas =
    u"SELECT * FROM PEDIDO WHERE (FALTA > 0) AND (FALTA IS NOT NULL) AND (CD_CLIENTE = :pCDCLIENTE) "_s;

const QString kDinheiro = u"#,##0.00"_s;

// The report's shape: the company with the moment of printing, Letter,
// margins of 10 mm left and bottom and 3 mm right and top.
reports::Listagem listagem(const QString &razaoSocial)
{
    return {.legenda = u"Relatório de Clientes"_s,
            .empresa = razaoSocial,
            .cabecalho = reports::Cabecalho::DataEmpresaHora,
            .margens = {10, 3, 3, 10},
            .titulo = u"RELATÓRIO DE CLIENTES"_s};
}

} // namespace

namespace {

// A consultation's statements: its customers by name, and the total under
// the list (null when there is nothing to add).
struct Consulta
{
    // Both statements share one parameter list; consultations that filter on nothing carry an
    // empty one.
    QString clientes;
    QString total;
    db::Params params;
};

// The customer is bound only under PorNome and the date only under NotasVencidas; the other
// argument is ignored. NotasVencidas leaves the switch, so the statement after it also answers any
// value outside the enum.
Consulta consulta(ConsultaClientes consulta, const QVariant &cliente, const QDate &data)
{
    switch (consulta) {
    case ConsultaClientes::PorNome:
        return {kCampos + u"WHERE (CD_CLIENTE = :pCDCLIENTE) ORDER BY NOME"_s,
                u"SELECT SUM(DEBITO) AS TOT FROM CLIENTE WHERE (CD_CLIENTE = :pCDCLIENTE)"_s,
                {{u"pCDCLIENTE"_s, cliente}}};
    case ConsultaClientes::ComDebito:
        return {kCampos + u"WHERE (DEBITO > 0) ORDER BY NOME"_s,
                u"SELECT SUM(DEBITO) AS TOT FROM CLIENTE WHERE (DEBITO > 0)"_s,
                {}};
    case ConsultaClientes::Todos:
        return {kCampos + u"ORDER BY NOME"_s, u"SELECT SUM(DEBITO) AS TOT FROM CLIENTE"_s, {}};
    // DISTINCT keeps a customer with several overdue unpaid notes to one row. The total sums those
    // notes' FALTA, not the customers' DEBITO, so it can differ from the DEBITO column shown.
    case ConsultaClientes::NotasVencidas:
        break;
    }
    // the notes that put the customers in the list
    return {u"SELECT distinct C.CD_CLIENTE,c.nome,c.cpf_cgc,c.municipio,c.debito FROM CLIENTE c, pedido p "
            "where c.cd_cliente = p.cd_cliente and p.pago = 'N' and dt_vencimento <= :pdata order by nome"_s,
            u"SELECT sum(p.falta) as tot FROM cliente c, pedido p where c.cd_cliente = p.cd_cliente "
            "and p.pago ='N' and p.dt_vencimento <= :pdata "_s,
            {{u"pdata"_s, data}}};
}

} // namespace

ListaClientes leClientes(db::Connection &conexao, ConsultaClientes consulta, const QVariant &cliente,
                         const QDate &data)
{
    ListaClientes l;
    l.consulta = consulta;
    l.data = data;
    const Consulta c = sales::consulta(consulta, cliente, data);
    // Rows and total are read in one snapshot, so the total matches the rows even if another
    // workstation writes between the two statements.
    conexao.snapshot([&](db::Transaction &tx) {
        l.clientes = tx.execute(c.clientes, c.params);
        l.total = db::Decimal::fromVariant(tx.execute(c.total, c.params).value(u"TOT"_s), 2);
    });
    return l;
}

db::Decimal abreClientes(db::Dataset &lista, ConsultaClientes consulta, const QVariant &cliente, const QDate &data)
{
    const Consulta c = sales::consulta(consulta, cliente, data);
    // The dataset is closed before its SQL changes. Its parameters are cleared so a previous
    // consultation's pCDCLIENTE does not stay bound to a statement that lacks it.
    lista.close();
    lista.setSql(c.clientes);
    lista.clearParams();
    for (const db::Param &p : c.params)
        lista.setParam(p.name, p.value);
    // no customer adds nothing: a zero of cents, as a sum of no rows
    return db::Decimal::fromVariant(lista.openAsking(c.total, c.params).value(u"TOT"_s), 2);
}

NotasCliente leNotasCliente(db::Connection &conexao, const ListaClientes &lista, int cliente, const QDate &hoje)
{
    NotasCliente n;
    const bool vencidas = lista.consulta == ConsultaClientes::NotasVencidas;
    db::Params params = {{u"pCDCLIENTE"_s, cliente}};
    QString sql = kNotas;
    if (vencidas) {
        sql += u"AND DT_VENCIMENTO <= :PDATA "_s;
        params.push_back({u"PDATA"_s, lista.data});
    }
    n.notas = conexao.snapshot([&](db::Transaction &tx) { return tx.execute(sql + u"ORDER BY CD_PEDIDO"_s, params); });
    // Example: with hoje on the 10th, a note due on the 10th counts as overdue and one due on the
    // 11th as not yet due. A note with no due date falls in neither sum, so the two can add up to
    // less than the FALTA listed.
    const QDate corte = vencidas ? lista.data : hoje;
    auto vence = [&](int i) { return n.notas.value(i, u"DT_VENCIMENTO"_s).toDate(); };
    n.vencido = n.notas.sum(u"FALTA"_s, [&](int i) { return vence(i).isValid() && vence(i) <= corte; });
    // Under NOTAS VENCIDAS every note read is due by the cut-off, so aVencer stays empty rather
    // than zero.
    if (!vencidas)
        n.aVencer = n.notas.sum(u"FALTA"_s, [&](int i) { return vence(i).isValid() && vence(i) > corte; });
    return n;
}

TextosNotas textosNotas(const NotasCliente &n)
{
    // With aVencer empty, the general total is just the overdue one plus a zero of cents.
    return {db::formatNumber(n.vencido, kDinheiro),
            n.aVencer ? db::formatNumber(*n.aVencer, kDinheiro) : u"0.00"_s,
            db::formatNumber(n.vencido + n.aVencer.value_or(db::Decimal(0, 2)), kDinheiro)};
}

QString textoTotalClientes(const db::Decimal &total)
{
    return db::formatNumber(total, kDinheiro);
}

void montaImpRelCliente(reports::PageReport &r, const reports::Rows &clientes, const QString &total,
                        const QString &razaoSocial)
{
    // The column widths and the DEBITO format here must match the columns the rows passed in
    // actually hold.
    reports::Listagem l = listagem(razaoSocial);
    l.colunas = {{u"CÓDIGO"_s, u"CD_CLIENTE"_s, 20, reports::Align::Right},
                 {u"CLIENTE"_s, u"NOME"_s, 70},
                 {u"CPF/CGC"_s, u"CPF_CGC"_s, 35},
                 {u"CIDADE"_s, u"MUNICIPIO"_s, 45},
                 {u"DÉBITO"_s, u"DEBITO"_s, 30, reports::Align::Right, kDinheiro}};
    l.totais = {{u"TOTAL DÉBITO:  R$"_s, total, u"DEBITO"_s}};
    reports::montaListagem(r, l);
    r.setRows(clientes);
}

void montaImpRelClienteNotas(reports::PageReport &r, const NotasCliente &notas, const QString &cliente,
                             const QString &cidade, const TextosNotas &totais, const QString &razaoSocial)
{
    reports::Listagem l = listagem(razaoSocial);
    l.subtitulos = {{{u"Cliente: "_s, cliente}, {u"Cidade: "_s, cidade}}};
    l.colunas = {{u"Nº PEDIDO"_s, u"CD_PEDIDO"_s, 25, reports::Align::Right},
                 {u"DATA"_s, u"DATA"_s, 28},
                 {u"DESCONTO"_s, u"DESCONTO"_s, 33, reports::Align::Right, kDinheiro},
                 {u"VENCIMENTO"_s, u"DT_VENCIMENTO"_s, 30},
                 {u"VALOR TOTAL"_s, u"VALOR_TOTAL"_s, 42, reports::Align::Right, kDinheiro},
                 {u"FALTA"_s, u"FALTA"_s, 42, reports::Align::Right, kDinheiro}};
    // The footer takes the texts as the window formatted them, so nothing is summed again at
    // printing.
    l.totais = {{u"TOTAL VENCIDO:  R$"_s, totais.vencido, u"FALTA"_s},
                {u"TOTAL A VENCER:  R$"_s, totais.aVencer, u"FALTA"_s},
                {u"TOTAL GERAL:  R$"_s, totais.geral, u"FALTA"_s}};
    reports::montaListagem(r, l);
    r.setRows(notas.notas);
}

} // namespace sales
