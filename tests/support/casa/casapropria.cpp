// Every test program runs in a home of its own, made before anything else
// of the program runs and removed when it ends: HOME, the XDG folders
// (configuration, data, cache, state) and the machine's folder of the
// configuration (CORVENA_SYSCONFDIR) point into a temporary folder, so
// whatever the program keeps for its user (Corvena.INI, the printer of the
// slips, the folder a save dialog proposes) lands there and never in the
// real user's. And when the program ends, what it might still have written
// under the real home is looked for: the program's own folders there, the
// documents folder, the print client's folder and any new entry at the
// home's top; one found fails the run, named.
//
// This file is linked into every test program (tests/CMakeLists.txt): no
// test has to remember it. CORVENA_TESTE_CASA_REAL names another folder as
// the real home (the check's own test).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Casa
{
    fs::path real;   // the user's own home
    fs::path propria; // the test program's
    // what the watched places held at the start: each file's time of
    // change and size
    std::map<std::string, std::pair<fs::file_time_type, std::uintmax_t>> antes;
    std::set<std::string> noTopo; // the entries at the real home's top
};

Casa &casa()
{
    static Casa *c = new Casa; // lives until the very end
    return *c;
}

fs::path homeReal()
{
    if (const char *outra = std::getenv("CORVENA_TESTE_CASA_REAL"); outra && *outra)
        return outra;
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    const char *home = std::getenv("HOME");
    return home ? home : "";
}

// The places under the real home whose every file is watched.
std::vector<fs::path> vigiados(const fs::path &home)
{
    return {home / ".config/Corvena", home / ".local/share/Corvena", home / ".cache/Corvena",
            home / ".local/state/Corvena", home / "Documents", home / "Documentos", home / ".cups"};
}

std::map<std::string, std::pair<fs::file_time_type, std::uintmax_t>> retrato(const fs::path &home)
{
    std::map<std::string, std::pair<fs::file_time_type, std::uintmax_t>> arquivos;
    std::error_code erro;
    for (const fs::path &lugar : vigiados(home)) {
        if (!fs::is_directory(lugar, erro))
            continue;
        for (auto it = fs::recursive_directory_iterator(lugar, fs::directory_options::skip_permission_denied, erro);
             !erro && it != fs::recursive_directory_iterator(); it.increment(erro)) {
            if (it->is_regular_file(erro))
                arquivos[it->path().string()] = {it->last_write_time(erro), it->file_size(erro)};
        }
    }
    return arquivos;
}

std::set<std::string> topo(const fs::path &home)
{
    std::set<std::string> nomes;
    std::error_code erro;
    for (auto it = fs::directory_iterator(home, erro); !erro && it != fs::directory_iterator(); it.increment(erro))
        nomes.insert(it->path().filename().string());
    return nomes;
}

void confere()
{
    Casa &c = casa();
    std::error_code erro;
    fs::remove_all(c.propria, erro);
    std::vector<std::string> escritos;
    for (const auto &[arquivo, quando] : retrato(c.real)) {
        const auto antes = c.antes.find(arquivo);
        if (antes == c.antes.end() || antes->second != quando)
            escritos.push_back(arquivo);
    }
    for (const std::string &nome : topo(c.real)) {
        if (!c.noTopo.contains(nome))
            escritos.push_back((c.real / nome).string());
    }
    if (escritos.empty())
        return;
    std::fprintf(stderr, "FAIL!  : o programa de teste escreveu na pasta do usuário (%s), fora da sua própria:\n",
                 c.real.c_str());
    for (const std::string &e : escritos)
        std::fprintf(stderr, "   %s\n", e.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

void defineCasa(const char *variavel, const fs::path &pasta)
{
    std::error_code erro;
    fs::create_directories(pasta, erro);
    ::setenv(variavel, pasta.c_str(), 1);
}

// Before the program's own globals (the priority runs it among the first).
__attribute__((constructor(101))) void casaPropria()
{
    Casa &c = casa();
    c.real = homeReal();
    std::string modelo = (fs::temp_directory_path() / "corvena-casa-XXXXXX").string();
    if (!::mkdtemp(modelo.data())) {
        std::perror("mkdtemp");
        std::_Exit(1);
    }
    c.propria = modelo;
    c.antes = retrato(c.real);
    c.noTopo = topo(c.real);
    defineCasa("HOME", c.propria);
    defineCasa("XDG_CONFIG_HOME", c.propria / ".config");
    defineCasa("XDG_DATA_HOME", c.propria / ".local/share");
    defineCasa("XDG_CACHE_HOME", c.propria / ".cache");
    defineCasa("XDG_STATE_HOME", c.propria / ".local/state");
    // and the machine's folder of the configuration, which holds nothing:
    // an administrator's /etc/corvena never reaches a test
    ::setenv("CORVENA_SYSCONFDIR", (c.propria / "etc/corvena").c_str(), 1);
    std::atexit(confere);
}

} // namespace
