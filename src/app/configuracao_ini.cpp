/*
 * Finds, reads and writes the program's INI file and the account file kept beside it. Paths come
 * from three folders searched in order (user, machine, executable). Two function-local statics let
 * tests force the INI path and the executable folder; with a forced INI path, lookups and writes
 * go beside that file instead of searching. Values are read line by line by hand, not through
 * QSettings, and writes go through QSaveFile.
 */
#include "app/configuracao_ini.h"

#include "db/account.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace app {

namespace {
QString &caminhoDefinido()
{
    // A function-local static is built on first use, so the override exists before any caller
    // reads it; empty means no override is set.
    static QString caminho;
    return caminho;
}

QString &pastaDoProgramaDefinida()
{
    static QString pasta;
    return pasta;
}

// The first of the three folders that holds the file; empty when none does.
QString primeiroQueExiste(const QString &nome)
{
    // A file in the user's folder hides one of the same name in the machine's or the executable's
    // folder, since the first hit returns.
    for (const QString &pasta : pastasDeConfiguracao()) {
        const QString caminho = QDir(pasta).filePath(nome);
        if (QFileInfo::exists(caminho))
            return caminho;
    }
    return {};
}

const QString kIni = QStringLiteral("Corvena.INI");
} // namespace

QString pastaDoUsuario()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Corvena");
}

QString pastaDaMaquina()
{
    // the tests' own folder, else the build's (/etc/corvena, CMakeLists.txt)
    const QString definida = qEnvironmentVariable("CORVENA_SYSCONFDIR");
    return definida.isEmpty() ? QStringLiteral(CORVENA_SYSCONFDIR) : definida;
}

QString pastaDoPrograma()
{
    // An empty override falls back to the executable's folder, so definePastaDoPrograma with an
    // empty string restores the default.
    return pastaDoProgramaDefinida().isEmpty() ? QCoreApplication::applicationDirPath() : pastaDoProgramaDefinida();
}

QStringList pastasDeConfiguracao()
{
    return {pastaDoUsuario(), pastaDaMaquina(), pastaDoPrograma()};
}

QString caminhoIniDoUsuario()
{
    return QDir(pastaDoUsuario()).filePath(kIni);
}

QString caminhoIniDoPrograma()
{
    return QDir(pastaDoPrograma()).filePath(kIni);
}

QString caminhoIni()
{
    if (!caminhoDefinido().isEmpty())
        return caminhoDefinido();
    const QString encontrado = primeiroQueExiste(kIni);
    // When no folder holds the file, the path beside the executable is still returned, so the
    // result may not exist; iniEncontrado tells the two cases apart.
    return encontrado.isEmpty() ? caminhoIniDoPrograma() : encontrado;
}

bool iniEncontrado()
{
    return QFileInfo::exists(caminhoIni());
}

bool gravaArquivoIni(const QString &caminho, const QString &conteudo)
{
    // The result of mkpath is not checked; if the folder cannot be made, open fails below and
    // false comes back.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(conteudo.toUtf8());
    // commit puts the temporary file in place of the target only when every write succeeded; until
    // then the old file stays as it was.
    return f.commit();
}

QString arquivoDaConta()
{
    const QString aoLadoDoIni = QFileInfo(caminhoIni()).absoluteDir().filePath(db::accountFileName());
    // With a forced INI path the account file is taken beside it without searching, so the three
    // folders are never consulted.
    if (!caminhoDefinido().isEmpty())
        return aoLadoDoIni;
    const QString encontrado = primeiroQueExiste(db::accountFileName());
    return encontrado.isEmpty() ? aoLadoDoIni : encontrado;
}

bool gravaIni(const QString &servidor)
{
    // Writes go to the user's folder (or the forced path) even when the file that was read came
    // from the machine's or the executable's folder.
    const QString caminho = caminhoDefinido().isEmpty() ? caminhoIniDoUsuario() : caminhoDefinido();
    return gravaArquivoIni(caminho, QStringLiteral("[DADOS]\nSERVIDOR=%1\n").arg(servidor));
}

void defineCaminhoIni(const QString &caminho)
{
    caminhoDefinido() = caminho;
}

void definePastaDoPrograma(const QString &pasta)
{
    pastaDoProgramaDefinida() = pasta;
}

QString valorIni(const QString &arquivo, const QString &secao, const QString &chave)
{
    // Read as Windows reads an INI file: the value is taken as it stands,
    // without the escapes and lists that QSettings would see in it.
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // The whole buffer is decoded at once; if any sequence is invalid UTF-8, the bytes are decoded
    // again as Latin-1 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(bytes);
    if (utf8.hasError())
        texto = QString::fromLatin1(bytes);
    const QString cabecalho = u'[' + secao + u']';
    bool naSecao = false;
    for (QString linha : texto.split(u'\n')) {
        linha = linha.trimmed();
        if (linha.startsWith(u'[')) {
            // Every header resets naSecao, so keys match only between their own header and the
            // next one; section and key names compare case-insensitively.
            naSecao = linha.compare(cabecalho, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!naSecao || linha.startsWith(u';'))
            continue;
        // igual > 0 skips lines without '=' and lines with an empty key. The value is everything
        // after the first '=', so "SERVIDOR=a=b" gives "a=b", and the first matching line wins
        // over later duplicates.
        const qsizetype igual = linha.indexOf(u'=');
        if (igual > 0 && linha.left(igual).trimmed().compare(chave, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1).trimmed();
    }
    return {};
}

QString lerServidor()
{
    return valorIni(caminhoIni(), QStringLiteral("DADOS"), QStringLiteral("SERVIDOR"));
}

QString caminhoAoLadoDoIni(const QString &nome)
{
    // Unlike arquivoDaConta, there is no search: the path follows the user's INI location even
    // when the INI read came from another folder.
    const QString ini = caminhoDefinido().isEmpty() ? caminhoIniDoUsuario() : caminhoDefinido();
    return QFileInfo(ini).dir().filePath(nome);
}

} // namespace app
