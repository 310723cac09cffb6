/*
 * Runs an import from the command line. It resolves the kind, requires the database at the newest
 * schema version, reads the file, and proposes and prints a mapping taken from the headers. It
 * then checks every row in a snapshot, printing each problem and the counts. A refused row, no
 * accepted row or a balance file imported before ends it with 1. Otherwise, unless only checking,
 * it imports in a transaction that checks the rows once more.
 */
#include "importacao/linhadecomando.h"

#include "app/globais.h"
#include "db/database.h"
#include "db/upgrade.h"
#include "importacao/importacao.h"

#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace importacao {

namespace {

// The record of operations names the tool as the one who imported.
const QString kLoginDoComando = u"CORVENA-DB"_s;

void mostraMapeamento(QTextStream &out, const DefinicaoEspecie &def, const csv::Table &tabela, const Mapeamento &m)
{
    out << "Colunas:\n";
    for (qsizetype i = 0; i < def.campos.size(); ++i) {
        const QString &rotulo = def.campos[i].ficha.rotulo;
        // m[i] indexes the table's columns for field i; a negative value means no header was
        // matched to that field.
        if (m[i] >= 0)
            out << "  " << rotulo << " <- coluna \"" << tabela.columns[m[i]] << "\"\n";
        else
            out << "  " << rotulo << ": nenhuma coluna\n";
    }
}

} // namespace

QString especiesDoComando()
{
    QStringList nomes;
    for (Especie e : especies())
        nomes << definicao(e).comando;
    return nomes.join(u'|');
}

int importaPorComando(QTextStream &out, QTextStream &err, const QString &nomeEspecie, const QString &arquivo,
                      db::Connection &conexao, bool soConfere)
{
    const std::optional<Especie> especie = especieDoComando(nomeEspecie);
    if (!especie) {
        err << "corvena-db: não sei importar \"" << nomeEspecie << "\"; importo " << especiesDoComando() << Qt::endl;
        return 2;
    }
    const db::schema::DatabaseVersion versao = db::schema::databaseVersion(conexao);
    // Refused for an unknown version and for any version other than the newest, older or newer.
    if (versao.state != db::schema::DatabaseVersion::State::Known || versao.version != db::schema::newestVersion()) {
        err << "corvena-db: o banco de dados não está na versão deste programa ("
            << db::schema::newestVersion() << "): atualize-o antes (corvena-db upgrade)." << Qt::endl;
        return 1;
    }
    const DefinicaoEspecie &def = definicao(*especie);
    Planilha planilha;
    try {
        planilha = lePlanilha(arquivo);
    } catch (const csv::Error &e) {
        err << "corvena-db: " << e.message() << Qt::endl;
        return 1;
    }
    const csv::Table &tabela = planilha.tabela;
    out << "Arquivo: " << QFileInfo(arquivo).fileName() << " (" << csv::describe(tabela.format) << "), "
        << tabela.rows.size() << (tabela.rows.size() == 1 ? " linha" : " linhas") << " de " << def.nome.toLower()
        << "\n";
    const Mapeamento mapeamento = propoeMapeamento(*especie, tabela.columns);
    mostraMapeamento(out, def, tabela, mapeamento);

    std::optional<QString> antes;
    // This first check only reports; the duplicate lookup is made only for balance kinds.
    const Conferencia c = conexao.snapshot([&](db::Transaction &tx) {
        if (ehSaldo(*especie))
            antes = jaImportada(tx, planilha.sha256);
        return confere(conexao, leContexto(tx, *especie), tabela, mapeamento);
    });
    for (const QString &aviso : c.avisos)
        out << aviso << "\n";
    for (const LinhaConferida &l : c.linhas) {
        for (const Problema &p : l.problemas)
            out << descreve(tabela, mapeamento, *especie, l, p) << "\n";
    }
    out << c.aceitas << (c.aceitas == 1 ? " linha aceita, " : " linhas aceitas, ") << c.recusadas
        << (c.recusadas == 1 ? " recusada.\n" : " recusadas.\n");
    if (antes)
        out << textoJaImportada(*antes) << "\n";
    // A balance file imported before cannot be imported again from here: importa is later called
    // with deNovo left false.
    if (c.recusadas > 0 || c.aceitas == 0 || antes) {
        out << "Nada foi importado." << Qt::endl;
        return 1;
    }
    if (soConfere) {
        out << "Só conferido (--check): nada foi gravado." << Qt::endl;
        return 0;
    }
    // Code 0 and the tool's login are set before the transaction in which importa writes the
    // record of operations.
    app::UsuarioCodigo = 0;
    app::UsuarioLogin = kLoginDoComando;
    try {
        const Importados feito = conexao.transaction(
            [&](db::Transaction &tx) { return importa(tx, *especie, planilha, mapeamento); });
        out << textoImportados(feito) << Qt::endl;
    } catch (const app::Recusa &r) {
        // a row changed by another workstation between the check and now
        out << r.texto() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace importacao
