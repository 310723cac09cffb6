/*
 * Turns a failed opening of the configured database into a Portuguese message for the user, while
 * the driver's own message is kept whole as the details. `separa` splits the SERVIDOR value into
 * server and file. `explicaFalhaAbertura` then tests the error's status codes in a fixed order and
 * words the first cause that matches, naming the file or server. Most texts end with `ondeSeLe`,
 * which points at the INI entry to correct. For file errors it inspects the file itself when it is
 * local, and looks for words in the server's message when it is remote.
 */
#include "app/falhaabertura.h"

#include "app/configuracao_ini.h"
#include "db/account.h"
#include "db/database.h"

#include <QDir>
#include <QFileInfo>

namespace app {

namespace {

// Firebird's status codes for the causes a user can mend.
constexpr long kBancoInvalido = 335544323;   // isc_bad_db_format
constexpr long kErroDeArquivo = 335544344;   // isc_io_error
constexpr long kSemPrivilegio = 335544352;   // isc_no_priv
constexpr long kSenhaRecusada = 335544472;   // isc_login
constexpr long kSemRede = 335544721;         // isc_network_error
constexpr long kPastaDeTravas = 335544992;   // isc_lock_dir_access
constexpr long kAbertoPorOutro = 335545107;  // isc_already_opened

// The two halves of a SERVIDOR value; `arquivo` holds the whole value when no server is named.
struct Endereco
{
    QString servidor; // empty: a file opened by the program itself
    QString arquivo;
};

// "host[/port]:path" or a plain path (a path never has ':' before its
// first '/').
Endereco separa(const QString &banco)
{
    // A colon anywhere after the first character splits the value, unless the value starts with
    // '/'. For example, "srv/3050:/dados/x.fdb" gives server "srv/3050" and file "/dados/x.fdb".
    // "x.fdb" has no colon (indexOf gives -1) and stays a plain file.
    const qsizetype doisPontos = banco.indexOf(u':');
    const qsizetype barra = banco.indexOf(u'/');
    if (doisPontos > 0 && !banco.startsWith(u'/')
        && (barra < 0 || barra > doisPontos || banco.left(doisPontos).contains(u'/')))
        return {banco.left(doisPontos), banco.mid(doisPontos + 1)};
    return {QString(), banco};
}

QString ondeSeLe()
{
    // The INI's path is shown with the platform's separators so the user can find it as written.
    return QStringLiteral("Confira o valor SERVIDOR da seção [DADOS] em %1.").arg(QDir::toNativeSeparators(caminhoIni()));
}

} // namespace

// The first matching case in this chain wins, so an error carrying several codes is explained by
// the earliest one tested. `detalhes` is set before any case and never changes.
FalhaAbertura explicaFalhaAbertura(const db::Error &erro, const QString &banco)
{
    FalhaAbertura f;
    f.detalhes = erro.message();
    // Trimmed so blanks around the INI value don't count as a name; an all-blank value falls into
    // the empty case below.
    const QString nome = banco.trimmed();
    const Endereco onde = separa(nome);
    const QString arquivo = QDir::toNativeSeparators(onde.arquivo);
    const QString mensagem = erro.message();

    // Tested before any code: with no name there is no file or server to talk about.
    if (nome.isEmpty()) {
        f.texto = QStringLiteral("O arquivo de configuração não diz qual banco de dados abrir.\n%1").arg(ondeSeLe());
    } else if (erro.hasCode(kSemRede)) {
        f.texto = QStringLiteral("O servidor de banco de dados \"%1\" não respondeu.\n"
                                 "Confira se o computador servidor está ligado e na rede e se o Firebird está "
                                 "rodando nele.\n%2")
                      .arg(onde.servidor, ondeSeLe());
    } else if (erro.hasCode(kSenhaRecusada)) {
        // Besides the server, the message names the account file and the folder of
        // arquivoDaConta(), where the copy must go.
        f.texto = QStringLiteral("O servidor de banco de dados \"%1\" recusou o usuário e a senha do programa.\n"
                                 "O administrador do servidor faz a conta das estações com \"corvena-db account\"; "
                                 "copie o arquivo %2 que ele gravou para %3.")
                      .arg(onde.servidor, db::accountFileName(),
                           QDir::toNativeSeparators(QFileInfo(arquivoDaConta()).absolutePath()));
    } else if (erro.hasCode(kAbertoPorOutro)) {
        // `%1` appears twice, in the sentence and in the sample SERVIDOR line, and both take the
        // same file path.
        f.texto = QStringLiteral("O banco de dados %1 já está aberto por outro programa.\n"
                                 "Feche o outro programa e abra o Corvena de novo. Para usar o mesmo banco em "
                                 "vários computadores, use um servidor Firebird e indique-o no Corvena.INI "
                                 "(SERVIDOR=servidor:%1).")
                      .arg(arquivo);
    } else if (erro.hasCode(kBancoInvalido)) {
        f.texto = QStringLiteral("O arquivo %1 não é um banco de dados do Corvena.\n%2").arg(arquivo, ondeSeLe());
    } else if (erro.hasCode(kErroDeArquivo) || erro.hasCode(kSemPrivilegio) || erro.hasCode(kPastaDeTravas)) {
        // the file itself tells the cause when it is on this computer; the
        // server's words when it is on the server
        const QFileInfo info(onde.arquivo);
        // A file counts as missing only when the error was not a privilege or lock-folder refusal.
        // Locally that means it does not exist; remotely, the server's message must say "No such
        // file".
        const bool local = onde.servidor.isEmpty();
        const bool recusado = erro.hasCode(kSemPrivilegio) || erro.hasCode(kPastaDeTravas);
        const bool falta = !recusado && (local ? !info.exists() : mensagem.contains(QStringLiteral("No such file")));
        // Tested after `falta`, so a missing local file (which is also unreadable) is reported as
        // missing, not as a permission problem.
        const bool semPermissao = recusado
                                  || (local ? !info.isReadable() || !info.isWritable()
                                            : mensagem.contains(QStringLiteral("Permission denied")));
        // The suffix names the server only for remote files; for a local file it is empty, so the
        // sentences read naturally either way.
        const QString noServidor =
            local ? QString() : QStringLiteral(" no servidor \"%1\"").arg(onde.servidor);
        if (falta)
            f.texto = QStringLiteral("O banco de dados %1 não foi encontrado%2.\n%3").arg(arquivo, noServidor, ondeSeLe());
        else if (semPermissao)
            f.texto = QStringLiteral("Sem permissão para abrir o banco de dados %1%2.\n"
                                     "O usuário que roda o %3 precisa poder ler e gravar o arquivo e a pasta dele.")
                          .arg(arquivo, noServidor,
                               local ? QStringLiteral("Corvena") : QStringLiteral("Firebird no servidor"));
        else
            f.texto = QStringLiteral("Não foi possível ler o banco de dados %1%2.").arg(arquivo, noServidor);
    } else {
        // Any other error shows the whole trimmed value, not the split file, because it is unknown
        // which part failed.
        f.texto = QStringLiteral("Não foi possível abrir o banco de dados %1.").arg(QDir::toNativeSeparators(nome));
    }
    return f;
}

} // namespace app
