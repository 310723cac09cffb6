// Times the payment file of a posted sheet (the goal: 3.000 suppliers in
// less than a second) against the floor measured in the same run on the
// same database: the one SELECT of the sheet's lines with their suppliers'
// bank data that any remittance must read.
//
//   bench_remessa_banco            3000 suppliers (a week of milk each)
//   bench_remessa_banco N          N suppliers
//
// Every supplier has a bank: a third a PIX key, a third an account at the
// dairy's bank, a third an account at another. The remittance is the
// user's action as the window runs it: the sheet's lines read and
// classified, the dairy's number drawn holding its row, the file written in
// memory, the remittance and each payment recorded, the record of
// operations; each run rolled back, so that every run is the first file of
// the sheet. Then the file alone (bank::writeRemittance of the same
// payments).

#include "app/globais.h"
#include "bank/cnab240.h"
#include "db/database.h"
#include "db/schema.h"
#include "folha_dados.h"
#include "suppliers/folhapagamento.h"
#include "suppliers/remessas.h"
#include "support/medida.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

const char *kPiso = "SELECT L.CD_PAG_FORNECEDOR, L.CD_FORNECEDOR, L.NOME, CAST(L.LIQUIDO AS NUMERIC(15,2)) AS LIQUIDO, "
                    "F.CPF, F.BANCO, F.AG, F.AG_DV, F.CONTA, F.CONTA_DV, F.TIPO_CONTA, F.CPF_CNPJ_TITULAR, "
                    "F.TIPO_PIX, F.CHAVE_PIX FROM PAGAMENTO_FORNECEDOR L LEFT JOIN FORNECEDOR F ON "
                    "F.CD_FORNECEDOR = L.CD_FORNECEDOR WHERE L.DATAFOLHA = :D ORDER BY L.NOME";

void run(int suppliers)
{
    QTextStream out(stdout);
    QTemporaryDir dir;
    auto c = db::schema::createDatabase(dir.filePath(QStringLiteral("bench.fdb")), false, true);
    const QDate first(2026, 3, 1);
    const QDate sheet = first.addDays(6);
    bench::preencheLaticinio(*c, suppliers, 8, first);
    // the dairy of the demo data, with its account and agreement
    c->execute("UPDATE OR INSERT INTO EMPRESA (CDEMPRESA, RAZAOSOCIAL, CNPJ, ENDERECO, CIDADE, UF, CEP, BANCO, "
               "AGENCIA, AGENCIA_DV, CONTA, CONTA_DV, CONVENIO) VALUES (1, 'LATICINIO ZUZORO DA REVUZOVOD', "
               "'11222333000181', 'RUA DA FABRICA, 100', 'REVUZOVOD', 'MG', '37550000', '001', '1584', '9', '210169', "
               "'6', '123456') MATCHING (CDEMPRESA)");
    // a third by PIX (the CPF as the key), a third at Banco do Brasil, a
    // third at Itaú; every one with his CPF (a valid one: 529.982.247-25)
    c->execute("UPDATE FORNECEDOR SET CPF = '52998224725', TIPO_PIX = 'CPF', CHAVE_PIX = '52998224725' "
               "WHERE MOD(CD_FORNECEDOR, 3) = 0");
    c->execute("UPDATE FORNECEDOR SET CPF = '52998224725', BANCO = '001', AG = '1584', AG_DV = '9', CONTA = '210169', "
               "CONTA_DV = '6', TIPO_CONTA = 'CORRENTE' WHERE MOD(CD_FORNECEDOR, 3) = 1");
    c->execute("UPDATE FORNECEDOR SET CPF = '52998224725', BANCO = '341', AG = '0057', CONTA = '12345', "
               "CONTA_DV = '7', TIPO_CONTA = 'POUPANÇA' WHERE MOD(CD_FORNECEDOR, 3) = 2");
    c->transaction([&](db::Transaction &tx) {
        suppliers::criaFolha(tx, sheet);
        suppliers::montaFolha(tx, sheet, true);
        suppliers::lancaLeite(tx, sheet, sheet);
    });
    app::UsuarioCodigo = 1;
    app::UsuarioLogin = QStringLiteral("ADMIN");

    std::vector<double> floors;
    int lines = 0;
    for (int i = 0; i < 7; ++i)
        floors.push_back(testsupport::milliseconds([&] { lines = c->execute(kPiso, {{"D", sheet}}).rowCount(); }));
    const testsupport::Figures floor = testsupport::figures(floors);

    const suppliers::PedidoRemessa pedido{sheet, suppliers::LadoFolha::Leite, 1, sheet.addDays(1),
                                          QDateTime(sheet.addDays(1), QTime(9, 0)), 0};
    suppliers::ArquivoRemessa arquivo;
    std::vector<double> actions;
    for (int i = 0; i < 7; ++i) {
        db::Transaction tx(*c);
        actions.push_back(testsupport::milliseconds([&] { arquivo = suppliers::geraRemessa(tx, pedido); }));
        tx.rollback();
    }
    const testsupport::Figures action = testsupport::figures(actions);

    // the file alone, of the same payments
    bank::Remittance r;
    r.payer = {QStringLiteral("001"), QStringLiteral("11222333000181"), QStringLiteral("LATICINIO"),
               QStringLiteral("123456"), QStringLiteral("1584"), QStringLiteral("9"), QStringLiteral("210169"),
               QStringLiteral("6"), {}, {}, {}, {}};
    r.sequence = 1;
    r.generated = pedido.agora;
    r.paymentDate = pedido.pagamento;
    for (int i = 0; i < arquivo.pagamentos; ++i) {
        bank::Payment p;
        p.yourNumber = QStringLiteral("000001-%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        p.name = QStringLiteral("PRODUTOR %1").arg(i + 1);
        p.taxNumber = QStringLiteral("52998224725");
        if (i % 3 == 0) {
            p.keyType = bank::PixKeyType::Cpf;
            p.key = p.taxNumber;
        } else {
            p.bank = i % 3 == 1 ? QStringLiteral("001") : QStringLiteral("341");
            p.branch = QStringLiteral("1584");
            p.account = QStringLiteral("210169");
            p.accountDigit = QStringLiteral("6");
        }
        p.amount = db::Decimal(123456 + i, 2);
        r.payments.push_back(p);
    }
    QByteArray bytes;
    const testsupport::Figures file =
        testsupport::time(7, {}, [&] { bytes = bank::writeRemittance(r); });

    out << QStringLiteral("%1 fornecedores: %2 linhas na folha, %3 pagamentos no arquivo (%4 KB)\n")
               .arg(suppliers)
               .arg(lines)
               .arg(arquivo.pagamentos)
               .arg(arquivo.conteudo.size() / 1024);
    out.flush();
    testsupport::print("piso: SELECT das linhas com os dados bancarios", floor, floor);
    testsupport::print("remessa (a acao inteira, com o registro)", action, floor, "meta: < 1000 ms");
    testsupport::print("so o arquivo (bank::writeRemittance)", file, floor);
    const int aPagar = c->execute("SELECT COUNT(*) AS N FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :D "
                                  "AND CAST(LIQUIDO AS NUMERIC(15,2)) > 0",
                                  {{"D", sheet}})
                           .value("N")
                           .toInt();
    testsupport::confere(arquivo.pagamentos == aPagar && aPagar > suppliers / 2, "um pagamento por liquido a pagar");
    testsupport::confere(arquivo.conteudo.size() == (2 + 2 * 3 + 2 * arquivo.pagamentos) * 242, "linhas de 240 + CRLF");
    testsupport::confere(action.median < 1000, "a remessa de 3.000 fornecedores em menos de 1 s");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        run(args.size() >= 2 ? args[1].toInt() : 3000);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return testsupport::falhas() == 0 ? 0 : 1;
}
