#pragma once

// The program as the window benchmarks run it: the main window over a
// database, and a window closed and freed at once (a benchmark's loop
// never returns to the event loop that would free it).

#include "app/frmprincipal.h"
#include "support/gui.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include <memory>

namespace bench {

inline std::unique_ptr<app::FrmPrincipal> programa(const QString &banco)
{
    testsupport::escreveIni(&banco);
    auto p = std::make_unique<app::FrmPrincipal>();
    p->resize(1200, 800);
    p->show();
    return p;
}

inline void fecha(QWidget *w)
{
    if (w)
        w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace bench
