/*
 * Checks the rows of an imported spreadsheet before anything is stored, one row at a time.
 * leContexto reads from a transaction the stored people, products and product types that the
 * checks compare against, so it runs before confere. Each cell is chosen by textoDoCampo (a user's
 * adjustment first, then the mapped column) and read by le* into the value its field keeps, or
 * into a problem. The row then goes through the subsystem's own checks and a fitting of decimal
 * places; registry kinds are also checked for duplicates among stored records and earlier rows.
 * textoDoValor and descreve turn the values and problems into text for display.
 */
#include "importacao/conferencia.h"

#include "app/datas.h"
#include "app/limites.h"
#include "app/rotinas.h"
#include "db/database.h"
#include "db/latin1text.h"
#include "db/numberformat.h"
#include "importacao/saldos.h"
#include "production/cadastro.h"
#include "sales/clientes.h"
#include "suppliers/cadastro.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace importacao {

namespace {

using T = app::CampoFicha::Tipo;

// A cell read as the value its field keeps, or why it cannot be.
struct Lido
{
    // An invalid QVariant with an empty problema is a blank cell: the readers return {} for it, so
    // the field stays empty and no problem is added.
    QVariant valor = {};
    QString problema = {};
};

Lido problema(const QString &texto)
{
    return {QVariant(), texto};
}

// A spreadsheet that took a tax number for a number dropped its leading
// zeros: they are put back when that makes the check digits right.
QString comZerosAEsquerda(const QString &digitos, db::Document tipo)
{
    // Each length is tried only when the digits are shorter than it, 11 before 14. For example,
    // ten digits are first padded to 11 and checked; if that fails, they are padded to 14 and
    // checked. Digits that no padding makes valid come back unchanged.
    for (int tamanho : {11, 14}) {
        if (digitos.size() >= tamanho)
            continue;
        const QString completo = digitos.rightJustified(tamanho, u'0');
        if (db::validTaxNumber(completo, tipo))
            return completo;
    }
    return digitos;
}

Lido leTexto(const QString &celula)
{
    QString t = celula;
    // what the program's own spreadsheets wrote with an apostrophe in front,
    // so that a spreadsheet kept it as text
    if (t.size() > 1 && t[0] == u'\'' && u"=+-@"_s.contains(t[1]))
        t.remove(0, 1);
    // After plainText, runs of spaces collapse and the text is uppercased, so a cell of only
    // spaces reads as blank.
    t = db::plainText(t).simplified().toUpper();
    if (t.isEmpty())
        return {};
    // A cell holding characters outside Latin-1 is refused and not stored in part.
    const QString fora = db::charactersOutsideLatin1(t);
    if (!fora.isEmpty())
        return problema(u"Caracteres que o banco de dados não guarda: %1"_s.arg(fora));
    return {t, {}};
}

Lido leDocumento(const app::CampoFicha &campo, const QString &celula)
{
    // Allows only digits, spaces, dot, hyphen, slash, parentheses and plus, so a cell with any
    // letter is refused.
    static const QRegularExpression soPontuacao(u"^[0-9 .\\-/()+]*$"_s);
    const QString t = celula.trimmed();
    if (t.isEmpty())
        return {};
    if (!soPontuacao.match(t).hasMatch())
        return problema(u"'%1' não é um número de %2: só dígitos e pontuação."_s.arg(t, campo.rotulo));
    QString digitos = db::digitsOf(t);
    // Only CPF or CPF/CNPJ fields get their zeros back; any other document keeps the digits as
    // typed.
    if (campo.documento == db::Document::Cpf || campo.documento == db::Document::CpfCnpj)
        digitos = comZerosAEsquerda(digitos, campo.documento);
    return {digitos, {}};
}

Lido leNumero(app::Colunas &colunas, const QString &tabela, const app::CampoFicha &campo, const QString &celula,
              QChar marca, bool inteiro)
{
    const QString t = celula.trimmed();
    if (t.isEmpty())
        return {};
    // The file's decimal mark decides how the cell is read; the refusal names that mark as
    // "vírgula" or "ponto".
    const std::optional<QString> plano = csv::plainNumber(t, marca);
    if (!plano)
        return problema(u"'%1' não é um número (com %2 decimal)."_s.arg(t, marca == u',' ? u"vírgula"_s : u"ponto"_s));
    const std::optional<db::Decimal> d = app::LeDecimal(*plano, -1);
    const db::Field &f = colunas.coluna(campo.tabela.isEmpty() ? tabela : campo.tabela, campo.coluna);
    // A number that plainNumber accepts but LeDecimal does not is reported against the column's
    // digits and scale.
    if (!d)
        return problema(app::textoAcimaDoLimite(campo.rotulo, colunas.digitos(f), f.scale));
    // For an integer field the value must not change when rescaled to no decimal places: "12,5" is
    // refused, while "12" gives the units 12.
    if (inteiro) {
        if (d->rescaled(0) != *d)
            return problema(u"'%1' não é um número inteiro."_s.arg(t));
        return {d->rescaled(0).units(), {}};
    }
    return {d->toVariant(), {}};
}

Lido leTipo(const Contexto &ctx, const QString &celula)
{
    const QString t = celula.trimmed();
    if (t.isEmpty())
        return {};
    bool numero = false;
    // A cell that parses as an integer is taken as the type's code as it stands. Whether the code
    // exists is checked later, by confereProduto against ctx.tipos.
    const qint64 codigo = t.toLongLong(&numero);
    if (numero)
        return {codigo, {}};
    // Names are matched after normalizaCabecalho, the same normalisation leContexto uses to build
    // tiposPorNome.
    const auto it = ctx.tiposPorNome.constFind(normalizaCabecalho(t));
    if (it == ctx.tiposPorNome.constEnd())
        return problema(u"O tipo de produto '%1' não está cadastrado."_s.arg(t));
    return {*it, {}};
}

Lido le(app::Colunas &colunas, const Contexto &ctx, const QString &tabela, const app::CampoFicha &campo,
        const QString &celula, QChar marca)
{
    // Codigo fields are read as product types. A tipo outside these cases reads as blank.
    switch (campo.tipo) {
    case T::Texto:
    case T::Letra:
        return leTexto(celula);
    case T::Documento:
        return leDocumento(campo, celula);
    case T::Numero:
        return leNumero(colunas, tabela, campo, celula, marca, false);
    case T::Inteiro:
        return leNumero(colunas, tabela, campo, celula, marca, true);
    case T::Data: {
        if (celula.trimmed().isEmpty())
            return {};
        const QDate d = app::leData(celula);
        return d.isValid() ? Lido{d, {}} : problema(app::textoDataInvalida(celula));
    }
    case T::Codigo:
        return leTipo(ctx, celula);
    }
    return {};
}

QString texto(const app::Ficha &f, const QString &coluna)
{
    return f.value(coluna).toString();
}

// The registry's columns that tell a duplicate: the tax number, the name
// and the city.
struct Chaves
{
    QString documento = {};
    QString nome = u"NOME"_s;
    QString cidade = {};
    QString registro = {}; // "fornecedor", as the message names a stored row
};

// The default case covers Produtos and any other kind: there is no document and no city, so
// duplicates are found by name alone.
Chaves chavesDe(Especie e)
{
    switch (e) {
    case Especie::Fornecedores:
        return {u"CPF"_s, u"NOME"_s, u"CIDADE"_s, u"fornecedor"_s};
    case Especie::Clientes:
        return {u"CPF_CGC"_s, u"NOME"_s, u"MUNICIPIO"_s, u"cliente"_s};
    default:
        return {{}, u"NOME"_s, {}, u"produto"_s};
    }
}

// Names a stored row for a message, e.g. "fornecedor 12 (NAME, inativo)"; the suffix appears only
// when the row is inactive.
QString comoCadastrado(const Chaves &k, const Pessoa &p)
{
    return u"%1 %2 (%3%4)"_s.arg(k.registro).arg(p.codigo).arg(p.nome, p.ativo ? QString() : u", inativo"_s);
}

// The subsystem's checks of a registry's row.
QList<app::Recusa> doCadastro(app::Colunas &colunas, const Contexto &ctx, const app::Ficha &ficha)
{
    switch (ctx.especie) {
    case Especie::Fornecedores:
        return suppliers::confereFornecedor(colunas, ficha);
    case Especie::Clientes:
        return sales::confereCliente(colunas, ficha);
    case Especie::Produtos:
        // A product type counts as valid only when its code was read into ctx.tipos.
        return production::confereProduto(colunas, ficha, [&](qint64 tipo) { return ctx.tipos.contains(tipo); });
    default:
        return {};
    }
}

class Conferente
{
public:
    Conferente(db::Connection &conexao, const Contexto &ctx, const csv::Table &tabela, const Mapeamento &m,
               const Ajustes &a)
        : m_colunas(conexao), m_ctx(ctx), m_tabela(tabela), m_mapeamento(m), m_ajustes(a),
          m_def(definicao(ctx.especie)), m_chaves(chavesDe(ctx.especie))
    {
        // Maps each field's column name to its index in the definition; campo() gives -1 for a
        // name not in it.
        for (qsizetype i = 0; i < m_def.campos.size(); ++i)
            m_indice.insert(m_def.campos[i].ficha.coluna, static_cast<int>(i));
    }

    Conferencia confere()
    {
        Conferencia c;
        c.especie = m_ctx.especie;
        for (qsizetype i = 0; i < m_def.campos.size(); ++i) {
            // A required field with no mapped column (-1) gives one warning for the whole file,
            // not a problem on each row.
            if (m_def.campos[i].ficha.obrigatorio && m_mapeamento.value(i, -1) < 0)
                c.avisos << u"Nenhuma coluna da planilha preenche %1, que é obrigatório."_s.arg(m_def.campos[i].ficha.rotulo);
        }
        for (int r = 0; r < m_tabela.rows.size(); ++r) {
            LinhaConferida l = linha(r);
            // Left rows count only as left: a row is refused only when it is not left and has
            // problems.
            c.deixadas += l.deixada;
            c.aceitas += l.aceita();
            c.recusadas += !l.deixada && !l.problemas.isEmpty();
            c.linhas << std::move(l);
        }
        return c;
    }

private:
    int campo(const QString &coluna) const { return m_indice.value(coluna, -1); }

    LinhaConferida linha(int r)
    {
        LinhaConferida l;
        l.indice = r;
        l.linha = m_tabela.rows[r].line;
        l.deixada = m_ajustes.deixadas.contains(r);
        QSet<QString> lidosComProblema;
        for (qsizetype i = 0; i < m_def.campos.size(); ++i) {
            const app::CampoFicha &f = m_def.campos[i].ficha;
            const Lido x = le(m_colunas, m_ctx, m_def.tabela, f,
                              textoDoCampo(m_tabela, m_mapeamento, m_ajustes, r, static_cast<int>(i)),
                              m_tabela.format.decimalMark);
            // The value is stored even when the cell could not be read (an invalid QVariant), so
            // the subsystem's checks see the field as empty.
            l.ficha.insert(f.coluna, x.valor);
            if (!x.problema.isEmpty()) {
                l.problemas << Problema{static_cast<int>(i), x.problema};
                lidosComProblema << f.coluna;
            }
        }
        QList<app::Recusa> recusas;
        if (ehSaldo(m_ctx.especie)) {
            recusas = confereSaldo(m_ctx, m_colunas, l);
        } else {
            // For suppliers, PRECO is replaced by precoDoFornecedor, given the PRECO_LEITE that
            // leContexto read.
            if (m_ctx.especie == Especie::Fornecedores)
                l.ficha[u"PRECO"_s] = suppliers::precoDoFornecedor(l.ficha.value(u"PRECO"_s), m_ctx.precoLeite);
            recusas = doCadastro(m_colunas, m_ctx, l.ficha);
        }
        for (const app::Recusa &recusa : recusas) {
            if (lidosComProblema.contains(recusa.campo()))
                continue; // its cell was not read: its refusal says why
            // A refusal naming a column outside the definition gives -1, which descreve then shows
            // as a problem of the whole row.
            const int i = campo(recusa.campo());
            const QString porque = recusa.tipo() == app::Recusa::Tipo::Vazio
                                       ? u"O campo %1 é obrigatório."_s.arg(m_def.campos.value(i).ficha.rotulo)
                                       : recusa.texto();
            l.problemas << Problema{i, porque};
        }
        ajustaCasas(l, lidosComProblema);
        // Balance kinds and left rows skip the duplicate check, so a left row never claims a
        // document or name that a later row would then be said to repeat.
        if (!ehSaldo(m_ctx.especie) && !l.deixada)
            confereRepetidos(l);
        return l;
    }

    // Numbers as their columns keep them (12,5 in a price is 12,50).
    void ajustaCasas(LinhaConferida &l, const QSet<QString> &lidosComProblema)
    {
        for (const Campo &c : m_def.campos) {
            const QVariant v = l.ficha.value(c.ficha.coluna);
            // Only Numero fields that were read without a problem and are not empty are fitted.
            if (c.ficha.tipo != T::Numero || app::vazio(v) || lidosComProblema.contains(c.ficha.coluna))
                continue;
            const db::Field &f = m_colunas.coluna(c.ficha.tabela.isEmpty() ? m_def.tabela : c.ficha.tabela, c.ficha.coluna);
            const db::Decimal d = db::Decimal::fromVariant(v, f.scale);
            // Places are only added, never cut: 12,5 in a scale-2 column becomes 12,50, while a
            // value with more places than the column keeps them.
            if (d.scale() <= f.scale)
                l.ficha[c.ficha.coluna] = d.rescaled(f.scale).toVariant();
        }
    }

    // The same tax number, or the same name in the same city, stored
    // already or on an earlier row of the file.
    void confereRepetidos(LinhaConferida &l)
    {
        const app::Ficha &f = l.ficha;
        // A stored match is reported before a match on an earlier row. Only the first row with a
        // document is remembered, so each later repeat points to that same first line.
        if (!m_chaves.documento.isEmpty() && !texto(f, m_chaves.documento).isEmpty()) {
            const QString doc = texto(f, m_chaves.documento);
            const int i = campo(m_chaves.documento);
            const QString rotulo = m_def.campos[i].ficha.rotulo;
            if (m_ctx.porDocumento.contains(doc))
                l.problemas << Problema{i, u"Já cadastrado: %1 tem este %2."_s.arg(comoCadastrado(m_chaves, m_ctx.porDocumento[doc]), rotulo)};
            else if (const int outra = m_documentos.value(doc); outra > 0)
                l.problemas << Problema{i, u"Repete o %1 da linha %2."_s.arg(rotulo).arg(outra)};
            else
                m_documentos.insert(doc, l.linha);
        }
        const QString nome = texto(f, m_chaves.nome);
        if (nome.isEmpty())
            return;
        // For products the city part is empty, so the key depends on the name alone.
        const QString chave = chaveDeNome(nome, m_chaves.cidade.isEmpty() ? QString() : texto(f, m_chaves.cidade));
        const QString onde = m_chaves.cidade.isEmpty() ? u"este nome"_s : u"este nome nesta cidade"_s;
        const int i = campo(m_chaves.nome);
        if (m_ctx.porNomeECidade.contains(chave))
            l.problemas << Problema{i, u"Já cadastrado: %1 tem %2."_s.arg(comoCadastrado(m_chaves, m_ctx.porNomeECidade[chave]), onde)};
        else if (const int outra = m_nomes.value(chave); outra > 0)
            l.problemas << Problema{i, u"Repete %1 da linha %2."_s.arg(m_chaves.cidade.isEmpty() ? u"o nome"_s : u"o nome e a cidade"_s).arg(outra)};
        else
            m_nomes.insert(chave, l.linha);
    }

    app::Colunas m_colunas;
    const Contexto &m_ctx;
    const csv::Table &m_tabela;
    const Mapeamento &m_mapeamento;
    const Ajustes &m_ajustes;
    const DefinicaoEspecie &m_def;
    const Chaves m_chaves;
    QHash<QString, int> m_indice;
    // the first line of the file with each tax number, each name and city
    QHash<QString, int> m_documentos;
    QHash<QString, int> m_nomes;
};

} // namespace

QString chaveDeNome(const QString &nome, const QString &cidade)
{
    return normalizaCabecalho(nome) + u'|' + normalizaCabecalho(cidade);
}

QString textoDoCampo(const csv::Table &tabela, const Mapeamento &mapeamento, const Ajustes &ajustes, int linha,
                     int campo)
{
    // An adjustment wins even when it is an empty string, so a user can clear a cell that the file
    // filled.
    const auto ajuste = ajustes.celulas.constFind({linha, campo});
    if (ajuste != ajustes.celulas.constEnd())
        return *ajuste;
    const int coluna = mapeamento.value(campo, -1);
    // An unmapped field, or a row out of range, reads as blank; so does a row shorter than the
    // mapped column.
    if (coluna < 0 || linha < 0 || linha >= tabela.rows.size())
        return {};
    return tabela.rows[linha].cells.value(coluna);
}

Conferencia confere(db::Connection &conexao, const Contexto &contexto, const csv::Table &tabela,
                    const Mapeamento &mapeamento, const Ajustes &ajustes)
{
    return Conferente(conexao, contexto, tabela, mapeamento, ajustes).confere();
}

Contexto leContexto(db::Transaction &tx, Especie especie, const QDate &hoje)
{
    Contexto ctx;
    ctx.especie = especie;
    ctx.hoje = hoje;
    // Every query below selects code, name, city, document and active flag in this order, with
    // NULL, 'S' or 0 standing in where the table lacks the column. A row is active unless its flag
    // is "N", and the sixth column (PRAZO) is read only when selected.
    const auto pessoa = [](const QVector<QVariant> &row) {
        return Pessoa{row[0].toLongLong(), row[1].toString().trimmed(), row[4].toString().trimmed() != u"N"_s,
                      row.size() > 5 ? row[5].toInt() : 0};
    };
    switch (especie) {
    case Especie::Fornecedores:
    case Especie::Clientes: {
        const bool fornecedor = especie == Especie::Fornecedores;
        // The price comes from the CONFIGURACAO row with the lowest CD_CONFIGURACAO.
        ctx.precoLeite =
            tx.execute(u"SELECT FIRST 1 PRECO_LEITE FROM CONFIGURACAO ORDER BY CD_CONFIGURACAO"_s).value(u"PRECO_LEITE"_s);
        const db::Result r = tx.execute(fornecedor ? u"SELECT CD_FORNECEDOR, NOME, CIDADE, CPF, ATIVO FROM FORNECEDOR"_s
                                                   : u"SELECT CD_CLIENTE, NOME, MUNICIPIO, CPF_CGC, 'S' FROM CLIENTE"_s);
        for (const auto &row : r.rows()) {
            const Pessoa p = pessoa(row);
            const QString doc = row[3].toString().trimmed();
            if (!doc.isEmpty())
                ctx.porDocumento.insert(doc, p);
            // QHash::insert replaces an earlier entry, so among stored rows that share a document
            // or a name and city, the last one read is the one messages name.
            ctx.porNomeECidade.insert(chaveDeNome(p.nome, row[2].toString()), p);
        }
        break;
    }
    case Especie::Produtos: {
        // each result kept while its rows are walked
        const db::Result produtos = tx.execute(u"SELECT CD_PRODUTO, NOME, NULL, NULL, 'S' FROM PRODUTO"_s);
        for (const auto &row : produtos.rows())
            ctx.porNomeECidade.insert(chaveDeNome(row[1].toString()), pessoa(row));
        const db::Result tipos = tx.execute(u"SELECT CD_TIPO_FABRICADOS, NOME FROM TIPO_PRODUTOS_FABRICADOS"_s);
        for (const auto &row : tipos.rows()) {
            ctx.tipos.insert(row[0].toLongLong(), row[1].toString().trimmed());
            ctx.tiposPorNome.insert(normalizaCabecalho(row[1].toString()), row[0].toLongLong());
        }
        break;
    }
    case Especie::Vales:
    case Especie::Notas: {
        const db::Result r = tx.execute(especie == Especie::Vales
                                            ? u"SELECT CD_FORNECEDOR, NOME, NULL, CPF, ATIVO, 0 FROM FORNECEDOR"_s
                                            : u"SELECT CD_CLIENTE, NOME, NULL, CPF_CGC, 'S', PRAZO FROM CLIENTE"_s);
        // Vales and Notas keep lists of codes for each document and each name (without city), so
        // stored people who share a key are all kept rather than overwritten.
        for (const auto &row : r.rows()) {
            const Pessoa p = pessoa(row);
            ctx.pessoas.insert(p.codigo, p);
            const QString doc = row[3].toString().trimmed();
            if (!doc.isEmpty())
                ctx.pessoasPorDocumento[doc] << p.codigo;
            ctx.pessoasPorNome[chaveDeNome(p.nome)] << p.codigo;
        }
        break;
    }
    }
    return ctx;
}

QString textoDoValor(const app::CampoFicha &campo, const QVariant &valor, const Contexto *contexto)
{
    if (app::vazio(valor))
        return {};
    switch (campo.tipo) {
    case T::Numero: {
        const db::Decimal d = db::Decimal::fromVariant(valor, 2);
        // The pattern has one zero per decimal place of the value, e.g. scale 2 gives "0.00" and
        // scale 0 gives "0".
        return db::formatNumber(d, d.scale() > 0 ? u"0."_s + QString(d.scale(), u'0') : u"0"_s);
    }
    case T::Data:
        return valor.toDate().toString(u"dd/MM/yyyy"_s);
    case T::Documento:
        return db::formatDocument(valor.toString(), campo.documento);
    case T::Codigo:
        // A known product type is shown as "3 - NAME"; an unknown code is shown only as its
        // number.
        if (contexto && contexto->tipos.contains(valor.toLongLong()))
            return u"%1 - %2"_s.arg(valor.toLongLong()).arg(contexto->tipos.value(valor.toLongLong()));
        return QString::number(valor.toLongLong());
    default:
        return valor.toString();
    }
}

QString descreve(const csv::Table &tabela, const Mapeamento &mapeamento, Especie especie, const LinhaConferida &linha,
                 const Problema &problema)
{
    // A problem with no field (campo < 0) is about the whole row.
    if (problema.campo < 0)
        return u"Linha %1: %2"_s.arg(linha.linha).arg(problema.texto);
    const app::CampoFicha &f = definicao(especie).campos[problema.campo].ficha;
    const int coluna = mapeamento.value(problema.campo, -1);
    // Names the spreadsheet's own column header when the field is mapped to a column that exists;
    // otherwise it uses only the field's label.
    const QString onde = coluna >= 0 && coluna < tabela.columns.size()
                             ? u"coluna %1 (%2)"_s.arg(tabela.columns[coluna], f.rotulo)
                             : f.rotulo;
    return u"Linha %1, %2: %3"_s.arg(linha.linha).arg(onde, problema.texto);
}

} // namespace importacao
