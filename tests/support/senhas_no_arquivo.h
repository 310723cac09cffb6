#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// Which of the passwords the bytes of a file hold anywhere (a database, free
// pages included, or a copy), as `strings` would find them: in Latin-1 (the
// database's character set, and UTF-8 for these) and in UTF-16 either way.
QStringList senhasNoArquivo(const QString &arquivo, const QStringList &senhas);

} // namespace testsupport
