/*
 * Test helpers for printing. `ServidorCups` runs a private CUPS scheduler in a temporary folder:
 * `inicia` writes its configuration and a file backend, links the system's helper programs, starts
 * cupsd and waits for its socket. It then points both the environment and libcups at that socket.
 * Queues added with `adicionaFila` send each job through the backend, which appends it to
 * `<fila>.prn` in the folder, where `recebido` reads it; `aguardaTrabalhos` polls the jobs'
 * states. The command helpers return an empty string on success and a message otherwise.
 * `ServidorMudo` listens on a socket that never answers and gives back the previous server when
 * destroyed.
 */
#include "support/cups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");

// False if the file can't be opened or the write comes up short; permissions are set only when
// some are asked for.
bool escreve(const QString &caminho, const QByteArray &texto, QFile::Permissions permissoes = {})
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto) != texto.size())
        return false;
    f.close();
    return permissoes ? f.setPermissions(permissoes) : true;
}

} // namespace

ServidorCups::ServidorCups() : m_pasta(QDir::tempPath() + QStringLiteral("/corvena-cups-XXXXXX")) {}

ServidorCups::~ServidorCups()
{
    // `para` also clears the server setting when cupsd never ran.
    para();
}

QString ServidorCups::inicia()
{
    // Every failure returns a message rather than throwing, so the caller decides what to do with
    // it.
    if (!m_pasta.isValid())
        return QStringLiteral("pasta temporária indisponível");
    if (!QFileInfo(kCupsd).isExecutable())
        return kCupsd + QStringLiteral(" não encontrado (cups-daemon; tools/install-deps.sh o instala)");
    const QDir pasta(m_pasta.path());
    for (const char *sub : {"spool", "cache", "state", "tmp", "log", "bin", "bin/backend"})
        pasta.mkpath(QString::fromLatin1(sub));
    // the programs the scheduler runs: the system's, and the backend that
    // writes a queue's file
    for (const char *sub : {"daemon", "filter", "monitor", "notifier"}) {
        const QString sistema = QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(sub);
        // A helper the system lacks is simply not linked.
        if (QFileInfo::exists(sistema))
            QFile::link(sistema, caminho(QStringLiteral("bin/") + QString::fromLatin1(sub)));
    }
    // without arguments a backend lists the devices it finds: none
    const QByteArray backend = "#!/bin/sh\n"
                               "[ $# -eq 0 ] && exit 0\n"
                               "destino=${DEVICE_URI#arquivo:}\n"
                               "if [ $# -ge 6 ]; then cat \"$6\"; else cat; fi >> \"$destino\"\n";
    // owner-only: the scheduler runs it as itself, as it runs usb
    if (!escreve(caminho(QStringLiteral("bin/backend/arquivo")), backend,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("não foi possível escrever o backend");
    // The scheduler listens on a Unix socket inside its own folder, so no network port is opened.
    const QByteArray socket = caminho(QStringLiteral("cups.sock")).toUtf8();
    const QByteArray conf = "Listen " + socket + "\n"
                            "Browsing No\n"
                            "WebInterface No\n"
                            "DefaultAuthType None\n"
                            "LogLevel info\n"
                            "<Policy default>\n"
                            "  <Limit All>\n"
                            "    Order deny,allow\n"
                            "  </Limit>\n"
                            "</Policy>\n";
    const QByteArray raiz = m_pasta.path().toUtf8();
    // Every place cupsd writes points into the folder; only DataDir uses the system's files.
    const QByteArray arquivos = "ServerRoot " + raiz + "\n"
                                "RequestRoot " + raiz + "/spool\n"
                                "CacheDir " + raiz + "/cache\n"
                                "StateDir " + raiz + "/state\n"
                                "TempDir " + raiz + "/tmp\n"
                                "AccessLog " + raiz + "/log/access_log\n"
                                "ErrorLog " + raiz + "/log/error_log\n"
                                "PageLog " + raiz + "/log/page_log\n"
                                "Printcap " + raiz + "/printcap\n"
                                "ServerBin " + raiz + "/bin\n"
                                "DataDir /usr/share/cups\n";
    if (!escreve(caminho(QStringLiteral("cupsd.conf")), conf)
        || !escreve(caminho(QStringLiteral("cups-files.conf")), arquivos))
        return QStringLiteral("não foi possível escrever a configuração");

    // Merged so that `readAll` in an error message carries both of cupsd's outputs.
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // the scheduler ends with the test program, however that ends
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // `-f` keeps cupsd in the foreground as the QProcess's own child; `-c` and `-s` name the two
    // files just written.
    m_cupsd.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), caminho(QStringLiteral("cupsd.conf")),
                           QStringLiteral("-s"), caminho(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd.waitForStarted(5000))
        return QStringLiteral("cupsd não iniciou: ") + m_cupsd.errorString();
    // Polls every 20 ms for up to 10 s. It stops early if cupsd has exited, and returns its output
    // plus the error log.
    const QDeadlineTimer prazo(10000);
    while (!QFileInfo::exists(QString::fromUtf8(socket))) {
        if (m_cupsd.state() != QProcess::Running || prazo.hasExpired())
            return QStringLiteral("cupsd não abriu o socket: ") + QString::fromLocal8Bit(m_cupsd.readAll()) + log();
        QThread::msleep(20);
    }
    // The environment is for child programs such as lpadmin started by `roda`; `cupsSetServer` is
    // for libcups calls in this process.
    qputenv("CUPS_SERVER", socket);
    cupsSetServer(socket.constData());
    return {};
}

QString ServidorCups::roda(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    // Fails on a 20 s timeout, a crash or a non-zero exit code.
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programa + QStringLiteral(" falhou: ") + p.errorString() + u' ' + QString::fromLocal8Bit(p.readAll());
    return {};
}

QString ServidorCups::adicionaFila(const QString &fila)
{
    // `-E` enables the queue and makes it accept jobs. For fila "lp1" the device is
    // "arquivo:<folder>/lp1.prn", and the backend strips the prefix to get the file.
    return roda(QStringLiteral("lpadmin"), {QStringLiteral("-p"), fila, QStringLiteral("-E"), QStringLiteral("-v"),
                                            QStringLiteral("arquivo:") + caminho(fila + QStringLiteral(".prn"))});
}

QString ServidorCups::pausa(const QString &fila)
{
    return roda(QStringLiteral("cupsdisable"), {fila});
}

QString ServidorCups::retoma(const QString &fila)
{
    return roda(QStringLiteral("cupsenable"), {fila});
}

QString ServidorCups::removeFila(const QString &fila)
{
    return roda(QStringLiteral("lpadmin"), {QStringLiteral("-x"), fila});
}

QByteArray ServidorCups::recebido(const QString &fila) const
{
    QFile f(caminho(fila + QStringLiteral(".prn")));
    // Empty while nothing has been printed to the queue yet.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList ServidorCups::aguardaTrabalhos(const QString &fila, int ms) const
{
    const QByteArray nome = fila.toUtf8();
    const QDeadlineTimer prazo(ms);
    for (;;) {
        cups_job_t *trabalhos = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &trabalhos, nome.constData(), 0, CUPS_WHICHJOBS_ALL);
        // A negative `n` is treated as no jobs, both by this sort and by the loop below.
        std::sort(trabalhos, trabalhos + std::max(n, 0), [](const cups_job_t &a, const cups_job_t &b) {
            return a.id < b.id;
        });
        bool pendentes = false;
        QStringList titulos;
        for (int i = 0; i < n; ++i) {
            // Any job not yet stopped or finished keeps the wait going. Completed jobs show only
            // their title; others also show their numeric state.
            pendentes = pendentes || trabalhos[i].state < IPP_JSTATE_STOPPED;
            titulos << QString::fromUtf8(trabalhos[i].title)
                           + (trabalhos[i].state == IPP_JSTATE_COMPLETED
                                  ? QString()
                                  : QStringLiteral(" (estado %1)").arg(trabalhos[i].state));
        }
        // Freed on every pass before deciding, so no list leaks across the polls.
        cupsFreeJobs(n, trabalhos);
        // On timeout the list may still hold jobs that are not done, each shown with its state.
        if (!pendentes || prazo.hasExpired())
            return titulos;
        QThread::msleep(20);
    }
}

QString ServidorCups::log() const
{
    QFile f(caminho(QStringLiteral("log/error_log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

void ServidorCups::para()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        // Five seconds for a clean stop, then a kill.
        if (!m_cupsd.waitForFinished(5000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(2000);
        }
    }
    cupsSetServer(nullptr);
    qunsetenv("CUPS_SERVER");
}

ServidorMudo::ServidorMudo()
    : m_pasta(QDir::tempPath() + QStringLiteral("/corvena-mudo-XXXXXX")), m_anterior(qgetenv("CUPS_SERVER"))
{
    // The socket path must fit in `sun_path`, or the constructor stops the program.
    m_endereco = m_pasta.filePath(QStringLiteral("mudo.sock"));
    const QByteArray caminho = QFile::encodeName(m_endereco);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    if (!m_pasta.isValid() || static_cast<size_t>(caminho.size()) >= sizeof endereco.sun_path)
        qFatal("no folder for a silent print service");
    std::memcpy(endereco.sun_path, caminho.constData(), static_cast<size_t>(caminho.size()));
    // CLOEXEC keeps child processes from inheriting the socket.
    m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // a long queue of connections: none is ever accepted
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<const sockaddr *>(&endereco), sizeof endereco) != 0
        || ::listen(m_socket, 64) != 0)
        qFatal("cannot listen on %s", caminho.constData());
    // The previous value was saved in `m_anterior`, so the destructor can restore it, for example
    // a running `ServidorCups`'s socket.
    qputenv("CUPS_SERVER", caminho);
    cupsSetServer(caminho.constData());
}

ServidorMudo::~ServidorMudo()
{
    ::close(m_socket);
    // An empty previous value is treated as unset.
    if (m_anterior.isEmpty()) {
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    } else {
        qputenv("CUPS_SERVER", m_anterior);
        cupsSetServer(m_anterior.constData());
    }
}

} // namespace testsupport
