/*
 * Registration window for suppliers: it lists the active rows of FORNECEDOR by name and binds each
 * edit field, including the bank and PIX details, to a column of that dataset. A new row gets its
 * defaults from novoFornecedor in novosValores. On saving, validaGravacao checks the supplier
 * rules and then the bank data as a whole, rewrites the PIX key and bank to their normalized
 * forms, and fills an empty milk price from the main window's configuration. On deleting,
 * DeletarClick first refuses a supplier with a debit. It then checks for history in a read-only
 * snapshot: a supplier with history is only made inactive, and one without is removed, with the
 * same check repeated inside the writing transaction.
 */
#include "suppliers/frmcadfornecedor.h"

#include "app/acao.h"
#include "app/campobanco.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "app/formulario.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "bank/banks.h"
#include "suppliers/cadastro.h"
#include "suppliers/dadosbancarios.h"
#include "suppliers/frmextratofornecedor.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QPalette>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

// the window takes the current milk price from the main window's configuration
app::RegistroJanela<FrmCadFornecedor> registro(u"Cadastros_de_Fornecedores"_s, [](bool) {
    // Closing and reopening the configuration dataset queries it again, so the PRECO_LEITE that
    // validaGravacao falls back on is what the database held when this window was opened.
    app::principal()->q_configuracao->close();
    app::principal()->q_configuracao->open();
    return true;
});

// Shown by verificaExclusao when the supplier's TOTAL_DEBITO is not zero.
const QString kDebito = u"Fornecedor com debito Impossivel apagar!"_s;

// A grid column with an optional display format; the default empty format leaves the value
// unformatted.
db::DatasetModel::Column coluna(const QString &campo, const QString &titulo, int largura,
                                const QString &formato = {})
{
    db::DatasetModel::Column c(campo, titulo, largura);
    c.format = formato;
    return c;
}

} // namespace

FrmCadFornecedor::FrmCadFornecedor(QWidget *pai) : app::FormCadastro(pai)
{
    setObjectName(u"FrmCadFornecedor"_s);
    setWindowTitle(u"Manutenção do Cadastro de Fornecedor"_s);
    PageControl->setTabText(PageControl->indexOf(TabSheet_Manutencao), u"Cadastro  "_s);

    // Only rows with ATIVO='S' are fetched, so a supplier set inactive disappears from the list
    // once the dataset is refreshed, as depoisDeGravar and DeletarClick do.
    Tb_Fornecedor = new db::Dataset(app::principal()->DB_Corvena,
                                    u"SELECT * FROM FORNECEDOR WHERE ATIVO='S' ORDER BY NOME"_s, this);
    Tb_Fornecedor->setObjectName(u"Tb_Fornecedor"_s);
    Tb_Fornecedor->model()->setColumns({coluna(u"NOME"_s, u"NOME"_s, 30),
                                        coluna(u"FAZENDA"_s, u"FAZENDA"_s, 20),
                                        coluna(u"PRECO"_s, u"PREÇO"_s, 10, u"#,##0.00"_s),
                                        coluna(u"TOTAL_DEBITO"_s, u"TOTAL DEBITO"_s, 14, u"#,##0.00"_s),
                                        coluna(u"ENDERECO"_s, u"ENDEREÇO"_s, 20),
                                        coluna(u"CIDADE"_s, u"CIDADE"_s, 20),
                                        coluna(u"TELEFONE"_s, u"TELEFONE"_s, 10),
                                        coluna(u"CONTATO"_s, u"CONTATO"_s, 40)});

    // The fields, created in tab order.
    EDIT_CODIGO = campoCodigo(Tb_Fornecedor, u"CD_FORNECEDOR"_s);
    EDIT_NOME = campo(Tb_Fornecedor, u"EDIT_NOME"_s, u"NOME DO FORNECEDOR"_s, u"NOME"_s, 480);
    EDIT_FAZENDA = campo(Tb_Fornecedor, u"EDIT_FAZENDA"_s, u"FAZENDA"_s, u"FAZENDA"_s, 330);

    GB_Dados = new QGroupBox(u"DADOS "_s, Painel_Dados);
    GB_Dados->setObjectName(u"GB_Dados"_s);
    auto *dados = new QFormLayout(GB_Dados);
    const auto &F = Tb_Fornecedor;
    EDIT_CPF = app::campoLigado<app::EditMascara>(dados, F, u"EDIT_CPF"_s, u"CPF"_s, u"CPF"_s, 130,
                                                   u"999.999.999-99;_"_s);
    EDIT_RG = app::campoLigado<app::EditTexto>(dados, F, u"EDIT_RG"_s, u"RG"_s, u"RG"_s, 130);
    EDIT_ENDERECO = app::campoLigado<app::EditTexto>(dados, F, u"EDIT_ENDERECO"_s, u"ENDEREÇO"_s, u"ENDERECO"_s, 480);
    EDIT_CIDADE = app::campoLigado<app::EditTexto>(dados, F, u"EDIT_CIDADE"_s, u"CIDADE"_s, u"CIDADE"_s, 330);
    EDIT_TELEFONE = app::campoLigado<app::EditMascara>(dados, F, u"EDIT_TELEFONE"_s, u"TELEFONE"_s, u"TELEFONE"_s,
                                                        130, u"(99)9999-9999;_"_s);
    EDIT_CONTATO = app::campoLigado<app::EditTexto>(dados, F, u"EDIT_CONTATO"_s, u"CONTATO"_s, u"CONTATO"_s, 330);
    EDIT_DTCADASTRO = app::campoLigado<app::EditData>(dados, F, u"EDIT_DTCADASTRO"_s, u"DATA DE CADASTRO"_s,
                                                      u"DT_CADASTRO"_s, 130);
    // The date is read-only, and both the wrapper and its inner editor refuse focus; with only one
    // of them set, Tab could still stop inside the field.
    EDIT_DTCADASTRO->setReadOnly(true);
    EDIT_DTCADASTRO->editor()->setFocusPolicy(Qt::NoFocus);
    EDIT_DTCADASTRO->setFocusPolicy(Qt::NoFocus);
    CB_ATIVO = app::campoLigado<app::CaixaSN>(dados, F, u"CB_ATIVO"_s, QString(), u"ATIVO"_s, 0, u"ATIVO"_s);
    adicionaCampo(QString(), GB_Dados);

    GB_Bancarios = new QGroupBox(u"DADOS BANCARIOS"_s, Painel_Dados);
    GB_Bancarios->setObjectName(u"GB_Bancarios"_s);
    montaDadosBancarios();
    adicionaCampo(QString(), GB_Bancarios);

    GB_Preco = new QGroupBox(Painel_Dados);
    GB_Preco->setObjectName(u"GB_Preco"_s);
    auto *preco = new QFormLayout(GB_Preco);
    EDIT_PRECO = app::campoLigado<app::EditDecimal>(preco, F, u"EDIT_PRECO"_s, u"PREÇO LEITE"_s, u"PRECO"_s, 130);
    EDIT_PRECO->setFormatoExibicao(u"#,##0.00"_s);
    adicionaCampo(QString(), GB_Preco);

    GB_Debito = new QGroupBox(Painel_Dados);
    GB_Debito->setObjectName(u"GB_Debito"_s);
    auto *debito = new QFormLayout(GB_Debito);
    EDIT_TOTALDEBITO = app::campoLigado<app::EditDecimal>(debito, F, u"EDIT_TOTALDEBITO"_s, u"TOTAL DÉBITO"_s,
                                                           u"TOTAL_DEBITO"_s, 130);
    EDIT_TOTALDEBITO->setFormatoExibicao(u"#,##0.00"_s);
    EDIT_TOTALDEBITO->setReadOnly(true);
    EDIT_TOTALDEBITO->setFocusPolicy(Qt::NoFocus);
    // The red text is set for the Disabled group too, because GB_Debito is disabled just below and
    // would otherwise draw the debit in the greyed colour.
    QPalette vermelho = EDIT_TOTALDEBITO->palette();
    vermelho.setColor(QPalette::Text, Qt::red);
    vermelho.setColor(QPalette::Disabled, QPalette::Text, Qt::red);
    EDIT_TOTALDEBITO->setPalette(vermelho);
    GB_Debito->setEnabled(false);
    adicionaCampo(QString(), GB_Debito);

    // the debit is kept by the vouchers and the payment sheets, never here
    Tb_Fornecedor->setReadOnlyFields({u"TOTAL_DEBITO"_s});

    opcoes.sqlMaximo = u"select max(CD_FORNECEDOR) as MAXCD from FORNECEDOR"_s;
    opcoes.campoMaximo = u"MAXCD"_s;
    opcoes.campoChave = u"CD_FORNECEDOR"_s;
    opcoes.vazioAlterar = u"O Banco de Dados está vazio !!!"_s;
    opcoes.campoBusca = u"NOME"_s;
    opcoes.rotuloBusca = u"CONSULTA POR FORNECEDOR"_s;
    primeiroCampo = EDIT_NOME;
    inicia(Tb_Fornecedor);

    // the statement of the supplier the list is on (also F9)
    Extrato_do_Fornecedor = ofereceExtrato(Grid_Consulta, Tb_Fornecedor,
                                           [] { return FrmExtratoFornecedor::periodoPadrao(); });
}

void FrmCadFornecedor::montaDadosBancarios()
{
    // the bank with its name; branch and account with their digits; the
    // kind of account and its holder; the PIX key: four lines
    app::Formulario f(new QGridLayout(GB_Bancarios), app::Formulario::Rotulo::AoLado, 4);
    // Adds a text field to the grid, fixes its width and binds it to the named FORNECEDOR column.
    const auto texto = [&](const QString &nome, const QString &rotulo, const QString &coluna, int largura) {
        auto *e = f.campo(new app::EditTexto(GB_Bancarios), nome, rotulo);
        e->setFixedWidth(largura);
        app::liga(e, Tb_Fornecedor, coluna);
        return e;
    };
    // A fixed list whose first entry is empty, so a row with no value shows blank and the user can
    // clear the choice; only the listed texts can be picked.
    const auto lista = [&](const QString &nome, const QString &rotulo, const QString &coluna, const QStringList &itens) {
        auto *c = f.campo(new QComboBox(GB_Bancarios), nome, rotulo);
        c->setEditable(false);
        c->addItem(QString());
        c->addItems(itens);
        app::liga(c, Tb_Fornecedor, coluna);
        return c;
    };
    EDIT_BANCO = app::campoBanco(f, GB_Bancarios, &lb_NomeBanco);
    app::liga(EDIT_BANCO, Tb_Fornecedor, u"BANCO"_s);
    EDIT_AG = texto(u"EDIT_AG"_s, u"AGENCIA"_s, u"AG"_s, 100);
    EDIT_AGDV = texto(u"EDIT_AGDV"_s, u"DV"_s, u"AG_DV"_s, 30);
    EDIT_CONTA = texto(u"EDIT_CONTA"_s, u"CONTA"_s, u"CONTA"_s, 130);
    EDIT_CONTADV = texto(u"EDIT_CONTADV"_s, u"DV"_s, u"CONTA_DV"_s, 30);
    EDIT_TIPOCONTA = lista(u"EDIT_TIPOCONTA"_s, u"TIPO DA CONTA"_s, u"TIPO_CONTA"_s,
                           {u"CORRENTE"_s, u"POUPANÇA"_s, u"PAGAMENTO"_s});
    EDIT_TITULAR = f.campo(new app::EditMascara(db::Document::CpfCnpj, GB_Bancarios), u"EDIT_TITULAR"_s,
                           u"CPF/CNPJ DO TITULAR"_s);
    EDIT_TITULAR->setFixedWidth(160);
    EDIT_TITULAR->setToolTip(u"Só quando a conta não é do próprio fornecedor"_s);
    app::liga(EDIT_TITULAR, Tb_Fornecedor, u"CPF_CNPJ_TITULAR"_s);
    f.quebraLinha();
    EDIT_TIPOPIX = lista(u"EDIT_TIPOPIX"_s, u"TIPO DA CHAVE PIX"_s, u"TIPO_PIX"_s,
                         {u"CPF"_s, u"CNPJ"_s, u"E-MAIL"_s, u"TELEFONE"_s, u"ALEATÓRIA"_s});
    EDIT_CHAVEPIX = texto(u"EDIT_CHAVEPIX"_s, u"CHAVE PIX"_s, u"CHAVE_PIX"_s, 330);
    EDIT_CHAVEPIX->setMaiusculas(false); // an e-mail or a random key as the bank knows it

    // a bank named: the account is a current one until told otherwise
    connect(EDIT_BANCO, &QLineEdit::textEdited, this, [this] {
        // The default is applied only when a bank was typed and no account type is chosen yet.
        // setCurrentText from code is not a user edit, so the binding is told through editado() to
        // handle it as a typed change.
        if (!EDIT_BANCO->text().trimmed().isEmpty() && EDIT_TIPOCONTA->currentText().isEmpty()) {
            EDIT_TIPOCONTA->setCurrentText(u"CORRENTE"_s);
            if (app::LigacaoCampo *l = app::ligacaoDe(EDIT_TIPOCONTA))
                l->editado();
        }
    });
}

// Copies each column/value pair of the default record into the new row, by column name.
void FrmCadFornecedor::novosValores()
{
    const app::Ficha novo = novoFornecedor(QDate::currentDate());
    for (auto v = novo.cbegin(); v != novo.cend(); ++v)
        Tb_Fornecedor->setValue(v.key(), v.value());
}

// The checks run in order and the first refusal stops the save with false: the supplier's own
// rules, then the bank data. Only after both pass are the key and bank rewritten and the price
// filled.
bool FrmCadFornecedor::validaGravacao()
{
    // The supplier record is read back from the current row of the dataset, so the rules see what
    // was typed, not what is stored.
    app::Colunas colunas(*Tb_Fornecedor->connection());
    if (!semRecusas(confereFornecedor(colunas, app::fichaDaLinha(*Tb_Fornecedor, camposDoFornecedor()))))
        return false;
    // where his money goes: checked as a whole, the field named
    const DadosBancarios d = dadosBancariosDe([this](const QString &coluna) { return Tb_Fornecedor->text(coluna); });
    // The bank data is also taken from the dataset's texts. The column-to-widget map lets the
    // refusal point the user at the field it names.
    if (const std::optional<app::Recusa> r = app::confereRegras([&] { confereDadosBancarios(d); })) {
        app::ModoAcao modo;
        modo.campos = {{u"BANCO"_s, EDIT_BANCO},       {u"AG"_s, EDIT_AG},
                       {u"AG_DV"_s, EDIT_AGDV},        {u"CONTA"_s, EDIT_CONTA},
                       {u"CONTA_DV"_s, EDIT_CONTADV},  {u"TIPO_CONTA"_s, EDIT_TIPOCONTA},
                       {u"CPF_CNPJ_TITULAR"_s, EDIT_TITULAR}, {u"TIPO_PIX"_s, EDIT_TIPOPIX},
                       {u"CHAVE_PIX"_s, EDIT_CHAVEPIX}};
        app::mostraRecusa(*r, modo);
        return false;
    }
    // the key as the bank takes it, and as it is shown from now on
    if (chaveNormalizada(d) != d.chavePix)
        Tb_Fornecedor->setValue(u"CHAVE_PIX"_s, chaveNormalizada(d));
    // A typed bank is replaced by its code when bankCode returns something different; an empty
    // bank is left empty.
    if (bank::bankCode(d.banco) != d.banco && !d.banco.isEmpty())
        Tb_Fornecedor->setValue(u"BANCO"_s, bank::bankCode(d.banco));
    // An empty price takes the dairy's good-milk price as the main window
    // last read it; a typed price stays as typed.
    if (!EDIT_PRECO->valor()) {
        // The fallback price stays null when the configuration is missing, closed or empty. In
        // that case precoDoFornecedor gets no general price, and an empty result clears both the
        // field and PRECO.
        QVariant geral;
        db::Dataset *cfg = app::principal()->q_configuracao;
        if (cfg && cfg->isActive() && !cfg->isEmpty())
            geral = cfg->value(u"PRECO_LEITE"_s);
        const QVariant preco = precoDoFornecedor(QVariant(), geral);
        // The widget and the PRECO column are both set, the widget at two decimals, so what is
        // shown after saving matches what is stored.
        EDIT_PRECO->setValor(!app::vazio(preco) ? std::optional(db::Decimal::fromVariant(preco, 2)) : std::nullopt);
        Tb_Fornecedor->setValue(u"PRECO"_s, preco);
    }
    return true;
}

// The value is trimmed before the comparison, so padding in ATIVO does not keep an inactive
// supplier in the list.
void FrmCadFornecedor::depoisDeGravar()
{
    // a supplier made inactive by hand leaves the list at once
    if (Tb_Fornecedor->text(u"ATIVO"_s).trimmed() != u"S"_s)
        Tb_Fornecedor->refresh();
}

// Returns true at the first query that yields a row: sheet lines, then product entries, then
// advances. Because it runs in the given transaction, it serves both the read-only snapshot and
// the writing transaction of the deletion.
bool FrmCadFornecedor::temHistorico(db::Transaction &tx, int cdFornecedor)
{
    const db::Params p = {{u"PCDFORNECEDOR"_s, cdFornecedor}};
    static const QStringList consultas = {
        u"SELECT CD_FORNECEDOR FROM PAGAMENTO_FORNECEDOR WHERE CD_FORNECEDOR = :PCDFORNECEDOR"_s,
        // milk deliveries and purchases of other products
        u"SELECT FIRST 1 CD_ENTRADA FROM ENTRADA_PRODUTO WHERE CD_FORNECEDOR = :PCDFORNECEDOR"_s,
        u"SELECT FIRST 1 CD_ADIANTAMENTO FROM ADIANTAMENTO WHERE CD_FORNECEDOR = :PCDFORNECEDOR"_s,
    };
    for (const QString &sql : consultas) {
        if (!tx.execute(sql, p).isEmpty())
            return true;
    }
    return false;
}

bool FrmCadFornecedor::verificaExclusao()
{
    // Any non-zero debit blocks deletion, whether positive or negative; a debit of 0.01 is enough.
    if (!Tb_Fornecedor->decimal(u"TOTAL_DEBITO"_s).isZero()) {
        app::msg::erro(kDebito);
        return false;
    }
    return true;
}

void FrmCadFornecedor::DeletarClick()
{
    // While a record is being edited, the delete button does nothing.
    if (editando())
        return;
    if (!Tb_Fornecedor->isActive() || Tb_Fornecedor->isEmpty()) {
        app::msg::erro(opcoes.vazioDeletar);
        return;
    }
    if (!verificaExclusao())
        return;
    if (!app::msg::confirma(opcoes.perguntaDeletar)) {
        // On "no", the dataset's pending state is cancelled so the row stays as it was.
        Tb_Fornecedor->cancel();
        return;
    }
    const int cd = Tb_Fornecedor->value(u"CD_FORNECEDOR"_s).toInt();
    db::Connection *conn = Tb_Fornecedor->connection();
    // The history check runs in a read-only snapshot before anything changes, only to choose
    // between deactivating and removing.
    const bool historico = conn->snapshot([cd](db::Transaction &tx) { return temHistorico(tx, cd); });
    if (historico) {
        // its deliveries, vouchers and sheets keep pointing at it: the
        // supplier stays, inactive, out of every list
        Tb_Fornecedor->edit();
        Tb_Fornecedor->setValue(u"ATIVO"_s, u"N"_s);
        Tb_Fornecedor->post();
        if (app::AplicaAlteracoes(*Tb_Fornecedor))
            Tb_Fornecedor->refresh();
    } else {
        // The removal is local until AplicaAlteracoes. The check passed to it runs inside the
        // writing transaction, and its throw makes the whole write fail.
        Tb_Fornecedor->remove();
        // History written meanwhile by another workstation keeps the
        // supplier: the database refuses the deletion.
        app::AplicaAlteracoes(*Tb_Fornecedor, [cd](db::Transaction &tx) {
            if (temHistorico(tx, cd))
                throw db::Error(u"Fornecedor com movimentação não pode ser apagado"_s);
        });
    }
    // Runs after either path, so the navigation buttons follow the row the dataset is now on.
    botoesMovimento();
}

// Returning true consumes the key; any other key goes to FormCadastro.
bool FrmCadFornecedor::FormKeyDown(QKeyEvent *evento)
{
    // Enter in the price offers to record the supplier
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && EDIT_PRECO->hasFocus()
        && editando()) {
        // Enter is consumed whatever the answer, so on "no" it neither saves nor moves focus on
        // from the price.
        if (app::msg::pergunta(u" Gravar ?"_s, QMessageBox::Information))
            GravarClick();
        return true;
    }
    // F9 opens the statement only outside editing and only while the action is visible, yet the
    // key is consumed in either case.
    if (evento->key() == Qt::Key_F9 && !editando()) {
        if (Extrato_do_Fornecedor->isVisible())
            Extrato_do_Fornecedor->trigger();
        return true;
    }
    return FormCadastro::FormKeyDown(evento);
}

} // namespace suppliers
