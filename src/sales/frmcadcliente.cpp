/*
 * A customer registry window built on app::FormCadastro. It holds a dataset over CLIENTE sorted by
 * name, the grid's column list, and edit fields bound to the columns, with the term and the
 * balance set in frames of their own. novosValores fills a new row from novoCliente(),
 * validaGravacao runs confereCliente over the row's fields, verificaExclusao refuses a balance as
 * loaded, and apagaRegistro deletes through apagaCliente in a transaction before removing the row
 * from the local list. The window is registered under the name Cadastro_de_Clientes.
 */
#include "sales/frmcadcliente.h"

#include "app/acao.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/dataset.h"
#include "sales/clientes.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace sales {

namespace {
// A static registration that makes this window available under Cadastro_de_Clientes.
app::RegistroJanela<FrmCadCliente> registro(u"Cadastro_de_Clientes"_s);
}

FrmCadCliente::FrmCadCliente(QWidget *pai) : app::FormCadastro(pai)
{
    setObjectName(u"FrmCadCliente"_s);
    setWindowTitle(u"Cadastro de Cliente"_s);
    PageControl->setTabText(PageControl->indexOf(TabSheet_Manutencao), u"Cadastro  "_s);

    using Coluna = db::DatasetModel::Column;
    // Every column is selected, so CD_CLIENTE, DEBITO and the other fields are available to the
    // code and the fields even though the grid lists only ten of them.
    Tb_Cliente = new db::Dataset(app::principal()->DB_Corvena, u"select * from CLIENTE ORDER BY NOME"_s, this);
    Tb_Cliente->setObjectName(u"Tb_Cliente"_s);
    Tb_Cliente->model()->setColumns({Coluna(u"NOME"_s, u"CLIENTE"_s, 35),
                                     Coluna::formatted(u"DEBITO"_s, u"DEBITO"_s, u"#,##0.00"_s),
                                     Coluna(u"ENDERECO"_s, u"ENDEREÇO"_s, 30),
                                     Coluna(u"BAIRRO_ZONA"_s, u"BAIRRO"_s, 18),
                                     Coluna(u"MUNICIPIO"_s, u"MUNICIPIO"_s, 20),
                                     Coluna(u"PRAZO"_s, u"PRAZO"_s, 6),
                                     Coluna(u"CEP"_s, u"CEP"_s, 9),
                                     Coluna(u"FAZENDA"_s, u"FAZENDA"_s, 20),
                                     Coluna(u"PONTO_REFERENCIA"_s, u"PONTO REFERENCIA"_s, 20),
                                     Coluna(u"TELEFONE"_s, u"TELEFONE"_s, 14)});

    // The fields, created in tab order.
    const auto &C = Tb_Cliente;
    // The fields are created in tab order, so the order of these calls sets the form's layout and
    // the order Tab moves through them.
    EDIT_CODIGO = campoCodigo(C, u"CD_CLIENTE"_s, u"CODIGO"_s);
    EDIT_NOME = campo(C, u"EDIT_NOME"_s, u"NOME"_s, u"NOME"_s, 480);
    EDIT_FAZENDA = campo(C, u"EDIT_FAZENDA"_s, u"FAZENDA"_s, u"FAZENDA"_s, 330);
    EDIT_ENDERECO = campo(C, u"EDIT_ENDERECO"_s, u"ENDEREÇO"_s, u"ENDERECO"_s, 480);
    EDIT_BAIRRO = campo(C, u"EDIT_BAIRRO"_s, u"BAIRRO"_s, u"BAIRRO_ZONA"_s, 220);
    EDIT_PONTOREFERENCIA =
        campo(C, u"EDIT_PONTOREFERENCIA"_s, u"PONTO REFERENCIA"_s, u"PONTO_REFERENCIA"_s, 260);
    EDIT_CIDADE = campo(C, u"EDIT_CIDADE"_s, u"CIDADE"_s, u"MUNICIPIO"_s, 300);
    EDIT_UF = campo(C, u"EDIT_UF"_s, u"UF"_s, u"UF"_s, 40);
    // Creates a masked field for the given document kind, names it, adds it to the form and binds
    // it to its column. It is used for CEP, CPF/CGC and TELEFONE.
    const auto mascarado = [&](const QString &nome, const QString &rotulo, const QString &coluna, int largura,
                               db::Document tipo) {
        auto *w = new app::EditMascara(tipo, Painel_Dados);
        w->setObjectName(nome);
        adicionaCampo(rotulo, w, largura);
        app::liga(w, C, coluna);
        return w;
    };
    EDIT_CEP = mascarado(u"EDIT_CEP"_s, u"CEP"_s, u"CEP"_s, 90, db::Document::Cep);
    // a person's 11 digits or a company's 14, with or without punctuation
    EDIT_CPFCGC = mascarado(u"EDIT_CPFCGC"_s, u"CPF/CGC"_s, u"CPF_CGC"_s, 170, db::Document::CpfCnpj);
    EDIT_RG = campo(C, u"EDIT_RG"_s, u"RG"_s, u"RG"_s, 130);
    EDIT_TELEFONE = mascarado(u"EDIT_TELEFONE"_s, u"TELEFONE"_s, u"TELEFONE"_s, 130, db::Document::Telefone);
    EDIT_AUTORIZACAO = campo(C, u"EDIT_AUTORIZACAO"_s, u"AUTORIZAÇÃO"_s, u"AUTORIZACAO"_s, 480);

    // the term and the balance, each in its frame
    auto *quadros = new QWidget(Painel_Dados);
    auto *lado = new QHBoxLayout(quadros);
    lado->setContentsMargins(0, 0, 0, 0);
    GB_Prazo = new QGroupBox(u"PRAZO"_s, quadros);
    GB_Prazo->setObjectName(u"GB_Prazo"_s);
    auto *prazo = new QFormLayout(GB_Prazo);
    EDIT_PRAZO = app::campoLigado<app::EditTexto>(prazo, C, u"EDIT_PRAZO"_s, u"DIAS"_s, u"PRAZO"_s, 80);
    // The validator bounds typing to 0 through kPrazoMaximo. confereCliente checks the same range
    // again when the row is stored.
    EDIT_PRAZO->setValidator(new QIntValidator(0, kPrazoMaximo, EDIT_PRAZO));
    GB_Debito = new QGroupBox(u"DEBITO"_s, quadros);
    GB_Debito->setObjectName(u"GB_Debito"_s);
    auto *debito = new QFormLayout(GB_Debito);
    EDIT_DEBITO = app::campoLigado<app::EditDecimal>(debito, C, u"EDIT_DEBITO"_s, u"R$"_s, u"DEBITO"_s, 130);
    EDIT_DEBITO->setFormatoExibicao(u"#,##0.00"_s);
    // The balance is only shown: it cannot be edited and Tab does not stop on it.
    EDIT_DEBITO->setReadOnly(true);
    EDIT_DEBITO->setFocusPolicy(Qt::NoFocus);
    lado->addWidget(GB_Prazo);
    lado->addWidget(GB_Debito);
    lado->addStretch(1);
    adicionaCampo(QString(), quadros);

    // The highest customer code is read from CLIENTE under the alias MAXCD, which campoMaximo
    // names.
    opcoes.sqlMaximo = u"select max(CD_cliente) as MAXCD from CLIENTE"_s;
    opcoes.campoMaximo = u"MAXCD"_s;
    opcoes.campoChave = u"CD_CLIENTE"_s;
    // two workstations adding a customer at once: the second takes the
    // next code instead of losing what was typed
    opcoes.novaChaveSeTomada = true;
    opcoes.vazioAlterar = u"O Banco de Dados está vazio !!!"_s;
    opcoes.vazioDeletar = u"O Banco de Dados está vazio! "_s;
    opcoes.guardaAbas = false;
    opcoes.campoBusca = u"NOME"_s;
    // A new or edited customer starts with the cursor in the name field.
    primeiroCampo = EDIT_NOME;
    // Called last, once the dataset, the fields and the options are all set.
    inicia(Tb_Cliente);
}

void FrmCadCliente::novosValores()
{
    const app::Ficha novo = novoCliente();
    // Each value of novoCliente() is written to the new row. With the values defined there, that
    // means DEBITO set to 0.00.
    for (auto v = novo.cbegin(); v != novo.cend(); ++v)
        Tb_Cliente->setValue(v.key(), v.value());
}

bool FrmCadCliente::validaGravacao()
{
    // The column checks use the dataset's own connection, and the row's values are gathered for
    // exactly the fields of camposDoCliente().
    app::Colunas colunas(*Tb_Cliente->connection());
    return semRecusas(confereCliente(colunas, app::fichaDaLinha(*Tb_Cliente, camposDoCliente())));
}

bool FrmCadCliente::verificaExclusao()
{
    // This checks the balance as it was loaded. apagaCliente checks it again on the locked row, so
    // this check only spares a transaction that would be refused anyway.
    if (debitoImpedeExclusao(Tb_Cliente->value(u"DEBITO"_s))) {
        app::msg::erro(textoClienteComDebito());
        return false;
    }
    return true;
}

bool FrmCadCliente::apagaRegistro()
{
    const int cd = Tb_Cliente->value(u"CD_CLIENTE"_s).toInt();
    // If the action does not go through, false is returned and the row stays in the list.
    if (!app::executaAcao(*Tb_Cliente->connection(), [cd](db::Transaction &tx) { apagaCliente(tx, cd); },
                          QMessageBox::Critical))
        return false;
    // stored: the list follows without reading every customer again
    Tb_Cliente->remove();
    Tb_Cliente->mergeChangeLog();
    return true;
}

bool FrmCadCliente::FormKeyDown(QKeyEvent *evento)
{
    // Enter in the term offers to record the customer
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && EDIT_PRAZO->hasFocus()
        && editando()) {
        if (app::msg::pergunta(u"Gravar? "_s, QMessageBox::Warning))
            GravarClick();
        return true;
    }
    // Every other key goes to the base form.
    return FormCadastro::FormKeyDown(evento);
}

} // namespace sales
