/*
 * Builds report and query windows by appending widgets to a current column: m_area is the widget
 * new controls are parented to, and m_corpo is the vertical layout they go into. emAba and emGrupo
 * replace both, so later declarations land inside the new tab page or group box, and each drops
 * the criteria bar so the next criterio call makes a fresh one there. Criteria fields and buttons
 * go through criterios(), a BarraBusca created on first use. Footers of totals are Rodape objects
 * owned in m_rodapes, each placing labels along a two-row grid. Static helpers check a period's
 * dates and reopen a dataset with new parameters, and imprime builds a page report and shows it in
 * the preview.
 */
#include "app/janelaconsulta.h"

#include "app/campos.h"
#include "app/formulario.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Takes the font by value, so the caller's font is untouched and a bold copy comes back.
QFont negrito(QFont f)
{
    f.setBold(true);
    return f;
}

} // namespace

// Values go in row 1 and titles in row 0. The optional row label takes column 0, and because
// column 0 alone stretches, the totals are pushed to the right.
JanelaConsulta::Rodape::Rodape(QWidget *pai, QGridLayout *grade, const QString &rotuloDaLinha)
    : m_pai(pai), m_grade(grade)
{
    if (!rotuloDaLinha.isEmpty())
        m_grade->addWidget(new QLabel(rotuloDaLinha, m_pai), 1, 0);
    m_grade->setColumnStretch(0, 1);
}

// An in-line total uses two columns: the caption goes in the current one, and totalSobTitulo puts
// the value in the next. For example, the first call puts the label in column 1 and the value in
// column 2, leaving m_coluna at 3.
QLabel *JanelaConsulta::Rodape::total(const QString &rotulo, const QString &nome)
{
    m_grade->addWidget(new QLabel(rotulo, m_pai), 1, m_coluna++);
    return totalSobTitulo({}, nome);
}

// The title, when given, sits in row 0 right-aligned over the value's column. The value takes one
// column of row 1.
QLabel *JanelaConsulta::Rodape::totalSobTitulo(const QString &titulo, const QString &nome)
{
    if (!titulo.isEmpty())
        m_grade->addWidget(new QLabel(titulo, m_pai), 0, m_coluna, Qt::AlignRight);
    QLabel *valor = valorDeTotal(m_pai, nome);
    m_grade->addWidget(valor, 1, m_coluna++);
    return valor;
}

// At first the window itself is the area, and a layout installed on it is the column. emAba and
// emGrupo later swap both.
JanelaConsulta::JanelaConsulta(QWidget *pai) : Janela(pai), m_area(this), m_corpo(new QVBoxLayout(this))
{
}

JanelaConsulta::~JanelaConsulta() = default;

QWidget *JanelaConsulta::emAba(const QString &nomeAbas, const QString &nomeAba, const QString &legenda)
{
    // The tab widget is created once, in the column current at that first call. Later calls only
    // add pages to it.
    if (!m_abas) {
        m_abas = new QTabWidget(this);
        m_abas->setObjectName(nomeAbas);
        m_corpo->addWidget(m_abas);
    }
    // Dropping the bar makes the next criterio or button build a new bar on this page instead of
    // adding to the previous one.
    m_criterios.reset();
    m_area = new QWidget(m_abas);
    m_area->setObjectName(nomeAba);
    m_abas->addTab(m_area, legenda);
    // From here on, the page's own layout is the column.
    m_corpo = new QVBoxLayout(m_area);
    return m_area;
}

QWidget *JanelaConsulta::emGrupo(const QString &titulo)
{
    // The box is added to the current column, then becomes the area and column for what follows.
    auto *grupo = new QGroupBox(titulo, m_area);
    m_corpo->addWidget(grupo);
    m_criterios.reset();
    m_area = grupo;
    m_corpo = new QVBoxLayout(grupo);
    return grupo;
}

QLabel *JanelaConsulta::titulo(const QString &texto, double escala)
{
    auto *l = new QLabel(texto, m_area);
    QFont f = negrito(l->font());
    // The point size is scaled, e.g. a 10 pt font with the default 1.5 becomes 15 pt.
    f.setPointSizeF(f.pointSizeF() * escala);
    l->setFont(f);
    m_corpo->addWidget(l);
    return l;
}

QLabel *JanelaConsulta::barraTitulo(const QString &texto, const QString &nome, QWidget *pai)
{
    auto *l = new QLabel(texto, pai ? pai : m_area);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setFont(negrito(l->font()));
    // With a parent given, the bar is only parented there and not added to the column; the caller
    // places it.
    if (!pai)
        m_corpo->addWidget(l);
    return l;
}

BarraBusca &JanelaConsulta::criterios(const QString &titulo)
{
    // The title counts only when the bar is created; later calls return the existing bar and
    // ignore it.
    if (!m_criterios) {
        m_criterios = std::make_unique<BarraBusca>(m_area, titulo);
        m_corpo->addWidget(m_criterios->widget());
    }
    return *m_criterios;
}

void JanelaConsulta::periodo(EditData *&inicial, const QString &nomeInicial, EditData *&final,
                             const QString &nomeFinal, bool hoje)
{
    inicial = criterio(new EditData, nomeInicial, u"DATA INICIAL"_s);
    final = criterio(new EditData, nomeFinal, u"DATA FINAL"_s);
    if (hoje) {
        // today's figures are the ones asked for most
        inicial->setData(QDate::currentDate());
        final->setData(QDate::currentDate());
    }
}

CampoEscolha *JanelaConsulta::escolha(const QString &nome, const QString &rotulo, db::Dataset *lista,
                                      const QString &chave, const QString &exibido, const QString &titulo,
                                      const QVector<CampoEscolha::Coluna> &colunas, QLabel **nomeEscolhido,
                                      const QString &nomeDoNome)
{
    auto *c = criterio(new CampoEscolha, nome, rotulo);
    c->setMaximumWidth(110);
    c->setLista(lista, chave, titulo, colunas);
    c->setLimpavel(true);
    // The default name for the label is "lb_Nome" plus the text after the first underscore of
    // nome, e.g. "Edit_Cliente" gives "lb_NomeCliente". With no underscore, indexOf gives -1 and
    // mid(0) keeps the whole name.
    auto *escolhido = criterio(new QLabel, nomeDoNome.isEmpty() ? u"lb_Nome"_s + nome.mid(nome.indexOf(u'_') + 1)
                                                                : nomeDoNome);
    escolhido->setMinimumWidth(220);
    if (nomeEscolhido)
        *nomeEscolhido = escolhido;
    // On each choice, the label shows the `exibido` column of the list row whose `chave` equals
    // the chosen code, trimmed. The handler runs under protege through conecta.
    conecta(c, &CampoEscolha::escolhido, this, [=] {
        escolhido->setText(lista->lookup(chave, c->chave(), exibido).toString().trimmed());
    });
    return c;
}

QGroupBox *JanelaConsulta::opcoes(const QString &nome, const QString &titulo, const QList<Opcao> &lista,
                                  int marcada)
{
    // The group box is made without a parent; criterio puts it into the criteria bar. Each Opcao's
    // pointer receives its button. `marcada` must index an entry of `lista`.
    auto *grupo = new QGroupBox(titulo);
    auto *linha = new QHBoxLayout(grupo);
    for (const Opcao &o : lista) {
        auto *b = new QRadioButton(o.legenda, grupo);
        b->setObjectName(o.nome);
        linha->addWidget(b);
        *o.botao = b;
    }
    (*lista.at(marcada).botao)->setChecked(true);
    return criterio(grupo, nome);
}

QPushButton *JanelaConsulta::botaoLocalizar(const QString &nome, const QString &legenda, const QString &dica)
{
    return botao(nome, legenda, [this] { LocalizarClick(); }, dica);
}

QPushButton *JanelaConsulta::botaoImprimir(const QString &nome, const QString &legenda, const QString &dica)
{
    return botao(nome, legenda, [this] { ImprimirClick(); }, dica);
}

QPushButton *JanelaConsulta::botao(const QString &nome, const QString &legenda, const std::function<void()> &clique,
                                   const QString &dica)
{
    QPushButton *b = criterios().botao(nome, legenda, dica);
    // NoFocus keeps the button out of tab order, so botoesSoPorTecla must be called before the
    // buttons are made.
    if (!m_botoesNoTab)
        b->setFocusPolicy(Qt::NoFocus);
    conecta(b, &QPushButton::clicked, this, clique);
    return b;
}

QPushButton *JanelaConsulta::botaoSair(const QString &nome, const QString &legenda, const QString &dica)
{
    return botao(nome, legenda, [this] { close(); }, dica);
}

GradeDados *JanelaConsulta::grade(const QString &nome, db::Dataset *dados, int fator, QBoxLayout *onde)
{
    QBoxLayout *coluna = onde ? onde : m_corpo;
    // The parent is the layout's widget when the layout already has one, otherwise the current
    // area. `fator` is the stretch within that layout.
    auto *g = new GradeDados(coluna->parentWidget() ? coluna->parentWidget() : m_area);
    g->setObjectName(nome);
    g->setDataset(dados);
    coluna->addWidget(g, fator);
    return g;
}

JanelaConsulta::Rodape &JanelaConsulta::rodape(const QString &rotuloDaLinha, QBoxLayout *onde)
{
    QBoxLayout *coluna = onde ? onde : m_corpo;
    auto *linha = new QGridLayout;
    coluna->addLayout(linha);
    // The Rodape is owned by the window, so the returned reference stays valid as long as the
    // window lives. Its grid follows whatever the column already holds.
    m_rodapes.push_back(
        std::make_unique<Rodape>(coluna->parentWidget() ? coluna->parentWidget() : m_area, linha, rotuloDaLinha));
    return *m_rodapes.back();
}

bool JanelaConsulta::periodoPreenchido(EditData *inicial, EditData *final, Aviso aviso)
{
    // When either field's own check fails, the result is false and no further message is given
    // here.
    if (!inicial->confere() || !final->confere())
        return false;
    if (!inicial->data().isValid() || !final->data().isValid()) {
        // `aviso` only chooses between an error and an informational message for a missing date.
        if (aviso == Aviso::Digite)
            msg::erro(u"Digite a Data [Inicial] ou [Final]!"_s);
        else
            msg::informacao(u"Preencha as Datas para a busca !"_s);
        return false;
    }
    return true;
}

bool JanelaConsulta::periodoValido(EditData *inicial, EditData *final, Aviso aviso)
{
    if (!periodoPreenchido(inicial, final, aviso))
        return false;
    // Equal dates pass. For 20/06 to 10/06, the user is warned, and the initial date's text is
    // focused and selected for retyping.
    if (inicial->data() > final->data()) {
        msg::aviso(textoPeriodoInvertido(inicial->data(), final->data()));
        inicial->editor()->setFocus(Qt::OtherFocusReason);
        inicial->editor()->selectAll();
        return false;
    }
    return true;
}

QString JanelaConsulta::textoPeriodoInvertido(const QDate &inicial, const QDate &final)
{
    return u"A data inicial (%1) é posterior à data final (%2)."_s.arg(inicial.toString(u"dd/MM/yyyy"_s),
                                                                       final.toString(u"dd/MM/yyyy"_s));
}

void JanelaConsulta::reabre(db::Dataset *lista, const db::Params &parametros)
{
    // Closing first makes the new parameter values apply on reopen. Parameters not listed keep
    // their previous values.
    lista->close();
    for (const db::Param &p : parametros)
        lista->setParam(p.name, p.value);
    lista->open();
}

QString JanelaConsulta::textoSemDados()
{
    return u"Não exite dados para a impressão!"_s;
}

void JanelaConsulta::semDadosParaImprimir()
{
    msg::informacao(textoSemDados());
}

void JanelaConsulta::imprime(const std::function<void(reports::PageReport &, const QString &)> &monta)
{
    // The report is local to this call and lasts only until preview returns. monta receives the
    // main window's razaoSocial for the header.
    reports::PageReport relatorio;
    monta(relatorio, principal()->razaoSocial());
    reports::preview(relatorio, this);
}

JanelaRelatorio::JanelaRelatorio(const QString &aba, const QString &textoTitulo, bool localiza, QWidget *pai)
    : JanelaConsulta(pai)
{
    // This is called first so all three buttons are made without tab focus. The buttons are
    // created before barraTitulo, so the criteria bar is already in the column and the title bar
    // falls below it.
    botoesSoPorTecla();
    TabSheet_Relatorio = emAba(u"PageControl"_s, u"TabSheet_Relatorio"_s, aba);
    // emAba created the tab widget; abas() exposes it under the public name.
    PageControl = abas();
    if (localiza)
        Localizar = botaoLocalizar(u"Localizar"_s);
    Imprimir = botaoImprimir(u"Imprimir"_s);
    Sair = botaoSair(u"Sair"_s);
    Panel_Titulo = barraTitulo(textoTitulo, u"Panel_Titulo"_s);
}

void JanelaRelatorio::campoPeriodo()
{
    periodo(Edit_DataInicial, u"Edit_DataInicial"_s, Edit_DataFinal, u"Edit_DataFinal"_s);
}

bool JanelaRelatorio::periodoPreenchido() const
{
    return JanelaConsulta::periodoPreenchido(Edit_DataInicial, Edit_DataFinal);
}

} // namespace app
