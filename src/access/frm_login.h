#pragma once

#include "access/entrada.h"
#include "app/janela.h"

#include <QDeadlineTimer>

#include <optional>


class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace db {
class Dataset;
}

namespace app {
class EditTexto;
class FrmPrincipal;
} // namespace app

namespace accesscontrol {

// The login: a user of USUARIO identifies himself; when admitted, the
// menu is cut down to what his group may see. After three wrong passwords
// in a row for a login the next try waits, and the window says how long.
class Frm_Login : public app::Dialogo
{
    Q_OBJECT

public:
    explicit Frm_Login(app::FrmPrincipal &principal);
    ~Frm_Login() override;

    app::EditTexto *E_Usuario = nullptr;
    app::EditTexto *E_Senha = nullptr;
    QToolButton *Image3 = nullptr;
    QPushButton *Bt_Cancelar = nullptr;
    // "Aguarde N segundos..." while the next try has to wait
    QLabel *L_Espera = nullptr;
    db::Dataset *T_Acesso = nullptr;

    bool FormKeyDown(QKeyEvent *evento) override;

    // Whether a confirmation was tried since the window opened.
    bool tentou() const { return m_tentou; }
    // What came of the last try (admitted, refused, and who), none before
    // the first.
    const std::optional<Entrada> &entrada() const { return m_entrada; }
    // Seconds left before the next try, 0 when it may be made now.
    int espera() const { return m_espera; }

public Q_SLOTS:
    void Image3Click();

protected:
    bool FormClose() override;
    void showEvent(QShowEvent *evento) override;

private:
    void FormCreate();
    void aplicaAcesso();
    // A user with a provisional password chooses his own now; false when
    // he gives up (he is not let in).
    bool escolheSenhaNova(const Sessao &sessao);
    // Holds the next try back for the given seconds, counting down.
    void aguarda(int segundos);
    // Shows the seconds left, or lets the next try be made when none are.
    void contaEspera();

    app::FrmPrincipal &m_principal;
    QTimer *m_relogio = nullptr;
    std::optional<Entrada> m_entrada;
    QDeadlineTimer m_fimDaEspera;
    int m_espera = 0;
    bool m_tentou = false;
    bool m_fechado = false;
};

// Shows the login modally; the main window's Tag tells the outcome.
void executaLogin(app::FrmPrincipal &principal);

} // namespace accesscontrol
