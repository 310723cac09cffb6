#pragma once

// The system's print queues through CUPS, and jobs sent to them: raw, the
// bytes reaching the printer as they are, with no filter or driver between
// (a dot-matrix printer's own command stream, see DotMatrixDocument::escP),
// or a PDF file that the queue's own filters turn into the printer's
// language (a painted page, DotMatrixDocument::pdf).
//
//   const reports::PrintJob job = reports::printJob(u"FICHAS"_s, u"Compra de Leite - ANA"_s, ficha.escP());
//   if (job.outcome != reports::PrintJob::Sent) ...
//
// CUPS is found as its client library finds it: the CUPS_SERVER variable,
// ~/.cups/client.conf, /etc/cups/client.conf, else the local scheduler.
// Every call waits for the print service at most kPrintServiceSeconds for
// each of its answers (a service that accepts the connection and never
// answers is given up), on the caller's thread: a window shows that it is
// waiting.

#include <QByteArray>
#include <QList>
#include <QString>

namespace reports {

inline constexpr int kPrintServiceSeconds = 5;

struct PrintQueue
{
    QString name;        // what jobs are sent to
    QString description; // the queue's own description ("printer-info"), may be empty
    bool isDefault = false;
};

// The queues the scheduler offers, by name, or why it could not be asked.
struct PrintQueues
{
    QList<PrintQueue> queues;
    QString error; // empty when the scheduler answered (even with no queue)
};
PrintQueues printQueues();

// What came of a job.
struct PrintJob
{
    enum Outcome {
        Sent,     // the queue took it
        Held,     // the queue took it but is paused: it waits there until the queue is resumed
        NoQueue,  // the scheduler has no queue of that name (removed)
        NoAnswer, // the print service did not answer in time
        Refused,  // the scheduler refused it (see reason)
    };
    Outcome outcome = Refused;
    QString reason; // the print service's own words, or the queue's message when it is held
};

enum class JobFormat { Raw, Pdf };

// Sends the bytes as one job titled `title` to the queue.
PrintJob printJob(const QString &queue, const QString &title, const QByteArray &data,
                  JobFormat format = JobFormat::Raw);

// The print service as named in the messages: CUPS_SERVER's value, or the
// local scheduler.
QString printServiceName();

} // namespace reports
