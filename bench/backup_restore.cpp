// Times a copy (backup) of a year of a 300-supplier dairy and its restore,
// against the floor of copying the database file byte for byte (what a
// copy by hand costs), measured in the same run on the same disk.
//
//   bench_backup_restore               365 days
//   bench_backup_restore D             D days
//   bench_backup_restore D CAMINHO     keeps the database at CAMINHO (made
//                                      once, reused by later runs)
//
// Every day holds the milk of 300 producers, vouchers, cream, a production
// run, 30 sales with receipts, a return, cheques, cash-book entries and a
// payment sheet every 15 days (tests/support/movimento.h). The database is
// a real one (forced writes). For scale, the time to read every row of
// every table through the program's own layer is shown too.

#include "db/backup.h"
#include "db/database.h"
#include "db/schema.h"
#include "support/medida.h"
#include "support/movimento.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace {

using testsupport::Figures;
using testsupport::figures;
using testsupport::milliseconds;

QString mb(qint64 bytes)
{
    return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

void copyFile(const QString &from, const QString &to)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        qFatal("cannot copy %s", qPrintable(from));
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty())
        out.write(block);
    out.flush();
    out.close();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int days = args.size() > 1 ? args[1].toInt() : 365;
    QTemporaryDir dir;
    const QString path = args.size() > 2 ? args[2] : dir.filePath(QStringLiteral("laticinio.fdb"));

    testsupport::Laticinio dairy;
    if (!QFileInfo::exists(path)) {
        QElapsedTimer t;
        t.start();
        // filled without waiting for the disk at every commit, then made a
        // database for real use (forced writes)
        auto c = db::schema::createDatabase(path, true, false);
        testsupport::cadastraLaticinio(*c, dairy);
        const QDate first(2025, 1, 1);
        for (int n = 0; n < days; ++n)
            testsupport::lancaDia(*c, dairy, first.addDays(n), n);
        c.reset();
        db::Connection::Options real;
        real.database = path;
        real.forcedWrites = true;
        db::Connection::open(real);
        out << QStringLiteral("banco preenchido em %1 s\n").arg(static_cast<double>(t.elapsed()) / 1000.0, 0, 'f', 1);
    }
    {
        auto c = db::Connection::open(path);
        const auto rows = testsupport::contaLinhas(*c);
        qint64 total = 0;
        for (int n : rows)
            total += n;
        out << QStringLiteral("%1 dias, %2 produtores: %3 linhas (entradas de leite %4, vales %5, vendas %6, "
                              "itens %7, recebimentos %8, livro caixa %9, folhas %10 com %11 linhas)\n")
                   .arg(days)
                   .arg(dairy.produtores)
                   .arg(total)
                   .arg(rows.value("ENTRADA_PRODUTO"))
                   .arg(rows.value("ADIANTAMENTO"))
                   .arg(rows.value("PEDIDO"))
                   .arg(rows.value("ITENS_PEDIDOS"))
                   .arg(rows.value("PAGAMENTO"))
                   .arg(rows.value("MOVIMENTO"))
                   .arg(rows.value("FOLHAPGTO"))
                   .arg(rows.value("PAGAMENTO_FORNECEDOR"));
    }
    const qint64 dbSize = QFileInfo(path).size();
    out << QStringLiteral("banco: %1\n").arg(mb(dbSize));
    out.flush();

    constexpr int runs = 5;
    const QString fbk = dir.filePath(QStringLiteral("copia.fbk"));
    const QString plain = dir.filePath(QStringLiteral("copia-do-arquivo.fdb"));
    std::vector<double> floors, backups, restores;
    qint64 fbkSize = 0;
    for (int i = 0; i < runs; ++i) {
        floors.push_back(milliseconds([&] { copyFile(path, plain); }));
        QFile::remove(plain);
        backups.push_back(milliseconds([&] { fbkSize = db::backupDatabase(path, fbk); }));
        const QString restored = dir.filePath(QStringLiteral("restaurado%1.fdb").arg(i));
        restores.push_back(milliseconds([&] { db::restoreDatabase(fbk, restored); }));
        if (i == 0)
            out << QStringLiteral("cópia (.fbk): %1; banco restaurado: %2\n").arg(mb(fbkSize), mb(QFileInfo(restored).size()));
        QFile::remove(restored);
    }
    std::vector<double> reads;
    {
        auto c = db::Connection::open(path);
        const QStringList tables = testsupport::contaLinhas(*c).keys();
        for (int i = 0; i < runs; ++i)
            reads.push_back(milliseconds([&] {
                for (const QString &t : tables)
                    c->execute(QStringLiteral("SELECT * FROM \"%1\"").arg(t));
            }));
    }
    const Figures f = figures(floors), b = figures(backups), r = figures(restores), l = figures(reads);
    auto line = [&](const QString &name, const Figures &x) {
        out << QStringLiteral("%1  min %2 ms  mediana %3 ms  max %4 ms  (mediana / piso = %5)\n")
                   .arg(name, -28)
                   .arg(x.min, 0, 'f', 0)
                   .arg(x.median, 0, 'f', 0)
                   .arg(x.max, 0, 'f', 0)
                   .arg(x.median / f.median, 0, 'f', 1);
    };
    line(QStringLiteral("piso: cópia do arquivo"), f);
    line(QStringLiteral("backup (serviço, embutido)"), b);
    line(QStringLiteral("restore (serviço, embutido)"), r);
    line(QStringLiteral("ler todas as linhas"), l);
    db::shutdownClient();
    return 0;
}
