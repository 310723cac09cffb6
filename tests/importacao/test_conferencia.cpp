// The check of a spreadsheet before anything is stored: a table of files
// over the demo dairy, each with the rows it must refuse (line, field and
// why) and values as they would be stored. Nothing here writes.

#include "importacao/conferencia.h"
#include "importacao/importacao.h"
#include "support/testdb.h"

#include <QStringEncoder>
#include <QtTest>

using namespace Qt::StringLiterals;
using importacao::Especie;

namespace {

// "line|COLUMN|why" of every problem (COLUMN of the field, "-" for the row).
QStringList problemas(const importacao::Conferencia &c)
{
    QStringList out;
    // Field names are looked up in the definition of the species the check ran for, so a
    // Problema's campo index points into the same list that confere used.
    const auto &campos = importacao::definicao(c.especie).campos;
    // Problems are listed row by row in the order confere put them. table() compares by position,
    // so the expected list must keep that order. A campo below zero is a problem of the whole row
    // and shows "-" for the column.
    for (const importacao::LinhaConferida &l : c.linhas) {
        for (const importacao::Problema &p : l.problemas)
            out << u"%1|%2|%3"_s.arg(l.linha).arg(p.campo >= 0 ? campos[p.campo].ficha.coluna : u"-"_s, p.texto);
    }
    return out;
}

// The value a row keeps in a column, as the preview shows it.
QString valor(const importacao::Conferencia &c, int linha, const QString &coluna)
{
    for (const importacao::LinhaConferida &l : c.linhas) {
        if (l.linha != linha)
            continue;
        // The column is matched against each field's ficha.coluna. The value is passed through
        // textoDoValor, so the text compared is what the preview shows: a price kept as 2.5 comes
        // back as "2,50".
        for (const importacao::Campo &campo : importacao::definicao(c.especie).campos) {
            if (campo.ficha.coluna == coluna)
                return importacao::textoDoValor(campo.ficha, l.ficha.value(coluna));
        }
    }
    // "?" is returned when the line or the column is not found. A wrong expectation then fails
    // with a visible marker.
    return u"?"_s;
}

// The text is encoded as single-byte Windows-1252, so "ã" becomes one byte where UTF-8 would use
// two. The expected upper-case "JOÃO D'ÁVILA" then shows that the reader got the accented letters
// back from such bytes.
QByteArray windows1252(const QString &texto)
{
    QStringEncoder e("windows-1252");
    return e.encode(texto);
}

} // namespace

// Every slot here only reads. They all share one database, filled once in initTestCase rather than
// before each test.
class TestConferencia : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void table_data();
    void table();
    void whatTheUserChanges();

private:
    // The connection is owned here and kept for the whole test case.
    std::unique_ptr<db::Connection> m_banco;
};

void TestConferencia::initTestCase()
{
    m_banco = testsupport::freshDatabase(true);
    // a second supplier of the same name elsewhere, and one inactive
    m_banco->execute(u"INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, CIDADE, ATIVO, TOTAL_DEBITO) "
                     "VALUES (20, 'SEBASTIÃO RIBEIRO', 'LAVRAS', 'S', 0)"_s);
    // Supplier 20 gives a second supplier the same name as an existing one, so a voucher looked up
    // by that name finds two (codes 3 and 20). Supplier 21 is inactive ('N') and has a CPF, so a
    // CPF already stored is found among inactive suppliers too, and a voucher by that CPF is
    // refused as inactive.
    m_banco->execute(u"INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, CIDADE, CPF, ATIVO, TOTAL_DEBITO) "
                     "VALUES (21, 'ANTIGO PRODUTOR', 'LAVRAS', '45645645600', 'N', 0)"_s);
}

// The species is passed as an int and cast back to Especie in table(). Each entry in recusas only
// has to be the start of the message produced. Each entry in valores must equal the preview text
// exactly.
void TestConferencia::table_data()
{
    QTest::addColumn<int>("especie");
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<int>("aceitas");
    QTest::addColumn<QStringList>("recusas");  // line|COLUMN|start of why
    QTest::addColumn<QStringList>("valores");  // line|COLUMN|as stored

    // The one-letter names only keep the rows below short.
    const int F = int(Especie::Fornecedores);
    const int C = int(Especie::Clientes);
    const int P = int(Especie::Produtos);
    const int V = int(Especie::Vales);
    const int N = int(Especie::Notas);

    QTest::newRow("suppliers: a good file, the empty price from the configuration")
        << F << "NOME;CPF;Cidade;Preço\nana souza;222.333.444-05;Lavras;2,5\nbento;;lavras;\n"_ba << 2 << QStringList()
        << QStringList{u"2|NOME|ANA SOUZA"_s, u"2|CPF|222.333.444-05"_s, u"2|PRECO|2,50"_s, u"3|PRECO|2,35"_s,
                       u"3|CIDADE|LAVRAS"_s};
    QTest::newRow("a CPF with wrong check digits")
        << F << "NOME;CPF\nANA;222.333.444-06\n"_ba << 0
        << QStringList{u"2|CPF|O CPF 222.333.444-06 não é válido: confira os números digitados."_s} << QStringList();
    // Short CPFs are padded on the left with zeros to eleven digits: "1234567890" becomes
    // "012.345.678-90" and "19100" becomes "000.000.191-00".
    QTest::newRow("a CPF whose leading zero a spreadsheet dropped")
        << F << "NOME;CPF\nANA;1234567890\nBIA;19100\n"_ba << 2 << QStringList()
        << QStringList{u"2|CPF|012.345.678-90"_s, u"3|CPF|000.000.191-00"_s};
    QTest::newRow("a CPF that is a word")
        << F << "NOME;CPF\nANA;ISENTO\n"_ba << 0
        << QStringList{u"2|CPF|'ISENTO' não é um número de CPF: só dígitos e pontuação."_s} << QStringList();
    // Two CPFs count as the same by their digits, whatever the punctuation. The first is accepted
    // and the later row is refused, naming the earlier line.
    QTest::newRow("the same CPF twice in the file")
        << F << "NOME;CPF\nANA;22233344405\nANA B;222.333.444-05\n"_ba << 1
        << QStringList{u"3|CPF|Repete o CPF da linha 2."_s} << QStringList();
    QTest::newRow("a CPF stored already (an inactive supplier too)")
        << F << "NOME;CPF\nZE;123.456.789-09\nVELHO;456.456.456-00\n"_ba << 0
        << QStringList{u"2|CPF|Já cadastrado: fornecedor 1 (JOSE APARECIDO DA SILVA) tem este CPF."_s,
                       u"3|CPF|Já cadastrado: fornecedor 21 (ANTIGO PRODUTOR, inativo) tem este CPF."_s}
        << QStringList();
    QTest::newRow("the same name in the same city, stored or in the file (accents and case aside)")
        << F << "NOME;CIDADE\nJosé Aparecido da Silva;Revuzovod\nJOSE APARECIDO DA SILVA;LAVRAS\nCARLOS;IJACI\ncarlos;Ijaci\n"_ba
        << 2
        << QStringList{u"2|NOME|Já cadastrado: fornecedor 1 (JOSE APARECIDO DA SILVA) tem este nome nesta cidade."_s,
                       u"5|NOME|Repete o nome e a cidade da linha 4."_s}
        << QStringList();
    QTest::newRow("a number past its column, and more decimals than it keeps")
        << F << "NOME;PRECO\nANA;12345678901234,00\nBIA;2,505\nCAIO;99.999.999.999,99\n"_ba << 1
        << QStringList{u"2|PRECO|Valor acima do limite do campo PREÇO LEITE.\nO maior valor aceito é 9.999.999.999.999,99."_s,
                       u"3|PRECO|O campo PREÇO LEITE aceita até 2 casas decimais."_s}
        << QStringList{u"4|PRECO|99999999999,99"_s};
    // Twenty-two digits get the same limit message as a number that is just one digit too long.
    QTest::newRow("a number no digits can hold")
        << F << "NOME;PRECO\nANA;1234567890123456789012\n"_ba << 0
        << QStringList{u"2|PRECO|Valor acima do limite do campo PREÇO LEITE.\nO maior valor aceito é 9.999.999.999.999,99."_s}
        << QStringList();
    QTest::newRow("a word for a number")
        << F << "NOME;PRECO\nANA;DOIS REAIS\n"_ba << 0
        << QStringList{u"2|PRECO|'DOIS REAIS' não é um número (com vírgula decimal)."_s} << QStringList();
    QTest::newRow("an empty required field")
        << F << "NOME;CIDADE\n;LAVRAS\n"_ba << 0 << QStringList{u"2|NOME|O campo NOME DO FORNECEDOR é obrigatório."_s}
        << QStringList();
    // A 10,000-character name is checked against the 60-character limit, which proves the message
    // only by its start.
    QTest::newRow("a 10.000-character cell")
        << F << (u"NOME;CIDADE\n"_s + QString(10000, u'A') + u";LAVRAS\n"_s).toUtf8() << 0
        << QStringList{u"2|NOME|O campo NOME DO FORNECEDOR aceita até 60 caracteres."_s} << QStringList();
    // No header maps to NOME, so the field is empty on every row and each row is refused at NOME.
    QTest::newRow("a required field no column fills: every row refused")
        << F << "CIDADE;UF\nLAVRAS;MG\n"_ba << 0 << QStringList{u"2|NOME|O campo NOME DO FORNECEDOR é obrigatório."_s}
        << QStringList();
    QTest::newRow("Windows-1252, quoted, line breaks in a cell: upper case, one line")
        << F << windows1252(u"NOME;ENDERECO\n\"joão d'ávila\";\"rua a;\n10\"\n"_s) << 1 << QStringList()
        << QStringList{u"2|NOME|JOÃO D'ÁVILA"_s, u"2|ENDERECO|RUA A; 10"_s};
    // This row is refused for the emoji, yet its CONTATO value is still checked. Refused rows keep
    // their converted values for the preview, with curly quotes made straight.
    QTest::newRow("characters the database cannot keep; curly quotes made plain")
        << F << "NOME;CONTATO\nANA 😀;“ZE”\n"_ba << 0
        << QStringList{u"2|NOME|Caracteres que o banco de dados não guarda: 😀"_s} << QStringList{u"2|CONTATO|\"ZE\""_s};
    // A leading apostrophe is dropped and the rest is kept as text: "'=ANA" becomes "=ANA".
    QTest::newRow("a formula kept as text by the program's own spreadsheet")
        << F << "NOME;CONTATO\n'=ANA;'-ZE\n"_ba << 1 << QStringList() << QStringList{u"2|NOME|=ANA"_s, u"2|CONTATO|-ZE"_s};

    // The header "CPF/CNPJ" maps to CPF_CGC. The space in the telephone is removed, giving
    // "(35)99123-4567", and the state "mg" becomes "MG".
    QTest::newRow("customers: CNPJ, term, telephone, postal code")
        << C << "Nome;CPF/CNPJ;Prazo;Telefone;CEP;UF\nEMPORIO;11.222.333/0001-81;30;(35) 99123-4567;37500-000;mg\n"_ba << 1
        << QStringList()
        << QStringList{u"2|CPF_CGC|11.222.333/0001-81"_s, u"2|PRAZO|30"_s, u"2|TELEFONE|(35)99123-4567"_s,
                       u"2|CEP|37500-000"_s, u"2|UF|MG"_s};
    // There is one problem on each row, so nothing is accepted. The term is refused below 0, and
    // also when it is not whole, even though 12,5 is in range.
    QTest::newRow("customers: a term out of range or not whole, a state too long, a CNPJ stored")
        << C << "NOME;PRAZO;UF;CNPJ\nA;-1;MG;\nB;12,5;MG;\nC;10;MGX;\nD;10;MG;33.000.167/0001-01\n"_ba << 0
        << QStringList{u"2|PRAZO|O PRAZO vai de 0 a 9999 dias."_s, u"3|PRAZO|'12,5' não é um número inteiro."_s,
                       u"4|UF|O campo UF aceita até 2 caracteres."_s,
                       u"5|CPF_CGC|Já cadastrado: cliente 2 (PADARIA PÃO DOURADO) tem este CPF/CGC."_s}
        << QStringList();

    // The type "queijo" is found by name as code 2, and "3" is taken as a code. The weight and the
    // price keep three decimals: "39,9" becomes "39,900". The category is upper-cased.
    QTest::newRow("products: a type by name or code, a category, the weight's decimals")
        << P << "PRODUTO;UN;TIPO;PESO;PREÇO;CATEGORIA\nQUEIJO PRATO;KG;queijo;0,250;39,9;p\nIOGURTE 170G;UN;3;0,17;;\n"_ba
        << 2 << QStringList()
        << QStringList{u"2|CD_TIPO_FABRICADOS|2"_s, u"2|PESO|0,250"_s, u"2|PRECO_VENDA|39,900"_s, u"2|CATEGORIA|P"_s,
                       u"3|CD_TIPO_FABRICADOS|3"_s};
    // A type name that is not stored names itself in the message. A code that is not stored (9)
    // gets a message without the value. "coalho" matches the stored product 9 in spite of its
    // case.
    QTest::newRow("products: a type not stored, a category not known, no unit, a name stored")
        << P << "NOME;UNIDADE;TIPO;CATEGORIA\nSORVETE;UN;SORVETES;\nX;UN;1;R\nY;;1;\ncoalho;LT;2;\nZ;UN;9;\n"_ba << 0
        << QStringList{u"2|CD_TIPO_FABRICADOS|O tipo de produto 'SORVETES' não está cadastrado."_s,
                       u"3|CATEGORIA|O campo CATEGORIA aceita somente P ou S."_s,
                       u"4|UNIDADE|O campo UNIDADE é obrigatório."_s,
                       u"5|NOME|Já cadastrado: produto 9 (COALHO) tem este nome."_s,
                       u"6|CD_TIPO_FABRICADOS|Este tipo de produto não está cadastrado."_s}
        << QStringList();

    // Each row finds its supplier a different way: by CPF, by code, or by an accented name in
    // lower case. A date in ISO form is accepted. "1.234,50" is kept as "1234,50".
    QTest::newRow("vouchers: the supplier by CPF, by code or by name")
        << V << "FORNECEDOR;CPF;CODIGO;DATA;VALOR\n;123.456.789-09;;01/03/2026;150,00\n;;2;02/03/2026;80\n"
                "maria das graças pereira;;;2026-03-03;1.234,50\n"_ba
        << 3 << QStringList() << QStringList{u"2|VALOR|150,00"_s, u"3|DTVALE|02/03/2026"_s, u"4|VALOR|1234,50"_s};
    // One row for each way a supplier cannot be settled. The name without its accent matches two
    // suppliers, so the code or the CPF is asked for. On the last row the code and the name point
    // to different suppliers, and the problem lands on CD_FORNECEDOR.
    QTest::newRow("vouchers: no supplier, none such, two of the name, inactive, data that do not agree")
        << V << "NOME;CPF;CODIGO;DATA;VALOR\n;;;01/03/2026;10\nNINGUEM;;;01/03/2026;10\nSEBASTIAO RIBEIRO;;;01/03/2026;10\n"
                ";456.456.456-00;;01/03/2026;10\nMARIA DAS GRAÇAS PEREIRA;;1;01/03/2026;10\n"_ba
        << 0
        << QStringList{u"2|NOME|Informe o fornecedor: o código, o CPF ou o nome."_s,
                       u"3|NOME|Nenhum fornecedor cadastrado com o código, o CPF e o nome desta linha."_s,
                       u"4|NOME|Há 2 fornecedores com estes dados (códigos 3, 20): informe o código ou o CPF."_s,
                       u"5|CPF|O fornecedor 21 (ANTIGO PRODUTOR) está inativo."_s,
                       u"6|CD_FORNECEDOR|Nenhum fornecedor cadastrado com o código, o CPF e o nome desta linha."_s}
        << QStringList();
    // A zero amount is refused. So is a day its month does not have, and so is an empty date. A
    // 41-character description is one past its 40.
    QTest::newRow("vouchers: no amount, a date that is none, a description too long")
        << V << "CODIGO;DATA;VALOR;DESCRICAO\n1;01/03/2026;0;\n1;31/02/2026;10;\n1;;10;\n1;01/03/2026;10;"_ba
               + QByteArray(41, 'D') + "\n"_ba
        << 0
        << QStringList{u"2|VALOR|Vale sem Valor!, OU sem Data"_s, u"3|DTVALE|'31/02/2026' não é uma data válida."_s,
                       u"4|DTVALE|O campo DATA DO VALE é obrigatório."_s,
                       u"5|DESCRICAO|O campo DESCRIÇÃO aceita até 40 caracteres."_s}
        << QStringList();
    QTest::newRow("notes: the customer by CNPJ; the due date from his term when none is given")
        << N << "CLIENTE;CNPJ;EMISSAO;VENCIMENTO;SALDO\n;04.252.011/0001-10;10/02/2026;;300,00\n"
                "PADARIA PAO DOURADO;;11/02/2026;01/04/2026;45,5\n"_ba
        << 2 << QStringList()
        << QStringList{u"2|DT_VENCIMENTO|12/03/2026"_s, u"3|DT_VENCIMENTO|01/04/2026"_s, u"3|FALTA|45,50"_s};
    // A zero balance and a negative one are both refused with the same message.
    QTest::newRow("notes: nothing owed is no note")
        << N << "CODIGO;DATA;VALOR\n1;10/02/2026;0\n1;10/02/2026;-5\n"_ba << 0
        << QStringList{u"2|FALTA|Nota sem cliente, sem data ou sem valor!"_s, u"3|FALTA|Nota sem cliente, sem data ou sem valor!"_s}
        << QStringList();
}

// The steps follow the window's order. The file is read, a mapping is proposed from its headers,
// the stored data is read once through snapshot, and confere checks the rows against it.
void TestConferencia::table()
{
    QFETCH(int, especie);
    QFETCH(QByteArray, arquivo);
    QFETCH(QStringList, recusas);
    QFETCH(QStringList, valores);
    const auto e = static_cast<Especie>(especie);
    const csv::Table t = csv::read(arquivo);
    const importacao::Mapeamento m = importacao::propoeMapeamento(e, t.columns);
    const importacao::Contexto ctx = m_banco->snapshot([e](db::Transaction &tx) { return importacao::leContexto(tx, e); });
    const importacao::Conferencia c = importacao::confere(*m_banco, ctx, t, m);
    const QStringList achados = problemas(c);
    // The count is compared first, so the loop below cannot index past either list.
    QCOMPARE(achados.size(), recusas.size());
    for (int i = 0; i < recusas.size(); ++i)
        QVERIFY2(achados[i].startsWith(recusas[i]), qPrintable(achados[i] + u"  <>  "_s + recusas[i]));
    QTEST(c.aceitas, "aceitas");
    // No row is left out in these cases, so the refused rows must be all the rows that were not
    // accepted.
    QCOMPARE(c.recusadas, static_cast<int>(c.linhas.size()) - c.aceitas);
    for (const QString &v : valores)
        QCOMPARE(valor(c, v.section(u'|', 0, 0).toInt(), v.section(u'|', 1, 1)), v.section(u'|', 2));
}

void TestConferencia::whatTheUserChanges()
{
    const csv::Table t = csv::read("NOME;CPF;CIDADE\nANA;222.333.444-06;LAVRAS\nBIA;222.333.444-05;LAVRAS\nANA;;LAVRAS\n"_ba);
    const Especie e = Especie::Fornecedores;
    importacao::Mapeamento m = importacao::propoeMapeamento(e, t.columns);
    const importacao::Contexto ctx = m_banco->snapshot([e](db::Transaction &tx) { return importacao::leContexto(tx, e); });
    // With empty adjustments the result is the same as with none at all.
    importacao::Ajustes a;
    QCOMPARE(problemas(importacao::confere(*m_banco, ctx, t, m, a)),
             (QStringList{u"2|CPF|O CPF 222.333.444-06 não é válido: confira os números digitados."_s,
                          u"4|NOME|Repete o nome e a cidade da linha 2."_s}));
    // the CPF typed anew in place; the repeated row left out
    a.celulas.insert({0, 2}, u"390.533.447-05"_s);
    a.deixadas.insert(2);
    importacao::Conferencia c = importacao::confere(*m_banco, ctx, t, m, a);
    QCOMPARE(problemas(c), QStringList());
    QCOMPARE(c.aceitas, 2);
    QCOMPARE(c.deixadas, 1);
    QCOMPARE(valor(c, 2, u"CPF"_s), u"390.533.447-05"_s);
    // the first ANA left out instead: the second is no longer a repetition
    a.deixadas = {0};
    c = importacao::confere(*m_banco, ctx, t, m, a);
    QCOMPARE(problemas(c), QStringList());
    // the city's column taken away: the two are the same name, no city
    m[5] = -1;
    a.deixadas.clear();
    QCOMPARE(problemas(importacao::confere(*m_banco, ctx, t, m, a)),
             (QStringList{u"4|NOME|Repete o nome e a cidade da linha 2."_s}));
}

QTEST_GUILESS_MAIN(TestConferencia)
#include "test_conferencia.moc"
