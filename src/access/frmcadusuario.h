#pragma once

#include "app/formcadastro.h"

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

private:
    // The box emptied for the current row, showing whether it has a password.
    void mostraSenha();
};

} // namespace accesscontrol
