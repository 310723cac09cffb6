/*
 * Runs user actions in one transaction and turns what goes wrong into Recusa values. Database
 * errors are sorted into refusal kinds, then shown with an icon and focus chosen from a ModoAcao.
 * tentaAplicar writes the pending changes of a list of datasets, and also decides on failure
 * whether those changes are forgotten, reloaded, retried or kept. Each successful commit is
 * announced through the AvisoGravacao singleton.
 */
#include "app/acao.h"

#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/database.h"
#include "db/dataset.h"

#include <QWidget>

namespace app {

Recusa Recusa::doBanco(const db::Error &erro, const QString &texto)
{
    // Anything the checks below do not recognise counts as one of the database's rules; the order
    // matters when an error matches more than one test.
    Tipo tipo = Tipo::Regra; // the database's own rules
    if (erro.isForeignKey())
        tipo = Tipo::EmUso;
    else if (erro.isConnectionLost() || erro.isCommitUncertain())
        tipo = Tipo::ConexaoCaiu;
    else if (erro.isOutOfRange())
        tipo = Tipo::NaoCabe;
    else if (erro.isRowInUse() || erro.isUpdateConflict() || erro.isRowGone())
        tipo = Tipo::Conflito;
    // An empty caller text lets textoDaRecusa word it from the error.
    Recusa recusa(texto.isEmpty() ? textoDaRecusa(erro) : texto, {}, Gravidade::Aviso, tipo);
    // This mark lets mostraRecusa tell database refusals from the program's own, so iconeDasRegras
    // never applies to them.
    recusa.m_doBanco = true;
    return recusa;
}

QMessageBox::Icon iconeDe(Recusa::Gravidade gravidade)
{
    switch (gravidade) {
    case Recusa::Gravidade::Informacao:
        return QMessageBox::Information;
    case Recusa::Gravidade::Erro:
        return QMessageBox::Critical;
    case Recusa::Gravidade::Aviso:
        break;
    }
    return QMessageBox::Warning;
}

ModoAcao comIcone(QMessageBox::Icon icone, QWidget *foco)
{
    ModoAcao modo;
    modo.icone = icone;
    modo.foco = foco;
    return modo;
}

std::optional<Recusa> confereRegras(const std::function<void()> &confere, FalhaDoBanco falha)
{
    try {
        confere();
    } catch (const Recusa &r) {
        return r;
    } catch (const db::Error &e) {
        // Rethrowing keeps the original db::Error for the error dialog, not a Recusa.
        if (falha == FalhaDoBanco::Erro)
            throw;
        return Recusa::doBanco(e);
    }
    return std::nullopt;
}

AvisoGravacao &AvisoGravacao::instancia()
{
    static AvisoGravacao aviso;
    return aviso;
}

std::optional<Recusa> tentaAcao(db::Connection &conexao, const std::function<void(db::Transaction &)> &acao,
                                FalhaDoBanco falha)
{
    std::optional<Recusa> recusa = confereRegras([&] { conexao.transaction(acao); }, falha);
    // gravou fires only when the transaction committed without a refusal.
    if (!recusa)
        Q_EMIT AvisoGravacao::instancia().gravou();
    return recusa;
}

void mostraRecusa(const Recusa &recusa, const ModoAcao &modo)
{
    // Precedence: the window's icon, then iconeDasRegras for the program's refusals, then the
    // refusal's own severity.
    std::optional<QMessageBox::Icon> icone = modo.icone;
    if (!icone && !recusa.doBanco())
        icone = modo.iconeDasRegras;
    msg::mostra(icone.value_or(iconeDe(recusa.gravidade())), recusa.texto(), QMessageBox::Ok);
    // The refusal's field is looked up in campos; a field missing there, or an empty one, falls
    // back to foco, and a null result moves no focus.
    if (QWidget *campo = modo.campos.value(recusa.campo(), modo.foco))
        campo->setFocus(Qt::OtherFocusReason);
}

bool executaAcao(db::Connection &conexao, const std::function<void(db::Transaction &)> &acao, const ModoAcao &modo)
{
    const std::optional<Recusa> recusa = tentaAcao(conexao, acao);
    if (recusa)
        mostraRecusa(*recusa, modo);
    return !recusa;
}

bool executaAcao(db::Connection &conexao, const std::function<void(db::Transaction &)> &acao,
                 QMessageBox::Icon icone)
{
    return executaAcao(conexao, acao, comIcone(icone));
}

// ---------------------------------------------------------------------------
// datasets

std::optional<Recusa> tentaAplicar(const QList<db::Dataset *> &datasets,
                                   const std::function<void(db::Transaction &)> &tambem,
                                   const OpcoesAplicacao &opcoes)
{
    db::Connection *conexao = nullptr;
    int pendentes = 0;
    for (db::Dataset *ds : datasets) {
        // Posting an open edit first makes its row part of changeCount and of what is written.
        if (ds->isEditing())
            ds->post();
        pendentes += ds->changeCount();
        if (!conexao)
            conexao = ds->connection();
    }
    // With no dataset, or nothing pending and no extra action, there is no transaction at all.
    if (!conexao || (pendentes == 0 && !tambem))
        return std::nullopt;
    // Used only on refusals; with manterPendentes the typed changes survive for the window to
    // show.
    auto retira = [&] {
        if (!opcoes.manterPendentes) {
            for (db::Dataset *ds : datasets)
                ds->cancelUpdates();
        }
    };
    try {
        conexao->transaction([&](db::Transaction &tx) {
            if (!opcoes.tambemGrava)
                db::writeChanges(tx, datasets);
            if (tambem)
                tambem(tx);
        });
    } catch (const db::ChangedElsewhere &e) {
        // rolled back by now: the refused rows show what is stored, the
        // rest as asked
        db::forgetWrites(datasets);
        if (opcoes.falha == FalhaDoBanco::Erro)
            throw;
        QStringList nomes;
        for (const int r : e.records()) {
            if (opcoes.nomeDaLinha)
                nomes << opcoes.nomeDaLinha(db::RowView(*e.dataset(), r));
        }
        // Only the conflicting rows are read again, after their names were taken from what was
        // typed.
        e.dataset()->reloadRows(e.records());
        retira();
        return Recusa(opcoes.textoLinhasAlteradas ? opcoes.textoLinhasAlteradas(nomes) : textoLinhasAlteradas(nomes),
                      {}, Recusa::Gravidade::Aviso, Recusa::Tipo::Conflito);
    } catch (const db::Error &e) {
        // rolled back by now: the message waits for nothing
        db::forgetWrites(datasets);
        if (opcoes.falha == FalhaDoBanco::Erro)
            throw;
        if (opcoes.tentaDeNovo && opcoes.tentaDeNovo(e))
            return tentaAplicar(datasets, tambem, opcoes);
        retira();
        return Recusa::doBanco(e, opcoes.textoRecusa ? opcoes.textoRecusa(e) : QString());
    } catch (const Recusa &r) {
        // one of the rules the action checks: what was typed stays pending
        db::forgetWrites(datasets);
        return r;
    } catch (...) {
        db::forgetWrites(datasets);
        throw;
    }
    // Merging only after commit means a rollback never leaves the change logs cleared.
    db::mergeChangeLogs(datasets);
    Q_EMIT AvisoGravacao::instancia().gravou();
    return std::nullopt;
}

bool AplicaAlteracoes(const QList<db::Dataset *> &datasets, const std::function<void(db::Transaction &)> &tambem,
                      const OpcoesAplicacao &opcoes)
{
    const std::optional<Recusa> recusa = tentaAplicar(datasets, tambem, opcoes);
    if (recusa)
        mostraRecusa(*recusa, opcoes.modo);
    return !recusa;
}

bool AplicaAlteracoes(db::Dataset &dataset, const std::function<void(db::Transaction &)> &tambem)
{
    return AplicaAlteracoes(QList<db::Dataset *>{&dataset}, tambem);
}

} // namespace app
