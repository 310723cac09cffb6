/*
 * A window that brings a CSV file into one of the import kinds: the user picks the kind and the
 * file, adjusts which column fills each field, reviews the checked rows and imports the accepted
 * ones. Opening a file reads it, proposes a mapping and fills the column combos. recarrega then
 * reads the database context in a snapshot, and confereDeNovo checks every row and hands the
 * preview model pointers to the window's planilha, mapping, adjustments, context and result.
 * Preview edits and column choices change only m_ajustes or m_mapeamento and check again against
 * the stored context. The import runs in one transaction through app::executaAcao.
 */
#include "importacao/frmimportaplanilha.h"

#include "app/acao.h"
#include "app/alcance.h"
#include "app/barrabotoes.h"
#include "app/formulario.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/database.h"
#include "importacao/modeloprevia.h"
#include "reports/folders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace importacao {

namespace {

// A static registration under the name Importar_Planilha, with app::somenteMaster given the
// refusal text defined below.
app::RegistroJanela<FrmImportaPlanilha> registro(u"Importar_Planilha"_s, app::somenteMaster(textoSomenteMaster()));

// Index 0 of every column combo, so a combo's index is always the mapped column plus one.
const QString kNenhuma = u"(nenhuma)"_s;

// Every read and the import go through the main window's connection.
db::Connection &conexao()
{
    return *app::principal()->DB_Corvena;
}

} // namespace

QString textoSomenteMaster()
{
    return u"Somente um usuário master pode importar planilhas!"_s;
}

FrmImportaPlanilha::FrmImportaPlanilha(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmImportaPlanilha"_s);
    setWindowTitle(u"Importar Planilha"_s);
    auto *v = new QVBoxLayout(this);

    auto *topo = new QGridLayout;
    app::Formulario f(topo);
    // Items are added in especies() order, which lets especie() turn the current index back into a
    // kind.
    CB_Tipo = f.campo(new QComboBox(this), u"CB_Tipo"_s, u"IMPORTAR"_s);
    for (Especie e : especies())
        CB_Tipo->addItem(definicao(e).nome);
    EDIT_ARQUIVO = f.campo(new QLineEdit(this), u"EDIT_ARQUIVO"_s, u"ARQUIVO"_s);
    // Read-only because the path comes only from the file dialog.
    EDIT_ARQUIVO->setReadOnly(true);
    EDIT_ARQUIVO->setMinimumWidth(420);
    auto *barraArquivo = new QHBoxLayout;
    Bt_Arquivo = app::botaoDaBarra(this, barraArquivo, u"Bt_Arquivo"_s, u"&Escolher Arquivo..."_s, {true});
    auto *caixaArquivo = new QWidget(this);
    caixaArquivo->setLayout(barraArquivo);
    barraArquivo->setContentsMargins(0, 0, 0, 0);
    f.aoLado(caixaArquivo);
    lb_Formato = f.campo(new QLabel(this), u"lb_Formato"_s, u"FORMATO"_s);
    // Its state follows the format detected when the file is read; toggling it reads the file
    // again with the choice forced.
    CB_Cabecalho = f.campo(new QCheckBox(u"A primeira linha é o cabeçalho (nomes das colunas)"_s, this),
                           u"CB_Cabecalho"_s, QString());
    topo->setColumnStretch(3, 1);
    v->addLayout(topo);

    auto *meio = new QHBoxLayout;
    GB_Colunas = new QGroupBox(u"COLUNAS DA PLANILHA"_s, this);
    GB_Colunas->setObjectName(u"GB_Colunas"_s);
    auto *colunas = new QVBoxLayout(GB_Colunas);
    Grid_Colunas = new QTableWidget(0, 2, GB_Colunas);
    Grid_Colunas->setObjectName(u"Grid_Colunas"_s);
    Grid_Colunas->setHorizontalHeaderLabels({u"CAMPO"_s, u"COLUNA DA PLANILHA"_s});
    Grid_Colunas->horizontalHeader()->setStretchLastSection(true);
    Grid_Colunas->verticalHeader()->setVisible(false);
    Grid_Colunas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Colunas->setColumnWidth(0, 190);
    colunas->addWidget(Grid_Colunas);
    GB_Colunas->setMinimumWidth(420);
    GB_Colunas->setMaximumWidth(460);
    meio->addWidget(GB_Colunas);

    GB_Previa = new QGroupBox(u"PRÉVIA: AS LINHAS COMO SERÃO GRAVADAS"_s, this);
    GB_Previa->setObjectName(u"GB_Previa"_s);
    auto *previa = new QVBoxLayout(GB_Previa);
    CB_SoRecusadas = new QCheckBox(u"Mostrar só as linhas recusadas"_s, GB_Previa);
    CB_SoRecusadas->setObjectName(u"CB_SoRecusadas"_s);
    previa->addWidget(CB_SoRecusadas);
    Grid_Previa = new QTableView(GB_Previa);
    Grid_Previa->setObjectName(u"Grid_Previa"_s);
    m_previa = new ModeloPrevia(this);
    Grid_Previa->setModel(m_previa);
    // Cells can be edited by double click, the edit key or plain typing; the model decides which
    // cells accept it.
    Grid_Previa->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    Grid_Previa->horizontalHeader()->setDefaultSectionSize(130);
    Grid_Previa->verticalHeader()->setVisible(false);
    previa->addWidget(Grid_Previa, 1);
    meio->addWidget(GB_Previa, 1);
    v->addLayout(meio, 1);

    lb_Avisos = new QLabel(this);
    lb_Avisos->setObjectName(u"lb_Avisos"_s);
    lb_Avisos->setStyleSheet(u"color: #b00000"_s);
    lb_Avisos->setWordWrap(true);
    v->addWidget(lb_Avisos);
    auto *baixo = new QHBoxLayout;
    lb_Resumo = new QLabel(this);
    lb_Resumo->setObjectName(u"lb_Resumo"_s);
    baixo->addWidget(lb_Resumo, 1);
    Bt_Importar = app::botaoDaBarra(this, baixo, u"Bt_Importar"_s, u"&Importar"_s, {true});
    Bt_Sair = app::botaoDaBarra(this, baixo, u"Bt_Sair"_s, u"&Sair"_s, {true});
    v->addLayout(baixo);

    app::conecta(Bt_Arquivo, &QPushButton::clicked, this, [this] { Bt_ArquivoClick(); });
    app::conecta(Bt_Importar, &QPushButton::clicked, this, [this] { Bt_ImportarClick(); });
    app::conecta(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
    // Does nothing before a file is open, since there are no columns to map yet.
    app::conecta(CB_Tipo, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_planilha)
            return;
        // other fields: the columns proposed again, nothing typed kept
        m_mapeamento = propoeMapeamento(especie(), m_planilha->tabela.columns);
        m_ajustes = {};
        preencheColunas();
        recarrega();
    });
    // m_preenchendo is true while abreArquivo sets the box from the detected format, so that
    // setting it does not reread the file.
    app::conecta(CB_Cabecalho, &QCheckBox::toggled, this, [this] {
        if (!m_preenchendo)
            releArquivo();
    });
    app::conecta(CB_SoRecusadas, &QCheckBox::toggled, this, [this] { m_previa->setSoRecusadas(CB_SoRecusadas->isChecked()); });
    // a change is checked once the view has finished with the cell
    m_previa->aoDigitar = [this](int indice, int campo, const QString &texto) {
        // Keyed by table row and field index; typing the same cell again replaces the earlier
        // text.
        m_ajustes.celulas.insert({indice, campo}, texto);
        QMetaObject::invokeMethod(this, [this] { app::protege([this] { confereDeNovo(); }); }, Qt::QueuedConnection);
    };
    m_previa->aoMarcar = [this](int indice, bool importar) {
        // Checking a row removes it from deixadas and unchecking adds it; a set makes repeated
        // marks harmless.
        if (importar)
            m_ajustes.deixadas.remove(indice);
        else
            m_ajustes.deixadas.insert(indice);
        QMetaObject::invokeMethod(this, [this] { app::protege([this] { confereDeNovo(); }); }, Qt::QueuedConnection);
    };
    limpa();
    setFocoInicial(CB_Tipo);
}

FrmImportaPlanilha::~FrmImportaPlanilha() = default;

bool FrmImportaPlanilha::FormKeyDown(QKeyEvent *evento)
{
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    QWidget *foco = QApplication::focusWidget();
    // Enter pressed inside the preview's viewport, as in an open cell editor, returns false
    // instead of going to app::Janela::FormKeyDown, so it stays with the view.
    if (enter && foco && Grid_Previa->viewport()->isAncestorOf(foco))
        return false;
    return app::Janela::FormKeyDown(evento);
}

Especie FrmImportaPlanilha::especie() const
{
    // An index outside the list, such as -1 on an empty combo, falls back to Fornecedores.
    return especies().value(CB_Tipo->currentIndex(), Especie::Fornecedores);
}

void FrmImportaPlanilha::limpa()
{
    // m_contexto is not reset here; recarrega reads it again before any new check uses it.
    m_planilha.reset();
    m_mapeamento.clear();
    m_ajustes = {};
    m_conferencia = {};
    // The model holds pointers to this window's members, so it is cleared along with them.
    m_previa->mostra(nullptr, nullptr, nullptr, nullptr, nullptr);
    EDIT_ARQUIVO->clear();
    lb_Formato->clear();
    lb_Avisos->clear();
    Grid_Colunas->setRowCount(0);
    Bt_Importar->setEnabled(false);
}

void FrmImportaPlanilha::Bt_ArquivoClick()
{
    QFileDialog dialogo(this, u"Importar Planilha"_s, reports::proposedFolder(),
                        u"Planilhas CSV (*.csv *.txt);;Todos os arquivos (*)"_s);
    dialogo.setObjectName(u"dlgAbrirCsv"_s);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog leaves the open file and everything derived from it untouched.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    abreArquivo(dialogo.selectedFiles().constFirst());
}

void FrmImportaPlanilha::abreArquivo(const QString &caminho)
{
    // Clearing first means a file that fails to read leaves the window empty, with Importar
    // disabled.
    limpa();
    try {
        m_planilha = lePlanilha(caminho);
    } catch (const csv::Error &e) {
        app::msg::aviso(e.message());
        return;
    }
    EDIT_ARQUIVO->setText(caminho);
    m_preenchendo = true;
    // The checkbox is set inside the m_preenchendo guard so its toggled handler does not reread
    // the file.
    CB_Cabecalho->setChecked(m_planilha->tabela.format.header);
    m_preenchendo = false;
    m_mapeamento = propoeMapeamento(especie(), m_planilha->tabela.columns);
    preencheColunas();
    recarrega();
}

void FrmImportaPlanilha::releArquivo()
{
    if (!m_planilha)
        return;
    // Reread from the same path with the header choice forced; the detected header is what the
    // user has just overridden.
    const QString caminho = m_planilha->arquivo;
    csv::Options opcoes;
    opcoes.header = CB_Cabecalho->isChecked();
    try {
        m_planilha = lePlanilha(caminho, opcoes);
    } catch (const csv::Error &e) {
        app::msg::aviso(e.message());
        limpa();
        return;
    }
    m_mapeamento = propoeMapeamento(especie(), m_planilha->tabela.columns);
    // Moving the first row between header and data shifts every row index by one, so typed cells
    // and rows left out are dropped, and the columns are proposed again.
    m_ajustes = {};
    preencheColunas();
    recarrega();
}

void FrmImportaPlanilha::preencheColunas()
{
    const DefinicaoEspecie &def = definicao(especie());
    const QStringList &colunas = m_planilha->tabela.columns;
    lb_Formato->setText(u"%1; %2 linhas"_s.arg(csv::describe(m_planilha->tabela.format)).arg(m_planilha->tabela.rows.size()));
    Grid_Colunas->setRowCount(static_cast<int>(def.campos.size()));
    for (int i = 0; i < def.campos.size(); ++i) {
        const app::CampoFicha &campo = def.campos[i].ficha;
        Grid_Colunas->setItem(i, 0, new QTableWidgetItem(campo.rotulo + (campo.obrigatorio ? u" *"_s : QString())));
        auto *lista = new QComboBox(Grid_Colunas);
        lista->setObjectName(u"CB_Coluna_"_s + campo.coluna);
        lista->addItem(kNenhuma);
        lista->addItems(colunas);
        // value(i, -1) also covers a mapping shorter than the field list; -1 lands on "(nenhuma)".
        lista->setCurrentIndex(m_mapeamento.value(i, -1) + 1);
        Grid_Colunas->setCellWidget(i, 1, lista);
        // The combo index minus one gives back the column, with -1 for none.
        app::conecta(lista, &QComboBox::currentIndexChanged, this,
                     [this, i, lista] { escolheColuna(i, lista->currentIndex() - 1); });
    }
}

void FrmImportaPlanilha::escolheColuna(int campo, int coluna)
{
    // An unchanged choice returns at once. This also ends the round trip when setCurrentIndex
    // below fires currentIndexChanged with the same column.
    if (!m_planilha || campo < 0 || campo >= m_mapeamento.size() || m_mapeamento[campo] == coluna)
        return;
    m_mapeamento[campo] = coluna;
    if (auto *lista = qobject_cast<QComboBox *>(Grid_Colunas->cellWidget(campo, 1)); lista && lista->currentIndex() != coluna + 1)
        lista->setCurrentIndex(coluna + 1);
    // Only the check runs again; the context does not depend on the mapping, so it is not reread.
    confereDeNovo();
}

void FrmImportaPlanilha::recarrega()
{
    if (!m_planilha)
        return;
    const Especie e = especie();
    // The context is read here only, on open, reread or kind change. Later edits reuse it, so rows
    // stored meanwhile show up only after a reload.
    m_contexto = conexao().snapshot([e](db::Transaction &tx) { return leContexto(tx, e); });
    confereDeNovo();
}

void FrmImportaPlanilha::confereDeNovo()
{
    if (!m_planilha)
        return;
    m_conferencia = confere(conexao(), m_contexto, m_planilha->tabela, m_mapeamento, m_ajustes);
    m_previa->mostra(&m_planilha->tabela, &m_mapeamento, &m_ajustes, &m_contexto, &m_conferencia);
    // Widths are set again after each mostra.
    Grid_Previa->setColumnWidth(ModeloPrevia::Importar, 80);
    Grid_Previa->setColumnWidth(ModeloPrevia::Linha, 60);
    Grid_Previa->horizontalHeader()->setStretchLastSection(true);
    mostraResumo();
}

void FrmImportaPlanilha::mostraResumo()
{
    const Conferencia &c = m_conferencia;
    lb_Resumo->setText(u"%1 linhas: %2 aceitas, %3 recusadas, %4 deixadas de fora."_s.arg(c.linhas.size())
                           .arg(c.aceitas)
                           .arg(c.recusadas)
                           .arg(c.deixadas));
    lb_Avisos->setText(c.avisos.join(u'\n'));
    // Importar needs at least one accepted row.
    Bt_Importar->setEnabled(m_planilha && c.aceitas > 0);
}

void FrmImportaPlanilha::Bt_ImportarClick()
{
    if (!m_planilha)
        return;
    // Any refused row blocks the whole import, even with accepted rows, until it is corrected or
    // left out.
    if (m_conferencia.recusadas > 0) {
        app::msg::aviso(textoLinhasRecusadas(m_conferencia.recusadas));
        return;
    }
    const Especie e = especie();
    bool deNovo = false;
    // For balances, the file's SHA-256 is checked against earlier imports. Going ahead anyway is
    // passed to importa as deNovo.
    if (ehSaldo(e)) {
        const QByteArray sha = m_planilha->sha256;
        const std::optional<QString> antes =
            conexao().snapshot([&sha](db::Transaction &tx) { return jaImportada(tx, sha); });
        if (antes) {
            if (!app::msg::perguntaDestrutiva(textoJaImportada(*antes) + u"\nImportar de novo?"_s, QMessageBox::Warning))
                return;
            deNovo = true;
        }
    }
    if (!app::msg::confirma(u"Importar %1 linhas de %2?"_s.arg(m_conferencia.aceitas).arg(definicao(e).nome.toLower())))
        return;
    std::optional<Importados> feito;
    const Planilha &planilha = *m_planilha;
    // feito is set only when the action runs through; a false return leaves it empty and goes to
    // recarrega instead.
    if (!app::executaAcao(conexao(), [&](db::Transaction &tx) {
            feito = importa(tx, e, planilha, m_mapeamento, m_ajustes, deNovo);
        })) {
        // something changed meanwhile: the rows as they stand now
        recarrega();
        return;
    }
    // Clearing the window after success leaves Importar disabled, so the same rows cannot be
    // imported twice by a second click.
    limpa();
    lb_Resumo->setText(textoImportados(*feito));
    app::msg::informacao(textoImportados(*feito));
}

} // namespace importacao
