/*
 * Builds and manages the detail datasets of a production run: outputs in SAIDA_PRODUCAO and
 * produced items in ITENS_PRODUCAO, each tied to the run's dataset by CD_PRODUCAO. Both are built
 * by detalhe. It links the details to the run, adds product name and unit lookups, and draws each
 * new row's key from a stored procedure. The other helpers reset the details for a new run, drop
 * empty rows, delete the current row and set up the item entry grid.
 */
#include "production/datasetsproducao.h"

#include "db/dataset.h"

using namespace Qt::StringLiterals;

namespace production {

namespace {

const QString kParametro = u"pCDPRODUCAO"_s;

db::Dataset *detalhe(db::Dataset *producao, db::Dataset *produtos, QObject *pai, const QString &tabela,
                     const QString &chave, const QString &procedimento)
{
    // Rows are filtered by the run parameter and ordered by the detail's key column.
    auto *ds = new db::Dataset(producao->connection(),
                               u"select * from %1 where CD_PRODUCAO = :pCDPRODUCAO ORDER BY %2"_s.arg(tabela, chave),
                               pai);
    // Ties the pCDPRODUCAO parameter and the CD_PRODUCAO field to the run's CD_PRODUCAO.
    ds->setMaster(producao, {{kParametro, u"CD_PRODUCAO"_s}});
    ds->setLinkFields(producao, {{u"CD_PRODUCAO"_s, u"CD_PRODUCAO"_s}});
    ds->addLookupField(u"PRODUTO"_s, u"CD_PRODUTO"_s, produtos, u"CD_PRODUTO"_s, u"NOME"_s);
    ds->addLookupField(u"UNIDADE"_s, u"CD_PRODUTO"_s, produtos, u"CD_PRODUTO"_s, u"UNIDADE"_s);
    // Each new row's key column gets the CODIGO column of the procedure's result, one call per
    // row.
    ds->OnNewRecord = [ds, chave, procedimento] {
        ds->setValue(chave, ds->connection()->execute(u"EXECUTE PROCEDURE "_s + procedimento).value(u"CODIGO"_s));
    };
    return ds;
}

} // namespace

db::Dataset *saidasDaProducao(db::Dataset *producao, db::Dataset *produtos, QObject *pai)
{
    return detalhe(producao, produtos, pai, u"SAIDA_PRODUCAO"_s, u"CD_SAIDA"_s, u"INCREMENTA_SAIDA_PROD"_s);
}

db::Dataset *itensDaProducao(db::Dataset *producao, db::Dataset *produtos, QObject *pai)
{
    return detalhe(producao, produtos, pai, u"ITENS_PRODUCAO"_s, u"CD_ITENSPRODUZIDOS"_s, u"INCREMENTA_ITENS_PROD"_s);
}

void iniciaProducao(db::Dataset &producao, db::Dataset &saidas, db::Dataset &itens, const QDate &dia)
{
    // Sets the run's date and zeroes its five totals at two decimals.
    producao.setValue(u"DT_PRODUCAO"_s, dia);
    for (const QString &campo : {u"TOTAL_PRIMARIO"_s, u"TOTAL_SECUNDARIO"_s, u"TOTAL_REAPROVEITADO"_s,
                                 u"TOTAL_FABRICADO"_s, u"TOTAL_LANCADO"_s})
        producao.setValue(campo, db::Decimal(0, 2).toVariant());
    // the details do not follow a run being inserted by themselves
    for (db::Dataset *ds : {&saidas, &itens}) {
        ds->close();
        // With a null parameter, the CD_PRODUCAO = NULL filter matches no row, so each detail
        // reopens empty.
        ds->setParam(kParametro, QVariant());
        ds->open();
    }
}

void tiraVazias(db::Dataset &ds, const std::function<bool(int linha)> &vazia)
{
    // Does nothing while the dataset is closed or a row is being edited.
    if (!ds.isActive() || ds.isEditing())
        return;
    // Walks backwards so a removal does not shift the rows still to visit.
    for (int i = ds.recordCount() - 1; i >= 0; --i) {
        if (vazia(i)) {
            ds.setRecNo(i);
            ds.remove();
        }
    }
}

bool itemVazio(const db::Dataset &itens, int linha)
{
    // A row is empty when it has no product, or a quantity of 0.00 or less.
    return itens.value(linha, u"CD_PRODUTO"_s).isNull()
           || db::Decimal::fromVariant(itens.value(linha, u"QUANTIDADE"_s), 2) <= db::Decimal(0, 2);
}

void apagaAtual(db::Dataset &ds)
{
    // The state is read before cancel changes it. A row being inserted is only cancelled, since it
    // was never stored.
    const bool nova = ds.state() == db::Dataset::State::Insert;
    if (ds.isEditing())
        ds.cancel();
    if (!nova && !ds.isEmpty())
        ds.remove();
}

void configuraGradeItens(app::GradeLancamento &grade, const QString &colunaProduto,
                         const app::GradeLancamento::Coluna::Escolhe &escolhe, const std::function<void()> &depois)
{
    using Coluna = app::GradeLancamento::Coluna;
    grade.setColunas({Coluna::escolha(colunaProduto, u"CD_PRODUTO"_s, escolhe), Coluna::decimal(u"QUANTIDADE"_s, 2)});
    grade.opcoes.perguntaAoSair.clear();
    // A row with neither product nor quantity is blank, and one with both is complete; a row with
    // only one is neither.
    grade.linhaEmBranco = [](const db::Dataset &item) {
        return item.isNull(u"CD_PRODUTO"_s) && item.isNull(u"QUANTIDADE"_s);
    };
    grade.linhaCompleta = [](const db::Dataset &item) {
        return !item.isNull(u"CD_PRODUTO"_s) && !item.isNull(u"QUANTIDADE"_s);
    };
    // The bool the grid passes is ignored.
    grade.depoisDeGravar = [depois](bool) { depois(); };
}

} // namespace production
