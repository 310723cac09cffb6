/*
 * Maintains user groups: the group list, with the users of the current group in a panel under it
 * and a context menu that takes a user out of the group. A group is deleted only when the database
 * has no users in it, and its CONFIGACESSO rows are deleted with it. Saving a group that has no
 * access rows gives it one visible row per menu item in the same write. The user and access
 * datasets both follow the current group's CDGRUPO.
 */
#include "access/frmcadgrupousuario.h"

#include "app/acao.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace accesscontrol {

namespace {
// Makes FrmCadGrupoUsuario known to app::RegistroJanela under this name.
app::RegistroJanela<FrmCadGrupoUsuario> registro(u"Cadastros_de_Grupos"_s);
}

FrmCadGrupoUsuario::FrmCadGrupoUsuario(QWidget *pai) : app::FormCadastro(pai)
{
    setObjectName(u"FrmCadGrupoUsuario"_s);
    setWindowTitle(u"Manutenção de Grupos"_s);
    db::Connection *conexao = app::principal()->DB_Corvena;

    Tb_Grupos = new db::Dataset(conexao, u"SELECT * FROM GRUPO ORDER BY CDGRUPO"_s, this);
    Tb_Grupos->setObjectName(u"Tb_Grupos"_s);
    Tb_Grupos->model()->setColumns({{u"CDGRUPO"_s, u"CODIGO"_s, 8}, {u"DESCRICAO"_s, u"DESCRIÇÃO GRUPO"_s, 50}});
    // the deletion that aplica() is about to write
    Tb_Grupos->BeforeDelete = [this] { m_grupoExcluido = Tb_Grupos->value(u"CDGRUPO"_s); };

    TB_Usuarios = new db::Dataset(
        conexao, u"SELECT * FROM USUARIO WHERE CDGRUPO = :CDGRUPO ORDER BY CDUSUARIO"_s, this);
    TB_Usuarios->setObjectName(u"TB_Usuarios"_s);
    TB_Usuarios->model()->setColumns({{u"CDUSUARIO"_s, u"CODIGO"_s, 8}, {u"NOME"_s, u"USUÁRIO"_s, 50}});
    // TB_Usuarios's CDGRUPO is tied to the current group's, so the panel follows the list as the
    // group changes.
    TB_Usuarios->setMaster(Tb_Grupos, {{u"CDGRUPO"_s, u"CDGRUPO"_s}});

    TB_Acesso = new db::Dataset(conexao, u"SELECT * FROM CONFIGACESSO WHERE CDGRUPO = :CDGRUPO"_s, this);
    TB_Acesso->setObjectName(u"TB_Acesso"_s);
    TB_Acesso->setLinkFields(Tb_Grupos, {{u"CDGRUPO"_s, u"CDGRUPO"_s}});

    // the users of the current group, under the list
    Painel_Usuarios = new QGroupBox(u"Usuarios Pertencentes ao Grupo Atual"_s, TabSheet_Consulta);
    Painel_Usuarios->setObjectName(u"Painel_Usuarios"_s);
    auto *painel = new QVBoxLayout(Painel_Usuarios);
    Grid_Usuarios = new app::GradeDados(Painel_Usuarios);
    Grid_Usuarios->setObjectName(u"Grid_Usuarios"_s);
    Grid_Usuarios->setDataset(TB_Usuarios);
    Grid_Usuarios->setContextMenuPolicy(Qt::CustomContextMenu);
    painel->addWidget(Grid_Usuarios);
    static_cast<QVBoxLayout *>(TabSheet_Consulta->layout())->addWidget(Painel_Usuarios);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    Removerusuariodogrupo1 = PopupMenu1->addAction(u"Remover usuário do grupo"_s);
    Removerusuariodogrupo1->setObjectName(u"Removerusuariodogrupo1"_s);
    app::conecta(Removerusuariodogrupo1, &QAction::triggered, this, [this] { Removerusuariodogrupo1Click(); });
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Grid_Usuarios->acaoExportar());
    connect(Grid_Usuarios, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // offered only while the group has users
        if (TB_Usuarios->isActive() && !TB_Usuarios->isEmpty())
            PopupMenu1->popup(Grid_Usuarios->viewport()->mapToGlobal(pos));
    });
    // Each change to the users' state or rows re-enables or disables the removal item; the call at
    // the end of the constructor sets it once at the start.
    connect(TB_Usuarios, &db::Dataset::stateChanged, this, &FrmCadGrupoUsuario::atualizaMenuUsuarios);
    connect(TB_Usuarios, &db::Dataset::rowsChanged, this, &FrmCadGrupoUsuario::atualizaMenuUsuarios);

    EDIT_DESCRICAO = campo(Tb_Grupos, u"EDIT_DESCRICAO"_s, u"DESCRIÇÃO GRUPO"_s, u"DESCRICAO"_s);
    EDIT_CODIGO = campoCodigo(Tb_Grupos, u"CDGRUPO"_s);

    // MAXID of this query is read to give a new group its code.
    opcoes.sqlMaximo = u"select max(CDGrupo) as MAXID from Grupo"_s;
    opcoes.campoMaximo = u"MAXID"_s;
    opcoes.campoChave = u"CDGRUPO"_s;
    opcoes.f5DuploClique = true;
    obrigatorio(EDIT_DESCRICAO);
    primeiroCampo = EDIT_DESCRICAO;
    inicia(Tb_Grupos);
    atualizaMenuUsuarios();
}

void FrmCadGrupoUsuario::atualizaMenuUsuarios()
{
    // The same test as the popup and Removerusuariodogrupo1Click use, so the item is never enabled
    // where the click would do nothing.
    Removerusuariodogrupo1->setEnabled(TB_Usuarios->isActive() && !TB_Usuarios->isEmpty());
}

bool FrmCadGrupoUsuario::verificaExclusao()
{
    // the database, not the panel: another workstation may have added one
    const db::Result usuarios = Tb_Grupos->connection()->execute(
        u"SELECT COUNT(*) AS N FROM USUARIO WHERE CDGRUPO = :CDGRUPO"_s,
        {{u"CDGRUPO"_s, Tb_Grupos->value(u"CDGRUPO"_s)}});
    // With N of 2, for example, the message is shown and false is returned, so the group stays.
    if (usuarios.value(u"N"_s).toInt() > 0) {
        app::msg::informacao(u"Remova todos os usuários do grupo, antes de apagá-lo!!!"_s);
        return false;
    }
    return true;
}

bool FrmCadGrupoUsuario::aplica()
{
    // BeforeDelete set this only when a deletion is pending; std::exchange clears it before the
    // write, whatever the write's result, so the next aplica() call takes the other path.
    if (m_grupoExcluido.isValid()) {
        // the group's access rows go with it, or a new group given the same
        // code would inherit them
        const QVariant grupo = std::exchange(m_grupoExcluido, QVariant());
        return app::AplicaAlteracoes(*Tb_Grupos, [&](db::Transaction &tx) {
            tx.execute(u"DELETE FROM CONFIGACESSO WHERE CDGRUPO = :CDGRUPO"_s, {{u"CDGRUPO"_s, grupo}});
        });
    }

    // A group without access rows gets one visible row per menu item, in
    // the same transaction as the group itself (its details: a refusal
    // withdraws both).
    const QVariant grupo = Tb_Grupos->value(u"CDGRUPO"_s);
    // Closed first so that open() reads with the new parameter and not with the rows of the group
    // shown before.
    TB_Acesso->close();
    TB_Acesso->setParam(u"CDGRUPO"_s, grupo);
    TB_Acesso->open();
    // A group that already has rows keeps them as they are; a new group 7 with twelve menu items
    // gets twelve rows, all with VISIVEL "S".
    if (TB_Acesso->isEmpty()) {
        for (const app::FrmPrincipal::Item &item : app::principal()->percorreMenu()) {
            TB_Acesso->append();
            TB_Acesso->setValue(u"CDGRUPO"_s, grupo);
            TB_Acesso->setValue(u"MENU"_s, item.nome);
            TB_Acesso->setValue(u"VISIVEL"_s, u"S"_s);
            TB_Acesso->post();
        }
    }
    // The group and its new access rows are written together.
    const bool gravou = app::AplicaAlteracoes({Tb_Grupos, TB_Acesso});
    // Closed again so the next aplica() reopens it for whatever group is current then.
    TB_Acesso->close();
    return gravou;
}

void FrmCadGrupoUsuario::Removerusuariodogrupo1Click()
{
    // Nothing happens while the group is being edited or when no user is shown.
    if (editando() || !TB_Usuarios->isActive() || TB_Usuarios->isEmpty())
        return;
    TB_Usuarios->edit();
    // The user stays in USUARIO, only without a group; at login such a user gets no access rows
    // applied.
    TB_Usuarios->setValue(u"CDGRUPO"_s, QVariant());
    TB_Usuarios->post();
    app::AplicaAlteracoes(*TB_Usuarios);
    // the panel again shows who is in the group
    TB_Usuarios->refresh();
}

} // namespace accesscontrol
