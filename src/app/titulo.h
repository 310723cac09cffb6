#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace app {

// The heading of a task window ("MANUTENÇÃO DE VENDAS"): the title in
// bold, half as large again as the window's text, centred; its object
// name is Label_Titulo.
QLabel *rotuloTitulo(const QString &texto, QWidget *pai);

} // namespace app
