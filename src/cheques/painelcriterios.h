#pragma once

#include "cheques/consulta.h"
#include "db/decimal.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QRadioButton;

namespace app {
class ComboLookup;
class EditData;
class EditTexto;
} // namespace app

namespace db {
class Dataset;
}

namespace cheques {

// The search row of both cheque windows: "TIPO CONSULTA" with the ten
// criteria (captioned as each window names them), the panels of the chosen
// criterion, the three local orders, and the lists behind them: the
// customers, the write-off types and the cheques found, each cheque with
// its customer's name (CLIENTE) and its type's name (TIPO).
class PainelCriterios : public QWidget
{
    Q_OBJECT

public:
    // `legendas`: the ten criteria in order, as the window captions them.
    PainelCriterios(const QStringList &legendas, QWidget *pai = nullptr);

    db::Dataset *Q_Clientes = nullptr;   // "SELECT CD_CLIENTE,NOME FROM CLIENTE ORDER BY NOME"
    db::Dataset *Q_TipoSaida = nullptr;  // "SELECT * FROM TIPOSAIDA ORDER BY NOME"
    db::Dataset *Q_Cheques = nullptr;    // closed until the first search

    QComboBox *CB_TipoConsulta = nullptr;
    QWidget *Painel_Datas = nullptr;
    QLabel *lb_DataInicial = nullptr;
    QLabel *lb_DataFinal = nullptr;
    app::EditData *EDIT_DATAINICIAL = nullptr;
    app::EditData *EDIT_DATAFINAL = nullptr;
    QWidget *Painel_Cliente = nullptr;
    app::ComboLookup *LKP_CLIENTE = nullptr;
    QWidget *Painel_Emitente = nullptr;
    app::EditTexto *EDIT_EMITENTE = nullptr;
    QWidget *Painel_TipoSaida = nullptr;
    app::ComboLookup *LKP_TIPOSAIDA = nullptr;
    QWidget *Painel_Numero = nullptr;
    app::EditTexto *EDIT_NUMCHEQUE = nullptr;
    QWidget *Painel_Conta = nullptr;
    app::EditTexto *EDIT_CONTA = nullptr;
    QWidget *Painel_AteData = nullptr;
    app::EditData *EDIT_ATEDATA = nullptr;
    // the local orders, in a row of their own that the window places
    QWidget *Painel_Ordem = nullptr;
    QRadioButton *RB_OrdemVencimento = nullptr;
    QRadioButton *RB_OrdemRecebimento = nullptr;
    QRadioButton *RB_OrdemBaixa = nullptr;

    // Asked before the list is re-sorted (a row being typed is settled).
    std::function<void()> antesDeOrdenar;

    Criterio criterio() const;
    void setCriterio(Criterio criterio);
    Busca busca() const;
    // The search of the last localiza() that read a list.
    const Busca &buscaFeita() const { return m_feita; }

    // Opens the customers and the write-off types.
    void abre();
    // Reads the cheques of the criterion afresh: false, and no list, when
    // an input is missing (no message) or the number is not a whole number
    // (its message shown).
    bool localiza();
    // The amounts of the listed cheques, all of them or the marked ones.
    db::Decimal total(bool soMarcados = false) const;
    // "R$ " and the amount as the totals show it.
    static QString emReais(const db::Decimal &valor);

private:
    void TipoConsultaChange();
    void ordena();

    Busca m_feita;
};

} // namespace cheques
