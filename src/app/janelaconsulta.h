#pragma once

#include "app/barrabusca.h"
#include "app/camposdb.h"
#include "app/janela.h"
#include "db/database.h"

#include <functional>
#include <memory>

class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

namespace db {
class Dataset;
}

namespace reports {
class PageReport;
}

namespace app {

class EditData;
class GradeDados;

// The frame of every report and query window. Top to bottom: a tab when the
// window has one, a title, the criteria bar (the fields side by side, each
// under its label, and the window's buttons at the right), then the grids
// with their footers of totals. "Localizar" runs LocalizarClick, where the
// window reads its figures through its subsystem's reader (one snapshot) and
// shows them; "Imprimir" runs ImprimirClick, which hands the page report it
// declares to imprime() (the preview, with its print and PDF buttons);
// "Sair" closes. Enter moves to the next field, as in every window.
//
// The window's constructor declares its parts in the order they stand:
//     emAba(...);  titulo(...);  periodo(...);  botaoLocalizar(...); ...
//     grade(...);  auto &t = rodape();  t.total(...);
class JanelaConsulta : public Janela
{
    Q_OBJECT

public:
    virtual void LocalizarClick() {}
    virtual void ImprimirClick() {}

    // Said when there is nothing to print.
    static QString textoSemDados();

    // The totals under a grid: in line (a label, then its bold value) or
    // each value under its title; values are named, bold, right-aligned.
    class Rodape
    {
    public:
        Rodape(QWidget *pai, QGridLayout *grade, const QString &rotuloDaLinha);
        QLabel *total(const QString &rotulo, const QString &nome);
        QLabel *totalSobTitulo(const QString &titulo, const QString &nome);

    private:
        QWidget *m_pai;
        QGridLayout *m_grade;
        int m_coluna = 1;
    };

protected:
    explicit JanelaConsulta(QWidget *pai = nullptr);
    ~JanelaConsulta() override;

    // Everything declared after it goes on a tab of the window's tab
    // widget (made by the first call), with criteria of its own.
    QWidget *emAba(const QString &nomeAbas, const QString &nomeAba, const QString &legenda);
    QTabWidget *abas() const { return m_abas; }
    // Everything declared after it goes in a group box with the title.
    QWidget *emGrupo(const QString &titulo);
    // The tab page, or the window itself, and its column.
    QWidget *area() const { return m_area; }
    QVBoxLayout *corpo() const { return m_corpo; }

    // A bold title, larger by the factor, in the column.
    QLabel *titulo(const QString &texto, double escala = 1.5);
    // A raised bold bar, centred, over a grid.
    QLabel *barraTitulo(const QString &texto, const QString &nome, QWidget *pai = nullptr);

    // The criteria bar, put in the column where it is first asked for (in
    // a group box with the title, when there is one).
    BarraBusca &criterios(const QString &titulo = {});
    // A field of the criteria, under its label.
    template <class W>
    W *criterio(W *campo, const QString &nome, const QString &rotulo = {})
    {
        criterios().campo(campo, nome, rotulo);
        return campo;
    }
    // The period: two dates of the criteria, "DATA INICIAL" and "DATA
    // FINAL", today's by default unless told otherwise.
    void periodo(EditData *&inicial, const QString &nomeInicial, EditData *&final, const QString &nomeFinal,
                 bool hoje = true);
    // A code of the criteria chosen from a list, emptied with Delete, and
    // beside it the name of what was chosen (the field `exibido` of its row).
    CampoEscolha *escolha(const QString &nome, const QString &rotulo, db::Dataset *lista, const QString &chave,
                          const QString &exibido, const QString &titulo,
                          const QVector<CampoEscolha::Coluna> &colunas, QLabel **nomeEscolhido = nullptr,
                          const QString &nomeDoNome = {});

    // One of a few options, in a group box of the criteria; the one at
    // `marcada` is checked.
    struct Opcao
    {
        QRadioButton **botao;
        QString nome;
        QString legenda;
    };
    QGroupBox *opcoes(const QString &nome, const QString &titulo, const QList<Opcao> &lista, int marcada);

    // The buttons at the right of the criteria: the search, the printout,
    // any other of the window's, and the way out. A button takes the focus
    // in tab order unless the window's buttons are reached by their keys only.
    QPushButton *botaoLocalizar(const QString &nome, const QString &legenda = QStringLiteral("&Localizar"),
                                const QString &dica = {});
    QPushButton *botaoImprimir(const QString &nome, const QString &legenda = QStringLiteral("Imprimir "),
                               const QString &dica = {});
    QPushButton *botao(const QString &nome, const QString &legenda, const std::function<void()> &clique,
                       const QString &dica = {});
    QPushButton *botaoSair(const QString &nome, const QString &legenda = QStringLiteral("&Sair"),
                           const QString &dica = {});
    void botoesSoPorTecla() { m_botoesNoTab = false; }

    // A grid of the dataset, taking `fator` of the column's height (in
    // `onde` when given: a splitter's pane).
    GradeDados *grade(const QString &nome, db::Dataset *dados, int fator = 1, QBoxLayout *onde = nullptr);
    // The footer of totals under the grid above (in `onde` when given).
    Rodape &rodape(const QString &rotuloDaLinha = {}, QBoxLayout *onde = nullptr);

    // Both dates typed, each a date; otherwise the user is told, the focus
    // goes to the date to mend, and false: a date missing, "Preencha as
    // Datas para a busca !", or, as the sales returns and the record of
    // operations say it, the error "Digite a Data [Inicial] ou [Final]!"; a
    // text that is no date, EditData::textoDataInvalida.
    enum class Aviso { Preencha, Digite };
    static bool periodoPreenchido(EditData *inicial, EditData *final, Aviso aviso = Aviso::Preencha);
    // The same, and the first date not after the last (a reversed period
    // is told, textoPeriodoInvertido, rather than searched and found
    // empty): for a window that leaves no list under criteria it refused.
    static bool periodoValido(EditData *inicial, EditData *final, Aviso aviso = Aviso::Preencha);
    // "A data inicial (20/06/2026) é posterior à data final (10/06/2026)."
    static QString textoPeriodoInvertido(const QDate &inicial, const QDate &final);
    // The list read again with these values of its parameters.
    static void reabre(db::Dataset *lista, const db::Params &parametros);
    // Tells the user there is nothing to print.
    static void semDadosParaImprimir();
    // The report the window declares (given the company's name for its
    // header) shown in the preview.
    void imprime(const std::function<void(reports::PageReport &, const QString &razaoSocial)> &monta);

private:

    QTabWidget *m_abas = nullptr;
    QWidget *m_area;
    QVBoxLayout *m_corpo;
    std::unique_ptr<BarraBusca> m_criterios;
    std::vector<std::unique_ptr<Rodape>> m_rodapes;
    bool m_botoesNoTab = true;
};

// The frame as the reports of production and of the suppliers show it:
// everything on one tab, the buttons "&Localizar" (when the report
// searches), "Imprimir " and "&Sair" reached by their keys only, and a
// raised title bar under the criteria, over what the window puts in the
// column (its grids and totals).
class JanelaRelatorio : public JanelaConsulta
{
    Q_OBJECT

public:
    QTabWidget *PageControl = nullptr;
    QWidget *TabSheet_Relatorio = nullptr;
    QLabel *Panel_Titulo = nullptr;
    QPushButton *Localizar = nullptr; // absent when the report lists everything at once
    QPushButton *Imprimir = nullptr;
    QPushButton *Sair = nullptr;
    EditData *Edit_DataInicial = nullptr; // the period, when the report searches one
    EditData *Edit_DataFinal = nullptr;

protected:
    JanelaRelatorio(const QString &aba, const QString &textoTitulo, bool localiza, QWidget *pai);

    // "DATA INICIAL" and "DATA FINAL" in the criteria, today's.
    void campoPeriodo();
    // The period, as JanelaConsulta::periodoPreenchido takes it.
    bool periodoPreenchido() const;
};

} // namespace app
