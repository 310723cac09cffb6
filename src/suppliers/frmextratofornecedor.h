#pragma once

#include "app/janelaconsulta.h"
#include "suppliers/extrato.h"

#include <QDate>

#include <functional>
#include <optional>
#include <utility>

class QAction;
class QLabel;

namespace app {
class GradeDados;
}

namespace db {
class Dataset;
}

namespace suppliers {

class ModeloExtrato;

// "Extrato do Fornecedor": one supplier's deliveries, purchases, vouchers
// and payment sheets over a period, with the balance he is owed at the
// start, after each row and at the end, and the totals of each month;
// printed as a page report (and from its preview to PDF), and out to a
// spreadsheet from the list's context menu. It opens from the menu, from
// the supplier registry's list (context menu and F9) and from a line of
// the payment sheet, already showing that supplier.
class FrmExtratoFornecedor : public app::JanelaRelatorio
{
    Q_OBJECT

public:
    explicit FrmExtratoFornecedor(QWidget *pai = nullptr);

    db::Dataset *Tb_Fornecedor = nullptr; // every supplier, inactive ones too
    app::CampoEscolha *LKP_Fornecedor = nullptr;
    app::GradeDados *Grid_Extrato = nullptr;
    QLabel *lb_SaldoAnterior = nullptr;
    QLabel *lb_Creditos = nullptr;
    QLabel *lb_Debitos = nullptr;
    QLabel *lb_SaldoFinal = nullptr;

    void LocalizarClick() override;
    void ImprimirClick() override;

    // The statement last found; nothing before a search.
    const std::optional<Extrato> &extrato() const { return m_extrato; }

    // Opens the window (or brings it forward) on the supplier and period
    // and shows the statement; nothing when the user may not use it.
    static FrmExtratoFornecedor *abre(int fornecedor, const QDate &inicio, const QDate &fim);
    // The year up to the day: what the registry's list opens.
    static std::pair<QDate, QDate> periodoPadrao(const QDate &hoje = QDate::currentDate());
    // Whether the user's menu offers the statement.
    static bool liberado();

    static QString textoEscolhaFornecedor();

private:
    void mostraTotais();
    // No statement shown: after criteria the search refused.
    void limpa();

    ModeloExtrato *m_modelo = nullptr;
    std::optional<Extrato> m_extrato;
};

// The item "Extrato do Fornecedor" of a list's context menu (objectName
// "Extrato_do_Fornecedor"): opens the statement of the supplier
// (CD_FORNECEDOR) of the current row of `linhas`, over the period given;
// nothing on an empty list. Shown only to users whose menu offers the
// statement.
QAction *ofereceExtrato(QWidget *lista, const db::Dataset *linhas, std::function<std::pair<QDate, QDate>()> periodo);

} // namespace suppliers
