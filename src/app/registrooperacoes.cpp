/*
 * Appends rows to REGISTRO_OPERACAO inside the caller's transaction. registraOperacao and
 * registraEntrada gather the user, the login and the keys, and insere binds them to one INSERT.
 * Texts are cut to their columns' lengths, and empty texts are stored as NULL. g_ligado, set
 * through ligaRegistro, turns both writers into no-ops and makes chaveComNome skip its name query.
 */
#include "app/registrooperacoes.h"

#include "app/globais.h"
#include "db/database.h"
#include "db/numberformat.h"

#include <QSysInfo>

#include <map>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// On from the start; only ligaRegistro changes it.
bool g_ligado = true;

// The columns' lengths (REGISTRO_OPERACAO).
constexpr int kLogin = 10;
constexpr int kEstacao = 60;
constexpr int kChaves = 200;
constexpr int kValores = 300;

// A text its column holds: longer ones keep their start and say so.
QString cabe(const QString &texto, int tamanho)
{
    if (texto.size() <= tamanho)
        return texto;
    // Needs tamanho of at least 3. A 12-character login for 10 columns keeps its first 7
    // characters plus "...", exactly 10 in all.
    return texto.left(tamanho - 3) + u"..."_s;
}

QVariant ouNulo(const QString &texto, int tamanho)
{
    // An empty text is bound as NULL, not as an empty string.
    return texto.isEmpty() ? QVariant() : QVariant(cabe(texto, tamanho));
}

void insere(db::Transaction &tx, const QString &acao, const QVariant &cdUsuario, const QString &login,
            const QString &chaves, const QString &valores)
{
    tx.execute(u"INSERT INTO REGISTRO_OPERACAO (CDUSUARIO, LOGIN, ESTACAO, ACAO, CHAVES, VALORES) "
               "VALUES (:CDUSUARIO, :LOGIN, :ESTACAO, :ACAO, :CHAVES, :VALORES)"_s,
               {{u"CDUSUARIO"_s, cdUsuario},
                {u"LOGIN"_s, ouNulo(login, kLogin)},
                {u"ESTACAO"_s, ouNulo(estacao(), kEstacao)},
                {u"ACAO"_s, acao},
                {u"CHAVES"_s, ouNulo(chaves, kChaves)},
                {u"VALORES"_s, ouNulo(valores, kValores)}});
}

} // namespace

const QStringList &operacoes()
{
    using namespace operacao;
    // Listed in the order the names are declared in operacao.
    static const QStringList nomes = {
        VendaGravada, VendaAtrasadaGravada, VendaApagada, DevolucaoGravada, DevolucaoAlterada,
        DevolucaoApagada, Recebimento, RecebimentoEstornado, ValeLancado, ValeEstornado,
        ValeCorrigido, FolhaCriada, FolhaLancada, FolhaApagada, FolhaRefeita, ValeMarcado,
        ValeDesmarcado, FornecedorRetirado, ProdutosPagos, RemessaGerada, RetornoLido,
        LancamentoIncluido, LancamentoAlterado,
        LancamentoApagado, CaixaAberto, CaixaEncerrado, CaixaAlterado, ChequeBaixado, BaixaDesfeita,
        ChequeLancado, ChequeApagado, EstoqueCorrigido, PrecoCorrigido, SaldoCorrigido,
        ProducaoGravada, ProducaoApagada, LeiteGravado, LeiteAlterado, LeiteApagado,
        CompraGravada, CompraAlterada, CompraApagada, CremeGravado, CremeAlterado, CremeApagado,
        EntradaAdmitida, EntradaRecusada, PlanilhaImportada,
    };
    return nomes;
}

QString textoDosValores(const QList<ValorRegistrado> &valores)
{
    auto texto = [](const db::Decimal &valor) {
        // Each amount is formatted with the scale it carries: scale 2 gives the mask "#,##0.00",
        // scale 0 gives "#,##0".
        const int casas = valor.scale();
        return db::formatNumber(valor, casas > 0 ? u"#,##0."_s + QString(casas, u'0') : u"#,##0"_s);
    };
    QStringList partes;
    for (const ValorRegistrado &v : valores)
        partes << v.nome + u' ' + textoDePara(v.antes ? texto(*v.antes) : texto(v.valor), texto(v.valor));
    return partes.join(u"; "_s);
}

QString textoDePara(const QString &antes, const QString &depois)
{
    // The formatted texts are compared exactly, so any difference in the text counts as a change.
    return antes == depois ? depois : u"DE %1 PARA %2"_s.arg(antes, depois);
}

QString chaveComNome(db::Transaction &tx, Cadastro cadastro, const QVariant &codigo)
{
    struct Tabela
    {
        const char16_t *rotulo, *sql;
    };
    static const std::map<Cadastro, Tabela> tabelas = {
        {Cadastro::Fornecedor, {u"FORNECEDOR", u"SELECT NOME FROM FORNECEDOR WHERE CD_FORNECEDOR = :C"}},
        {Cadastro::Cliente, {u"CLIENTE", u"SELECT NOME FROM CLIENTE WHERE CD_CLIENTE = :C"}},
        {Cadastro::Produto, {u"PRODUTO", u"SELECT NOME FROM PRODUTO WHERE CD_PRODUTO = :C"}},
        {Cadastro::Conta, {u"CONTA", u"SELECT DESCRICAO AS NOME FROM CONTA WHERE CD_CONTA = :C"}},
        {Cadastro::TipoFabricado,
         {u"TIPO", u"SELECT NOME FROM TIPO_PRODUTOS_FABRICADOS WHERE CD_TIPO_FABRICADOS = :C"}},
        {Cadastro::TipoSaida, {u"TIPO", u"SELECT NOME FROM TIPOSAIDA WHERE CD_TIPOSAIDA = :C"}},
    };
    // at() throws for a Cadastro missing from the map; each of the six enum values has an entry.
    const Tabela &t = tabelas.at(cadastro);
    const QString rotulo = QString::fromUtf16(t.rotulo);
    // A missing or NULL code is written as the label and a dash, for example "CLIENTE -".
    if (!codigo.isValid() || codigo.isNull())
        return rotulo + u" -"_s;
    QString chave = rotulo + u' ' + codigo.toString();
    if (!g_ligado)
        return chave;
    // The query runs in the action's own transaction, so it sees the action's uncommitted writes.
    // A blank name adds nothing to the key.
    const QString nome = tx.execute(QString::fromUtf16(t.sql), {{u"C"_s, codigo}}).value(u"NOME"_s).toString().trimmed();
    if (!nome.isEmpty())
        chave += u' ' + nome;
    return chave;
}

void registraOperacao(db::Transaction &tx, const QString &acao, const QString &chaves,
                      const QList<ValorRegistrado> &valores)
{
    if (!g_ligado)
        return;
    // A user code of 0 or less is stored as NULL, together with the current login.
    insere(tx, acao, UsuarioCodigo > 0 ? QVariant(UsuarioCodigo) : QVariant(), UsuarioLogin, chaves,
           textoDosValores(valores));
}

void registraEntrada(db::Transaction &tx, bool admitida, std::optional<int> cdUsuario, const QString &login)
{
    if (!g_ligado)
        return;
    // A login try records no keys and no amounts, so both columns are NULL.
    insere(tx, admitida ? operacao::EntradaAdmitida : operacao::EntradaRecusada,
           cdUsuario ? QVariant(*cdUsuario) : QVariant(), login, {}, {});
}

QString estacao()
{
    // The machine name is read once per run; a later rename is not seen.
    static const QString nome = QSysInfo::machineHostName();
    return nome;
}

void ligaRegistro(bool ligado)
{
    g_ligado = ligado;
}

} // namespace app
