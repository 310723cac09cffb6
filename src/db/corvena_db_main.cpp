// corvena-db: creates Corvena databases, makes copies of them, restores
// them and takes them to this program's version.
//
//   corvena-db create [--demo] DATABASE
//   corvena-db backup DATABASE FILE.fbk
//   corvena-db restore FILE.fbk DATABASE
//   corvena-db upgrade DATABASE [FOLDER]   (the copy made first goes to FOLDER,
//                                           beside a database file when none)
//   corvena-db version DATABASE
//   corvena-db account DATABASE FILE [USER]
//
// DATABASE is a database file (embedded) or host[/port]:path on a Firebird
// server; the copy file is always on this machine. An existing database is
// never touched. Progress goes to the terminal, failures to stderr with a
// non-zero exit code.
//
// On a server it works with the server administrator's account: ISC_USER
// and ISC_PASSWORD, or Debian's /etc/firebird/3.0/SYSDBA.password for root.
// `account` sets up the account the workstations use on that server (see
// db/account.h) and writes it to FILE, for each workstation's Corvena.INI,
// and makes every user of the program a user of the server (printing the
// provisional password of each who gets one).

#include "db/account.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/schema.h"
#include "db/upgrade.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

#include <unistd.h>

namespace {

const char *const kUso = "uso: corvena-db create [--demo] BANCO\n"
                         "     corvena-db backup BANCO ARQUIVO.fbk\n"
                         "     corvena-db restore ARQUIVO.fbk BANCO\n"
                         "     corvena-db upgrade BANCO [PASTA]\n"
                         "     corvena-db version BANCO\n"
                         "     corvena-db account BANCO ARQUIVO [USUARIO]\n"
                         "BANCO: um arquivo (embutido) ou servidor[/porta]:/caminho\n"
                         "ARQUIVO: a conta das estações (CorvenaConta.INI), feita se não existe\n"
                         "PASTA: onde vai a cópia feita antes de atualizar (para um arquivo, ao lado dele "
                         "quando não é dada)\n";

QString megabytes(qint64 bytes)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1)
           + QStringLiteral(" MB");
}

// Progress on the terminal: one line rewritten in place on a terminal, a
// line every 10 MB when the output goes to a file (a cron job's mail).
class Andamento
{
public:
    Andamento(QTextStream &out, QString verbo) : m_out(out), m_verbo(std::move(verbo)), m_tty(::isatty(1) == 1)
    {
        m_tempo.start();
    }

    bool operator()(qint64 feito, qint64 total)
    {
        const bool linha = m_tty ? m_tempo.elapsed() - m_ultimo >= 200 : feito / kPasso > m_mostrado / kPasso;
        if (!linha)
            return true;
        m_ultimo = m_tempo.elapsed();
        m_mostrado = feito;
        QString texto = m_verbo + u' ' + megabytes(feito);
        if (total > 0)
            texto += QStringLiteral(" de %1 (%2%)").arg(megabytes(total)).arg(feito * 100 / total);
        if (m_tty)
            m_out << '\r' << texto << "   " << Qt::flush;
        else
            m_out << texto << Qt::endl;
        m_sujo = m_tty;
        return true;
    }

    // A failure's message starts on a line of its own.
    ~Andamento() { fim(); }

    // Ends the line being rewritten.
    void fim()
    {
        if (m_sujo)
            m_out << '\n' << Qt::flush;
        m_sujo = false;
    }

    qint64 ms() const { return m_tempo.elapsed(); }

private:
    static constexpr qint64 kPasso = 10 * 1024 * 1024;
    QTextStream &m_out;
    QString m_verbo;
    bool m_tty;
    bool m_sujo = false;
    QElapsedTimer m_tempo;
    qint64 m_ultimo = -1000;
    qint64 m_mostrado = 0;
};

QString segundos(qint64 ms)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(static_cast<double>(ms) / 1000.0, 'f', 1)
           + QStringLiteral(" s");
}

// Takes the database to this program's version: a copy first, then each
// step in a transaction of its own, said as it goes.
void atualiza(QTextStream &out, const QString &banco, const QString &pasta)
{
    const auto conexao = db::Connection::open(banco);
    std::optional<Andamento> andamento;
    db::schema::UpgradeCallbacks avisos;
    avisos.notice = [&](const QString &texto) { out << texto << Qt::endl; };
    avisos.copyProgress = [&](qint64 feito, qint64 total) {
        if (!andamento) {
            out << "Copiando " << banco << " antes de atualizá-lo" << Qt::endl;
            andamento.emplace(out, QStringLiteral("Copiados"));
        }
        return (*andamento)(feito, total);
    };
    avisos.copied = [&](const QString &copia) {
        if (andamento)
            andamento->fim();
        out << "Cópia de segurança feita antes da atualização: " << copia << Qt::endl;
    };
    avisos.steps = [&](const db::schema::Step &passo, int numero, int total) {
        out << "Passo " << numero << " de " << total << ": versão " << passo.version << " (" << passo.name << ")"
            << Qt::endl;
    };
    const db::schema::UpgradeReport feito = db::schema::upgradeDatabase(*conexao, pasta, avisos);
    if (feito.fromVersion == feito.toVersion)
        out << "O banco de dados já está na versão " << feito.toVersion << ", a mais nova que este programa conhece."
            << Qt::endl;
    else
        out << "Banco de dados atualizado da versão " << feito.fromVersion << " para a " << feito.toVersion << "."
            << Qt::endl;
}

void mostraVersao(QTextStream &out, const QString &banco)
{
    const auto conexao = db::Connection::open(banco);
    const db::schema::DatabaseVersion v = db::schema::databaseVersion(*conexao);
    if (v.state == db::schema::DatabaseVersion::State::UnknownShape)
        out << "Versão do banco de dados: desconhecida (anterior à 1.0.0)\n";
    else
        out << "Versão do banco de dados: " << v.version << (v.recorded ? "" : " (1.0.0, sem registro)") << "\n";
    for (const auto &r : v.history)
        out << "  versão " << r.version << ": " << r.appliedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
            << ", Corvena " << r.program << ", " << r.description << "\n";
    out << "Versão mais nova que este programa (Corvena " << db::schema::programVersion()
        << ") conhece: " << db::schema::newestVersion() << "\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    const QString comando = args.value(0);
    const bool demo = comando == QStringLiteral("create") && args.removeAll(QStringLiteral("--demo")) > 0;
    const bool valido = (comando == QStringLiteral("create") && args.size() == 2)
                        || ((comando == QStringLiteral("backup") || comando == QStringLiteral("restore"))
                            && args.size() == 3)
                        || (comando == QStringLiteral("upgrade") && (args.size() == 2 || args.size() == 3))
                        || (comando == QStringLiteral("version") && args.size() == 2)
                        || (comando == QStringLiteral("account") && (args.size() == 3 || args.size() == 4));
    if (!valido) {
        err << kUso;
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    // a server is worked on with its administrator's account
    db::setServerAccount(db::administratorAccount());
    try {
        if (comando == QStringLiteral("create")) {
            db::schema::createDatabase(args[1], demo);
            out << "Banco de dados criado: " << args[1] << (demo ? " (com dados de demonstração)" : "") << " em "
                << timer.elapsed() << " ms\n";
        } else if (comando == QStringLiteral("backup")) {
            out << "Copiando " << args[1] << " para " << args[2] << Qt::endl;
            Andamento andamento(out, QStringLiteral("Copiados"));
            const qint64 tamanho = db::backupDatabase(args[1], args[2], std::ref(andamento));
            andamento.fim();
            out << "Cópia de segurança concluída: " << QFileInfo(args[2]).absoluteFilePath() << " (" << megabytes(tamanho)
                << " em " << segundos(andamento.ms()) << ")\n";
        } else if (comando == QStringLiteral("upgrade")) {
            atualiza(out, args[1], args.value(2));
        } else if (comando == QStringLiteral("version")) {
            mostraVersao(out, args[1]);
        } else if (comando == QStringLiteral("account")) {
            const bool existia = QFileInfo::exists(args[2]);
            const auto conexao = db::Connection::open(args[1]);
            const db::Account conta = args.size() == 4 ? db::setUpWorkstationAccount(*conexao, args[2], args[3])
                                                       : db::setUpWorkstationAccount(*conexao, args[2]);
            out << "Conta das estações " << conta.user << (existia ? " (a de " : " gravada em ")
                << QFileInfo(args[2]).absoluteFilePath() << (existia ? ")" : "") << " pronta em " << args[1] << ".\n"
                << "Copie o arquivo para o lado do Corvena.INI de cada estação (legível só pelos usuários do "
                   "Corvena).\n";
            // every user of the program a user of the server
            const QList<db::ProvisionalPassword> provisorias = db::setUpServerUsers(*conexao);
            for (const db::ProvisionalPassword &p : provisorias)
                out << "Senha provisória de " << p.login << ": " << p.password
                    << " (o usuário escolhe a sua na primeira entrada)\n";
        } else {
            out << "Restaurando " << args[1] << " em " << args[2] << Qt::endl;
            Andamento andamento(out, QStringLiteral("Restaurados"));
            db::restoreDatabase(args[1], args[2], std::ref(andamento));
            andamento.fim();
            out << "Banco de dados restaurado: " << args[2] << " em " << segundos(andamento.ms()) << "\n";
        }
    } catch (const db::Error &e) {
        out.flush();
        err << "corvena-db: " << e.message() << Qt::endl;
        db::endProgram(1);
    }
    out.flush();
    db::endProgram(0);
}
