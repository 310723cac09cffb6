#include "sales/campocliente.h"

#include "db/dataset.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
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
    vigiaSugestoes();
}

void CampoCliente::vigiaSugestoes()
{
    // Enter while the list of names is shown takes the first one shown
    // unless another was picked: this filter must come before the
    // completer's own, which a new model installs again
    QAbstractItemView *sugestoes = completer()->popup();
    sugestoes->removeEventFilter(this);
    sugestoes->installEventFilter(this);
}

bool CampoCliente::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == completer()->popup() && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        QAbstractItemView *lista = completer()->popup();
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && lista->isVisible()
            && !lista->currentIndex().isValid() && lista->model() && lista->model()->rowCount() > 0)
            lista->setCurrentIndex(lista->model()->index(0, completer()->completionColumn()));
    }
    return app::ComboLookup::eventFilter(objeto, evento);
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
    vigiaSugestoes();
    setChave(atual);
}

QVariant CampoCliente::confere()
{
    const QString nome = currentText().trimmed();
    int i = nome.isEmpty() ? -1 : findText(nome, Qt::MatchFixedString);
    if (i < 0 && !nome.isEmpty())
        i = findText(nome, Qt::MatchStartsWith);
    if (i < 0) {
        // nobody: the text stays as typed, to be mended
        const QString digitado = currentText();
        setCurrentIndex(-1);
        setEditText(digitado);
        return {};
    }
    if (i != currentIndex())
        setCurrentIndex(i);
    return chave();
}

bool CampoCliente::naoEncontrado() const
{
    const QString nome = currentText().trimmed();
    return !nome.isEmpty() && findText(nome, Qt::MatchFixedString) < 0;
}

QString CampoCliente::textoNaoEncontrado() const
{
    return u"Cliente não cadastrado: %1"_s.arg(currentText().trimmed());
}

} // namespace sales
