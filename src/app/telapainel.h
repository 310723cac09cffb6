#pragma once

#include "app/painel.h"

#include <QFrame>
#include <QPointer>
#include <QString>

class QTimer;

class QChart;
class QChartView;
class QLabel;
class QShortcut;

namespace app {

class FrmPrincipal;

// A figure of the dashboard: its title, the value in large type and a line
// of detail under it. A click, or Enter once Tab has reached it, opens the
// window or report the figure comes from, when the user's menu offers it;
// a figure that counts what a window searches (`consulta`) opens that
// window on its search, done (app::ConsultaDoPainel).
class Cartao : public QFrame
{
    Q_OBJECT

public:
    Cartao(const QString &nome, const QString &titulo, const QString &item, QWidget *pai, bool consulta = false);

    QLabel *valor() const { return m_valor; }
    QLabel *detalhe() const { return m_detalhe; }
    // The menu item it opens; empty when it opens nothing.
    QString item() const { return m_item; }
    // Whether a click opens something now.
    bool abre() const;
    void mostra(const QString &valor, const QString &detalhe);

protected:
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    void abreJanela();
    void realca(bool foco);

    QString m_item;
    bool m_consulta;
    QLabel *m_valor;
    QLabel *m_detalhe;
};

// The day at a glance on the main window's empty background, behind the
// task windows (which cover it when maximised). It reads its figures
// afresh when shown, when a task window saves and when one closes, on F5
// while no task window is active, and when the day's copy of the database
// ends; each reading is one snapshot that ends before anything is drawn. The menu item "Painel"
// shows and hides it; at the start it shows for users whose menu offers
// that item (the others keep the background picture).
class TelaPainel : public QWidget
{
    Q_OBJECT

public:
    // The dashboard of the main window, made (hidden) when first asked for.
    static TelaPainel *de(FrmPrincipal &principal);
    // Shown after the login when the user may see it.
    static void mostraSeLiberado(FrmPrincipal &principal);

    // Reads the figures of today again and shows them.
    void atualiza();
    const FigurasPainel &figuras() const { return m_figuras; }
    // How many times the figures were read since it was made.
    int leituras() const { return m_leituras; }

    Cartao *Cartao_Leite = nullptr;
    QChartView *Grafico_Leite = nullptr;
    Cartao *Cartao_Caixa = nullptr;
    Cartao *Cartao_Vencidas = nullptr;
    Cartao *Cartao_Vales = nullptr;
    Cartao *Cartao_Estoque = nullptr;
    Cartao *Cartao_Copia = nullptr;

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void hideEvent(QHideEvent *evento) override;

private Q_SLOTS:
    // Reads again once the events of now are handled (a closing window
    // gone), once however many ask.
    void atualizaDepois();

private:
    explicit TelaPainel(FrmPrincipal &principal);
    void mostraFiguras();
    void desenhaGrafico();
    void ajustaAtalho();

    FrmPrincipal &m_principal;
    FigurasPainel m_figuras;
    QChart *m_grafico = nullptr;
    QShortcut *m_f5 = nullptr;
    int m_leituras = 0;
    // the next reading of the figures: soon after a window closes, a
    // moment after the last of a run of saves
    QTimer *m_releitura = nullptr;
};

} // namespace app
