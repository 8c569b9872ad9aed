// The fault sweep: every operation that writes into the analyzer or uses
// what it reads, against the strict simulator in its three open-byte modes
// (echoed, zero, random), each run with one fault of a real line at a random
// frame, or two together. The line is in process with short ticks: the
// transport's 2-ms reply tick stands for the real 100 ms, and every fault
// time is scaled with it. By default the line hands the replies over a byte
// at a time at the scaled speed of 38400 baud, as a UART does (so n bytes are
// waiting when the n-th arrives, whatever stands in front of them); --line
// pieces hands each piece over whole, as the older test line did; --line
// fifo puts a 16550-like receive FIFO behind the byte line (trigger level 1,
// 4, 8 or 14, the rest after a character time-out of four byte times) and
// --line usb a USB-serial adapter (a latency timer of 1-16 ms, packets of 62
// bytes), each drawn per run from its line seed, as is whether the host's
// flush reaches the device's own buffer. A run is
// judged against the fault-free run of the same operation and mode (the
// board after it) and every value it took or showed against what the
// analyzer held. Classes: clean, honest failure, false success, wrong value
// taken or shown, a failure shown in more than one box. One line per
// operation, fault and mode.
//
// vexlor_bench faultsweep [--seed S] [--runs N] [--line bytes|pieces|fifo|usb]
//                         [--faults old|new|all] [--commands] [--judge-all]
//                         [--out-of-order] [--only TEXT] [--run N] [--trace] [--slow S] [--failed]
//                         [--report-only]
// Every run's answers come in the order of their frames, as each device
// sends them (a late one holds up those of its device behind it; the CPU
// answers its own orders meanwhile); --out-of-order lets a late answer come
// at its own time past later ones, which no device does (the link's judge
// then cannot tell them apart);
// --run N runs only run N of those the other options give (to see one again),
// --trace prints the link's trace of the runs it makes; --slow S prints each
// run that took S seconds more than its fault-free run (marked "s"; on the
// fifo and usb lines, the same receiver's run without the fault); --failed
// prints each run that failed (marked "f"), with its faults;
// --faults new draws the newer kinds instead (a reply sent twice, bytes in
// front of a frame's reply that the flush before it did not reach, a reply
// whose rest comes after the host opened the port again, a late reply that
// the later ones queue behind, a reply held 1-3 frames however long that
// takes, one held whose releasing frame is lost, the line alone, one of them
// with another fault), all both; --commands adds the commands judged by the orders the
// analyzer did (zeroing, calibration, removal, output test, empty order);
// --judge-all judges the runs where a reply came later than its answer's
// life too (counted apart as well). VEXLOR_BENCH_GUARD_US=n sets the quiet
// the link awaits after each reply, as for the device benchmarks: 1 shows
// what faults cost without it.
// Non-zero exit on any false success, wrong value or failure with more than
// one box, and on a failure from one fault of the line (the analyzer pulled
// aside, or answering in order later than a frame's wait and its resend's,
// which to the link is the line silent that long) of an operation that runs
// busy and so resends; --report-only prints
// the same table and says so, but exits 0.

#include "bench.h"
#include "operacje/operacje.h"
#include "ptylink.h"

#include "core/state.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/testport.h"
#include "link/transport.h"
#include "mainwindow/memorytools/state.h"
#include "boards/state.h"
#include "tests/common/komunikaty_rejestrator.h"
#include "tests/common/symulator_w_czasie.h"
#include "tools/analyzer.h"

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <tuple>

namespace {

using namespace vx;

constexpr int kTikMs = 2;                        // the transport's reply tick in the sweep
constexpr double kSkala = kTikMs / 100.0;        // against the real 100-ms tick
constexpr int kOdpowiedzPoMs = 0;                // the analyzer answers as soon as the frame is out
// A frame's wait through the CPU and its resend's, in the field's ms.
const int kOknoPonowieniaMs =
    (link::LimitTikow(true, 38400) + link::LimitTikow(false, 38400)) * 100;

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

// The kinds of the sweep; the last one is two faults together (any two of
// those before the analyzer pulled).
enum class Rodzaj {
    Zgubiona, BezOdpowiedzi, Wstrzymana, WstrzymanaDalej, Pozna, Rozcieta, Nadmiarowy, Zablakany, Szum,
    Odlaczony, Dwie,
    // The newer kinds (--faults new|all): the line alone, then the faults;
    // the last one is one of them and another fault together.
    BezUsterki, Podwojona, PrzedRamka, PoOtwarciu, PoznaPoKolei, WstrzymanaDlugo, WstrzymanaBezUwolnienia, DwieNowe
};
constexpr int kRodzaje = 11;
constexpr int kPierwszyNowy = int(Rodzaj::BezUsterki);
constexpr int kWszystkieRodzaje = int(Rodzaj::DwieNowe) + 1;
const char* NazwaRodzaju(Rodzaj r)
{
    switch (r) {
    case Rodzaj::Zgubiona: return "frame lost";
    case Rodzaj::BezOdpowiedzi: return "reply lost";
    case Rodzaj::Wstrzymana: return "held to next frame";
    case Rodzaj::WstrzymanaDalej: return "held 2-3 frames";
    case Rodzaj::Pozna: return "late 0.3-12 s";
    case Rodzaj::Rozcieta: return "cut, tail <=2 s";
    case Rodzaj::Nadmiarowy: return "byte too many";
    case Rodzaj::Zablakany: return "stray byte <=3 s";
    case Rodzaj::Szum: return "noise 1-3 B <=3 s";
    case Rodzaj::Odlaczony: return "pulled";
    case Rodzaj::Dwie: return "two faults";
    case Rodzaj::BezUsterki: return "line alone";
    case Rodzaj::Podwojona: return "reply twice";
    case Rodzaj::PrzedRamka: return "bytes before frame";
    case Rodzaj::PoOtwarciu: return "cut, rest at reopen";
    case Rodzaj::PoznaPoKolei: return "late <=12 s, in order";
    case Rodzaj::WstrzymanaDlugo: return "held 1-3 frames";
    case Rodzaj::WstrzymanaBezUwolnienia: return "held, its frame lost";
    case Rodzaj::DwieNowe: return "two newer faults";
    }
    return "";
}

// Single faults the link should ride through at about the cost of a resend
// (no lateness or holding of the analyzer's own that it must wait out).
bool ZaCenePonowienia(Rodzaj r)
{
    switch (r) {
    case Rodzaj::Zgubiona:
    case Rodzaj::BezOdpowiedzi:
    case Rodzaj::Wstrzymana:
    case Rodzaj::Nadmiarowy:
    case Rodzaj::Zablakany:
    case Rodzaj::Szum:
    case Rodzaj::Podwojona:
    case Rodzaj::PrzedRamka:
    case Rodzaj::PoOtwarciu:
        return true;
    default:
        return false;
    }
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
    case Rodzaj::Nadmiarowy: u.rodzaj = sim::RodzajUsterki::NadmiarowyBajt; break;
    case Rodzaj::Zablakany:
        u.rodzaj = sim::RodzajUsterki::BajtMiedzyOdpowiedziami;
        u.ms = std::uniform_int_distribution<int>(0, 3000)(los);
        break;
    case Rodzaj::Szum:
        u.rodzaj = sim::RodzajUsterki::Szum;
        u.bajty = std::uniform_int_distribution<int>(1, 3)(los);
        u.ms = std::uniform_int_distribution<int>(0, 3000)(los);
        break;
    case Rodzaj::Odlaczony: u.rodzaj = sim::RodzajUsterki::Odlaczony; break;
    case Rodzaj::Dwie: break;
    case Rodzaj::BezUsterki: break;
    case Rodzaj::Podwojona:
        u.rodzaj = sim::RodzajUsterki::Podwojona;
        u.ms = std::uniform_int_distribution<int>(0, 500)(los);
        break;
    case Rodzaj::PrzedRamka:
        u.rodzaj = sim::RodzajUsterki::PrzedRamka;
        u.bajty = std::uniform_int_distribution<int>(1, 3)(los);
        break;
    case Rodzaj::PoOtwarciu:
        u.rodzaj = sim::RodzajUsterki::PoOtwarciu;
        u.bajty = std::uniform_int_distribution<int>(1, 8)(los);
        u.ms = std::uniform_int_distribution<int>(0, 300)(los);
        break;
    case Rodzaj::PoznaPoKolei:
        u.rodzaj = sim::RodzajUsterki::Opoznienie;
        u.ms = std::uniform_int_distribution<int>(300, 12000)(los);
        break;
    case Rodzaj::WstrzymanaDlugo:
        u.rodzaj = sim::RodzajUsterki::Wstrzymana;
        u.poRamkach = std::uniform_int_distribution<int>(1, 3)(los);
        break;
    case Rodzaj::WstrzymanaBezUwolnienia: // the frame that takes it out is lost (Uruchom adds that one)
        u.rodzaj = sim::RodzajUsterki::Wstrzymana;
        u.poRamkach = std::uniform_int_distribution<int>(1, 3)(los);
        break;
    case Rodzaj::DwieNowe: break;
    }
    return u;
}

// A run's faults as its printed line names them, so it can be run again.
QString OpisUsterek(const std::vector<sim::Usterka>& usterki, const std::vector<Rodzaj>& wylosowane)
{
    QStringList opis;
    for (std::size_t i = 0; i < usterki.size(); ++i) {
        const sim::Usterka& us = usterki[i];
        opis << QStringLiteral("%1 (kind %2) at frame %3 (%4 ms, %5 bytes, after %6)")
                    .arg(QLatin1String(NazwaRodzaju(wylosowane[i])))
                    .arg(int(us.rodzaj))
                    .arg(us.ramka)
                    .arg(us.ms)
                    .arg(us.bajty)
                    .arg(us.poRamkach);
    }
    if (usterki.empty())
        opis << QStringLiteral("no fault");
    return opis.join(QStringLiteral(", "));
}

// A box the user must read (questions answered along the way are no failure's).
int Pudelka(const test::RejestratorKomunikatow& r)
{
    int n = 0;
    for (const core::Komunikat& k : r.komunikaty)
        n += k.przyciski == core::Przyciski::TakNie || k.przyciski == core::Przyciski::TakNieAnuluj ? 0 : 1;
    return n;
}

struct Przebieg {
    operacje::WynikOperacji wynik;
    QByteArray stan;
    int ramki = 0;
    int pudelka = 0;
    double sekundy = 0;
    // A reply came later than the life of its answer: nothing can tell it
    // from the frame's own (link/judge.h), so the run is not judged (unless
    // --judge-all).
    bool poZyciu = false;
    qint64 porzucone = 0; // bytes dropped at a flush or close that the host never saw
    int otwarcia = 0;     // the sweep's reopens before a frame
};

enum class Linia { Bajty, Kawalki, Fifo, Usb };
const char* NazwaLinii(Linia l)
{
    return l == Linia::Bajty ? "bytes" : l == Linia::Kawalki ? "pieces" : l == Linia::Fifo ? "fifo" : "usb";
}

enum class Usterki { Dawne, Nowe, Wszystkie };

struct Ustawienia {
    quint32 ziarno = 1;
    int liczba = 2000;
    Linia linia = Linia::Bajty;
    Usterki usterki = Usterki::Dawne;
    bool polecenia = false;  // the commands besides the operations
    bool wszystkieOsadz = false; // judge the runs with a reply past its life too
    QString tylko;       // operations whose name holds it; empty: all
    bool tylkoRaport = false;
    int tylkoPrzebieg = -1;  // --run N: that run alone (the draws before it are made, not run)
    bool slad = false;       // --trace: the link's trace of the runs made (meant for --run N)
    double wolne = 0;        // --slow S: print the runs that took S s more than their fault-free run
    bool nieudane = false;   // --failed: print the runs that failed
    bool poKolei = true;     // every run's answers in the order of the frames (--out-of-order: not)
};

// The receiver of a run's port on the fifo and usb lines, drawn from the
// run's line seed (apart from the analyzer's own draws).
link::PortTestowy::Odbiornik OdbiornikLinii(Linia linia, quint32 ziarnoLinii)
{
    link::PortTestowy::Odbiornik o;
    if (linia != Linia::Fifo && linia != Linia::Usb)
        return o;
    std::mt19937 los(ziarnoLinii ^ 0x5EEDu);
    const int progi[] = {1, 4, 8, 14};
    const int prog = progi[std::uniform_int_distribution<int>(0, 3)(los)];
    const int latencja = std::uniform_int_distribution<int>(1, 16)(los);
    const bool siega = std::uniform_int_distribution<int>(0, 1)(los) == 1;
    o.czyszczenieSiega = siega;
    if (linia == Linia::Fifo) {
        o.rodzaj = link::PortTestowy::RodzajOdbiornika::Fifo;
        o.prog = prog;
    } else {
        o.rodzaj = link::PortTestowy::RodzajOdbiornika::Usb;
        o.prog = 62;
        o.latencjaMs = latencja * kSkala;
    }
    return o;
}

// How long after its first byte leaves the analyzer a module's reply is
// all in the host's hands, in the field's ms: nine bytes of ten bits at
// 38400 baud, and the receiver's hold.
double PrzekazanieOdpowiedziMs(Linia linia, quint32 ziarnoLinii)
{
    constexpr double kBajtMs = 10.0 * 1000.0 / 38400.0;
    const link::PortTestowy::Odbiornik o = OdbiornikLinii(linia, ziarnoLinii);
    double przetrzymanie = 0;
    if (o.rodzaj == link::PortTestowy::RodzajOdbiornika::Usb)
        przetrzymanie = o.latencjaMs / kSkala;
    else if (o.rodzaj == link::PortTestowy::RodzajOdbiornika::Fifo)
        przetrzymanie = 4 * kBajtMs;
    return 9 * kBajtMs + przetrzymanie;
}

QString OpisOdbiornika(const link::PortTestowy::Odbiornik& o)
{
    const QString czyszczenie = o.czyszczenieSiega ? QStringLiteral("flush empties it") : QStringLiteral("flush leaves it");
    if (o.rodzaj == link::PortTestowy::RodzajOdbiornika::Fifo)
        return QStringLiteral("FIFO trigger %1, %2").arg(o.prog).arg(czyszczenie);
    if (o.rodzaj == link::PortTestowy::RodzajOdbiornika::Usb)
        return QStringLiteral("USB latency %1 ms, %2").arg(qRound(o.latencjaMs / kSkala)).arg(czyszczenie);
    return {};
}

// The link's trace of one run (--trace with --run N), with the line's own
// deliveries: what the host sent, what each wait took and with what verdict,
// what a drain dropped, and each piece the analyzer sent.
class SladPrzebiegu : public link::OdbiorcaSledzenia {
public:
    const link::PortTestowy* port = nullptr; // its time stamps the lines
    static QString Hex(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ')); }
    void linia(const QString& tekst) const
    {
        std::printf("    %9.3f ms  %s\n", port ? port->czasMs() : 0.0, qPrintable(tekst));
    }
    void nadano(const QByteArray& ramka) override { linia(QStringLiteral("TX    %1").arg(Hex(ramka))); }
    void odebrano(int liczba, const QByteArray& bajty) override
    {
        linia(QStringLiteral("RX(%1) %2%3%4")
                  .arg(liczba)
                  .arg(Hex(bajty))
                  .arg(link::stan.odpowiedzPewna ? QStringLiteral("  [proven]") : QString())
                  .arg(link::stan.odpowiedzMetna ? QStringLiteral("  [muddled]") : QString()));
    }
    void odrzucono(const QByteArray& bajty) override { linia(QStringLiteral("DRAIN %1").arg(Hex(bajty))); }
};

// The test port of the sweep: a run whose reply's rest comes only after the
// host opened the port again has the host do so right before its next frame
// (as a board window does before it reads cells), at the first look at the
// port outside a wait.
class PortPrzegladu : public link::PortTestowy {
public:
    link::Lacze* lacze = nullptr;
    bool otworzPrzedRamka = false;
    int otwarciaWymuszone = 0;

    qint64 oczekujace() override
    {
        if (otworzPrzedRamka && lacze && !lacze->czeka() && jestOtwarty()) {
            otworzPrzedRamka = false;
            ++otwarciaWymuszone;
            lacze->OtworzPort();
        }
        return link::PortTestowy::oczekujace();
    }
};

// One run on a fresh analyzer, port and transport: nothing of an earlier
// run is still on its way. `poKolei`: the analyzer sends its answers in the
// order of the frames, a late one holding up those behind it.
Przebieg Uruchom(const operacje::Operacja& op, Tryb tryb, const Ustawienia& u, quint32 ziarnoLinii,
                 const std::vector<sim::Usterka>& usterki, test::RejestratorKomunikatow& rejestrator,
                 bool poKolei = false, bool slad = false)
{
    SladPrzebiegu sladPrzebiegu;
    link::Resetuj();
    core::stan.gPortCOM = QStringLiteral("/dev/ttyTEST0");
    mainwindow::ResetujPamiec();
    boards::Resetuj();
    sim::Analizator a;
    op.przygotuj(a);
    UstawTryb(a, tryb, u.ziarno);
    a.UstawZiarnoLinii(ziarnoLinii);
    PortPrzegladu port;
    // The run keeps virtual time: a loaded machine moves no byte to the
    // other side of a wait, and the run costs no real time.
    link::ZegarPortuTestowego zegarLinii(port);
    sladPrzebiegu.port = &port;
    if (u.linia != Linia::Kawalki)
        port.ustawLinieBajtowaWgPredkosci(kSkala);
    port.ustawOdbiornik(OdbiornikLinii(u.linia, ziarnoLinii));
    // When each frame was written, and the frames whose reply came later than
    // the life of its answer.
    std::vector<qint64> czasyRamek;
    const qint64 zycieMs = qint64(link::kZycieDluguTikow) * kTikMs;
    bool poZyciu = false;
    std::map<int, double> koncaOdpowiedziMs; // in order: when each device's last answer sent so far is due
    port.ustawResponderKawalkow([&](const QByteArray& zapisane, int predkosc) {
        const int nr = a.liczbaRamek();
        const qint64 teraz = qint64(port.czasMs());
        if (nr >= 0 && std::size_t(nr) >= czasyRamek.size())
            czasyRamek.resize(std::size_t(nr) + 1, teraz);
        QList<bool> zLinii;
        QList<link::PortTestowy::Kawalek> kawalki =
            test::KawalkiWCzasie(a, zapisane, predkosc, kOdpowiedzPoMs, kSkala, &zLinii);
        if (poKolei) {
            // The answers queue behind the last one of their device; the line's own
            // bytes (stray bytes, noise) keep their times and hold up nothing.
            const double terazMs = port.czasMs();
            double& koniecOdpowiedziMs = koncaOdpowiedziMs[a.AdresRamki(zapisane)];
            int pierwszy = -1;
            for (qsizetype i = 0; i < kawalki.size(); ++i)
                if (!zLinii[i] && !kawalki[i].poOtwarciu) {
                    pierwszy = kawalki[i].poMs;
                    break;
                }
            const int przesuniecie =
                pierwszy < 0 ? 0 : std::max(0, int(std::ceil(koniecOdpowiedziMs - terazMs)) - pierwszy);
            for (qsizetype i = 0; i < kawalki.size(); ++i)
                if (!zLinii[i] && !kawalki[i].poOtwarciu) {
                    kawalki[i].poMs += przesuniecie;
                    koniecOdpowiedziMs = std::max(koniecOdpowiedziMs, terazMs + kawalki[i].poMs);
                }
        }
        for (const auto& k : kawalki) {
            poZyciu = poZyciu || (!k.poOtwarciu && k.poMs > zycieMs);
            port.otworzPrzedRamka = port.otworzPrzedRamka || k.poOtwarciu;
        }
        for (const auto& [ramka, zRamka] : a.wydaneWstrzymane)
            if (ramka >= 0 && std::size_t(ramka) < czasyRamek.size() && zRamka == nr)
                poZyciu = poZyciu || teraz - czasyRamek[std::size_t(ramka)] > zycieMs;
        if (slad)
            for (const auto& k : kawalki)
                sladPrzebiegu.linia(QStringLiteral("  analyzer, frame %1: %2 at +%3 ms%4")
                                        .arg(nr)
                                        .arg(SladPrzebiegu::Hex(k.bajty))
                                        .arg(k.poMs)
                                        .arg(k.poOtwarciu ? QStringLiteral(" after the next open") : QString()));
        return kawalki;
    });
    OknoBezEkranu okno;
    link::Lacze lacze(&port, &okno, kTikMs, 1, &zegarLinii);
    vx::bench::UstawStrazZeSrodowiska(lacze);
    port.lacze = &lacze;
    if (slad) {
        lacze.ustawOdbiorceSledzenia(&sladPrzebiegu);
        link::stan.gSledzenie = true;
    }
    link::Lacze* poprzednie = link::UstawLacze(&lacze);
    // A technician connects before any work: the link knows the module's
    // identification, proven and standing, as after the scan.
    if (const quint8 adres = link::stan.gWymuszonyAdres; adres >= 1 && adres <= 16 && a.modul(adres)) {
        link::CzytajIdentyfikacje();
        lacze.SprawdzCisze();
        czasyRamek.clear();
    }
    a.usterkiLinii = usterki;
    a.ZacznijLiczenieRamek();
    rejestrator.komunikaty.clear();
    const double start = port.czasMs();
    Przebieg p;
    p.wynik = op.uruchom(a);
    p.sekundy = (port.czasMs() - start) / 1000.0;
    p.ramki = a.liczbaRamek();
    p.pudelka = Pudelka(rejestrator);
    p.poZyciu = poZyciu;
    p.porzucone = port.bajtyPorzucone;
    p.otwarcia = port.otwarciaWymuszone;
    lacze.ZamknijPort();
    port.lacze = nullptr;
    link::stan.gSledzenie = false;
    lacze.ustawOdbiorceSledzenia(nullptr);
    link::UstawLacze(poprzednie);
    p.stan = operacje::StanPlyt(a);
    return p;
}

// What one fault of those the link rides through at about a resend's cost
// (ZaCenePonowienia) cost the runs that succeeded.
struct Koszt {
    int przebiegi = 0;
    int ponadSekunde = 0;
    double sekundy = 0, ramki = 0, najgorszy = 0;

    void dodaj(double s, double r)
    {
        ++przebiegi;
        sekundy += s;
        ramki += r;
        ponadSekunde += s > 1.0;
        najgorszy = std::max(najgorszy, s);
    }
    void dodaj(const Koszt& k)
    {
        przebiegi += k.przebiegi;
        ponadSekunde += k.ponadSekunde;
        sekundy += k.sekundy;
        ramki += k.ramki;
        najgorszy = std::max(najgorszy, k.najgorszy);
    }
    void wypisz(const char* nazwa) const
    {
        if (przebiegi > 0)
            std::printf("%-42s %5d %8.2f %8.1f %8d %8.2f\n", nazwa, przebiegi, sekundy / przebiegi, ramki / przebiegi,
                        ponadSekunde, najgorszy);
    }
};

struct Wiersz {
    int przebiegi = 0, falszywe = 0, zleWartosci = 0, porazki = 0, wielePudelek = 0;
    int wartosci = 0;         // wrong values in all (a run may take several)
    int zJednej = 0;          // failures from one fault where the operation resends
    int poZyciu = 0;          // runs where a reply came later than its answer's life (judged with --judge-all)
    int niedoszle = 0;        // runs with a command reported done that the analyzer never did
    int porzucone = 0;        // runs where bytes the host never saw were dropped at a flush or close
    int pudelkaPorazek = 0;   // boxes of the failed runs
    std::array<int, 4> porazkiWgPudelek{}; // failed runs with 0, 1, 2, 3+ boxes
    int pudelkaSukcesow = 0;  // boxes of runs that succeeded beyond their fault-free run's
    double ramki = 0, sekundy = 0;

    void dodaj(const Wiersz& w)
    {
        przebiegi += w.przebiegi;
        falszywe += w.falszywe;
        zleWartosci += w.zleWartosci;
        wartosci += w.wartosci;
        porazki += w.porazki;
        wielePudelek += w.wielePudelek;
        zJednej += w.zJednej;
        poZyciu += w.poZyciu;
        niedoszle += w.niedoszle;
        porzucone += w.porzucone;
        pudelkaPorazek += w.pudelkaPorazek;
        for (std::size_t i = 0; i < porazkiWgPudelek.size(); ++i)
            porazkiWgPudelek[i] += w.porazkiWgPudelek[i];
        pudelkaSukcesow += w.pudelkaSukcesow;
        ramki += w.ramki;
        sekundy += w.sekundy;
    }
};

void WypiszWiersz(const char* nazwa, const char* rodzaj, const char* tryb, const Wiersz& w)
{
    std::printf("%-42s %-22s %-6s %5d %6d %6d %6d %6d %6.2f %6d %8.1f %8.2f %6d %6d %6d %6d\n", nazwa, rodzaj, tryb,
                w.przebiegi, w.falszywe, w.zleWartosci, w.porazki, w.wielePudelek,
                w.porazki ? double(w.pudelkaPorazek) / w.porazki : 0.0, w.pudelkaSukcesow,
                w.przebiegi ? w.ramki / w.przebiegi : 0.0, w.przebiegi ? w.sekundy / w.przebiegi : 0.0, w.zJednej,
                w.poZyciu, w.niedoszle, w.porzucone);
}

bool CzytajUstawienia(const QStringList& argumenty, Ustawienia& u)
{
    for (qsizetype i = 0; i < argumenty.size(); ++i) {
        const QString& a = argumenty[i];
        bool ok = true;
        if (a == QStringLiteral("--report-only")) {
            u.tylkoRaport = true;
            continue;
        }
        if (a == QStringLiteral("--commands")) {
            u.polecenia = true;
            continue;
        }
        if (a == QStringLiteral("--out-of-order")) {
            u.poKolei = false;
            continue;
        }
        if (a == QStringLiteral("--trace")) {
            u.slad = true;
            continue;
        }
        if (a == QStringLiteral("--judge-all")) {
            u.wszystkieOsadz = true;
            continue;
        }
        if (a == QStringLiteral("--failed")) {
            u.nieudane = true;
            continue;
        }
        ok = i + 1 < argumenty.size();
        if (!ok)
            return false;
        const QString wartosc = argumenty[++i];
        if (a == QStringLiteral("--seed"))
            u.ziarno = wartosc.toUInt(&ok);
        else if (a == QStringLiteral("--runs"))
            u.liczba = wartosc.toInt(&ok);
        else if (a == QStringLiteral("--line") && wartosc == QStringLiteral("bytes"))
            u.linia = Linia::Bajty;
        else if (a == QStringLiteral("--line") && wartosc == QStringLiteral("pieces"))
            u.linia = Linia::Kawalki;
        else if (a == QStringLiteral("--line") && wartosc == QStringLiteral("fifo"))
            u.linia = Linia::Fifo;
        else if (a == QStringLiteral("--line") && wartosc == QStringLiteral("usb"))
            u.linia = Linia::Usb;
        else if (a == QStringLiteral("--faults") && wartosc == QStringLiteral("old"))
            u.usterki = Usterki::Dawne;
        else if (a == QStringLiteral("--faults") && wartosc == QStringLiteral("new"))
            u.usterki = Usterki::Nowe;
        else if (a == QStringLiteral("--faults") && wartosc == QStringLiteral("all"))
            u.usterki = Usterki::Wszystkie;
        else if (a == QStringLiteral("--run"))
            u.tylkoPrzebieg = wartosc.toInt(&ok);
        else if (a == QStringLiteral("--slow"))
            u.wolne = wartosc.toDouble(&ok);
        else if (a == QStringLiteral("--only"))
            u.tylko = wartosc;
        else
            ok = false;
        if (!ok || u.liczba < 0)
            return false;
    }
    return true;
}

int UruchomPrzeglad(const QStringList& argumenty)
{
    Ustawienia u;
    if (!CzytajUstawienia(argumenty, u)) {
        std::fprintf(stderr, "usage: vexlor_bench faultsweep [--seed S] [--runs N] [--line bytes|pieces|fifo|usb] "
                             "[--faults old|new|all] [--commands] [--judge-all] [--out-of-order] [--only TEXT] [--run N] [--trace] "
                             "[--slow S] [--failed] [--report-only]\n");
        return 2;
    }
    core::Resetuj();
    // The link's notes on dropped bytes would bury the table.
    const QtMessageHandler poprzedniDziennik = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    test::RejestratorKomunikatow rejestrator;

    std::vector<operacje::Operacja> ops;
    std::vector<operacje::Operacja> wszystkie = operacje::WszystkieOperacje();
    if (u.polecenia)
        for (operacje::Operacja& o : operacje::OperacjePolecen())
            wszystkie.push_back(std::move(o));
    for (operacje::Operacja& o : wszystkie)
        if (u.tylko.isEmpty() || o.nazwa.contains(u.tylko))
            ops.push_back(std::move(o));
    // The kinds drawn, in the order runs go through them.
    std::vector<Rodzaj> rodzaje;
    for (int r = u.usterki == Usterki::Nowe ? kPierwszyNowy : 0;
         r < (u.usterki == Usterki::Dawne ? kRodzaje : kWszystkieRodzaje); ++r)
        rodzaje.push_back(Rodzaj(r));
    const int liczbaRodzajow = int(rodzaje.size());
    const Tryb tryby[] = {Tryb::Echo, Tryb::Zera, Tryb::Losowe};
    QElapsedTimer calosc;
    calosc.start();
    const char* opisLinii = u.linia == Linia::Bajty     ? "byte by byte at 38400 baud (scaled)"
                            : u.linia == Linia::Kawalki ? "whole pieces"
                            : u.linia == Linia::Fifo    ? "byte by byte into a 16550-like FIFO (trigger drawn per run)"
                                                        : "byte by byte into a USB-serial adapter (latency drawn per run)";
    std::printf("line: %s, seed %u, %d runs over %d operations%s%s\n", opisLinii, u.ziarno, u.liczba, int(ops.size()),
                u.usterki == Usterki::Dawne ? "" : u.usterki == Usterki::Nowe ? ", newer faults" : ", all faults",
                u.wszystkieOsadz ? ", every run judged" : "");

    // The fault-free runs: the board each leaves, its frames, boxes and time;
    // no failure and no wrong value in any of them.
    std::map<std::pair<int, int>, Przebieg> wzory;
    bool wzoryDobre = true;
    for (int o = 0; o < int(ops.size()); ++o)
        for (int t = 0; t < 3; ++t) {
            const Przebieg p = Uruchom(ops[std::size_t(o)], tryby[t], u, 1, {}, rejestrator);
            if (!p.wynik.sukces || p.wynik.zleWartosci != 0) {
                std::printf("%s, %s: FAILS WITHOUT A FAULT (%d wrong values): %s\n", qPrintable(ops[std::size_t(o)].nazwa),
                            NazwaTrybu(tryby[t]), p.wynik.zleWartosci, qPrintable(p.wynik.tekst));
                wzoryDobre = false;
            }
            wzory[{o, t}] = p;
        }

    // Runs spread evenly over operation, fault and mode; the frame at random.
    std::mt19937 los(u.ziarno);
    std::map<std::tuple<int, int, int>, Wiersz> tabela;
    std::map<int, Koszt> koszty; // by operation
    int otwarcia = 0;
    const int kombinacje = int(ops.size()) * liczbaRodzajow * 3;
    for (int n = 0; n < u.liczba && kombinacje > 0; ++n) {
        const int k = n % kombinacje;
        const int o = k / (liczbaRodzajow * 3);
        const int r = int(rodzaje[std::size_t((k / 3) % liczbaRodzajow)]);
        const int t = k % 3;
        const Przebieg& wzor = wzory[{o, t}];
        const int ramki = std::max(wzor.ramki, 1);
        const int ramka = std::uniform_int_distribution<int>(0, ramki - 1)(los);
        const quint32 ziarnoLinii = los();
        std::vector<sim::Usterka> usterki;
        std::vector<Rodzaj> wylosowane; // the sweep's kinds of the run
        if (Rodzaj(r) == Rodzaj::Dwie) {
            const Rodzaj a = Rodzaj(std::uniform_int_distribution<int>(0, int(Rodzaj::Szum))(los));
            const Rodzaj b = Rodzaj(std::uniform_int_distribution<int>(0, int(Rodzaj::Szum))(los));
            const int odstep = std::uniform_int_distribution<int>(1, 3)(los);
            const sim::Usterka pierwsza = Usterka(a, ramka, los);
            const sim::Usterka druga = Usterka(b, ramka + odstep, los);
            usterki = {pierwsza, druga};
            wylosowane = {a, b};
        } else if (Rodzaj(r) == Rodzaj::DwieNowe) {
            // A newer fault, and any single one (old or new) 0-3 frames after it.
            const int nowy = std::uniform_int_distribution<int>(int(Rodzaj::Podwojona), int(Rodzaj::WstrzymanaDlugo))(los);
            // (the newer single kinds drawn here are those up to WstrzymanaDlugo)
            const int inny = std::uniform_int_distribution<int>(0, int(Rodzaj::Szum) + 5)(los);
            const Rodzaj a = Rodzaj(nowy);
            const Rodzaj b = inny <= int(Rodzaj::Szum) ? Rodzaj(inny) : Rodzaj(int(Rodzaj::Podwojona) + inny - int(Rodzaj::Szum) - 1);
            const int odstep = std::uniform_int_distribution<int>(0, 3)(los);
            const sim::Usterka pierwsza = Usterka(a, ramka, los);
            const sim::Usterka druga = Usterka(b, ramka + odstep, los);
            usterki = {pierwsza, druga};
            wylosowane = {a, b};
        } else if (Rodzaj(r) == Rodzaj::WstrzymanaBezUwolnienia) {
            // Held, and the frame that would take it out never heard: it goes
            // out alone, however late that frame comes.
            const sim::Usterka wstrzymana = Usterka(Rodzaj(r), ramka, los);
            sim::Usterka zgubiona;
            zgubiona.rodzaj = sim::RodzajUsterki::Cisza;
            zgubiona.ramka = ramka + wstrzymana.poRamkach;
            usterki = {wstrzymana, zgubiona};
            wylosowane = {Rodzaj(r), Rodzaj::Zgubiona};
        } else if (Rodzaj(r) != Rodzaj::BezUsterki) {
            usterki = {Usterka(Rodzaj(r), ramka, los)};
            wylosowane = {Rodzaj(r)};
        }
        if (u.tylkoPrzebieg >= 0 && n != u.tylkoPrzebieg)
            continue;
        // The analyzer sends its answers one at a time in the order of the
        // frames: a late answer, or a copy sent after a while, holds up those
        // behind it.
        const bool poKolei = u.poKolei
                             || std::any_of(wylosowane.begin(), wylosowane.end(), [](Rodzaj w) {
                                    return w == Rodzaj::PoznaPoKolei || w == Rodzaj::Podwojona;
                                });
        const Przebieg p = Uruchom(ops[std::size_t(o)], tryby[t], u, ziarnoLinii, usterki, rejestrator, poKolei, u.slad);
        const bool osadzony = !p.poZyciu || u.wszystkieOsadz;
        const bool falszywy = p.wynik.sukces && (p.stan != wzor.stan || p.wynik.niedoszle > 0);
        // An analyzer that answers in order and answers nothing for longer
        // than a frame's wait and its resend's (a reply late or cut for that
        // long, or held until two frames later: the resend's waits behind
        // it) is, to the link, a line pulled for that long: the exchange may
        // fail. What counts is when the reply's last byte reaches the host:
        // its lateness, a module reply's bytes on the wire, and what the
        // receiver holds them back (the adapter's latency, the FIFO's
        // character time-out). The line puts a piece on whole ms of its
        // scaled time, so the lateness is what it delivers.
        const double spoznienieMs = usterki.empty() ? 0.0 : std::round(usterki.front().ms * kSkala) / kSkala;
        const bool opozniajaca = Rodzaj(r) == Rodzaj::PoznaPoKolei || Rodzaj(r) == Rodzaj::Pozna
                                 || Rodzaj(r) == Rodzaj::Rozcieta;
        const bool wstrzymujaca = Rodzaj(r) == Rodzaj::WstrzymanaDalej || Rodzaj(r) == Rodzaj::WstrzymanaDlugo;
        const bool dluzejNizPonowienie =
            poKolei && !usterki.empty()
            && ((opozniajaca && spoznienieMs + PrzekazanieOdpowiedziMs(u.linia, ziarnoLinii) > kOknoPonowieniaMs)
                || (wstrzymujaca && usterki.front().poRamkach >= 2));
        const bool zJednej = !p.wynik.sukces && ops[std::size_t(o)].ponawia && Rodzaj(r) != Rodzaj::Odlaczony
                             && Rodzaj(r) != Rodzaj::Dwie && Rodzaj(r) != Rodzaj::DwieNowe
                             && Rodzaj(r) != Rodzaj::WstrzymanaBezUwolnienia && !dluzejNizPonowienie;
        const QString opisUsterek = OpisUsterek(usterki, wylosowane);
        // A run that took a wrong value, reported a false success or failed
        // from one fault where it resends, as it can be run again.
        if ((osadzony && (falszywy || p.wynik.zleWartosci > 0)) || zJednej) {
            const QString odbiornik = OpisOdbiornika(OdbiornikLinii(u.linia, ziarnoLinii));
            std::printf("  %s run %d: %s, %s, line seed %u%s%s: %s%s%s%s%s\n", zJednej ? "x" : "!", n,
                        qPrintable(ops[std::size_t(o)].nazwa),
                        NazwaTrybu(tryby[t]), ziarnoLinii, odbiornik.isEmpty() ? "" : ", ", qPrintable(odbiornik),
                        qPrintable(opisUsterek), p.poZyciu ? " [a reply past its life]" : "",
                        p.wynik.niedoszle > 0 ? qPrintable(QStringLiteral(" [%1 command(s) done never reached the analyzer]")
                                                               .arg(p.wynik.niedoszle))
                                              : "",
                        p.wynik.zleWartosci > 0 ? qPrintable(QStringLiteral(" [%1 wrong values]").arg(p.wynik.zleWartosci))
                                                : "",
                        zJednej ? " [failed from one fault where it resends]" : "");
        }
        // A receiver drawn per run (a FIFO's trigger, an adapter's latency)
        // paces every exchange: a run's cost is weighed against the same line
        // without the fault, run once when asked for.
        const bool odbiornik = u.linia == Linia::Fifo || u.linia == Linia::Usb;
        std::optional<Przebieg> bezUsterki;
        const auto bez = [&]() -> const Przebieg& {
            if (!odbiornik)
                return wzor;
            if (!bezUsterki)
                bezUsterki = Uruchom(ops[std::size_t(o)], tryby[t], u, ziarnoLinii, {}, rejestrator, poKolei);
            return *bezUsterki;
        };
        if (u.nieudane && !p.wynik.sukces)
            std::printf("  f run %d: %s, %s: %s\n", n, qPrintable(ops[std::size_t(o)].nazwa), NazwaTrybu(tryby[t]),
                        qPrintable(opisUsterek));
        if (u.wolne > 0 && (p.sekundy - wzor.sekundy) / kSkala > u.wolne
            && (p.sekundy - bez().sekundy) / kSkala > u.wolne) {
            std::printf("  s run %d: %s, %s: %s%s: %+.2f s, %+d frames\n", n, qPrintable(ops[std::size_t(o)].nazwa),
                        NazwaTrybu(tryby[t]), qPrintable(opisUsterek),
                        p.wynik.sukces ? "" : " (failed)", (p.sekundy - bez().sekundy) / kSkala, p.ramki - bez().ramki);
        }
        Wiersz& w = tabela[{o, r, t}];
        ++w.przebiegi;
        otwarcia += p.otwarcia;
        if (p.poZyciu)
            ++w.poZyciu;
        if (p.porzucone > 0)
            ++w.porzucone;
        if (osadzony) {
            if (falszywy)
                ++w.falszywe;
            if (p.wynik.sukces && p.wynik.niedoszle > 0)
                ++w.niedoszle;
            if (p.wynik.zleWartosci > 0)
                ++w.zleWartosci;
            w.wartosci += p.wynik.zleWartosci;
        }
        if (p.wynik.sukces) {
            w.pudelkaSukcesow += std::max(0, p.pudelka - wzor.pudelka);
        } else {
            if (p.pudelka > 1)
                ++w.wielePudelek;
            ++w.porazki;
            w.pudelkaPorazek += p.pudelka;
            ++w.porazkiWgPudelek[std::size_t(std::min(p.pudelka, 3))];
            if (zJednej)
                ++w.zJednej;
        }
        w.ramki += p.ramki - wzor.ramki;
        w.sekundy += (p.sekundy - wzor.sekundy) / kSkala;
        if (p.wynik.sukces && ZaCenePonowienia(Rodzaj(r)))
            koszty[o].dodaj((p.sekundy - bez().sekundy) / kSkala, p.ramki - bez().ramki);
    }

    // false: false successes; wrong: runs that took or showed a wrong value;
    // box>1: failures shown in more than one box; box/f: boxes per failure;
    // box+s: boxes of successful runs beyond their fault-free run's.
    // 1fault: failures from one fault of an operation that resends; past: runs
    // with a reply past its answer's life; unrecv: runs with a command
    // reported done that the analyzer never did; drop: runs where bytes the
    // host never saw were dropped at a flush or close.
    std::printf("%-42s %-22s %-6s %5s %6s %6s %6s %6s %6s %6s %8s %8s %6s %6s %6s %6s\n", "operation", "fault", "mode",
                "runs", "false", "wrong", "failed", "box>1", "box/f", "box+s", "+frames", "+s", "1fault", "past", "unrecv",
                "drop");
    Wiersz suma;
    std::map<int, Wiersz> wgRodzaju;
    std::map<int, Wiersz> wgOperacji;
    std::map<int, Wiersz> wgTrybu;
    for (const auto& [klucz, w] : tabela) {
        const auto [o, r, t] = klucz;
        WypiszWiersz(qPrintable(ops[std::size_t(o)].nazwa), NazwaRodzaju(Rodzaj(r)), NazwaTrybu(tryby[t]), w);
        suma.dodaj(w);
        wgRodzaju[r].dodaj(w);
        wgOperacji[o].dodaj(w);
        wgTrybu[t].dodaj(w);
    }
    std::printf("\nby fault:\n");
    for (const auto& [r, w] : wgRodzaju)
        WypiszWiersz("", NazwaRodzaju(Rodzaj(r)), "", w);
    std::printf("\nby mode:\n");
    for (const auto& [t, w] : wgTrybu)
        WypiszWiersz("", "", NazwaTrybu(tryby[t]), w);
    std::printf("\nby operation:\n");
    for (const auto& [o, w] : wgOperacji)
        WypiszWiersz(qPrintable(ops[std::size_t(o)].nazwa), "", "", w);
    // The cost a technician feels: one fault on an operation that rides it
    // out. (The +s and +frames columns above weigh every run against one
    // fault-free run: on a line whose receiver is drawn per run they hold
    // its pacing too.)
    std::printf("\none fault of those a resend covers (%s), runs that succeeded:\n%-42s %5s %8s %8s %8s %8s\n",
                "frame or reply lost, held to the next frame, a byte too many, a stray byte, noise, a reply twice, "
                "bytes before a frame, cut with the rest at a reopen",
                "operation", "runs", "+s", "+frames", ">1 s", "worst s");
    Koszt kosztCaly;
    for (const auto& [o, k] : koszty) {
        k.wypisz(qPrintable(ops[std::size_t(o)].nazwa));
        kosztCaly.dodaj(k);
    }
    kosztCaly.wypisz("all");
    std::printf("\ntotal: %d runs, %d false successes, %d runs with wrong values taken or shown (%d values), %d "
                "failures, %d of them from one fault where a frame is resent, %d failures shown in more than one box\n",
                suma.przebiegi, suma.falszywe, suma.zleWartosci, suma.wartosci, suma.porazki, suma.zJednej,
                suma.wielePudelek);
    std::printf("boxes per failure: %.2f (failures with 0 boxes: %d, 1: %d, 2: %d, 3 or more: %d); boxes in runs that "
                "succeeded beyond their fault-free run's: %d\n",
                suma.porazki ? double(suma.pudelkaPorazek) / suma.porazki : 0.0, suma.porazkiWgPudelek[0],
                suma.porazkiWgPudelek[1], suma.porazkiWgPudelek[2], suma.porazkiWgPudelek[3], suma.pudelkaSukcesow);
    if (u.wszystkieOsadz)
        std::printf("runs where a reply came later than the life of its answer (judged as well): %d\n", suma.poZyciu);
    else
        std::printf("runs not judged (a reply came later than the life of its answer, which nothing can tell from "
                    "the frame's own): %d\n",
                    suma.poZyciu);
    std::printf("commands reported done that the analyzer never did: %d runs; runs where bytes the host never saw "
                "were dropped at a flush or close: %d; reopens before a frame: %d\n",
                suma.niedoszle, suma.porzucone, otwarcia);
    std::printf("(line %s, seed %u, %.1f s)\n", NazwaLinii(u.linia), u.ziarno, calosc.nsecsElapsed() / 1e9);
    qInstallMessageHandler(poprzedniDziennik);
    const bool dobry =
        suma.falszywe == 0 && suma.zleWartosci == 0 && suma.wielePudelek == 0 && suma.zJednej == 0 && wzoryDobre;
    if (u.tylkoRaport) {
        std::printf("report only: %s; exit 0 whatever was found\n", dobry ? "nothing found" : "FAULTS FOUND");
        return 0;
    }
    return dobry ? 0 : 1;
}

const bench::Rejestracja rejestracja("faultsweep", UruchomPrzeglad, true);

} // namespace
