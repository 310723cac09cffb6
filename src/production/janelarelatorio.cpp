/*
 * Builds the shared frame of the report windows. A single tab holds a vertical body: the selection
 * row first, then the button row, then the title bar. Subclasses fill the selection row through
 * campoPeriodo and campoEscolha, and add their grids to corpo() below the title bar. Localizar and
 * Imprimir call the virtual handlers the subclass overrides; Sair closes the window.
 */
#include "production/janelarelatorio.h"

#include "app/barrabotoes.h"
#include "app/campos.h"
#include "app/mensagens.h"
#include "db/dataset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace production {

JanelaRelatorio::JanelaRelatorio(const QString &aba, const QString &textoBarra, bool localiza, QWidget *pai)
    : app::Janela(pai)
{
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);
    TabSheet_Relatorio = new QWidget(PageControl);
    TabSheet_Relatorio->setObjectName(u"TabSheet_Relatorio"_s);
    PageControl->addTab(TabSheet_Relatorio, aba);
    principal->addWidget(PageControl);

    // The body's order is fixed here: selection row, buttons, then title bar. Anything a subclass
    // adds to corpo() later appears below the title bar.
    m_corpo = new QVBoxLayout(TabSheet_Relatorio);
    m_selecao = new QHBoxLayout;
    m_corpo->addLayout(m_selecao);
    auto *navegador = new QWidget(TabSheet_Relatorio);
    navegador->setObjectName(u"Navegador"_s);
    auto *botoes = new QHBoxLayout(navegador);
    botoes->setContentsMargins(0, 0, 0, 0);
    m_corpo->addWidget(navegador);
    // Localizar exists only when localiza is true; otherwise the pointer stays null and code using
    // it must check.
    if (localiza) {
        Localizar = app::botaoDaBarra(navegador, u"Localizar"_s, u"&Localizar"_s);
        app::conecta(Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    }
    Imprimir = app::botaoDaBarra(navegador, u"Imprimir"_s, u"Imprimir "_s);
    Sair = app::botaoDaBarra(navegador, u"Sair"_s, u"&Sair"_s);
    botoes->addStretch(1);
    // The lambdas call the virtual handlers at click time, after construction has finished, so the
    // subclass override runs.
    app::conecta(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    app::conecta(Sair, &QPushButton::clicked, this, [this] { SairClick(); });
    m_corpo->addWidget(Panel_Titulo = barraTitulo(textoBarra, u"Panel_Titulo"_s));
}

void JanelaRelatorio::SairClick()
{
    close();
}

void JanelaRelatorio::campoPeriodo()
{
    // Each call adds a label and a date editor, paired as buddies, to the end of the selection
    // row. The initial date therefore sits before the final date.
    auto data = [this](const QString &rotulo, const QString &nome) {
        auto *r = new QLabel(rotulo, TabSheet_Relatorio);
        auto *d = new app::EditData(TabSheet_Relatorio);
        d->setObjectName(nome);
        d->setMaximumWidth(140);
        r->setBuddy(d);
        m_selecao->addWidget(r);
        m_selecao->addWidget(d);
        return d;
    };
    Edit_DataInicial = data(u"DATA INICIAL"_s, u"Edit_DataInicial"_s);
    Edit_DataFinal = data(u"DATA FINAL"_s, u"Edit_DataFinal"_s);
    // today's figures are the ones asked for most
    Edit_DataInicial->setData(QDate::currentDate());
    Edit_DataFinal->setData(QDate::currentDate());
}

bool JanelaRelatorio::periodoPreenchido() const
{
    // Both dates must be valid. If either is not, the user is told and the caller is expected to
    // stop its search.
    if (Edit_DataInicial->data().isValid() && Edit_DataFinal->data().isValid())
        return true;
    app::msg::informacao(u"Preencha as Datas para a busca !"_s);
    return false;
}

void JanelaRelatorio::reabre(db::Dataset *lista, const db::Params &parametros)
{
    // The list is closed before its parameters change, then opened again so the query runs with
    // the new values.
    lista->close();
    for (const db::Param &p : parametros)
        lista->setParam(p.name, p.value);
    lista->open();
}

app::CampoEscolha *JanelaRelatorio::campoEscolha(const QString &rotulo, const QString &nome, db::Dataset *lista,
                                                 const QString &chave, const QString &exibido, const QString &titulo,
                                                 const QVector<app::CampoEscolha::Coluna> &colunas)
{
    auto *r = new QLabel(rotulo, TabSheet_Relatorio);
    auto *c = new app::CampoEscolha(TabSheet_Relatorio);
    c->setObjectName(nome);
    c->setMaximumWidth(90);
    c->setLista(lista, chave, titulo, colunas);
    c->setLimpavel(true);
    r->setBuddy(c);
    auto *nomeEscolhido = new QLabel(TabSheet_Relatorio);
    // The label's name takes what follows the first '_' in nome, so "Edit_Tipo" gives
    // "lb_NomeTipo". A name without '_' is used whole, because indexOf returns -1 and mid(0) keeps
    // everything.
    nomeEscolhido->setObjectName(u"lb_Nome"_s + nome.mid(nome.indexOf(u'_') + 1));
    nomeEscolhido->setMinimumWidth(180);
    // On each choice, the row of lista whose chave field equals the chosen key is looked up, and
    // its exibido field is shown trimmed beside the chooser.
    app::conecta(c, &app::CampoEscolha::escolhido, this, [=] {
        nomeEscolhido->setText(lista->lookup(chave, c->chave(), exibido).toString().trimmed());
    });
    m_selecao->addWidget(r);
    m_selecao->addWidget(c);
    m_selecao->addWidget(nomeEscolhido);
    return c;
}

QLabel *JanelaRelatorio::barraTitulo(const QString &texto, const QString &nome)
{
    // The label is parented to the tab but not placed in a layout; the caller adds it where it
    // belongs.
    auto *l = new QLabel(texto, TabSheet_Relatorio);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    QFont negrito = l->font();
    negrito.setBold(true);
    l->setFont(negrito);
    return l;
}

} // namespace production
