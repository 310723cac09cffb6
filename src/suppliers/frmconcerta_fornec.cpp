/*
 * Opens the correction grid for the milk price and open debit of the active suppliers, showing
 * name, farm, city, price and debit. Only the two columns handed to inicia, PRECO and
 * TOTAL_DEBITO, are typed, each as a number with two decimals.
 */
#include "suppliers/frmconcerta_fornec.h"

#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "suppliers/listafornecedores.h"

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {
app::RegistroJanela<FrmConcerta_Fornec> registro(u"Alteracao_preco_Leite_e_Debito"_s);
}

FrmConcerta_Fornec::FrmConcerta_Fornec(QWidget *pai) : app::FormCorrecao(pai)
{
    setObjectName(u"FrmConcerta_Fornec"_s);
    setWindowTitle(u"Alteração de Preco Leite e Debito Fornecedor"_s);
    Tb_Fornecedor = fornecedoresAtivos(this);
    Tb_Fornecedor->model()->setColumns({{u"NOME"_s, u"FORNECEDOR"_s, 40},
                                        {u"FAZENDA"_s, u"FAZENDA"_s, 25},
                                        {u"CIDADE"_s, u"CIDADE"_s, 25},
                                        colunaMoeda(u"PRECO"_s, u"PREÇO"_s),
                                        colunaMoeda(u"TOTAL_DEBITO"_s, u"TOTAL DEBITO"_s)});
    Grid_Correcao->setObjectName(u"Grid_Fornecedor"_s);
    opcoes.titulo = u"Alteração do Preço Leite e Debito Fornecedor"_s;
    opcoes.campoBusca = u"NOME"_s;
    // Each change is recorded as PrecoCorrigido against the supplier. A change to TOTAL_DEBITO is
    // the exception: acaoDoCampo maps that field to SaldoCorrigido.
    opcoes.acaoRegistro = app::operacao::PrecoCorrigido;
    opcoes.cadastroRegistro = app::Cadastro::Fornecedor;
    opcoes.acaoDoCampo = {{u"TOTAL_DEBITO"_s, app::operacao::SaldoCorrigido}};
    inicia(Tb_Fornecedor, {app::GradeLancamento::Coluna::decimal(u"PRECO"_s, 2),
                           app::GradeLancamento::Coluna::decimal(u"TOTAL_DEBITO"_s, 2)});
}

} // namespace suppliers
