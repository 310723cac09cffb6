/*
 * Edits the USUARIO rows: the name, the group (picked from GRUPO through a lookup), the login, the
 * master flag and the password. The password box is not tied to any field. mostraSenha empties it
 * whenever the row moves or the dataset state changes, and shows a placeholder when the row holds
 * a hash or a server account. validaGravacao turns typed text into SENHA_HASH on an embedded
 * database; on a server it instead stores the account name and keeps the typed password in
 * m_senhaNova. depoisDeGravar and apagaRegistro then change the server's users from the
 * m_senhaNova and m_contaAntiga that validaGravacao set for the same row.
 */
#include "access/frmcadusuario.h"

#include "access/senhas.h"
#include "app/acao.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "db/account.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/dataset.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace accesscontrol {

namespace {
app::RegistroJanela<FrmCadUsuario> registro(u"Cadastro_de_Usuarios"_s);
}

FrmCadUsuario::FrmCadUsuario(QWidget *pai) : app::FormCadastro(pai)
{
    setObjectName(u"FrmCadUsuario"_s);
    setWindowTitle(u"Manutenção de Usuários"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;

    Tb_Grupos = new db::Dataset(conexao, u"SELECT * FROM GRUPO ORDER BY DESCRICAO"_s, this);
    Tb_Grupos->setObjectName(u"Tb_Grupos"_s);
    Tb_Usuario = new db::Dataset(conexao, u"SELECT * FROM USUARIO ORDER BY NOME"_s, this);
    Tb_Usuario->setObjectName(u"Tb_Usuario"_s);
    // Adds nomegrupo, the DESCRICAO from Tb_Grupos whose CDGRUPO matches the user's, so that the
    // grid's GRUPO column shows a name instead of a code.
    Tb_Usuario->addLookupField(u"nomegrupo"_s, u"CDGRUPO"_s, Tb_Grupos, u"CDGRUPO"_s, u"DESCRICAO"_s);
    // the password is not listed
    Tb_Usuario->model()->setColumns({{u"NOME"_s, u"NOME"_s, 40},
                                     {u"NOMEGRUPO"_s, u"GRUPO"_s, 30},
                                     {u"LOGIN"_s, u"LOGIN"_s, 12},
                                     {u"MASTER"_s, u"MASTER"_s, 7}});

    EDIT_CODIGO = campoCodigo(Tb_Usuario, u"CDUSUARIO"_s);
    EDIT_NOME = campo(Tb_Usuario, u"EDIT_NOME"_s, u"NOME USUARIO"_s, u"NOME"_s);

    GroupBox_Acesso = new QGroupBox(u"ACESSO AO SISTEMA"_s, Painel_Dados);
    GroupBox_Acesso->setObjectName(u"GroupBox_Acesso"_s);
    auto *acesso = new QGridLayout(GroupBox_Acesso);
    // Each call adds one grid row: the label in column 0 with the field as its buddy, so the
    // label's mnemonic moves focus to the field, and the field in column 1 at the given minimum
    // width.
    auto linha = [&](const QString &rotulo, QWidget *campo, int largura) {
        const int n = acesso->rowCount();
        auto *l = new QLabel(rotulo, GroupBox_Acesso);
        l->setBuddy(campo);
        acesso->addWidget(l, n, 0, Qt::AlignRight | Qt::AlignVCenter);
        campo->setMinimumWidth(largura);
        acesso->addWidget(campo, n, 1, Qt::AlignLeft | Qt::AlignVCenter);
    };
    LKP_GRUPO = new app::ComboLookup(GroupBox_Acesso);
    LKP_GRUPO->setObjectName(u"LKP_GRUPO"_s);
    LKP_GRUPO->setLista(Tb_Grupos, u"CDGRUPO"_s, u"DESCRICAO"_s);
    LKP_GRUPO->setToolTip(u"DESCRIÇÃO"_s);
    linha(u"GRUPO"_s, LKP_GRUPO, 300);
    EDIT_LOGIN = new app::EditTexto(GroupBox_Acesso);
    EDIT_LOGIN->setObjectName(u"EDIT_LOGIN"_s);
    linha(u"LOGIN"_s, EDIT_LOGIN, 120);
    EDIT_SENHA = new app::EditTexto(GroupBox_Acesso);
    EDIT_SENHA->setObjectName(u"EDIT_SENHA"_s);
    EDIT_SENHA->setEchoMode(QLineEdit::Password);
    EDIT_SENHA->setStyleSheet(u"lineedit-password-character: 42"_s); // "*" for each character
    EDIT_SENHA->setToolTip(u"Usada somente quando o usuário for entrar no sistema"_s);
    EDIT_SENHA->setMaxLength(10); // as long as the login window takes
    linha(u"SENHA"_s, EDIT_SENHA, 120);
    CB_MASTER = new app::CaixaSN(u"MASTER"_s, GroupBox_Acesso);
    CB_MASTER->setObjectName(u"CB_MASTER"_s);
    // The master box has no label of its own, so it goes in column 1 of a new row under the other
    // fields.
    acesso->addWidget(CB_MASTER, acesso->rowCount(), 1);
    layoutDados()->addWidget(GroupBox_Acesso, layoutDados()->rowCount(), 0, 1, 3, Qt::AlignLeft);

    // EDIT_SENHA is deliberately not tied to a field here; its text reaches the row only through
    // validaGravacao.
    app::liga(LKP_GRUPO, Tb_Usuario, u"CDGRUPO"_s);
    app::liga(EDIT_LOGIN, Tb_Usuario, u"LOGIN"_s);
    app::liga(CB_MASTER, Tb_Usuario, u"MASTER"_s);

    opcoes.sqlMaximo = u"select max(CDUsuario) as MAXID from usuario"_s;
    opcoes.campoMaximo = u"MAXID"_s;
    opcoes.campoChave = u"CDUSUARIO"_s;
    opcoes.textoObrigatorios = u"(Nome, Grupo, Login, Senha)"_s;
    obrigatorio(EDIT_NOME);
    obrigatorio(LKP_GRUPO);
    obrigatorio(EDIT_LOGIN);
    // the password is required of a user who has none yet (validaGravacao)
    connect(Tb_Usuario, &db::Dataset::scrolled, this, [this] { mostraSenha(); });
    connect(Tb_Usuario, &db::Dataset::stateChanged, this, [this] { mostraSenha(); });
    primeiroCampo = EDIT_NOME;
    // the groups first: the list shows their names
    Tb_Grupos->open();
    abreTambem(Tb_Grupos);
    inicia(Tb_Usuario);
}

void FrmCadUsuario::novosValores()
{
    // A new user starts as not master; because CB_MASTER is tied to MASTER, its box shows
    // unchecked.
    Tb_Usuario->setValue(u"MASTER"_s, u"N"_s);
}

void FrmCadUsuario::mostraSenha()
{
    // On a closed or empty dataset no field is read, so the value stays invalid and the
    // placeholder is cleared. CONTA counts only on a server.
    const QVariant hash = Tb_Usuario->isActive() && !Tb_Usuario->isEmpty() ? Tb_Usuario->value(u"SENHA_HASH"_s)
                                                                           : QVariant();
    const QVariant conta = Tb_Usuario->isActive() && !Tb_Usuario->isEmpty() && noServidor()
                               ? Tb_Usuario->value(u"CONTA"_s)
                               : QVariant();
    // For example, a row with SENHA_HASH "x1" gives tem = true and shows "********", while a row
    // with an empty hash and no account shows nothing.
    const bool tem = (hash.isValid() && !hash.isNull() && !hash.toString().isEmpty())
                     || (conta.isValid() && !conta.isNull() && !conta.toString().isEmpty());
    EDIT_SENHA->clear();
    EDIT_SENHA->setPlaceholderText(tem ? u"********"_s : QString());
}

bool FrmCadUsuario::noServidor() const
{
    return !db::DatabaseAddress::parse(Tb_Usuario->connection()->databaseName()).embedded();
}

bool FrmCadUsuario::validaGravacao()
{
    const QString senha = EDIT_SENHA->text();
    const bool digitada = !senha.trimmed().isEmpty();
    const QVariant hash = Tb_Usuario->value(u"SENHA_HASH"_s);
    const QVariant conta = Tb_Usuario->value(u"CONTA"_s);
    // This is reset on every attempt, so a refused write cannot leave an earlier password for
    // depoisDeGravar to send.
    m_senhaNova.reset();
    // The account is read before the row's CONTA is overwritten, so depoisDeGravar can still drop
    // the old server user.
    m_contaAntiga = conta.isValid() && !conta.isNull() ? conta.toString() : QString();
    if (noServidor()) {
        // the server keeps the password: its user is made (or changed) once
        // the row is written, the login's new user with the password typed
        const QString nova = db::serverUserOf(EDIT_LOGIN->text());
        // A new user (no account yet) with an empty box is refused. An existing user whose login
        // maps to the same account may be saved without a password, because the server keeps it. A
        // changed login needs one, because the new server user is created with it.
        if (!digitada && nova != m_contaAntiga) {
            app::principal()->AvisaCampos(opcoes.textoObrigatorios);
            EDIT_NOME->setFocus();
            return false;
        }
        Tb_Usuario->setValue(u"CONTA"_s, nova);
        if (digitada) {
            m_senhaNova = senha;
            // a password a master gives someone else is changed at his next login
            const bool propria = Tb_Usuario->value(u"CDUSUARIO"_s).toInt() == app::UsuarioCodigo;
            Tb_Usuario->setValue(u"TROCA_SENHA"_s, propria ? QVariant() : QVariant(u"S"_s));
        }
        return true;
    }
    if (!digitada) {
        // an untouched box keeps the password the user has
        if (hash.isValid() && !hash.isNull() && !hash.toString().isEmpty())
            return true;
        app::principal()->AvisaCampos(opcoes.textoObrigatorios);
        EDIT_NOME->setFocus();
        return false;
    }
    // Emptiness was judged on the trimmed text, but the text is hashed untrimmed, so a box holding
    // only spaces counts as untouched.
    Tb_Usuario->setValue(u"SENHA_HASH"_s, hashSenha(senha));
    return true;
}

void FrmCadUsuario::depoisDeGravar()
{
    if (!noServidor())
        return;
    // at once on the server: the user, his password, his rights
    const QString conta = Tb_Usuario->value(u"CONTA"_s).toString();
    const bool master = Tb_Usuario->value(u"MASTER"_s).toString() == u"S"_s;
    db::Connection &conexao = *Tb_Usuario->connection();
    // The user is saved with his password and granted his rights before the old account is
    // dropped. A refusal is reported, but the written row stays as it is.
    executaNoServidor([&] {
        // When no password was typed, the server user keeps his own password and only his rights
        // are granted again, for example after the master flag changed.
        if (m_senhaNova)
            db::saveServerUser(conexao.databaseName(), conta, *m_senhaNova, master);
        db::grantProgramUser(conexao, conta, master);
        // a login changed: the old one opens nothing any more
        if (!m_contaAntiga.isEmpty() && m_contaAntiga != conta)
            db::dropServerUser(conexao.databaseName(), m_contaAntiga);
    });
    m_senhaNova.reset();
}

bool FrmCadUsuario::apagaRegistro()
{
    // The account is read before the base deletion, because afterwards the current row is another
    // one.
    const QVariant conta = Tb_Usuario->value(u"CONTA"_s);
    if (!app::FormCadastro::apagaRegistro())
        return false;
    // his access ends: the server no longer knows him
    if (noServidor() && conta.isValid() && !conta.isNull() && !conta.toString().isEmpty())
        executaNoServidor([&] { db::dropServerUser(Tb_Usuario->connection()->databaseName(), conta.toString()); });
    return true;
}

void FrmCadUsuario::executaNoServidor(const std::function<void()> &acao)
{
    // confereRegras returns a refusal only when the server turns the action down; its text is
    // appended to the message.
    if (const auto recusa = app::confereRegras(acao, app::FalhaDoBanco::Recusa))
        app::msg::erro(u"O usuário foi gravado no banco de dados, mas o servidor recusou a mudança:\n"_s
                       + recusa->texto());
}

} // namespace accesscontrol
