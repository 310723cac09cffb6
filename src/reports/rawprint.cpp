// Print queues and jobs through CUPS (see rawprint.h). Each call opens a
// connection of its own whose waits are bounded: the client library's
// default connection waits for a silent service for minutes.

#include "reports/rawprint.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <optional>
#include <vector>

namespace reports {

namespace {

// A connection to the print service whose every wait for an answer ends
// after kPrintServiceSeconds; it knows when one did.
class Connection
{
public:
    Connection()
        : m_http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              kPrintServiceSeconds * 1000, nullptr))
    {
        if (m_http)
            httpSetTimeout(m_http, kPrintServiceSeconds, &Connection::giveUp, this);
    }
    ~Connection()
    {
        if (m_http)
            httpClose(m_http);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    http_t *http() const { return m_http; }
    // The service did not answer in time (or could not be reached).
    bool silent() const { return !m_http || m_timedOut || httpError(m_http) == ETIMEDOUT; }

    // Sends a request; the answer, or nothing when the service failed.
    ipp_t *ask(ipp_t *request) { return cupsDoRequest(m_http, request, "/"); }

private:
    static int giveUp(http_t *, void *self)
    {
        static_cast<Connection *>(self)->m_timedOut = true;
        return 0; // no more waiting
    }

    http_t *m_http;
    bool m_timedOut = false;
};

QString lastError()
{
    const QString reason = QString::fromUtf8(cupsLastErrorString());
    return reason.isEmpty() ? QStringLiteral("o serviço de impressão não respondeu") : reason;
}

QString noAnswer()
{
    return QStringLiteral("O serviço de impressão (%1) não respondeu em %2 segundos.")
        .arg(printServiceName())
        .arg(kPrintServiceSeconds);
}

QString text(ipp_t *response, const char *attribute)
{
    ipp_attribute_t *a = ippFindAttribute(response, attribute, IPP_TAG_ZERO);
    return a ? QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed() : QString();
}

void requestAttributes(ipp_t *request, std::initializer_list<const char *> names)
{
    const std::vector<const char *> list(names);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", static_cast<int>(list.size()),
                  nullptr, list.data());
}

// A queue's state as the scheduler tells it; nothing when it has no such
// queue or did not answer (see the connection).
struct QueueState
{
    bool stopped = false;
    bool accepting = true;
    QString message;
};

std::optional<QueueState> queueState(Connection &c, const QByteArray &queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.constData());
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    requestAttributes(request, {"printer-state", "printer-is-accepting-jobs", "printer-state-message"});
    ipp_t *response = c.ask(request);
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        ippDelete(response);
        return std::nullopt;
    }
    QueueState state;
    state.stopped = ippGetInteger(ippFindAttribute(response, "printer-state", IPP_TAG_ENUM), 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t *a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        state.accepting = ippGetBoolean(a, 0) != 0;
    state.message = text(response, "printer-state-message");
    ippDelete(response);
    return state;
}

PrintJob failed(const Connection &c)
{
    if (c.silent())
        return {PrintJob::NoAnswer, noAnswer()};
    return {cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? PrintJob::NoQueue : PrintJob::Refused, lastError()};
}

// A job begun and not finished is taken back, unless the service has
// stopped answering.
PrintJob cancelled(Connection &c, const QByteArray &queue, int job)
{
    const PrintJob result = failed(c);
    if (result.outcome != PrintJob::NoAnswer)
        cupsCancelJob2(c.http(), queue.constData(), job, 0);
    return result;
}

} // namespace

QString printServiceName()
{
    const QByteArray server = qgetenv("CUPS_SERVER");
    return server.isEmpty() ? QString::fromUtf8(cupsServer()) : QString::fromLocal8Bit(server);
}

PrintQueues printQueues()
{
    Connection c;
    if (!c.http())
        return {{}, noAnswer()};
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    requestAttributes(request, {"printer-name", "printer-info"});
    ipp_t *response = c.ask(request);
    // no queue at all is an answer too
    if (!response || (cupsLastError() > IPP_STATUS_OK_CONFLICTING && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)) {
        ippDelete(response);
        return {{}, c.silent() ? noAnswer() : lastError()};
    }
    PrintQueues result;
    for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        if (ippGetGroupTag(a) == IPP_TAG_PRINTER && ippGetName(a) && qstrcmp(ippGetName(a), "printer-name") == 0)
            result.queues.append({QString::fromUtf8(ippGetString(a, 0, nullptr)), {}, false});
        else if (!result.queues.isEmpty() && ippGetName(a) && qstrcmp(ippGetName(a), "printer-info") == 0)
            result.queues.last().description = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    }
    ippDelete(response);

    ipp_t *byDefault = c.ask(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT));
    const QString defaultName = text(byDefault, "printer-name");
    ippDelete(byDefault);
    for (PrintQueue &q : result.queues)
        q.isDefault = q.name == defaultName;
    std::sort(result.queues.begin(), result.queues.end(), [](const PrintQueue &a, const PrintQueue &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return result;
}

PrintJob printJob(const QString &queue, const QString &title, const QByteArray &data, JobFormat format)
{
    Connection c;
    if (!c.http())
        return {PrintJob::NoAnswer, noAnswer()};
    const QByteArray name = queue.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    // a queue removed is told as such, not by the error of a job sent to it
    const std::optional<QueueState> before = queueState(c, name);
    if (!before)
        return failed(c);
    const int job = cupsCreateJob(c.http(), name.constData(), jobTitle.constData(), 0, nullptr);
    if (job <= 0)
        return failed(c);
    const char *mime = format == JobFormat::Raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
    if (cupsStartDocument(c.http(), name.constData(), job, jobTitle.constData(), mime, 1) != HTTP_STATUS_CONTINUE) {
        return cancelled(c, name, job);
    }
    const bool written = cupsWriteRequestData(c.http(), data.constData(), static_cast<size_t>(data.size()))
                         == HTTP_STATUS_CONTINUE;
    // the document is finished even when the writing failed: that reads the
    // scheduler's answer
    const bool finished = cupsFinishDocument(c.http(), name.constData()) == IPP_STATUS_OK;
    if (!written || !finished) {
        return cancelled(c, name, job);
    }
    // a paused queue takes the job and keeps it: the user is told so
    const std::optional<QueueState> after = queueState(c, name);
    if ((after && after->stopped) || (!after && before->stopped))
        return {PrintJob::Held, after ? after->message : before->message};
    return {PrintJob::Sent, {}};
}

} // namespace reports
