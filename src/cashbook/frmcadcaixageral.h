#pragma once

#include "app/gradelancamento.h"
#include "app/janela.h"
#include "cashbook/lancamentos.h"

#include <QDate>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace app {
class EditData;
} // namespace app

namespace db {
class Dataset;
}

namespace cashbook {

// The general cash book, one day at a time: the day's credits and debits
// typed into two lists, their totals, and the recent days with their
// balances. Every entry is written (lancamentos.h) as soon as its row is
// recorded; the database keeps the days' totals and balances (SALDOCAIXA),
// which the window reads back after each write.
class FrmCadCaixaGeral : public app::Janela
{
    Q_OBJECT

public:
    explicit FrmCadCaixaGeral(QWidget *pai = nullptr);

    // --- datasets -----------------------------------------------------------
    db::Dataset *Tb_credito = nullptr;     // the day's credits
    db::Dataset *Tb_debito = nullptr;      // the day's debits
    db::Dataset *Tb_conta = nullptr;       // the accounts
    db::Dataset *Tb_saldocaixa = nullptr;  // the recent days

    // --- components ---------------------------------------------------------
    QTabWidget *PageControl = nullptr;
    QWidget *TabSheet_Manutencao = nullptr; // "Manutenção de Caixa"
    QWidget *TabSheet_Saldo = nullptr;      // "Saldo do Caixa"
    app::EditData *EDIT_DATACAIXA = nullptr;
    QLabel *lb_titulo = nullptr;
    QPushButton *bt_localizar = nullptr;
    QPushButton *Imprimir = nullptr;
    QPushButton *bt_sair = nullptr;
    QGroupBox *Painel_Credito = nullptr;
    QGroupBox *Painel_Debito = nullptr;
    app::GradeLancamento *Grid_Credito = nullptr;
    app::GradeLancamento *Grid_Debito = nullptr;
    QLabel *lb_totcredito = nullptr;
    QLabel *lb_totdebito = nullptr;
    QAction *Deletar_Credito = nullptr;    // "Deletar Este Registro" of each list
    QAction *Deletar_Debito = nullptr;
    app::GradeDados *Grid_Saldo = nullptr;

    // The day the entry lists show (new entries are stored on it).
    QDate dia() const { return m_dia; }
    // Shows another day, as a double-click on the recent days does.
    void mostraDia(const QDate &dia);

    // --- handlers -----------------------------------------------------------
    void LocalizarClick();
    void ImprimirClick();
    void SairClick();
    void Deletar_CreditoClick();
    void Deletar_DebitoClick();
    void Grid_SaldoDblClick();
    bool PageControlChanging(int deAba, int paraAba);

protected:
    bool FormClose() override;

private:
    // The typed columns and the rules of an entry list.
    void configuraLista(app::GradeLancamento *grade, Natureza natureza);
    // The day's lists, totals, title and panels.
    void abreDia(const QDate &dia);
    void mostraTotais();
    // The recent days read again, on the day shown.
    void atualizaDias();
    // Writes the entry of a recorded row; false when it was not stored (no
    // value, or refused by the database: the warning is shown).
    bool grava(db::Dataset &linha, Natureza natureza);
    bool escolheConta(db::Dataset &linha);
    void apaga(app::GradeLancamento *grade, const QString &vazio);
    void mostraAba(QWidget *aba);

    QDate m_dia;
    QDate m_desde;                 // the recent days start here
    bool m_localizando = false;
    bool m_fechando = false;
    bool m_trocandoAba = false;
    int m_aba = 0;
};

} // namespace cashbook
