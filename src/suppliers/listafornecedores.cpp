#include "suppliers/listafornecedores.h"

#include "app/frmprincipal.h"
#include "db/dataset.h"

using namespace Qt::StringLiterals;

namespace suppliers {

db::Dataset *fornecedoresAtivos(QObject *dono)
{
    auto *ds = new db::Dataset(app::principal()->DB_Corvena,
                               u"SELECT * FROM FORNECEDOR WHERE ATIVO ='S' ORDER BY NOME"_s, dono);
    ds->setObjectName(u"Tb_Fornecedor"_s);
    return ds;
}

db::DatasetModel::Column colunaMoeda(const QString &campo, const QString &titulo, int largura)
{
    auto c = db::DatasetModel::Column::formatted(campo, titulo, u"R$ #,##0.00"_s);
    c.width = largura;
    return c;
}

void marcaTodos(db::Dataset &lista, const QString &campo, bool marcar)
{
    if (!lista.isActive() || lista.isEmpty())
        return;
    if (lista.isEditing())
        lista.post();
    const QString marca = marcar ? u"S"_s : u"N"_s;
    const int atual = lista.recNo();
    for (int linha = 0; linha < lista.recordCount(); ++linha) {
        if (marcado(lista, linha, campo) == marcar)
            continue;
        lista.setRecNo(linha);
        lista.edit();
        lista.setValue(campo, marca);
        lista.post();
    }
    lista.setRecNo(atual);
}

bool marcado(const db::Dataset &lista, int linha, const QString &campo)
{
    return lista.value(linha, campo).toString().trimmed() == u"S"_s;
}

} // namespace suppliers
