/*
 * Builds the customer balance correction window on the FormCorrecao base. It uses every customer
 * ordered by name, searches by NOME, and leaves DEBITO as the column to type into, with two
 * decimals. It also supplies the text that lists the customers whose balance changed elsewhere.
 */
#include "sales/frmconcerta_cliente.h"

#include "app/frmprincipal.h"
#include "db/dataset.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {
app::RegistroJanela<FrmConcerta_Cliente> registro(u"Manutencao_de_Clientes"_s);
}

QString FrmConcerta_Cliente::textoDebitoAlterado(const QString &nome)
{
    return u"O débito de %1 foi alterado em outra estação; confira e digite novamente."_s.arg(nome);
}

FrmConcerta_Cliente::FrmConcerta_Cliente(QWidget *pai) : app::FormCorrecao(pai)
{
    setObjectName(u"FrmConcerta_Cliente"_s);
    setWindowTitle(u"Manutenção de Clientes"_s);

    Tb_Cliente = new db::Dataset(app::principal()->DB_Corvena, u"SELECT * FROM CLIENTE ORDER BY NOME"_s, this);
    Tb_Cliente->setObjectName(u"Tb_Cliente"_s);
    using Coluna = db::DatasetModel::Column;
    Tb_Cliente->model()->setColumns({Coluna(u"NOME"_s, u"NOME"_s, 40), Coluna(u"CPF_CGC"_s, u"CPF/CGC"_s, 16),
                                     Coluna(u"MUNICIPIO"_s, u"MUNICIPIO"_s, 25),
                                     Coluna::formatted(u"DEBITO"_s, u"DEBITO"_s, u"#,##0.00"_s)});
    Grid_Correcao->setObjectName(u"Grid_Clientes"_s);
    opcoes.titulo = u"Manutenção de Clientes"_s;
    opcoes.campoBusca = u"NOME"_s;
    opcoes.rotuloBusca = u"CONSULTA POR NOME"_s;
    opcoes.acaoRegistro = app::operacao::SaldoCorrigido;
    opcoes.cadastroRegistro = app::Cadastro::Cliente;
    // One line per name, joined by newlines: names A and B give two lines, and an empty list gives
    // an empty text.
    opcoes.textoLinhasAlteradas = [](const QStringList &nomes) {
        QStringList linhas;
        for (const QString &nome : nomes)
            linhas << textoDebitoAlterado(nome);
        return linhas.join(u'\n');
    };
    // DEBITO is the only column given for typing, and its values are kept to two decimals.
    inicia(Tb_Cliente, {app::GradeLancamento::Coluna::decimal(u"DEBITO"_s, 2)});
}

} // namespace sales
