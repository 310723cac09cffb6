/*
 * Table model for the preview. It keeps pointers to the table, mapping, adjustments, context and
 * conference held by the window, and maps each visible line to a conference row through
 * m_visiveis, rebuilt on every reset. The columns are the tick box, the line, the status, for
 * balance kinds whom the row belongs to, one column per field, and the reasons last. Edits and
 * ticks are not applied here: setData hands the table index to aoDigitar or aoMarcar, and the
 * shown data changes when mostra is called again.
 */
#include "importacao/modeloprevia.h"

#include <QBrush>
#include <QColor>

using namespace Qt::StringLiterals;

namespace importacao {

namespace {

const QColor kRecusada(255, 205, 205); // a wrong cell
const QColor kDeixada(225, 225, 225);  // a row left out

} // namespace

ModeloPrevia::ModeloPrevia(QObject *pai) : QAbstractTableModel(pai) {}

void ModeloPrevia::mostra(const csv::Table *tabela, const Mapeamento *mapeamento, const Ajustes *ajustes,
                          const Contexto *contexto, const Conferencia *conferencia)
{
    // A full reset, as both the row and the column counts may change with a new conference or
    // kind.
    beginResetModel();
    m_tabela = tabela;
    m_mapeamento = mapeamento;
    m_ajustes = ajustes;
    m_contexto = contexto;
    m_conferencia = conferencia;
    refazVisiveis();
    endResetModel();
}

void ModeloPrevia::setSoRecusadas(bool so)
{
    beginResetModel();
    m_soRecusadas = so;
    refazVisiveis();
    endResetModel();
}

void ModeloPrevia::refazVisiveis()
{
    m_visiveis.clear();
    if (!m_conferencia)
        return;
    for (int i = 0; i < m_conferencia->linhas.size(); ++i) {
        const LinhaConferida &l = m_conferencia->linhas[i];
        // With only refused rows shown, a row left out is hidden even when it has problems, and so
        // is a row with none.
        if (!m_soRecusadas || (!l.deixada && !l.problemas.isEmpty()))
            m_visiveis << i;
    }
}

bool ModeloPrevia::temReferencia() const
{
    return m_conferencia && ehSaldo(m_conferencia->especie);
}

int ModeloPrevia::colunaMotivo() const
{
    // Example: a balance kind with 3 fields has the reference at 3, fields at 4 to 6 and the
    // reasons at 7; a registry with 3 fields has fields at 3 to 5 and the reasons at 6.
    return m_conferencia ? primeiroCampo() + static_cast<int>(definicao(m_conferencia->especie).campos.size()) : 0;
}

int ModeloPrevia::campoDaColuna(int coluna) const
{
    if (!m_conferencia || coluna < primeiroCampo() || coluna >= colunaMotivo())
        return -1;
    return coluna - primeiroCampo();
}

QStringList ModeloPrevia::problemasDoCampo(const LinhaConferida &l, int campo) const
{
    QStringList t;
    for (const Problema &p : l.problemas) {
        if (p.campo == campo)
            t << p.texto;
    }
    return t;
}

QString ModeloPrevia::textoSituacao(const LinhaConferida &l)
{
    if (l.deixada)
        return u"DEIXADA DE FORA"_s;
    return l.problemas.isEmpty() ? u"OK"_s : u"RECUSADA"_s;
}

int ModeloPrevia::rowCount(const QModelIndex &pai) const
{
    // Only visible rows count, so model rows differ from conference rows while only refused rows
    // are shown.
    return pai.isValid() ? 0 : static_cast<int>(m_visiveis.size());
}

int ModeloPrevia::columnCount(const QModelIndex &pai) const
{
    // The reasons column is the last, so the count is its index plus one.
    return pai.isValid() || !m_conferencia ? 0 : colunaMotivo() + 1;
}

QVariant ModeloPrevia::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o != Qt::Horizontal || papel != Qt::DisplayRole || !m_conferencia)
        return QAbstractTableModel::headerData(secao, o, papel);
    const DefinicaoEspecie &def = definicao(m_conferencia->especie);
    if (secao == Importar)
        return u"IMPORTAR"_s;
    if (secao == Linha)
        return u"LINHA"_s;
    if (secao == Situacao)
        return u"SITUAÇÃO"_s;
    if (secao == colunaMotivo())
        return u"MOTIVO"_s;
    // The reference column names a supplier for vouchers and a customer for any other balance
    // kind.
    if (temReferencia() && secao == Situacao + 1)
        return m_conferencia->especie == Especie::Vales ? u"FORNECEDOR ENCONTRADO"_s : u"CLIENTE ENCONTRADO"_s;
    const int campo = campoDaColuna(secao);
    return campo >= 0 ? def.campos[campo].ficha.rotulo : QVariant();
}

QVariant ModeloPrevia::data(const QModelIndex &i, int papel) const
{
    // An invalid index has row -1, for which linhaConferida also gives -1.
    const int conferida = linhaConferida(i.row());
    if (!i.isValid() || conferida < 0)
        return {};
    const LinhaConferida &l = m_conferencia->linhas[conferida];
    const int campo = campoDaColuna(i.column());
    if (i.column() == Importar)
        return papel == Qt::CheckStateRole ? QVariant(l.deixada ? Qt::Unchecked : Qt::Checked) : QVariant();
    // A left-out row is grey in every cell. Otherwise a field cell is red when a problem names
    // that field, and the status and reasons cells are red when the row has any problem, including
    // one tied to no field.
    if (papel == Qt::BackgroundRole) {
        if (l.deixada)
            return QBrush(kDeixada);
        const bool errado = campo >= 0 ? !problemasDoCampo(l, campo).isEmpty()
                                       : (i.column() == Situacao || i.column() == colunaMotivo()) && !l.problemas.isEmpty();
        return errado ? QVariant(QBrush(kRecusada)) : QVariant();
    }
    if (papel == Qt::ToolTipRole && campo >= 0) {
        const QStringList porque = problemasDoCampo(l, campo);
        return porque.isEmpty() ? QVariant() : QVariant(porque.join(u'\n'));
    }
    // Editing starts from textoDoCampo, which reads the file's cell with the adjustments, not from
    // the converted value.
    if (papel == Qt::EditRole && campo >= 0)
        return textoDoCampo(*m_tabela, *m_mapeamento, *m_ajustes, l.indice, campo);
    if (papel != Qt::DisplayRole)
        return {};
    if (i.column() == Linha)
        return l.linha;
    if (i.column() == Situacao)
        return textoSituacao(l);
    if (i.column() == colunaMotivo()) {
        QStringList motivos;
        const DefinicaoEspecie &def = definicao(m_conferencia->especie);
        for (const Problema &p : l.problemas)
            motivos << (p.campo >= 0 ? def.campos[p.campo].ficha.rotulo + u": "_s + p.texto : p.texto);
        return motivos.join(u"; "_s);
    }
    // Once the tick box, line, status, reasons and field columns are ruled out, only the reference
    // column is left.
    if (campo < 0) // whom a balance belongs to
        return l.referencia > 0 ? u"%1 - %2"_s.arg(l.referencia).arg(l.nomeReferencia) : QString();
    // a cell that cannot be read shows what the file holds
    if (!problemasDoCampo(l, campo).isEmpty() && app::vazio(l.ficha.value(definicao(m_conferencia->especie).campos[campo].ficha.coluna)))
        return textoDoCampo(*m_tabela, *m_mapeamento, *m_ajustes, l.indice, campo);
    const app::CampoFicha &f = definicao(m_conferencia->especie).campos[campo].ficha;
    return textoDoValor(f, l.ficha.value(f.coluna), m_contexto);
}

bool ModeloPrevia::setData(const QModelIndex &i, const QVariant &valor, int papel)
{
    const int conferida = linhaConferida(i.row());
    if (!i.isValid() || conferida < 0)
        return false;
    // The table index is passed on, not the model row, since filtering shifts the model rows.
    const int indice = m_conferencia->linhas[conferida].indice;
    if (i.column() == Importar && papel == Qt::CheckStateRole) {
        if (aoMarcar)
            aoMarcar(indice, valor.toInt() == Qt::Checked);
        // Returns true even without a handler; the model's own data is unchanged until mostra is
        // called again.
        return true;
    }
    const int campo = campoDaColuna(i.column());
    if (campo < 0 || papel != Qt::EditRole)
        return false;
    if (aoDigitar)
        aoDigitar(indice, campo, valor.toString());
    return true;
}

Qt::ItemFlags ModeloPrevia::flags(const QModelIndex &i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    // Only the tick column is checkable and only field columns are editable; line, status,
    // reference and reasons keep the base flags.
    if (i.column() == Importar)
        f |= Qt::ItemIsUserCheckable;
    if (campoDaColuna(i.column()) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace importacao
