/*
 * Checks and stores opening balances read from a spreadsheet, either supplier vouchers or customer
 * notes, as the context's or conference's especie chooses. confereSaldo first checks the fields
 * against their columns. It then resolves the row's person with achaPessoa, which fills referencia
 * and nomeReferencia. Only when no refusal has come up does it apply the voucher or note rule.
 * guardaSaldos relies on those filled rows: it builds each voucher or note from them, stores the
 * accepted ones sorted by person code, and returns their sum.
 */
#include "importacao/saldos.h"

#include "sales/vendas.h"
#include "suppliers/vales.h"

#include <QSet>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace importacao {

namespace {

// The field descriptions of the kind's definition, in the order of def.campos, in the form
// app::confereCampos takes them.
QList<app::CampoFicha> fichasDe(const DefinicaoEspecie &def)
{
    QList<app::CampoFicha> f;
    for (const Campo &c : def.campos)
        f << c.ficha;
    return f;
}

// Sorts the candidate codes ascending before joining them, so the message does not depend on the
// set's order: {12, 3, 7} gives "3, 7, 12".
QString codigos(const QSet<qint64> &candidatos)
{
    QList<qint64> lista(candidatos.cbegin(), candidatos.cend());
    std::sort(lista.begin(), lista.end());
    QStringList t;
    for (qint64 c : lista)
        t << QString::number(c);
    return t.join(u", "_s);
}

// The supplier or customer the row names; why not, when it names none or
// several.
std::optional<app::Recusa> achaPessoa(const Contexto &ctx, LinhaConferida &l)
{
    const DefinicaoEspecie &def = definicao(ctx.especie);
    // def.referencia holds the names of the code, document and name columns, in that order.
    const QString &cCodigo = def.referencia[0];
    const QString &cDocumento = def.referencia[1];
    const QString &cNome = def.referencia[2];
    const bool vales = ctx.especie == Especie::Vales;
    const QString quem = vales ? u"fornecedor"_s : u"cliente"_s;
    // Stays unset until some reference field is given. Each field given then intersects it, so all
    // given fields must point to the same person.
    std::optional<QSet<qint64>> candidatos;
    QString primeiro; // the first field given
    // The first call starts the set instead of intersecting it. primeiro keeps the first column
    // given, which the later refusals point at.
    const auto restringe = [&](const QString &coluna, const QList<qint64> &achados) {
        const QSet<qint64> s(achados.cbegin(), achados.cend());
        candidatos = candidatos ? (*candidatos & s) : s;
        if (primeiro.isEmpty())
            primeiro = coluna;
    };
    const app::Ficha &f = l.ficha;
    if (!app::vazio(f.value(cCodigo))) {
        const qint64 codigo = f.value(cCodigo).toLongLong();
        // A code counts only if ctx.pessoas holds it; otherwise it adds an empty match, which
        // empties the intersection.
        restringe(cCodigo, ctx.pessoas.contains(codigo) ? QList<qint64>{codigo} : QList<qint64>{});
    }
    if (!app::vazio(f.value(cDocumento)))
        restringe(cDocumento, ctx.pessoasPorDocumento.value(f.value(cDocumento).toString()));
    if (!app::vazio(f.value(cNome)))
        restringe(cNome, ctx.pessoasPorNome.value(chaveDeNome(f.value(cNome).toString())));
    // No reference field was given at all, so the refusal points at the name column.
    if (!candidatos)
        return app::Recusa(u"Informe o %1: o código, o %2 ou o nome."_s.arg(quem, def.campos[1].ficha.rotulo), cNome);
    // Example: code 5 matches {5} and the name matches {5, 9}, giving {5}. A name matching only
    // {9} leaves the set empty, and the refusal points at the code column, the first one given.
    if (candidatos->isEmpty())
        return app::Recusa(u"Nenhum %1 cadastrado com o código, o %2 e o nome desta linha."_s.arg(quem, def.campos[1].ficha.rotulo),
                           primeiro);
    if (candidatos->size() > 1)
        return app::Recusa(u"Há %1 %2 com estes dados (códigos %3): informe o código ou o %4."_s.arg(candidatos->size())
                               .arg(vales ? u"fornecedores"_s : u"clientes"_s, codigos(*candidatos),
                                    def.campos[1].ficha.rotulo),
                           primeiro);
    // Exactly one candidate is left here. referencia and nomeReferencia are set before the
    // activity check, so a row refused as inactive still carries the person found.
    const Pessoa &p = ctx.pessoas[*candidatos->cbegin()];
    l.referencia = p.codigo;
    l.nomeReferencia = p.nome;
    if (!p.ativo)
        return app::Recusa(u"O %1 %2 (%3) está inativo."_s.arg(quem).arg(p.codigo).arg(p.nome), primeiro);
    return std::nullopt;
}

suppliers::Vale valeDe(const LinhaConferida &l)
{
    // The row's person is narrowed to int, and VALOR is read at two decimals.
    return {static_cast<int>(l.referencia), db::Decimal::fromVariant(l.ficha.value(u"VALOR"_s), 2)};
}

sales::NotaDeAbertura notaDe(const LinhaConferida &l)
{
    // DT_VENCIMENTO is read after confereSaldo has filled it when the file left it empty; FALTA is
    // read at two decimals.
    return {static_cast<int>(l.referencia), l.ficha.value(u"DATA"_s).toDate(), l.ficha.value(u"DT_VENCIMENTO"_s).toDate(),
            db::Decimal::fromVariant(l.ficha.value(u"FALTA"_s), 2)};
}

} // namespace

QList<app::Recusa> confereSaldo(const Contexto &ctx, app::Colunas &colunas, LinhaConferida &l)
{
    const DefinicaoEspecie &def = definicao(ctx.especie);
    QList<app::Recusa> recusas = app::confereCampos(colunas, def.tabela, fichasDe(def), l.ficha,
                                                    app::Recusa(QString(), {}, app::Recusa::Gravidade::Aviso,
                                                                app::Recusa::Tipo::Vazio));
    // achaPessoa runs even when the fields already failed, so one pass reports both kinds of
    // refusal.
    if (const auto r = achaPessoa(ctx, l))
        recusas << *r;
    // The voucher and note rules need valid fields and a resolved person, so any refusal so far
    // ends the check.
    if (!recusas.isEmpty())
        return recusas;
    if (ctx.especie == Especie::Vales) {
        // The voucher rule is checked against DTVALE, and its refusal is pinned to the VALOR
        // column.
        if (const auto r = suppliers::recusaDoVale(valeDe(l), l.ficha.value(u"DTVALE"_s).toDate()))
            recusas << app::Recusa(r->texto(), u"VALOR"_s);
        return recusas;
    }
    // An empty due date becomes DATA plus the customer's prazo in days: a prazo of 30 puts it 30
    // days after DATA.
    if (app::vazio(l.ficha.value(u"DT_VENCIMENTO"_s)))
        l.ficha[u"DT_VENCIMENTO"_s] = l.ficha.value(u"DATA"_s).toDate().addDays(ctx.pessoas[l.referencia].prazo);
    // The note rule sees the due date just filled, and its refusal is pinned to FALTA.
    if (const auto r = sales::recusaDaNota(notaDe(l)))
        recusas << app::Recusa(r->texto(), u"FALTA"_s);
    return recusas;
}

db::Decimal guardaSaldos(db::Transaction &tx, const Conferencia &conferencia)
{
    // Pointers into conferencia.linhas; only rows whose aceita() holds are stored.
    QList<const LinhaConferida *> linhas;
    for (const LinhaConferida &l : conferencia.linhas) {
        if (l.aceita())
            linhas << &l;
    }
    // Stores rows in ascending person code, the order the header ties to app/travas.h. stable_sort
    // keeps each person's rows in file order.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaConferida *a, const LinhaConferida *b) { return a->referencia < b->referencia; });
    // The sum, at two decimals, of each voucher's or note's value as stored.
    db::Decimal total(0, 2);
    for (const LinhaConferida *l : linhas) {
        if (conferencia.especie == Especie::Vales) {
            const suppliers::Vale vale = valeDe(*l);
            suppliers::lancaValeDeAbertura(tx, vale, l->ficha.value(u"DTVALE"_s).toDate(),
                                           l->ficha.value(u"DESCRICAO"_s).toString());
            total += vale.valor;
        } else {
            const sales::NotaDeAbertura nota = notaDe(*l);
            sales::lancaNotaDeAbertura(tx, nota);
            total += nota.valor;
        }
    }
    return total;
}

} // namespace importacao
