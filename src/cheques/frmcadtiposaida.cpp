/*
 * Maintains the TIPOSAIDA rows, the write-off types of cheques, in a generic registration form
 * that reads and edits them through Tb_TipoSaida. A deletion takes two steps. verificaExclusao
 * only remembers the key of the row being deleted and lets it go. The next aplica runs that
 * deletion as its own action through apagaTipoSaida, instead of the form's usual apply, and keeps
 * or undoes the dataset's pending change depending on the outcome.
 */
#include "cheques/frmcadtiposaida.h"

#include "app/acao.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "cheques/tiposaida.h"
#include "db/dataset.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace cheques {

namespace {
app::RegistroJanela<FrmCadTipoSaida> registro(u"Cadastro_Tipo_Baixa_Cheque"_s);
}

FrmCadTipoSaida::FrmCadTipoSaida(QWidget *pai) : app::FormCadastro(pai)
{
    setObjectName(u"FrmCadTipoSaida"_s);
    setWindowTitle(u"Tipo de Baixa  Cheques"_s);

    Tb_TipoSaida = new db::Dataset(app::principal()->DB_Corvena, u"SELECT * FROM TIPOSAIDA ORDER BY NOME"_s, this);
    Tb_TipoSaida->setObjectName(u"Tb_TipoSaida"_s);
    Tb_TipoSaida->model()->setColumns({{u"NOME"_s, u"NOME BAIXA DO CHEQUE"_s, 50}});

    campoCodigo(Tb_TipoSaida, u"CD_TIPOSAIDA"_s);
    EDIT_NOME = campo(Tb_TipoSaida, u"EDIT_NOME"_s, u"NOME BAIXA DO CHEQUE *"_s, u"NOME"_s);

    opcoes.sqlMaximo = u"select max(CD_TIPOSAIDA) as MAXCD from TIPOSAIDA"_s;
    opcoes.campoMaximo = u"MAXCD"_s;
    opcoes.campoChave = u"CD_TIPOSAIDA"_s;
    opcoes.textoObrigatorios = u"Campos marcados com *"_s;
    opcoes.perguntaAntesDasVerificacoes = true;
    opcoes.guardaAbas = false;
    obrigatorio(EDIT_NOME);
    primeiroCampo = EDIT_NOME;
    inicia(Tb_TipoSaida);
}

bool FrmCadTipoSaida::verificaExclusao()
{
    // whether a cheque carries the type is seen as the type is deleted
    m_apagando = Tb_TipoSaida->value(u"CD_TIPOSAIDA"_s).toInt();
    return true;
}

bool FrmCadTipoSaida::aplica()
{
    // Without a pending deletion, inserts and edits take the form's ordinary apply.
    if (!m_apagando)
        return FormCadastro::aplica();
    // std::exchange reads the key and clears it in one step, so a refused deletion does not leave
    // it pending; the next aplica then takes the ordinary path.
    const int tipo = *std::exchange(m_apagando, std::nullopt);
    // the row left the list already: the deletion is the action's, and the
    // row comes back when it is refused
    if (!app::executaAcao(*Tb_TipoSaida->connection(), [&](db::Transaction &tx) { apagaTipoSaida(tx, tipo); })) {
        Tb_TipoSaida->cancelUpdates();
        return false;
    }
    // The change log is merged only after the action succeeded, so the removed row is accepted as
    // the dataset's current state.
    Tb_TipoSaida->mergeChangeLog();
    return true;
}

} // namespace cheques
