/*
 * Finds the MDI child window with a given object name, and closes them all with two Yes answers
 * queued.
 */
#include "support/janelas.h"

#include "app/frmprincipal.h"
#include "support/gui.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

namespace testsupport {

QWidget *filha(Ambiente &amb, const QString &nome)
{
    for (QMdiSubWindow *sub : amb.principal().areaJanelas()->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == nome)
            return sub->widget();
    }
    return nullptr;
}

void fechaJanelas(Ambiente &amb)
{
    Mensagens m;
    m.responde({QMessageBox::Yes, QMessageBox::Yes});
    QMdiArea *area = amb.principal().areaJanelas();
    area->closeAllSubWindows();
    // QTRY_VERIFY keeps polling until the list is empty, or fails the test at its timeout.
    QTRY_VERIFY(area->subWindowList().isEmpty());
}

} // namespace testsupport
