#pragma once

#include "importacao/conferencia.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>

// The preview of "Importar Planilha": one line per row of the file, each
// value as it would be stored, a refused row marked with its line, the
// cells that are wrong and why. A cell is typed anew in place (what was
// typed replaces the file's cell for that row) and a row is left out by
// unticking it; the window checks the file again with the change.
namespace importacao {

class ModeloPrevia : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The columns before the fields.
    enum Coluna { Importar, Linha, Situacao };

    explicit ModeloPrevia(QObject *pai = nullptr);

    // What the model shows; it keeps pointers, valid until the next call.
    void mostra(const csv::Table *tabela, const Mapeamento *mapeamento, const Ajustes *ajustes,
                const Contexto *contexto, const Conferencia *conferencia);
    // Only the refused rows.
    void setSoRecusadas(bool so);
    bool soRecusadas() const { return m_soRecusadas; }
    // The row of the conference a line of the model shows.
    int linhaConferida(int linhaDoModelo) const { return m_visiveis.value(linhaDoModelo, -1); }
    // The model's column of a field.
    int colunaDoCampo(int campo) const { return primeiroCampo() + campo; }

    // Called when the user types a cell anew (the row's index in the
    // table, the field, the text) or ticks a row in or out.
    std::function<void(int indice, int campo, const QString &texto)> aoDigitar;
    std::function<void(int indice, bool importar)> aoMarcar;

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &i, int papel = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &i, const QVariant &valor, int papel = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &i) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;

    static QString textoSituacao(const LinhaConferida &l); // "OK", "RECUSADA", "DEIXADA DE FORA"

private:
    bool temReferencia() const;
    int primeiroCampo() const { return Situacao + 1 + (temReferencia() ? 1 : 0); }
    int colunaMotivo() const;
    // The field a column shows, -1 for the others.
    int campoDaColuna(int coluna) const;
    QStringList problemasDoCampo(const LinhaConferida &l, int campo) const;
    void refazVisiveis();

    const csv::Table *m_tabela = nullptr;
    const Mapeamento *m_mapeamento = nullptr;
    const Ajustes *m_ajustes = nullptr;
    const Contexto *m_contexto = nullptr;
    const Conferencia *m_conferencia = nullptr;
    QList<int> m_visiveis;
    bool m_soRecusadas = false;
};

} // namespace importacao
