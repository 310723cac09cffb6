#pragma once

// The system's print queues through CUPS, and jobs sent to them raw: the
// bytes reach the printer as they are, with no filter or driver between
// (a dot-matrix printer's own command stream, see DotMatrixDocument::escP).
//
//   const QString erro = reports::printRaw(u"FICHAS"_s, u"Compra de Leite - ANA"_s, ficha.escP());
//
// CUPS is found as its client library finds it: the CUPS_SERVER variable,
// ~/.cups/client.conf, /etc/cups/client.conf, else the local scheduler.

#include <QByteArray>
#include <QList>
#include <QString>

namespace reports {

struct PrintQueue
{
    QString name;        // what jobs are sent to
    QString description; // the queue's own description ("printer-info"), may be empty
    bool isDefault = false;
};

// The queues the scheduler offers, by name; empty when there are none or
// the scheduler does not answer.
QList<PrintQueue> printQueues();

// Sends the bytes as one raw job titled `title` to the queue; empty when
// the scheduler took the job, else its reason.
QString printRaw(const QString &queue, const QString &title, const QByteArray &data);

} // namespace reports
