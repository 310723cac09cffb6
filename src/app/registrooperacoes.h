#pragma once

#include "db/decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Transaction;
}

// The record of who did what (REGISTRO_OPERACAO): every action that moves
// money or stock, and every try to log in, appends one row in the action's
// own transaction, so a refused action leaves none and a committed one
// exactly one. The program never changes or deletes these rows (nor may
// anyone: the database refuses it). The action functions call it as their
// last write, with their keys and amounts; the user is the one logged in
// (app::UsuarioCodigo, app::UsuarioLogin), the workstation the machine's
// name, the moment the server's clock.
namespace app {

// The names of the actions as the record keeps them.
namespace operacao {
inline const QString VendaGravada = QStringLiteral("VENDA GRAVADA");
inline const QString VendaAtrasadaGravada = QStringLiteral("VENDA ATRASADA GRAVADA");
inline const QString VendaApagada = QStringLiteral("VENDA APAGADA");
inline const QString DevolucaoGravada = QStringLiteral("DEVOLUÇÃO GRAVADA");
inline const QString DevolucaoAlterada = QStringLiteral("DEVOLUÇÃO ALTERADA");
inline const QString DevolucaoApagada = QStringLiteral("DEVOLUÇÃO APAGADA");
inline const QString Recebimento = QStringLiteral("RECEBIMENTO");
inline const QString RecebimentoEstornado = QStringLiteral("RECEBIMENTO ESTORNADO");
inline const QString ValeLancado = QStringLiteral("VALE LANÇADO");
inline const QString ValeEstornado = QStringLiteral("VALE ESTORNADO");
inline const QString ValeCorrigido = QStringLiteral("VALE CORRIGIDO");
inline const QString FolhaCriada = QStringLiteral("FOLHA CRIADA");
inline const QString FolhaLancada = QStringLiteral("FOLHA LANÇADA");
inline const QString FolhaApagada = QStringLiteral("FOLHA APAGADA");
inline const QString FolhaRefeita = QStringLiteral("FOLHA REFEITA");
inline const QString ValeMarcado = QStringLiteral("VALE MARCADO NA FOLHA");
inline const QString ValeDesmarcado = QStringLiteral("VALE DESMARCADO NA FOLHA");
inline const QString FornecedorRetirado = QStringLiteral("FORNECEDOR RETIRADO DA FOLHA");
inline const QString ProdutosPagos = QStringLiteral("PRODUTOS PAGOS");
inline const QString RemessaGerada = QStringLiteral("REMESSA AO BANCO GERADA");
inline const QString RetornoLido = QStringLiteral("RETORNO DO BANCO LIDO");
inline const QString LancamentoIncluido = QStringLiteral("LANÇAMENTO INCLUÍDO");
inline const QString LancamentoAlterado = QStringLiteral("LANÇAMENTO ALTERADO");
inline const QString LancamentoApagado = QStringLiteral("LANÇAMENTO APAGADO");
inline const QString CaixaAberto = QStringLiteral("CAIXA ABERTO");
inline const QString CaixaEncerrado = QStringLiteral("CAIXA ENCERRADO");
inline const QString CaixaAlterado = QStringLiteral("CAIXA ALTERADO");
inline const QString ChequeBaixado = QStringLiteral("CHEQUE BAIXADO");
inline const QString BaixaDesfeita = QStringLiteral("BAIXA DE CHEQUE DESFEITA");
inline const QString ChequeLancado = QStringLiteral("CHEQUE LANÇADO");
inline const QString ChequeApagado = QStringLiteral("CHEQUE APAGADO");
inline const QString EstoqueCorrigido = QStringLiteral("ESTOQUE CORRIGIDO");
inline const QString PrecoCorrigido = QStringLiteral("PREÇO CORRIGIDO");
inline const QString SaldoCorrigido = QStringLiteral("SALDO CORRIGIDO");
inline const QString ProducaoGravada = QStringLiteral("PRODUÇÃO GRAVADA");
inline const QString ProducaoApagada = QStringLiteral("PRODUÇÃO APAGADA");
inline const QString LeiteGravado = QStringLiteral("ENTRADA DE LEITE GRAVADA");
inline const QString LeiteAlterado = QStringLiteral("ENTRADA DE LEITE ALTERADA");
inline const QString LeiteApagado = QStringLiteral("ENTRADA DE LEITE APAGADA");
inline const QString CompraGravada = QStringLiteral("COMPRA GRAVADA");
inline const QString CompraAlterada = QStringLiteral("COMPRA ALTERADA");
inline const QString CompraApagada = QStringLiteral("COMPRA APAGADA");
inline const QString CremeGravado = QStringLiteral("ENTRADA DE CREME GRAVADA");
inline const QString CremeAlterado = QStringLiteral("ENTRADA DE CREME ALTERADA");
inline const QString CremeApagado = QStringLiteral("ENTRADA DE CREME APAGADA");
inline const QString EntradaAdmitida = QStringLiteral("ENTRADA ADMITIDA");
inline const QString EntradaRecusada = QStringLiteral("ENTRADA RECUSADA");
inline const QString PlanilhaImportada = QStringLiteral("PLANILHA IMPORTADA");
} // namespace operacao

// Every name above, in that order (the window's choice of action).
const QStringList &operacoes();

// An amount the action touched, by its name ("TOTAL", "NOTA"); for a
// correction, also what it was before ("PREÇO DE 0,45 PARA 0,50").
struct ValorRegistrado
{
    QString nome;
    db::Decimal valor;
    std::optional<db::Decimal> antes = {};
};

// The keys and amounts as the record writes them: "PEDIDO 12, PAGAMENTO 40"
// and "TOTAL 69,00; NOTA 0,00; PREÇO DE 0,45 PARA 0,50" (each amount with
// the decimals it has; a value corrected to what it was is written once).
QString textoDosValores(const QList<ValorRegistrado> &valores);
// A text of the keys corrected: "DE 05/03/2026 PARA 06/03/2026", or the
// text alone when it stayed the same.
QString textoDePara(const QString &antes, const QString &depois);

// The registries whose rows the keys name by their code and their name.
enum class Cadastro { Fornecedor, Cliente, Produto, Conta, TipoFabricado, TipoSaida };

// A row of a registry as the keys name it: "FORNECEDOR 1 JOSÉ DA SILVA",
// its name read in the action's transaction, as it is when the action is
// done (names change later; the record keeps the one of its day). Only
// "FORNECEDOR 1" when the row has no name or is not there ("CLIENTE 0" of
// a sale to nobody).
QString chaveComNome(db::Transaction &tx, Cadastro cadastro, const QVariant &codigo);

// Appends the action's row, by the user logged in. `chaves` names the rows
// it touched; a text longer than its column keeps its start and ends with
// "...".
void registraOperacao(db::Transaction &tx, const QString &acao, const QString &chaves,
                      const QList<ValorRegistrado> &valores = {});

// The same for a try to log in: the user the login names (none when no
// user has it) and the login as typed.
void registraEntrada(db::Transaction &tx, bool admitida, std::optional<int> cdUsuario, const QString &login);

// The workstation as the record names it: the machine's name.
QString estacao();

// Whether actions are recorded (always, but for the benchmark that weighs
// what the record costs).
void ligaRegistro(bool ligado);

} // namespace app
