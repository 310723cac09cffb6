/*
 * Reads and lays out the two account reports. leMovimentoConta and leDespesaGeral fill
 * MovimentoConta and DespesaGeral with rows and totals. The two montaImp functions take those
 * structs along with the caller's formatted dates and total text. They build a Listagem from the
 * shared listagem shape and hand the rows to the PageReport. The total each report prints is the
 * caller's string, not a figure from the struct.
 */
#include "cashbook/relcontas.h"

#include "reports/listagem.h"

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

// The shape both reports share: the moment of printing around the
// company's name, the period under the title, the total under the values.
reports::Listagem listagem(const QString &titulo, const QString &inicio, const QString &fim,
                           const QString &razaoSocial)
{
    return {.empresa = razaoSocial,
            .cabecalho = reports::Cabecalho::HorarioEmpresaData,
            .titulo = titulo,
            .subtitulos = {{{u"PERIODO  DE"_s, inicio}, {u"A"_s, fim}}},
            .fonteResumo = {.italic = true}};
}

} // namespace

MovimentoConta leMovimentoConta(db::Connection &conexao, int numConta, const QDate &inicio, const QDate &fim)
{
    MovimentoConta m;
    m.lancamentos = conexao.snapshot([&](db::Transaction &tx) {
        // The inner join with CONTA leaves out entries without an account, and matching on
        // NUM_CONTA rather than CD_CONTA takes every account with that number. Rows run newest
        // date first, with the higher key first within a day, so the order is fixed.
        return tx.execute(u"select M.CD_MOVIMENTO,M.CD_CONTA,C.NUM_CONTA,C.DESCRICAO AS NOME_CONTA,M.DESCRICAO,"
                          "M.VALOR,M.DATA,M.DEBITO_CREDITO from MOVIMENTO M, CONTA C "
                          "where M.CD_CONTA = C.CD_CONTA AND C.NUM_CONTA = :PNUMCONTA "
                          "AND (M.DATA between  :Pdinicial and :Pdfinal) "
                          "order by M.DATA descending, M.CD_MOVIMENTO descending"_s,
                          {{u"PNUMCONTA"_s, numConta}, {u"Pdinicial"_s, inicio}, {u"Pdfinal"_s, fim}});
    });
    auto tipo = [&](int i) { return m.lancamentos.value(i, u"DEBITO_CREDITO"_s).toString(); };
    // Rows are split on DEBITO_CREDITO: with a C of 100.00 and a D of 30.00, creditos is 100.00,
    // debitos is 30.00 and diferenca is 70.00. A row with any other mark counts in neither total.
    m.creditos = m.lancamentos.sum(u"VALOR"_s, [&](int i) { return tipo(i) == u"C"_s; });
    m.debitos = m.lancamentos.sum(u"VALOR"_s, [&](int i) { return tipo(i) == u"D"_s; });
    return m;
}

DespesaGeral leDespesaGeral(db::Transaction &tx, const QDate &inicio, const QDate &fim)
{
    // The procedure must run before the select, because SALDO holds what it leaves for this
    // period.
    tx.execute(u"EXECUTE PROCEDURE SOMA_CONTA :PDTINICIAL, :PDTFINAL"_s,
               {{u"PDTINICIAL"_s, inicio}, {u"PDTFINAL"_s, fim}});
    DespesaGeral d;
    d.contas = tx.execute(u"SELECT * FROM CONTA\nwhere SAIREL = 'S'\nAND SALDO <> 0\nAND SALDO IS NOT NULL\n"
                          "ORDER BY DESCRICAO"_s);
    // The total adds only the rows read, so unmarked accounts and those at zero or null are left
    // out.
    d.total = d.contas.sum(u"SALDO"_s);
    return d;
}

void montaImpCaixaGeralDiario(reports::PageReport &r, const MovimentoConta &movimento, const QString &nomeConta,
                              const QString &inicio, const QString &fim, const QString &total,
                              const QString &razaoSocial)
{
    // The name follows the title after an added blank, which gives two blanks after the colon.
    reports::Listagem l = listagem(u"RELATÓRIO POR PERIODO DESPESA: "_s + u' ' + nomeConta, inicio, fim, razaoSocial);
    l.legenda = u"Movimento por Conta"_s;
    l.colunas = {{u"DATA"_s, u"DATA"_s, 28},
                 {u"DESCRIÇÃO"_s, u"DESCRICAO"_s, 110},
                 {u"VALOR"_s, u"VALOR"_s, 38, reports::Align::Right, reports::fmt::Currency},
                 {u"TIPO"_s, u"DEBITO_CREDITO"_s, 18}};
    l.resumo = u"TOTAL DO MOVIMENTO"_s;
    l.totais = {{{}, total, u"VALOR"_s}};
    reports::montaListagem(r, l);
    r.setRows(movimento.lancamentos);
}

void montaImpDespesaGeral(reports::PageReport &r, const DespesaGeral &despesa, const QString &inicio,
                          const QString &fim, const QString &total, const QString &razaoSocial)
{
    reports::Listagem l = listagem(u"RELATÓRIO DE DESPESA GERAL"_s, inicio, fim, razaoSocial);
    l.legenda = u"Despesa Geral"_s;
    l.colunas = {{u"N CONTA"_s, u"NUM_CONTA"_s, 25},
                 {u"DESCRIÇÃO"_s, u"DESCRICAO"_s, 125},
                 {u"VALOR"_s, u"SALDO"_s, 45, reports::Align::Right, reports::fmt::Currency}};
    l.resumo = u"TOTAL GERAL"_s;
    l.totais = {{{}, total, u"SALDO"_s}};
    reports::montaListagem(r, l);
    r.setRows(despesa.contas);
}

} // namespace cashbook
