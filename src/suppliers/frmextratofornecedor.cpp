/*
 * Shows one supplier's statement over a chosen period: the user picks a supplier and dates, the
 * search reads the statement, turns its rows into the list's table model and writes the four
 * totals under the list. The read statement is kept in m_extrato, and the list, the totals and
 * printing all read from it, so clearing it blanks all three together. Printing hands that same
 * statement to the page report. Other windows open it already filled in through abre, or through
 * the context-menu action that ofereceExtrato adds to their lists.
 */
#include "suppliers/frmextratofornecedor.h"

#include "app/alcance.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/dataset.h"
#include "reports/format.h"
#include "suppliers/impextrato.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QFont>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

// Registers the window under the same name that kItem uses, so the menu entry and the permission
// check share one item.
app::RegistroJanela<FrmExtratoFornecedor> registro(u"Extrato_do_Fornecedor"_s);

// Used both for the permission check in liberado and as the context action's objectName.
const QString kItem = u"Extrato_do_Fornecedor"_s;

} // namespace

// The statement's rows in the list: values as the report prints them, the
// month totals and the opening balance in bold.
class ModeloExtrato : public QAbstractTableModel
{
public:
    // titulo is the header text, campo the key read from each row, and formato the pattern passed
    // to reports::formatValue; an empty formato is left to that function's default.
    struct Coluna
    {
        QString titulo, campo, formato;
        Qt::Alignment alinha;
    };

    explicit ModeloExtrato(QObject *pai) : QAbstractTableModel(pai)
    {
        const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
        const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
        // The order here is the column order of the list, because data and headerData index
        // m_colunas by column number.
        m_colunas = {{u"DATA"_s, u"DATA"_s, reports::fmt::Date, esquerda},
                     {u"HISTÓRICO"_s, u"HISTORICO"_s, {}, esquerda},
                     {u"LT BOM"_s, u"LT_BOM"_s, u",0.##"_s, direita},
                     {u"LT ÁCIDO"_s, u"LT_ACIDO"_s, u",0.##"_s, direita},
                     {u"PREÇO"_s, u"PRECO"_s, reports::fmt::Price, direita},
                     {u"FOLHA"_s, u"FOLHA"_s, {}, Qt::AlignCenter},
                     {u"CRÉDITO"_s, u"CREDITO"_s, reports::fmt::Money, direita},
                     {u"DÉBITO"_s, u"DEBITO"_s, reports::fmt::Money, direita},
                     {u"SALDO"_s, u"SALDO"_s, reports::fmt::Money, direita}};
    }

    // Takes the rows by value and moves them in, inside a full model reset, so the view drops
    // every old row and index at once.
    void mostra(reports::Rows linhas)
    {
        beginResetModel();
        m_linhas = std::move(linhas);
        endResetModel();
    }

    // A flat table: any valid parent has no children, which keeps views from asking for a tree.
    int rowCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : m_linhas.count(); }
    int columnCount(const QModelIndex &pai = {}) const override
    {
        return pai.isValid() ? 0 : static_cast<int>(m_colunas.size());
    }

    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid())
            return {};
        const Coluna &c = m_colunas[i.column()];
        const QVariant v = m_linhas.value(i.row(), c.campo);
        switch (papel) {
        case Qt::DisplayRole:
            // Display gets the value formatted as the report prints it, while EditRole returns the
            // raw value unformatted.
            return reports::formatValue(v, c.formato);
        case Qt::EditRole:
            return v;
        case Qt::TextAlignmentRole:
            return static_cast<int>(c.alinha);
        case Qt::FontRole: {
            // Only rows whose TIPO is "L" keep the default font; a row with any other TIPO comes
            // back bold.
            if (m_linhas.value(i.row(), u"TIPO"_s).toString() == u"L"_s)
                return {};
            QFont f;
            f.setBold(true);
            return f;
        }
        default:
            return {};
        }
    }

    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        // Only horizontal display headers come from the column titles; the bounds check keeps a
        // bad section from indexing past m_colunas, and every other request goes to the base
        // class.
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < m_colunas.size())
            return m_colunas[secao].titulo;
        return QAbstractTableModel::headerData(secao, o, papel);
    }

private:
    QVector<Coluna> m_colunas;
    reports::Rows m_linhas;
};

QString FrmExtratoFornecedor::textoEscolhaFornecedor()
{
    return u"Escolha o Fornecedor!"_s;
}

// Builds the supplier lookup and period fields, then the list and the footer totals, and only then
// opens the suppliers and fills in the default period, so every widget exists before data arrives.
FrmExtratoFornecedor::FrmExtratoFornecedor(QWidget *pai)
    : JanelaRelatorio(u"Extrato do Fornecedor"_s, u"EXTRATO DO FORNECEDOR"_s, true, pai)
{
    setObjectName(u"FrmExtratoFornecedor"_s);
    setWindowTitle(u"Extrato do Fornecedor"_s);

    // No WHERE clause, so the lookup offers every supplier, sorted by name.
    Tb_Fornecedor = new db::Dataset(app::principal()->DB_Corvena, u"SELECT * FROM FORNECEDOR ORDER BY NOME"_s, this);
    Tb_Fornecedor->setObjectName(u"Tb_Fornecedor"_s);
    // The lookup's key is CD_FORNECEDOR and it shows NOME; LocalizarClick reads that key as the
    // supplier to search for.
    LKP_Fornecedor = escolha(u"LKP_Fornecedor"_s, u"FORNECEDOR"_s, Tb_Fornecedor, u"CD_FORNECEDOR"_s, u"NOME"_s,
                             u"Escolha o Fornecedor"_s, {{u"NOME"_s, u"FORNECEDOR"_s}});
    campoPeriodo();

    m_modelo = new ModeloExtrato(this);
    Grid_Extrato = new app::GradeDados(TabSheet_Relatorio);
    Grid_Extrato->setObjectName(u"Grid_Extrato"_s);
    Grid_Extrato->setModel(m_modelo);
    corpo()->addWidget(Grid_Extrato, 1);

    Rodape &totais = rodape();
    lb_SaldoAnterior = totais.total(u"SALDO ANTERIOR"_s, u"lb_SaldoAnterior"_s);
    lb_Creditos = totais.total(u"CRÉDITOS"_s, u"lb_Creditos"_s);
    lb_Debitos = totais.total(u"DÉBITOS"_s, u"lb_Debitos"_s);
    lb_SaldoFinal = totais.total(u"SALDO FINAL"_s, u"lb_SaldoFinal"_s);

    Tb_Fornecedor->open();
    // The default period runs from the day after the same date a year ago up to today, both ends
    // included: 365 days, or 366 when a 29 February falls inside.
    const auto [inicio, fim] = periodoPadrao();
    Edit_DataInicial->setData(inicio);
    Edit_DataFinal->setData(fim);
    // No statement exists yet, so all four totals start out blank rather than zero.
    mostraTotais();
}

std::pair<QDate, QDate> FrmExtratoFornecedor::periodoPadrao(const QDate &hoje)
{
    return {hoje.addYears(-1).addDays(1), hoje};
}

bool FrmExtratoFornecedor::liberado()
{
    return app::itemLiberado(kItem);
}

void FrmExtratoFornecedor::LocalizarClick()
{
    // criteria refused leave no statement behind: what a list shows is
    // always what its criteria asked for
    const QVariant fornecedor = LKP_Fornecedor->chave();
    // An invalid or null key means no supplier was chosen. The old statement is cleared before the
    // message, so the list never shows another supplier's rows.
    if (!fornecedor.isValid() || fornecedor.isNull()) {
        limpa();
        app::msg::informacao(textoEscolhaFornecedor());
        return;
    }
    // A refused period clears the list the same way, without reading anything.
    if (!periodoValido(Edit_DataInicial, Edit_DataFinal)) {
        limpa();
        return;
    }
    // The statement is stored first; the list rows and the totals are both derived from it, so
    // they cannot disagree.
    m_extrato = leExtrato(*app::principal()->DB_Corvena, fornecedor.toInt(), Edit_DataInicial->data(),
                          Edit_DataFinal->data());
    m_modelo->mostra(extratoNaGrade(*m_extrato));
    // Column widths follow the new content, since dates, names and amounts change width from one
    // supplier to the next.
    Grid_Extrato->resizeColumnsToContents();
    mostraTotais();
}

// Empties the statement, the list and the totals, in that order, so mostraTotais sees no statement
// and blanks the labels.
void FrmExtratoFornecedor::limpa()
{
    m_extrato.reset();
    m_modelo->mostra({});
    mostraTotais();
}

void FrmExtratoFornecedor::mostraTotais()
{
    // Each label gets its value through an accessor on the statement; with no statement it shows
    // an empty string, not a zero.
    auto mostra = [this](QLabel *l, auto valor) {
        l->setText(m_extrato ? db::formatNumber(valor(*m_extrato), reports::fmt::Currency) : QString());
    };
    mostra(lb_SaldoAnterior, [](const Extrato &e) { return e.saldoInicial; });
    mostra(lb_Creditos, [](const Extrato &e) { return e.credito; });
    mostra(lb_Debitos, [](const Extrato &e) { return e.debito; });
    mostra(lb_SaldoFinal, [](const Extrato &e) { return e.saldoFinal; });
}

void FrmExtratoFornecedor::ImprimirClick()
{
    // A statement with an empty name counts as nothing to print, the same as no statement at all.
    if (!m_extrato || m_extrato->nome.isEmpty()) {
        semDadosParaImprimir();
        return;
    }
    // The callback reads m_extrato when the report is built and uses the company name that imprime
    // supplies.
    imprime([this](reports::PageReport &relatorio, const QString &razaoSocial) {
        montaRelatorioExtrato(relatorio, *m_extrato, razaoSocial);
    });
}

FrmExtratoFornecedor *FrmExtratoFornecedor::abre(int fornecedor, const QDate &inicio, const QDate &fim)
{
    // Returns null, and opens nothing, for a user whose menu does not offer the statement.
    if (!liberado())
        return nullptr;
    auto *w = app::abreJanela<FrmExtratoFornecedor>();
    if (!w)
        return nullptr;
    // The key is set first and escolhido emitted after it, so the lookup shows the name before the
    // search reads its key.
    w->LKP_Fornecedor->setChave(fornecedor);
    Q_EMIT w->LKP_Fornecedor->escolhido(); // the name beside the code
    w->Edit_DataInicial->setData(inicio);
    w->Edit_DataFinal->setData(fim);
    // Runs the same checks as the button: an unchosen supplier or a refused period leaves an empty
    // list in the opened window.
    w->LocalizarClick();
    return w;
}

QAction *ofereceExtrato(QWidget *lista, const db::Dataset *linhas, std::function<std::pair<QDate, QDate>()> periodo)
{
    // The action belongs to the list widget and is removed along with it.
    auto *a = new QAction(u"Extrato do Fornecedor"_s, lista);
    a->setObjectName(kItem);
    // Visibility is decided once, when the action is created.
    a->setVisible(FrmExtratoFornecedor::liberado());
    lista->addAction(a);
    app::conecta(a, &QAction::triggered, lista, [linhas, periodo = std::move(periodo)] {
        // An empty list has no current row to take a supplier from, so nothing opens.
        if (linhas->isEmpty())
            return;
        // The period is asked for when the action is triggered, so it reflects the caller's state
        // at that moment.
        const auto [inicio, fim] = periodo();
        FrmExtratoFornecedor::abre(linhas->value(u"CD_FORNECEDOR"_s).toInt(), inicio, fim);
    });
    return a;
}

} // namespace suppliers
