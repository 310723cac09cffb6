// What the import of a spreadsheet costs: a file of 10.000 customers (every
// one with a CPF, a town, a telephone and a term, a few with quotes and
// accents) read, checked and stored in one transaction, as "Importar" does
// it, on a database that already has 300 customers. The floor, measured in
// the same run and in turns with it: the same rows inserted by one prepared
// statement in one transaction, with nothing read or checked (what storing
// them costs at the least). The goal: the whole import under 5 s.
//
//   bench_importacao        10.000 customers, 5 runs of each
//   bench_importacao N R    N customers, R runs of each
//
// The database is a real one (forced writes) made with the demo data in a
// temporary folder; the rows of a run are deleted before the next.

#include "app/globais.h"
#include "db/database.h"
#include "db/schema.h"
#include "importacao/importacao.h"
#include "support/medida.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A valid CPF made of the number's nine digits.
QString cpf(int n)
{
    QString d = QString::number(100000000 + n).right(9);
    for (int tamanho = 9; tamanho < 11; ++tamanho) {
        int soma = 0;
        for (int i = 0; i < tamanho; ++i)
            soma += (d[i].unicode() - u'0') * (tamanho + 1 - i);
        const int resto = soma % 11;
        d += QChar(u'0' + (resto < 2 ? 0 : 11 - resto));
    }
    return d;
}

QByteArray planilha(int n)
{
    QString t = u"NOME;CPF;CIDADE;UF;TELEFONE;ENDERECO;PRAZO\r\n"_s;
    for (int i = 1; i <= n; ++i) {
        t += u"Cliente Importado %1;%2;Cidade %3;MG;(35) 9%4;\"Rua São João, %5; fundos\";%6\r\n"_s.arg(i)
                 .arg(cpf(i))
                 .arg(i % 40)
                 .arg(10000000 + i)
                 .arg(i)
                 .arg(i % 60);
    }
    return t.toUtf8();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(100, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 5;
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(u"bench.fdb"_s);
    const QString arquivo = pasta.filePath(u"clientes.csv"_s);
    try {
        auto c = db::schema::createDatabase(banco, true, true);
        app::UsuarioCodigo = 1;
        app::UsuarioLogin = u"ADMIN"_s;
        c->executeImmediate(u"EXECUTE BLOCK AS DECLARE I INTEGER = 10; BEGIN WHILE (I < 310) DO BEGIN "
                            "INSERT INTO CLIENTE (CD_CLIENTE, NOME, MUNICIPIO, DEBITO, PRAZO) "
                            "VALUES (:I, 'JA CADASTRADO ' || :I, 'CIDADE 1', 0, 30); I = I + 1; END END"_s);
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(planilha(n)) < 0)
            return 2;
        f.close();
        std::printf("%d clientes, %d vezes cada (forced writes)\n", n, runs);

        const auto limpa = [&] { c->execute(u"DELETE FROM CLIENTE WHERE CD_CLIENTE >= 310"_s); };
        // the floor: the rows the file gives, as they would be stored,
        // inserted with nothing read or checked
        std::vector<double> piso, importa;
        int importados = 0;
        for (int r = 0; r < 2 * runs; ++r) {
            limpa();
            if (r % 2 == 0) {
                piso.push_back(testsupport::milliseconds([&] {
                    c->transaction([&](db::Transaction &tx) {
                        for (int i = 1; i <= n; ++i) {
                            tx.execute(u"INSERT INTO CLIENTE (CD_CLIENTE, NOME, CPF_CGC, MUNICIPIO, UF, TELEFONE, "
                                       "ENDERECO, PRAZO, DEBITO) VALUES (:C, :N, :D, :M, 'MG', :T, :E, :P, 0)"_s,
                                       {{u"C"_s, 1000 + i},
                                        {u"N"_s, u"CLIENTE IMPORTADO %1"_s.arg(i)},
                                        {u"D"_s, cpf(i)},
                                        {u"M"_s, u"CIDADE %1"_s.arg(i % 40)},
                                        {u"T"_s, u"359%1"_s.arg(10000000 + i)},
                                        {u"E"_s, u"RUA SAO JOAO, %1; FUNDOS"_s.arg(i)},
                                        {u"P"_s, i % 60}});
                        }
                    });
                }));
            } else {
                importa.push_back(testsupport::milliseconds([&] {
                    const importacao::Planilha p = importacao::lePlanilha(arquivo);
                    const importacao::Mapeamento m =
                        importacao::propoeMapeamento(importacao::Especie::Clientes, p.tabela.columns);
                    importados = c->transaction([&](db::Transaction &tx) {
                                      return importacao::importa(tx, importacao::Especie::Clientes, p, m);
                                  }).quantos;
                }));
            }
        }
        const testsupport::Figures chao = testsupport::figures(piso);
        const testsupport::Figures tudo = testsupport::figures(importa);
        testsupport::print("so os INSERTs, sem ler nem conferir (o piso)", chao, chao);
        testsupport::print("importacao: ler, conferir e gravar", tudo, chao, "(meta: menos de 5 s)");
        testsupport::confere(importados == n, "todas as linhas importadas");
        testsupport::confere(tudo.max < 5000.0, "importacao em menos de 5 s");
        std::printf("%s\n", testsupport::falhas() == 0 ? "dentro da meta" : "FORA DA META");
        return testsupport::falhas() == 0 ? 0 : 1;
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 2;
    } catch (const app::Recusa &r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.texto()));
        return 2;
    }
}
