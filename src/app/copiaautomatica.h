#pragma once

#include <QDateTime>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QThread;

// The daily copy of a database the program opens embedded: at the first
// start of a day, a copy (the engine's own backup) goes into backups/
// beside the database, named by date and time; the last 30 are kept, and
// every attempt leaves one line in backups/corvena-backups.log. Through a
// server the copies are the server's job (corvena-db backup in its cron).

namespace app {

class FrmPrincipal;

namespace copias {

constexpr int kManter = 30;

// backups/ beside the database file.
QString pasta(const QString &banco);
// The log of every attempt, in the copies' folder.
QString arquivoDeLog(const QString &banco);
// "corvena-2026-03-10-081502.fbk" for /dados/corvena.fdb.
QString nomeDaCopia(const QString &banco, const QDateTime &quando);
// The copies of this database in its folder, oldest first (other files
// there are not copies of it).
QStringList existentes(const QString &banco);
// When the newest copy was made; invalid when there is none.
QDateTime ultima(const QString &banco);
// No copy of the day yet.
bool pendente(const QString &banco, const QDate &hoje);
// Removes the oldest copies beyond `manter`; gives back their names.
QStringList descartaAntigas(const QString &banco, int manter = kManter);

struct Resultado
{
    bool ok = false;
    QDateTime quando;  // when it was attempted
    QString arquivo;   // the copy made
    qint64 bytes = 0;
    qint64 ms = 0;
    QString erro;      // why it failed
};

// Makes the copy, drops the oldest beyond 30 and logs the attempt. Only
// reads the database; never throws.
Resultado faz(const QString &banco, const QDateTime &quando);

} // namespace copias

// The day's copy while the program runs: made on a worker thread with a
// service attachment of its own (never the window's connection), its
// outcome told to the window through a queued call and shown in the status
// bar ("lb_CopiaSeguranca").
class CopiaAutomatica : public QObject
{
    Q_OBJECT

public:
    // For a database opened embedded: shows when the last copy was made and
    // starts the day's copy if it is not made yet. Nothing (nullptr)
    // through a server.
    static CopiaAutomatica *inicia(FrmPrincipal &principal, const QDateTime &agora = QDateTime::currentDateTime());
    // Waits for a copy being made (the program ends with it whole) and
    // takes its status-bar panel away.
    ~CopiaAutomatica() override;

    bool emAndamento() const { return m_thread != nullptr; }
    QLabel *rotulo() const { return m_rotulo; }

Q_SIGNALS:
    void terminada(bool ok);

private:
    CopiaAutomatica(FrmPrincipal &principal, QString banco);
    void comeca(const QDateTime &agora);
    void mostra(const copias::Resultado &r);
    void mostraUltima();

    QString m_banco;
    QPointer<QLabel> m_rotulo;
    QThread *m_thread = nullptr;
};

} // namespace app
