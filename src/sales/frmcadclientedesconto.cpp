/*
 * Sets up the form for special prices per customer and product on the FormCadastro base. The price
 * table takes two lookup fields that show the customer and product names from their own datasets,
 * and each name sits in a label beside its chooser. AlterarClick remembers the row's customer and
 * product when an alteration begins, the stateChanged handler forgets them once the dataset stops
 * editing, and validaGravacao uses them to accept the row's own pair while refusing any other pair
 * that already has a price.
 */
#include "sales/frmcadclientedesconto.h"

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/dataset.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// Registers this form type with app::RegistroJanela under the key given; the object is a
// namespace-scope static, so it exists for the whole run.
app::RegistroJanela<FrmCadClienteDesconto> registro(u"Cadastro_Descontos_Clientes"_s);

// True only when both values are present, non-null and equal as integers: 5 and 5 give true, while
// two nulls give false, so an empty code never counts as the remembered pair.
bool mesmoValor(const QVariant &a, const QVariant &b)
{
    return a.isValid() && !a.isNull() && b.isValid() && !b.isNull() && a.toLongLong() == b.toLongLong();
}

} // namespace

// Public and static, so the refusal text can be reached without an instance of the form.
QString FrmCadClienteDesconto::textoJaExiste()
{
    return u"Já existe este desconto, Verifique!"_s;
}

FrmCadClienteDesconto::FrmCadClienteDesconto(QWidget *pai) : app::FormCadastro(pai)
{
    setObjectName(u"FrmCadClienteDesconto"_s);
    setWindowTitle(u"Manutenção de  Desconto Clientes"_s);

    db::Connection *conexao = app::principal()->DB_Corvena;
    // Only NOME, PRAZO and CD_CLIENTE are read; CD_CLIENTE is the key for the CLIENTE lookup, and
    // NOME and PRAZO are the chooser's columns.
    Tb_Clientes = new db::Dataset(conexao, u"SELECT NOME,PRAZO,CD_CLIENTE FROM CLIENTE ORDER BY NOME"_s, this);
    Tb_Clientes->setObjectName(u"Tb_Clientes"_s);
    Tb_Produtos = new db::Dataset(conexao, u"SELECT CD_PRODUTO,NOME,UNIDADE FROM PRODUTO ORDER BY NOME"_s, this);
    Tb_Produtos->setObjectName(u"Tb_Produtos"_s);
    Tb_ClienteDesconto =
        new db::Dataset(conexao, u"SELECT * FROM CLIENTE_PRODUTO_DESCONTO ORDER BY CD_CLIENTE"_s, this);
    Tb_ClienteDesconto->setObjectName(u"Tb_ClienteDesconto"_s);
    // CLIENTE and PRODUTO are not stored columns; each takes NOME from the row of its dataset
    // whose code equals this row's code, and the grid and the labels show them.
    Tb_ClienteDesconto->addLookupField(u"CLIENTE"_s, u"CD_CLIENTE"_s, Tb_Clientes, u"CD_CLIENTE"_s, u"NOME"_s);
    Tb_ClienteDesconto->addLookupField(u"PRODUTO"_s, u"CD_PRODUTO"_s, Tb_Produtos, u"CD_PRODUTO"_s, u"NOME"_s);
    using Coluna = db::DatasetModel::Column;
    // The price column uses the same format as EDIT_PRECO, with up to three decimals, so the grid
    // and the editor show the same digits.
    Tb_ClienteDesconto->model()->setColumns({Coluna(u"CLIENTE"_s, u"CLIENTE"_s, 40),
                                             Coluna(u"PRODUTO"_s, u"PRODUTO"_s, 30),
                                             Coluna::formatted(u"PRECO"_s, u"PREÇO"_s, u",0.###"_s)});

    // a chooser, with the chosen name beside it
    const auto escolha = [&](const QString &nome, const QString &rotulo, const QString &coluna, db::Dataset *lista,
                             const QString &titulo, const QVector<app::CampoEscolha::Coluna> &colunas,
                             const QString &nomeRotulo, const QString &campoNome, QLabel *&mostra) {
        // The row holds the chooser at a fixed maximum width and the label, which takes the
        // remaining width through stretch factor 1.
        auto *linha = new QWidget(Painel_Dados);
        auto *h = new QHBoxLayout(linha);
        h->setContentsMargins(0, 0, 0, 0);
        auto *c = new app::CampoEscolha(linha);
        c->setObjectName(nome);
        c->setMaximumWidth(110);
        c->setLista(lista, coluna, titulo, colunas);
        // the list drops down as soon as the field is entered
        c->setAbreAoEntrar(true);
        app::liga(c, Tb_ClienteDesconto, coluna);
        // The label is handed back through the reference parameter, which is how lb_Cliente and
        // lb_Produto are set by the two calls below.
        mostra = new QLabel(linha);
        mostra->setObjectName(nomeRotulo);
        mostra->setMinimumWidth(300);
        app::liga(mostra, Tb_ClienteDesconto, campoNome);
        h->addWidget(c);
        h->addWidget(mostra, 1);
        adicionaCampo(rotulo, linha);
        return c;
    };
    LKP_Cliente = escolha(u"LKP_Cliente"_s, u"CLIENTE"_s, u"CD_CLIENTE"_s, Tb_Clientes, u"Escolha o Cliente"_s,
                          {{u"NOME"_s, u"CLIENTE"_s}, {u"PRAZO"_s, u"PRAZO"_s}}, u"lb_Cliente"_s, u"CLIENTE"_s,
                          lb_Cliente);
    LKP_Produto = escolha(u"LKP_Produto"_s, u"PRODUTO"_s, u"CD_PRODUTO"_s, Tb_Produtos, u"Escolha o Produto"_s,
                          {{u"NOME"_s, u"PRODUTO"_s}, {u"UNIDADE"_s, u"UNIDADE"_s}}, u"lb_Produto"_s, u"PRODUTO"_s,
                          lb_Produto);
    EDIT_PRECO = campo<app::EditDecimal>(Tb_ClienteDesconto, u"EDIT_PRECO"_s, u"PREÇO"_s, u"PRECO"_s, 130);
    EDIT_PRECO->setDecimais(3);
    EDIT_PRECO->setFormatoExibicao(u",0.###"_s);

    // a name follows the code chosen
    connect(Tb_ClienteDesconto, &db::Dataset::valueChanged, this, [this](const QString &campo) {
        // Only the two code fields refresh a label; a change to PRECO leaves both labels as they
        // are.
        if (campo == u"CD_CLIENTE"_s)
            app::ligacaoDe(lb_Cliente)->atualiza();
        else if (campo == u"CD_PRODUTO"_s)
            app::ligacaoDe(lb_Produto)->atualiza();
    });
    // the pair remembered belongs to the alteration under way
    connect(Tb_ClienteDesconto, &db::Dataset::stateChanged, this, [this] {
        // Any state other than editing, such as after a save or a cancel, clears the pair, so it
        // cannot excuse a duplicate in a later insertion.
        if (!Tb_ClienteDesconto->isEditing())
            m_parAlterado.reset();
    });

    opcoes.f5DuploClique = true;
    opcoes.perguntaDeletar = u"Deseja realmente deletar este Desconto? "_s;
    opcoes.textoObrigatorios = u"Cliente; Produto; Preço"_s;
    obrigatorio(LKP_Cliente);
    obrigatorio(LKP_Produto);
    obrigatorio(EDIT_PRECO);
    primeiroCampo = LKP_Cliente;
    abreTambem(Tb_Clientes);
    abreTambem(Tb_Produtos);
    // the names are there when the prices are first shown
    Tb_Clientes->open();
    Tb_Produtos->open();
    inicia(Tb_ClienteDesconto);
}

void FrmCadClienteDesconto::AlterarClick()
{
    // With no row there is nothing to remember, and during an edit already under way the pair kept
    // at its start must stay.
    if (editando() || Tb_ClienteDesconto->isEmpty()) {
        FormCadastro::AlterarClick();
        return;
    }
    // Read before the base call, so the pair is that of the row as stored, before the user changes
    // either code.
    const std::pair par(Tb_ClienteDesconto->value(u"CD_CLIENTE"_s), Tb_ClienteDesconto->value(u"CD_PRODUTO"_s));
    FormCadastro::AlterarClick();
    // Kept only if the base call actually entered editing; a refused alteration leaves no pair
    // behind.
    if (editando())
        m_parAlterado = par;
}

bool FrmCadClienteDesconto::validaGravacao()
{
    const QVariant cliente = Tb_ClienteDesconto->value(u"CD_CLIENTE"_s);
    const QVariant produto = Tb_ClienteDesconto->value(u"CD_PRODUTO"_s);
    // Looks for any stored row with this customer and product, whether it is the row being saved
    // or another one.
    const db::Result existe = Tb_ClienteDesconto->connection()->execute(
        u"select cd_cliente,cd_produto from cliente_produto_desconto where cd_cliente= :pcdcliente and "
        "cd_produto = :pcdproduto"_s,
        {{u"pcdcliente"_s, cliente}, {u"pcdproduto"_s, produto}});
    if (existe.isEmpty())
        return true;
    // the pair kept by the alteration that began on it
    if (m_parAlterado && mesmoValor(m_parAlterado->first, cliente) && mesmoValor(m_parAlterado->second, produto))
        return true;
    app::msg::erro(textoJaExiste());
    return false;
}

} // namespace sales
