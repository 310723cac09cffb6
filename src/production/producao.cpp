/*
 * Saves production runs, both regular and packing, inside a caller's transaction, and logs each
 * save. Tomado records what a run takes from each product stock column. It is computed from the
 * database before the write and from the datasets after. gravaProducao checks quantities, locks
 * every product involved, writes, then refuses if a stock the save took more from ended below
 * zero. gravaEmbalagem instead refuses when another packing run for the date appeared unseen.
 * gravaDatasets runs such a save through tentaAplicar and rethrows any refusal.
 */
#include "production/producao.h"

#include "app/registrooperacoes.h"
#include "app/travas.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/numberformat.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace production {

namespace {

db::Decimal zero()
{
    // All quantities in this file use 2 decimals.
    return db::Decimal(0, 2);
}

std::optional<int> codigo(const QVariant &v)
{
    // An invalid or null code becomes nullopt, so a line without a product, or an unsaved run, is
    // skipped rather than read as code 0.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toInt();
}

// What a run does to one stock: the stock column of one product.
struct Chave
{
    int produto = 0;
    bool devolvida = false; // QUANT_DEVOLVIDA, else ESTOQUE_ATUAL
    bool operator==(const Chave &) const = default;
};

size_t qHash(const Chave &c, size_t seed = 0)
{
    // The product and the flag are folded into one number: product 7 hashes as 14 for
    // ESTOQUE_ATUAL and 15 for QUANT_DEVOLVIDA.
    return ::qHash(c.produto * 2 + (c.devolvida ? 1 : 0), seed);
}

// How much of each stock a run takes: its lines' quantities less, for
// ESTOQUE_ATUAL, what its items produced; and the lines' part alone.
struct Tomado
{
    // Lines and items together, per stock column.
    QHash<Chave, db::Decimal> total;
    // Only the lines' part; confereEstoque uses it to work out what was available before the save.
    QHash<Chave, db::Decimal> linhas;
    QList<Chave> ordem; // first met first, for a stable message

    // A product can appear twice when a run touches both of its stock columns.
    QList<int> produtos() const
    {
        QList<int> codigos;
        for (const Chave &c : ordem)
            codigos.append(c.produto);
        return codigos;
    }

    void soma(const Chave &c, const db::Decimal &quanto, bool linha)
    {
        // ordem keeps each key once, in the order it was first met.
        if (!total.contains(c))
            ordem.append(c);
        total[c] = total.value(c, zero()) + quanto;
        if (linha)
            linhas[c] = linhas.value(c, zero()) + quanto;
    }
    void linha(const QVariant &produto, const QVariant &categoria, const QVariant &quant)
    {
        // Lines count positive, as stock taken. Category "R" takes from QUANT_DEVOLVIDA and any
        // other category from ESTOQUE_ATUAL.
        if (const auto p = codigo(produto))
            soma({*p, usaDevolvida(categoria.toString())}, db::Decimal::fromVariant(quant, 2), true);
    }
    void item(const QVariant &produto, const QVariant &quantidade)
    {
        // Items count negative on ESTOQUE_ATUAL. For example, a line of 10 and an item of 4 for
        // the same product give a total of 6 while linhas stays 10.
        if (const auto p = codigo(produto))
            soma({*p, false}, -db::Decimal::fromVariant(quantidade, 2), false);
    }
};

// What the run holds in the database now.
Tomado tomadoNoBanco(db::Transaction &tx, const QVariant &producao)
{
    Tomado t;
    // A run with no code yet holds nothing in the database.
    if (!codigo(producao))
        return t;
    const db::Params p = {{u"PCDPRODUCAO"_s, producao}};
    const db::Result linhas =
        tx.execute(u"SELECT CD_PRODUTO, CATEGORIA, QUANT FROM SAIDA_PRODUCAO WHERE CD_PRODUCAO = :PCDPRODUCAO"_s, p);
    // The fields are read by position, in the SELECT's order: product, category, quantity.
    for (const auto &r : linhas.rows())
        t.linha(r[0], r[1], r[2]);
    const db::Result itens =
        tx.execute(u"SELECT CD_PRODUTO, QUANTIDADE FROM ITENS_PRODUCAO WHERE CD_PRODUCAO = :PCDPRODUCAO"_s, p);
    for (const auto &r : itens.rows())
        t.item(r[0], r[1]);
    return t;
}

// What the datasets hold for the run.
Tomado tomadoNosDatasets(const db::Dataset &saidas, const db::Dataset &itens)
{
    Tomado t;
    for (int i = 0; i < saidas.recordCount(); ++i)
        t.linha(saidas.value(i, u"CD_PRODUTO"_s), saidas.value(i, u"CATEGORIA"_s), saidas.value(i, u"QUANT"_s));
    for (int i = 0; i < itens.recordCount(); ++i)
        t.item(itens.value(i, u"CD_PRODUTO"_s), itens.value(i, u"QUANTIDADE"_s));
    return t;
}

// Every stock the save lowered must not have ended below 0.
void confereEstoque(db::Transaction &tx, const Tomado &antes, const Tomado &depois)
{
    // Only keys present after the save are checked; a key only in antes just gives stock back.
    for (const Chave &c : depois.ordem) {
        // Before 5 and after 8 gives an increase of 3. Zero or less means the save takes no more
        // from this stock.
        const db::Decimal aumento = depois.total.value(c) - antes.total.value(c, zero());
        if (aumento <= zero())
            continue;
        const db::Result r =
            tx.execute(u"SELECT NOME, ESTOQUE_ATUAL, QUANT_DEVOLVIDA FROM PRODUTO WHERE CD_PRODUTO = :PCDPRODUTO"_s,
                       {{u"PCDPRODUTO"_s, c.produto}});
        // The stock is read after the write, inside the same transaction, so it already includes
        // the save.
        const db::Decimal final =
            db::Decimal::fromVariant(r.value(c.devolvida ? u"QUANT_DEVOLVIDA"_s : u"ESTOQUE_ATUAL"_s), 2);
        if (!final.isNegative())
            continue;
        // what the run could take: the stock before the save, with what
        // the run's stored lines had taken of it
        const db::Decimal disponivel = final + aumento + antes.linhas.value(c, zero());
        throw app::Recusa(textoInsuficiente(disponivel, r.value(u"NOME"_s).toString().trimmed()));
    }
}

// Every line and item of the run moves its stock by a quantity above zero.
void confereQuantidades(db::Transaction &tx, const db::Dataset &saidas, const db::Dataset &itens)
{
    // Both datasets go through the same test, each with its own quantity field. The first quantity
    // of zero or less stops the save, and the refusal names that field.
    for (const auto &[ds, campo] : {std::pair{&saidas, u"QUANT"_s}, std::pair{&itens, u"QUANTIDADE"_s}}) {
        for (int i = 0; i < ds->recordCount(); ++i) {
            if (db::Decimal::fromVariant(ds->value(i, campo), 2) > zero())
                continue;
            // The product's name is read only to word the message.
            const QString nome = tx.execute(u"SELECT NOME FROM PRODUTO WHERE CD_PRODUTO = :PCDPRODUTO"_s,
                                            {{u"PCDPRODUTO"_s, ds->value(i, u"CD_PRODUTO"_s)}})
                                     .value(u"NOME"_s)
                                     .toString()
                                     .trimmed();
            throw app::Recusa(textoQuantidadeNaoPositiva(nome), campo);
        }
    }
}

} // namespace

QString textoQuantidadeNaoPositiva(const QString &produto)
{
    return u"A quantidade de %1 tem que ser maior que zero!"_s.arg(produto);
}

Configuracao leConfiguracao(db::Connection &conexao)
{
    // Takes the configuration row with the lowest CD_CONFIGURACAO. Each code that is null becomes
    // nullopt.
    const db::Result r = conexao.execute(u"SELECT FIRST 1 CDTIPOMANT, CDMANTEIGAGR, CDCREME FROM CONFIGURACAO "
                                         "ORDER BY CD_CONFIGURACAO"_s);
    return {codigo(r.value(u"CDTIPOMANT"_s)), codigo(r.value(u"CDMANTEIGAGR"_s)), codigo(r.value(u"CDCREME"_s))};
}

QString textoFaltaConfiguracao(const QString &rotulo)
{
    return u"O \"%1\" não está configurado!\nPreencha-o em Configuração / Preço Leite antes de usar esta janela."_s
        .arg(rotulo);
}

QString condicaoEmbalagem(const QString &alias)
{
    // Alias "P" prefixes every column with "P."; an empty alias leaves the columns bare.
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    // A packing run is a run of the butter type whose only nonzero total is the secondary one,
    // with nulls counted as 0. For example, primary 0, reused null and secondary 12 qualifies.
    return u"(%1CD_TIPO_FABRICADOS = :PCDTIPO AND COALESCE(%1TOTAL_PRIMARIO, 0) = 0 "
           "AND COALESCE(%1TOTAL_REAPROVEITADO, 0) = 0 AND COALESCE(%1TOTAL_SECUNDARIO, 0) > 0)"_s.arg(a);
}

QString sqlProducoesDoDia()
{
    return u"SELECT * FROM PRODUCAO WHERE DT_PRODUCAO = :PDATA AND NOT "_s + condicaoEmbalagem()
        + u" ORDER BY CD_PRODUCAO"_s;
}

QVariant parametroTipo(const std::optional<int> &tipoManteiga)
{
    // With no butter type configured, -1 is bound so :PCDTIPO always holds an integer.
    return tipoManteiga.value_or(-1);
}

QString textoQuantidade(const db::Decimal &quantidade)
{
    return db::formatNumber(quantidade, u"0.##"_s);
}

QString textoInsuficiente(const db::Decimal &disponivel, const QString &nome)
{
    // The product's name is added on its own line only when it is known.
    QString texto = u"Quantidade Insufuciente em estoque!\nDisponível = "_s + textoQuantidade(disponivel);
    if (!nome.isEmpty())
        texto += u'\n' + nome;
    return texto;
}

bool usaDevolvida(const QString &categoria)
{
    // The category is trimmed first, so a padded "R " still counts.
    return categoria.trimmed() == u"R"_s;
}

Totais totaisDe(const db::Dataset *saidas, const db::Dataset *itens)
{
    Totais t;
    // Either dataset may be null and then adds nothing. Lines whose category is not P, S or R
    // reach no total.
    for (int i = 0; saidas && i < saidas->recordCount(); ++i) {
        const db::Decimal q = db::Decimal::fromVariant(saidas->value(i, u"QUANT"_s), 2);
        const QString categoria = saidas->value(i, u"CATEGORIA"_s).toString().trimmed();
        if (categoria == u"P"_s)
            t.primario += q;
        else if (categoria == u"S"_s)
            t.secundario += q;
        else if (categoria == u"R"_s)
            t.reaproveitado += q;
    }
    for (int i = 0; itens && i < itens->recordCount(); ++i)
        t.lancado += db::Decimal::fromVariant(itens->value(i, u"QUANTIDADE"_s), 2);
    return t;
}

void gravaProducao(db::Transaction &tx, db::Dataset &producao, db::Dataset &saidas, db::Dataset &itens)
{
    // Quantities are checked before any read, lock or write.
    confereQuantidades(tx, saidas, itens);
    const Tomado antes = tomadoNoBanco(tx, producao.value(u"CD_PRODUCAO"_s));
    const Tomado depois = tomadoNosDatasets(saidas, itens);
    // the stocks the save moves, in the order of the locks rather than
    // the order of the lines
    app::travaProdutos(tx, antes.produtos() + depois.produtos());
    // The write comes before the stock check. A refusal from confereEstoque is therefore thrown
    // with the changes already written in this transaction.
    db::writeChanges(tx, {&producao, &saidas, &itens});
    confereEstoque(tx, antes, depois);
    // The save is logged only after every check has passed.
    registraProducao(tx, producao, saidas, itens);
}

QString textoOutraEmbalagem()
{
    return u"Outro embalamento de manteiga foi gravado nesta data em outra estação!\n"
           "Escolha a data novamente para ver o que foi gravado."_s;
}

void gravaEmbalagem(db::Transaction &tx, db::Dataset &producao, db::Dataset &saidas, db::Dataset &itens,
                    const QDate &dia, int tipoManteiga, int manteigaGranel, const QList<int> &vistas)
{
    confereQuantidades(tx, saidas, itens);
    // every packing save moves the bulk butter: holding its row makes two
    // workstations packing the same date wait for each other; it and the
    // products packed are taken in the order of the locks
    app::travaProdutos(tx, tomadoNoBanco(tx, producao.value(u"CD_PRODUCAO"_s)).produtos()
                               + tomadoNosDatasets(saidas, itens).produtos() + QList<int>{manteigaGranel});
    // Lists every packing run of the date for this butter type, as the database holds it after
    // taking the locks.
    const db::Result doDia =
        tx.execute(u"SELECT CD_PRODUCAO FROM PRODUCAO WHERE DT_PRODUCAO = :PDATA AND "_s + condicaoEmbalagem(),
                   {{u"PDATA"_s, dia}, {u"PCDTIPO"_s, tipoManteiga}});
    // vistas holds the run codes the window had seen. For example, if vistas is {41} and the date
    // has runs 41 and 43, the save is refused before anything is written.
    for (const auto &r : doDia.rows()) {
        if (!vistas.contains(r[0].toInt()))
            throw app::Recusa(textoOutraEmbalagem());
    }
    db::writeChanges(tx, {&producao, &saidas, &itens});
    registraProducao(tx, producao, saidas, itens);
}

void registraProducao(db::Transaction &tx, const db::Dataset &producao, const db::Dataset &saidas,
                      const db::Dataset &itens)
{
    // The logged totals are recomputed from the datasets as saved.
    const Totais t = totaisDe(&saidas, &itens);
    app::registraOperacao(tx, app::operacao::ProducaoGravada,
                          u"PRODUCAO %1, %2"_s.arg(producao.value(u"CD_PRODUCAO"_s).toString(),
                                                   app::chaveComNome(tx, app::Cadastro::TipoFabricado,
                                                                     producao.value(u"CD_TIPO_FABRICADOS"_s))),
                          {{u"PRIMARIO"_s, t.primario}, {u"SECUNDARIO"_s, t.secundario},
                           {u"REAPROVEITADO"_s, t.reaproveitado}, {u"LANCADO"_s, t.lancado}});
}

void registraProducaoApagada(db::Transaction &tx, const QVariant &producao, const QVariant &tipo)
{
    app::registraOperacao(tx, app::operacao::ProducaoApagada,
                          u"PRODUCAO %1, %2"_s.arg(producao.toString(),
                                                   app::chaveComNome(tx, app::Cadastro::TipoFabricado, tipo)));
}

void gravaDatasets(db::Connection &conexao, const QList<db::Dataset *> &datasets,
                   const std::function<void(db::Transaction &)> &grava)
{
    // In debug builds, the datasets must belong to this connection.
    Q_ASSERT(datasets.isEmpty() || datasets.first()->connection() == &conexao);
    app::OpcoesAplicacao opcoes = kGravaOsDatasets;
    // Starts from kGravaOsDatasets but sets the failure mode to Erro.
    opcoes.falha = app::FalhaDoBanco::Erro;
    // A refusal that tentaAplicar returns is rethrown to the caller.
    if (const std::optional<app::Recusa> recusa = app::tentaAplicar(datasets, grava, opcoes))
        throw *recusa;
}

} // namespace production
