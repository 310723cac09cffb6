#pragma once

#include "app/janela.h"
#include "cheques/lancamento.h"

#include <QDate>
#include <QList>

class QAction;
class QLabel;
class QPushButton;

namespace app {
class ComboLookup;
class EditData;
class EditDecimal;
class EditTexto;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace cheques {

// What a sale, a late sale or a receipt hands over for the cheque part of
// a payment.
struct PagamentoCheque
{
    int pagamento = 0;        // the payment's CD_PAGAMENTO
    int cliente = 0;          // its customer (CD_CLIENTE); 0: none
    QString nomeCliente;      // proposed as bearer and issuer
    db::Decimal valor{0, 2};  // the cheque part, proposed for the first cheque
    QDate data;               // the payment's day, proposed as received and due date
};

// Takes the cheques of a payment: the cheque dialog, shown modally for
// the payment (mode 1), returns once the user has closed it, the cheques
// recorded in it written with the payment's code (or, when the user
// closed it without any, nothing written). Call it after the payment's own
// transaction has committed and with none open: the cheques are written
// in a transaction of their own when the dialog closes, and nothing is
// returned.
//
// The values are also left in app::ChequePagamento, ChequeCliente,
// ChequeValor and ChequeData. When the dialog is open already from the
// menu, it is closed first exactly as its own closing closes it (the
// cheques recorded in it written without payment) and the payment's
// cheques are taken in a fresh dialog; when that closing is refused (a
// cheque it cannot record, a write the database refuses), the user has
// been told why, that dialog stays open with its cheques, and the
// payment's cheques are taken in a separate dialog all the same.
void lancaChequesDoPagamento(const PagamentoCheque &pagamento);

// The menu's rule for "Lançar Cheque": a dialog opened from the menu is a
// free entry, tied to no payment, so the values handed to it start afresh
// (payment, customer and amount 0, today); an open dialog is only brought
// to the front and keeps what it shows.
bool chequeAvulso(bool aberta);

// "LANÇAMENTO DE CHEQUES": the cheques received, entered one at a time in
// the fields and recorded with GRAVAR into the list, and written together
// when the dialog closes.
class FrmCadCheque : public app::Janela
{
    Q_OBJECT

public:
    enum class Modo {
        Avulso = 0,     // from the menu: the cheques belong to no payment
        Pagamento = 1,  // for a payment: they carry its code
        Duplicado = 2,  // a duplicate was reported: closing drops the cheque in the fields
    };

    // Copies the values handed over (app::ChequePagamento and the others)
    // and starts the first cheque.
    explicit FrmCadCheque(QWidget *pai = nullptr, Modo modo = Modo::Avulso);

    Modo modo() const { return m_modo; }

    db::Dataset *Tb_Clientes = nullptr;  // the customer pick list
    db::Dataset *Tb_Cheque = nullptr;    // the payment's cheques and those recorded here
    app::EditTexto *EDIT_PORTADOR = nullptr;
    app::ComboLookup *LKP_CLIENTE = nullptr;
    app::EditData *EDIT_RECEBIMENTO = nullptr;
    app::EditData *EDIT_VENCIMENTO = nullptr;
    app::EditTexto *EDIT_EMITENTE = nullptr;
    app::EditTexto *EDIT_BANCO = nullptr;
    app::EditTexto *EDIT_NUMCHEQUE = nullptr;
    app::EditTexto *EDIT_CONTA = nullptr;
    app::EditDecimal *EDIT_VALOR = nullptr;
    app::EditTexto *EDIT_OBS = nullptr;
    QPushButton *GRAVAR = nullptr;
    QPushButton *INSERIR = nullptr;
    QPushButton *SAIR = nullptr;
    app::GradeDados *Grid_Cheques = nullptr;
    QAction *APAGAR_ESTE_CHEQUE = nullptr;
    QLabel *lb_Total = nullptr;

    void GRAVARClick();
    void INSERIRClick();
    void SAIRClick();
    void APAGAR_ESTE_CHEQUEClick();

protected:
    bool FormClose() override;

private:
    friend void lancaChequesDoPagamento(const PagamentoCheque &pagamento);

    // GRAVAR: false, with its message shown, when the cheque in the fields
    // may not be recorded.
    bool grava();
    // The fields hold a cheque being entered (GRAVAR) or the one recorded
    // last (INSERIR).
    void setEntrando(bool entrando);
    void calculaTotal();
    void LKP_CLIENTEChange();
    void EDIT_PORTADORExit();
    // The cheques recorded here, with the dialog's payment.
    QVector<Cheque> recordados() const;
    // Shown as a modal window until closed (and freed).
    void executaModal();

    Modo m_modo;
    bool m_porPagamento;           // opened for a payment: its code goes into the cheques
    int m_pagamento = 0;
    int m_cliente = 0;
    db::Decimal m_valor{0, 2};
    QDate m_data;
    bool m_entrando = false;
    int m_provisoria = 0;          // keys of the cheques recorded here: -1, -2, ...
    QList<int> m_apagados;         // stored cheques deleted here
};

} // namespace cheques
