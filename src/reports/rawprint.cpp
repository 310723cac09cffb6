// Print queues and raw jobs through CUPS (see rawprint.h).

#include "reports/rawprint.h"

#include <cups/cups.h>

#include <algorithm>

namespace reports {

namespace {

QString lastError()
{
    const QString reason = QString::fromUtf8(cupsLastErrorString());
    return reason.isEmpty() ? QStringLiteral("o serviço de impressão não respondeu") : reason;
}

} // namespace

QList<PrintQueue> printQueues()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QList<PrintQueue> queues;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t &d = dests[i];
        if (d.instance)
            continue; // a user's saved options for a queue, not a queue of its own
        queues.append({QString::fromUtf8(d.name),
                       QString::fromUtf8(cupsGetOption("printer-info", d.num_options, d.options)).trimmed(),
                       d.is_default != 0});
    }
    cupsFreeDests(count, dests);
    std::sort(queues.begin(), queues.end(), [](const PrintQueue &a, const PrintQueue &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return queues;
}

QString printRaw(const QString &queue, const QString &title, const QByteArray &data)
{
    const QByteArray name = queue.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), 0, nullptr);
    if (job <= 0)
        return lastError();
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        const QString reason = lastError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return reason;
    }
    const bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), static_cast<size_t>(data.size()))
                         == HTTP_STATUS_CONTINUE;
    // the document is finished even when the writing failed: that reads the
    // scheduler's answer and leaves the connection ready for what follows
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
    if (written && finished)
        return {};
    const QString reason = lastError();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
    return reason;
}

} // namespace reports
