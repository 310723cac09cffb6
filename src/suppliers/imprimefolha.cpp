// The print items of the payment sheet windows: the general lists in the
// print preview, the milk slips straight to the printer (one job per
// supplier), the products slip in the dot-matrix preview.

#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/dataset.h"
#include "reports/dotmatrix.h"
#include "reports/dotmatrixpreview.h"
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

// The slips of the lines at these positions, read in one snapshot, then
// printed one job each; the first job the printer refuses stops the rest.
void fichasLeite(const FolhaNaTela &f, const std::vector<int> &posicoes)
{
    const std::vector<FichaLeite> fichas = f.linhas->connection()->snapshot([&](db::Transaction &tx) {
        std::vector<FichaLeite> lidas;
        lidas.reserve(posicoes.size());
        for (int p : posicoes)
            lidas.push_back(leFichaLeite(tx, f, p));
        return lidas;
    });
    const QString empresa = razaoSocial();
    for (const FichaLeite &ficha : fichas) {
        reports::DotMatrixDocument folha;
        montaFichaLeite(folha, ficha, empresa);
        if (!enviaFicha(folha)) {
            app::msg::erro(textoFichaNaoImpressa(ficha.linha.nome), f.janela);
            return;
        }
    }
}

RegistroImpressao geralLeite(LadoFolha::Leite, Impressao::ListaGeral, listaGeral);
RegistroImpressao geralProdutos(LadoFolha::Produtos, Impressao::ListaGeral, listaGeral);

RegistroImpressao individualLeite(LadoFolha::Leite, Impressao::ListaIndividual, [](const FolhaNaTela &f) {
    fichasLeite(f, {f.linhas->recNo()});
});

RegistroImpressao todasLeite(LadoFolha::Leite, Impressao::ListaIndividualTodos, [](const FolhaNaTela &f) {
    std::vector<int> todas(f.linhas->recordCount());
    for (int i = 0; i < f.linhas->recordCount(); ++i)
        todas[i] = i;
    fichasLeite(f, todas);
});

RegistroImpressao individualProdutos(LadoFolha::Produtos, Impressao::ListaIndividual, [](const FolhaNaTela &f) {
    const FichaProdutos ficha = f.linhas->connection()->snapshot(
        [&](db::Transaction &tx) { return leFichaProdutos(tx, f, f.linhas->recNo()); });
    reports::DotMatrixDocument folha;
    montaFichaProdutos(folha, ficha, razaoSocial());
    reports::preview(folha, f.janela);
});

} // namespace

} // namespace suppliers
