/*
 * Shows the day's figures on the empty background of the main window's window area. TelaPainel is
 * a child of the area's viewport and places six Cartao figures and a chart of the last 60 days of
 * milk in a grid. An event filter keeps it the size of the viewport and below the task windows.
 * Each reading replaces m_figuras with a lePainel snapshot, and mostraFiguras then writes the
 * cards and rebuilds the chart from it. A Cartao opens its menu item through the main window, and
 * for a search figure it asks the window it opened to run that search.
 */
#include "app/telapainel.h"

#include "app/acao.h"
#include "app/alcance.h"
#include "app/consultapainel.h"
#include "app/copiaautomatica.h"
#include "app/frmprincipal.h"
#include "app/janela.h"
#include "app/menu.h"
#include "reports/format.h"

#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QChildEvent>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineSeries>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The same name serves the menu registration, the permission check in mostraSeLiberado and the
// menu action whose tick follows the dashboard's visibility.
const QString kItem = u"Painel"_s;
const QColor kFundo(0xfb, 0xfd, 0xff);
// How long after a save the figures are read again (a later save starts
// the wait over).
constexpr int kEsperaAposGravar = 800;
const QColor kFundoRealcado(0xdd, 0xe9, 0xf8);
const QString kLitros = u",0.##"_s;

QString litros(const db::Decimal &d)
{
    return reports::formatValue(d.toVariant(), kLitros) + u" L"_s;
}

QString reais(const db::Decimal &d)
{
    return reports::formatValue(d.toVariant(), reports::fmt::Currency);
}

// "Painel" shows the dashboard or hides it; its tick says which.
void alterna()
{
    // principal() can be null, and then the menu item does nothing.
    FrmPrincipal *p = principal();
    if (!p)
        return;
    // de makes the dashboard hidden, so the first toggle shows it; showEvent and hideEvent then
    // set the tick.
    TelaPainel *t = TelaPainel::de(*p);
    t->setVisible(!t->isVisible());
}

// This is a namespace-scope object, so it is built during static initialisation, before run()
// creates the application.
const RegistroItem registro(kItem, {.abre = alterna});

} // namespace

Cartao::Cartao(const QString &nome, const QString &titulo, const QString &item, QWidget *pai, bool consulta)
    : QFrame(pai), m_item(item), m_consulta(consulta)
{
    setObjectName(nome);
    setFrameShape(QFrame::StyledPanel);
    // Without autoFillBackground the Window colour set here and in realca would not be painted
    // behind the labels.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kFundo);
    setPalette(p);
    auto *l = new QVBoxLayout(this);
    auto *t = new QLabel(titulo, this);
    t->setObjectName(u"lb_Titulo"_s);
    QFont negrito = t->font();
    negrito.setBold(true);
    t->setFont(negrito);
    m_valor = new QLabel(this);
    m_valor->setObjectName(u"lb_Valor"_s);
    QFont grande = negrito;
    // The value uses the title's bold font scaled up, so a 10-point title gives an 18-point value.
    grande.setPointSizeF(grande.pointSizeF() * 1.8);
    m_valor->setFont(grande);
    m_detalhe = new QLabel(this);
    m_detalhe->setObjectName(u"lb_Detalhe"_s);
    m_detalhe->setWordWrap(true);
    l->addWidget(t);
    l->addWidget(m_valor);
    l->addWidget(m_detalhe);
    // The stretch takes any extra height the grid row gives, so the three labels stay together at
    // the top.
    l->addStretch(1);
}

bool Cartao::abre() const
{
    // The figure for the copy has no item and never opens. For the others, permission is asked
    // again on every call, not stored.
    return !m_item.isEmpty() && itemLiberado(m_item);
}

void Cartao::mostra(const QString &valor, const QString &detalhe)
{
    m_valor->setText(valor);
    m_detalhe->setText(detalhe);
    // The cursor, tooltip and focus policy are worked out again on each reading, so a change in
    // what the user may open shows at the next reading.
    setCursor(abre() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(abre() ? u"Clique (ou Enter) para abrir"_s : QString());
    // Tab reaches the figures that open something; a click opens at once
    // and leaves the keys with the window it opened
    setFocusPolicy(abre() ? Qt::TabFocus : Qt::NoFocus);
}

void Cartao::abreJanela()
{
    FrmPrincipal *p = principal();
    // abre() is checked again at the moment of the click or key, not taken from the last mostra.
    if (!abre() || !p)
        return;
    protege([&] {
        p->abreItem(m_item);
        if (!m_consulta)
            return;
        // the item's window, opened or brought forward (a rule may have
        // refused it: then nothing is searched)
        const ItemMenu *item = itemDoMenu(m_item);
        // The active subwindow is taken to be the one abreItem just opened or raised. Comparing
        // its object name with the item's window means that, if the open was refused, another
        // window that is still active gets no search.
        QMdiSubWindow *ativa = p->areaJanelas()->activeSubWindow();
        QWidget *janela = ativa ? ativa->widget() : nullptr;
        if (item && janela && janela->objectName() == item->janela)
            if (auto *c = dynamic_cast<ConsultaDoPainel *>(janela))
                c->consultaDoPainel();
    });
}

void Cartao::mouseReleaseEvent(QMouseEvent *evento)
{
    // The base handler runs first. Only a left-button release opens anything.
    QFrame::mouseReleaseEvent(evento);
    if (evento->button() == Qt::LeftButton)
        abreJanela();
}

void Cartao::keyPressEvent(QKeyEvent *evento)
{
    const int tecla = evento->key();
    // Only Enter, Return or Space with no modifiers opens the figure. Anything else, Tab included,
    // goes to QFrame, so focus still moves.
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space)
        && evento->modifiers() == Qt::NoModifier) {
        abreJanela();
        return;
    }
    QFrame::keyPressEvent(evento);
}

void Cartao::focusInEvent(QFocusEvent *evento)
{
    QFrame::focusInEvent(evento);
    realca(true);
}

void Cartao::focusOutEvent(QFocusEvent *evento)
{
    QFrame::focusOutEvent(evento);
    realca(false);
}

void Cartao::realca(bool foco)
{
    // the figure the keys are on stands out: a thicker frame over a tinted
    // background
    setFrameShape(foco ? QFrame::Box : QFrame::StyledPanel);
    setLineWidth(foco ? 2 : 1);
    QPalette p = palette();
    p.setColor(QPalette::Window, foco ? kFundoRealcado : kFundo);
    setPalette(p);
}

// ---------------------------------------------------------------------------

TelaPainel *TelaPainel::de(FrmPrincipal &principal)
{
    // Only direct children of the viewport are searched, which is where the private constructor
    // puts the dashboard. So de makes one on the first call for a main window and finds it on
    // later calls.
    if (auto *t = principal.areaJanelas()->viewport()->findChild<TelaPainel *>(QString(), Qt::FindDirectChildrenOnly))
        return t;
    return new TelaPainel(principal);
}

void TelaPainel::mostraSeLiberado(FrmPrincipal &principal)
{
    // When the user may not see the item, no dashboard is made here and the background stays as it
    // was.
    if (itemLiberado(kItem))
        de(principal)->show();
}

TelaPainel::TelaPainel(FrmPrincipal &principal)
    : QWidget(principal.areaJanelas()->viewport()), m_principal(principal)
{
    setObjectName(u"TelaPainel"_s);
    // It starts hidden, so the first show() is a non-spontaneous show event, and that event does
    // the first reading.
    setVisible(false);
    auto *g = new QGridLayout(this);
    g->setContentsMargins(16, 16, 16, 16);
    g->setSpacing(12);

    Cartao_Leite = new Cartao(u"Cartao_Leite"_s, u"LEITE RECEBIDO HOJE"_s, u"Entrada_de_Leite"_s, this);
    Cartao_Caixa = new Cartao(u"Cartao_Caixa"_s, u"CAIXA DE VENDAS"_s, u"Abrir_Encerrar_Caixa"_s, this);
    // The final true makes this a search figure: after it opens the customers report, it asks that
    // window for its dashboard search.
    Cartao_Vencidas = new Cartao(u"Cartao_Vencidas"_s, u"NOTAS VENCIDAS"_s, u"Relatorio_Clientes"_s, this, true);
    Cartao_Vales = new Cartao(u"Cartao_Vales"_s, u"VALES EM ABERTO"_s, u"Lancar_Haver_Fornecedores"_s, this);
    Cartao_Estoque = new Cartao(u"Cartao_Estoque"_s, u"PRODUTOS SEM ESTOQUE"_s, u"Relatorio_Estoque"_s, this);
    // Its item is empty, so this figure only informs and never opens anything.
    Cartao_Copia = new Cartao(u"Cartao_Copia"_s, u"CÓPIA DE SEGURANÇA"_s, QString(), this);

    // The chart is handed to the QChartView below, which takes ownership of it. Each drawing then
    // refills this same chart.
    m_grafico = new QChart;
    m_grafico->setTitle(u"LITROS POR DIA - ÚLTIMOS 60 DIAS"_s);
    m_grafico->legend()->setAlignment(Qt::AlignBottom);
    m_grafico->setAnimationOptions(QChart::NoAnimation);
    Grafico_Leite = new QChartView(m_grafico, this);
    Grafico_Leite->setObjectName(u"Grafico_Leite"_s);
    Grafico_Leite->setRenderHint(QPainter::Antialiasing);
    Grafico_Leite->setMinimumHeight(260);
    Grafico_Leite->setFocusPolicy(Qt::NoFocus); // the keys stay with the main window and its task windows
    // With this filter, a click on the chart opens the milk intake report without subclassing the
    // view.
    Grafico_Leite->viewport()->installEventFilter(this);

    g->addWidget(Cartao_Leite, 0, 0);
    g->addWidget(Cartao_Caixa, 0, 1);
    g->addWidget(Cartao_Vencidas, 0, 2);
    // The chart spans rows 1 to 3 of columns 0 and 1. Column 2 holds one card per row.
    g->addWidget(Grafico_Leite, 1, 0, 3, 2);
    g->addWidget(Cartao_Vales, 1, 2);
    g->addWidget(Cartao_Estoque, 2, 2);
    g->addWidget(Cartao_Copia, 3, 2);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    // Rows 1 to 3 share the extra height equally. Row 0 keeps the natural height of its cards.
    g->setRowStretch(1, 1);
    g->setRowStretch(2, 1);
    g->setRowStretch(3, 1);

    QMdiArea *area = principal.areaJanelas();
    // Through the viewport filter the dashboard sees viewport resizes (to follow its size) and new
    // children (task windows to stay under).
    area->viewport()->installEventFilter(this);
    // No resize event arrives until the viewport changes, so the first size is set here.
    setGeometry(area->viewport()->rect());
    // lower() puts it beneath its sibling subwindows in the viewport.
    lower();

    // F5 reads again while no task window is active (in a task window F5
    // is the window's own)
    m_f5 = new QShortcut(QKeySequence(Qt::Key_F5), &principal);
    m_f5->setObjectName(u"Atalho_Painel"_s);
    // A WindowShortcut would take F5 anywhere in the main window, so ajustaAtalho switches it off
    // while any task window is active.
    m_f5->setContext(Qt::WindowShortcut);
    connect(m_f5, &QShortcut::activated, this, [this] { protege([this] { atualiza(); }); });
    // Every change of the active subwindow, including to none when the last one closes, checks
    // again whether F5 belongs to the dashboard.
    connect(area, &QMdiArea::subWindowActivated, this, [this] { ajustaAtalho(); });
    ajustaAtalho();

    // what a task window saves shows here at once (not only once it closes)
    m_releitura = new QTimer(this);
    // As a single-shot timer, each start() begins the wait again. For example, saves at 0, 500 and
    // 1000 ms give one reading at 1800 ms.
    m_releitura->setSingleShot(true);
    connect(m_releitura, &QTimer::timeout, this, [this] {
        // A dashboard that is hidden does not read; showEvent reads when it is shown again.
        if (isVisible())
            protege([this] { atualiza(); });
    });
    // a clerk saving one delivery after another waits for none of these
    // readings: the figures follow a moment after the last save
    connect(&AvisoGravacao::instancia(), &AvisoGravacao::gravou, this, [this] {
        if (isVisible())
            m_releitura->start(kEsperaAposGravar);
    });

    // the day's copy, when it ends, shows its time
    if (auto *copia = principal.findChild<CopiaAutomatica *>())
        connect(copia, &CopiaAutomatica::terminada, this, [this] {
            // The copy object is looked for once, here. If none is a child of the main window at
            // this moment, the end of a copy never triggers a reading.
            if (isVisible())
                protege([this] { atualiza(); });
        });

    // The action is made checkable so that showEvent and hideEvent can tick it.
    if (QAction *a = principal.itemMenu(kItem))
        a->setCheckable(true);
}

void TelaPainel::ajustaAtalho()
{
    // F5 belongs to the dashboard only while it is visible and no task window is active.
    m_f5->setEnabled(isVisible() && !m_principal.areaJanelas()->activeSubWindow());
}

void TelaPainel::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // Spontaneous shows and hides come from the window system, for example when the main window is
    // restored. Only shows and hides the program asks for change the tick and cause a reading.
    if (evento->spontaneous())
        return; // the main window shown again, not the dashboard
    // It is lowered again on each show, so task windows opened meanwhile stay above it.
    lower();
    if (QAction *a = m_principal.itemMenu(kItem))
        a->setChecked(true);
    ajustaAtalho();
    protege([this] { atualiza(); });
}

void TelaPainel::hideEvent(QHideEvent *evento)
{
    QWidget::hideEvent(evento);
    if (evento->spontaneous())
        return;
    if (QAction *a = m_principal.itemMenu(kItem))
        a->setChecked(false);
    ajustaAtalho();
}

bool TelaPainel::eventFilter(QObject *alvo, QEvent *evento)
{
    // The chart's click is watched but never consumed (false), so the chart view still gets it.
    if (alvo == Grafico_Leite->viewport()) {
        if (evento->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton
            && itemLiberado(u"Relatorio_Entrada_Leite"_s))
            protege([this] { m_principal.abreItem(u"Relatorio_Entrada_Leite"_s); });
        return false;
    }
    switch (evento->type()) {
    case QEvent::Resize:
        // alvo is the area's viewport, the other object this filter is installed on; its size
        // becomes the dashboard's size.
        setGeometry(static_cast<QWidget *>(alvo)->rect());
        break;
    case QEvent::ChildPolished:
        // the task windows go over it; when one closes, what it did may
        // show here, once it is gone
        if (auto *sub = qobject_cast<QMdiSubWindow *>(static_cast<QChildEvent *>(evento)->child())) {
            lower();
            // ChildPolished can arrive more than once for the same subwindow. UniqueConnection
            // keeps a single destroyed connection for each one.
            connect(sub, &QObject::destroyed, this, &TelaPainel::atualizaDepois, Qt::UniqueConnection);
        }
        break;
    default:
        break;
    }
    return false;
}

void TelaPainel::atualizaDepois()
{
    // A zero wait fires after the current events are handled. Several windows destroyed in one
    // pass restart the same timer and cause a single reading.
    if (isVisible())
        m_releitura->start(0);
}

void TelaPainel::atualiza()
{
    // With no database connection the figures and the reading count stay as they were.
    if (!m_principal.DB_Corvena)
        return;
    m_figuras = lePainel(*m_principal.DB_Corvena, QDate::currentDate());
    // The count rises only after lePainel returns, so a reading that throws is not counted.
    ++m_leituras;
    mostraFiguras();
}

void TelaPainel::mostraFiguras()
{
    const FigurasPainel &f = m_figuras;
    // Today's figure is good plus acid milk, for example 1200 + 50 shown as 1250 L.
    const db::Decimal hoje = f.leiteHoje.bom + f.leiteHoje.acido;
    Cartao_Leite->mostra(litros(hoje),
                         u"Bom %1   Ácido %2\nMédia dos 30 dias anteriores: %3 (bom %4, ácido %5)"_s.arg(
                             litros(f.leiteHoje.bom), litros(f.leiteHoje.acido), litros(f.mediaBom + f.mediaAcido),
                             litros(f.mediaBom), litros(f.mediaAcido)));
    // An invalid caixa value means no sales cash day is open.
    if (f.caixa.isValid())
        Cartao_Caixa->mostra(u"Aberto em %1"_s.arg(reports::formatValue(f.caixa)),
                             u"À vista %1\nA prazo %2\nRecebimentos %3"_s.arg(
                                 reais(f.vendasAVista), reais(f.vendasAPrazo), reais(f.recebimentos)));
    else
        Cartao_Caixa->mostra(u"Nenhum caixa aberto"_s, QString());
    Cartao_Vencidas->mostra(reais(f.totalVencido),
                            f.notasVencidas == 1 ? u"1 nota vencida até hoje"_s
                                                 : u"%1 notas vencidas até hoje"_s.arg(f.notasVencidas));
    Cartao_Vales->mostra(reais(f.totalVales), f.valesAbertos == 1
                                                  ? u"1 vale ainda não pago em folha"_s
                                                  : u"%1 vales ainda não pagos em folha"_s.arg(f.valesAbertos));
    QString nomes = f.produtosSemEstoque.join(u", "_s);
    // Products not named are counted at the end. For example, semEstoque 7 with 5 names gives the
    // five names "e mais 2".
    if (f.semEstoque > f.produtosSemEstoque.size())
        nomes += u" e mais %1"_s.arg(f.semEstoque - f.produtosSemEstoque.size());
    Cartao_Estoque->mostra(QString::number(f.semEstoque), nomes);
    Cartao_Copia->setVisible(f.copiasLocais);
    Cartao_Copia->mostra(f.ultimaCopia.isValid() ? f.ultimaCopia.toString(u"dd/MM/yyyy hh:mm"_s)
                                                 : u"Nenhuma cópia feita"_s,
                         u"Última cópia automática do banco de dados"_s);
    desenhaGrafico();
    // The chart's cursor shows permission at reading time, and the event filter checks it again on
    // the click itself.
    Grafico_Leite->setCursor(itemLiberado(u"Relatorio_Entrada_Leite"_s) ? Qt::PointingHandCursor
                                                                        : Qt::ArrowCursor);
}

void TelaPainel::desenhaGrafico()
{
    // Each drawing starts from an empty chart, so the series and axes of the last reading do not
    // build up.
    m_grafico->removeAllSeries();
    for (QAbstractAxis *eixo : m_grafico->axes())
        m_grafico->removeAxis(eixo);
    // two bands, one over the other: the acid milk from the floor, the good
    // milk above it up to the day's whole
    auto *acido = new QLineSeries;
    auto *total = new QLineSeries;
    double maior = 0;
    for (const LeiteDoDia &d : m_figuras.ultimosDias) {
        // The x value is local midnight in milliseconds since the epoch, the unit a QDateTimeAxis
        // range is given in.
        const double x = static_cast<double>(d.dia.startOfDay().toMSecsSinceEpoch());
        const double todo = (d.bom + d.acido).toDouble();
        acido->append(x, d.acido.toDouble());
        total->append(x, todo);
        maior = std::max(maior, todo);
    }
    auto *faixaAcido = new QAreaSeries(acido);
    faixaAcido->setName(u"Leite ácido"_s);
    // The good-milk band lies between the total line above and the acid line below, so the two
    // bands stack up to the day's total.
    auto *faixaBom = new QAreaSeries(total, acido);
    faixaBom->setName(u"Leite bom"_s);
    m_grafico->addSeries(faixaBom);
    m_grafico->addSeries(faixaAcido);
    auto *x = new QDateTimeAxis;
    x->setFormat(u"dd/MM"_s);
    x->setTickCount(11);
    // With no days to show, the axis keeps its default range.
    if (!m_figuras.ultimosDias.empty())
        x->setRange(m_figuras.ultimosDias.front().dia.startOfDay(), m_figuras.ultimosDias.back().dia.startOfDay());
    auto *y = new QValueAxis;
    // This leaves 10% of headroom: a highest day of 2000 L gives 2200 before applyNiceNumbers
    // rounds it. With no milk at all the axis runs from 0 to 10.
    y->setRange(0, maior > 0 ? maior * 1.1 : 10);
    y->applyNiceNumbers();
    y->setLabelFormat(u"%.0f"_s);
    y->setTitleText(u"litros"_s);
    m_grafico->addAxis(x, Qt::AlignBottom);
    m_grafico->addAxis(y, Qt::AlignLeft);
    for (QAreaSeries *f : {faixaBom, faixaAcido}) {
        f->attachAxis(x);
        f->attachAxis(y);
    }
}

} // namespace app
