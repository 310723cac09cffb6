#pragma once

#include "app/janelaconsulta.h"
#include "cashbook/relcontas.h"

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace app {
class EditData;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace cashbook {

// "Impressão de Contas": the entries of one account number over a period
// with their credit, debit and difference totals ("Contas por Movimento"),
// and the total per marked account over a period with the grand total
// ("Despesa Geral"); each prints as a page report.
class FrmrelCaixaGeral : public app::JanelaConsulta
{
    Q_OBJECT

public:
    explicit FrmrelCaixaGeral(QWidget *pai = nullptr);

    db::Dataset *tb_conta = nullptr;         // the accounts of "CONTA"
    db::Dataset *Tb_movimento = nullptr;     // the entries found
    db::Dataset *tb_contaconsulta = nullptr; // the general expense's accounts

    QTabWidget *PageControl = nullptr;
    QWidget *TabSheet_Consulta = nullptr;    // "Contas por Movimento"
    QWidget *TabSheet_despesa = nullptr;     // "Despesa Geral"

    // the account, typed or chosen by its name
    QComboBox *EDIT_CONTA = nullptr;
    app::EditData *edit_INICIAL = nullptr;
    app::EditData *EDIT_FINAL = nullptr;
    QPushButton *bt_buscar = nullptr;
    QPushButton *Imprimir = nullptr;
    QPushButton *bt_sair = nullptr;
    app::GradeDados *grid_MOVIMENTO = nullptr;
    QLabel *lb_totcredito = nullptr;
    QLabel *lb_totdebitos = nullptr;
    QLabel *lb_totdif = nullptr;

    app::EditData *edit_datainicial = nullptr;
    app::EditData *edit_datafinal = nullptr;
    QPushButton *localizarconsulta = nullptr;
    QPushButton *imprimirconsulta = nullptr;
    QPushButton *sair2 = nullptr;
    app::GradeDados *wwDBGrid1 = nullptr;
    QLabel *lb_totalgeral = nullptr;

    void bt_buscarClick();
    void ImprimirClick() override;
    void localizarconsultaClick();
    void imprimirconsultaClick();
    void TabSheet_despesaShow();

protected:
    bool FormClose() override;

private:
    // The row of tb_conta the account box names, -1 when none.
    int contaEscolhida() const;

    std::optional<MovimentoConta> m_movimento;
    QString m_nomeConta; // of the last search
    std::optional<DespesaGeral> m_despesa;
};

} // namespace cashbook
