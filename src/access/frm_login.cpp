#include "access/frm_login.h"

#include "app/acao.h"
#include "app/campos.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "db/database.h"
#include "db/dataset.h"

#include <QAction>
#include <QGridLayout>
#include <QHash>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace accesscontrol {

namespace {

// The menu cut down to what a group may see: items with a row (MENU ->
// VISIVEL) are shown when VISIVEL is "S", or always for a master user;
// items without a row keep their visibility. Hiding an item that opens a
// submenu hides the submenu with it.
void aplicaVisibilidade(app::FrmPrincipal &principal, const QHash<QString, QString> &acessos, bool master)
{
    // percorreMenu leaves the separators out: they are never looked up
    for (const app::FrmPrincipal::Item &item : principal.percorreMenu()) {
        const auto linha = acessos.constFind(item.nome);
        if (linha == acessos.constEnd() || !item.acao)
            continue; // no row: as designed
        item.acao->setVisible(master || linha.value() == u"S"_s);
    }
}

// Runs what needs no transaction of the window's (the login's own
// actions) and shows a refusal of the database; true when it went through.
bool executa(const std::function<void()> &acao)
{
    const std::optional<app::Recusa> recusa = app::confereRegras(acao, app::FalhaDoBanco::Recusa);
    if (recusa)
        app::mostraRecusa(*recusa);
    return !recusa;
}

QString segundos(int n)
{
    return n == 1 ? u"1 segundo"_s : u"%1 segundos"_s.arg(n);
}

} // namespace

Frm_Login::Frm_Login(app::FrmPrincipal &principal) : app::Dialogo(&principal), m_principal(principal)
{
    setObjectName(u"Frm_Login"_s);
    setWindowTitle(u"Controle de Acesso"_s);
    // a small tool window with only a close box
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *g = new QGridLayout(this);
    auto *titulo = new QLabel(u"Zuzoro da Revuzovod"_s, this);
    QFont f = titulo->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    titulo->setFont(f);
    titulo->setAlignment(Qt::AlignCenter);
    g->addWidget(titulo, 0, 0, 1, 4);
    auto *figura = new QLabel(this);
    figura->setObjectName(u"Image1"_s);
    figura->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(48, 48));
    g->addWidget(figura, 1, 0, 2, 1);
    g->addWidget(new QLabel(u"Login"_s, this), 1, 1);
    E_Usuario = new app::EditTexto(this);
    E_Usuario->setObjectName(u"E_Usuario"_s);
    E_Usuario->setMaxLength(10);
    g->addWidget(E_Usuario, 1, 2);
    g->addWidget(new QLabel(u"Senha"_s, this), 2, 1);
    E_Senha = new app::EditTexto(this);
    E_Senha->setObjectName(u"E_Senha"_s);
    E_Senha->setEchoMode(QLineEdit::Password);
    E_Senha->setStyleSheet(u"lineedit-password-character: 42"_s); // "*" for each character
    E_Senha->setMaxLength(10);
    g->addWidget(E_Senha, 2, 2);
    Image3 = new QToolButton(this);
    Image3->setObjectName(u"Image3"_s);
    Image3->setText(u"OK"_s);
    Image3->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Image3->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Image3->setAutoRaise(true);
    Image3->setFocusPolicy(Qt::NoFocus);
    g->addWidget(Image3, 1, 3, 2, 1);
    app::conecta(Image3, &QToolButton::clicked, this, [this] { Image3Click(); });
    // leaving without logging in, as the close box does
    Bt_Cancelar = new QPushButton(u"Cancelar"_s, this);
    Bt_Cancelar->setObjectName(u"Bt_Cancelar"_s);
    Bt_Cancelar->setFocusPolicy(Qt::NoFocus);
    Bt_Cancelar->setAutoDefault(false);
    g->addWidget(Bt_Cancelar, 4, 2, 1, 2, Qt::AlignRight);
    L_Espera = new QLabel(this);
    L_Espera->setObjectName(u"L_Espera"_s);
    L_Espera->setWordWrap(true);
    L_Espera->setVisible(false);
    g->addWidget(L_Espera, 3, 0, 1, 4);
    // the count down follows a deadline, not the ticks: a tick may come a
    // little early, and the next try must not come before the database
    // allows it
    m_relogio = new QTimer(this);
    m_relogio->setTimerType(Qt::PreciseTimer);
    m_relogio->setInterval(200);
    connect(m_relogio, &QTimer::timeout, this, [this] { contaEspera(); });
    connect(Bt_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // wide enough for the whole title in the frame (its buttons beside it)
    setMinimumWidth(std::max(sizeHint().width(), fontMetrics().horizontalAdvance(windowTitle()) * 3 / 2 + 160));

    // the access rows of the admitted user's group
    T_Acesso = new db::Dataset(principal.DB_Corvena, u"SELECT * FROM CONFIGACESSO WHERE CDGRUPO = :CDGRUPO"_s, this);
    T_Acesso->setObjectName(u"T_Acesso"_s);
    FormCreate();
}

Frm_Login::~Frm_Login() = default;

void Frm_Login::showEvent(QShowEvent *evento)
{
    app::Dialogo::showEvent(evento);
    // in the middle of the screen: the main window is not shown yet
    if (const QScreen *tela = screen())
        move(tela->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void Frm_Login::FormCreate()
{
    m_tentou = false;
    m_principal.Tag = 1;
    E_Usuario->setFocus();
}

bool Frm_Login::FormKeyDown(QKeyEvent *evento)
{
    if (evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter)
        return false;
    // Enter moves on; in the password box it also confirms
    const bool naSenha = focusWidget() == E_Senha;
    app::proximoCampo(this);
    if (naSenha)
        Image3Click();
    return true;
}

void Frm_Login::Image3Click()
{
    if (m_fechado || m_espera > 0)
        return;
    m_tentou = true;
    const QString login = E_Usuario->text();
    const QString senha = E_Senha->text();
    std::optional<Entrada> entrada;
    // the try is counted whatever comes of it (its own transactions)
    if (!executa([&] { entrada = entra(*m_principal.DB_Corvena, login, senha); }))
        return;
    m_entrada = entrada;
    switch (entrada->situacao) {
    case Entrada::Situacao::SenhaIncorreta:
        // an unknown login and a wrong password are told alike
        app::msg::informacao(u"Login ou senha incorretos !!!"_s, this);
        if (entrada->segundos > 0)
            aguarda(entrada->segundos);
        return;
    case Entrada::Situacao::Aguarde:
        app::msg::informacao(u"Foram feitas %1 tentativas seguidas para este login.\n"
                             "Aguarde %2 e tente de novo."_s.arg(entrada->erros).arg(segundos(entrada->segundos)),
                             this);
        aguarda(entrada->segundos);
        return;
    case Entrada::Situacao::Admitido:
        break;
    }
    const Sessao &sessao = *entrada->sessao;
    if (sessao.trocaSenha && !escolheSenhaNova(sessao))
        return;
    app::UsuarioMaster = sessao.master;
    app::UsuarioCodigo = sessao.cdUsuario;
    app::UsuarioLogin = sessao.login;
    m_principal.Tag = 0;
    close();
}

bool Frm_Login::escolheSenhaNova(const Sessao &sessao)
{
    for (;;) {
        bool ok = false;
        const QString nova = QInputDialog::getText(this, u"Senha nova"_s,
                                                   u"Sua senha é provisória. Escolha uma senha nova:"_s,
                                                   QLineEdit::Password, QString(), &ok)
                                 .toUpper();
        if (!ok)
            return false;
        const QString repetida = QInputDialog::getText(this, u"Senha nova"_s, u"Digite a senha nova outra vez:"_s,
                                                       QLineEdit::Password, QString(), &ok)
                                     .toUpper();
        if (!ok)
            return false;
        if (nova.trimmed().isEmpty() || nova.size() > E_Senha->maxLength()) {
            app::msg::informacao(u"A senha deve ter de 1 a %1 caracteres."_s.arg(E_Senha->maxLength()), this);
            continue;
        }
        if (nova != repetida) {
            app::msg::informacao(u"As duas senhas digitadas não são iguais."_s, this);
            continue;
        }
        if (executa([&] { trocaSenhaPropria(*m_principal.DB_Corvena, sessao, nova); }))
            return true;
    }
}

void Frm_Login::aguarda(int segundos)
{
    m_fimDaEspera = QDeadlineTimer(std::chrono::seconds(segundos), Qt::PreciseTimer);
    m_espera = segundos;
    Image3->setEnabled(false);
    L_Espera->setVisible(true);
    contaEspera();
    m_relogio->start();
}

void Frm_Login::contaEspera()
{
    const qint64 falta = m_fimDaEspera.remainingTime();
    m_espera = falta <= 0 ? 0 : static_cast<int>((falta + 999) / 1000);
    if (m_espera <= 0) {
        m_relogio->stop();
        L_Espera->setVisible(false);
        L_Espera->clear();
        Image3->setEnabled(true);
        return;
    }
    L_Espera->setText(u"Senhas incorretas demais: aguarde %1 para tentar de novo."_s.arg(segundos(m_espera)));
}

bool Frm_Login::FormClose()
{
    if (m_fechado)
        return true;
    m_fechado = true;
    m_relogio->stop();
    // the rows of the admitted user's group (a user without a group has none)
    if (m_principal.Tag == 0 && m_entrada && m_entrada->admitido() && m_entrada->sessao->cdGrupo) {
        T_Acesso->setParam(u"CDGRUPO"_s, *m_entrada->sessao->cdGrupo);
        T_Acesso->open();
        if (!T_Acesso->isEmpty())
            aplicaAcesso();
    }
    T_Acesso->close();
    return true;
}

void Frm_Login::aplicaAcesso()
{
    QHash<QString, QString> acessos;
    for (int i = 0; i < T_Acesso->recordCount(); ++i) {
        const QVariant menu = T_Acesso->value(i, u"MENU"_s);
        if (menu.isValid() && !menu.isNull())
            acessos.insert(menu.toString(), T_Acesso->value(i, u"VISIVEL"_s).toString());
    }
    aplicaVisibilidade(m_principal, acessos, m_entrada->sessao->master == u"S"_s);
}

void executaLogin(app::FrmPrincipal &principal)
{
    Frm_Login login(principal);
    login.exec();
}

} // namespace accesscontrol
