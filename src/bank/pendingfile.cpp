/*
 * Writes bytes through a QSaveFile in prepare and gives them their final name only in commit. Both
 * steps refuse a path where a file already exists. The QSaveFile stays open between the two calls.
 * Whenever it is reset uncommitted, on failure, on a later prepare or with the object, QSaveFile
 * discards its temporary file.
 */
#include "bank/pendingfile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace bank {

namespace {

[[noreturn]] void fails(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

PendingFile::PendingFile() = default;
PendingFile::~PendingFile() = default;

void PendingFile::prepare(const QString &path, const QByteArray &bytes)
{
    // A file prepared earlier is dropped first, so a failed prepare never leaves the old one ready
    // to commit.
    m_file.reset();
    m_path = path;
    if (QFileInfo::exists(path))
        fails(u"Já existe o arquivo %1; escolha outra pasta."_s.arg(path));
    m_file = std::make_unique<QSaveFile>(path);
    if (!m_file->open(QIODevice::WriteOnly) || !m_file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || m_file->write(bytes) != bytes.size() || !m_file->flush()) {
        // The reason is read before reset destroys the QSaveFile that holds it.
        const QString motivo = m_file->errorString();
        m_file.reset();
        fails(u"Não foi possível gravar o arquivo %1: %2"_s.arg(path, motivo));
    }
}

void PendingFile::commit()
{
    if (!m_file)
        fails(u"Nenhum arquivo a gravar."_s);
    // A file may have appeared at the path since prepare; without this check, commit would replace
    // it.
    if (QFileInfo::exists(m_path))
        fails(u"Já existe o arquivo %1; escolha outra pasta."_s.arg(m_path));
    if (!m_file->commit()) {
        const QString motivo = m_file->errorString();
        m_file.reset();
        fails(u"Não foi possível gravar o arquivo %1: %2"_s.arg(m_path, motivo));
    }
    // After success nothing is held, so a second commit throws "Nenhum arquivo a gravar."
    m_file.reset();
}

} // namespace bank
