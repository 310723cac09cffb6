/*
 * Stock correction window: it opens every product in a dataset, sets the grid's titles, widths and
 * display formats, and passes the dataset to the base correction form. Along with it go the action
 * and catalogue the form records under, and the four columns typed as decimals, each with its
 * scale.
 */
#include "production/frmconcerta_prod.h"

#include "app/frmprincipal.h"
#include "db/dataset.h"

using namespace Qt::StringLiterals;

namespace production {

namespace {
app::RegistroJanela<FrmConcerta_Prod> registro(u"Alteracao_de_estoque"_s);
}

FrmConcerta_Prod::FrmConcerta_Prod(QWidget *pai) : app::FormCorrecao(pai)
{
    setObjectName(u"FrmConcerta_Prod"_s);
    setWindowTitle(u"Alteração de Estoque"_s);
    // Ordered by name, so the grid lists the products alphabetically.
    Tb_Produto = new db::Dataset(app::principal()->DB_Corvena, u"SELECT * FROM PRODUTO ORDER BY NOME"_s, this);
    Tb_Produto->setObjectName(u"Tb_Produto"_s);
    db::DatasetModel *colunas = Tb_Produto->model();
    colunas->setColumns({{u"NOME"_s, u"PRODUTO"_s, 30},
                         {u"UNIDADE"_s, u"UNIDADE"_s, 8},
                         {u"PESO"_s, u"PESO"_s, 10},
                         {u"CATEGORIA"_s, u"CATEGORIA"_s, 10},
                         {u"PRECO_VENDA"_s, u"PREÇO VENDA"_s, 12},
                         {u"ESTOQUE_ATUAL"_s, u"ESTOQUE"_s, 12},
                         {u"QUANT_DEVOLVIDA"_s, u"QUANT. DEVOLVIDA"_s, 16}});
    // Weight and price show up to three decimals, matching the scale 3 given to them below. Stock
    // and returned quantity show two, matching scale 2.
    for (const QString &campo : {u"PESO"_s, u"PRECO_VENDA"_s})
        colunas->setFieldFormat(campo, u",0.###"_s);
    for (const QString &campo : {u"ESTOQUE_ATUAL"_s, u"QUANT_DEVOLVIDA"_s})
        colunas->setFieldFormat(campo, u",0.00"_s);
    Grid_Correcao->setObjectName(u"Grid_Produto"_s);
    opcoes.titulo = u"Alteração de Estoque"_s;
    opcoes.acaoRegistro = app::operacao::EstoqueCorrigido;
    opcoes.cadastroRegistro = app::Cadastro::Produto;
    using Coluna = app::GradeLancamento::Coluna;
    inicia(Tb_Produto, {Coluna::decimal(u"PESO"_s, 3), Coluna::decimal(u"PRECO_VENDA"_s, 3),
                        Coluna::decimal(u"ESTOQUE_ATUAL"_s, 2), Coluna::decimal(u"QUANT_DEVOLVIDA"_s, 2)});
}

} // namespace production
