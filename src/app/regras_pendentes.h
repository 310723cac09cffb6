#pragma once

// What a click on a menu item does before opening, for items whose windows
// are still to be built. Each rule is registered on its own in
// regras_pendentes.cpp: the click runs it, then says the window is not
// available yet. Whoever builds the window moves the rule to the window's
// registration, for example
//     app::RegistroJanela<Frmpedido> registro(u"Vendas_"_s, exigeCaixaAberto);
// and takes it out of here (an item registered twice stops the program).
namespace app::pendente {

// "Vendas": the open sales cash day is read afresh into DataCaixa; without
// one, "Não Existe Caixa Aberto" and nothing opens.
bool exigeCaixaAberto(bool aberta);

} // namespace app::pendente
