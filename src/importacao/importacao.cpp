/*
 * Stores a checked spreadsheet in one transaction. importa refuses a balance file whose SHA-256
 * already appears in the record of operations, unless deNovo is set. It then checks every row
 * again against the context read inside the transaction and refuses the whole file on any refused
 * row or when no row is accepted. Accepted registry rows get codes drawn from the table's
 * generator and the starting values of a new row, then are inserted; balances go through
 * guardaSaldos. The record row written last starts with "SHA-256 <hex>", the prefix jaImportada
 * searches for, so both must keep that key format.
 */
#include "importacao/importacao.h"

#include "app/registrooperacoes.h"
#include "db/database.h"
#include "db/numberformat.h"
#include "importacao/saldos.h"
#include "production/cadastro.h"
#include "sales/clientes.h"
#include "suppliers/cadastro.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace importacao {

namespace {

// n new codes of a registry from its generator. The registry windows give
// a new row the largest code plus one: the generator is first brought past
// the largest code stored, then the codes are drawn at once; a code a row
// has already (made meanwhile at another workstation) is stepped over.
// Codes drawn are never handed out again, also when the import is refused.
QList<qint64> novosCodigos(db::Transaction &tx, const DefinicaoEspecie &def, int n)
{
    QList<qint64> codigos;
    if (n <= 0)
        return codigos;
    const QString &g = def.gerador;
    // Largest code stored, 0 for an empty table; GEN_ID with 0 on the next line reads the
    // generator without moving it.
    const qint64 maior = tx.execute(u"SELECT COALESCE(MAX(%1), 0) AS M FROM %2"_s.arg(def.chave, def.tabela))
                             .value(u"M"_s)
                             .toLongLong();
    const qint64 atual = tx.execute(u"SELECT GEN_ID(%1, 0) AS G FROM RDB$DATABASE"_s.arg(g)).value(u"G"_s).toLongLong();
    // Example: with the largest code 10 and the generator at 8, the generator is stepped by 2 to
    // 10, so the next draw starts at 11.
    if (atual < maior)
        tx.execute(u"SELECT GEN_ID(%1, CAST(:PASSO AS BIGINT)) AS G FROM RDB$DATABASE"_s.arg(g), {{u"PASSO"_s, maior - atual}});
    // Each pass draws every code still missing in one step and keeps those no row holds. With n =
    // 3, drawing 11 to 13 where 12 is taken keeps 11 and 13, and the next pass draws 14. The list
    // never passes n, since a pass adds at most what it drew.
    while (codigos.size() < n) {
        const qint64 faltam = n - codigos.size();
        const qint64 ultimo = tx.execute(u"SELECT GEN_ID(%1, CAST(:N AS BIGINT)) AS G FROM RDB$DATABASE"_s.arg(g),
                                         {{u"N"_s, faltam}})
                                  .value(u"G"_s)
                                  .toLongLong();
        // GEN_ID returns the generator's value after the increment, so the block drawn ends at
        // ultimo and starts faltam - 1 below it.
        const qint64 primeiro = ultimo - faltam + 1;
        QSet<qint64> tomados;
        const db::Result ja = tx.execute(u"SELECT %1 FROM %2 WHERE %1 BETWEEN :A AND :B"_s.arg(def.chave, def.tabela),
                                         {{u"A"_s, primeiro}, {u"B"_s, ultimo}});
        for (const auto &row : ja.rows())
            tomados << row[0].toLongLong();
        for (qint64 c = primeiro; c <= ultimo; ++c) {
            if (!tomados.contains(c))
                codigos << c;
        }
    }
    return codigos;
}

// What a new row of the registry starts with, as its window gives it.
app::Ficha novaLinha(Especie especie, const QDate &hoje)
{
    switch (especie) {
    case Especie::Fornecedores:
        return suppliers::novoFornecedor(hoje);
    case Especie::Clientes:
        return sales::novoCliente();
    case Especie::Produtos:
        return production::novoProduto();
    default:
        return {};
    }
}

int guardaCadastros(db::Transaction &tx, const Conferencia &conferencia, const QDate &hoje)
{
    const DefinicaoEspecie &def = definicao(conferencia.especie);
    // One code per accepted row: codigos[n++] below relies on aceitas equalling the number of rows
    // whose aceita() is true.
    const QList<qint64> codigos = novosCodigos(tx, def, conferencia.aceitas);
    const app::Ficha nova = novaLinha(conferencia.especie, hoje);
    int n = 0;
    for (const LinhaConferida &l : conferencia.linhas) {
        if (!l.aceita())
            continue;
        app::Ficha ficha = l.ficha;
        // The starting values of a new row are inserted into each row's own fields; the key column
        // is set last, from the codes drawn.
        for (auto v = nova.cbegin(); v != nova.cend(); ++v)
            ficha.insert(v.key(), v.value());
        ficha.insert(def.chave, codigos[n++]);
        app::insereFicha(tx, def.tabela, ficha);
    }
    return n;
}

} // namespace

Planilha lePlanilha(const QString &caminho, const csv::Options &opcoes)
{
    const QByteArray bytes = csv::readBytes(caminho, opcoes);
    // The hash is taken over the bytes as read, before parsing, so the same file gives the same
    // key whatever mapping or adjustments are used.
    return {caminho, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), csv::read(bytes, opcoes)};
}

QString textoLinhasRecusadas(int recusadas)
{
    return recusadas == 1 ? u"1 linha da planilha foi recusada: corrija-a ou deixe-a de fora. Nada foi importado."_s
                          : u"%1 linhas da planilha foram recusadas: corrija-as ou deixe-as de fora. Nada foi importado."_s
                                .arg(recusadas);
}

QString textoNadaAImportar()
{
    return u"Nenhuma linha da planilha ficou para importar."_s;
}

QString textoJaImportada(const QString &quando)
{
    return u"Este arquivo já foi importado em %1."_s.arg(quando);
}

QString textoImportados(const Importados &i)
{
    static const QHash<Especie, QPair<QString, QString>> nomes = {
        {Especie::Fornecedores, {u"fornecedor importado"_s, u"fornecedores importados"_s}},
        {Especie::Clientes, {u"cliente importado"_s, u"clientes importados"_s}},
        {Especie::Produtos, {u"produto importado"_s, u"produtos importados"_s}},
        {Especie::Vales, {u"vale em aberto importado"_s, u"vales em aberto importados"_s}},
        {Especie::Notas, {u"nota em aberto importada"_s, u"notas em aberto importadas"_s}},
    };
    const auto &nome = nomes.value(i.especie);
    QString texto = u"%1 %2"_s.arg(i.quantos).arg(i.quantos == 1 ? nome.first : nome.second);
    // Only balance kinds carry amounts, so only they add the formatted total.
    if (ehSaldo(i.especie))
        texto += u", total "_s + db::formatNumber(i.total, u"#,##0.00"_s);
    return texto + u'.';
}

std::optional<QString> jaImportada(db::Transaction &tx, const QByteArray &sha256)
{
    // CHAVES is matched by prefix because importa writes "SHA-256 <hex>, ARQUIVO <name>"; with
    // several matches, the oldest is reported.
    const db::Result r = tx.execute(u"SELECT FIRST 1 DATA_HORA, LOGIN FROM REGISTRO_OPERACAO "
                                    "WHERE ACAO = :PACAO AND CHAVES STARTING WITH :PCHAVE ORDER BY DATA_HORA"_s,
                                    {{u"PACAO"_s, app::operacao::PlanilhaImportada},
                                     {u"PCHAVE"_s, u"SHA-256 "_s + QString::fromLatin1(sha256)}});
    if (r.isEmpty())
        return std::nullopt;
    const QString quando = r.value(u"DATA_HORA"_s).toDateTime().toString(u"dd/MM/yyyy HH:mm"_s);
    const QString quem = r.value(u"LOGIN"_s).toString().trimmed();
    // A blank login leaves only the date and time.
    return quem.isEmpty() ? quando : quando + u" por "_s + quem;
}

Importados importa(db::Transaction &tx, Especie especie, const Planilha &planilha, const Mapeamento &mapeamento,
                   const Ajustes &ajustes, bool deNovo, const QDate &hoje)
{
    // The duplicate check comes before any other work and only for balance kinds; registry files
    // may be imported again.
    if (ehSaldo(especie) && !deNovo) {
        if (const auto quando = jaImportada(tx, planilha.sha256))
            throw app::Recusa(textoJaImportada(*quando), {}, app::Recusa::Gravidade::Aviso, app::Recusa::Tipo::Duplicado);
    }
    // The context is read again inside this transaction, so the check sees rows stored elsewhere
    // after the preview was made.
    const Contexto ctx = leContexto(tx, especie, hoje);
    const Conferencia c = confere(tx.connection(), ctx, planilha.tabela, mapeamento, ajustes);
    // Every refusal is thrown before this function writes anything.
    if (c.recusadas > 0)
        throw app::Recusa(textoLinhasRecusadas(c.recusadas));
    if (c.aceitas == 0)
        throw app::Recusa(textoNadaAImportar(), {}, app::Recusa::Gravidade::Aviso, app::Recusa::Tipo::Vazio);
    Importados feito;
    feito.especie = especie;
    // For balances the count is the accepted rows and the total comes from guardaSaldos; for
    // registries the count is what guardaCadastros inserted.
    if (ehSaldo(especie)) {
        feito.total = guardaSaldos(tx, c);
        feito.quantos = c.aceitas;
    } else {
        feito.quantos = guardaCadastros(tx, c, hoje);
    }
    const DefinicaoEspecie &def = definicao(especie);
    QList<app::ValorRegistrado> valores = {{def.plural, db::Decimal(feito.quantos, 0)}};
    if (ehSaldo(especie))
        valores << app::ValorRegistrado{u"TOTAL"_s, feito.total};
    // Written after the rows, in the same transaction, with the count and, for balances, the
    // total.
    app::registraOperacao(tx, app::operacao::PlanilhaImportada,
                          u"SHA-256 %1, ARQUIVO %2"_s.arg(QString::fromLatin1(planilha.sha256),
                                                          QFileInfo(planilha.arquivo).fileName()),
                          valores);
    return feito;
}

} // namespace importacao
