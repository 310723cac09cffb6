#pragma once

#include "app/recusa.h"

#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace db {
class Connection;
class Dataset;
class Error;
class RowView;
class Transaction;
} // namespace db

// The action runner: the one way a window runs a user action and shows its
// outcome. The action's writes are a plain function of its subsystem that
// takes the transaction; the window gathers the values, runs the function
// here, in ONE transaction of the connection (retried on conflicts like
// every transaction), and shows what came of it. A refusal (app::Recusa,
// or the database's own, turned into one by Recusa::doBanco) rolls the
// whole action back; it is shown only once the transaction has ended.
//
//   executaAcao   runs and shows the refusal: what most windows need;
//   tentaAcao     runs and hands the refusal back, for a window that reads
//                 the database again before showing it (mostraRecusa);
//   confereRegras runs checks of the rules outside any transaction;
//   AplicaAlteracoes / tentaAplicar  the same for the pending changes of
//                 a list of datasets: written, merged when the action
//                 commits, forgotten (or kept as typed) when it is refused.
namespace app {

// How a refusal is shown.
struct ModoAcao
{
    // The window's icon for every refusal of the action; without it each
    // refusal's own severity says the icon.
    std::optional<QMessageBox::Icon> icone;
    // The same for the refusals of the program's checks only (those of the
    // database keep their own).
    std::optional<QMessageBox::Icon> iconeDasRegras;
    // Where the focus goes once the message is closed: the widget of the
    // refusal's field, or `foco` when the field has none here.
    QHash<QString, QWidget *> campos;
    QWidget *foco = nullptr;
};

// Every refusal with the window's icon, the focus afterwards on `foco`.
ModoAcao comIcone(QMessageBox::Icon icone, QWidget *foco = nullptr);

// What a refusal of the database is, for the one running the action.
enum class FalhaDoBanco {
    Recusa, // a refusal like a rule's (textoDaRecusa), nothing stored
    Erro,   // an error of the program: thrown on to the error dialog (app::protege)
};

// Runs the action in one transaction; the refusal, if any, once the
// transaction has ended (nothing stored), unshown.
std::optional<Recusa> tentaAcao(db::Connection &conexao, const std::function<void(db::Transaction &)> &acao,
                                FalhaDoBanco falha = FalhaDoBanco::Recusa);
// Runs the action and shows its refusal; true when it was stored.
bool executaAcao(db::Connection &conexao, const std::function<void(db::Transaction &)> &acao,
                 const ModoAcao &modo = {});
bool executaAcao(db::Connection &conexao, const std::function<void(db::Transaction &)> &acao,
                 QMessageBox::Icon icone);
// Runs checks of the rules that need no transaction (or read in a snapshot
// of their own, or put values into a dataset's cache); the refusal, if
// any, unshown. A failure of the database is an error of the program
// unless asked otherwise.
std::optional<Recusa> confereRegras(const std::function<void()> &confere, FalhaDoBanco falha = FalhaDoBanco::Erro);
// Shows a refusal: its text with its icon (or the window's), then the
// focus on its field.
void mostraRecusa(const Recusa &recusa, const ModoAcao &modo = {});
QMessageBox::Icon iconeDe(Recusa::Gravidade gravidade);

// How AplicaAlteracoes treats a refusal.
struct OpcoesAplicacao
{
    // The transaction is rolled back but the changes stay pending, as
    // typed, so that the window can stay open with them; otherwise they are
    // withdrawn and the datasets show the rows as last read.
    bool manterPendentes = false;
    // The datasets' changes are written by `tambem` itself (an action
    // function that checks them first and writes them with
    // db::writeChanges) rather than before it.
    bool tambemGrava = false;
    // The window's own text for a refusal of the database, when it has one
    // for it; an empty text leaves the choice to textoDaRecusa().
    std::function<QString(const db::Error &)> textoRecusa;
    // Asked after a refusal of the database, once the transaction is rolled
    // back and with the changes still pending: true writes them again (it
    // has mended them, say a new row's key taken meanwhile by another
    // workstation), false goes on with the refusal as above.
    std::function<bool(const db::Error &)> tentaDeNovo;
    // For datasets that check the cells they change (see
    // db::Dataset::setCheckChangedCells): what names a refused row to the
    // user (the supplier's name, the product's), and the text built from
    // those names (textoLinhasAlteradas() when not given). The refused rows
    // are read again, what was typed in them dropped; the other changes
    // stay pending or are withdrawn as manterPendentes says.
    std::function<QString(const db::RowView &)> nomeDaLinha;
    std::function<QString(const QStringList &nomes)> textoLinhasAlteradas;
    // A failure of the database as a refusal, or thrown on as it came (the
    // datasets having forgotten what was written).
    FalhaDoBanco falha = FalhaDoBanco::Recusa;
    // How the refusal is shown.
    ModoAcao modo;
};

// Writes the pending changes (inserted, altered and deleted rows) of the
// datasets, a master before its details, in one transaction and in the
// order db::writeChanges gives (detail deletions first, master inserts
// before detail inserts, a new master's key written into its details),
// together with whatever `tambem` writes in the same transaction. All are
// merged when it commits. When the action is refused (by the database or
// by a rule `tambem` checks), nothing is stored, the datasets forget what
// was written, every pending change is withdrawn (or kept, when asked),
// and the refusal is handed back, unshown.
std::optional<Recusa> tentaAplicar(const QList<db::Dataset *> &datasets,
                                   const std::function<void(db::Transaction &)> &tambem = {},
                                   const OpcoesAplicacao &opcoes = {});
// The same, the refusal shown once the transaction has ended; the result
// is false when refused: the caller stops there.
bool AplicaAlteracoes(const QList<db::Dataset *> &datasets,
                      const std::function<void(db::Transaction &)> &tambem = {}, const OpcoesAplicacao &opcoes = {});
// The same for one dataset.
bool AplicaAlteracoes(db::Dataset &dataset, const std::function<void(db::Transaction &)> &tambem = {});

// Says when an action of this program has stored something (a window
// saved), once its transaction committed: what shows figures of the whole
// database (the main window's dashboard) reads them again.
class AvisoGravacao : public QObject
{
    Q_OBJECT

public:
    static AvisoGravacao &instancia();

Q_SIGNALS:
    void gravou();

private:
    AvisoGravacao() = default;
};

} // namespace app
