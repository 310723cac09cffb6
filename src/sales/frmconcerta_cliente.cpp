#include "sales/frmconcerta_cliente.h"

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/gradelancamento.h"
#include "app/rotinas.h"
#include "db/dataset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sales {

namespace {
app::RegistroJanela<FrmConcerta_Cliente> registro(u"Manutencao_de_Clientes"_s);
}

QString FrmConcerta_Cliente::textoDebitoAlterado(const QString &nome)
{
    return u"O débito de %1 foi alterado em outra estação; confira e digite novamente."_s.arg(nome);
}

QString FrmConcerta_Cliente::textoDebitoVazio()
{
    return u"Digite o débito do cliente (0 quando não deve nada)."_s;
}

FrmConcerta_Cliente::FrmConcerta_Cliente(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"FrmConcerta_Cliente"_s);
    setWindowTitle(u"Manutenção de Clientes"_s);

    Tb_Cliente = new db::Dataset(app::principal()->DB_Corvena, u"SELECT * FROM CLIENTE ORDER BY NOME"_s, this);
    Tb_Cliente->setObjectName(u"Tb_Cliente"_s);
    // a balance moved by a sale or a receipt since it was read is never
    // overwritten; other columns changed elsewhere do not matter here
    Tb_Cliente->setCheckChangedCells(true);
    using Coluna = db::DatasetModel::Column;
    Tb_Cliente->model()->setColumns({Coluna(u"NOME"_s, u"NOME"_s, 40), Coluna(u"CPF_CGC"_s, u"CPF/CGC"_s, 16),
                                     Coluna(u"MUNICIPIO"_s, u"MUNICIPIO"_s, 25),
                                     Coluna::formatted(u"DEBITO"_s, u"DEBITO"_s, u"#,##0.00"_s)});

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);
    Painel_Titulo = new QLabel(u"Manutenção de Clientes"_s, this);
    Painel_Titulo->setObjectName(u"Painel_Titulo"_s);
    QFont grande = Painel_Titulo->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    grande.setBold(true);
    Painel_Titulo->setFont(grande);
    Painel_Titulo->setAlignment(Qt::AlignCenter);
    principal->addWidget(Painel_Titulo);

    auto *topo = new QHBoxLayout;
    auto *busca = new QVBoxLayout;
    Label_consulta = new QLabel(u"CONSULTA POR NOME"_s, this);
    Label_consulta->setObjectName(u"Label_consulta"_s);
    Edit_consulta = new app::EditTexto(this);
    Edit_consulta->setObjectName(u"Edit_consulta"_s);
    Edit_consulta->setMinimumWidth(300);
    Label_consulta->setBuddy(Edit_consulta);
    busca->addWidget(Label_consulta);
    busca->addWidget(Edit_consulta);
    topo->addLayout(busca);
    topo->addStretch(1);
    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(u"DBNavigator1"_s);
    auto *barra = new QHBoxLayout(DBNavigator1);
    barra->setContentsMargins(0, 0, 0, 0);
    Sair = new QPushButton(u"&Sair"_s, DBNavigator1);
    Sair->setObjectName(u"Sair"_s);
    Sair->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(Sair);
    topo->addWidget(DBNavigator1, 0, Qt::AlignBottom);
    principal->addLayout(topo);

    // the balance is typed over; rows are never added
    Grid_Clientes = new app::GradeLancamento(this);
    Grid_Clientes->setObjectName(u"Grid_Clientes"_s);
    Grid_Clientes->setDataset(Tb_Cliente);
    Grid_Clientes->setColunas({app::GradeLancamento::Coluna::decimal(u"DEBITO"_s)});
    Grid_Clientes->opcoes.acrescenta = false;
    Grid_Clientes->opcoes.perguntaAoSair.clear();
    // the column is never empty in the database
    Grid_Clientes->recusaLinha = [](const db::Dataset &linha) -> std::optional<app::Recusa> {
        if (linha.isNull(u"DEBITO"_s))
            return app::Recusa(textoDebitoVazio(), u"DEBITO"_s);
        return std::nullopt;
    };
    principal->addWidget(Grid_Clientes, 1);

    app::conecta(Sair, &QPushButton::clicked, this, [this] { close(); });
    app::ligaBusca(Edit_consulta, Tb_Cliente, u"NOME"_s);

    Tb_Cliente->open();
}

bool FrmConcerta_Cliente::FormClose()
{
    if (!Tb_Cliente->isActive())
        return true;
    // the balance being typed goes with the others
    if (!Grid_Clientes->registraLinha())
        return false;
    // A refusal keeps the window open: the refused balances show what is
    // stored, the others stay typed.
    app::OpcoesAplicacao opcoes;
    opcoes.manterPendentes = true;
    opcoes.nomeDaLinha = [](const db::RowView &linha) { return linha.value(u"NOME"_s).toString(); };
    opcoes.textoLinhasAlteradas = [](const QStringList &nomes) {
        QStringList linhas;
        for (const QString &nome : nomes)
            linhas << textoDebitoAlterado(nome);
        return linhas.join(u'\n');
    };
    if (!app::AplicaAlteracoes({Tb_Cliente}, {}, opcoes))
        return false;
    Tb_Cliente->close();
    return true;
}

} // namespace sales
