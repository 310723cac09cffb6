/*
 * Runs entry windows that list records in a grid and edit one at a time in Painel_Entrada. m_modo
 * drives everything: in Navegando the grid, the selection panel and the record buttons are
 * enabled; in Inserindo or Alterando only the panel and Cancelar are. ajustaBotoes applies the
 * mode after each change. inicia wires controls the window made beforehand (Gravar, Edit_Data when
 * the options use it, the panel's fields), builds the button bar and opens today's list when the
 * options follow a date. Deletion runs in a transaction through tentaAcao, after which the list is
 * reread.
 */
#include "app/janelaentrada.h"

#include "app/acao.h"
#include "app/barrabotoes.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/formulario.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/database.h"
#include "db/dataset.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// kVazia is shown when Alterar finds no row; kSemLancamentos is shown when Deletar finds none.
const QString kVazia = u"Banco de dados vazio!"_s;
const QString kSemLancamentos = u"Não Existe Lançamentos para esta data! "_s;
const QString kDeletar = u"Deseja realmente deletar esta Entrada?"_s;

} // namespace

// The panel exists from construction so the window's fields can be parented to it. ajustaBotoes
// then enables or disables it as a whole.
JanelaEntrada::JanelaEntrada(QWidget *pai) : Janela(pai)
{
    Painel_Entrada = new QWidget(this);
    Painel_Entrada->setObjectName(u"Painel_Entrada"_s);
}

// TabFocus lets Tab reach the button; FormKeyDown treats Enter on it as a save.
QPushButton *JanelaEntrada::botaoGravar()
{
    Gravar = new QPushButton(u"Gravar"_s, Painel_Entrada);
    Gravar->setObjectName(u"Gravar"_s);
    Gravar->setFocusPolicy(Qt::TabFocus);
    return Gravar;
}

void JanelaEntrada::inicia(db::Dataset *lista, GradeDados *grade)
{
    m_lista = lista;
    m_grade = grade;
    Apagar_Entrada = acaoDaLista(grade, u"Apagar_Entrada"_s, opcoes.textoApagar);

    // the bar at the foot
    Navegador = new QWidget(this);
    Navegador->setObjectName(u"Navegador"_s);
    (new QHBoxLayout(Navegador))->setContentsMargins(0, 0, 0, 0);
    Entrada = botaoDaBarra(Navegador, u"Entrada"_s, u"Entrada"_s);
    Alterar = botaoDaBarra(Navegador, u"Alterar"_s, u"Alterar"_s);
    Deletar = botaoDaBarra(Navegador, u"Deletar"_s, u"Deletar"_s);
    Cancelar = botaoDaBarra(Navegador, u"Cancelar"_s, u"Cancelar"_s);
    // Without these options the record buttons stay null, and ajustaBotoes skips null buttons.
    if (opcoes.botoesRegistro) {
        const BotoesRegistro registros = botoesRegistro(Navegador, lista);
        Primeiro = registros.Primeiro;
        Anterior = registros.Anterior;
        Proximo = registros.Proximo;
        Ultimo = registros.Ultimo;
    }
    Sair = botaoDaBarra(Navegador, u"Sair"_s, u"Sair"_s);
    // The bar is appended only when the window has already installed a layout.
    if (layout())
        layout()->addWidget(Navegador);

    conecta(Entrada, &QPushButton::clicked, this, [this] { EntradaClick(); });
    conecta(Alterar, &QPushButton::clicked, this, [this] { AlterarClick(); });
    conecta(Deletar, &QPushButton::clicked, this, [this] { DeletarClick(); });
    conecta(Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
    conecta(Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
    conecta(Sair, &QPushButton::clicked, this, [this] { SairClick(); });
    conecta(Apagar_Entrada, &QAction::triggered, this, [this] { DeletarClick(); });
    // Moving through the list shows the new row in the panel, but only while navigating (see
    // atualizaCampos).
    connect(lista, &db::Dataset::scrolled, this, [this] { protege([this] { atualizaCampos(); }); });
    for (auto sinal : {&db::Dataset::rowsChanged, &db::Dataset::opened})
        connect(lista, sinal, this, [this] { Apagar_Entrada->setEnabled(m_lista->isActive() && !m_lista->isEmpty()); });
    if (opcoes.segueData)
        conecta(Edit_Data, &EditData::editingFinished, this, [this] { DataAlterada(); });
    if (opcoes.dataCancela)
        Edit_Data->editor()->installEventFilter(this);

    // work starts at the date (F4 opens the entry from there)
    setFocoInicial(Edit_Data);

    // FormCreate: today's entries and totals; the panel waits
    if (opcoes.segueData) {
        // With segueData the list opens on today. Otherwise it is not opened here, and only the
        // totals are computed.
        Edit_Data->setData(QDate::currentDate());
        abreDia(QDate::currentDate());
    } else {
        calculaTotais();
    }
    ajustaBotoes();
}

// ---------------------------------------------------------------------------
// the list

void JanelaEntrada::abreDia(const QDate &dia)
{
    // The day is remembered so that releLista and leNovas reopen the same one. An invalid date
    // sets the parameter to null.
    m_data = dia;
    m_lista->close();
    m_lista->setParam(u"PDTENTRADA"_s, dia.isValid() ? QVariant(dia) : QVariant());
    m_lista->open();
    calculaTotais();
}

void JanelaEntrada::leNovas()
{
    // Only rows newer by the key field are read. When the list is closed or that read fails, the
    // whole day is reread instead.
    if (!m_lista->isActive() || !m_lista->readNewer(opcoes.campoChave)) {
        abreDia(m_data);
        return;
    }
    calculaTotais();
}

void JanelaEntrada::releLista()
{
    abreDia(m_data);
}

void JanelaEntrada::atualizaCampos()
{
    // While an entry is being typed, scrolling must not overwrite the fields.
    if (m_modo != Modo::Navegando || !m_lista->isActive())
        return;
    if (m_lista->isEmpty())
        limpaCampos();
    else
        mostraLinha();
}

void JanelaEntrada::ajustaBotoes(QWidget *foco)
{
    const bool navegando = m_modo == Modo::Navegando;
    // What is enabled comes first and takes the focus, so that the control
    // being disabled does not send it elsewhere (into the date field, which
    // may cancel the entry).
    if (navegando) {
        if (Painel_Selecao)
            Painel_Selecao->setEnabled(true);
        m_grade->setEnabled(true);
        if (Painel_Entrada->isAncestorOf(QApplication::focusWidget()))
            m_grade->setFocus();
        Painel_Entrada->setEnabled(false);
    } else {
        Painel_Entrada->setEnabled(true);
        if (foco)
            foco->setFocus();
        if (Painel_Selecao)
            Painel_Selecao->setEnabled(false);
        m_grade->setEnabled(false);
    }
    // Record buttons that were never made are null and are skipped.
    for (QPushButton *b : {Entrada, Alterar, Deletar, Primeiro, Anterior, Proximo, Ultimo}) {
        if (b)
            b->setEnabled(navegando);
    }
    Cancelar->setEnabled(!navegando);
    Apagar_Entrada->setEnabled(m_lista->isActive() && !m_lista->isEmpty());
}

// ---------------------------------------------------------------------------
// the date

void JanelaEntrada::DataAlterada()
{
    // a date typed and left, or picked in the calendar
    if (QApplication::activeModalWidget())
        return;
    const QDate d = Edit_Data->data();
    // Leaving the field unchanged, or with an unreadable date, rereads nothing.
    if (!d.isValid() || d == m_data)
        return;
    // With dataCancela, a new date drops any entry in progress before the other day is opened.
    if (opcoes.dataCancela)
        m_modo = Modo::Navegando;
    limpaCampos();
    abreDia(d);
    ajustaBotoes();
}

bool JanelaEntrada::eventFilter(QObject *objeto, QEvent *evento)
{
    // Entering the date field drops the entry being typed.
    if (evento->type() == QEvent::FocusIn && opcoes.dataCancela && Edit_Data && objeto == Edit_Data->editor()
        && m_modo != Modo::Navegando) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Focus returning because the window was activated or a popup such as the calendar closed
        // does not cancel. Only focus moved into the date by the user cancels.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            protege([this] {
                CancelarClick();
                limpaCampos();
            });
        }
    }
    // The event is always passed on, so the editor still receives its focus.
    return Janela::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------
// actions

bool JanelaEntrada::linhaLivre(const QString &textoVazia) const
{
    if (!m_lista->isActive() || m_lista->isEmpty()) {
        msg::erro(textoVazia);
        return false;
    }
    // When the options give a text for paid rows, a row whose PAGO is "S" after trimming cannot be
    // changed or deleted.
    if (!opcoes.textoPaga.isEmpty() && m_lista->text(u"PAGO"_s).trimmed() == u"S"_s) {
        msg::erro(opcoes.textoPaga);
        return false;
    }
    return true;
}

void JanelaEntrada::EntradaClick()
{
    if (!podeEntrar())
        return;
    m_modo = Modo::Inserindo;
    // A key of 0 marks the record being typed as new.
    m_chave = 0;
    limpaCampos();
    ajustaBotoes(primeiroCampo());
}

void JanelaEntrada::AlterarClick()
{
    if (m_modo != Modo::Navegando || !linhaLivre(kVazia))
        return;
    // The row is shown first so the fields start with its values, and its key is kept for the
    // save.
    mostraLinha();
    m_chave = m_lista->value(opcoes.campoChave).toInt();
    m_modo = Modo::Alterando;
    ajustaBotoes(primeiroCampo());
}

void JanelaEntrada::DeletarClick()
{
    if (m_modo != Modo::Navegando || !linhaLivre(kSemLancamentos))
        return;
    if (!msg::perguntaDestrutiva(kDeletar, QMessageBox::Warning))
        return;
    if (!msg::perguntaDestrutiva(opcoes.perguntaDeletar, QMessageBox::Information))
        return;
    // The key and position are read before the list is reread, because the reread moves the
    // cursor. tentaAcao returns a Recusa when the deletion was refused.
    const int chave = m_lista->value(opcoes.campoChave).toInt();
    const int linha = m_lista->recNo();
    const std::optional<Recusa> recusa =
        tentaAcao(*m_lista->connection(), [&](db::Transaction &tx) { apaga(tx, chave); });
    // the list shows what the database holds, near where it was
    releLista();
    if (!m_lista->isEmpty())
        m_lista->setRecNo(std::min(linha, m_lista->recordCount() - 1));
    ajustaBotoes();
    // The refusal is shown only after the list and buttons already reflect the database.
    if (recusa)
        mostraRecusa(*recusa);
}

void JanelaEntrada::CancelarClick()
{
    m_modo = Modo::Navegando;
    ajustaBotoes();
    // Depending on the options, Cancel rereads the day or just redisplays the current row over the
    // abandoned entry.
    if (opcoes.releAoCancelar)
        releLista();
    else
        atualizaCampos();
}

void JanelaEntrada::SairClick()
{
    close();
}

void JanelaEntrada::navega()
{
    // After a save, the window returns to navigating and shows the day as stored. recusada does
    // the same, then explains the refusal.
    m_modo = Modo::Navegando;
    releLista();
    ajustaBotoes();
}

void JanelaEntrada::recusada(const Recusa &recusa)
{
    navega();
    mostraRecusa(recusa);
}

bool JanelaEntrada::FormClose()
{
    if (m_modo != Modo::Navegando) {
        // A refused confirmation keeps the window open in its current mode. Otherwise the list is
        // closed along with the window.
        if (!FormCadastro::confirmaCancelamento())
            return false;
        m_modo = Modo::Navegando;
    }
    if (m_lista)
        m_lista->close();
    return true;
}

bool JanelaEntrada::FormKeyDown(QKeyEvent *evento)
{
    // keys of a chooser or a message shown over the window are theirs
    if (QApplication::activeModalWidget())
        return false;
    const bool navegando = m_modo == Modo::Navegando;
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter on "Gravar" records, so entries are typed without the mouse
        QWidget *foco = QApplication::focusWidget();
        if (foco == Gravar) {
            GravarClick();
            return true;
        }
        // Enter in the date field applies the date and then moves on. teclaEnter returning true
        // means the window used the key itself, and the focus stays.
        if (opcoes.segueData && Edit_Data->isAncestorOf(foco))
            DataAlterada();
        else if (teclaEnter(foco))
            return true;
        proximoCampo(this);
        return true;
    }
    // F4, F6 and F8 are consumed in every mode, even when they do nothing, so controls never
    // receive them.
    case Qt::Key_F4:
        if (navegando)
            EntradaClick();
        return true;
    case Qt::Key_F6:
        if (navegando)
            DeletarClick();
        return true;
    case Qt::Key_F8:
        if (!navegando)
            CancelarClick();
        return true;
    default:
        return false;
    }
}

} // namespace app
