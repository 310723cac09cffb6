#pragma once

// The payment sheet windows as the tests reach them: through the selector
// of the menu item "Pagar_Fornecedores".

#include "app/campos.h"
#include "app/frmprincipal.h"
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

// The company the printouts head with, as the main window reads it.
inline void empresa(testsupport::Ambiente &amb, const QString &razaoSocial)
{
    amb.conexao().execute("INSERT INTO EMPRESA (CDEMPRESA, RAZAOSOCIAL, CNPJ) VALUES (1, :R, '11222333000181')",
                          {{"R", razaoSocial}});
    amb.principal().tb_empresa->refresh();
}

inline void vaiPara(suppliers::JanelaFolha *w, const QString &nome)
{
    QVERIFY(w->Q_Linhas->locate("NOME", nome));
}

} // namespace estrada
