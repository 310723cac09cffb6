// corvena-db: creates Corvena databases, makes copies of them and restores
// them.
//
//   corvena-db create [--demo] DATABASE
//   corvena-db backup DATABASE FILE.fbk
//   corvena-db restore FILE.fbk DATABASE
//
// DATABASE is a database file (embedded) or host[/port]:path on a Firebird
// server; the copy file is always on this machine. An existing database is
// never touched. Progress goes to the terminal, failures to stderr with a
// non-zero exit code.

#include "db/backup.h"
#include "db/database.h"
#include "db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <unistd.h>

namespace {

const char *const kUso = "uso: corvena-db create [--demo] BANCO\n"
                         "     corvena-db backup BANCO ARQUIVO.fbk\n"
                         "     corvena-db restore ARQUIVO.fbk BANCO\n"
                         "BANCO: um arquivo (embutido) ou servidor[/porta]:/caminho\n";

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
                            && args.size() == 3);
    if (!valido) {
        err << kUso;
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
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
