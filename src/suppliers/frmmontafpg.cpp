/*
 * The milk payment sheet: the base sheet window, set up with the milk-side query and field names,
 * plus litre columns, two price editors for the current line, a tab with that line's deliveries
 * and extra print actions. Both build buttons rebuild the sheet inside a transaction, one at each
 * supplier's own prices and one at the general prices. Pressing Enter in a price editor saves that
 * line's corrected price, and focus moves on only when the correction is accepted. The litre
 * totals are recalculated each time the lines are reopened. A context action opens the current
 * line's supplier statement over the period the sheet pays.
 */
#include "suppliers/frmmontafpg.h"

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "db/numberformat.h"
#include "suppliers/frmextratofornecedor.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

// Prices are shown with digit grouping and up to three decimals, matching the three-place editors.
const QString kPreco = u",0.###"_s;
const QString kLitros = u"0.##"_s; // litres as plain numbers

// Shared by the lines grid and the deliveries grid so that litre columns look the same in both,
// each 16 wide.
db::DatasetModel::Column colunaLitros(const QString &campo, const QString &titulo)
{
    auto c = db::DatasetModel::Column::formatted(campo, titulo, kLitros);
    c.width = 16;
    return c;
}

// Milk side of the sheet: every line of the sheet date bound to :PDTPAGAMENTO, by name, with the
// per-line and total field names the base window reads for credit, haver and net amount.
JanelaFolha::Opcoes opcoesLeite()
{
    JanelaFolha::Opcoes o;
    o.lado = LadoFolha::Leite;
    o.sqlLinhas = u"SELECT * FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :PDTPAGAMENTO ORDER BY NOME"_s;
    o.titulo = u"FORNECEDORES"_s;
    o.tituloLinha = u"TOTAL "_s;
    o.tituloTotais = u"TOTAL FOLHA"_s;
    o.credito = u"TOTALCREDITO"_s;
    o.haver = u"TOTALHAVER"_s;
    o.liquido = u"LIQUIDO"_s;
    o.formatoLinha = u",0.00;,0.00"_s;
    o.totalCredito = u"TOTALCREDITO"_s;
    o.totalHaver = u"TOTALDEBITO"_s;
    o.totalLiquido = u"TOTALPAGO"_s;
    return o;
}

// The editor is created without a parent; addRow places it inside the price group box. Both
// editors take their limits from the PRECOLTBOM column.
app::EditDecimal *preco(QFormLayout *grupo, const QString &nome, const QString &rotulo)
{
    auto *e = new app::EditDecimal(nullptr, 3);
    e->setObjectName(nome);
    e->setFormatoExibicao(kPreco);
    e->setMaximumWidth(110);
    app::ajustaAColuna(e, app::principal()->DB_Corvena, u"PAGAMENTO_FORNECEDOR"_s, u"PRECOLTBOM"_s, false);
    grupo->addRow(rotulo, e);
    return e;
}

} // namespace

// Columns, buttons, price box, litre totals, detail tab and actions are all built before
// abreFolha, so opening the sheet finds every widget and connection in place.
FrmMontaFPG::FrmMontaFPG(QWidget *pai) : JanelaFolha(opcoesLeite(), pai)
{
    setObjectName(u"FrmMontaFPG"_s);
    setWindowTitle(u"PAGAMENTO FORNECEDORES"_s);

    // The first three columns are specific to milk; colunaDoBanco supplies the bank column shared
    // with the base window.
    Q_Linhas->model()->setColumns(
        {{u"NOME"_s, u"FORNECEDOR"_s, 60}, colunaLitros(u"QUANTLTBOM"_s, u"QUANT LT BOM"_s),
         colunaLitros(u"QUANTLTACIDO"_s, u"QUANT LT ACIDO"_s), colunaDoBanco()});

    Bt_PrecoIndividual = new QPushButton(u"Preço Individual"_s, this);
    Bt_PrecoIndividual->setObjectName(u"Bt_PrecoIndividual"_s);
    Bt_PrecoGeral = new QPushButton(u"Preço Geral"_s, this);
    Bt_PrecoGeral->setObjectName(u"Bt_PrecoGeral"_s);
    bandaTopo()->addWidget(Bt_PrecoIndividual);
    bandaTopo()->addWidget(Bt_PrecoGeral);

    GB_Preco = new QGroupBox(u"PREÇO"_s, this);
    GB_Preco->setObjectName(u"GB_Preco"_s);
    auto *precos = new QFormLayout(GB_Preco);
    Edit_PrecoBom = preco(precos, u"Edit_PrecoBom"_s, u"LEITE BOM"_s);
    Edit_PrecoAcido = preco(precos, u"Edit_PrecoAcido"_s, u"LEITE ACIDO"_s);
    ladoGrade()->addWidget(GB_Preco);

    auto *litros = new QHBoxLayout;
    litros->addWidget(new QLabel(u"TOTAL LT BOM"_s, this));
    lb_TotalLtBom = new QLabel(this);
    lb_TotalLtBom->setObjectName(u"lb_TotalLtBom"_s);
    lb_TotalLtBom->setMinimumWidth(120);
    litros->addWidget(lb_TotalLtBom);
    litros->addSpacing(30);
    litros->addWidget(new QLabel(u"TOTAL LT ACIDO"_s, this));
    lb_TotalLtAcido = new QLabel(this);
    lb_TotalLtAcido->setObjectName(u"lb_TotalLtAcido"_s);
    lb_TotalLtAcido->setMinimumWidth(120);
    litros->addWidget(lb_TotalLtAcido);
    litros->addStretch(1);
    sobGrade()->addLayout(litros);

    // Created without a query; the base window fills it for the current line through the query
    // builder passed to abaDetalhe.
    Q_Entradas = new db::Dataset(app::principal()->DB_Corvena, this);
    Q_Entradas->setObjectName(u"Q_Entradas"_s);
    Q_Entradas->model()->setColumns({{u"DTENTRADA"_s, u"DT ENTRADA"_s, 10},
                                     colunaLitros(u"QUANTLTBOM"_s, u"QUANT LT BOM"_s),
                                     colunaLitros(u"QUANTLTACIDO"_s, u"QUANT LT ACIDO"_s)});
    TabSheet_Leite = new QWidget(this);
    auto *leite = new QVBoxLayout(TabSheet_Leite);
    leite->addWidget(new QLabel(u"LEITE INDIVIDUAL"_s, TabSheet_Leite));
    Grid_Entradas = new app::GradeDados(TabSheet_Leite);
    Grid_Entradas->setObjectName(u"Grid_Entradas"_s);
    Grid_Entradas->setDataset(Q_Entradas);
    leite->addWidget(Grid_Entradas, 1);
    // Hands the tab, its dataset and the per-line delivery query to the base window, which fills
    // the tab for the current line.
    abaDetalhe(u"LEITE"_s, u"TabSheet_Leite"_s, TabSheet_Leite, Q_Entradas, sqlEntregasDaLinha);

    Imprimir_Lista_Individual_Todos =
        acaoDaGrade(u"Imprimir_Lista_Individual_Todos"_s, u"Imprimir Lista Individual (Todos)"_s);
    Imprimir_Lista_Individual = acaoDaGrade(u"Imprimir_Lista_Individual"_s, u"Imprimir Lista Individual"_s);

    app::conecta(Bt_PrecoIndividual, &QPushButton::clicked, this, [this] { Bt_PrecoIndividualClick(); });
    app::conecta(Bt_PrecoGeral, &QPushButton::clicked, this, [this] { Bt_PrecoGeralClick(); });
    app::conecta(Imprimir_Lista_Individual_Todos, &QAction::triggered, this,
                 [this] { imprime(Impressao::ListaIndividualTodos); });
    app::conecta(Imprimir_Lista_Individual, &QAction::triggered, this,
                 [this] { imprime(Impressao::ListaIndividual); });
    // Connected before abreFolha, so the first opening of the sheet already fills the litre
    // totals.
    connect(Q_Linhas, &db::Dataset::opened, this, [this] { calculaLitros(); });

    // the statement of the line's supplier over what the sheet paid
    Extrato_do_Fornecedor = ofereceExtrato(Grid_Fornecedores, Q_Linhas,
                                           [this] { return periodoDaFolha(*app::principal()->DB_Corvena, dataFolha()); });

    // FormCreate
    abreFolha();
}

// Both totals add the column over every line of the sheet, shown without grouping and with up to
// two decimals.
void FrmMontaFPG::calculaLitros()
{
    lb_TotalLtBom->setText(db::formatNumber(somaDasLinhas(u"QUANTLTBOM"_s), kLitros));
    lb_TotalLtAcido->setText(db::formatNumber(somaDasLinhas(u"QUANTLTACIDO"_s), kLitros));
}

void FrmMontaFPG::mostraLinha()
{
    // With the lines closed or empty, both editors are emptied rather than showing a zero price.
    const bool vazia = !Q_Linhas->isActive() || Q_Linhas->isEmpty();
    // The stored price is read as a double and turned into a three-place decimal to match the
    // editor's precision.
    Edit_PrecoBom->setValor(vazia ? std::nullopt
                                  : std::optional(db::Decimal::fromDouble(Q_Linhas->value(u"PRECOLTBOM"_s).toDouble(), 3)));
    Edit_PrecoAcido->setValor(
        vazia ? std::nullopt : std::optional(db::Decimal::fromDouble(Q_Linhas->value(u"PRECOLTACIDO"_s).toDouble(), 3)));
}

void FrmMontaFPG::ajustaEdicao()
{
    // Prices can be corrected only on a writable sheet that has at least one line.
    GB_Preco->setEnabled(!somenteLeitura() && !Q_Linhas->isEmpty());
}

bool FrmMontaFPG::emEdicao() const
{
    // A price typed but not yet confirmed with Enter counts as an edit still in progress.
    return Edit_PrecoBom->isModified() || Edit_PrecoAcido->isModified();
}

void FrmMontaFPG::Bt_PrecoIndividualClick()
{
    // true builds the sheet at each supplier's own price; Bt_PrecoGeralClick passes false for the
    // general prices.
    executa([this](db::Transaction &tx) { montaFolha(tx, dataFolha(), true); });
}

void FrmMontaFPG::Bt_PrecoGeralClick()
{
    executa([this](db::Transaction &tx) { montaFolha(tx, dataFolha(), false); });
}

bool FrmMontaFPG::PrecoConfirmado(TipoLeite tipo)
{
    // The milk type chooses the editor, so one method serves both prices.
    app::EditDecimal *edit = tipo == TipoLeite::Bom ? Edit_PrecoBom : Edit_PrecoAcido;
    // With nothing to save, which covers a read-only sheet, no lines or an unchanged editor, it
    // counts as confirmed and the cursor moves on.
    if (somenteLeitura() || Q_Linhas->isEmpty() || !edit->isModified())
        return true;
    // The correction names the sheet date, the current line's key, the milk type and the typed
    // text parsed at three places.
    const CorrecaoPreco correcao{dataFolha(), Q_Linhas->value(u"CD_PAG_FORNECEDOR"_s).toInt(), tipo,
                                 app::LeDecimal(edit->text(), 3)};
    if (executa([&](db::Transaction &tx) { corrigePreco(tx, correcao); }))
        return true;
    // On refusal the cursor returns to the editor with its text selected, ready to be typed again.
    edit->setFocus();
    edit->selectAll();
    return false;
}

bool FrmMontaFPG::FormKeyDown(QKeyEvent *evento)
{
    // Keys are left alone while a modal dialog is open.
    if (QApplication::activeModalWidget())
        return false;
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    // Enter in a price editor is always consumed, accepted or not, so the base window never
    // handles it.
    if (enter && (Edit_PrecoBom->hasFocus() || Edit_PrecoAcido->hasFocus())) {
        // The good-milk editor is checked first; if neither has focus by now, the sour-milk price
        // is used.
        if (PrecoConfirmado(Edit_PrecoBom->hasFocus() ? TipoLeite::Bom : TipoLeite::Acido))
            app::proximoCampo(this);
        return true;
    }
    // Every other key gets the base sheet's handling.
    return JanelaFolha::FormKeyDown(evento);
}

} // namespace suppliers
