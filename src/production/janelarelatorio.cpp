#include "production/janelarelatorio.h"

#include "app/campos.h"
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

    m_corpo = new QVBoxLayout(TabSheet_Relatorio);
    m_selecao = new QHBoxLayout;
    m_corpo->addLayout(m_selecao);
    auto *botoes = new QHBoxLayout;
    m_corpo->addLayout(botoes);
    auto botao = [&](const QString &nome, const QString &legenda) {
        auto *b = new QPushButton(legenda, TabSheet_Relatorio);
        b->setObjectName(nome);
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
        return b;
    };
    if (localiza) {
        Localizar = botao(u"Localizar"_s, u"&Localizar"_s);
        app::conecta(Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
    }
    Imprimir = botao(u"Imprimir"_s, u"Imprimir "_s);
    Sair = botao(u"Sair"_s, u"&Sair"_s);
    botoes->addStretch(1);
    app::conecta(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    app::conecta(Sair, &QPushButton::clicked, this, [this] { SairClick(); });
    m_corpo->addWidget(Panel_Titulo = barraTitulo(textoBarra, u"Panel_Titulo"_s));
}

void JanelaRelatorio::SairClick()
{
    close();
}

app::EditData *JanelaRelatorio::campoData(const QString &rotulo, const QString &nome)
{
    auto *r = new QLabel(rotulo, TabSheet_Relatorio);
    auto *d = new app::EditData(TabSheet_Relatorio);
    d->setObjectName(nome);
    d->setMaximumWidth(140);
    r->setBuddy(d);
    m_selecao->addWidget(r);
    m_selecao->addWidget(d);
    return d;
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
    nomeEscolhido->setObjectName(u"lb_Nome"_s + nome.mid(nome.indexOf(u'_') + 1));
    nomeEscolhido->setMinimumWidth(180);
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
