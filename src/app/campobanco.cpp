#include "app/campobanco.h"

#include "app/campos.h"
#include "app/formulario.h"
#include "bank/banks.h"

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
    f.quebraLinha();
    QObject::connect(codigo, &QLineEdit::textChanged, banco, [banco](const QString &texto) {
        const QString achado = bank::bankName(texto);
        banco->setText(texto.trimmed().isEmpty() ? QString()
                       : !achado.isEmpty()       ? achado
                                                 : u"(banco que a lista do programa não tem)"_s);
    });
    if (nome)
        *nome = banco;
    return codigo;
}

} // namespace app
