#pragma once

#include "app/formcadastro.h"

#include <optional>

namespace app {
class EditTexto;
}

namespace db {
class Dataset;
}

namespace cheques {

// "Tipo de Baixa  Cheques": the write-off types of the cheques (deposited,
// returned, passed on ...), each a name; a type a cheque carries stays.
class FrmCadTipoSaida : public app::FormCadastro
{
    Q_OBJECT

public:
    explicit FrmCadTipoSaida(QWidget *pai = nullptr);

    db::Dataset *Tb_TipoSaida = nullptr;
    app::EditTexto *EDIT_NOME = nullptr;

protected:
    bool verificaExclusao() override;
    bool aplica() override;

private:
    std::optional<int> m_apagando; // the type whose deletion was asked for
};

} // namespace cheques
