#include "production/frmconcerta_prod.h"

#include "app/frmprincipal.h"
#include "db/dataset.h"

using namespace Qt::StringLiterals;

namespace production {

namespace {
app::RegistroJanela<FrmConcerta_Prod> registro(u"Alteracao_de_estoque"_s);

db::DatasetModel::Column coluna(const QString &campo, const QString &titulo, int largura,
                                const QString &formato = {})
{
    db::DatasetModel::Column c(campo, titulo, largura);
    c.format = formato;
    return c;
}
} // namespace

FrmConcerta_Prod::FrmConcerta_Prod(QWidget *pai) : app::FormCorrecao(pai)
{
    setObjectName(u"FrmConcerta_Prod"_s);
    setWindowTitle(u"Alteração de Estoque"_s);
    Tb_Produto = new db::Dataset(app::principal()->DB_Corvena, u"SELECT * FROM PRODUTO ORDER BY NOME"_s, this);
    Tb_Produto->setObjectName(u"Tb_Produto"_s);
    Tb_Produto->model()->setColumns({coluna(u"NOME"_s, u"PRODUTO"_s, 30),
                                     coluna(u"UNIDADE"_s, u"UNIDADE"_s, 8),
                                     coluna(u"PESO"_s, u"PESO"_s, 10, u",0.###"_s),
                                     coluna(u"CATEGORIA"_s, u"CATEGORIA"_s, 10),
                                     coluna(u"PRECO_VENDA"_s, u"PREÇO VENDA"_s, 12, u",0.###"_s),
                                     coluna(u"ESTOQUE_ATUAL"_s, u"ESTOQUE"_s, 12, u",0.00"_s),
                                     coluna(u"QUANT_DEVOLVIDA"_s, u"QUANT. DEVOLVIDA"_s, 16, u",0.00"_s)});
    Grid_Correcao->setObjectName(u"Grid_Produto"_s);
    opcoes.titulo = u"Alteração de Estoque"_s;
    using Coluna = app::GradeLancamento::Coluna;
    inicia(Tb_Produto, {Coluna::decimal(u"PESO"_s, 3), Coluna::decimal(u"PRECO_VENDA"_s, 3),
                        Coluna::decimal(u"ESTOQUE_ATUAL"_s, 2), Coluna::decimal(u"QUANT_DEVOLVIDA"_s, 2)});
}

} // namespace production
