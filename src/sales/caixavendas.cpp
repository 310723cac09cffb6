#include "sales/caixavendas.h"

#include "app/registrooperacoes.h"
#include "app/rotinas.h"
#include "cashbook/lancamentos.h"
#include "db/database.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

const QString kExistente = u"SELECT DATA FROM CAIXA WHERE LANCADO ='N' OR DATA = :PDATA"_s;
const QString kAbre = u"INSERT INTO CAIXA (DATA, VENDAAVISTA, VENDAAPRAZO, RECEBIMENTO, LANCADO, "
                      "MOV_VENDAAVISTA, MOV_RECEBIMENTO) VALUES (:PDATA, 0, 0, 0, 'N', 0, 0)"_s;
const QString kTrava = u"SELECT VENDAAVISTA, RECEBIMENTO, LANCADO, MOV_VENDAAVISTA, MOV_RECEBIMENTO "
                       "FROM CAIXA WHERE DATA = :PDATA WITH LOCK"_s;
const QString kGuarda = u"UPDATE CAIXA SET MOV_VENDAAVISTA = :PVENDAAVISTA, MOV_RECEBIMENTO = :PRECEBIMENTO, "
                        "LANCADO = :PLANCADO WHERE DATA = :PDATA"_s;
const QString kApagaPelaChave = u"DELETE FROM MOVIMENTO WHERE CD_MOVIMENTO = :PCDMOVIMENTO"_s;
// a day posted before the keys were kept: its automatic entry is the
// credit of its account with the posting's own description
const QString kApagaAntigo = u"DELETE FROM MOVIMENTO WHERE DATA = :PDATA AND CD_CONTA = :PCDCONTA "
                             "AND DESCRICAO = :PDESCRICAO AND DEBITO_CREDITO = 'C'"_s;

// One of the day's two automatic entries.
struct Automatico
{
    int conta;
    QString descricao;
    QString somaDoDia;   // the CAIXA column posted
    QString chaveDoDia;  // the CAIXA column that keeps the entry's key
};

const Automatico kVendaAVista{2, u"VENDA A VISTA"_s, u"VENDAAVISTA"_s, u"MOV_VENDAAVISTA"_s};
const Automatico kRecebimento{4, u"RECEBIMENTO"_s, u"RECEBIMENTO"_s, u"MOV_RECEBIMENTO"_s};

// Removes the entry the day's last posting wrote for the account, if any.
void retira(db::Transaction &tx, const QDate &dia, const Automatico &a, const QVariant &chave)
{
    if (chave.isNull())
        tx.execute(kApagaAntigo, {{u"PDATA"_s, dia}, {u"PCDCONTA"_s, a.conta}, {u"PDESCRICAO"_s, a.descricao}});
    else if (chave.toInt() > 0)
        tx.execute(kApagaPelaChave, {{u"PCDMOVIMENTO"_s, chave.toInt()}});
}

// Posts the locked day `linha` anew and leaves it with LANCADO `lancado`.
Postagem posta(db::Transaction &tx, const QDate &dia, const db::Result &linha, const QVariant &lancado)
{
    int chaves[2] = {0, 0};
    int i = 0;
    for (const Automatico *a : {&kVendaAVista, &kRecebimento}) {
        retira(tx, dia, *a, linha.value(a->chaveDoDia));
        chaves[i++] = cashbook::gravaLancamentoAutomatico(tx, dia, cashbook::Natureza::Credito, a->conta, a->descricao,
                                                          db::Decimal::fromVariant(linha.value(a->somaDoDia), 2));
    }
    tx.execute(kGuarda, {{u"PVENDAAVISTA"_s, chaves[0]},
                         {u"PRECEBIMENTO"_s, chaves[1]},
                         {u"PLANCADO"_s, lancado},
                         {u"PDATA"_s, dia}});
    return {chaves[0], chaves[1]};
}

// A posting in the record: the day, the cash-book entries it wrote and the
// sums they carry.
void registraPostagem(db::Transaction &tx, const QString &acao, const QDate &dia, const db::Result &linha,
                      const Postagem &postagem)
{
    app::registraOperacao(tx, acao,
                          u"CAIXA %1, MOVIMENTOS %2 E %3"_s.arg(dia.toString(u"dd/MM/yyyy"_s))
                              .arg(postagem.vendaAVista)
                              .arg(postagem.recebimento),
                          {{u"VENDA A VISTA"_s, db::Decimal::fromVariant(linha.value(u"VENDAAVISTA"_s), 2)},
                           {u"RECEBIMENTO"_s, db::Decimal::fromVariant(linha.value(u"RECEBIMENTO"_s), 2)}});
}

// The day's row, locked until the action ends: sales and receipts of other
// workstations wait for it, or it waits for them and reads their sums.
db::Result trava(db::Transaction &tx, const QDate &dia)
{
    db::Result linha = tx.execute(kTrava, {{u"PDATA"_s, dia}});
    if (linha.isEmpty())
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    return linha;
}

} // namespace

QString textoCaixaExistente()
{
    return u"Existe um Caixa Aberto, ou Existe um caixa na data escolhida!"_s;
}

QString textoEncerradoEmOutraEstacao()
{
    return u"Este caixa já foi encerrado em outra estação!"_s;
}

QDate ultimoDia(db::Connection &conexao)
{
    return conexao.execute(u"SELECT MAX(DATA) AS DATA FROM CAIXA"_s).value(u"DATA"_s).toDate();
}

void abreCaixa(db::Transaction &tx, const QDate &dia)
{
    if (!tx.execute(kExistente, {{u"PDATA"_s, dia}}).isEmpty())
        throw app::Recusa(textoCaixaExistente());
    try {
        tx.execute(kAbre, {{u"PDATA"_s, dia}});
    } catch (const db::Error &e) {
        // opened at the same moment at another workstation
        if (e.isDuplicateKey())
            throw app::Recusa(textoCaixaExistente());
        throw;
    }
    app::registraOperacao(tx, app::operacao::CaixaAberto, u"CAIXA %1"_s.arg(dia.toString(u"dd/MM/yyyy"_s)));
}

Postagem encerraCaixa(db::Transaction &tx, const QDate &dia)
{
    const db::Result linha = trava(tx, dia);
    if (linha.value(u"LANCADO"_s).toString().trimmed() == u"S"_s)
        throw app::Recusa(textoEncerradoEmOutraEstacao());
    const Postagem postagem = posta(tx, dia, linha, u"S"_s);
    registraPostagem(tx, app::operacao::CaixaEncerrado, dia, linha, postagem);
    return postagem;
}

Postagem repostaCaixa(db::Transaction &tx, const QDate &dia)
{
    const db::Result linha = trava(tx, dia);
    const Postagem postagem = posta(tx, dia, linha, linha.value(u"LANCADO"_s));
    registraPostagem(tx, app::operacao::CaixaAlterado, dia, linha, postagem);
    return postagem;
}

Postagem repostaDia(db::Transaction &tx, const QDate &dia)
{
    const db::Result linha = trava(tx, dia);
    return posta(tx, dia, linha, linha.value(u"LANCADO"_s));
}

} // namespace sales
