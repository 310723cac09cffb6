// Several workstations at the counter and in the office at once, through a
// Firebird server: sales (two lines of two products in either order, on a
// note of the customer who pays or in cash), receipts of that same
// customer's notes, vouchers, milk intake and cash-book entries, each the
// subsystem's own action in a transaction of its own, as the windows run
// them. The same mix without the receipts is the floor, measured in the
// same run on a database of its own.
//
//   bench_vendas_e_recebimentos            3 workstations x 60 s, 3 rounds
//   bench_vendas_e_recebimentos N S R      N workstations x S seconds, R rounds
//
// Reported over the rounds as min / median / max: actions per second, the
// 99th percentile of an action's time, conflicts retried, actions refused
// because another workstation held a row ("em uso"), and the ratio of the
// throughput with receipts to the floor's. After every round the running
// totals are checked against the rows they sum: stock, the customers'
// balances and notes, the cash day's sums, the suppliers' debits and the
// cash book. The goal: nothing refused "em uso", p99 below 500 ms, the
// throughput at least half the floor's, every total exact.

#include "cashbook/lancamentos.h"
#include "db/database.h"
#include "sales/recebimentos.h"
#include "sales/vendas.h"
#include "suppliers/entregas.h"
#include "suppliers/vales.h"
#include "support/carga.h"
#include "support/livrocaixa.h"
#include "support/medida.h"
#include "support/servidor.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

const int kPagador = 1;          // the customer whose notes are received
const int kProdutos[] = {10, 20, 30};
const int kFornecedores = 300;
const QDate kHoje = QDate::currentDate();

// The dairy before the round: three customers (the first owing 200 notes
// of 1.000,00 from the day before), three products in plenty, the
// suppliers, the open day.
void prepara(db::Connection &c)
{
    for (int k = 1; k <= 3; ++k)
        c.execute("INSERT INTO CLIENTE (CD_CLIENTE, NOME, DEBITO) VALUES (:C, 'CLIENTE ' || :C, 0)", {{"C", k}});
    for (const int p : kProdutos)
        c.execute("INSERT INTO PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, PRECO_VENDA, ESTOQUE_ATUAL, QUANT_DEVOLVIDA) "
                  "VALUES (:P, 'PRODUTO ' || :P, 'UN', 1, 10, 1000000, 0)",
                  {{"P", p}});
    c.executeImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                      "INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, PRECO, TOTAL_DEBITO, ATIVO) "
                                      "VALUES (:I, 'PRODUTOR ' || :I, 2, 0, 'S'); I = I + 1; END END")
                           .arg(kFornecedores));
    c.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 200) DO BEGIN "
        "INSERT INTO PEDIDO (CD_PEDIDO, DATA, CD_CLIENTE, VALOR_TOTAL, DESCONTO, FALTA, TIPO, PAGO) "
        "VALUES (GEN_ID(GEN_PEDIDO, 1), CURRENT_DATE - 1, %1, 1000, 0, 1000, 'NT', 'N'); I = I + 1; END "
        "UPDATE CLIENTE SET DEBITO = 200000 WHERE CD_CLIENTE = %1; END")
                           .arg(kPagador));
    c.execute("INSERT INTO CAIXA (DATA, VENDAAVISTA, VENDAAPRAZO, RECEBIMENTO, LANCADO, MOV_VENDAAVISTA, "
              "MOV_RECEBIMENTO) VALUES (:D, 0, 0, 0, 'N', 0, 0)",
              {{"D", kHoje}});
}

int forma(db::Connection &c, const QString &codigo)
{
    return c.execute("SELECT CD_FORMAPAGAMENTO FROM FORMA_PAGAMENTO WHERE LANCAMENTO = :L", {{"L", codigo}})
        .value("CD_FORMAPAGAMENTO")
        .toInt();
}

// One workstation's actions, drawn at random from the mix.
class Estacao
{
public:
    Estacao(db::Connection &c, int numero, bool recebe, unsigned semente)
        : m_c(c), m_numero(numero), m_recebe(recebe), m_sorte(semente), m_nota(forma(c, "NT")),
          m_dinheiro(forma(c, "DI"))
    {
    }

    void acao()
    {
        const unsigned n = m_sorte() % 100;
        if (n < 35)
            venda();
        else if (n < 60)
            m_recebe ? recebimento() : venda();
        else if (n < 70)
            vale();
        else if (n < 85)
            leite();
        else
            livroCaixa();
    }

private:
    void venda()
    {
        sales::Venda v;
        const sales::ChavesVenda k = m_c.transaction([](db::Transaction &tx) { return sales::novasChaves(tx); });
        v.pedido = k.pedido;
        v.pagamento = k.pagamento;
        v.dia = kHoje;
        const bool nota = m_sorte() % 2;
        v.cliente = nota ? kPagador : 0;
        v.metodo = nota ? QStringLiteral("NT") : QStringLiteral("DI");
        v.formaPagamento = nota ? m_nota : m_dinheiro;
        // two products, in either order: the database moves their stock
        // line by line
        const int a = kProdutos[m_sorte() % 3];
        const int b = kProdutos[(a / 10 + m_sorte() % 2) % 3];
        for (const int p : {a, b})
            v.itens.append({p, db::Decimal(10000, 3), db::Decimal(100 + m_sorte() % 300, 2), db::Decimal(100, 2)});
        v.vencimento = kHoje.addDays(30);
        m_c.transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); });
    }

    void recebimento()
    {
        sales::Recebimento r;
        r.modo = sales::Recebimento::Modo::Todas;
        r.cliente = kPagador;
        r.formaPagamento = m_dinheiro;
        r.pago = db::Decimal(1000, 2);
        r.dia = kHoje;
        m_c.transaction([&](db::Transaction &tx) { sales::recebe(tx, r); });
    }

    void vale()
    {
        const suppliers::Vale v{1 + static_cast<int>(m_sorte() % kFornecedores), db::Decimal(5000, 2)};
        m_c.transaction([&](db::Transaction &tx) { suppliers::lancaVale(tx, v, kHoje, kHoje); });
    }

    void leite()
    {
        // never the same supplier, day and kind twice: each workstation has
        // its hundred suppliers and walks the days
        const int k = m_leites++;
        suppliers::EntregaLeite e;
        e.fornecedor = m_numero * 100 + 1 + k % 100;
        e.dia = kHoje.addDays(-1 - k / 100);
        e.bom = true;
        e.litros = db::Decimal(4000 + static_cast<qint64>(m_sorte() % 10000), 2);
        m_c.transaction([&](db::Transaction &tx) { suppliers::gravaEntrega(tx, e); });
    }

    void livroCaixa()
    {
        const cashbook::Lancamento l{1, QStringLiteral("DESPESA %1").arg(m_numero),
                                     db::Decimal(100 + static_cast<qint64>(m_sorte() % 10000), 2)};
        const QDate dia = kHoje.addDays(-static_cast<int>(m_sorte() % 30));
        m_c.transaction([&](db::Transaction &tx) { cashbook::gravaLancamento(tx, dia, cashbook::Natureza::Debito, l); });
    }

    db::Connection &m_c;
    int m_numero;
    bool m_recebe;
    std::mt19937 m_sorte;
    int m_nota, m_dinheiro;
    int m_leites = 0;
};

testsupport::Carga executa(const QString &banco, int estacoes, int segundos, bool recebe, unsigned semente)
{
    return testsupport::carga(banco, estacoes, segundos, [=](db::Connection &c, int e) {
        auto estacao = std::make_shared<Estacao>(c, e, recebe, semente + static_cast<unsigned>(e));
        return [estacao] { estacao->acao(); };
    });
}

// The running totals against the rows they sum; empty when all agree.
QStringList errosDosTotais(db::Connection &c)
{
    QStringList erros;
    auto confere = [&](const QString &o_que, const QString &sql) {
        const db::Result r = c.execute(sql);
        for (int i = 0; i < r.rowCount(); ++i) {
            const QVector<QVariant> &l = r.row(i);
            if (db::Decimal::fromVariant(l[1], 2) != db::Decimal::fromVariant(l[2], 2))
                erros << QStringLiteral("%1 %2: %3, as linhas dão %4")
                             .arg(o_que, l[0].toString(), l[1].toString(), l[2].toString());
        }
    };
    confere("estoque do produto",
            "SELECT P.CD_PRODUTO, P.ESTOQUE_ATUAL, 1000000 - COALESCE((SELECT SUM(I.QUANTIDADE) FROM ITENS_PEDIDOS I "
            "WHERE I.CD_PRODUTO = P.CD_PRODUTO), 0) FROM PRODUTO P WHERE P.CD_PRODUTO >= 10");
    confere("estoque do leite",
            "SELECT P.CD_PRODUTO, P.ESTOQUE_ATUAL, COALESCE((SELECT SUM(E.QUANTLTBOM) FROM ENTRADA_PRODUTO E "
            "WHERE E.CD_PRODUTO = 1), 0) FROM PRODUTO P WHERE P.CD_PRODUTO = 1");
    confere("débito do cliente",
            "SELECT C.CD_CLIENTE, C.DEBITO, COALESCE((SELECT SUM(P.FALTA) FROM PEDIDO P "
            "WHERE P.CD_CLIENTE = C.CD_CLIENTE), 0) FROM CLIENTE C");
    confere("recebido nas notas",
            "SELECT 'todas', (SELECT COALESCE(SUM(VALORTOTAL + DESCONTO), 0) FROM PAGAMENTO WHERE PEDIDO = 'N'), "
            "(SELECT COALESCE(SUM(I.VALOR), 0) FROM ITENSPAGAMENTO I JOIN PAGAMENTO P ON P.CD_PAGAMENTO = "
            "I.CD_PAGAMENTO WHERE P.PEDIDO = 'N') FROM RDB$DATABASE");
    confere("vendas à vista do dia",
            "SELECT X.DATA, X.VENDAAVISTA, (SELECT COALESCE(SUM(COALESCE(VALOR_DN, 0) + COALESCE(VALOR_CH, 0)), 0) "
            "FROM PAGAMENTO WHERE PEDIDO = 'S' AND DATA = X.DATA) FROM CAIXA X");
    confere("vendas do dia",
            "SELECT X.DATA, X.VENDAAVISTA + X.VENDAAPRAZO, (SELECT COALESCE(SUM(VALOR_TOTAL), 0) FROM PEDIDO "
            "WHERE DATA = X.DATA) FROM CAIXA X");
    confere("recebimentos do dia",
            "SELECT X.DATA, X.RECEBIMENTO, (SELECT COALESCE(SUM(VALORTOTAL + DESCONTO), 0) FROM PAGAMENTO "
            "WHERE PEDIDO = 'N' AND DATA = X.DATA) FROM CAIXA X");
    confere("débito dos fornecedores",
            "SELECT 'todos', (SELECT SUM(TOTAL_DEBITO) FROM FORNECEDOR), (SELECT COALESCE(SUM(VALOR), 0) "
            "FROM ADIANTAMENTO) FROM RDB$DATABASE");
    const QString livro = testsupport::errosDoLivroCaixa(c);
    if (!livro.isEmpty())
        erros << livro;
    return erros;
}

struct Medidas
{
    std::vector<double> porSegundo, p99, conflitos;
    int emUso = 0;
    QStringList falhas, erros;
};

double p99(std::vector<double> t)
{
    if (t.empty())
        return 0;
    std::sort(t.begin(), t.end());
    return t[std::min(t.size() - 1, t.size() * 99 / 100)];
}

int roda(int estacoes, int segundos, int rodadas)
{
    testsupport::ServidorPrivado servidor;
    const QString erro = servidor.inicia();
    if (!erro.isEmpty()) {
        std::printf("%s\n", qPrintable(erro));
        return 1;
    }
    auto mede = [&](Medidas &m, const QString &nome, bool recebe, int i) {
        const QString banco = servidor.banco(QStringLiteral("%1-%2").arg(nome).arg(i), false);
        prepara(*db::Connection::open(banco));
        const testsupport::Carga r = executa(banco, estacoes, segundos, recebe, 7 + 31 * static_cast<unsigned>(i));
        m.porSegundo.push_back(static_cast<double>(r.tempos.size()) / r.segundos);
        m.p99.push_back(p99(r.tempos));
        m.conflitos.push_back(r.conflitos);
        m.emUso += r.emUso;
        m.falhas << r.falhas;
        m.erros << errosDosTotais(*db::Connection::open(banco));
    };
    Medidas com, sem;
    std::vector<double> razao;
    for (int i = 0; i < rodadas; ++i) {
        mede(sem, QStringLiteral("sem"), false, i);
        mede(com, QStringLiteral("com"), true, i);
        razao.push_back(com.porSegundo.back() / sem.porSegundo.back());
    }
    servidor.para();

    std::printf("Vendas, recebimentos do mesmo cliente, vales, leite e livro caixa pelo servidor: "
                "%d estações x %d s, %d rodadas (piso: a mesma mistura sem recebimentos)\n",
                estacoes, segundos, rodadas);
    std::printf("  %-34s %-30s %s\n", "", "min / mediana / máx", "piso (mediana)");
    auto linha = [](const char *o_que, const std::vector<double> &v, const std::vector<double> &p, int casas) {
        const testsupport::Figures f = testsupport::figures(v);
        const testsupport::Figures b = testsupport::figures(p);
        std::printf("  %-34s %-30s %14.*f\n", o_que,
                    qPrintable(QStringLiteral("%1 / %2 / %3")
                                   .arg(f.min, 0, 'f', casas)
                                   .arg(f.median, 0, 'f', casas)
                                   .arg(f.max, 0, 'f', casas)),
                    casas, b.median);
    };
    linha("ações por segundo", com.porSegundo, sem.porSegundo, 1);
    linha("p99 de uma ação (ms)", com.p99, sem.p99, 1);
    linha("conflitos repetidos", com.conflitos, sem.conflitos, 0);
    const testsupport::Figures r = testsupport::figures(razao);
    std::printf("  %-34s %.2f / %.2f / %.2f\n", "razão com / sem recebimentos", r.min, r.median, r.max);
    std::printf("  ações recusadas em uso: %d (piso: %d); outras falhas: %d; totais: %s\n", com.emUso, sem.emUso,
                static_cast<int>(com.falhas.size() + sem.falhas.size()),
                com.erros.isEmpty() && sem.erros.isEmpty() ? "EXATOS" : "ERRADOS");
    for (const QString &f : (com.falhas + sem.falhas).mid(0, 5))
        std::printf("    falha: %s\n", qPrintable(f));
    for (const QString &e : com.erros + sem.erros)
        std::printf("    total: %s\n", qPrintable(e));
    const double pior = testsupport::figures(com.p99).max;
    const bool meta = com.emUso == 0 && pior < 500.0 && r.min >= 0.5 && com.erros.isEmpty() && sem.erros.isEmpty()
                      && com.falhas.isEmpty() && sem.falhas.isEmpty();
    std::printf("  meta (nada em uso, p99 < 500 ms, razão >= 0,5, totais exatos): %s\n", meta ? "OK" : "EXCEDIDA");
    return com.erros.isEmpty() && sem.erros.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return testsupport::rodaCarga(argc, argv, 3, 60, 3, roda);
}
