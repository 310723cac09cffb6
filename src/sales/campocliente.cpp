#include "sales/campocliente.h"

#include "db/dataset.h"

#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace sales {

CampoCliente::CampoCliente(QWidget *pai) : app::ComboLookup(pai)
{
    setEditable(true);
    setLineEdit(new app::EditTexto(this));
    setInsertPolicy(QComboBox::NoInsert);
    // its width does not follow thousands of names
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(30);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
}

void CampoCliente::setClientes(db::Dataset *clientes)
{
    m_clientes = clientes;
    connect(clientes, &db::Dataset::opened, this, &CampoCliente::recarrega);
    connect(clientes, &db::Dataset::closed, this, &CampoCliente::recarrega);
    recarrega();
}

void CampoCliente::recarrega()
{
    const QVariant atual = chave();
    QList<QStandardItem *> itens;
    if (m_clientes && m_clientes->isActive()) {
        itens.reserve(m_clientes->recordCount());
        for (int i = 0; i < m_clientes->recordCount(); ++i) {
            auto *item = new QStandardItem(m_clientes->value(i, u"NOME"_s).toString().trimmed());
            item->setData(m_clientes->value(i, u"CD_CLIENTE"_s), Qt::UserRole);
            itens.append(item);
        }
    }
    // a new model filled at once, not row by row (the box deletes the old one)
    auto *modelo = new QStandardItemModel(this);
    modelo->appendColumn(itens);
    setModel(modelo);
    setChave(atual);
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
