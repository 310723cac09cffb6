#pragma once

#include "app/ficha.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

// The product registry's row: its fields, the values a new product starts
// with, and the checks made before one is stored. The registry window
// (FrmCadProduto) and the import of a spreadsheet make the same.
namespace production {

// NOME, UNIDADE, PESO, CD_TIPO_FABRICADOS, PRECO_VENDA and CATEGORIA, as
// the window names them; the name, the unit and the type are required.
const QList<app::CampoFicha> &camposDoProduto();
// The category letters and what they stand for: P primary, S secondary
// (an input of production); none, a product production does not consume.
const QMap<QString, QString> &categorias();
QString textoProdutoIncompleto(); // "Preencha todos os campos!"
QString textoTipoInexistente();
// What a new product starts with: no stock, nothing returned.
app::Ficha novoProduto();
// The checks of a product's row (app::confereCampos over its fields): the
// name, unit and type, a category among categorias(), what the columns of
// PRODUTO hold, and a type that exists (`tipoExiste`, asked only of a
// type that is given).
QList<app::Recusa> confereProduto(app::Colunas &colunas, const app::Ficha &ficha,
                                  const std::function<bool(qint64 tipo)> &tipoExiste);

} // namespace production
