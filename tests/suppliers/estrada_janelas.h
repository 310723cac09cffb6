#pragma once

// The payment sheet windows as the tests reach them: through the selector
// of the menu item "Pagar_Fornecedores".

#include "app/campos.h"
#include "app/janela.h"
#include "db/dataset.h"
#include "suppliers/estrada_folha.h"
#include "suppliers/frmchamafpg.h"
#include "suppliers/frmmontafpg.h"
#include "support/gui.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

namespace estrada {

// The selector from the menu.
inline suppliers::FrmChamaFPG *seletor(testsupport::Ambiente &amb)
{
    (void)QTest::qWaitFor([] { return !app::janela<suppliers::FrmChamaFPG>(); });
    amb.menu("Pagar_Fornecedores");
    return app::janela<suppliers::FrmChamaFPG>();
}

// A new sheet of the date through the selector: its milk sheet.
inline suppliers::FrmMontaFPG *criaFolha(testsupport::Ambiente &amb, const QDate &data = kFolha)
{
    suppliers::FrmChamaFPG *s = seletor(amb);
    s->EDIT_DATA->setData(data);
    s->Bt_CriarFolha->click();
    return app::janela<suppliers::FrmMontaFPG>();
}

// A sheet of the list opened through the selector's context menu.
template <class W>
W *abre(testsupport::Ambiente &amb, const QDate &data, bool produtos)
{
    suppliers::FrmChamaFPG *s = seletor(amb);
    s->Tb_Folhas->locate("DATA", data);
    (produtos ? s->Visualizar_Folha_Produtos : s->Visualizar_Folha_Leite)->trigger();
    return app::janela<W>();
}

inline void vaiPara(suppliers::JanelaFolha *w, const QString &nome)
{
    QVERIFY(w->Q_Linhas->locate("NOME", nome));
}

} // namespace estrada
