/*
 * The product side of the payment sheet: the base sheet window, set up so that only lines with a
 * product credit appear and amounts are shown in currency. A tab lists the current line's
 * purchases. A context action removes a supplier's line from the payment after a destructive-style
 * confirmation, inside a transaction. That action is enabled only while the sheet is writable and
 * has lines, and is re-evaluated whenever the lines change.
 */
#include "suppliers/frmmontafpgproduto.h"

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/dataset.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

const QString kRemover = u"Deseja Realmente remover este Fornecedor !"_s;

// Only lines with TOTALOUTROS above zero appear, so a supplier with no product credit is absent;
// here the sheet totals are read from the same fields as each line.
JanelaFolha::Opcoes opcoesProdutos()
{
    JanelaFolha::Opcoes o;
    o.lado = LadoFolha::Produtos;
    o.sqlLinhas = u"SELECT * FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :PDTPAGAMENTO AND TOTALOUTROS > 0 ORDER BY NOME"_s;
    o.titulo = u"PAGAMENTO DE FORNECEDORES DE PRODUTOS"_s;
    o.tituloTotais = u"TOTAL A PAGAR"_s;
    o.credito = u"TOTALOUTROS"_s;
    o.haver = u"HAVERPRODUTOS"_s;
    o.liquido = u"LIQUIDOPRODUTOS"_s;
    o.formatoLinha = u"R$ #,##0.00"_s;
    o.totalCredito = u"TOTALOUTROS"_s;
    o.totalHaver = u"HAVERPRODUTOS"_s;
    o.totalLiquido = u"LIQUIDOPRODUTOS"_s;
    return o;
}

// Grouped with two decimals and 16 wide; used for the line total and for the purchase values.
db::DatasetModel::Column valor(const QString &campo, const QString &titulo)
{
    auto c = db::DatasetModel::Column::formatted(campo, titulo, u"#,##0.00"_s);
    c.width = 16;
    return c;
}

} // namespace

FrmMontaFPGproduto::FrmMontaFPGproduto(QWidget *pai) : JanelaFolha(opcoesProdutos(), pai)
{
    setObjectName(u"FrmMontaFPGproduto"_s);
    setWindowTitle(u"PAGAMENTO FORNECEDORES"_s);

    // The line grid shows only the supplier, the amount due and the bank column supplied by the
    // base window.
    Q_Linhas->model()->setColumns(
        {{u"NOME"_s, u"FORNECEDOR"_s, 60}, valor(u"TOTALOUTROS"_s, u"TOTAL A PAGAR"_s), colunaDoBanco()});

    Q_Compras = new db::Dataset(app::principal()->DB_Corvena, this);
    Q_Compras->setObjectName(u"Q_Compras"_s);
    Q_Compras->model()->setColumns({{u"DTENTRADA"_s, u"DT ENTRADA"_s, 10},
                                    {u"NOME"_s, u"PRODUTO"_s, 30},
                                    {u"QUANT"_s, u"QUANTIDADE(UN)"_s, 16},
                                    {u"TOTALKG"_s, u"TOTAL KG"_s, 16},
                                    valor(u"VLRUNIT"_s, u"VALOR KG"_s),
                                    valor(u"VLRTOTAL"_s, u"VALOR TOTAL"_s)});
    TabSheet_Outros = new QWidget(this);
    auto *outros = new QVBoxLayout(TabSheet_Outros);
    Grid_Compras = new app::GradeDados(TabSheet_Outros);
    Grid_Compras->setObjectName(u"Grid_Compras"_s);
    Grid_Compras->setDataset(Q_Compras);
    outros->addWidget(Grid_Compras, 1);
    // The base window fills Q_Compras for the current line using sqlComprasDaLinha.
    abaDetalhe(u"OUTROS PRODUTOS"_s, u"TabSheet_Outros"_s, TabSheet_Outros, Q_Compras, sqlComprasDaLinha);

    Imprimir_Lista_Individual = acaoDaGrade(u"Imprimir_Lista_Individual"_s, u"Imprimir Lista Individual"_s);
    // The separator keeps the removal item apart from the print item in the grid's menu.
    auto *separador = new QAction(Grid_Fornecedores);
    separador->setSeparator(true);
    Grid_Fornecedores->addAction(separador);
    Remover_do_Pagamento = acaoDaGrade(u"Remover_do_Pagamento"_s, u"Remover do Pagamento"_s);

    app::conecta(Imprimir_Lista_Individual, &QAction::triggered, this,
                 [this] { imprime(Impressao::ListaIndividual); });
    app::conecta(Remover_do_Pagamento, &QAction::triggered, this, [this] { Remover_do_PagamentoClick(); });
    // Keeps the removal action in step with the list, enabling it only while lines exist.
    connect(Q_Linhas, &db::Dataset::rowsChanged, this, [this] { ajustaEdicao(); });

    // FormCreate
    abreFolha();
}

void FrmMontaFPGproduto::ajustaEdicao()
{
    // Disabled when read-only, when the lines are not open or when there is no line to remove.
    Remover_do_Pagamento->setEnabled(!somenteLeitura() && Q_Linhas->isActive() && !Q_Linhas->isEmpty());
}

void FrmMontaFPGproduto::Remover_do_PagamentoClick()
{
    // The same guard runs here, so a trigger that arrives while the action should be off still
    // does nothing.
    if (somenteLeitura() || Q_Linhas->isEmpty())
        return;
    if (!app::msg::perguntaDestrutiva(kRemover, QMessageBox::Information))
        return;
    // The line key is read before the transaction, while the current row is still the one the user
    // confirmed.
    const int linha = Q_Linhas->value(u"CD_PAG_FORNECEDOR"_s).toInt();
    executa([&](db::Transaction &tx) { removeDoPagamento(tx, dataFolha(), linha); });
}

} // namespace suppliers
