/*
 * Holds the main menu as one static table, with the helpers that read it. itensDoMenu builds the
 * list on its first call and returns the same vector on every later call. itemDoMenu scans that
 * vector for a component name. legendaComAtalho chooses a caption's Alt letter against a set of
 * letters already taken, which the caller carries across the captions of one menu. Each choice
 * adds its letter to that set, so captions must be passed in the order they appear for later ones
 * to avoid earlier letters.
 */
#include "app/menu.h"

#include "app/letras.h"

using namespace Qt::StringLiterals;

namespace app {

// The main menu, in order: component name (stored per user group in
// CONFIGACESSO, so it must never change), caption with its blanks, level,
// and the window the item opens with that window's caption.
const QVector<ItemMenu> &itensDoMenu()
{
    // A function-local static, initialised once and kept until the program ends, so the pointers
    // itemDoMenu returns stay valid. The last field is true for only three items:
    // Embalamento_de_Manteiga, Equipe_ and Sobre. Separators use the caption "-" and an "N"-number
    // name. Captions keep their trailing blanks exactly as written. Submenu heads, Painel,
    // Relatorio_Vendas and both Sair entries have no window class.
    static const QVector<ItemMenu> itens = {
        {u"Controle_Acesso"_s, u"Controle de Acesso "_s, 1, {}, {}, false},
        {u"Cadastros_de_Grupos"_s, u"Cadastros de Grupos"_s, 2, u"FrmCadGrupoUsuario"_s, u"Manutenção de Grupos"_s, false},
        {u"Cadastro_de_Usuarios"_s, u"Cadastro de Usuários       "_s, 2, u"FrmCadUsuario"_s, u"Manutenção de Usuários"_s, false},
        {u"Configuracao_de_Acesso_Usuario"_s, u"Configura Acesso Usuário"_s, 2, u"FrmConfiguraAcesso"_s, u"Configuração do Acesso aos Itens de Menu"_s, false},
        {u"Registro_de_Operacoes"_s, u"Registro de Operações"_s, 2, u"FrmRegistroOperacoes"_s, u"Registro de Operações"_s, false},
        {u"N6"_s, u"-"_s, 2, {}, {}, false},
        {u"Cadastro_de_Empresa"_s, u"Cadastro de Empresa"_s, 2, u"FrmCadEmpresa"_s, u"Manutenção da Empresa"_s, false},
        {u"Clientes"_s, u"Clientes "_s, 1, {}, {}, false},
        {u"Cadastro_de_Clientes"_s, u"Cadastro de Clientes             "_s, 2, u"FrmCadCliente"_s, u"Cadastro de Cliente"_s, false},
        {u"N7"_s, u"-"_s, 2, {}, {}, false},
        {u"Cadastro_Descontos_Clientes"_s, u"Cadastro Descontos Clientes"_s, 2, u"FrmCadClienteDesconto"_s, u"Manutenção de  Desconto Clientes"_s, false},
        {u"N9"_s, u"-"_s, 2, {}, {}, false},
        {u"Manutencao_de_Clientes"_s, u"Manutenção de Clientes"_s, 2, u"FrmConcerta_Cliente"_s, u"Manutenção de Clientes"_s, false},
        {u"Fornecedores"_s, u"Fornecedores "_s, 1, {}, {}, false},
        {u"Cadastros_de_Fornecedores"_s, u"Cadastro de Fornecedores"_s, 2, u"FrmCadFornecedor"_s, u"Manutenção do Cadastro de Fornecedor"_s, false},
        {u"N2"_s, u"-"_s, 2, {}, {}, false},
        {u"Lancar_Haver_Fornecedores"_s, u"Lançar Haver Fornecedores"_s, 2, u"FrmMontaVale"_s, u"Manutenção de Vale"_s, false},
        {u"Pagar_Fornecedores"_s, u"Pagar Fornecedores"_s, 2, u"FrmChamaFPG"_s, u"Pagamento Fornecedores"_s, false},
        {u"Extrato_do_Fornecedor"_s, u"Extrato do Fornecedor"_s, 2, u"FrmExtratoFornecedor"_s, u"Extrato do Fornecedor"_s, false},
        {u"N10"_s, u"-"_s, 2, {}, {}, false},
        {u"Alteracao_preco_Leite_e_Debito"_s, u"Alteração Preco Leite e Debito  Fornecedor"_s, 2, u"FrmConcerta_Fornec"_s, u"Alteração de Preco Leite e Debito Fornecedor"_s, false},
        {u"Alteracao_preco_fornecedor"_s, u"Alteração Preço Fornecedor"_s, 2, u"FrmConcerta_Fornec_Preco"_s, u"Manutenção de Preços de Fornecedores"_s, false},
        {u"N20"_s, u"-"_s, 2, {}, {}, false},
        {u"Produtos"_s, u"Produtos "_s, 1, {}, {}, false},
        {u"Compra_de_Produtos"_s, u"Compra de Produtos"_s, 2, u"FrmEntradaProdutos"_s, u"COMPRA DE PRODUTOS"_s, false},
        {u"N19"_s, u"-"_s, 2, {}, {}, false},
        {u"Cadastro_de_Produtos"_s, u"Cadastro de Produtos        "_s, 2, u"FrmCadProduto"_s, u"Manutenção do Cadastro de Produto"_s, false},
        {u"N8"_s, u"-"_s, 2, {}, {}, false},
        {u"Cadastro_Tipo_Produto"_s, u"Cadastro Tipo Produto"_s, 2, u"FrmCadTipo"_s, u"Manutenção de Tipo de Produtos"_s, false},
        {u"Preco_de_Leite"_s, u"Configuração / Preço Leite"_s, 2, u"FrmCadconfiguracao"_s, u"Configurações Gerais"_s, false},
        {u"N1"_s, u"-"_s, 2, {}, {}, false},
        {u"Entrada_de_Leite"_s, u"Entrada de Leite"_s, 2, u"FrmEntLeite"_s, u"Entrada de Leite"_s, false},
        {u"Saida_para_Producao"_s, u"Saida para Produção"_s, 2, u"FrmSaidaProducao"_s, u"Saida Para Produção"_s, false},
        {u"N11"_s, u"-"_s, 2, {}, {}, false},
        {u"Alteracao_de_estoque"_s, u"Alteração de Estoque"_s, 2, u"FrmConcerta_Prod"_s, u"Alteração de Estoque"_s, false},
        {u"Entrada_de_Creme"_s, u"Entrada de Creme"_s, 2, u"FrmEntProduto"_s, u"Entrada de Creme"_s, false},
        {u"N18"_s, u"-"_s, 2, {}, {}, false},
        {u"Embalamento_de_Manteiga"_s, u"Embalamento de Manteiga"_s, 2, u"FrmEmbalaManteiga"_s, u"EMBALAMENTO DE MANTEIGA"_s, true},
        {u"Movimento_Diario"_s, u"Movimento Diario "_s, 1, {}, {}, false},
        {u"Movimento_Caixa"_s, u"Movimento Caixa"_s, 2, u"FrmChamacaixaGeral"_s, u"Caixa Geral"_s, false},
        {u"N3"_s, u"-"_s, 2, {}, {}, false},
        {u"Cadastro_de_Conta"_s, u"Cadastro de Conta"_s, 2, u"FrmCadConta"_s, u"Manutenção de Contas"_s, false},
        {u"Vendas"_s, u"Vendas "_s, 1, {}, {}, false},
        {u"Abrir_Encerrar_Caixa"_s, u"Abrir / Encerrar / Alterar Caixa                "_s, 2, u"FrmChamaPedido"_s, u"Abertura/Fechamento Caixa"_s, false},
        {u"Vendas_"_s, u"Vendas         "_s, 2, u"Frmpedido"_s, u"Venda de Produtos"_s, false},
        {u"Manutencao_de_Vendas"_s, u"Manutenção de Vendas"_s, 2, u"FrmVerpedido"_s, u"Manutenção de Vendas"_s, false},
        {u"N16"_s, u"-"_s, 2, {}, {}, false},
        {u"Devolucao"_s, u"Devolução "_s, 2, u"FrmEntDevolucao"_s, u"Entrada de Devolução"_s, false},
        {u"N4"_s, u"-"_s, 2, {}, {}, false},
        {u"Recebimentos"_s, u"Recebimentos"_s, 2, u"FrmRecebimento"_s, u"Recebimento"_s, false},
        {u"N5"_s, u"-"_s, 2, {}, {}, false},
        {u"Lancar_Cheque"_s, u"Lançar Cheque"_s, 2, u"FrmCadCheque"_s, u"LANÇAMENTO DE CHEQUES"_s, false},
        {u"Alteracao_e_baixa_de_cheques"_s, u"Alteração e Baixa de Cheques"_s, 2, u"FrmAlteraCheque"_s, u"Alteração e Baixa de Cheques"_s, false},
        {u"N17"_s, u"-"_s, 2, {}, {}, false},
        {u"Cadastro_Tipo_Baixa_Cheque"_s, u"Cadastro Tipo Baixa Cheque"_s, 2, u"FrmCadTipoSaida"_s, u"Tipo de Baixa  Cheques"_s, false},
        {u"Cadastro_de_Forma_de_Pagamento"_s, u"Cadastro de Forma de Pagamento"_s, 2, u"frmCadFormaPgto"_s, u"Cadastro de Forma de Pagamento"_s, false},
        {u"Relatorios"_s, u"Relatórios "_s, 1, {}, {}, false},
        {u"Painel"_s, u"Painel"_s, 2, {}, {}, false},
        {u"N25"_s, u"-"_s, 2, {}, {}, false},
        {u"Relatorio_Despesas"_s, u"Despesas"_s, 2, u"FrmrelCaixaGeral"_s, u"Impressão de Contas"_s, false},
        {u"N12"_s, u"-"_s, 2, {}, {}, false},
        {u"Relatorio_Pagamentos"_s, u"Recebimentos"_s, 2, u"FrmRelRecebimento"_s, u"Relatório de Recebimento"_s, false},
        {u"N24"_s, u"-"_s, 2, {}, {}, false},
        {u"Relatorio_Cheques"_s, u"Cheques"_s, 2, u"FrmConsultaCheque"_s, u"Consulta de Cheques"_s, false},
        {u"N15"_s, u"-"_s, 2, {}, {}, false},
        {u"Relatorio_Clientes"_s, u"Clientes"_s, 2, u"FrmRelCliente"_s, u"Relatório de Clientes"_s, false},
        {u"N14"_s, u"-"_s, 2, {}, {}, false},
        {u"Relatorio_Vendas"_s, u"Vendas"_s, 2, {}, {}, false},
        {u"Relatorio_Vendas_por_Tipo"_s, u"Valores  (Por Tipo)              "_s, 3, u"FrmConsultaVendas"_s, u"Consulta de Vendas"_s, false},
        {u"Relatorio_Produtos"_s, u"Produtos"_s, 3, u"FrmRelVendas"_s, u"Relatório de Vendas"_s, false},
        {u"N13"_s, u"-"_s, 2, {}, {}, false},
        {u"Relatorio_Sadia_Producao"_s, u"Saída Produção"_s, 2, u"FrmRelSaidaProducao"_s, u"Relatório de Produção"_s, false},
        {u"N22"_s, u"-"_s, 2, {}, {}, false},
        {u"Relatorio_Entrada_Leite"_s, u"Entrada de Leite"_s, 2, u"FrmRelEntradaProducao"_s, u"Relatório de Entrada de Leite"_s, false},
        {u"Relatorio_Entrada_Creme"_s, u"Entrada de Creme"_s, 2, u"FrmRelEntCreme"_s, u"Relatório de Entrada de Creme"_s, false},
        {u"Relatorio_Devolucao"_s, u"Devolução"_s, 2, u"FrmConsultaDevolucao"_s, u"Consulta de Produtos Devolvidos"_s, false},
        {u"N23"_s, u"-"_s, 2, {}, {}, false},
        {u"Relatorio_Estoque"_s, u"Estoque"_s, 2, u"FrmRelEstoque"_s, u"Relatório de Estoque"_s, false},
        {u"N21"_s, u"-"_s, 2, {}, {}, false},
        {u"Relatorio_Compra_Produtos"_s, u"Compra de Produtos"_s, 2, u"FrmRelcompra"_s, u"Relatório de Compras"_s, false},
        {u"Equipe"_s, u"Equipe "_s, 1, {}, {}, false},
        {u"Equipe_"_s, u"Equipe"_s, 2, u"Frm_equipe"_s, u"Equipe"_s, true},
        {u"Sobre"_s, u"Sobre"_s, 2, u"Frm_Sobre"_s, u"Sobre"_s, true},
        {u"Sair"_s, u"Sair"_s, 1, {}, {}, false},
        {u"Sair1"_s, u"Sair"_s, 2, {}, {}, false},
    };
    // Returns a reference to the static table; callers must not expect a copy.
    return itens;
}

// Linear scan returning the first item whose name equals nome exactly, case included; an unknown
// name gives nullptr.
const ItemMenu *itemDoMenu(const QString &nome)
{
    // The loop variable binds by reference into the static vector, so the returned address stays
    // valid.
    for (const ItemMenu &it : itensDoMenu()) {
        if (it.nome == nome)
            return &it;
    }
    return nullptr;
}

QString legendaComAtalho(const QString &legenda, QSet<QChar> &tomadas)
{
    // Separators come back unchanged and take no letter.
    if (legenda == u"-"_s)
        return legenda;
    QString texto = legenda;
    // Ampersands already in the caption are doubled so they show as written rather than marking a
    // letter. This shifts positions in texto relative to legenda, which the lambda corrects for.
    texto.replace(u'&', u"&&"_s);
    // the same position in the escaped text: before each letter, the "&"
    // doubled so far
    auto marca = [&](int i) {
        // Each "&" before position i in the original added one character to texto, so the mark
        // goes at i plus that count. Example: "P&D Sul" with P and D taken picks S at i = 4; one
        // "&" precedes it, so the mark goes in at 5 of "P&&D Sul", giving "P&&D &Sul".
        const int antes = static_cast<int>(legenda.left(i).count(u'&'));
        // Stores the key letter letraDoTeclado gives for that character, so later captions of the
        // same menu skip it.
        tomadas.insert(letraDoTeclado(legenda[i]));
        // QString::insert returns texto itself; the lambda returns a copy of it, already marked.
        return texto.insert(i + antes, u'&');
    };
    for (int i = 0; i < legenda.size(); ++i) {
        // Characters for which letraDoTeclado gives a null QChar are never marked.
        const QChar l = letraDoTeclado(legenda[i]);
        // A word starts at the first character or after any character that is neither a letter nor
        // a digit: a blank, "/", "(" or "&".
        const bool inicio = i == 0 || !legenda[i - 1].isLetterOrNumber();
        // The first pass takes the earliest free letter that begins a word, so "Cadastro de Conta"
        // with C taken marks nothing until the D of "de".
        if (inicio && !l.isNull() && !tomadas.contains(l))
            return marca(i);
    }
    // The second pass, reached only when no word start is free, takes the earliest free letter
    // anywhere.
    for (int i = 0; i < legenda.size(); ++i) {
        const QChar l = letraDoTeclado(legenda[i]);
        if (!l.isNull() && !tomadas.contains(l))
            return marca(i);
    }
    // No free letter: the caption comes back escaped but unmarked, and tomadas is left as it was.
    return texto;
}

} // namespace app

