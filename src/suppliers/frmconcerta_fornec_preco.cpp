#include "suppliers/frmconcerta_fornec_preco.h"

#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "suppliers/listafornecedores.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QInputDialog>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {
app::RegistroJanela<FrmConcerta_Fornec_Preco> registro(u"Alteracao_preco_fornecedor"_s);

// The tick column, shown as a check box. Mudar_PrecoClick changes only ticked rows, and each of
// them gets "N" back.
const QString kMarca = u"MONTAVALE"_s;
const QString kPreco = u"PRECO"_s;
} // namespace

FrmConcerta_Fornec_Preco::FrmConcerta_Fornec_Preco(QWidget *pai) : app::FormCorrecao(pai)
{
    setObjectName(u"FrmConcerta_Fornec_Preco"_s);
    setWindowTitle(u"Manutenção de Preços de Fornecedores"_s);
    Tb_Fornecedor = fornecedoresAtivos(this);
    Tb_Fornecedor->model()->setColumns({db::DatasetModel::Column::check(kMarca, QString(), true),
                                        {u"NOME"_s, u"FORNECEDOR"_s, 40},
                                        {u"FAZENDA"_s, u"FAZENDA"_s, 25},
                                        {u"CIDADE"_s, u"CIDADE"_s, 25},
                                        colunaMoeda(kPreco, u"PREÇO"_s)});
    Grid_Correcao->setObjectName(u"Grid_Fornecedor"_s);
    Mudar_Preco = new QAction(u"Mudar Preço dos Fornecedores Marcados"_s, Grid_Correcao);
    Mudar_Preco->setObjectName(u"Mudar_Preco"_s);
    Grid_Correcao->addAction(Mudar_Preco);
    Grid_Correcao->setContextMenuPolicy(Qt::ActionsContextMenu);
    opcoes.titulo = u"Manutenção de Preços de Fornecedores"_s;
    opcoes.campoBusca = u"NOME"_s;
    opcoes.acaoRegistro = app::operacao::PrecoCorrigido;
    opcoes.cadastroRegistro = app::Cadastro::Fornecedor;
    CB_MarcarTodos = new QCheckBox(u"Marcar/Desmarcar Todos"_s, this);
    CB_MarcarTodos->setObjectName(u"CB_MarcarTodos"_s);
    banda()->addWidget(CB_MarcarTodos);
    // the tick is a check box in its cell (a blank ticks it)
    inicia(Tb_Fornecedor, {app::GradeLancamento::Coluna::texto(kMarca),
                           app::GradeLancamento::Coluna::decimal(kPreco, 2)});

    app::conecta(CB_MarcarTodos, &QCheckBox::clicked, this, [this] { CB_MarcarTodosClick(); });
    app::conecta(Mudar_Preco, &QAction::triggered, this, [this] { Mudar_PrecoClick(); });
}

// Gives every row the state the box has just taken, ticked or not.
void FrmConcerta_Fornec_Preco::CB_MarcarTodosClick()
{
    marcaTodos(*Tb_Fornecedor, kMarca, CB_MarcarTodos->isChecked());
}

void FrmConcerta_Fornec_Preco::Mudar_PrecoClick()
{
    // The row being edited is registered first; if that fails, nothing is asked or changed.
    if (!Grid_Correcao->registraLinha())
        return;
    bool respondido = false;
    const QString resposta = QInputDialog::getText(this, u"Alteração de Preço"_s, u"Digite o Novo Preço"_s,
                                                   QLineEdit::Normal, QString(), &respondido);
    if (!respondido)
        return;
    // Read with two decimals. Text that is not a number throws db::Error quoting the text. Zero or
    // a negative value, such as "-1,50", is refused with a message.
    const std::optional<db::Decimal> preco = app::LeDecimal(resposta.trimmed(), 2);
    if (!preco)
        throw db::Error(u"'%1' não é um valor numérico válido"_s.arg(resposta));
    if (*preco <= db::Decimal(0, 2)) {
        app::msg::informacao(u"Valor de Venda Invalido"_s);
        return;
    }
    // Each ticked row gets the same price and loses its tick, so running the action again reaches
    // no row until some are ticked again.
    alteraLinhas(*Tb_Fornecedor, kMarca, true, [&](db::Dataset &linha) {
        linha.setValue(kPreco, preco->toVariant());
        linha.setValue(kMarca, u"N"_s);
    });
    // If writing fails, the list is not refreshed and the box keeps its state.
    if (!gravaAlteracoes())
        return;
    Tb_Fornecedor->refresh();
    // The box is unchecked with its signals blocked, since the rows were already unticked one by
    // one.
    const QSignalBlocker semMarcar(CB_MarcarTodos);
    CB_MarcarTodos->setChecked(false);
}

} // namespace suppliers
