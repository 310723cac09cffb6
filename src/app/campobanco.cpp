/*
 * Adds a bank code field to the form, with a name label beside it that bank::bankName refreshes on
 * every change of the code, typed or set. The form then ends its line.
 */
#include "app/campobanco.h"

#include "app/campos.h"
#include "app/formulario.h"
#include "bank/banks.h"

#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace app {

EditTexto *campoBanco(Formulario &f, QWidget *pai, QLabel **nome)
{
    auto *codigo = f.campo(new EditTexto(pai), u"EDIT_BANCO"_s, u"BANCO"_s);
    codigo->setFixedWidth(60);
    auto *banco = new QLabel(pai);
    banco->setObjectName(u"lb_NomeBanco"_s);
    banco->setMinimumWidth(300);
    f.aoLado(banco);
    // the name runs to the form's right edge, whatever columns the fields
    // below make
    QGridLayout *grade = f.grade();
    int linha = 0, coluna = 0, linhas = 0, colunas = 0;
    grade->getItemPosition(grade->indexOf(banco), &linha, &coluna, &linhas, &colunas);
    // takeAt removes the layout item that aoLado made and leaves the label alive. That item is
    // deleted, and the label is added again at its own row and column with a span of -1, which
    // reaches the grid's last column.
    delete grade->takeAt(grade->indexOf(banco));
    grade->addWidget(banco, linha, coluna, 1, -1, Qt::AlignLeft | Qt::AlignVCenter);
    f.quebraLinha();
    QObject::connect(codigo, &QLineEdit::textChanged, banco, [banco](const QString &texto) {
        const QString achado = bank::bankName(texto);
        // An empty code clears the name. A code the list lacks shows a notice, so the previous
        // bank's name never stays.
        banco->setText(texto.trimmed().isEmpty() ? QString()
                       : !achado.isEmpty()       ? achado
                                                 : u"(banco que a lista do programa não tem)"_s);
    });
    if (nome)
        *nome = banco;
    return codigo;
}

} // namespace app
