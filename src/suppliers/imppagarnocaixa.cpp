/*
 * Prints the "pay at the till" list of a payment sheet. montaPagarNoCaixa fills a
 * reports::Listagem with the title, an explanation, three columns and two totals, lays it out with
 * montaListagem, then sets one row per LinhaBanco. imprime reads that data through lePagarNoCaixa
 * on the sheet's own connection and previews it over the sheet window. Two registrations bind the
 * same imprime to the milk side and the products side.
 */
#include "suppliers/imppagarnocaixa.h"

#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "reports/listagem.h"
#include "reports/previewdialog.h"
#include "suppliers/impressaofolha.h"
#include "suppliers/remessas.h"

using namespace Qt::StringLiterals;

namespace suppliers {

void montaPagarNoCaixa(reports::PageReport &r, const PagarNoCaixa &caixa, const QString &razaoSocial)
{
    reports::Listagem l;
    l.legenda = u"Pagar no Caixa"_s;
    l.empresa = razaoSocial;
    // Any side other than milk is titled PRODUTOS; the sheet date prints as day/month/four-digit
    // year.
    l.titulo = u"PAGAR NO CAIXA - FOLHA DE %1 DE %2"_s.arg(
        caixa.lado == LadoFolha::Leite ? u"LEITE"_s : u"PRODUTOS"_s, caixa.folha.toString(u"dd/MM/yyyy"_s));
    l.subtitulos = {{{u"Fornecedores que não recebem pelo banco: sem chave PIX nem conta, com dados a corrigir no "
                      "cadastro, ou com líquido zero ou negativo."_s}}};
    l.colunas = {{u"FORNECEDOR"_s, u"NOME"_s, 80},
                 {u"LÍQUIDO"_s, u"LIQUIDO"_s, 32, reports::Align::Right, reports::fmt::Money},
                 {u"MOTIVO"_s, u"MOTIVO"_s, 84}};
    l.resumo = u"TOTAIS"_s;
    // Each total's third entry is a column field, LIQUIDO or MOTIVO.
    l.totais = {{u"A PAGAR NO CAIXA: R$"_s, db::formatNumber(caixa.aPagar, reports::fmt::Money), u"LIQUIDO"_s},
                {u"LÍQUIDO ZERO OU NEGATIVO: R$"_s, db::formatNumber(caixa.semPagamento, reports::fmt::Money),
                 u"MOTIVO"_s}};
    reports::montaListagem(r, l);
    // The row fields match the three column fields declared above; the amount goes in through
    // toVariant.
    reports::Rows linhas({u"NOME"_s, u"LIQUIDO"_s, u"MOTIVO"_s});
    for (const LinhaBanco &b : caixa.linhas)
        linhas.append(QVariantList{b.nome, b.liquido.toVariant(), b.motivo});
    r.setRows(linhas);
}

namespace {

void imprime(const FolhaNaTela &f)
{
    reports::PageReport relatorio;
    montaPagarNoCaixa(relatorio, lePagarNoCaixa(*f.linhas->connection(), f.data, f.lado),
                      app::principal()->razaoSocial());
    reports::preview(relatorio, f.janela);
}

// Namespace-scope objects, so both registrations run during static initialisation.
RegistroImpressao leite(LadoFolha::Leite, Impressao::PagarNoCaixa, imprime);
RegistroImpressao produtos(LadoFolha::Produtos, Impressao::PagarNoCaixa, imprime);

} // namespace

} // namespace suppliers
