#pragma once

#include "app/janela.h"
#include "db/datasetmodel.h"
#include "suppliers/folhapagamento.h"
#include "suppliers/impressaofolha.h"
#include "suppliers/remessas.h"

#include <QDate>
#include <QHash>

#include <functional>

class QAction;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace app {
class EditData;
class GradeDados;
} // namespace app

namespace db {
class Dataset;
}

namespace suppliers {

// What the milk sheet and the products sheet share: the sheet of
// DataFolhaAtual with its supplier lines, the current line's vouchers with
// their marks, the sheet's totals, posting, the print items, and the
// read-only state of a posted side, and, once posted, its payment through
// the bank (remessas.h: the remittance file, the bank's return, what the
// bank said of each line, the lines paid at the counter). Every change is
// an action of folhapagamento.h or remessas.h in one transaction;
// afterwards the window reads the sheet again. A side posted or a sheet
// deleted at another workstation meanwhile is told and turns the window
// read-only.
class JanelaFolha : public app::Janela
{
    Q_OBJECT

public:
    // What tells the two windows apart.
    struct Opcoes
    {
        LadoFolha lado = LadoFolha::Leite;
        QString sqlLinhas;    // parameter PDTPAGAMENTO
        QString titulo;       // the top band
        QString tituloLinha;  // the group of the line's amounts
        QString tituloTotais; // the group of the sheet's totals
        QString credito, haver, liquido; // the line's amounts
        QString formatoLinha;            // and how they are shown
        QString totalCredito, totalHaver, totalLiquido; // the sheet's
    };

    // --- datasets -----------------------------------------------------------
    db::Dataset *Tb_Folha = nullptr;   // the sheet's FOLHAPGTO row
    db::Dataset *Q_Linhas = nullptr;   // its supplier lines, by name
    db::Dataset *Q_Vales = nullptr;    // the current line's vouchers

    // --- components ---------------------------------------------------------
    QLabel *Label_Titulo = nullptr;
    app::EditData *Edit_DataFolha = nullptr; // "DATA FOLHA", read-only
    QPushButton *Bt_Sair = nullptr;
    app::GradeDados *Grid_Fornecedores = nullptr;
    QLabel *lb_Credito = nullptr; // the current line
    QLabel *lb_Haver = nullptr;
    QLabel *lb_Liquido = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *TabSheet_Vales = nullptr;
    QCheckBox *CK_MarcarTodos = nullptr; // "Marcar/Desmarcar Todos"
    app::GradeDados *Grid_Vales = nullptr;
    QAction *Desmarcar_Este = nullptr;
    QAction *Marcar_Este = nullptr;
    QGroupBox *GB_TotalFolha = nullptr;
    QLabel *lb_TotalCredito = nullptr; // the sheet
    QLabel *lb_TotalHaver = nullptr;
    QLabel *lb_TotalLiquido = nullptr;
    QPushButton *Bt_Pagar = nullptr;
    QPushButton *Bt_Imprimir = nullptr;
    QAction *Imprimir_Lista_Geral = nullptr;
    QAction *Imprimir_Lista_Individual = nullptr;
    // the bank, on a posted side
    QAction *Gerar_Arquivo_de_Pagamento = nullptr;
    QAction *Ler_Retorno_do_Banco = nullptr;
    QAction *Imprimir_Pagar_no_Caixa = nullptr;
    QLabel *lb_SituacaoBanco = nullptr; // what the bank said of the current line

    QDate dataFolha() const { return m_data; }
    // The side is posted: nothing of it changes here.
    bool somenteLeitura() const { return m_lancada; }

    // Reads the sheet of DataFolhaAtual (posted when FolhaJaLancada says
    // so, or when its row does).
    void abreFolha();

    // --- actions ------------------------------------------------------------
    void Marcar_EsteClick();
    void Desmarcar_EsteClick();
    void CK_MarcarTodosClick();
    void Bt_PagarClick();
    // The posting itself once confirmed: the action, then the sheet read
    // again; false when refused (told to the user).
    bool efetuaPagamento();
    void imprime(Impressao impressao);
    // The remittance of the side into a folder the user chooses (asked
    // first when the side went to the bank already), then the lines paid
    // at the counter in the preview.
    void Gerar_Arquivo_de_PagamentoClick();
    // The bank's return the user chooses, applied to the sheet's payments.
    void Ler_Retorno_do_BancoClick();

    // The folder of the payment file and the return's file, asked in the
    // file dialogs ("dlgPastaRemessa", "dlgRetornoBanco"); empty when the
    // user gives up.
    QString escolhePasta();
    QString escolheRetorno();

    // The column of the lines grid with what the bank said of each line
    // ("BANCO": "PAGO NO BANCO", "RECUSADO: ...", "AGUARDANDO").
    static db::DatasetModel::Column colunaDoBanco();

protected:
    JanelaFolha(const Opcoes &opcoes, QWidget *pai);

    // Where a window puts what is its own.
    QHBoxLayout *bandaTopo() const { return m_botoes; }   // after the date
    QVBoxLayout *ladoGrade() const { return m_ladoGrade; } // beside the grid, above the line's amounts
    QVBoxLayout *sobGrade() const { return m_sobGrade; }
    // The first tab: the line's deliveries or purchases, read with the
    // statement of the side posted or not.
    void abaDetalhe(const QString &titulo, const QString &objeto, QWidget *conteudo, db::Dataset *detalhe,
                    std::function<QString(bool lancada)> sql);

    // The window's own parts after each change of line, and after each
    // reading of the sheet (somenteLeitura() may have changed).
    virtual void mostraLinha() {}
    virtual void ajustaEdicao() {}
    // A line being typed and not yet confirmed (the closing question).
    virtual bool emEdicao() const { return false; }

    // Runs an action of the side in one transaction and reads the sheet
    // again; refusals are told. False when refused.
    bool executa(const std::function<void(db::Transaction &)> &acao);
    // The sheet, its lines (staying on the current one) and the details
    // read again.
    void releFolha();
    // What the print items hand over.
    FolhaNaTela naTela();
    // The sum of a column over the sheet's lines.
    db::Decimal somaDasLinhas(const QString &campo) const;
    QAction *acaoDaGrade(const QString &nome, const QString &legenda);

    bool FormClose() override;

private:
    void ligaDetalhes();
    void marcaValeAtual(bool marcado);
    void ajustaEstado();
    void ajustaVales();
    void marcaTodosNaCaixa();
    void ficaSomenteLeitura();
    // What the bank said of the lines, read again (before the lines are).
    void leSituacaoBanco();
    void mostraSituacaoBanco();
    int empresa() const;

    Opcoes m_opcoes;
    QDate m_data;
    bool m_lancada = false;
    QHBoxLayout *m_botoes = nullptr;
    QVBoxLayout *m_ladoGrade = nullptr;
    QVBoxLayout *m_sobGrade = nullptr;
    db::Dataset *m_detalhe = nullptr;
    std::function<QString(bool)> m_sqlDetalhe;
    QHash<int, PagamentoNoBanco> m_banco; // by line
};

} // namespace suppliers
