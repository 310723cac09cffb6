#pragma once

#include "app/campoescolha.h"

#include <QDialog>

#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;

namespace app {

class GradeDados;

// The keys of a chooser's search box, the same in every chooser: Enter
// takes the list's current row (escolhe), Down, Up, Page Down and Page Up
// move the list. True when the key was one of them.
bool teclaDaBusca(const QKeyEvent *tecla, GradeDados *lista, const std::function<void()> &escolhe);

// A modal list to choose a row of a dataset from, with a search box over
// the first text column; the dataset stays on the chosen row.
class DialogoEscolha : public QDialog
{
    Q_OBJECT

public:
    DialogoEscolha(db::Dataset *lista, const QString &titulo, const QVector<CampoEscolha::Coluna> &colunas,
                   QWidget *pai = nullptr);
    GradeDados *grade() const { return m_grade; }
    QLineEdit *busca() const { return m_busca; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    GradeDados *m_grade;
    QLineEdit *m_busca;
};

// Opens the selection dialog over `lista`, on the row whose `campoChave`
// is `atual` when there is one; the chosen row's key, or nothing when the
// dialog was left without a choice.
std::optional<QVariant> escolheNaLista(db::Dataset *lista, const QString &campoChave, const QVariant &atual,
                                       const QString &titulo, const QVector<CampoEscolha::Coluna> &colunas,
                                       QWidget *pai);

} // namespace app
