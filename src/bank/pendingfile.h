#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSaveFile;

namespace bank {

// A file written whole before it is given its name: prepared (written to a
// temporary file beside it, its owner's alone, 0600, from the first byte)
// while the action that records it runs, and named only once that action
// is stored. Dropped uncommitted, nothing is left behind; an existing file
// of that name is never overwritten.
class PendingFile
{
public:
    PendingFile();
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    // Writes the bytes (anything prepared before is dropped). Throws
    // std::runtime_error, its text the reason in Portuguese, when the file
    // exists already or cannot be written.
    void prepare(const QString &path, const QByteArray &bytes);
    // Gives the file its name; throws as prepare does.
    void commit();
    QString path() const { return m_path; }

private:
    std::unique_ptr<QSaveFile> m_file;
    QString m_path;
};

} // namespace bank
