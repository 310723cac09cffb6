#include "sales/campocliente.h"

#include "db/dataset.h"

#include <QCompleter>
#include <QLineEdit>

namespace sales {

CampoCliente::CampoCliente(QWidget *pai) : app::ComboLookup(pai)
{
    setEditable(true);
    setLineEdit(new app::EditTexto(this));
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
}

QVariant CampoCliente::confere()
{
    const QString nome = currentText().trimmed();
    const int i = nome.isEmpty() ? -1 : findText(nome, Qt::MatchFixedString);
    if (i != currentIndex() || (i < 0 && !currentText().isEmpty()))
        setCurrentIndex(i);
    if (i < 0)
        clearEditText();
    return chave();
}

} // namespace sales
