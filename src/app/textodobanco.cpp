// Edits that keep to what the database can store (AceitaSoTextoDoBanco in
// rotinas.h): what a word processor or a telephone pastes is made plain as
// it arrives, and what has no place in the database is taken out at once,
// with a word, rather than stored as "?" later.

#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/latin1text.h"

#include <QLineEdit>

namespace app {

void AceitaSoTextoDoBanco(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &texto) {
        const QString fora = db::charactersOutsideLatin1(db::plainText(texto));
        auto limpo = [&fora](const QString &t) {
            QString s = db::plainText(t);
            for (qsizetype i = 0; i < fora.size(); ++i) {
                // a character beyond the first 65536 is a pair of halves
                const qsizetype n = fora[i].isHighSurrogate() && i + 1 < fora.size() ? 2 : 1;
                s.remove(fora.mid(i, n));
                i += n - 1;
            }
            return s;
        };
        const QString novo = limpo(texto);
        if (novo == texto)
            return;
        const qsizetype cursor = limpo(texto.left(edit->cursorPosition())).size();
        edit->setText(novo);
        edit->setCursorPosition(static_cast<int>(cursor));
        if (!fora.isEmpty())
            msg::aviso(
                QStringLiteral("O banco de dados não guarda estes caracteres: %1\nEles foram retirados do texto.").arg(fora),
                edit);
    });
}

} // namespace app
