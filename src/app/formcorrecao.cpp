/*
 * Builds a window for correcting rows in place: a title band over a GradeLancamento grid tied to
 * one dataset. While a row is being edited, AfterEdit copies its typed columns into m_lidos.
 * AfterPost compares the posted values with that copy and gathers the changed decimal cells in
 * m_digitados, one entry per key. gravaAlteracoes first registers the grid's current row, then
 * builds the record entries through valoresDe and passes the dataset and the recording step to
 * AplicaAlteracoes. FormClose either writes, or lets the user drop what is pending. inicia must
 * run before the grid is used, because it sets m_tabela and the dataset hooks.
 */
#include "app/formcorrecao.h"

#include "app/acao.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/mensagens.h"
#include "app/rotinas.h"
#include "db/dataset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

FormCorrecao::FormCorrecao(QWidget *pai) : Janela(pai)
{
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);
    Painel_Titulo = new QWidget(this);
    Painel_Titulo->setObjectName(u"Painel_Titulo"_s);
    m_banda = new QHBoxLayout(Painel_Titulo);
    lb_Titulo = new QLabel(Painel_Titulo);
    lb_Titulo->setObjectName(u"lb_Titulo"_s);
    QFont f = lb_Titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    lb_Titulo->setFont(f);
    m_banda->addWidget(lb_Titulo);
    m_banda->addSpacing(30);
    principal->addWidget(Painel_Titulo);

    Grid_Correcao = new GradeLancamento(this);
    Grid_Correcao->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid_Correcao->opcoes.acrescenta = false;
    // the row goes into the window's copy as the cursor leaves it
    Grid_Correcao->opcoes.perguntaAoSair.clear();
    // The grid's row check is numeroEsvaziado, which compares against m_lidos; before any row has
    // been edited m_lidos is empty, so nothing is refused.
    Grid_Correcao->recusaLinha = [this](const db::Dataset &linha) { return numeroEsvaziado(linha); };
    principal->addWidget(Grid_Correcao, 1);
}

void FormCorrecao::inicia(db::Dataset *tabela, const QVector<GradeLancamento::Coluna> &colunas)
{
    m_tabela = tabela;
    lb_Titulo->setText(opcoes.titulo);
    if (!opcoes.campoBusca.isEmpty()) {
        Label_consulta = new QLabel(opcoes.rotuloBusca, Painel_Titulo);
        Label_consulta->setObjectName(u"Label_consulta"_s);
        Edit_consulta = new EditTexto(Painel_Titulo);
        Edit_consulta->setObjectName(u"Edit_consulta"_s);
        Edit_consulta->setMaximumWidth(300);
        Label_consulta->setBuddy(Edit_consulta);
        m_banda->addWidget(Label_consulta);
        m_banda->addWidget(Edit_consulta);
        ligaBusca(Edit_consulta, tabela, opcoes.campoBusca);
    }
    m_banda->addStretch(1);
    Sair = new QPushButton(u"&Sair"_s, Painel_Titulo);
    Sair->setObjectName(u"Sair"_s);
    Sair->setFocusPolicy(Qt::NoFocus);
    m_banda->addWidget(Sair);
    conecta(Sair, &QPushButton::clicked, this, [this] { SairClick(); });

    // The dataset is asked to check changed cells: a row is written only while the cells changed
    // in it still hold what was read.
    tabela->setCheckChangedCells(true);
    Grid_Correcao->setDataset(tabela);
    Grid_Correcao->setColunas(colunas);
    // m_lidos gets one value per grid column, in the grid's order, so index i always matches
    // colunas()[i]; it is taken afresh each time a row's editing begins.
    tabela->AfterEdit = [this] {
        m_lidos.clear();
        for (const GradeLancamento::Coluna &c : Grid_Correcao->colunas())
            m_lidos << m_tabela->value(c.campo);
    };
    // the amounts changed in the row, for the record
    tabela->AfterPost = [this] {
        // Only the first key field identifies a row; with no key field, nothing is gathered for
        // the row (see the return below).
        const QString campoChave = m_tabela->keyFields().value(0);
        const QVector<GradeLancamento::Coluna> &colunas = Grid_Correcao->colunas();
        Digitado d{m_tabela->value(campoChave), {}};
        for (int i = 0; i < colunas.size() && i < m_lidos.size(); ++i) {
            const QVariant agora = m_tabela->value(colunas[i].campo);
            // Only decimal columns whose value differs from the snapshot are kept. "antes" is the
            // dataset's original value, not m_lidos: read 0,45, typed 0,50, then edited again to
            // 0,55 gives valor 0,55 and antes 0,45.
            if (colunas[i].editor == GradeLancamento::Coluna::Editor::Decimal && agora != m_lidos[i])
                d.valores.append({colunas[i].campo, agora, m_tabela->originalValue(colunas[i].campo),
                                  colunas[i].decimais});
        }
        if (d.valores.isEmpty() || campoChave.isEmpty())
            return;
        // Merges by key, so each row has one entry: a field already there is replaced by the newer
        // one, and a new field is appended.
        for (Digitado &antes : m_digitados) {
            if (antes.chave == d.chave) {
                for (const auto &v : d.valores) {
                    auto it = std::find_if(antes.valores.begin(), antes.valores.end(),
                                           [&](const Digitado::Valor &a) { return a.campo == v.campo; });
                    if (it != antes.valores.end())
                        *it = v; // what was read too: the row may have been read again since
                    else
                        antes.valores.append(v);
                }
                return;
            }
        }
        m_digitados.append(d);
    };
    // Opened only after the grid and both hooks are set, so the first edit already has its
    // snapshot hook.
    tabela->open();
}

QString FormCorrecao::textoNumeroVazio(const QString &coluna) const
{
    return u"Digite um valor em %1! O campo não pode ficar vazio."_s.arg(coluna);
}

std::optional<Recusa> FormCorrecao::numeroEsvaziado(const db::Dataset &linha) const
{
    const QVector<GradeLancamento::Coluna> &colunas = Grid_Correcao->colunas();
    // A decimal cell is refused only when it is null now but was not null when editing began; a
    // cell already empty when read may stay empty. The message names the model's column title, or
    // the field when the model lacks the column.
    for (int i = 0; i < colunas.size() && i < m_lidos.size(); ++i) {
        const GradeLancamento::Coluna &c = colunas[i];
        if (c.editor != GradeLancamento::Coluna::Editor::Decimal || !linha.isNull(c.campo) || m_lidos[i].isNull())
            continue;
        const db::DatasetModel *m = m_tabela->model();
        const int coluna = m->columnOf(c.campo);
        return Recusa(textoNumeroVazio(coluna >= 0 ? m->columns()[coluna].title : c.campo), c.campo);
    }
    return std::nullopt;
}

bool FormCorrecao::gravaAlteracoes()
{
    // The row being typed must pass its checks (numeroEsvaziado) before anything is applied; if it
    // is refused, nothing is written.
    if (!Grid_Correcao->registraLinha())
        return false;
    OpcoesAplicacao aplicacao;
    // Pending changes stay in the dataset after a refusal; FormClose relies on this when
    // m_recusada is set.
    aplicacao.manterPendentes = true;
    aplicacao.nomeDaLinha = [campo = opcoes.campoNome](const db::RowView &linha) {
        return linha.value(campo).toString().trimmed();
    };
    aplicacao.textoLinhasAlteradas = opcoes.textoLinhasAlteradas;
    // the record: a row for each row corrected and each action its columns are
    struct Corrigida
    {
        QString acao;
        QVariant chave;
        QList<ValorRegistrado> valores;
    };
    QList<Corrigida> corrigidas;
    // acaoRegistro comes first, then each distinct action from acaoDoCampo. With acaoRegistro A
    // and acaoDoCampo {DEBITO: B, SALDO: B}, the list is {A, B}, so each typed row gives at most
    // two record entries.
    QStringList acoes = {opcoes.acaoRegistro};
    for (const QString &acao : opcoes.acaoDoCampo)
        if (!acoes.contains(acao))
            acoes << acao;
    for (const Digitado &d : m_digitados) {
        for (const QString &acao : acoes) {
            if (QList<ValorRegistrado> valores = valoresDe(d, acao); !valores.isEmpty())
                corrigidas.append({acao, d.chave, valores});
        }
    }
    std::function<void(db::Transaction &)> registra;
    // The recording step is set only when there is an action, something to record and a pending
    // change; otherwise an empty function is passed. It runs inside the same transaction tx as the
    // write.
    if (!opcoes.acaoRegistro.isEmpty() && !corrigidas.isEmpty() && m_tabela->hasPendingChanges())
        registra = [&](db::Transaction &tx) {
            for (const Corrigida &c : corrigidas)
                registraOperacao(tx, c.acao, chaveComNome(tx, opcoes.cadastroRegistro, c.chave), c.valores);
        };
    // After a refusal m_digitados is kept, so a later write still records those rows; valoresDe
    // then drops the rows that were read again.
    m_recusada = !AplicaAlteracoes({m_tabela}, registra, aplicacao);
    if (!m_recusada)
        m_digitados.clear();
    return !m_recusada;
}

QList<ValorRegistrado> FormCorrecao::valoresDe(const Digitado &d, const QString &acao) const
{
    // a row read again after a refusal holds the database's values, no
    // longer what was typed in it: it is not written, nor told; nor is a
    // value typed back to what was read
    QList<ValorRegistrado> valores;
    const db::DatasetModel *m = m_tabela->model();
    for (const GradeLancamento::Coluna &c : Grid_Correcao->colunas()) { // in the grid's order
        const auto typed = std::find_if(d.valores.begin(), d.valores.end(),
                                        [&](const Digitado::Valor &v) { return v.campo == c.campo; });
        if (typed == d.valores.end())
            continue;
        const Digitado::Valor &v = *typed;
        // A field with no entry in acaoDoCampo belongs to acaoRegistro.
        if (opcoes.acaoDoCampo.value(v.campo, opcoes.acaoRegistro) != acao)
            continue;
        // The typed value must still be the dataset's current value for that key. A row read again
        // after a refusal holds other values and is skipped, and so is a value typed as empty.
        if (v.valor.isNull() || m_tabela->lookup(m_tabela->keyFields().value(0), d.chave, v.campo) != v.valor)
            continue;
        const db::Decimal agora = db::Decimal::fromVariant(v.valor, v.decimais);
        const std::optional<db::Decimal> antes =
            v.antes.isNull() ? std::nullopt : std::optional(db::Decimal::fromVariant(v.antes, v.decimais));
        // Compared as db::Decimal at the column's decimals, so a value typed back to what was read
        // records nothing.
        if (antes == agora)
            continue;
        const int coluna = m->columnOf(v.campo);
        valores.append({coluna >= 0 ? m->columns()[coluna].title : v.campo, agora, antes});
    }
    return valores;
}

void FormCorrecao::SairClick()
{
    close();
}

bool FormCorrecao::FormClose()
{
    // Three ways out. A refused row asks first, and No keeps the window open. After a refused
    // write with changes pending, Yes drops them; No falls through to gravaAlteracoes. Otherwise
    // the changes are written, and a refusal keeps the window open.
    if (!Grid_Correcao->registraLinha()) {
        // the row being typed was refused (a number emptied): as after any
        // other refusal, the user may drop what was typed and leave
        if (!FormCadastro::confirmaCancelamento())
            return false;
        m_tabela->cancel();
        m_tabela->cancelUpdates();
    } else if (m_recusada && m_tabela->hasPendingChanges() && FormCadastro::confirmaCancelamento()) {
        // after a refusal the user may drop what is still pending
        m_tabela->cancelUpdates();
    } else if (!gravaAlteracoes()) {
        return false;
    }
    // The dataset is closed only when the window really closes.
    m_tabela->close();
    return true;
}

} // namespace app
