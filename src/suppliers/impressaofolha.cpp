#include "suppliers/impressaofolha.h"

#include "app/mensagens.h"

#include <map>
#include <utility>

using namespace Qt::StringLiterals;

namespace suppliers {

namespace {

using Chave = std::pair<LadoFolha, Impressao>;

std::map<Chave, Impressor> &impressores()
{
    static std::map<Chave, Impressor> mapa;
    return mapa;
}

} // namespace

RegistroImpressao::RegistroImpressao(LadoFolha lado, Impressao impressao, Impressor impressor)
    : m_lado(lado), m_impressao(impressao)
{
    if (!impressores().emplace(Chave{lado, impressao}, std::move(impressor)).second)
        qFatal("payment sheet printout registered twice");
}

RegistroImpressao::~RegistroImpressao()
{
    impressores().erase(Chave{m_lado, m_impressao});
}

QString textoImpressaoIndisponivel()
{
    return u"Esta impressão ainda não está disponível."_s;
}

void imprimeFolha(Impressao impressao, const FolhaNaTela &folha)
{
    const auto it = impressores().find(Chave{folha.lado, impressao});
    if (it == impressores().end()) {
        app::msg::informacao(textoImpressaoIndisponivel(), folha.janela);
        return;
    }
    it->second(folha);
}

} // namespace suppliers
