/*
 * Runs the benchmark sections named on the command line and gives them shared helpers for timing,
 * memory figures and reports. The sections sit in one list that main reads: it sorts the arguments
 * into sections and their options, refuses a bad command line before anything runs, then runs the
 * chosen ones in list order. Their results are ORed into the exit code.
 */
#include "bench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace vx::bench {

std::vector<Sekcja>& Sekcje()
{
    // Local to the function so that it is built on first use: a section registered from another
    // file's static initialisation finds the list ready, whatever order the files are initialised
    // in.
    static std::vector<Sekcja> sekcje;
    return sekcje;
}

namespace {

// A "VmXxx:" line of /proc/self/status in kB, or -1.
long PoleStatusuKB(const char* pole)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray klucz(pole);
    // The key keeps its colon, and the unit is cut off: "VmRSS:   5120 kB" gives 5120.
    for (const QByteArray& linia : status.readAll().split('\n'))
        if (linia.startsWith(klucz))
            return linia.mid(klucz.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

// The peak belongs to the whole process, so a section run after a hungrier one still reports the
// earlier peak.
long SzczytPamieciKB() { return PoleStatusuKB("VmHWM:"); }
long PamiecKB() { return PoleStatusuKB("VmRSS:"); }

Seria Powtorz(int n, const std::function<bool()>& krok)
{
    Seria s;
    s.n = n;
    double suma = 0;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer zegar;
        zegar.start();
        const bool udany = krok();
        const double czas = zegar.nsecsElapsed() / 1e9;
        suma += czas;
        // The first run seeds the minimum. Failed runs are timed too: 0.2, 0.3 and 0.1 s give a
        // mean of 0.2 whether or not they succeeded.
        s.najkrotszy = i == 0 ? czas : std::min(s.najkrotszy, czas);
        s.najdluzszy = std::max(s.najdluzszy, czas);
        s.udane += udany ? 1 : 0;
    }
    s.srednia = n > 0 ? suma / n : 0;
    return s;
}

int RaportZapisu(const char* co, const char* opis, int bajty, int baud, const Seria& seria)
{
    // Ten bit times a byte: 3840 bytes at 38400 baud take 1 s.
    const double linia = double(bajty) * 10 / baud;
    const bool wszystkie = seria.wszystkieUdane();
    std::printf("line time of the verified %s (%d bytes at %d baud): %.4f s\n", co, bajty, baud, linia);
    std::printf("verified %s, %s: mean %.4f s, best %.4f s over %d runs (%s), ratio to line time %.2f\n", co, opis,
                seria.srednia, seria.najkrotszy, seria.n, wszystkie ? "analyzer matches" : "ANALYZER DIFFERS",
                seria.srednia / linia);
    return wszystkie ? 0 : 1;
}

} // namespace vx::bench

namespace {

// The sections' names, one a line, in alphabetical order.
void WypiszSekcje(std::FILE* dokad)
{
    // A copy is sorted, as the list's own order is the running order.
    std::vector<std::string> nazwy;
    for (const auto& s : vx::bench::Sekcje())
        nazwy.push_back(s.nazwa);
    std::sort(nazwy.begin(), nazwy.end());
    std::fprintf(dokad, "usage: vexlor_bench [section [--option value]...]...   (every section without options when "
                        "none is named)\nsections:\n");
    for (const auto& n : nazwy)
        std::fprintf(dokad, "  %s\n", n.c_str());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::set<std::string> znane;
    std::set<std::string> zOpcjami;
    for (const auto& s : vx::bench::Sekcje()) {
        znane.insert(s.nazwa);
        if (s.zOpcjami)
            zOpcjami.insert(s.nazwa);
    }
    std::set<std::string> wybrane;
    std::vector<std::string> nieznane;
    std::map<std::string, QStringList> opcje;
    // Options attach to this section; while it is empty, an option counts as unknown.
    std::string ostatnia;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            WypiszSekcje(stdout);
            return 0;
        }
        // Names are matched before options, and the set runs a section once even if it is named
        // twice.
        if (znane.count(arg)) {
            wybrane.insert(arg);
            ostatnia = arg;
        } else if (arg.rfind("--", 0) == 0 && !ostatnia.empty() && zOpcjami.count(ostatnia)
                   && (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0 || znane.count(argv[i + 1]))) {
            // A flag of a section with options: no value follows it.
            opcje[ostatnia] << QString::fromLocal8Bit(argv[i]);
        } else if (arg.rfind("--", 0) == 0 && !ostatnia.empty() && i + 1 < argc) {
            // An option and its value belong to the section named before them.
            opcje[ostatnia] << QString::fromLocal8Bit(argv[i]) << QString::fromLocal8Bit(argv[i + 1]);
            // Steps over the value, which is therefore never looked up as a section name.
            ++i;
        } else {
            nieznane.push_back(arg);
        }
    }
    // Checked before anything runs: a mistyped name must not start the long
    // sections around it.
    if (!nieznane.empty()) {
        for (const auto& n : nieznane)
            std::fprintf(stderr, "vexlor_bench: unknown section \"%s\"\n", n.c_str());
        WypiszSekcje(stderr);
        return 2;
    }
    int wynik = 0;
    for (const auto& s : vx::bench::Sekcje()) {
        // With nothing named, sections that take options are left out; otherwise only named ones
        // stay. The running loop below must keep the same test, or a section could run without its
        // options checked.
        if (wybrane.empty() ? bool(s.zOpcjami) : !wybrane.count(s.nazwa))
            continue;
        if (!s.zOpcjami && opcje.count(s.nazwa)) {
            std::fprintf(stderr, "vexlor_bench: section \"%s\" takes no options\n", s.nazwa.c_str());
            return 2;
        }
    }
    for (const auto& s : vx::bench::Sekcje()) {
        if (wybrane.empty() ? bool(s.zOpcjami) : !wybrane.count(s.nazwa))
            continue;
        std::printf("== %s\n", s.nazwa.c_str());
        std::fflush(stdout);
        // A failing section does not stop the later ones; its nonzero result stays in the exit
        // code.
        wynik |= s.zOpcjami ? s.zOpcjami(opcje[s.nazwa]) : s.uruchom();
    }
    if (vx::bench::Sekcje().empty())
        std::printf("no benchmark sections\n");
    return wynik;
}
