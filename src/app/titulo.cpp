/*
 * Builds the bold, centred heading label for task windows, its font one and a half times the
 * inherited size.
 */
#include "app/titulo.h"

#include <QLabel>

namespace app {

QLabel *rotuloTitulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("Label_Titulo"));
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    l->setFont(f);
    return l;
}

} // namespace app
