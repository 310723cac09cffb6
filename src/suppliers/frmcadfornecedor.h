#pragma once

#include "app/formcadastro.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;

namespace app {
class CaixaSN;
class EditData;
class EditDecimal;
class EditMascara;
class EditTexto;
} // namespace app

namespace db {
class Dataset;
class Transaction;
} // namespace db

namespace suppliers {

// The milk producers (and other suppliers) the dairy buys from and pays
// through the payment sheets. Only active suppliers are listed; a supplier
// with any history is deactivated instead of deleted.
class FrmCadFornecedor : public app::FormCadastro
{
    Q_OBJECT

public:
    explicit FrmCadFornecedor(QWidget *pai = nullptr);

    db::Dataset *Tb_Fornecedor = nullptr;

    app::EditTexto *EDIT_CODIGO = nullptr;
    app::EditTexto *EDIT_NOME = nullptr;
    app::EditTexto *EDIT_FAZENDA = nullptr;
    QGroupBox *GB_Dados = nullptr;
    app::EditMascara *EDIT_CPF = nullptr;
    app::EditTexto *EDIT_RG = nullptr;
    app::EditTexto *EDIT_ENDERECO = nullptr;
    app::EditTexto *EDIT_CIDADE = nullptr;
    app::EditMascara *EDIT_TELEFONE = nullptr;
    app::EditTexto *EDIT_CONTATO = nullptr;
    app::EditData *EDIT_DTCADASTRO = nullptr;
    app::CaixaSN *CB_ATIVO = nullptr;
    QGroupBox *GB_Bancarios = nullptr;
    app::EditTexto *EDIT_BANCO = nullptr;  // the COMPE code
    QLabel *lb_NomeBanco = nullptr;        // the bank's name, found as the code is typed
    app::EditTexto *EDIT_AG = nullptr;
    app::EditTexto *EDIT_AGDV = nullptr;
    app::EditTexto *EDIT_CONTA = nullptr;
    app::EditTexto *EDIT_CONTADV = nullptr;
    QComboBox *EDIT_TIPOCONTA = nullptr;
    app::EditMascara *EDIT_TITULAR = nullptr; // CPF or CNPJ of the account's holder
    QComboBox *EDIT_TIPOPIX = nullptr;
    app::EditTexto *EDIT_CHAVEPIX = nullptr;
    QGroupBox *GB_Preco = nullptr;
    app::EditDecimal *EDIT_PRECO = nullptr;
    QGroupBox *GB_Debito = nullptr;
    app::EditDecimal *EDIT_TOTALDEBITO = nullptr;
    QAction *Extrato_do_Fornecedor = nullptr; // the list's context menu, and F9

    // Refused with a debit; a supplier with history is deactivated.
    void DeletarClick() override;
    bool FormKeyDown(QKeyEvent *evento) override;

    // Deliveries, purchases, vouchers or payment-sheet lines of the
    // supplier: a supplier with any of them is never deleted.
    static bool temHistorico(db::Transaction &tx, int cdFornecedor);

protected:
    void novosValores() override;
    void montaDadosBancarios();
    bool validaGravacao() override;
    void depoisDeGravar() override;
    bool verificaExclusao() override;
};

} // namespace suppliers
