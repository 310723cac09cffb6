#pragma once

// The rows of the suppliers' slips as the tests expect them, written out
// column by column: what a page of 85 columns shows.

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace estrada {

inline const QString kContato = QStringLiteral("     Corvena - sistema de gestao de laticinios");

// A row of 85 columns with the texts at their columns (1-based), written in
// the order given; trailing blanks dropped.
inline QString em(std::initializer_list<std::pair<int, QString>> partes)
{
    QString s(85, u' ');
    for (const auto &[coluna, texto] : partes)
        s.replace(coluna - 1, texto.size(), texto);
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

inline QString valor(const QString &t) // "##,#0.00"
{
    return t.rightJustified(8);
}

inline QString reais(const QString &t) // "R$ ##,#0.00"
{
    return t.rightJustified(11);
}

// A delivery row: date (dd/mm/yy), litres and value of good milk, of acid
// milk, total. The bars are written last: every one stands.
inline QString entrega(const QString &dia, const QString &bom, const QString &vBom, const QString &acido,
                       const QString &vAcido, const QString &total)
{
    return em({{3, dia}, {17, bom}, {29, valor(vBom)}, {48, acido}, {61, valor(vAcido)}, {74, valor(total)}, {1, "|"},
               {12, "|"}, {26, "|"}, {41, "|"}, {57, "|"}, {71, "|"}, {84, "|"}});
}

// A purchase row of a products slip, its bars written last too.
inline QString compraNaFicha(const QString &dia, const QString &produto, const QString &quant,
                             const QString &kg, const QString &unit, const QString &total)
{
    return em({{3, dia}, {13, produto}, {34, quant.rightJustified(5)}, {48, valor(kg)}, {61, valor(unit)},
               {74, valor(total)}, {1, "|"}, {12, "|"}, {32, "|"}, {42, "|"}, {57, "|"}, {71, "|"}, {84, "|"}});
}

inline QString regua(std::initializer_list<int> barras)
{
    QString s = QString(83, u'-') + u' ';
    for (int c : barras)
        s[c - 1] = u'|';
    return s.trimmed();
}

// The nine closing rows of a milk slip.
inline QStringList fechamento(const QString &credito, const QString &haver, const QString &bom,
                              const QString &acido, const QString &precoBom, const QString &precoAcido,
                              const QString &liquido)
{
    const std::initializer_list<std::pair<int, QString>> barras = {{1, "|"}, {41, "|"}, {84, "|"}};
    auto com = [&](std::initializer_list<std::pair<int, QString>> partes) {
        QList<std::pair<int, QString>> todas(barras);
        todas.append(QList<std::pair<int, QString>>(partes));
        QString s(85, u' ');
        for (const auto &[coluna, texto] : todas)
            s.replace(coluna - 1, texto.size(), texto);
        return s.trimmed();
    };
    return {regua({1, 41, 84}),
            com({{7, "TOTAL CREDITO "}, {25, reais(credito)}, {52, "TOTAL HAVER "}, {67, reais(haver)}}),
            regua({1, 41, 84}),
            com({{7, "QNT LEITE BOM "}, {31, bom}, {52, "QNT LEITE ACIDO "}, {74, acido}}),
            com({{7, "PRECO UNITARIO"}, {25, reais(precoBom)}, {52, "PRECO UNITARIO"}, {67, reais(precoAcido)}}),
            regua({1, 84}),
            em({{1, "|"}, {84, "|"}, {33, "LIQUIDO "}, {42, reais(liquido)}}),
            regua({}),
            kContato};
}

} // namespace estrada
