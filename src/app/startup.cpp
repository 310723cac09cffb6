#include "app/startup.h"

#include "access/frm_login.h"
#include "app/configuracao_ini.h"
#include "app/copiaautomatica.h"
#include "app/falhaabertura.h"
#include "app/frmprincipal.h"
#include "app/janela.h"
#include "app/mensagens.h"
#include "app/primeirouso.h"
#include "app/programa.h"
#include "app/telapainel.h"
#include "app/versaobanco.h"
#include "db/account.h"
#include "db/database.h"

#include <QApplication>
#include <QCheckBox>
#include <QSocketNotifier>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

int g_sinal[2] = {-1, -1};

void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_sinal[0], &c, 1);
}

// The Firebird client takes SIGTERM and SIGINT for itself on its first
// attach (calling the program's own handler too) and then keeps running;
// the program must still end when the session does, also while a
// start-up error waits in its dialog. The signal is turned into an orderly
// end of every event loop, the dialogs' included (connections are detached
// on the way out). Called before anything can fail, and again once the
// client has attached (or tried to), to take the signals back.
void encerraComSinais()
{
    if (g_sinal[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_sinal) != 0)
            return;
        auto *aviso = new QSocketNotifier(g_sinal[1], QSocketNotifier::Read, qApp);
        QObject::connect(aviso, &QSocketNotifier::activated, qApp, [] {
            char c;
            [[maybe_unused]] const auto n = ::read(g_sinal[1], &c, 1);
            db::shutdownClient();
            QCoreApplication::exit(0);
        });
    }
    struct sigaction acao = {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &acao, nullptr);
}

} // namespace

int inicia(std::unique_ptr<FrmPrincipal> &principal, bool sinais)
{
    if (sinais)
        encerraComSinais();
    if (!iniEncontrado()) {
        switch (ofereceBancoNovo()) {
        case PrimeiroUso::Criado:
            break;
        case PrimeiroUso::Recusado:
            return 2;
        case PrimeiroUso::Falhou:
            return 1;
        }
    }
    try {
        // a server is entered with the office's own account, when its file
        // is where Corvena.INI is looked for
        if (const auto conta = db::readAccountFile(arquivoDaConta()))
            db::setServerAccount(conta);
    } catch (const db::Error &e) {
        if (sinais)
            encerraComSinais();
        msg::erro(e.message());
        return 1;
    }
    try {
        // the database's version first: an older one is upgraded or left
        // alone before any window reads it
        auto conexao = db::Connection::open(lerServidor());
        if (sinais)
            encerraComSinais();
        if (!preparaVersaoDoBanco(conexao))
            return 1;
        principal = std::make_unique<FrmPrincipal>(std::move(conexao));
    } catch (const db::Error &e) {
        if (sinais)
            encerraComSinais(); // the client library has taken the signals by now
        // no main window: what went wrong in Portuguese, the database's own
        // words in the details
        const FalhaAbertura falha = explicaFalhaAbertura(e, lerServidor());
        msg::erro(falha.texto, falha.detalhes);
        return 1;
    }
    if (sinais)
        encerraComSinais();
    if (principal->CB_Acesso->isChecked() && principal->Tag == 0) {
        principal->Tag = 1;
        accesscontrol::executaLogin(*principal);
    }
    return principal->Tag > 0 ? 2 : 0;
}

int run(int argc, char **argv)
{
    QApplication aplicacao(argc, argv);
    preparaPrograma();
    instalaPreviaTeclas();

    std::unique_ptr<FrmPrincipal> principal;
    const int r = inicia(principal, true);
    if (r == 1)
        return 1;
    if (r == 2)
        return 0; // nobody admitted: the program ends without a word
    principal->showMaximized();
    CopiaAutomatica::inicia(*principal); // the day's copy of an embedded database
    TelaPainel::mostraSeLiberado(*principal); // the day at a glance, for users who may see it
    return aplicacao.exec();
}

} // namespace app
