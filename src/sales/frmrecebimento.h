#pragma once

#include "app/janela.h"
#include "sales/recebimentos.h"

#include <QDate>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace app {
class CampoEscolha;
class ComboLookup;
class EditData;
class EditDecimal;
class EditTexto;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace sales {

// "Recebimento": the open notes of the customers, received one at a time
// ("Pagar esta Nota") or all notes of one customer together ("FILTRAR UM
// CLIENTE"), booked on a cash day ("DATA CAIXA", the open day unless
// another is chosen); the second tab lists the day's receipts and reverses
// one. Without an open cash day the window refuses to open.
class FrmRecebimento : public app::Janela
{
    Q_OBJECT

public:
    explicit FrmRecebimento(QWidget *pai = nullptr);

    db::Dataset *Q_Clientes = nullptr;
    db::Dataset *Q_Notas = nullptr;       // the open notes
    db::Dataset *Q_Formas = nullptr;      // the methods a receipt may use
    db::Dataset *Q_Pagamentos = nullptr;  // the day's receipts
    db::Dataset *Q_Itens = nullptr;       // the notes of the selected receipt

    app::EditData *EDIT_DATACAIXA = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *TabSheet_Recebimento = nullptr;
    QWidget *TabSheet_Manutencao = nullptr;
    // first tab
    QGroupBox *GroupBox_Busca = nullptr;
    app::EditTexto *EDIT_PEDIDO = nullptr;          // "Nº PEDIDO"
    QGroupBox *GroupBox_Filtro = nullptr;
    QRadioButton *RB_TodosClientes = nullptr;
    QRadioButton *RB_FiltrarCliente = nullptr;
    app::CampoEscolha *LKP_CLIENTE = nullptr;
    QLabel *lb_NomeCliente = nullptr;
    app::GradeDados *Grid_Notas = nullptr;
    QAction *Pagar_esta_Nota = nullptr;
    QGroupBox *Painel_Pagamento = nullptr;          // "TOTAL A PAGAR"
    app::ComboLookup *LKP_FORMA = nullptr;          // "FORMA PAGAMENTO"
    app::EditDecimal *EDIT_TOTAL = nullptr;         // "TOTAL A PAGAR"
    app::EditDecimal *EDIT_VALOR = nullptr;         // "VALOR PAGAMENTO"
    app::EditDecimal *EDIT_DESCONTO = nullptr;      // "VALOR DESCONTO"
    QWidget *Painel_Cheque = nullptr;
    app::EditDecimal *EDIT_CHEQUE = nullptr;        // "VALOR CHEQUE"
    QWidget *Painel_Dinheiro = nullptr;
    app::EditDecimal *EDIT_DINHEIRO = nullptr;      // "VALOR DINHEIRO"
    app::EditTexto *EDIT_OBS = nullptr;
    QPushButton *CANCELAR = nullptr;
    QPushButton *PAGAR = nullptr;
    // second tab
    app::GradeDados *Grid_Pagamentos = nullptr;
    QAction *Estornar_este_recebimento = nullptr;
    QLabel *lb_TotalPagamento = nullptr;
    app::GradeDados *Grid_Itens = nullptr;

    // The cash day receipts are booked on.
    QDate diaDoCaixa() const { return m_dia; }
    bool pagando() const;

    void Pagar_esta_NotaClick();
    void PAGARClick();
    void CANCELARClick();
    void Estornar_este_recebimentoClick();
    void EDIT_DATACAIXAChange();
    void LKP_CLIENTEChange();
    void LKP_FORMAChange();
    bool PageControlChanging(int deAba, int paraAba);

    bool FormKeyDown(QKeyEvent *evento) override;

protected:
    bool FormClose() override;

private:
    void montaRecebimento(QWidget *aba);
    void montaManutencao(QWidget *aba);
    // The customers, open notes and methods, and the day's receipts.
    void leDados();
    void leRecebimentosDoDia();
    void iniciaRecebimento(Recebimento::Modo modo, const db::Decimal &total);
    void filtraCliente(bool filtra);
    void ajustaAcoes();
    QWidget *campoDaRecusa(const QString &campo) const;

    QDate m_dia;
    Recebimento::Modo m_modo = Recebimento::Modo::Nota;
    int m_pedido = 0;
    int m_cliente = 0;
};

// The menu's rule: a window whose day choice failed (Tag set) is closed by
// the next click instead of being brought forward.
bool fechaRecebimentoMarcado(bool aberta);

} // namespace sales
