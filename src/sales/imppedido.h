#pragma once

#include "db/decimal.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace reports {
class PageReport;
}

namespace sales {

// The company as the printed order heads it.
struct Empresa
{
    QString razaoSocial;
    QString cnpj;
    QString endereco;
    QString cidade;
    QString uf;
    QString fone;
};

// The company the main window keeps open for the run.
Empresa empresaDoSistema();

// A sale as its printed order shows it, read from the window that closed it.
struct PedidoImpresso
{
    struct Linha
    {
        db::Decimal peso{0, 2};
        QString produto;
        db::Decimal valorUnitario{0, 3};
        db::Decimal total{0, 2};
    };
    QDate data;
    QString cliente;    // empty for a sale without customer
    QString endereco;
    QString municipio;
    QString uf;
    QVector<Linha> linhas;
    db::Decimal valorTotal{0, 2}; // after the discount, which is not printed
};

// The printed order (caption "impresso pedido"): Letter, portrait, the
// company and the customer framed at the top, one line per product, the
// total in a box and a line for the customer's signature.
void montaImpPedido(reports::PageReport &relatorio, const PedidoImpresso &pedido, const Empresa &empresa);

} // namespace sales
