/*
 * Keeps, for each side and print item, a stack of registered printouts in a map that is a
 * function-local static, so it already exists when registrations made by other files' static
 * objects are constructed. Each RegistroImpressao pushes its printout when it is built and removes
 * its own entry when it is destroyed. imprimeFolha runs the item's latest entry, or shows the
 * not-available message when there is none.
 */
#include "suppliers/impressaofolha.h"

#include "app/mensagens.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

using Chave = std::pair<LadoFolha, Impressao>;
using Registro = std::pair<const RegistroImpressao *, Impressor>;

// Per item, the registrations alive, the latest last.
std::map<Chave, std::vector<Registro>> &impressores()
{
    static std::map<Chave, std::vector<Registro>> mapa;
    return mapa;
}

} // namespace

RegistroImpressao::RegistroImpressao(LadoFolha lado, Impressao impressao, Impressor impressor)
    : m_lado(lado), m_impressao(impressao)
{
    impressores()[Chave{lado, impressao}].emplace_back(this, std::move(impressor));
}

RegistroImpressao::~RegistroImpressao()
{
    auto &registros = impressores()[Chave{m_lado, m_impressao}];
    // Entries are erased by identity, not by position, so registrations can end in any order and
    // an earlier one is back in force once the later one ends.
    std::erase_if(registros, [this](const Registro &r) { return r.first == this; });
}

QString textoImpressaoIndisponivel()
{
    return u"Esta impressão ainda não está disponível."_s;
}

void imprimeFolha(Impressao impressao, const FolhaNaTela &folha)
{
    const auto it = impressores().find(Chave{folha.lado, impressao});
    if (it == impressores().end() || it->second.empty()) {
        app::msg::informacao(textoImpressaoIndisponivel(), folha.janela);
        return;
    }
    // a copy: the printout may end its own registration
    const Impressor impressor = it->second.back().second;
    impressor(folha);
}

} // namespace suppliers
