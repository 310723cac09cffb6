/*
 * Runs the first start of the program on a machine with no database yet. ofereceBancoNovo asks for
 * a demo database, an empty one, or to leave, then calls criaBancoDoUsuario. That call makes the
 * private data folder, creates the chosen file only if it is absent, and writes the user's INI
 * naming it. A failure arrives as db::Error and is shown to the user, and the wait cursor is
 * restored on both paths.
 */
#include "app/primeirouso.h"

#include "app/configuracao_ini.h"
#include "app/mensagens.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/schema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace app {

QString pastaDeDadosDoUsuario()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Corvena");
}

QString criaBancoDoUsuario(bool demo)
{
    const QString pasta = pastaDeDadosDoUsuario();
    // the user's alone, as is the database made in it
    if (!db::makePrivateFolder(pasta))
        throw db::Error(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta));
    // The demo and the empty database have separate file names, so choosing one never overwrites
    // the other; an existing file is used as it is.
    const QString banco = pasta + (demo ? QStringLiteral("/corvena-demo.fdb") : QStringLiteral("/corvena.fdb"));
    if (!QFileInfo::exists(banco))
        db::schema::createDatabase(banco, demo);
    // The INI is written even when the file already existed, so a later first start points the INI
    // at that database again.
    if (!gravaIni(banco))
        throw db::Error(QStringLiteral("Não foi possível gravar %1").arg(caminhoIniDoUsuario()));
    return banco;
}

PrimeiroUso ofereceBancoNovo()
{
    const QString texto = QStringLiteral(
        "Nenhum banco de dados está configurado (não há Corvena.INI).\n\n"
        "Criar um banco de dados em %1?\n\n"
        "Demonstração: uma empresa, fornecedores, produtos e clientes de exemplo, para conhecer o programa.\n"
        "Vazio: só o conteúdo inicial, para começar a usar.\n\n"
        "Entre depois com o login ADMIN e a senha ADMIN.")
                              .arg(pastaDeDadosDoUsuario());
    // Yes and No are relabelled as Demonstração and Vazio; Cancel, or closing the box any other
    // way, returns Recusado.
    QMessageBox caixa(QMessageBox::Question, QStringLiteral("Corvena"), texto,
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    caixa.setObjectName(QStringLiteral("PrimeiroUso"));
    caixa.button(QMessageBox::Yes)->setText(QStringLiteral("&Demonstração"));
    caixa.button(QMessageBox::No)->setText(QStringLiteral("&Vazio"));
    caixa.button(QMessageBox::Cancel)->setText(QStringLiteral("&Sair"));
    caixa.setDefaultButton(QMessageBox::Yes);
    const int resposta = caixa.exec();
    if (resposta != QMessageBox::Yes && resposta != QMessageBox::No)
        return PrimeiroUso::Recusado;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        criaBancoDoUsuario(resposta == QMessageBox::Yes);
    } catch (const db::Error &e) {
        // The override cursor is restored before the error is shown, so the message box does not
        // appear under the wait cursor.
        QApplication::restoreOverrideCursor();
        msg::erro(e.message());
        return PrimeiroUso::Falhou;
    }
    QApplication::restoreOverrideCursor();
    return PrimeiroUso::Criado;
}

} // namespace app
