/*
 * Builds the customer report window: a consultation choice with its criteria, the customer list
 * with its grand total, and under it the selected customer's open notes with overdue, to-fall-due
 * and general totals. LocalizarClick checks the criteria, stores them in m_lista and opens
 * Q_Clientes through abreClientes. Each scroll of Q_Clientes then reads that customer's notes with
 * leNotasCliente, using the stored consultation rather than the on-screen choice, and fills the
 * notes grid and its three labels. Both printouts use what the last search read, so nothing prints
 * before a search.
 */
#include "sales/frmrelcliente.h"

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "reports/rows.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

app::RegistroJanela<FrmRelCliente> registro(u"Relatorio_Clientes"_s);

} // namespace

FrmRelCliente::FrmRelCliente(QWidget *pai) : app::JanelaConsulta(pai)
{
    setObjectName(u"FrmRelCliente"_s);
    setWindowTitle(u"Relatório de Clientes"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;

    // Tb_Cliente only feeds the customer picker and the name label. Q_Clientes gets no SQL here,
    // because abreClientes supplies the query for each consultation.
    Tb_Cliente = new db::Dataset(conexao, u"SELECT CD_CLIENTE, NOME, municipio FROM CLIENTE ORDER BY NOME"_s, this);
    Tb_Cliente->setObjectName(u"Tb_Cliente"_s);
    Q_Clientes = new db::Dataset(conexao, this);
    Q_Clientes->setObjectName(u"Q_Clientes"_s);
    // CPF_CGC and DEBITO are not in Tb_Cliente's select, so these columns only fill when
    // abreClientes opens Q_Clientes with its own query.
    Q_Clientes->model()->setColumns({{u"CD_CLIENTE"_s, u"CÓDIGO"_s, 8},
                                     {u"NOME"_s, u"CLIENTE"_s, 40},
                                     {u"CPF_CGC"_s, u"CPF/CGC"_s, 16},
                                     {u"MUNICIPIO"_s, u"CIDADE"_s, 25},
                                     db::DatasetModel::Column::formatted(u"DEBITO"_s, u"DÉBITO"_s, u",0.##"_s)});
    Q_Notas = new db::Dataset(conexao, this);
    Q_Notas->setObjectName(u"Q_Notas"_s);
    const QString dinheiro = u"#,##0.00"_s;
    // The rows come from m_notas.notas through open(), so these field names must match what
    // leNotasCliente produces.
    Q_Notas->model()->setColumns({{u"CD_PEDIDO"_s, u"Nº PEDIDO"_s, 10},
                                  {u"DATA"_s, u"DATA"_s, 11},
                                  db::DatasetModel::Column::formatted(u"DESCONTO"_s, u"DESCONTO"_s, dinheiro),
                                  {u"DT_VENCIMENTO"_s, u"VENCIMENTO"_s, 11},
                                  db::DatasetModel::Column::formatted(u"VALOR_TOTAL"_s, u"VALOR TOTAL"_s, dinheiro),
                                  db::DatasetModel::Column::formatted(u"FALTA"_s, u"VALOR NOTA"_s, dinheiro)});
    // past its due date (a note due today is not)
    Q_Notas->model()->setRowForeground([](const db::RowView &nota) {
        // An empty or invalid DT_VENCIMENTO gives a default QColor, so the row keeps the grid's
        // normal colour. The date is compared with today each time the lambda runs, not once at
        // search time.
        const QDate vence = nota.value(u"DT_VENCIMENTO"_s).toDate();
        return vence.isValid() && vence < QDate::currentDate() ? QColor(Qt::red) : QColor();
    });

    CB_Consulta = criterio(new QComboBox, u"CB_Consulta"_s, u"ESCOLHA A CONSULTA"_s);
    // The item order must follow ConsultaClientes, because CB_ConsultaChange and LocalizarClick
    // cast the combo index straight to that enum.
    CB_Consulta->addItems({u"POR NOME"_s, u"CLIENTES COM DÉBITO"_s, u"TODOS"_s, u"NOTAS VENCIDAS"_s});
    // Index -1 leaves no consultation chosen, so LocalizarClick refuses until one is picked.
    CB_Consulta->setCurrentIndex(-1);

    GroupBox_Cliente = criterio(new QGroupBox(u"CLIENTE"_s), u"GroupBox_Cliente"_s);
    auto *cliente = new QHBoxLayout(GroupBox_Cliente);
    LKP_CLIENTE = new app::CampoEscolha(GroupBox_Cliente);
    LKP_CLIENTE->setObjectName(u"LKP_CLIENTE"_s);
    LKP_CLIENTE->setMaximumWidth(110);
    LKP_CLIENTE->setLista(Tb_Cliente, u"CD_CLIENTE"_s, u"Escolha o Cliente"_s,
                          {{u"NOME"_s, u"CLIENTE"_s}, {u"MUNICIPIO"_s, u"CIDADE"_s}});
    cliente->addWidget(LKP_CLIENTE);
    lb_nomecliente = new QLabel(GroupBox_Cliente);
    lb_nomecliente->setObjectName(u"lb_nomecliente"_s);
    lb_nomecliente->setMinimumWidth(250);
    cliente->addWidget(lb_nomecliente);

    GroupBox_Data = criterio(new QGroupBox(u"CLIENTE COM PRAZO VENCIDO"_s), u"GroupBox_Data"_s);
    auto *data = new QHBoxLayout(GroupBox_Data);
    data->addWidget(new QLabel(u"NA DATA MENOR QUE"_s, GroupBox_Data));
    EDIT_DATA = new app::EditData(GroupBox_Data);
    EDIT_DATA->setObjectName(u"EDIT_DATA"_s);
    data->addWidget(EDIT_DATA);
    bt_localizar = botaoLocalizar(u"bt_localizar"_s);
    bt_imprimir = botaoImprimir(u"bt_imprimir"_s);
    bt_imprimirnotas = botao(u"bt_imprimirnotas"_s, u"Imprimir Notas"_s, [this] { ImprimirNotasClick(); });
    bt_sair = botaoSair(u"bt_sair"_s);

    titulo(u"CLIENTES"_s, 1.0);
    Grid_Clientes = grade(u"Grid_Clientes"_s, Q_Clientes, 3);
    lb_totalgeral = rodape().total(u"TOTAL DÉBITOS GERAL:   R$"_s, u"lb_totalgeral"_s);

    lb_titulonotas = titulo(u"  NOTAS CLIENTE: "_s, 1.0);
    lb_titulonotas->setObjectName(u"lb_titulonotas"_s);
    Grid_Notas = grade(u"Grid_Notas"_s, Q_Notas, 2);
    Rodape &notas = rodape();
    lb_vencido = notas.total(u"TOTAL DÉBITO VENCIDO:  R$"_s, u"lb_vencido"_s);
    lb_avencer = notas.total(u"TOTAL DÉBITO A VENCER:  R$"_s, u"lb_avencer"_s);
    lb_total = notas.total(u"TOTAL DÉBITO GERAL:  R$"_s, u"lb_total"_s);

    app::conecta(CB_Consulta, &QComboBox::currentIndexChanged, this, [this] { CB_ConsultaChange(); });
    // The label shows the name looked up in Tb_Cliente for the chosen CD_CLIENTE.
    app::conecta(LKP_CLIENTE, &app::CampoEscolha::escolhido, this, [this] {
        lb_nomecliente->setText(Tb_Cliente->lookup(u"CD_CLIENTE"_s, LKP_CLIENTE->chave(), u"NOME"_s).toString());
    });
    connect(Q_Clientes, &db::Dataset::scrolled, this, [this] { app::protege([this] { Q_ClientesAfterScroll(); }); });

    Tb_Cliente->open();
    // The combo was set to -1 before the signal was connected, so this call hides both criteria
    // boxes at the start.
    CB_ConsultaChange();
}

void FrmRelCliente::CB_ConsultaChange()
{
    GroupBox_Cliente->setVisible(CB_Consulta->currentIndex() == static_cast<int>(ConsultaClientes::PorNome));
    GroupBox_Data->setVisible(CB_Consulta->currentIndex() == static_cast<int>(ConsultaClientes::NotasVencidas));
}

void FrmRelCliente::LocalizarClick()
{
    // The checks run in this order, so the first missing criterion is the one reported.
    if (CB_Consulta->currentIndex() < 0) {
        app::msg::informacao(u"Escolha Forma de Busca!"_s);
        return;
    }
    const auto consulta = static_cast<ConsultaClientes>(CB_Consulta->currentIndex());
    if (consulta == ConsultaClientes::PorNome && !LKP_CLIENTE->chave().isValid()) {
        app::msg::informacao(u"Escolha o cliente!"_s);
        return;
    }
    if (consulta == ConsultaClientes::NotasVencidas && !EDIT_DATA->data().isValid()) {
        app::msg::informacao(u"DIGITE A DATA "_s);
        return;
    }
    // the list's first rows at once, the rest as they are wanted; the first
    // customer's notes follow, read for this consultation
    m_lista = ListaClientes();
    m_lista->consulta = consulta;
    m_lista->data = EDIT_DATA->data();
    m_lista->total = abreClientes(*Q_Clientes, consulta, LKP_CLIENTE->chave(), EDIT_DATA->data());
    lb_totalgeral->setText(textoTotalClientes(m_lista->total));
}

void FrmRelCliente::consultaDoPainel()
{
    // the notes the dashboard counts: due up to today and still open
    CB_Consulta->setCurrentIndex(static_cast<int>(ConsultaClientes::NotasVencidas));
    EDIT_DATA->setData(QDate::currentDate());
    LocalizarClick();
    Grid_Clientes->setFocus(Qt::OtherFocusReason);
}

void FrmRelCliente::Q_ClientesAfterScroll()
{
    // With no search yet or an empty list, m_notas is emptied as well, so ImprimirNotasClick then
    // finds nothing to print.
    if (!m_lista || Q_Clientes->isEmpty()) {
        m_notas = {};
        lb_titulonotas->setText(u"  NOTAS CLIENTE: "_s);
        Q_Notas->close();
        for (QLabel *l : {lb_vencido, lb_avencer, lb_total})
            l->clear();
        return;
    }
    // The notes depend on the stored list and today's date, so changing the criteria without
    // searching again does not change the notes shown.
    m_notas = leNotasCliente(*Q_Notas->connection(), *m_lista, Q_Clientes->value(u"CD_CLIENTE"_s).toInt(),
                             QDate::currentDate());
    lb_titulonotas->setText(u"  NOTAS CLIENTE: "_s + Q_Clientes->text(u"NOME"_s));
    Q_Notas->open(m_notas.notas);
    const TextosNotas t = textosNotas(m_notas);
    lb_vencido->setText(t.vencido);
    lb_avencer->setText(t.aVencer);
    lb_total->setText(t.geral);
}

void FrmRelCliente::ImprimirClick()
{
    // isActive covers a Q_Clientes that was never opened or was closed.
    if (!m_lista || !Q_Clientes->isActive() || Q_Clientes->isEmpty()) {
        semDadosParaImprimir();
        return;
    }
    imprime([this](reports::PageReport &relatorio, const QString &razaoSocial) {
        montaImpRelCliente(relatorio,
                           reports::Rows::fromDataset(*Q_Clientes, {u"CD_CLIENTE"_s, u"NOME"_s, u"CPF_CGC"_s,
                                                                   u"MUNICIPIO"_s, u"DEBITO"_s}),
                           lb_totalgeral->text(), razaoSocial);
    });
}

void FrmRelCliente::ImprimirNotasClick()
{
    if (m_notas.notas.isEmpty()) {
        semDadosParaImprimir();
        return;
    }
    imprime([this](reports::PageReport &relatorio, const QString &razaoSocial) {
        // The name and city come from the current Q_Clientes row, which is the row m_notas was
        // read for, because each scroll reads the notes again.
        montaImpRelClienteNotas(relatorio, m_notas, Q_Clientes->text(u"NOME"_s), Q_Clientes->text(u"MUNICIPIO"_s),
                                {lb_vencido->text(), lb_avencer->text(), lb_total->text()}, razaoSocial);
    });
}

} // namespace sales
