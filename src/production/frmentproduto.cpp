#include "production/frmentproduto.h"

#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "production/creme.h"
#include "production/impentcreme.h"
#include "production/producao.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace production {

namespace {

app::RegistroJanela<FrmEntProduto> registro(u"Entrada_de_Creme"_s);

QPushButton *botao(QWidget *pai, QHBoxLayout *barra, const QString &nome, const QString &legenda)
{
    auto *b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b);
    return b;
}

// A label over another, as the window's captions stand.
QLabel *rotulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

FrmEntProduto::FrmEntProduto(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmEntProduto"_s);
    setWindowTitle(u"Entrada de Creme"_s);
    setMaximizada(false);
    db::Connection *conexao = app::principal()->DB_Corvena;
    const Configuracao config = leConfiguracao(*conexao);
    if (!config.creme) {
        app::msg::erro(textoFaltaConfiguracao(kRotuloCreme));
        Tag = 1;
        return;
    }
    m_creme = *config.creme;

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

    Painel_Entrada = new QWidget(this);
    Painel_Entrada->setObjectName(u"Painel_Entrada"_s);
    auto *entrada = new QGridLayout(Painel_Entrada);
    entrada->addWidget(rotulo(u"QUANTIDADE CREME"_s, Painel_Entrada), 0, 0);
    entrada->addWidget(rotulo(u"(Kg)"_s, Painel_Entrada), 1, 0);
    Edit_Peso = new app::EditDecimal(Painel_Entrada, 2);
    Edit_Peso->setObjectName(u"Edit_Peso"_s);
    Edit_Peso->setMaximumWidth(120);
    entrada->addWidget(Edit_Peso, 0, 1, 2, 1);
    Gravar = new QPushButton(u"Gravar"_s, Painel_Entrada);
    Gravar->setObjectName(u"Gravar"_s);
    Gravar->setFocusPolicy(Qt::TabFocus);
    entrada->addWidget(Gravar, 0, 2, 2, 1);
    topo->addWidget(Painel_Entrada);
    topo->addStretch(1);
    principal->addLayout(topo);

    Grid_Entradas = new app::GradeDados(this);
    Grid_Entradas->setObjectName(u"Grid_Entradas"_s);
    Grid_Entradas->setDataset(Q_Entradas);
    Apagar_Entrada = new QAction(u"Apagar este Entrada          "_s, Grid_Entradas);
    Apagar_Entrada->setObjectName(u"Apagar_Entrada"_s);
    Grid_Entradas->addAction(Apagar_Entrada);
    Grid_Entradas->setContextMenuPolicy(Qt::ActionsContextMenu);
    principal->addWidget(Grid_Entradas, 1);

    auto *totais = new QHBoxLayout;
    totais->addStretch(1);
    totais->addWidget(new QLabel(u"TOTAL CREME"_s, this));
    lb_Total = new QLabel(this);
    lb_Total->setObjectName(u"lb_Total"_s);
    lb_Total->setMinimumWidth(140);
    totais->addWidget(lb_Total);
    principal->addLayout(totais);

    auto *barra = new QHBoxLayout;
    Entrada = botao(this, barra, u"Entrada"_s, u"Entrada"_s);
    Alterar = botao(this, barra, u"Alterar"_s, u"Alterar"_s);
    Deletar = botao(this, barra, u"Deletar"_s, u"Deletar"_s);
    Cancelar = botao(this, barra, u"Cancelar"_s, u"Cancelar"_s);
    Sair = botao(this, barra, u"Sair"_s, u"Sair"_s);
    principal->addLayout(barra);
    resize(560, 480);

    app::conecta(Entrada, &QPushButton::clicked, this, [this] { EntradaClick(); });
    app::conecta(Alterar, &QPushButton::clicked, this, [this] { AlterarClick(); });
    app::conecta(Deletar, &QPushButton::clicked, this, [this] { DeletarClick(); });
    app::conecta(Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
    app::conecta(Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
    app::conecta(Sair, &QPushButton::clicked, this, [this] { close(); });
    app::conecta(Apagar_Entrada, &QAction::triggered, this, [this] { DeletarClick(); });
    app::conecta(Edit_Data, &app::EditData::editingFinished, this, [this] { DataAlterada(); });
    connect(Q_Entradas, &db::Dataset::scrolled, this, [this] { app::protege([this] { mostraLinha(); }); });
    auto apagarLigado = [this] { Apagar_Entrada->setEnabled(Q_Entradas->isActive() && !Q_Entradas->isEmpty()); };
    connect(Q_Entradas, &db::Dataset::opened, this, apagarLigado);
    connect(Q_Entradas, &db::Dataset::rowsChanged, this, apagarLigado);

    // FormCreate: today, its intakes and total; the panel waits
    Edit_Data->setData(QDate::currentDate());
    abreDia(QDate::currentDate());
    ajustaBotoes();
}

// ---------------------------------------------------------------------------

void FrmEntProduto::abreDia(const QDate &dia)
{
    m_data = dia;
    Q_Entradas->close();
    Q_Entradas->setParam(u"PDTENTRADA"_s, dia);
    Q_Entradas->open();
    db::Decimal total(0, 2);
    for (int i = 0; i < Q_Entradas->recordCount(); ++i)
        total += db::Decimal::fromVariant(Q_Entradas->value(i, u"PESO"_s), 2);
    lb_Total->setText(textoKilos(total));
    mostraLinha();
}

void FrmEntProduto::mostraLinha()
{
    if (m_modo != Modo::Navegando || !Q_Entradas->isActive())
        return;
    m_chave = Q_Entradas->isEmpty() ? 0 : Q_Entradas->value(u"CD_ENTRADACREME"_s).toInt();
    const db::Decimal peso = Q_Entradas->isEmpty() ? db::Decimal(0, 2) : Q_Entradas->decimal(u"PESO"_s);
    if (peso > db::Decimal(0, 2))
        Edit_Peso->setValor(peso);
}

void FrmEntProduto::ajustaBotoes()
{
    const bool navegando = m_modo == Modo::Navegando;
    if (navegando) {
        Grid_Entradas->setEnabled(true);
        if (Painel_Entrada->isAncestorOf(QApplication::focusWidget()))
            Grid_Entradas->setFocus();
        Painel_Entrada->setEnabled(false);
    } else {
        Painel_Entrada->setEnabled(true);
        Edit_Peso->setFocus();
        Grid_Entradas->setEnabled(false);
    }
    for (QPushButton *b : {Entrada, Alterar, Deletar})
        b->setEnabled(navegando);
    Cancelar->setEnabled(!navegando);
}

void FrmEntProduto::DataAlterada()
{
    // a date typed and left, or picked in the calendar: the list follows it,
    // also while an intake is typed (which is then saved on that date)
    if (QApplication::activeModalWidget())
        return;
    const QDate d = Edit_Data->data();
    if (!d.isValid() || d == m_data)
        return;
    Edit_Peso->clear();
    abreDia(d);
}

// ---------------------------------------------------------------------------
// actions

void FrmEntProduto::EntradaClick()
{
    if (m_modo != Modo::Navegando)
        return;
    m_modo = Modo::Inserindo;
    Edit_Peso->clear();
    ajustaBotoes();
}

void FrmEntProduto::AlterarClick()
{
    if (m_modo != Modo::Navegando)
        return;
    if (Q_Entradas->isEmpty()) {
        app::msg::erro(u"Banco de dados vazio!"_s);
        return;
    }
    mostraLinha();
    m_modo = Modo::Alterando;
    ajustaBotoes();
}

void FrmEntProduto::GravarClick()
{
    if (m_modo == Modo::Navegando)
        return;
    EntradaCreme entrada;
    entrada.dia = Edit_Data->data();
    entrada.peso = Edit_Peso->valorConferido().value_or(db::Decimal(0, 2)); // no number stops here
    if (!entradaCremeCompleta(entrada)) {
        app::msg::mostra(QMessageBox::Information, textoCamposCreme(), QMessageBox::Yes);
        return;
    }
    const bool inserindo = m_modo == Modo::Inserindo;
    const int chave = m_chave;
    QString recusa;
    try {
        Q_Entradas->connection()->transaction([&](db::Transaction &tx) {
            if (inserindo)
                gravaEntradaCreme(tx, m_creme, entrada);
            else
                alteraEntradaCreme(tx, m_creme, chave, entrada);
        });
    } catch (const app::Recusa &r) {
        recusa = r.texto();
    } catch (const db::Error &e) {
        recusa = app::textoDaRecusa(e);
    }
    m_modo = Modo::Navegando;
    Edit_Peso->clear();
    abreDia(entrada.dia);
    ajustaBotoes();
    if (!recusa.isEmpty())
        app::msg::aviso(recusa);
}

void FrmEntProduto::DeletarClick()
{
    if (m_modo != Modo::Navegando)
        return;
    if (Q_Entradas->isEmpty()) {
        app::msg::erro(u"Não Existe Lançamentos para esta data! "_s);
        return;
    }
    if (!app::msg::perguntaDestrutiva(u"Deseja realmente deletar esta Entrada?"_s, QMessageBox::Warning))
        return;
    if (!app::msg::perguntaDestrutiva(u"Esta operação Diminuirá a quantidade de CREME do estoque \n"
                            "          Deseja realmente deletar esta Entrada?"_s,
                            QMessageBox::Information))
        return;
    const int chave = Q_Entradas->value(u"CD_ENTRADACREME"_s).toInt();
    QString recusa;
    try {
        Q_Entradas->connection()->transaction([&](db::Transaction &tx) { apagaEntradaCreme(tx, m_creme, chave); });
    } catch (const app::Recusa &r) {
        recusa = r.texto();
    } catch (const db::Error &e) {
        recusa = app::textoDaRecusa(e);
    }
    Edit_Peso->clear();
    abreDia(m_data);
    if (!recusa.isEmpty())
        app::msg::aviso(recusa);
}

void FrmEntProduto::CancelarClick()
{
    m_modo = Modo::Navegando;
    Edit_Peso->clear();
    ajustaBotoes();
    abreDia(m_data);
}

bool FrmEntProduto::FormClose()
{
    if (m_modo != Modo::Navegando
        && !app::FormCadastro::confirmaCancelamento())
        return false;
    m_modo = Modo::Navegando;
    if (Q_Entradas)
        Q_Entradas->close();
    return true;
}

bool FrmEntProduto::FormKeyDown(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Gravar->hasFocus()) {
            GravarClick();
            return true;
        }
        if (Edit_Data->isAncestorOf(QApplication::focusWidget()))
            DataAlterada();
        app::proximoCampo(this);
        return true;
    case Qt::Key_F4:
        EntradaClick();
        return true;
    case Qt::Key_F6:
        DeletarClick();
        return true;
    case Qt::Key_F8:
        CancelarClick();
        return true;
    default:
        return false;
    }
}

} // namespace production
