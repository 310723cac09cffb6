#pragma once

#include "app/formcadastro.h"

class QGroupBox;

namespace app {
class EditDecimal;
class EditMascara;
class EditTexto;
} // namespace app

namespace db {
class Dataset;
}

namespace sales {

// The customers: name, address, documents, who may buy on the account,
// the credit term and the balance they owe (kept by sales and receipts,
// shown here only).
class FrmCadCliente : public app::FormCadastro
{
    Q_OBJECT

public:
    explicit FrmCadCliente(QWidget *pai = nullptr);

    db::Dataset *Tb_Cliente = nullptr;

    app::EditTexto *EDIT_CODIGO = nullptr;
    app::EditTexto *EDIT_NOME = nullptr;
    app::EditTexto *EDIT_FAZENDA = nullptr;
    app::EditTexto *EDIT_ENDERECO = nullptr;
    app::EditTexto *EDIT_BAIRRO = nullptr;
    app::EditTexto *EDIT_PONTOREFERENCIA = nullptr;
    app::EditTexto *EDIT_CIDADE = nullptr;
    app::EditTexto *EDIT_UF = nullptr;
    app::EditMascara *EDIT_CEP = nullptr;
    app::EditMascara *EDIT_CPFCGC = nullptr;
    app::EditTexto *EDIT_RG = nullptr;
    app::EditMascara *EDIT_TELEFONE = nullptr;
    app::EditTexto *EDIT_AUTORIZACAO = nullptr;
    QGroupBox *GB_Prazo = nullptr;
    app::EditTexto *EDIT_PRAZO = nullptr;
    QGroupBox *GB_Debito = nullptr;
    app::EditDecimal *EDIT_DEBITO = nullptr;

    bool FormKeyDown(QKeyEvent *evento) override;

protected:
    void novosValores() override;
    bool validaGravacao() override;
    bool verificaExclusao() override;
    // The customer, its special prices and its checks, in one action.
    bool apagaRegistro() override;
};

} // namespace sales
