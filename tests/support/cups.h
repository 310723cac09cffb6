#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A private CUPS scheduler for one test program: Debian's cupsd
// (cups-daemon) run from a temporary folder of its own, with its own
// configuration, spool, state and logs there, listening on a socket in that
// folder only (no network port). The system's CUPS setup is neither read
// nor changed. While it runs, this program's CUPS client talks to it and to
// nothing else; it stops with the object, or with the test program should
// that die first.
//
// Its queues are raw (no driver, no filter), like the office's dot-matrix
// queue. Each one's device is a file in the folder that every job is added
// to as it came, after the jobs before it: the file is what the printer
// would have received. (The scheduler itself never writes a raw job to a
// "file:" device, so a small backend of this folder writes the file, where
// a real queue has the "usb" or "socket" backend.)
class ServidorCups
{
public:
    ServidorCups();
    ~ServidorCups();
    ServidorCups(const ServidorCups &) = delete;
    ServidorCups &operator=(const ServidorCups &) = delete;

    // Starts it; empty when it is running, else why not.
    QString inicia();
    // Adds an enabled raw queue with lpadmin (cups-client) as an office
    // does; empty when it is there, else why not.
    QString adicionaFila(const QString &fila);
    // Pauses a queue (cupsdisable: it still takes jobs and keeps them),
    // resumes it (cupsenable), removes it (lpadmin -x); empty when done,
    // else why not.
    QString pausa(const QString &fila);
    QString retoma(const QString &fila);
    QString removeFila(const QString &fila);
    // The bytes the queue's device received so far.
    QByteArray recebido(const QString &fila) const;
    // Waits until the queue has no job left to print; the titles of its
    // finished jobs in the order they were sent (their state must be
    // "completed").
    QStringList aguardaTrabalhos(const QString &fila, int ms = 20000) const;
    QString log() const;

private:
    QString caminho(const QString &nome) const { return m_pasta.filePath(nome); }
    void para();
    static QString roda(const QString &programa, const QStringList &argumentos);

    QTemporaryDir m_pasta;
    QProcess m_cupsd;
};

// A print service that never answers, while it lives: a socket of its own
// that takes connections (the system queues them) and reads and writes
// nothing. This program's CUPS client is pointed at it (CUPS_SERVER), and
// at what it was pointed at before when the object ends.
class ServidorMudo
{
public:
    ServidorMudo();
    ~ServidorMudo();
    ServidorMudo(const ServidorMudo &) = delete;
    ServidorMudo &operator=(const ServidorMudo &) = delete;

    QString endereco() const { return m_endereco; }

private:
    QTemporaryDir m_pasta;
    QString m_endereco;
    int m_socket = -1;
    QByteArray m_anterior;
};

} // namespace testsupport
