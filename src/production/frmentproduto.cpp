/*
 * Builds the cream intake window and carries each typed intake into the database. The constructor
 * reads the configuration once; when no cream product is set, it shows the message, sets Tag to 1
 * and returns before any dataset or widget is made. Otherwise it keeps the cream code, builds the
 * date, weight and list widgets and hands the list to inicia. From then on the base entry window
 * drives the overrides: mostraLinha and limpaCampos fill or empty the weight field, calculaTotais
 * sums the list, and apaga and GravarClick pass the kept cream code with each intake to the
 * routines that write it in a transaction.
 */
#include "production/frmentproduto.h"

#include "app/acao.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "app/recusa.h"
#include "db/dataset.h"
#include "production/creme.h"
#include "production/impentcreme.h"
#include "production/producao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace production {

namespace {

// Registers FrmEntProduto with app::RegistroJanela under this name during static initialisation,
// before any window is built.
app::RegistroJanela<FrmEntProduto> registro(u"Entrada_de_Creme"_s);

// A label over another, as the window's captions stand.
QLabel *rotulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

FrmEntProduto::FrmEntProduto(QWidget *pai) : app::JanelaEntrada(pai)
{
    setObjectName(u"FrmEntProduto"_s);
    setWindowTitle(u"Entrada de Creme"_s);
    setMaximizada(false);
    db::Connection *conexao = app::principal()->DB_Corvena;
    // The configuration is read only here, so m_creme keeps the code found when the window was
    // built for as long as it stays open.
    const Configuracao config = leConfiguracao(*conexao);
    if (!config.creme) {
        app::msg::erro(textoFaltaConfiguracao(kRotuloCreme));
        Tag = 1;
        // Returning here leaves Q_Entradas, Edit_Peso, Grid_Entradas and lb_Total at nullptr, and
        // inicia is never called for this window.
        return;
    }
    m_creme = *config.creme;
    opcoes.campoChave = u"CD_ENTRADACREME"_s;
    opcoes.perguntaDeletar = u"Esta operação Diminuirá a quantidade de CREME do estoque \n"
                             "          Deseja realmente deletar esta Entrada?"_s;
    opcoes.textoApagar = u"Apagar este Entrada          "_s;
    opcoes.botoesRegistro = false;

    // PDTENTRADA is the working date, which abreDia sets; the rows come in the order of their
    // intake key.
    Q_Entradas = new db::Dataset(
        conexao, u"SELECT * FROM ENTRADA_CREME WHERE DTENTRADA = :PDTENTRADA ORDER BY CD_ENTRADACREME"_s, this);
    Q_Entradas->setObjectName(u"Q_Entradas"_s);
    Q_Entradas->model()->setColumns(
        {{u"DTENTRADA"_s, u"DT ENTRADA"_s, 14},
         db::DatasetModel::Column::formatted(u"PESO"_s, u"PESO (Kg)"_s, u"#,##0.00"_s)});

    auto *principal = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *titulo = new QLabel(u"ENTRADA DE CREME DE LEITE"_s, this);
    QFont grande = titulo->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    titulo->setFont(grande);
    principal->addWidget(titulo, 0, Qt::AlignHCenter);

    auto *data = new QGridLayout;
    data->addWidget(rotulo(u"DATA ENTRADA"_s, this), 0, 0);
    data->addWidget(rotulo(u"CREME"_s, this), 1, 0);
    Edit_Data = new app::EditData(this);
    Edit_Data->setObjectName(u"Edit_Data"_s);
    Edit_Data->setMaximumWidth(140);
    data->addWidget(Edit_Data, 0, 1, 2, 1);
    topo->addLayout(data);
    topo->addSpacing(20);

    // Painel_Entrada belongs to app::JanelaEntrada; the weight field and the save button are laid
    // out inside it.
    auto *entrada = new QGridLayout(Painel_Entrada);
    entrada->addWidget(rotulo(u"QUANTIDADE CREME"_s, Painel_Entrada), 0, 0);
    entrada->addWidget(rotulo(u"(Kg)"_s, Painel_Entrada), 1, 0);
    Edit_Peso = new app::EditDecimal(Painel_Entrada, 2);
    Edit_Peso->setObjectName(u"Edit_Peso"_s);
    Edit_Peso->setNomeDoCampo(u"QUANTIDADE CREME"_s); // its caption stands apart, over "(Kg)"
    Edit_Peso->setMaximumWidth(120);
    app::ajustaAColuna(Edit_Peso, conexao, u"ENTRADA_CREME"_s, u"PESO"_s);
    entrada->addWidget(Edit_Peso, 0, 1, 2, 1);
    entrada->addWidget(botaoGravar(), 0, 2, 2, 1);
    topo->addWidget(Painel_Entrada);
    topo->addStretch(1);
    principal->addLayout(topo);

    Grid_Entradas = new app::GradeDados(this);
    Grid_Entradas->setObjectName(u"Grid_Entradas"_s);
    Grid_Entradas->setDataset(Q_Entradas);
    principal->addWidget(Grid_Entradas, 1);

    auto *totais = new QHBoxLayout;
    totais->addStretch(1);
    totais->addWidget(new QLabel(u"TOTAL CREME"_s, this));
    lb_Total = new QLabel(this);
    lb_Total->setObjectName(u"lb_Total"_s);
    lb_Total->setMinimumWidth(140);
    totais->addWidget(lb_Total);
    principal->addLayout(totais);
    resize(560, 480);

    // The list follows the date also while an intake is typed, which is
    // then saved on that date.
    inicia(Q_Entradas, Grid_Entradas);
}

// ---------------------------------------------------------------------------

void FrmEntProduto::calculaTotais()
{
    // Sums PESO over every row at two decimals, so rows of 120.50 and 80.25 show as 200.75 through
    // textoKilos.
    db::Decimal total(0, 2);
    for (int i = 0; i < Q_Entradas->recordCount(); ++i)
        total += db::Decimal::fromVariant(Q_Entradas->value(i, u"PESO"_s), 2);
    lb_Total->setText(textoKilos(total));
}

void FrmEntProduto::mostraLinha()
{
    // Shows the current row's weight in the field that an alteration edits.
    Edit_Peso->setValor(Q_Entradas->decimal(u"PESO"_s));
}

void FrmEntProduto::limpaCampos()
{
    Edit_Peso->clear();
}

QWidget *FrmEntProduto::primeiroCampo() const
{
    return Edit_Peso;
}

void FrmEntProduto::apaga(db::Transaction &tx, int chave)
{
    // The kept cream code goes with the key so that the delete routine moves the stock of that
    // product in the same transaction.
    apagaEntradaCreme(tx, m_creme, chave);
}

void FrmEntProduto::GravarClick()
{
    // While only browsing there is no typed intake, so the button does nothing.
    if (modo() == Modo::Navegando)
        return;
    EntradaCreme entrada;
    entrada.dia = Edit_Data->data();
    // An empty or unreadable weight becomes 0.00, so entradaCremeCompleta judges it instead of an
    // empty value being passed on.
    entrada.peso = Edit_Peso->valorConferido().value_or(db::Decimal(0, 2)); // no number stops here
    if (!entradaCremeCompleta(entrada)) {
        app::msg::mostra(QMessageBox::Information, textoCamposCreme(), QMessageBox::Yes);
        return;
    }
    // Mode and key are copied before abreDia reopens the list, so the lambda uses them as they
    // stood when Gravar was pressed.
    const bool inserindo = modo() == Modo::Inserindo;
    const int alterada = chave();
    // a date typed and not yet left: the list goes where the intake goes
    if (entrada.dia != dataAtual())
        abreDia(entrada.dia);
    // a rule's refusal ends the entry; a failure of the database keeps it
    // typed for another try, as in the other entry windows
    const std::optional<app::Recusa> recusa = app::tentaAcao(
        *Q_Entradas->connection(),
        [&](db::Transaction &tx) {
            // Inserting records a new intake; otherwise the intake under the copied key is
            // altered. Both go with the cream code inside the same transaction.
            if (inserindo)
                gravaEntradaCreme(tx, m_creme, entrada);
            else
                alteraEntradaCreme(tx, m_creme, alterada, entrada);
        },
        app::FalhaDoBanco::Erro);
    if (recusa) {
        recusada(*recusa);
        return;
    }
    // Only after a successful write does the window go back to navigation; a refusal has already
    // returned above.
    navega();
}

} // namespace production
