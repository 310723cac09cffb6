// Kills `corvena-db upgrade` of an office's database of release 1.0.0 at
// moments spread evenly over its whole work after the copy made first
// (after every N-th write to the database), until an upgrade ends before
// its moment, and upgrades again after each kill: counts the kills that left
// a table's pages behind (what the next upgrade has to mend) and the
// upgrades again that did not end at the newest version with the schema and
// every row of an upgrade never killed (which must be none). The test
// db/test_upgrade_kills runs a short sweep of the same; this is the long one.
//
//   bench_upgrade_kills                 a kill every 10 writes, embedded
//   bench_upgrade_kills N               every N writes
//   bench_upgrade_kills N servidor      the server killed (a private one,
//                                       tools/firebird-server.sh) under the
//                                       command, as a power loss does

#include "db/backup.h"
#include "db/database.h"
#include "db/killed_command.h"
#include "db/upgrade.h"
#include "support/medida.h"
#include "support/servidor.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int stride = args.size() > 1 ? std::max(1, args[1].toInt()) : 10;
    const bool onServer = args.size() > 2 && args[2] == QStringLiteral("servidor");
    if (qEnvironmentVariableIsEmpty("CORVENA_BIN_DIR"))
        qputenv("CORVENA_BIN_DIR", QCoreApplication::applicationDirPath().toUtf8() + "/..");

    testsupport::ServidorPrivado server;
    if (onServer) {
        const QString error = server.inicia();
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
    }
    int made = 0;
    // a new database of release 1.0.0 with the office's data
    const auto oldDatabase = [&] {
        if (!onServer)
            return testsupport::versionOneDatabasePath();
        const QString database = server.endereco(server.caminho(QStringLiteral("v%1.fdb").arg(++made)));
        db::restoreDatabase(testsupport::versionOneFixture(), database);
        return database;
    };
    const auto serverPid = [&] {
        QFile pid(server.pastaDoServidor() + QStringLiteral("/pid"));
        return pid.open(QIODevice::ReadOnly) ? pid.readAll().trimmed().toLongLong() : 0;
    };
    QTemporaryDir copies;

    const QString reference = oldDatabase();
    const killed::Run never = killed::upgrade(reference, copies.path());
    if (never.exitCode != 0)
        qFatal("%s", qPrintable(never.output));
    QStringList schema;
    QMap<QString, QString> rows;
    {
        auto c = db::Connection::open(reference);
        schema = db::schema::describe(*c);
        rows = killed::fingerprint(*c);
    }
    out << QStringLiteral("%1: uma morte a cada %2 escritas depois da cópia\n")
               .arg(onServer ? QStringLiteral("o servidor") : QStringLiteral("o comando, embutido"))
               .arg(stride);
    out.flush();

    int kills = 0, stranded = 0;
    for (int writes = 1;; writes += stride) {
        const QString database = oldDatabase();
        const killed::Run dead = killed::upgrade(database, copies.path(),
                                                 {QStringLiteral("Cópia de segurança feita"), writes},
                                                 onServer ? serverPid() : 0);
        if (onServer && dead.killed) {
            server.para();
            if (!server.retoma().isEmpty())
                qFatal("o servidor não voltou");
        }
        if (!dead.killed)
            break; // the upgrade ended before the moment
        QString state;
        {
            auto c = db::Connection::open(database);
            const int version = db::schema::databaseVersion(*c).version;
            const bool left = db::schema::hasStrandedTablePages(*c);
            stranded += left;
            state = QStringLiteral("versão %1%2").arg(version).arg(left ? QStringLiteral(", páginas de uma tabela deixadas")
                                                                         : QString());
        }
        ++kills;
        const killed::Run again = killed::upgrade(database, copies.path());
        bool whole = again.exitCode == 0;
        if (whole) {
            auto c = db::Connection::open(database);
            whole = db::schema::databaseVersion(*c).version == db::schema::newestVersion()
                    && db::schema::describe(*c) == schema && killed::fingerprint(*c) == rows;
        }
        out << QStringLiteral("morte depois de %1 escritas: %2; de novo: %3\n")
                   .arg(writes, 4)
                   .arg(state)
                   .arg(whole ? QStringLiteral("inteiro na versão %1").arg(db::schema::newestVersion())
                              : QStringLiteral("ERRO ") + again.output.simplified().left(300));
        out.flush();
        testsupport::confere(whole, "a atualização de novo terminou o trabalho");
    }
    out << QStringLiteral("%1 mortes: %2 deixaram páginas de uma tabela; %3 atualizações de novo não terminaram\n")
               .arg(kills)
               .arg(stranded)
               .arg(testsupport::falhas());
    if (onServer)
        server.para();
    return testsupport::falhas() == 0 ? 0 : 1;
}
