#pragma once

#include "app/janela.h"
#include "importacao/importacao.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace importacao {

class ModeloPrevia;

// "Importar Planilha": a spreadsheet (CSV) of suppliers, customers,
// products or opening balances read into the database. The user chooses
// what it holds and the file; the program proposes which column fills each
// field by the headers, and the user may change it; the preview shows every
// row as it would be stored, each refused row marked with its line, the
// wrong cells and why; a cell is typed anew in place, a row left out by
// unticking it; "Importar" stores every accepted row in one action and says
// how many. Only a master user opens it.
class FrmImportaPlanilha : public app::Janela
{
    Q_OBJECT

public:
    explicit FrmImportaPlanilha(QWidget *pai = nullptr);
    ~FrmImportaPlanilha() override;

    QComboBox *CB_Tipo = nullptr;          // what the file holds
    QLineEdit *EDIT_ARQUIVO = nullptr;     // the file chosen (shown)
    QPushButton *Bt_Arquivo = nullptr;     // "Escolher Arquivo..."
    QLabel *lb_Formato = nullptr;          // how the file is written
    QCheckBox *CB_Cabecalho = nullptr;     // the first row names the columns
    QGroupBox *GB_Colunas = nullptr;
    QTableWidget *Grid_Colunas = nullptr;  // field | the file's column (a list in each row)
    QGroupBox *GB_Previa = nullptr;
    QTableView *Grid_Previa = nullptr;
    QCheckBox *CB_SoRecusadas = nullptr;   // only the refused rows
    QLabel *lb_Avisos = nullptr;           // about the file as a whole
    QLabel *lb_Resumo = nullptr;           // rows accepted, refused, left out
    QPushButton *Bt_Importar = nullptr;
    QPushButton *Bt_Sair = nullptr;

    // Reads the file (as "Escolher Arquivo..." does once a file is chosen).
    void abreArquivo(const QString &caminho);
    void Bt_ArquivoClick();
    void Bt_ImportarClick();
    // The file's column chosen for a field (-1: none), as the list of the
    // field's row in Grid_Colunas does.
    void escolheColuna(int campo, int coluna);

    const Conferencia &conferencia() const { return m_conferencia; }
    Especie especie() const;
    ModeloPrevia *previa() const { return m_previa; }

protected:
    // Enter in a cell of the preview being typed records it (the grid's
    // own), elsewhere it moves on to the next field.
    bool FormKeyDown(QKeyEvent *evento) override;

private:
    // Reads the file again (the kind or the header choice changed).
    void releArquivo();
    void preencheColunas();
    // Reads the context in a snapshot and checks the file again.
    void recarrega();
    // Checks again with the context read.
    void confereDeNovo();
    void mostraResumo();
    void limpa();

    std::optional<Planilha> m_planilha;
    Mapeamento m_mapeamento;
    Ajustes m_ajustes;
    Contexto m_contexto;
    Conferencia m_conferencia;
    ModeloPrevia *m_previa = nullptr;
    bool m_preenchendo = false;
};

// What a user who is not master reads instead of the window.
QString textoSomenteMaster();

} // namespace importacao
