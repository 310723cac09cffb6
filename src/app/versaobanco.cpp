/*
 * Checks the database's schema version before the main window reads anything. An unknown shape or
 * a newer version is refused, and the current version passes. A database on a server is left for
 * its administrator. An embedded database is upgraded only after the user says Yes, with a modal
 * progress dialog that the upgrade's callbacks update. Every refusal or failure shows its message
 * and returns false, which inicia turns into exit code 1.
 */
#include "app/versaobanco.h"

#include "app/mensagens.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/upgrade.h"

#include <QApplication>
#include <QLocale>
#include <QProgressDialog>

namespace app {

namespace {

using db::schema::VersionError;

// Asks before upgrading an embedded database; Enter answers No: the user
// says Yes on purpose.
bool perguntaSeAtualiza(const db::schema::DatabaseVersion &versao, const QString &banco)
{
    // For example, a database at version 12 with 15 as the newest needs 3 steps.
    const int passos = db::schema::newestVersion() - versao.version;
    return msg::perguntaDestrutiva(
        QStringLiteral("O banco de dados %1 é da versão %2; esta versão do Corvena (%3) usa a versão %4.\n\n"
                       "Para continuar, o banco precisa ser atualizado (%5 passo(s)). Antes, uma cópia de "
                       "segurança dele será feita na mesma pasta; se algo falhar, o banco fica como estava "
                       "no último passo concluído e a cópia continua lá.\n\n"
                       "Atualizar agora? Com \"Não\", o programa termina sem tocar no banco.")
            .arg(banco)
            .arg(versao.version)
            .arg(db::schema::programVersion())
            .arg(db::schema::newestVersion())
            .arg(passos),
        QMessageBox::Question);
}

// The upgrade with its progress: the copy in bytes, then the steps.
bool atualiza(db::Connection &conexao)
{
    // A range of 0 to 0 shows a busy indicator until the copy reports its total size. The empty
    // button text means there is no cancel button.
    QProgressDialog andamento(QStringLiteral("Fazendo a cópia de segurança do banco de dados…"), QString(), 0, 0);
    andamento.setObjectName(QStringLiteral("AtualizacaoDoBanco"));
    andamento.setWindowTitle(QStringLiteral("Corvena — atualização do banco de dados"));
    andamento.setWindowModality(Qt::ApplicationModal);
    andamento.setMinimumDuration(0);
    // Without autoClose and autoReset off, reaching the maximum at the end of the copy would hide
    // or reset the dialog before the steps begin.
    andamento.setAutoClose(false);
    andamento.setAutoReset(false);
    andamento.show();
    // The dialog is painted once before the blocking work starts.
    QApplication::processEvents();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString copia;
    try {
        db::schema::UpgradeCallbacks avisos;
        // The copy's path is recorded as soon as it is known, so a later failure can still name
        // it.
        avisos.copied = [&](const QString &c) { copia = c; };
        avisos.copyProgress = [&](qint64 feitos, qint64 total) {
            andamento.setLabelText(QStringLiteral("Fazendo a cópia de segurança do banco de dados… %1 MB")
                                       .arg(br.toString(static_cast<double>(feitos) / 1048576.0, 'f', 1)));
            if (total > 0) {
                andamento.setMaximum(1000);
                // Progress is shown in thousandths of the total: 300 of 1200 bytes gives 250.
                andamento.setValue(static_cast<int>(feitos * 1000 / total));
            }
            QApplication::processEvents();
            return true;
        };
        avisos.steps = [&](const db::schema::Step &passo, int numero, int total) {
            andamento.setMaximum(total);
            // Steps are numbered from 1, so step 1 of 3 shows 0 of 3 while it runs.
            andamento.setValue(numero - 1);
            andamento.setLabelText(QStringLiteral("Atualizando o banco de dados: passo %1 de %2 (versão %3)…")
                                       .arg(numero)
                                       .arg(total)
                                       .arg(passo.version));
            QApplication::processEvents();
        };
        const auto feito = db::schema::upgradeDatabase(conexao, QString(), avisos);
        andamento.close();
        msg::informacao(QStringLiteral("O banco de dados foi atualizado da versão %1 para a %2.\n"
                                       "A cópia feita antes da atualização está em %3")
                            .arg(feito.fromVersion)
                            .arg(feito.toVersion)
                            .arg(feito.copy));
        return true;
    } catch (const db::Error &e) {
        andamento.close();
        QString texto = e.message();
        // The copy's path is added only when the error text does not already contain it.
        if (!copia.isEmpty() && !texto.contains(copia))
            texto += QStringLiteral("\nA cópia feita antes da atualização: %1").arg(copia);
        const auto *passo = dynamic_cast<const VersionError *>(&e);
        // The hint to try again is added only when a step failed, not for other errors.
        if (passo && passo->kind() == VersionError::Kind::StepFailed)
            texto += QStringLiteral("\n\nPara atualizar de novo, abra o Corvena outra vez e responda \"Sim\".");
        msg::erro(texto + QStringLiteral("\n\nO programa vai terminar."));
        return false;
    }
}

} // namespace

bool preparaVersaoDoBanco(db::Connection &conexao)
{
    db::schema::DatabaseVersion versao;
    try {
        versao = db::schema::databaseVersion(conexao);
    } catch (const db::Error &e) {
        msg::erro(QStringLiteral("Não foi possível ler a versão do banco de dados."), e.message());
        return false;
    }
    const QString banco = conexao.databaseName();
    // The checks run in this order: unknown shape, too new, current, on a server, and finally the
    // question to the user.
    if (versao.state == db::schema::DatabaseVersion::State::UnknownShape) {
        msg::erro(db::schema::unknownShapeMessage() + QStringLiteral("\n\nBanco de dados: %1").arg(banco));
        return false;
    }
    if (versao.version > db::schema::newestVersion()) {
        msg::erro(db::schema::tooNewMessage(versao.version));
        return false;
    }
    if (versao.version == db::schema::newestVersion())
        return true;
    // A database that is not embedded is never upgraded from a workstation.
    if (!db::DatabaseAddress::parse(banco).embedded()) {
        msg::erro(QStringLiteral("O banco de dados %1 é da versão %2; esta versão do Corvena (%3) usa a versão %4.\n\n"
                                 "Um banco de dados num servidor não é atualizado pelas estações: o administrador "
                                 "deve atualizá-lo no servidor com o comando\n\n"
                                 "    corvena-db upgrade %1 PASTA-DA-CÓPIA\n\n"
                                 "e então o Corvena pode ser aberto de novo. O programa vai terminar.")
                      .arg(banco)
                      .arg(versao.version)
                      .arg(db::schema::programVersion())
                      .arg(db::schema::newestVersion()));
        return false;
    }
    // With No, the function returns before the upgrade, so the database is not touched.
    if (!perguntaSeAtualiza(versao, banco))
        return false;
    return atualiza(conexao);
}

} // namespace app
