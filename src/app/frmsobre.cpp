/*
 * Builds two fixed-size modal dialogs, an about box and a team window, and creates a RegistroModal
 * object for each under a name. The about box stacks centred labels (a description, a name, the
 * maker's name and its site) over an OK button that accepts the dialog. The team window shows a
 * picture painted at run time by figuraEquipe over a flat button whose label is the site address;
 * clicking it hands that address to the desktop. Fabricante supplies the maker's name and site to
 * both dialogs and to the picture, so changing them there changes every place they appear.
 */
#include "app/frmsobre.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

namespace {
// Built at namespace scope, so each constructor runs once during static initialisation, before
// main.
RegistroModal<Frm_Sobre> registroSobre(u"Sobre"_s, true);
RegistroModal<Frm_equipe> registroEquipe(u"Equipe_"_s, true);

// The picture of the window "Equipe", drawn rather than stored.
QPixmap figuraEquipe()
{
    // A 420×260 pixmap starts with undefined contents, which does no harm here because the
    // gradient fill covers every pixel before any text is drawn.
    QPixmap p(420, 260);
    QPainter g(&p);
    // A vertical gradient over the full 260-pixel height, dark blue at the top and light blue at
    // the bottom.
    QLinearGradient fundo(0, 0, 0, 260);
    fundo.setColorAt(0, QColor(0x2d, 0x5a, 0x87));
    fundo.setColorAt(1, QColor(0x9c, 0xb9, 0xd3));
    g.fillRect(p.rect(), fundo);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPointSize(22);
    f.setBold(true);
    g.setFont(f);
    // adjusted(0, 40, 0, -120) leaves the band from y=40 to y=140 (260−120), so the bold 22-point
    // title is centred at about y=90.
    g.drawText(p.rect().adjusted(0, 40, 0, -120), Qt::AlignCenter, u"Corvena"_s);
    f.setPointSize(11);
    f.setBold(false);
    g.setFont(f);
    // This band runs from y=110 to y=190 (260−70) and is centred at about y=150, under the title,
    // in an 11-point regular font.
    g.drawText(p.rect().adjusted(0, 110, 0, -70), Qt::AlignCenter, Fabricante::nome());
    return p;
}
} // namespace

QString Fabricante::nome()
{
    return u"Corvena Sistemas"_s;
}

QString Fabricante::site()
{
    return u"https://www.corvena.com.br"_s;
}

Frm_Sobre::Frm_Sobre(QWidget *pai) : Dialogo(pai)
{
    setObjectName(u"Frm_Sobre"_s);
    setWindowTitle(u"Sobre"_s);
    auto *v = new QVBoxLayout(this);
    // exactly its contents: nothing empty under the button
    v->setSizeConstraint(QLayout::SetFixedSize);
    auto *titulo = new QLabel(u"Sistema de Gestão de Laticínio"_s, this);
    titulo->setObjectName(u"Lb_Descricao"_s);
    QFont f = titulo->font();
    // Four points above the label's own size, so the title follows the application font.
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    titulo->setFont(f);
    v->addWidget(titulo, 0, Qt::AlignCenter);
    auto *nome = new QLabel(u"Zuzoro da Revuzovod"_s, this);
    v->addWidget(nome, 0, Qt::AlignCenter);
    auto *fabricante = new QLabel(Fabricante::nome(), this);
    fabricante->setObjectName(u"Lb_Fabricante"_s);
    v->addWidget(fabricante, 0, Qt::AlignCenter);
    auto *site = new QLabel(Fabricante::site(), this);
    site->setObjectName(u"Lb_Site"_s);
    v->addWidget(site, 0, Qt::AlignCenter);
    auto *ok = new QPushButton(u"&OK"_s, this);
    ok->setObjectName(u"Bt_OK"_s);
    v->addWidget(ok, 0, Qt::AlignCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

Frm_equipe::Frm_equipe(QWidget *pai) : Dialogo(pai)
{
    setObjectName(u"Frm_equipe"_s);
    setWindowTitle(u"Equipe"_s);
    auto *v = new QVBoxLayout(this);
    // With no margins and no spacing, the picture fills the window to its edges and the button
    // sits directly under it.
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The window takes exactly the pixmap's size plus the button's height and cannot be resized.
    v->setSizeConstraint(QLayout::SetFixedSize);
    auto *figura = new QLabel(this);
    figura->setObjectName(u"Image1"_s);
    figura->setPixmap(figuraEquipe());
    v->addWidget(figura);
    Bt_Site = new QPushButton(Fabricante::site(), this);
    Bt_Site->setObjectName(u"Bt_Site"_s);
    // Flat and borderless, with a pointing-hand cursor, so the button looks like a link under the
    // picture.
    Bt_Site->setFlat(true);
    Bt_Site->setCursor(Qt::PointingHandCursor);
    Bt_Site->setStyleSheet(u"QPushButton { border: none; padding: 6px; }"_s);
    v->addWidget(Bt_Site);
    // Each click rereads Fabricante::site() and hands it to QDesktopServices as a URL.
    conecta(Bt_Site, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(QUrl(Fabricante::site())); });
}

} // namespace app
