// The menu items added after release 1.0.0 ("Extrato_do_Fornecedor",
// "Painel") reach a database of that release through its upgrade: every
// group whose menu is configured gets a row for each, seen as it sees the
// payment run ("Pagar_Fornecedores") and the reports menu ("Relatorios");
// groups without rows keep the whole menu; rows already there stay; a
// database made now has nothing to add.

#include "app/menu.h"
#include "db/upgrade.h"
#include "support/testdb.h"

#include <QtTest>

namespace {

// "group item VISIVEL" of the new items' rows, by group.
QStringList linhasNovas(db::Connection &c)
{
    QStringList out;
    const db::Result r = c.execute("SELECT CDGRUPO, MENU, VISIVEL FROM CONFIGACESSO "
                                   "WHERE MENU IN ('Extrato_do_Fornecedor', 'Painel') ORDER BY CDGRUPO, MENU");
    for (const auto &row : r.rows())
        out << QStringLiteral("%1 %2 %3").arg(row[0].toInt()).arg(row[1].toString(), row[2].toString());
    return out;
}

int itensDoMenu()
{
    int n = 0;
    for (const app::ItemMenu &it : app::itensDoMenu())
        n += it.legenda != QStringLiteral("-");
    return n;
}

} // namespace

class TestItensNovos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void officeCopyGetsTheNewItems();
    void eachGroupAsItSeesTheNearestItem();
    void newDatabaseHasNothingToAdd();
};

void TestItensNovos::officeCopyGetsTheNewItems()
{
    auto c = db::Connection::open(testsupport::versionOneDatabasePath());
    QVERIFY(linhasNovas(*c).isEmpty());
    db::schema::applySteps(*c);
    // the counter group (BALCAO) sees neither the payment run nor the
    // reports; the manager's group (GERENCIA) sees both
    QCOMPARE(linhasNovas(*c), (QStringList{"2 Extrato_do_Fornecedor N", "2 Painel N", "3 Extrato_do_Fornecedor S",
                                           "3 Painel S"}));
    // each configured group has a row for every item of the menu again,
    // but the record of operations and the import of spreadsheets (for
    // master users only, they get no row)
    for (int grupo : {2, 3})
        QCOMPARE(c->execute("SELECT COUNT(*) AS N FROM CONFIGACESSO WHERE CDGRUPO = :G", {{"G", grupo}})
                     .value("N")
                     .toInt(),
                 itensDoMenu() - 2);
    QCOMPARE(c->execute("SELECT COUNT(*) AS N FROM CONFIGACESSO WHERE CDGRUPO = 1").value("N").toInt(), 0);
}

void TestItensNovos::eachGroupAsItSeesTheNearestItem()
{
    auto c = db::Connection::open(testsupport::emptyVersionOneDatabasePath());
    const struct
    {
        int grupo;
        const char *menu;
        const char *visivel;
    } linhas[] = {
        {5, "Pagar_Fornecedores", "N"}, {5, "Relatorios", "S"},  // reports without the payment run
        {6, "Pagar_Fornecedores", "S"}, {6, "Relatorios", "N"},  // the payment run without reports
        {7, "Clientes", "N"},                                    // neither has a row: both as designed
        {8, "Pagar_Fornecedores", "s"}, {8, "Relatorios", "X"},  // whatever they hold, the same
        {9, "Pagar_Fornecedores", "S"}, {9, "Painel", "N"},      // a row already there stays
    };
    for (const auto &l : linhas)
        c->execute("INSERT INTO CONFIGACESSO (CDGRUPO, MENU, VISIVEL) VALUES (:G, :M, :V)",
                   {{"G", l.grupo}, {"M", QString::fromLatin1(l.menu)}, {"V", QString::fromLatin1(l.visivel)}});
    db::schema::applySteps(*c);
    QCOMPARE(linhasNovas(*c), (QStringList{"5 Extrato_do_Fornecedor N", "5 Painel S", "6 Extrato_do_Fornecedor S",
                                           "6 Painel N", "7 Extrato_do_Fornecedor S", "7 Painel S",
                                           "8 Extrato_do_Fornecedor s", "8 Painel X", "9 Extrato_do_Fornecedor S",
                                           "9 Painel N"}));
}

void TestItensNovos::newDatabaseHasNothingToAdd()
{
    auto c = testsupport::freshDatabase();
    QCOMPARE(db::schema::databaseVersion(*c).version, db::schema::newestVersion());
    QVERIFY(linhasNovas(*c).isEmpty());
    // the demo's counter group comes with both rows, hidden
    auto demo = testsupport::freshDatabase(true);
    QCOMPARE(linhasNovas(*demo), (QStringList{"2 Extrato_do_Fornecedor N", "2 Painel N"}));
}

QTEST_GUILESS_MAIN(TestItensNovos)
#include "test_itens_novos.moc"
