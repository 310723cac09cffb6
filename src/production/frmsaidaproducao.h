#pragma once

#include "app/formcadastro.h"
#include "db/decimal.h"
#include "production/producao.h"

#include <QHash>

class QAction;
class QLabel;
class QPushButton;

namespace app {
class ComboLookup;
class EditData;
class GradeLancamento;
} // namespace app

namespace db {
class Dataset;
}

namespace production {

// The day's production runs: for each run (a product type made on a date)
// the inputs taken out of stock for it, typed as output lines of three
// categories ("P" primary and "S" secondary inputs, "R" returned goods
// reused), and, through "Itens Produzidos", the products it yielded. A run
// is written with its lines and items as one action; the database moves
// the stock. While a run is being typed the window checks each line against
// what is available, counting the lines typed so far; the save checks again
// against the stock as it is then.
class FrmSaidaProducao : public app::FormCadastro
{
    Q_OBJECT

public:
    explicit FrmSaidaProducao(QWidget *pai = nullptr);

    // --- datasets -----------------------------------------------------------
    db::Dataset *Tb_Producao = nullptr; // the runs of the date (packing runs left out)
    db::Dataset *Tb_Saida = nullptr;    // the current run's output lines
    db::Dataset *Tb_Itens = nullptr;    // the current run's produced items
    db::Dataset *Tb_Produto = nullptr;  // every product: names, units, the stock the window counts on
    db::Dataset *Tb_Tipo = nullptr;     // the product types

    // --- components ---------------------------------------------------------
    app::EditData *Edit_Data = nullptr;  // "Data Produção" of the list
    QPushButton *Imprimir = nullptr;
    QAction *Lancar_Produtos = nullptr;  // "Lancar  produtos no Estoque"
    app::ComboLookup *LKP_Tipo = nullptr; // "PRODUTO A SER FABRICADO"
    app::EditData *EDIT_DATAPRODUCAO = nullptr;
    QPushButton *Bt_InserirSaida = nullptr; // "Inserir" of the lines
    QLabel *lb_Titulo = nullptr;
    app::GradeLancamento *Grid_Saida = nullptr;
    QAction *Apagar_Saida = nullptr;     // "Apagar esta Saida de Produção"
    QLabel *lb_TotalPrimario = nullptr;
    QLabel *lb_TotalSecundario = nullptr;
    QLabel *lb_TotalReaproveitado = nullptr;

    const Configuracao &configuracao() const { return m_config; }

    // --- handlers -----------------------------------------------------------
    void AdicionarClick() override;
    void GravarClick() override;
    void CancelarClick() override;
    void AlterarClick() override;
    void ImprimirClick();
    void Bt_InserirSaidaClick();
    void Apagar_SaidaClick();
    void Lancar_ProdutosClick();
    bool FormKeyDown(QKeyEvent *evento) override;

    // Reads the runs of the date shown in the list.
    void abreDia(const QDate &dia);
    // The products read again: names, units and the stock the lines are
    // checked against, as the database holds it now. Read when a run's
    // typing begins (with what its stored lines had taken) and before the
    // produced items are typed.
    void leProdutos();

    // What a line of this category may still take of the product: its stock
    // as read when the typing began, with what the run's stored lines had
    // taken then, less what the run's other lines take now (the line at
    // `exceto` left out).
    db::Decimal disponivel(const QString &categoria, int produto, int exceto = -1) const;

protected:
    void novosValores() override;
    bool verificaExclusao() override;
    bool apagaRegistro() override;
    bool FormClose() override;

private:
    void configuraLinhas();
    bool escolheProduto(db::Dataset &linha);
    std::optional<app::Recusa> recusaLinha();
    // Lines without category, product or quantity go; the run's sums follow.
    void tiraLinhasVazias();
    void calculaTotais();
    void mostraTitulo();
    // What the run's stored lines take, as the typing begins.
    void leGuardado();
    void aplicaPesoRendimento();
    void CategoriaAlterada();
    void Edit_DataExit();

    Configuracao m_config;
    QDate m_dia;
    QHash<QString, db::Decimal> m_guardado; // by stock (categoria column and product)
    QString m_categoriaEscolha;              // the pick list being shown
};

} // namespace production
