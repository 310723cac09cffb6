/*
 * Keeps the workstation's choice of printer for the suppliers' slips in an INI file and builds the
 * dialog that picks it. impressoraFichas returns the kept choice if there is one, and otherwise
 * asks through escolheImpressoraFichas. That function runs DlgImpressoraFichas, saves an accepted
 * choice, and turns the Visualizar result into a choice with no printer and visualizar set.
 * EsperaImpressao shows the wait cursor while the print queues are queried.
 */
#include "app/impressorafichas.h"

#include "app/configuracao_ini.h"
#include "app/mensagens.h"
#include "reports/rawprint.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

namespace {

const QString kSecao = u"FICHAS"_s;
const QString kTexto = u"TEXTO"_s;
const QString kGrafico = u"GRAFICO"_s;

} // namespace

QString caminhoImpressoraFichas()
{
    return caminhoAoLadoDoIni(u"ImpressoraFichas.INI"_s);
}

std::optional<ImpressoraFichas> leImpressoraFichas()
{
    const QString arquivo = caminhoImpressoraFichas();
    const QString impressora = valorIni(arquivo, kSecao, u"IMPRESSORA"_s);
    if (impressora.isEmpty())
        return std::nullopt;
    // Any MODO other than GRAFICO, in any letter case, means text mode, so a missing or misspelled
    // value gives true: "grafico" gives false, "" gives true.
    return ImpressoraFichas{impressora,
                            valorIni(arquivo, kSecao, u"MODO"_s).compare(kGrafico, Qt::CaseInsensitive) != 0};
}

bool gravaImpressoraFichas(const ImpressoraFichas &escolha)
{
    // Rewrites the whole file with the single section; the result is whatever gravaArquivoIni
    // reports.
    return gravaArquivoIni(caminhoImpressoraFichas(), u"[%1]\nIMPRESSORA=%2\nMODO=%3\n"_s.arg(
                                                          kSecao, escolha.impressora,
                                                          escolha.modoTexto ? kTexto : kGrafico));
}

QString textoImpressoraFichasNaoGravada(const QString &caminho)
{
    return u"Não foi possível gravar a escolha da impressora em %1."_s.arg(caminho);
}

QString textoSemImpressoras()
{
    return u"Nenhuma impressora instalada neste computador: instale uma em http://localhost:631 "
           u"(Administração, Adicionar impressora; para a matricial, a marca \"Raw\")."_s;
}

DlgImpressoraFichas::DlgImpressoraFichas(const std::optional<ImpressoraFichas> &atual, QWidget *pai,
                                         ComVisualizar visualizar)
    : QDialog(pai)
{
    setObjectName(u"DlgImpressoraFichas"_s);
    setWindowTitle(u"Impressora das Folhas dos Fornecedores"_s);

    auto *explicacao = new QLabel(u"Impressora que imprime as folhas individuais dos fornecedores nesta estação:"_s,
                                  this);
    cbImpressora = new QComboBox(this);
    cbImpressora->setObjectName(u"cbImpressora"_s);
    // The lambda limits the wait cursor to the queue query and restores it before the dialog is
    // built.
    const reports::PrintQueues filas = [] {
        EsperaImpressao espera;
        return reports::printQueues();
    }();
    int padrao = -1;
    for (const reports::PrintQueue &fila : filas.queues) {
        // A queue named FICHAS described as Sala 2 shows "FICHAS (Sala 2)"; an empty description,
        // or one equal to the name, shows the name alone. The item data is always the bare name,
        // which findData and escolha() use.
        const QString rotulo = fila.description.isEmpty() || fila.description == fila.name
                                   ? fila.name
                                   : u"%1 (%2)"_s.arg(fila.name, fila.description);
        cbImpressora->addItem(rotulo, fila.name);
        // If several queues claim to be the default, the last one wins.
        if (fila.isDefault)
            padrao = cbImpressora->count() - 1;
    }
    const int escolhida = atual ? cbImpressora->findData(atual->impressora) : -1;
    // A kept printer that is no longer installed gives -1 from findData, so the system default is
    // chosen, or else the first queue.
    cbImpressora->setCurrentIndex(escolhida >= 0 ? escolhida : std::max(padrao, 0));
    explicacao->setBuddy(cbImpressora);

    // The print service's own error text replaces the hint on adding a printer; either one is
    // visible only when there is no queue.
    lbSemImpressoras = new QLabel(filas.error.isEmpty() ? textoSemImpressoras() : filas.error, this);
    lbSemImpressoras->setObjectName(u"lbSemImpressoras"_s);
    lbSemImpressoras->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbSemImpressoras->setVisible(cbImpressora->count() == 0);

    rbTexto = new QRadioButton(u"&Matricial, no modo texto da própria impressora (mais rápido)"_s, this);
    rbTexto->setObjectName(u"rbTexto"_s);
    rbGrafico = new QRadioButton(u"&Outra impressora (a folha desenhada como página)"_s, this);
    rbGrafico->setObjectName(u"rbGrafico"_s);
    (atual && !atual->modoTexto ? rbGrafico : rbTexto)->setChecked(true);

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btOk = botoes->button(QDialogButtonBox::Ok);
    btOk->setObjectName(u"btOk"_s);
    // With no queue, OK is disabled, so the dialog can only be cancelled or, when offered,
    // Visualizar.
    btOk->setEnabled(cbImpressora->count() > 0);
    btVisualizar = botoes->addButton(u"&Visualizar"_s, QDialogButtonBox::ActionRole);
    btVisualizar->setObjectName(u"btVisualizar"_s);
    btVisualizar->setToolTip(u"Mostra a folha na tela, de onde ela é impressa ou salva em PDF"_s);
    btVisualizar->setVisible(visualizar == ComVisualizar::Sim);
    btCancelar = botoes->button(QDialogButtonBox::Cancel);
    btCancelar->setObjectName(u"btCancelar"_s);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // exec() then returns 2, which differs from Accepted (1) and Rejected (0).
    connect(btVisualizar, &QPushButton::clicked, this, [this] { done(kVisualizar); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explicacao);
    layout->addWidget(cbImpressora);
    layout->addWidget(lbSemImpressoras);
    layout->addSpacing(6);
    layout->addWidget(rbTexto);
    layout->addWidget(rbGrafico);
    layout->addWidget(botoes);
    // with no printer to choose, Enter shows the slip
    if (cbImpressora->count() == 0 && visualizar == ComVisualizar::Sim) {
        btVisualizar->setDefault(true);
        btVisualizar->setFocus();
    } else {
        cbImpressora->setFocus();
    }
}

ImpressoraFichas DlgImpressoraFichas::escolha() const
{
    // Gives an empty name when the combo box has no items.
    return {cbImpressora->currentData().toString(), rbTexto->isChecked()};
}

std::optional<ImpressoraFichas> escolheImpressoraFichas(QWidget *pai, ComVisualizar visualizar)
{
    DlgImpressoraFichas dialogo(leImpressoraFichas(), pai, visualizar);
    const int resposta = dialogo.exec();
    // An empty printer with text mode and visualizar set; nothing is saved.
    if (resposta == DlgImpressoraFichas::kVisualizar)
        return ImpressoraFichas{{}, true, true};
    // An accepted dialog with an empty printer name is treated like a cancel.
    if (resposta != QDialog::Accepted || dialogo.escolha().impressora.isEmpty())
        return std::nullopt;
    const ImpressoraFichas escolha = dialogo.escolha();
    // not kept: it still serves this time, and the next slip asks again
    if (!gravaImpressoraFichas(escolha))
        msg::erro(textoImpressoraFichasNaoGravada(caminhoImpressoraFichas()), pai);
    return escolha;
}

std::optional<ImpressoraFichas> impressoraFichas(QWidget *pai, ComVisualizar visualizar)
{
    // A kept choice skips the dialog entirely; only escolheImpressoraFichas lets the user change
    // it.
    if (auto escolha = leImpressoraFichas())
        return escolha;
    return escolheImpressoraFichas(pai, visualizar);
}

EsperaImpressao::EsperaImpressao()
{
    // Qt stacks override cursors, so each instance restores exactly the one it set, even when
    // nested.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

EsperaImpressao::~EsperaImpressao()
{
    QApplication::restoreOverrideCursor();
}

} // namespace app
