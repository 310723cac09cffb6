#pragma once

#include "db/database.h"
#include "db/dataset.h"

#include <QString>

#include <memory>

namespace testsupport {

// A new database file in a folder that lives as long as the test program:
// a copy of a template created once per program from the project's
// scripts, so every test starts from exactly what `corvena-db create` makes.
// From the first call on, a dialog shown while a transaction is open
// fails the test program at once.
QString freshDatabasePath(bool demo = false);

// The same, opened.
std::unique_ptr<db::Connection> freshDatabase(bool demo = false);

// Two tables for the tests of master and details, beside the system's own:
// NOTA (CD_NOTA, DESCRICAO, SITUACAO default 'A') and its ITEM_NOTA
// (CD_ITEM, CD_NOTA referencing NOTA, QUANT of at least 1), both keyed by
// triggers on insertion like the movement tables. Note 1 "ANTIGA" with its
// item 1 (QUANT 5) is there already.
void createNoteTables(db::Connection &c);

// A new note being typed with its items: `notas` over every note, `itens`
// over the items of no note yet, tied to `notas` by setLinkFields.
struct NoteEntry
{
    explicit NoteEntry(db::Connection *c);
    // A new note with one item per quantity, each with the placeholder key
    // 1, posted in the cache and not written.
    void type(const QList<int> &quantities, const QString &description = {});

    db::Dataset notas;
    db::Dataset itens;
};

// A database of release 1.0.0 (schema version 1, unrecorded) holding an
// office's data in every table in use: a new copy, restored from the copy
// that release made (versionOneFixture(); its README says what it holds).
// Not upgraded: the caller upgrades it (db::schema::applySteps).
QString versionOneDatabasePath();
QString versionOneFixture();
// A database made by the scripts of release 1.0.0 alone, with nothing but
// their initial content: a new copy, not upgraded.
QString emptyVersionOneDatabasePath();

// A file the tests keep in their folder, by its path under tests/
// ("suppliers/fixtures/retorno_000001.ret").
QString arquivoDosTestes(const QString &caminho);

// A folder of the test program's own, removed when it ends.
QString scratchDir();
// A file of that folder holding the bytes (a spreadsheet to read, a
// configuration); its path.
QString scratchFile(const QString &name, const QByteArray &bytes);

// The permission bits of a file or folder (0600, 0755...), -1 when missing.
int modo(const QString &caminho);

} // namespace testsupport
