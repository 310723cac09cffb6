/*
 * Makes and tracks daily backup copies of a database opened embedded. The copias functions derive
 * everything from the database path: a backups folder beside it, copy names of base name plus
 * timestamp, and the existing copies found by a regular expression, which also tell whether
 * today's copy exists and when the newest was made. CopiaAutomatica::inicia either starts faz on a
 * worker thread or just shows the last copy's time in a status-bar label. The thread posts its
 * Resultado back to this object's thread, where mostra joins the thread, updates the label and
 * emits terminada.
 */
#include "app/copiaautomatica.h"

#include "app/frmprincipal.h"
#include "db/backup.h"
#include "db/database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QStatusBar>
#include <QThread>

#include <algorithm>

namespace app {

namespace {

QString mostraQuando(const QDateTime &quando)
{
    return quando.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

} // namespace

namespace copias {

namespace {

const QString kFormatoNoNome = QStringLiteral("yyyy-MM-dd-HHmmss");

QRegularExpression padrao(const QString &banco)
{
    // The base name is escaped so dots and other regex characters in it match literally; capture 1
    // holds only the timestamp part, which ultima parses back.
    return QRegularExpression(u'^' + QRegularExpression::escape(QFileInfo(banco).completeBaseName())
                              + QStringLiteral("-(\\d{4}-\\d{2}-\\d{2}-\\d{6})\\.fbk$"));
}

void registra(const QString &banco, const Resultado &r)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // An OK line gives the file name, megabytes and seconds with one decimal in Brazilian format,
    // e.g. 5242880 bytes gives "5,0" and 1500 ms gives "1,5". A FALHA line carries the error with
    // newlines turned into " | ", so each attempt stays one line.
    QString linha = r.quando.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u' ';
    if (r.ok)
        linha += QStringLiteral("OK %1 %2 MB em %3 s")
                     .arg(QFileInfo(r.arquivo).fileName(),
                          br.toString(static_cast<double>(r.bytes) / (1024.0 * 1024.0), 'f', 1),
                          br.toString(static_cast<double>(r.ms) / 1000.0, 'f', 1));
    else
        linha += QStringLiteral("FALHA ") + QString(r.erro).replace(u'\n', QStringLiteral(" | "));
    QFile log(arquivoDeLog(banco));
    if (log.open(QIODevice::Append | QIODevice::Text)) {
        // Permissions are set each time the log is opened, so it stays readable and writable by
        // its owner only.
        log.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        log.write(linha.toUtf8() + '\n');
    }
}

} // namespace

QString pasta(const QString &banco)
{
    return QFileInfo(banco).absoluteDir().filePath(QStringLiteral("backups"));
}

QString arquivoDeLog(const QString &banco)
{
    return pasta(banco) + QStringLiteral("/corvena-backups.log");
}

QString nomeDaCopia(const QString &banco, const QDateTime &quando)
{
    return QFileInfo(banco).completeBaseName() + u'-' + quando.toString(kFormatoNoNome) + QStringLiteral(".fbk");
}

QStringList existentes(const QString &banco)
{
    const QRegularExpression p = padrao(banco);
    QStringList nomes;
    // The name sort plus the zero-padded, year-first timestamp puts the oldest copy first; the
    // pattern drops .fbk files of other databases that share the folder.
    for (const QString &n : QDir(pasta(banco)).entryList({QStringLiteral("*.fbk")}, QDir::Files, QDir::Name)) {
        if (p.match(n).hasMatch())
            nomes << n;
    }
    return nomes; // the date and time in the name sort them
}

QDateTime ultima(const QString &banco)
{
    const QStringList nomes = existentes(banco);
    if (nomes.isEmpty())
        return {};
    // The newest copy is the last name, and its timestamp is parsed with the same format used to
    // write it.
    return QDateTime::fromString(padrao(banco).match(nomes.last()).captured(1), kFormatoNoNome);
}

bool pendente(const QString &banco, const QDate &hoje)
{
    // Any copy named with today's date counts, whatever its time, so only the first start of the
    // day makes one.
    const QString prefixo = QFileInfo(banco).completeBaseName() + u'-' + hoje.toString(QStringLiteral("yyyy-MM-dd")) + u'-';
    const QStringList nomes = existentes(banco);
    return std::none_of(nomes.begin(), nomes.end(), [&](const QString &n) { return n.startsWith(prefixo); });
}

QStringList descartaAntigas(const QString &banco, int manter)
{
    QStringList nomes = existentes(banco);
    QStringList removidas;
    const QDir dir(pasta(banco));
    // Names leave the list from the front (oldest) until at most manter remain; a name leaves
    // whether or not its removal succeeds, and only the removed ones are returned.
    while (nomes.size() > manter) {
        const QString n = nomes.takeFirst();
        if (QFile::remove(dir.filePath(n)))
            removidas << n;
    }
    return removidas;
}

Resultado faz(const QString &banco, const QDateTime &quando)
{
    Resultado r;
    r.quando = quando;
    QElapsedTimer tempo;
    tempo.start();
    // Both db::Error and std::exception are caught, so for these faz returns normally with ok
    // false and erro holding the message.
    try {
        // the folder is its owner's alone, and so are the copies in it
        // (those of older releases too, once the folder is closed to others)
        if (!db::makePrivateFolder(pasta(banco)))
            throw db::Error(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta(banco)));
        r.arquivo = QDir(pasta(banco)).filePath(nomeDaCopia(banco, quando));
        r.bytes = db::backupDatabase(banco, r.arquivo);
        r.ok = true;
        // Old copies are pruned only after a successful copy, so a failed attempt never lowers the
        // number kept.
        descartaAntigas(banco);
    } catch (const db::Error &e) {
        r.erro = e.message();
    } catch (const std::exception &e) {
        r.erro = QString::fromLocal8Bit(e.what());
    }
    // Duration and log line are written for success and failure alike.
    r.ms = tempo.elapsed();
    registra(banco, r);
    return r;
}

} // namespace copias

// ---------------------------------------------------------------------------

CopiaAutomatica *CopiaAutomatica::inicia(FrmPrincipal &principal, const QDateTime &agora)
{
    // No connection, or an address through a server, gives nullptr: only an embedded database has
    // a local file here to copy.
    if (!principal.DB_Corvena)
        return nullptr;
    const db::DatabaseAddress endereco = db::DatabaseAddress::parse(principal.DB_Corvena->databaseName());
    if (!endereco.embedded())
        return nullptr;
    // The constructor parents the object to the main window, so it is destroyed with it.
    auto *c = new CopiaAutomatica(principal, endereco.path);
    if (copias::pendente(endereco.path, agora.date()))
        c->comeca(agora);
    else
        c->mostraUltima();
    return c;
}

CopiaAutomatica::CopiaAutomatica(FrmPrincipal &principal, QString banco)
    : QObject(&principal), m_banco(std::move(banco))
{
    setObjectName(QStringLiteral("CopiaAutomatica"));
    // m_rotulo is a QPointer, so if the window has already deleted the label, the destructor's
    // delete sees null.
    m_rotulo = new QLabel(&principal);
    m_rotulo->setObjectName(QStringLiteral("lb_CopiaSeguranca"));
    m_rotulo->setToolTip(copias::pasta(m_banco));
    principal.statusBar()->addPermanentWidget(m_rotulo);
}

CopiaAutomatica::~CopiaAutomatica()
{
    if (m_thread) {
        // Blocks until a running copy ends, so the program does not quit halfway through a backup.
        m_thread->wait();
        delete m_thread;
    }
    delete m_rotulo;
}

void CopiaAutomatica::comeca(const QDateTime &agora)
{
    m_rotulo->setText(QStringLiteral("Fazendo a cópia de segurança..."));
    // The path is copied into the lambda so the worker thread never reads m_banco.
    const QString banco = m_banco;
    m_thread = QThread::create([this, banco, agora] {
        const copias::Resultado r = copias::faz(banco, agora);
        // Queued to this object's thread, so mostra and every label change run there; the result
        // travels by value inside the lambda.
        QMetaObject::invokeMethod(this, [this, r] { mostra(r); }, Qt::QueuedConnection);
    });
    m_thread->setObjectName(QStringLiteral("CopiaAutomatica"));
    m_thread->start(QThread::LowPriority);
}

void CopiaAutomatica::mostra(const copias::Resultado &r)
{
    if (m_thread) {
        // The worker posted this call as its last step, so wait returns promptly; clearing
        // m_thread makes emAndamento false.
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    if (r.ok) {
        mostraUltima();
    } else {
        // On failure the label still names the previous good copy, or says none exists; the text
        // turns red and the tooltip carries the error and the log's path.
        const QDateTime anterior = copias::ultima(m_banco);
        m_rotulo->setText(QStringLiteral("Falha na cópia de segurança de %1; %2")
                              .arg(mostraQuando(r.quando),
                                   anterior.isValid()
                                       ? QStringLiteral("última cópia: ") + mostraQuando(anterior)
                                       : QStringLiteral("nenhuma cópia feita")));
        m_rotulo->setStyleSheet(QStringLiteral("color: #b00000;"));
        m_rotulo->setToolTip(r.erro + QStringLiteral("\n\nVeja ") + copias::arquivoDeLog(m_banco));
    }
    Q_EMIT terminada(r.ok);
}

void CopiaAutomatica::mostraUltima()
{
    const QDateTime ultima = copias::ultima(m_banco);
    // Clears the red style and the error tooltip a failure may have left.
    m_rotulo->setStyleSheet(QString());
    m_rotulo->setToolTip(copias::pasta(m_banco));
    m_rotulo->setText(ultima.isValid()
                          ? QStringLiteral("Última cópia de segurança: ") + mostraQuando(ultima)
                          : QStringLiteral("Nenhuma cópia de segurança feita"));
}

} // namespace app
