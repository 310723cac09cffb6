/*
 * Builds and runs the company maintenance window. The constructor lays out the code, name,
 * registration, address, bank-account and logo fields on the inherited data panel, binds each one
 * to a column of the main window's EMPRESA dataset, and hands that dataset to inicia. New codes
 * come from proximaChave, which re-runs a max query and adds one. Before a row is written,
 * validaGravacao checks the CNPJ, the legal name and, once any account field is filled, the whole
 * account and agreement code, focusing the first field at fault. The logo button acts only while a
 * row is being edited and stores the chosen bitmap's bytes in FOTO.
 */
#include "app/frmcadempresa.h"

#include "app/campobanco.h"
#include "app/camposdb.h"
#include "app/formulario.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "bank/banks.h"
#include "bank/checks.h"
#include "db/dataset.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace app {

namespace {
// Ties the name Cadastro_de_Empresa to FrmCadEmpresa; the object has static storage, so it exists
// from start-up for the whole run.
RegistroJanela<FrmCadEmpresa> registro(u"Cadastro_de_Empresa"_s);
} // namespace

const QStringList &FrmCadEmpresa::estados()
{
    // Built once, on the first call, and kept until exit, so the returned reference stays valid;
    // the 27 codes are in alphabetical order, which is the order EDIT_UF lists them in.
    static const QStringList lista = {u"AC"_s, u"AL"_s, u"AM"_s, u"AP"_s, u"BA"_s, u"CE"_s, u"DF"_s,
                                      u"ES"_s, u"GO"_s, u"MA"_s, u"MG"_s, u"MS"_s, u"MT"_s, u"PA"_s,
                                      u"PB"_s, u"PE"_s, u"PI"_s, u"PR"_s, u"RJ"_s, u"RN"_s, u"RO"_s,
                                      u"RR"_s, u"RS"_s, u"SC"_s, u"SE"_s, u"SP"_s, u"TO"_s};
    return lista;
}

FrmCadEmpresa::FrmCadEmpresa(QWidget *pai) : FormCadastro(pai)
{
    setObjectName(u"FrmCadEmpresa"_s);
    setWindowTitle(u"Manutenção da Empresa"_s);

    // The main window's dataset, not a new one: whatever is recorded here is what razaoSocial and
    // every other reader of tb_empresa sees.
    tb_empresa = principal()->tb_empresa;
    opcoes.sqlMaximo = u"select max(CDEMPRESA) as MAXCD from EMPRESA"_s;
    opcoes.campoMaximo = u"MAXCD"_s;
    opcoes.campoChave = u"CDEMPRESA"_s;
    opcoes.vazioAlterar = u"O Banco de Dados está vazio !!!"_s;
    opcoes.guardaAbas = false;
    opcoes.semConsulta = true;
    opcoes.tabelaEmprestada = true;
    // Re-run by proximaChave each time a key is needed; parented to the window, so it is freed
    // along with it.
    Q_MAX = new db::Dataset(principal()->DB_Corvena, opcoes.sqlMaximo, this);
    Q_MAX->setObjectName(u"Q_MAX"_s);

    // The inherited maintenance tab is reused under a new name; both members point at the same
    // widget.
    TabSheet_Cadastro = TabSheet_Manutencao;
    TabSheet_Cadastro->setObjectName(u"TabSheet_Cadastro"_s);
    PageControl->setTabText(PageControl->indexOf(TabSheet_Cadastro), u"Cadastro  "_s);

    // in tab order: code, legal name, the company's registrations, the
    // address, then the logo
    QGridLayout *dados = layoutDados();
    Formulario empresa(dados);
    Edit_CODIGOEMPRESA = empresa.campo(new EditTexto(Painel_Dados), u"Edit_CODIGOEMPRESA"_s, u"CÓDIGO"_s);
    Edit_CODIGOEMPRESA->setReadOnly(true);
    Edit_CODIGOEMPRESA->setFocusPolicy(Qt::NoFocus);
    Edit_CODIGOEMPRESA->setFixedWidth(90);
    EDIT_RAZAOSOCIAL = empresa.campo(new EditTexto(Painel_Dados), u"EDIT_RAZAOSOCIAL"_s, u"RAZÃO SOCIAL"_s);
    EDIT_RAZAOSOCIAL->setMinimumWidth(360);
    empresa.obrigatorio();

    auto *informacoes = new QGroupBox(u"INFORMAÇÕES DA EMPRESA"_s, Painel_Dados);
    Formulario naEmpresa(new QGridLayout(informacoes));
    naEmpresa.grade()->setColumnStretch(3, 1);
    EDIT_CNPJ = naEmpresa.campo(new EditMascara(db::Document::Cnpj, informacoes), u"EDIT_CNPJ"_s, u"CNPJ"_s);
    EDIT_CNPJ->setFixedWidth(160);
    naEmpresa.obrigatorio();
    EDIT_INSCESTADUAL =
        naEmpresa.campo(new EditTexto(informacoes), u"EDIT_INSCESTADUAL"_s, u"INSCRIÇÃO ESTADUAL"_s);
    EDIT_INSCESTADUAL->setFixedWidth(160);
    // Rows 2, 3 and 4 of the data grid hold the registrations, the address and the account, each
    // spanning columns 0 to 2.
    dados->addWidget(informacoes, 2, 0, 1, 3);

    auto *endereco = new QGroupBox(u"ENDEREÇO"_s, Painel_Dados);
    Formulario noEndereco(new QGridLayout(endereco));
    noEndereco.grade()->setColumnStretch(2, 1);
    EDIT_ENDERECO = noEndereco.campo(new EditTexto(endereco), u"EDIT_ENDERECO"_s, u"LOGRADOURO"_s);
    EDIT_ENDERECO->setMinimumWidth(340);
    EDIT_BAIRRO = noEndereco.campo(new EditTexto(endereco), u"EDIT_BAIRRO"_s, u"BAIRRO"_s);
    EDIT_BAIRRO->setFixedWidth(180);
    EDIT_CIDADE = noEndereco.campo(new EditTexto(endereco), u"EDIT_CIDADE"_s, u"CIDADE"_s);
    EDIT_CIDADE->setMinimumWidth(300);
    EDIT_UF = noEndereco.campo(new QComboBox(endereco), u"EDIT_UF"_s, u"UF"_s);
    EDIT_UF->setEditable(false);
    EDIT_UF->addItems(estados());
    // No state is shown until one is picked or read from the row.
    EDIT_UF->setCurrentIndex(-1);
    EDIT_CEP = noEndereco.campo(new EditMascara(db::Document::Cep, endereco), u"EDIT_CEP"_s, u"CEP"_s);
    EDIT_CEP->setFixedWidth(110);
    EDIT_TELEFONE =
        noEndereco.campo(new EditMascara(db::Document::Telefone, endereco), u"EDIT_TELEFONE"_s, u"TELEFONE"_s);
    EDIT_TELEFONE->setFixedWidth(140);
    dados->addWidget(endereco, 3, 0, 1, 3);
    montaConta();

    auto *logo = new QVBoxLayout;
    Bt_BuscaImagem = new QPushButton(u"BUSCAR IMAGEM"_s, Painel_Dados);
    Bt_BuscaImagem->setObjectName(u"Bt_BuscaImagem"_s);
    DBImage1 = new QLabel(Painel_Dados);
    DBImage1->setObjectName(u"DBImage1"_s);
    DBImage1->setFixedSize(240, 180);
    DBImage1->setFrameShape(QFrame::Box);
    logo->addWidget(Bt_BuscaImagem);
    logo->addWidget(DBImage1);
    logo->addStretch(1);
    // The logo sits in column 4, beside rows 0 to 3; column 3 takes the spare width, so the fields
    // keep their set sizes.
    dados->addLayout(logo, 0, 4, 4, 1);
    dados->setColumnStretch(2, 0);
    dados->setColumnStretch(3, 1);

    auto *rodape = new QLabel(u"* CAMPOS OBRIGATÓRIOS"_s, TabSheet_Cadastro);
    rodape->setObjectName(u"Lb_Obrigatorios"_s);
    // Assumes the tab's layout is a QVBoxLayout; the note goes in at position 1, after its first
    // item.
    static_cast<QVBoxLayout *>(TabSheet_Cadastro->layout())->insertWidget(1, rodape);

    liga(Edit_CODIGOEMPRESA, tb_empresa, u"CDEMPRESA"_s);
    liga(EDIT_RAZAOSOCIAL, tb_empresa, u"RAZAOSOCIAL"_s);
    liga(EDIT_CNPJ, tb_empresa, u"CNPJ"_s);
    liga(EDIT_INSCESTADUAL, tb_empresa, u"INSCRICAOESTADUAL"_s);
    liga(EDIT_ENDERECO, tb_empresa, u"ENDERECO"_s);
    liga(EDIT_BAIRRO, tb_empresa, u"BAIRRO"_s);
    liga(EDIT_CIDADE, tb_empresa, u"CIDADE"_s);
    liga(EDIT_UF, tb_empresa, u"UF"_s);
    liga(EDIT_CEP, tb_empresa, u"CEP"_s);
    liga(EDIT_TELEFONE, tb_empresa, u"FONE"_s);
    ligaImagem(DBImage1, tb_empresa, u"FOTO"_s);

    // Only bitmaps are offered; a cancelled dialog returns an empty name, which
    // Bt_BuscaImagemClick treats as giving up.
    escolheArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), u"Bitmaps (*.bmp)"_s);
    };
    conecta(Bt_BuscaImagem, &QPushButton::clicked, this, [this] { Bt_BuscaImagemClick(); });

    primeiroCampo = EDIT_RAZAOSOCIAL;
    // Called last, once every field and binding exists. The first field is the legal name because
    // the code field is read-only and cannot take focus.
    inicia(tb_empresa);
}

void FrmCadEmpresa::montaConta()
{
    auto *conta = new QGroupBox(u"CONTA NO BANCO (PAGAMENTO DOS FORNECEDORES)"_s, Painel_Dados);
    conta->setObjectName(u"GB_Conta"_s);
    Formulario f(new QGridLayout(conta), Formulario::Rotulo::AoLado, 2);
    // Makes one fixed-width text field, binds it to its column and returns it, so each account
    // field below is a single call.
    const auto texto = [&](const QString &nome, const QString &rotulo, const QString &coluna, int largura) {
        auto *e = f.campo(new EditTexto(conta), nome, rotulo);
        e->setFixedWidth(largura);
        liga(e, tb_empresa, coluna);
        return e;
    };
    // campoBanco builds the bank field and receives the address of lb_NomeBanco; the field is
    // bound separately because texto does not build it.
    EDIT_BANCO = campoBanco(f, conta, &lb_NomeBanco);
    liga(EDIT_BANCO, tb_empresa, u"BANCO"_s);
    EDIT_AGENCIA = texto(u"EDIT_AGENCIA"_s, u"AGÊNCIA"_s, u"AGENCIA"_s, 100);
    EDIT_AGENCIADV = texto(u"EDIT_AGENCIADV"_s, u"DV"_s, u"AGENCIA_DV"_s, 30);
    EDIT_CONTA = texto(u"EDIT_CONTA"_s, u"CONTA"_s, u"CONTA"_s, 140);
    EDIT_CONTADV = texto(u"EDIT_CONTADV"_s, u"DV"_s, u"CONTA_DV"_s, 30);
    EDIT_CONVENIO = texto(u"EDIT_CONVENIO"_s, u"CONVÊNIO"_s, u"CONVENIO"_s, 200);
    layoutDados()->addWidget(conta, 4, 0, 1, 3);
}

// Close then open re-runs the max query, so codes recorded since the last call count. For example,
// a highest code of 7 gives 8, and an empty table makes MAXCD null and gives 1.
int FrmCadEmpresa::proximaChave()
{
    Q_MAX->close();
    Q_MAX->open();
    const QVariant maximo = Q_MAX->value(u"MAXCD"_s);
    return (maximo.isValid() && !maximo.isNull() ? maximo.toInt() : 0) + 1;
}

bool FrmCadEmpresa::validaGravacao()
{
    // the tax number first: complete, then its check digits; the name last
    // (its digits: the punctuation typed or pasted is the field's own)
    const QString cnpj = EDIT_CNPJ->digitos();
    // Only the digits are checked, so a 13-digit entry, for instance, stops here before any
    // check-digit test.
    if (TemBranco(cnpj, static_cast<int>(cnpj.size())) || cnpj.size() < 14) {
        msg::aviso(u"Digite o CNPJ completo"_s);
        EDIT_CNPJ->setFocus();
        return false;
    }
    if (!ValidaCNPJ(cnpj)) {
        msg::erro(u"CNPJ INVÁLIDO"_s);
        EDIT_CNPJ->setFocus();
        return false;
    }
    // A name of spaces only counts as empty.
    if (EDIT_RAZAOSOCIAL->text().trimmed().isEmpty()) {
        principal()->AvisaCampos(u"Digite o nome da empresa!!!)"_s);
        return false;
    }
    // the account the suppliers are paid from: whole, with the agreement,
    // once any of it is typed
    const QList<EditTexto *> conta = {EDIT_BANCO, EDIT_AGENCIA, EDIT_AGENCIADV, EDIT_CONTA, EDIT_CONTADV, EDIT_CONVENIO};
    // All six fields blank means the account is optional here, and the row can be written.
    if (std::all_of(conta.begin(), conta.end(), [](EditTexto *e) { return e->text().trimmed().isEmpty(); }))
        return true;
    // Only the five account parts go to bank::checkAccount; the agreement code is checked on its
    // own once the account passes.
    const auto problema = bank::checkAccount({EDIT_BANCO->text().trimmed(), EDIT_AGENCIA->text().trimmed(),
                                              EDIT_AGENCIADV->text().trimmed(), EDIT_CONTA->text().trimmed(),
                                              EDIT_CONTADV->text().trimmed()});
    if (problema || EDIT_CONVENIO->text().trimmed().isEmpty()) {
        msg::aviso(problema ? problema->text
                            : u"CONVÊNIO: digite o código do convênio da empresa com o banco, que o banco dá para "
                              "os arquivos de pagamento."_s);
        const std::map<bank::Field, QWidget *> campos = {{bank::Field::Bank, EDIT_BANCO},
                                                      {bank::Field::Branch, EDIT_AGENCIA},
                                                      {bank::Field::BranchDigit, EDIT_AGENCIADV},
                                                      {bank::Field::Account, EDIT_CONTA},
                                                      {bank::Field::AccountDigit, EDIT_CONTADV}};
        // A problem names the field at fault, and the map turns it into that field's edit; a sound
        // account with no agreement code focuses EDIT_CONVENIO instead.
        QWidget *campo = problema ? campos.at(problema->field) : EDIT_CONVENIO;
        campo->setFocus();
        return false;
    }
    // When bank::bankCode gives a text other than the trimmed entry, BANCO in the dataset is
    // overwritten with that code, so the code form is what gets stored.
    if (bank::bankCode(EDIT_BANCO->text()) != EDIT_BANCO->text().trimmed())
        tb_empresa->setValue(u"BANCO"_s, bank::bankCode(EDIT_BANCO->text()));
    return true;
}

void FrmCadEmpresa::Bt_BuscaImagemClick()
{
    // the logo goes into the row being inserted or altered: written when it
    // is recorded, dropped when it is cancelled
    if (!editando())
        return;
    // escolheArquivo may be empty; then, as with a cancelled dialog, nothing happens.
    const QString arquivo = escolheArquivo ? escolheArquivo() : QString();
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        mostraErro(u"Não foi possível abrir o arquivo %1"_s.arg(arquivo));
        return;
    }
    const QByteArray bytes = f.readAll();
    QImage imagem;
    // An empty file, or one QImage cannot read as BMP, is refused, and FOTO keeps its previous
    // value.
    if (bytes.isEmpty() || !imagem.loadFromData(bytes, "BMP")) {
        mostraErro(u"Imagem bitmap inválida: %1"_s.arg(arquivo));
        return;
    }
    // kept as read, so the picture stored reads back the same
    tb_empresa->setValue(u"FOTO"_s, bytes);
}

} // namespace app
