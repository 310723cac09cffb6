// A database made anew from a copy of itself, replacing its file (see
// rebuildDatabase in backup.h).

#include "db/backup.h"
#include "db/backup_p.h"
#include "db/database.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// How long the rebuild waits for the engine to let go of the old file
// after the last connection left (an engine winds a database down in a
// thread of its own).
constexpr int kWaitForTheFileMs = 15000;

// What a rebuild works with beside the database: a folder of the owner's
// alone for the copy (and, on one computer, the new database), and on a
// server the new database the server makes.
QString prefixo(const QString &path)
{
    return QFileInfo(path).fileName() + QStringLiteral(".refazendo-");
}

QString semSentido(const QString &path)
{
    return QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(" (") + path + u')';
}

// The database's file, held (flock) so that nobody opens the database
// while it is replaced; waits while the engine still has it.
class Trava
{
public:
    explicit Trava(const QString &path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            throw Error(QStringLiteral("Não foi possível abrir o arquivo do banco de dados: ") + semSentido(path));
        for (int esperou = 0; ::flock(m_fd, LOCK_EX | LOCK_NB) != 0; esperou += 100) {
            if (esperou >= kWaitForTheFileMs) {
                ::close(m_fd);
                throw Error(QStringLiteral("O banco de dados %1 está aberto em outro programa; feche-o e tente de "
                                           "novo. O arquivo ficou como estava.")
                                .arg(path));
            }
            QThread::msleep(100);
        }
    }
    ~Trava() { ::close(m_fd); }
    Trava(const Trava &) = delete;
    Trava &operator=(const Trava &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// The new file gets the old one's owner and permissions (a server's files
// are the server's user's).
void tomaODono(const QString &novo, int antigo)
{
    struct stat st {};
    if (::fstat(antigo, &st) != 0)
        return;
    const QByteArray nome = QFile::encodeName(novo);
    if (::chmod(nome.constData(), st.st_mode & 07777) != 0)
        throw Error(QStringLiteral("Não foi possível dar ao banco refeito as permissões do antigo: ")
                    + semSentido(novo));
    if (::geteuid() == 0 && ::chown(nome.constData(), st.st_uid, st.st_gid) != 0)
        throw Error(QStringLiteral("Não foi possível dar ao banco refeito o dono do antigo: ") + semSentido(novo));
}

} // namespace

bool canRebuildHere(const QString &database)
{
    const DatabaseAddress address = DatabaseAddress::parse(database);
    return address.embedded() || detail::serverFolderIsHere(address);
}

void rebuildDatabase(const QString &database, const std::function<void(Connection &)> &beforeNaming)
{
    const DatabaseAddress address = DatabaseAddress::parse(database);
    if (!canRebuildHere(database))
        throw Error(QStringLiteral("O arquivo do banco de dados %1 só pode ser refeito no próprio servidor; nada "
                                   "foi alterado.")
                        .arg(database));
    const QString path = address.embedded() ? QFileInfo(address.path).absoluteFilePath() : address.path;
    detail::removeLeftovers(path, prefixo(path));

    // the copy, in a folder of the owner's alone beside the database, held
    // while the rebuild lasts so that another one leaves it alone
    QTemporaryDir obra(QFileInfo(path).dir().filePath(prefixo(path) + QStringLiteral("XXXXXX")));
    if (!obra.isValid())
        throw Error(QStringLiteral("Não foi possível criar a pasta de trabalho ao lado de %1: %2")
                        .arg(path, obra.errorString()));
    const Trava daObra(obra.path());
    const QString copia = obra.filePath(QStringLiteral("copia.fbk"));
    backupDatabase(database, copia);

    // the new database under a name of its own, in the same file system
    const QString novo = address.embedded()
                             ? obra.filePath(QFileInfo(path).fileName())
                             : QFileInfo(path).dir().filePath(prefixo(path)
                                                              + QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QString novoComoDito = address.embedded() ? novo : address.server + u':' + novo;
    restoreDatabase(copia, novoComoDito);
    QFile::remove(copia);
    const auto descarta = [&] { QFile::remove(novo); };
    try {
        if (beforeNaming) {
            auto conexao = Connection::open(novoComoDito);
            beforeNaming(*conexao);
        }
        // nobody opens the database until the new file has its name
        const Trava banco(path);
        detail::syncToDisk(novo);
        tomaODono(novo, banco.fd());
        if (::rename(QFile::encodeName(novo).constData(), QFile::encodeName(path).constData()) != 0)
            throw Error(QStringLiteral("Não foi possível dar ao banco refeito o nome do antigo: ") + semSentido(path));
        detail::syncToDisk(QFileInfo(path).absolutePath());
    } catch (const Error &) {
        descarta();
        throw;
    }
}

} // namespace db
