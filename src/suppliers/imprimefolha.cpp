// The print items of the payment sheet windows: the general lists in the
// print preview, the milk slips straight to the slips' printer (one job per
// supplier), the products slip in the dot-matrix preview and from there to
// the same printer.

#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/dataset.h"
#include "reports/dotmatrix.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"
#include "suppliers/fichasfolha.h"
#include "suppliers/impfolha.h"
#include "suppliers/impressaofolha.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

QString razaoSocial()
{
    return app::principal()->razaoSocial();
}

void listaGeral(const FolhaNaTela &f)
{
    reports::PageReport relatorio;
    const ListaGeralFolha lista = listaGeralNaTela(f);
    if (f.lado == LadoFolha::Leite)
        montaListaGeralLeite(relatorio, lista, razaoSocial());
    else
        montaListaGeralProdutos(relatorio, lista, razaoSocial());
    reports::preview(relatorio, f.janela);
}

// The slips of the lines at these positions, read in one snapshot once the
// printer is known, then printed one job each (see SaidaFichas::imprime).
void fichasLeite(const FolhaNaTela &f, const std::vector<int> &posicoes, bool contaAoFinal)
{
    const auto saida = SaidaFichas::abre(f.janela);
    if (!saida)
        return;
    const std::vector<FichaLeite> fichas = f.linhas->connection()->snapshot([&](db::Transaction &tx) {
        std::vector<FichaLeite> lidas;
        lidas.reserve(posicoes.size());
        for (int p : posicoes)
            lidas.push_back(leFichaLeite(tx, f, p));
        return lidas;
    });
    const QString empresa = razaoSocial();
    std::vector<FichaParaImprimir> aImprimir;
    aImprimir.reserve(fichas.size());
    for (const FichaLeite &ficha : fichas)
        aImprimir.push_back({ficha.linha.nome, [&ficha, &empresa](reports::DotMatrixDocument &d) {
                                 montaFichaLeite(d, ficha, empresa);
                             }});
    saida->imprime(aImprimir, contaAoFinal, f.janela);
}

RegistroImpressao geralLeite(LadoFolha::Leite, Impressao::ListaGeral, listaGeral);
RegistroImpressao geralProdutos(LadoFolha::Produtos, Impressao::ListaGeral, listaGeral);

RegistroImpressao individualLeite(LadoFolha::Leite, Impressao::ListaIndividual, [](const FolhaNaTela &f) {
    fichasLeite(f, {f.linhas->recNo()}, false);
});

RegistroImpressao todasLeite(LadoFolha::Leite, Impressao::ListaIndividualTodos, [](const FolhaNaTela &f) {
    std::vector<int> todas(f.linhas->recordCount());
    for (int i = 0; i < f.linhas->recordCount(); ++i)
        todas[i] = i;
    fichasLeite(f, todas, true);
});

RegistroImpressao individualProdutos(LadoFolha::Produtos, Impressao::ListaIndividual, [](const FolhaNaTela &f) {
    const FichaProdutos ficha = f.linhas->connection()->snapshot(
        [&](db::Transaction &tx) { return leFichaProdutos(tx, f, f.linhas->recNo()); });
    // shown first, printed from the preview on the slips' printer (which
    // can be chosen there again) or saved as PDF
    visualizaFichas({{ficha.linha.nome,
                      [&](reports::DotMatrixDocument &d) { montaFichaProdutos(d, ficha, razaoSocial()); }}},
                    f.janela);
});

} // namespace

} // namespace suppliers
