#pragma once

#include "app/formcadastro.h"

#include <functional>
#include <optional>

class QGroupBox;

namespace app {
class CaixaSN;
class ComboLookup;
class EditTexto;
} // namespace app

namespace db {
class Dataset;
}

namespace accesscontrol {

// The users who may log in: name, group, login, password and master flag.
// On a server each is a user of the server too (see sessao.h), made,
// changed and removed there as soon as the row is written, his password
// kept by the server alone.
// The password is kept as its hash: the box never shows it (it stays empty,
// "********" greyed when the user has one); what is typed into it becomes
// the new hash when the row is recorded, and an untouched box keeps the
// password as it was.
class FrmCadUsuario : public app::FormCadastro
{
    Q_OBJECT

public:
    explicit FrmCadUsuario(QWidget *pai = nullptr);

    db::Dataset *Tb_Usuario = nullptr;
    db::Dataset *Tb_Grupos = nullptr;
    app::EditTexto *EDIT_CODIGO = nullptr;
    app::EditTexto *EDIT_NOME = nullptr;
    QGroupBox *GroupBox_Acesso = nullptr;
    app::ComboLookup *LKP_GRUPO = nullptr;
    app::EditTexto *EDIT_LOGIN = nullptr;
    app::EditTexto *EDIT_SENHA = nullptr;
    app::CaixaSN *CB_MASTER = nullptr;

protected:
    void novosValores() override;
    bool validaGravacao() override;
    void depoisDeGravar() override;
    bool apagaRegistro() override;

private:
    // A database on a server: its users are the server's too.
    bool noServidor() const;
    // Runs a change of the server's users; says so when it is refused.
    void executaNoServidor(const std::function<void()> &acao);
    std::optional<QString> m_senhaNova; // typed for the row being written
    QString m_contaAntiga;              // the server user the row had
    // The box emptied for the current row, showing whether it has a password.
    void mostraSenha();
};

} // namespace accesscontrol
