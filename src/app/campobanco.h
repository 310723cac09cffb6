#pragma once

class QLabel;
class QWidget;

namespace app {

class EditTexto;
class Formulario;

// A bank's COMPE code ("BANCO", named EDIT_BANCO) on the form's next line,
// with the bank's name beside it (a label named lb_NomeBanco) found in the
// program's list as the code is typed; the next field starts a line of its
// own. `nome`, when given, receives the label.
EditTexto *campoBanco(Formulario &formulario, QWidget *pai, QLabel **nome = nullptr);

} // namespace app
