// The fault sweep: every operation that writes into the analyzer or uses
// what it reads, against the strict simulator in its three open-byte modes
// (echoed, zero, random), each run with one fault of a real line at a random
// frame, or two together. The line is in process with short ticks: the
// transport's 2-ms reply tick stands for the real 100 ms, and every fault
// time is scaled with it. A run is judged against the fault-free run of the
// same operation and mode: the board after it, and every value it took as
// read against what the board held. Classes: clean, honest failure, false
// success, wrong value taken. One line per operation, fault and mode.
//
// vexlor_bench faultsweep [--seed S] [--runs N]; non-zero exit on any false
// success or wrong value, and on a failure from one fault of the line (the
// analyzer pulled aside) of an operation that runs busy and so resends.

#include "bench.h"
#include "operacje/operacje.h"

#include "core/state.h"
#include "link/state.h"
#include "link/testport.h"
#include "link/transport.h"
#include "mainwindow/memorytools/state.h"
#include "boards/state.h"
#include "tests/common/symulator_w_czasie.h"
#include "tools/analyzer.h"

#include <QElapsedTimer>
#include <QList>

#include <cstdio>
#include <map>
#include <random>
#include <tuple>

namespace {

using namespace vx;

constexpr int kTikMs = 2;                        // the transport's reply tick in the sweep
constexpr double kSkala = kTikMs / 100.0;        // against the real 100-ms tick
constexpr int kOdpowiedzPoMs = 0;                // the analyzer answers as soon as the frame is out

class OknoBezEkranu : public link::UslugiOknaGlownego {
public:
    void OdswiezOknoGlowne() override {}
    void UstawTekstStatusu(const QString&) override {}
    bool SlotZaznaczony(int indeks) const override { return indeks == operacje::kAdres; }
    void Beep() override {}
};

enum class Tryb { Echo, Zera, Losowe };
const char* NazwaTrybu(Tryb t) { return t == Tryb::Echo ? "echo" : t == Tryb::Zera ? "zero" : "random"; }

void UstawTryb(sim::Analizator& a, Tryb t, quint32 ziarno)
{
    if (t == Tryb::Echo)
        a.UstawTrybScisly(false);
    else if (t == Tryb::Zera)
        a.UstawOtwarteZerami();
    else
        a.UstawTrybScisly(true, ziarno);
}

// The kinds of the sweep; the last one is two faults together.
enum class Rodzaj { Zgubiona, BezOdpowiedzi, Wstrzymana, WstrzymanaDalej, Pozna, Rozcieta, Odlaczony, Dwie };
constexpr int kRodzaje = 8;
const char* NazwaRodzaju(Rodzaj r)
{
    switch (r) {
    case Rodzaj::Zgubiona: return "frame lost";
    case Rodzaj::BezOdpowiedzi: return "reply lost";
    case Rodzaj::Wstrzymana: return "held to next frame";
    case Rodzaj::WstrzymanaDalej: return "held 2-3 frames";
    case Rodzaj::Pozna: return "late 0.3-12 s";
    case Rodzaj::Rozcieta: return "cut, tail <=2 s";
    case Rodzaj::Odlaczony: return "pulled";
    case Rodzaj::Dwie: return "two faults";
    }
    return "";
}

sim::Usterka Usterka(Rodzaj r, int ramka, std::mt19937& los)
{
    sim::Usterka u;
    u.ramka = ramka;
    switch (r) {
    case Rodzaj::Zgubiona: u.rodzaj = sim::RodzajUsterki::Cisza; break;
    case Rodzaj::BezOdpowiedzi: u.rodzaj = sim::RodzajUsterki::BezOdpowiedzi; break;
    case Rodzaj::Wstrzymana: u.rodzaj = sim::RodzajUsterki::Wstrzymana; break;
    case Rodzaj::WstrzymanaDalej:
        u.rodzaj = sim::RodzajUsterki::Wstrzymana;
        u.poRamkach = std::uniform_int_distribution<int>(2, 3)(los);
        break;
    case Rodzaj::Pozna:
        u.rodzaj = sim::RodzajUsterki::Opoznienie;
        u.ms = std::uniform_int_distribution<int>(300, 12000)(los);
        break;
    case Rodzaj::Rozcieta:
        u.rodzaj = sim::RodzajUsterki::Rozcieta;
        u.bajty = std::uniform_int_distribution<int>(1, 8)(los);
        u.ms = std::uniform_int_distribution<int>(0, 2000)(los);
        break;
    case Rodzaj::Odlaczony: u.rodzaj = sim::RodzajUsterki::Odlaczony; break;
    case Rodzaj::Dwie: break;
    }
    return u;
}

struct Przebieg {
    operacje::WynikOperacji wynik;
    QByteArray stan;
    int ramki = 0;
    double sekundy = 0;
};

// One run on a fresh analyzer, port and transport: nothing of an earlier
// run is still on its way.
Przebieg Uruchom(const operacje::Operacja& op, Tryb tryb, quint32 ziarno, const std::vector<sim::Usterka>& usterki)
{
    link::Resetuj();
    core::stan.gPortCOM = QStringLiteral("/dev/ttyTEST0");
    mainwindow::ResetujPamiec();
    boards::Resetuj();
    sim::Analizator a;
    op.przygotuj(a);
    UstawTryb(a, tryb, ziarno);
    link::PortTestowy port;
    port.ustawResponderKawalkow([&a](const QByteArray& zapisane, int predkosc) {
        return test::KawalkiWCzasie(a, zapisane, predkosc, kOdpowiedzPoMs, kSkala);
    });
    OknoBezEkranu okno;
    link::Lacze lacze(&port, &okno, kTikMs, 1);
    link::Lacze* poprzednie = link::UstawLacze(&lacze);
    a.usterkiLinii = usterki;
    a.ZacznijLiczenieRamek();
    QElapsedTimer zegar;
    zegar.start();
    Przebieg p;
    p.wynik = op.uruchom(a);
    p.sekundy = zegar.nsecsElapsed() / 1e9;
    p.ramki = a.liczbaRamek();
    lacze.ZamknijPort();
    link::UstawLacze(poprzednie);
    p.stan = operacje::StanPlyt(a);
    return p;
}

struct Wiersz {
    int przebiegi = 0, falszywe = 0, zleWartosci = 0, porazki = 0;
    int zJednej = 0; // failures from one fault where the operation resends
    double ramki = 0, sekundy = 0;
};

int UruchomPrzeglad(const QStringList& argumenty)
{
    quint32 ziarno = 1;
    int liczba = 2000;
    for (qsizetype i = 0; i < argumenty.size(); ++i) {
        bool ok = i + 1 < argumenty.size();
        if (argumenty[i] == QStringLiteral("--seed") && ok)
            ziarno = argumenty[++i].toUInt(&ok);
        else if (argumenty[i] == QStringLiteral("--runs") && ok)
            liczba = argumenty[++i].toInt(&ok);
        else
            ok = false;
        if (!ok || liczba < 0) {
            std::fprintf(stderr, "usage: vexlor_bench faultsweep [--seed S] [--runs N]\n");
            return 2;
        }
    }
    core::Resetuj();
    // The link's notes on dropped bytes would bury the table.
    const QtMessageHandler poprzedniDziennik = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    bench::BezKomunikatow komunikaty(true);
    core::UslugaKomunikatow* poprzednia = core::UstawUslugeKomunikatow(&komunikaty);

    const std::vector<operacje::Operacja> ops = operacje::WszystkieOperacje();
    const Tryb tryby[] = {Tryb::Echo, Tryb::Zera, Tryb::Losowe};
    QElapsedTimer calosc;
    calosc.start();

    // The fault-free runs: the board each leaves, its frames and time.
    std::map<std::pair<int, int>, Przebieg> wzory;
    bool wzoryDobre = true;
    for (int o = 0; o < int(ops.size()); ++o)
        for (int t = 0; t < 3; ++t) {
            const Przebieg p = Uruchom(ops[std::size_t(o)], tryby[t], ziarno, {});
            if (!p.wynik.sukces || p.wynik.zleWartosci != 0) {
                std::printf("%s, %s: FAILS WITHOUT A FAULT: %s\n", qPrintable(ops[std::size_t(o)].nazwa),
                            NazwaTrybu(tryby[t]), qPrintable(p.wynik.tekst));
                wzoryDobre = false;
            }
            wzory[{o, t}] = p;
        }

    // Runs spread evenly over operation, fault and mode; the frame at random.
    std::mt19937 los(ziarno);
    std::map<std::tuple<int, int, int>, Wiersz> tabela;
    const int kombinacje = int(ops.size()) * kRodzaje * 3;
    for (int n = 0; n < liczba; ++n) {
        const int k = n % kombinacje;
        const int o = k / (kRodzaje * 3);
        const int r = (k / 3) % kRodzaje;
        const int t = k % 3;
        const Przebieg& wzor = wzory[{o, t}];
        const int ramki = std::max(wzor.ramki, 1);
        const int ramka = std::uniform_int_distribution<int>(0, ramki - 1)(los);
        std::vector<sim::Usterka> usterki;
        if (Rodzaj(r) == Rodzaj::Dwie) {
            const Rodzaj a = Rodzaj(std::uniform_int_distribution<int>(0, int(Rodzaj::Rozcieta))(los));
            const Rodzaj b = Rodzaj(std::uniform_int_distribution<int>(0, int(Rodzaj::Rozcieta))(los));
            usterki = {Usterka(a, ramka, los), Usterka(b, ramka + std::uniform_int_distribution<int>(1, 3)(los), los)};
        } else {
            usterki = {Usterka(Rodzaj(r), ramka, los)};
        }
        const Przebieg p = Uruchom(ops[std::size_t(o)], tryby[t], ziarno, usterki);
        Wiersz& w = tabela[{o, r, t}];
        ++w.przebiegi;
        const bool zlyStan = p.stan != wzor.stan;
        if (p.wynik.sukces && zlyStan)
            ++w.falszywe;
        if (p.wynik.zleWartosci > 0)
            ++w.zleWartosci;
        if (!p.wynik.sukces)
            ++w.porazki;
        if (!p.wynik.sukces && ops[std::size_t(o)].ponawia && Rodzaj(r) != Rodzaj::Odlaczony && Rodzaj(r) != Rodzaj::Dwie)
            ++w.zJednej;
        w.ramki += p.ramki - wzor.ramki;
        w.sekundy += (p.sekundy - wzor.sekundy) / kSkala;
    }

    std::printf("%-42s %-20s %-6s %5s %6s %6s %6s %8s %8s\n", "operation", "fault", "mode", "runs", "false",
                "wrong", "failed", "+frames", "+s");
    Wiersz suma;
    for (const auto& [klucz, w] : tabela) {
        const auto [o, r, t] = klucz;
        std::printf("%-42s %-20s %-6s %5d %6d %6d %6d %8.1f %8.2f\n", qPrintable(ops[std::size_t(o)].nazwa),
                    NazwaRodzaju(Rodzaj(r)), NazwaTrybu(tryby[t]), w.przebiegi, w.falszywe, w.zleWartosci, w.porazki,
                    w.ramki / w.przebiegi, w.sekundy / w.przebiegi);
        suma.przebiegi += w.przebiegi;
        suma.falszywe += w.falszywe;
        suma.zleWartosci += w.zleWartosci;
        suma.porazki += w.porazki;
        suma.zJednej += w.zJednej;
    }
    std::printf("total: %d runs, %d false successes, %d wrong values taken, %d failures, %d of them from one fault "
                "where a frame is resent (seed %u, %.1f s)\n",
                suma.przebiegi, suma.falszywe, suma.zleWartosci, suma.porazki, suma.zJednej, ziarno,
                calosc.nsecsElapsed() / 1e9);
    core::UstawUslugeKomunikatow(poprzednia);
    qInstallMessageHandler(poprzedniDziennik);
    return suma.falszywe == 0 && suma.zleWartosci == 0 && suma.zJednej == 0 && wzoryDobre ? 0 : 1;
}

const bench::Rejestracja rejestracja("faultsweep", UruchomPrzeglad, true);

} // namespace
