/*
 * Helpers shared by the supplier list windows: a query of active suppliers, a currency column for
 * their models, and bulk changes to the rows whose field holds the mark "S". alteraLinhas walks
 * the dataset by row number with its signals blocked, and marcaTodos and marcado build on it.
 */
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

void alteraLinhas(db::Dataset &lista, const QString &campo, bool marcadas,
                  const std::function<void(db::Dataset &linha)> &muda)
{
    if (!lista.isActive() || lista.isEmpty())
        return;
    // The edit in progress is posted first, so it is kept before the loop moves off its row.
    if (lista.isEditing())
        lista.post();
    const int atual = lista.recNo();
    {
        // a grid following every move would cost more than the changes
        const QSignalBlocker semSeguir(&lista);
        for (int linha = 0; linha < lista.recordCount(); ++linha) {
            // Rows whose mark differs from the one asked for are skipped; any value other than
            // "S", empty included, counts as unmarked.
            if (marcado(lista, linha, campo) != marcadas)
                continue;
            lista.setRecNo(linha);
            lista.edit();
            muda(lista);
            lista.post();
        }
        // The return to the starting row happens while signals are still blocked.
        lista.setRecNo(atual);
    }
}

void marcaTodos(db::Dataset &lista, const QString &campo, bool marcar)
{
    // Only rows with the opposite mark are touched. Marking sets "S" on every row not holding "S",
    // empty ones too. Unmarking sets "N" only on rows holding "S".
    alteraLinhas(lista, campo, !marcar, [&](db::Dataset &linha) { linha.setValue(campo, marcar ? u"S"_s : u"N"_s); });
}

bool marcado(const db::Dataset &lista, int linha, const QString &campo)
{
    return lista.value(linha, campo).toString().trimmed() == u"S"_s;
}

} // namespace suppliers
