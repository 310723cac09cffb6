#include "db/backup.h"

#include "db/account.h"
#include "db/database.h"
#include "db/firebird_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Firebird;

namespace db {

namespace {

// The most bytes one query carries either way (an item's length has two
// bytes).
constexpr int kChunk = 60000;

quint32 readUnsigned(const unsigned char *p, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// One attachment to a services manager, running one action.
class Service
{
public:
    explicit Service(const DatabaseAddress &address)
    {
        try {
            fb::Status st;
            const Account conta = accountFor(address.name());
            IXpbBuilder *spb = fb::master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH,
                                                                                    nullptr, 0);
            spb->insertString(&st, isc_spb_user_name, conta.user.toUtf8().constData());
            spb->insertString(&st, isc_spb_password, conta.password.toUtf8().constData());
            const QByteArray name = address.serviceManager().toLocal8Bit();
            m_service = fb::master()->getDispatcher()->attachServiceManager(
                &st, name.constData(), spb->getBufferLength(&st), spb->getBuffer(&st));
            spb->dispose();
        } catch (const FbException &e) {
            throw fb::toError(e);
        }
    }

    ~Service()
    {
        if (!m_service)
            return;
        try {
            fb::Status st;
            m_service->detach(&st);
        } catch (const FbException &) {
            m_service->release();
        }
    }

    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;

    // Starts the action the builder (SPB_START) describes.
    void start(const std::function<void(IXpbBuilder *, fb::Status &)> &describe)
    {
        try {
            fb::Status st;
            IXpbBuilder *spb = fb::master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::SPB_START,
                                                                                    nullptr, 0);
            describe(spb, st);
            m_service->start(&st, spb->getBufferLength(&st), spb->getBuffer(&st));
            spb->dispose();
        } catch (const FbException &e) {
            throw fb::toError(e);
        }
    }

    // What one query brings back.
    struct Reply
    {
        QByteArray output;     // the service's output (data or text)
        qint64 stdinWanted = 0; // bytes the service asks for as its input
        bool notReady = false;  // running, with nothing to say yet
        bool running = false;   // asked with isc_info_svc_running
    };

    // Asks for the items, sending `input` as the service's input when the
    // service asked for some.
    Reply query(const std::vector<unsigned char> &items, const QByteArray *input = nullptr)
    {
        std::vector<unsigned char> send;
        if (input) {
            send.push_back(isc_info_svc_line);
            send.push_back(static_cast<unsigned char>(input->size() & 0xff));
            send.push_back(static_cast<unsigned char>((input->size() >> 8) & 0xff));
            send.insert(send.end(), input->begin(), input->end());
        }
        m_buffer.resize(kChunk + 64);
        try {
            fb::Status st;
            m_service->query(&st, static_cast<unsigned>(send.size()), send.empty() ? nullptr : send.data(),
                             static_cast<unsigned>(items.size()), items.data(),
                             static_cast<unsigned>(m_buffer.size()), m_buffer.data());
        } catch (const FbException &e) {
            throw fb::toError(e);
        }
        Reply r;
        const unsigned char *p = m_buffer.data();
        const unsigned char *end = p + m_buffer.size();
        const auto numero = [&](int bytes) {
            if (end - p < bytes)
                throw Error(QStringLiteral("Resposta truncada do serviço do Firebird"));
            const quint32 v = readUnsigned(p, bytes);
            p += bytes;
            return v;
        };
        while (p < end && *p != isc_info_end) {
            const unsigned char tag = *p++;
            switch (tag) {
            case isc_info_svc_line:
            case isc_info_svc_to_eof: {
                const quint32 n = numero(2);
                if (static_cast<quint32>(end - p) < n)
                    throw Error(QStringLiteral("Resposta truncada do serviço do Firebird"));
                r.output.append(reinterpret_cast<const char *>(p), static_cast<qsizetype>(n));
                p += n;
                break;
            }
            case isc_info_svc_stdin:
                r.stdinWanted = numero(4);
                break;
            case isc_info_svc_running:
                r.running = numero(4) != 0;
                break;
            case isc_info_data_not_ready:
                r.notReady = true;
                break;
            case isc_info_truncated:
                break;
            default:
                throw Error(QStringLiteral("Resposta inesperada do serviço do Firebird (item %1)").arg(tag));
            }
        }
        return r;
    }

private:
    IService *m_service = nullptr;
    std::vector<unsigned char> m_buffer;
};

Error existe(const QString &database)
{
    return Error(QStringLiteral("O banco de dados %1 já existe; nada foi alterado.").arg(database));
}

// Why a write of a copy failed. A full disk (or a user's quota used up)
// says so, with what is free there: the system's own words for it reach
// Qt as no words at all ("Unknown error").
Error falhaAoGravar(const QFileDevice &arquivo, int erro)
{
    const QString pasta = QFileInfo(arquivo.fileName()).absolutePath();
    const QStorageInfo disco(pasta);
    const bool cheio = erro == ENOSPC || erro == EDQUOT || (disco.isValid() && disco.bytesAvailable() < kChunk);
    if (cheio)
        return Error(QStringLiteral("O disco de %1 está cheio (livres: %2 KB): a cópia não coube nele. Libere "
                                    "espaço nesse disco ou faça a cópia em outro.")
                         .arg(pasta)
                         .arg(disco.isValid() ? disco.bytesAvailable() / 1024 : 0));
    const QString motivo = erro != 0 ? QString::fromLocal8Bit(std::strerror(erro)) : arquivo.errorString();
    return Error(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo.fileName(), motivo));
}

// Attaches to the database as its owner, or creates it (empty).
IAttachment *anexa(const DatabaseAddress &database, bool cria)
{
    fb::Status st;
    const Account conta = accountFor(database.name());
    IXpbBuilder *dpb = fb::master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, conta.user.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, conta.password.toUtf8().constData());
    const QByteArray name = database.name().toLocal8Bit();
    IProvider *dispatcher = fb::master()->getDispatcher();
    IAttachment *att = cria ? dispatcher->createDatabase(&st, name.constData(), dpb->getBufferLength(&st),
                                                         dpb->getBuffer(&st))
                            : dispatcher->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st),
                                                         dpb->getBuffer(&st));
    dpb->dispose();
    return att;
}

void apaga(IAttachment *att)
{
    try {
        fb::Status st;
        att->dropDatabase(&st);
    } catch (const FbException &) {
        att->release();
    }
}

// Removes what a failed restore left of the database it was creating.
void descarta(const DatabaseAddress &database)
{
    try {
        apaga(anexa(database, false));
    } catch (const FbException &) {
        // nothing was created, or nothing can be done about it
    }
}

// Streams the copy into the new database `alvo` through the service (the
// embedded engine's or the server's) and opens it once: the copy makes a
// database that works. Whatever fails, nothing is left of `alvo`.
void restauraEm(QFile &copia, const DatabaseAddress &alvo, const BackupProgress &progress)
{
    const qint64 total = copia.size();
    bool interrompida = false;
    try {
        Service servico(alvo);
        servico.start([&](IXpbBuilder *spb, fb::Status &st) {
            spb->insertTag(&st, isc_action_svc_restore);
            spb->insertString(&st, isc_spb_bkp_file, "stdin");
            spb->insertString(&st, isc_spb_dbname, alvo.path.toLocal8Bit().constData());
            spb->insertInt(&st, isc_spb_options, isc_spb_res_create);
        });
        qint64 enviado = 0;
        qint64 pedido = 0;
        for (;;) {
            // the service asks for its input piece by piece; an empty
            // piece is the end of the file (an interruption sends one)
            QByteArray bloco;
            if (pedido > 0 && !interrompida) {
                bloco = copia.read(std::min<qint64>(pedido, kChunk));
                enviado += bloco.size();
            }
            const Service::Reply r = servico.query({isc_info_svc_stdin, isc_info_svc_line, isc_info_svc_running},
                                                   pedido > 0 ? &bloco : nullptr);
            if (pedido > 0 && !interrompida && progress && !progress(enviado, total))
                interrompida = true;
            pedido = r.stdinWanted;
            if (r.output.isEmpty() && pedido == 0 && !r.notReady && !r.running)
                break;
        }
        if (interrompida)
            throw Error(QStringLiteral("Restauração interrompida."));
        Connection::open(alvo.name())->execute(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    } catch (const Error &e) {
        if (e.hasCode(isc_gbak_db_exists))
            throw;
        descarta(alvo);
        if (interrompida)
            throw Error(QStringLiteral("Restauração interrompida; nenhum banco de dados foi criado."));
        throw Error(QStringLiteral("A restauração de %1 falhou; nenhum banco de dados foi criado.\n%2")
                        .arg(copia.fileName(), e.message()),
                    {}, e.exceptionText());
    }
}

// --- the new database made beside its name, and renamed when whole -------
//
// A restore cut short (a kill, a power loss) must never leave a half-made
// database under the name it was given: the restore makes it under a name
// of its own beside the target, NAME.restaurando-XXXXXX, in the same folder
// and so on the same file system, and renames it only once it is whole and
// on the disk. On this machine that is a folder of the user's alone (0700)
// with the database inside, so that no one else reads a byte of it before
// it is 0600 under its name. Through a server, whose files are the
// server's, it is a file in the target's folder, renamed here when that
// folder is this machine's (corvena-db run on the server itself).
//
// What a killed restore left is removed by the next restore to the same
// name, once nobody holds it: a program holds a database it has open (the
// engine locks the file, flock), and a restore the folder it works in.

QString prefixoDaObra(const QString &alvo)
{
    return QFileInfo(alvo).fileName() + QStringLiteral(".restaurando-");
}

// A name of its own beside `alvo` (a path on the server, for a server).
QString aoLado(const QString &alvo)
{
    return QFileInfo(alvo).dir().filePath(prefixoDaObra(alvo)
                                          + QUuid::createUuid().toString(QUuid::Id128).left(12));
}

// Whether anybody holds the file or folder (an flock of its own fails).
bool ocupado(const QString &caminho)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool preso = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return preso;
}

void removeSobras(const QString &alvo)
{
    const QDir pasta = QFileInfo(alvo).dir();
    const auto sobras = pasta.entryInfoList({prefixoDaObra(alvo) + u'*'},
                                            QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &sobra : sobras) {
        if (ocupado(sobra.absoluteFilePath()))
            continue;
        if (sobra.isDir())
            QDir(sobra.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(sobra.absoluteFilePath());
    }
}

// Writes what is in the system's cache of a file or folder to the disk.
void sincroniza(const QString &caminho)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int erro = errno;
        if (fd >= 0)
            ::close(fd);
        throw Error(QStringLiteral("Não foi possível gravar %1 no disco: %2")
                        .arg(caminho, QString::fromLocal8Bit(std::strerror(erro))));
    }
    ::close(fd);
}

// Gives the whole database its name, never over a file that took the name
// meanwhile, and makes the rename last through a power loss.
void daNome(const QString &feito, const QString &alvo, const QString &comoDito)
{
    sincroniza(feito);
    const QByteArray de = QFile::encodeName(feito), para = QFile::encodeName(alvo);
    if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, para.constData(), RENAME_NOREPLACE) != 0) {
        // a file system without it: a second link to the file, then the
        // first one removed
        if ((errno != EINVAL && errno != ENOSYS) || ::link(de.constData(), para.constData()) != 0) {
            const int erro = errno;
            if (erro == EEXIST)
                throw existe(comoDito);
            throw Error(QStringLiteral("Não foi possível dar ao banco restaurado o nome %1: %2")
                            .arg(alvo, QString::fromLocal8Bit(std::strerror(erro))));
        }
        ::unlink(de.constData());
    }
    sincroniza(QFileInfo(alvo).absolutePath());
}

// The folder a restore works in on this machine, held (flock) while it
// lasts and removed with what is left in it.
class Obra
{
public:
    explicit Obra(const QString &alvo)
        : m_pasta(QFileInfo(alvo).dir().filePath(prefixoDaObra(alvo) + QStringLiteral("XXXXXX")))
    {
        if (!m_pasta.isValid())
            throw Error(QStringLiteral("Não foi possível criar a pasta da restauração ao lado de %1: %2")
                            .arg(alvo, m_pasta.errorString()));
        m_trava = ::open(QFile::encodeName(m_pasta.path()).constData(), O_RDONLY | O_CLOEXEC);
        if (m_trava >= 0)
            ::flock(m_trava, LOCK_EX);
    }
    ~Obra()
    {
        if (m_trava >= 0)
            ::close(m_trava);
    }
    Obra(const Obra &) = delete;
    Obra &operator=(const Obra &) = delete;
    QString arquivo(const QString &nome) const { return m_pasta.filePath(nome); }

private:
    QTemporaryDir m_pasta; // the owner's alone (0700)
    int m_trava = -1;
};

// Whether the folder where the server keeps `alvo` is the same folder
// here: an empty database made there through the server shows up here.
bool pastaDoServidorAqui(const DatabaseAddress &alvo)
{
    const QString sonda = aoLado(alvo.path);
    try {
        IAttachment *att = anexa({alvo.server, sonda}, true);
        const bool aqui = QFileInfo::exists(sonda);
        apaga(att);
        return aqui;
    } catch (const FbException &) {
        return false; // the restore itself will say what the server refuses
    }
}

} // namespace

DatabaseAddress DatabaseAddress::parse(const QString &database)
{
    DatabaseAddress a;
    const qsizetype colon = database.indexOf(u':');
    // "C:\..." is a drive, not a server
    if (colon > 1) {
        a.server = database.left(colon);
        a.path = database.mid(colon + 1);
    } else {
        a.path = QFileInfo(database).absoluteFilePath();
    }
    return a;
}

QString DatabaseAddress::name() const
{
    return embedded() ? path : server + u':' + path;
}

QString DatabaseAddress::serviceManager() const
{
    return embedded() ? QStringLiteral("service_mgr") : server + QStringLiteral(":service_mgr");
}

bool makePrivateFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool makePrivateFile(const QString &path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

qint64 backupDatabase(const QString &database, const QString &file, const BackupProgress &progress)
{
    const DatabaseAddress address = DatabaseAddress::parse(database);
    if (address.embedded() && !QFileInfo(address.path).isFile())
        throw Error(QStringLiteral("O banco de dados %1 não existe.").arg(address.path));
    QSaveFile copia(file);
    // the owner's alone before the first byte, whatever the umask or a
    // copy it replaces said; written as it comes, so that a write that
    // fails says why at once
    if (!copia.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !copia.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw Error(QStringLiteral("Não foi possível criar %1: %2").arg(file, copia.errorString()));

    qint64 total = 0;
    try {
        Service servico(address);
        servico.start([&](IXpbBuilder *spb, fb::Status &st) {
            spb->insertTag(&st, isc_action_svc_backup);
            spb->insertString(&st, isc_spb_dbname, address.path.toLocal8Bit().constData());
            spb->insertString(&st, isc_spb_bkp_file, "stdout");
        });
        bool interrompida = false;
        for (;;) {
            const Service::Reply r = servico.query({isc_info_svc_to_eof});
            if (!r.output.isEmpty()) {
                // once stopped, the engine still ends its pass (it would
                // otherwise hold the database a while longer); nothing more
                // is written
                if (interrompida)
                    continue;
                errno = 0;
                if (copia.write(r.output) != r.output.size())
                    throw falhaAoGravar(copia, errno);
                total += r.output.size();
                if (progress && !progress(total, 0))
                    interrompida = true;
            } else if (!r.notReady) {
                break;
            }
        }
        if (interrompida)
            throw Error(QStringLiteral("Cópia de segurança interrompida."));
    } catch (const Error &e) {
        copia.cancelWriting();
        // an embedded database is open in one program at a time
        const QString emUso = e.hasCode(isc_already_opened)
                                  ? QStringLiteral("\nO banco está aberto por outro programa neste computador "
                                                   "(o Corvena?): feche-o e repita.")
                                  : QString();
        throw Error(QStringLiteral("A cópia de segurança de %1 falhou; nada foi gravado em %2.\n%3%4")
                        .arg(database, file, e.message(), emUso));
    }
    if (total == 0)
        throw Error(QStringLiteral("O Firebird não produziu nenhuma cópia de %1.").arg(database));
    errno = 0;
    if (!copia.commit()) {
        const Error e = falhaAoGravar(copia, errno);
        throw Error(QStringLiteral("A cópia de segurança de %1 falhou; nada foi gravado em %2.\n%3")
                        .arg(database, file, e.message()));
    }
    return total;
}

void restoreDatabase(const QString &file, const QString &database, const BackupProgress &progress)
{
    const DatabaseAddress address = DatabaseAddress::parse(database);
    const bool aqui = address.embedded() || pastaDoServidorAqui(address);
    if (aqui && QFileInfo::exists(address.path))
        throw existe(address.embedded() ? address.path : database);
    QFile copia(file);
    if (!copia.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler %1: %2").arg(file, copia.errorString()));

    try {
        if (!aqui) {
            // a server whose folder is not this machine's: the database is
            // made under its name, which the server keeps in single-user
            // maintenance (no workstation enters) until it is whole
            restauraEm(copia, address, progress);
            return;
        }
        removeSobras(address.path);
        if (address.embedded()) {
            const Obra obra(address.path);
            const QString feito = obra.arquivo(QFileInfo(address.path).fileName());
            restauraEm(copia, {{}, feito}, progress);
            makePrivateFile(feito);
            daNome(feito, address.path, address.path);
            return;
        }
        const DatabaseAddress feito{address.server, aoLado(address.path)};
        restauraEm(copia, feito, progress);
        try {
            daNome(feito.path, address.path, database);
        } catch (const Error &) {
            descarta(feito);
            throw;
        }
    } catch (const Error &e) {
        if (e.hasCode(isc_gbak_db_exists))
            throw existe(database);
        throw;
    }
}

void endProgram(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace db
