/*
 * Builds the bench's lists of named operations against a simulated analyzer. Each entry pairs a
 * prepare step, which puts in a board or fills the program's global state, with a run step, which
 * calls the program's own read, write, calibration or command code and turns the outcome into a
 * WynikOperacji. The prepare step has to come first, because the run step relies on the board at
 * kAdres and on what was left in link::stan, ircal::stan and the config state. Run steps that
 * raise core::stan.gZajety lower it again before they end. The helpers between the lists compare
 * what the program reported with what the simulator really holds, so a false success or a wrong
 * value can be counted.
 */
#include "operacje/operacje.h"

#include "boards/boardwindow.h"
#include "boards/elch.h"
#include "boards/factorycopy.h"
#include "compensation/drift.h"
#include "compensation/pressurevx.h"
#include "config/anaout.h"
#include "config/banks.h"
#include "config/cpumemory.h"
#include "config/cpusettings.h"
#include "config/fuelrecord.h"
#include "config/fuels.h"
#include "config/printouts.h"
#include "config/screens.h"
#include "config/state.h"
#include "core/messages.h"
#include "core/state.h"
#include "irboards/ntccalib.h"
#include "link/orders.h"
#include "core/utils.h"
#include "ircal/calflow.h"
#include "ircal/moduleengine.h"
#include "ircal/points.h"
#include "ircal/state.h"
#include "link/connect.h"
#include "link/state.h"
#include "mainwindow/memorytools/backupops.h"
#include "mainwindow/memorytools/eeimage.h"
#include "mainwindow/memorytools/imageio.h"
#include "tools/anaprofile.h"
#include "tools/elchprofile.h"
#include "tools/irprofile.h"
#include "tools/multiprofile.h"

#include <QTemporaryDir>

#include <map>
#include <optional>
#include <variant>

namespace vx::operacje {

namespace {

using boards::RodzajPlyty;

// Every cell its own number, every eighth one a shared value: a late answer
// for one cell can stand for another's.
sim::Modul ZPowtorzeniami(sim::Modul m)
{
    // Cells 3, 11, 19 and so on all hold 33 22 11 00; the others carry their index in the first
    // two bytes, so cell 300 holds 2C 01 5A A5. An answer shifted by one cell therefore shows,
    // except where equal cells meet.
    for (int c = 0; c < sim::kLiczbaKomorekEE; ++c)
        m.ustawKomorke(c, c % 8 == 3 ? sim::KomorkaEE{0x33, 0x22, 0x11, 0x00}
                                     : sim::KomorkaEE{quint8(c), quint8(c >> 8), 0x5A, 0xA5});
    return m;
}

// Puts a board where the operations expect it without running a scan. The connection state gets by
// hand what the scan would have filled in, so the code under test finds a board of the right type
// at kAdres.
sim::Modul Wstaw(sim::Analizator& a, const sim::Modul& m)
{
    sim::Modul* w = a.wstawModul(kAdres, m);
    // Type and gas are taken from the inserted board, in the order in which the scan check reads
    // them back: index 0 is the type, index 1 the gas.
    link::stan.gModuly[kAdres] = {w->typ, w->gaz};
    link::stan.gWymuszonyAdres = kAdres;
    // The board is returned as a copy, so changing the result does not touch the one in the
    // analyzer.
    return *w;
}

// The image the writes put in: every 64th cell erased, the rest their own
// numbers with other high bytes than the board holds.
mainwindow::ObrazEE ObrazDoZapisu()
{
    mainwindow::ObrazEE o{};
    // Cell 64 becomes FF FF FF FF and cell 65 becomes 41 00 C3 3C, while the prepared board holds
    // 41 00 5A A5 in cell 65. The low two bytes can agree, so a write is only visible in the upper
    // two.
    for (int c = 0; c < mainwindow::kLiczbaKomorekEE; ++c)
        mainwindow::UstawKomorkeObrazu(o, c,
                                       c % 64 == 0 ? mainwindow::BajtyKomorki{0xFF, 0xFF, 0xFF, 0xFF}
                                                   : mainwindow::BajtyKomorki{quint8(c), quint8(c >> 8), 0xC3, 0x3C});
    return o;
}

// Makes a deep copy of the image, so the result stays valid after the image array goes out of
// scope.
QByteArray JakoBajty(const mainwindow::ObrazEE& o)
{
    return QByteArray(reinterpret_cast<const char*>(o.data()), qsizetype(o.size()));
}

sim::Modul PlytaFabryczna(RodzajPlyty p)
{
    switch (p) {
    case RodzajPlyty::Wielosensorowa:
        return ZPowtorzeniami(sim::ModulWielosensorowy());
    case RodzajPlyty::WejscAnalogowych:
        return ZPowtorzeniami(sim::ModulWejscAnalogowych());
    // The electrochemical board is the fallback here, while NazwaPlyty falls back to
    // "analog-input". A new board kind needs its own branch in both, or its operations would run
    // on one board under the name of another.
    default:
        return ZPowtorzeniami(sim::ModulElektrochemiczny());
    }
}

const char* NazwaPlyty(RodzajPlyty p)
{
    return p == RodzajPlyty::Elektrochemiczna ? "electrochemical"
           : p == RodzajPlyty::Wielosensorowa ? "multi-sensor"
                                              : "analog-input";
}

sim::Modul PlytaIR(bool nowsza)
{
    sim::Modul m = nowsza ? sim::NowszyModulIR() : sim::StarszyModulIR();
    // Only cells 160 to 439 get their own numbers; the cells outside keep what the simulator's
    // preset gave them, so the board still looks like a real one of its generation.
    for (int c = 160; c < 440; ++c)
        m.ustawKomorke(c, sim::KomorkaEE{quint8(c), quint8(c >> 8), 0x5A, 0xA5});
    return m;
}

// The calibration's record file goes into the data folder: one scratch
// folder for the whole sweep.
const QString& KatalogDanych()
{
    // Both statics are created on the first call and live until the program ends, when the folder
    // is deleted. That lets the returned reference be kept, and repeated calibrations share one
    // path.
    static QTemporaryDir katalog;
    static const QString sciezka = katalog.path();
    return sciezka;
}

// The older window as its calibration flow sees it: the rows typed, the
// rest left alone.
class OknoKalibracjiBezEkranu : public ircal::OknoKalibracjiIR {
public:
    // The rows make a round trip: the caller sets them before the run, the flow reads them here,
    // and whatever it stores through UstawWiersze is what it reads next time.
    ircal::WierszePunktow Wiersze() const override { return wiersze; }
    void UstawWiersze(const ircal::WierszePunktow& w) override { wiersze = w; }
    void Zaznacz(const ircal::Fokus&) override {}
    ircal::Metoda MetodaAproksymacji() const override { return ircal::Metoda::Krzywa; }
    // The range text and the gas name go with the older branch of NastawyKalibracji, which sets
    // the board up for CO in ppm. Change them together.
    QString TekstZakresu() const override { return QStringLiteral("10000ppm"); }
    QString NumerSeryjny() const override { return QStringLiteral("21030417"); }
    QString NazwaGazu() const override { return QStringLiteral("CO"); }
    void UstalAktywnoscWFormie() override {}
    void OdswiezWykres(const QList<int>&) override {}
    void PokazWykres(const QList<int>&) override {}

    ircal::WierszePunktow wiersze;
};

// The newer board's window as its engine sees it; an error exit's box is
// kept as the failure text.
class OknoModuluBezEkranu : public ircal::OknoModuluIR {
public:
    QString NumerSeryjny() const override { return QStringLiteral("24110592"); }
    QString NazwaGazu() const override { return QStringLiteral("CH4"); }
    QString TekstZakresu() const override { return QStringLiteral("10%"); }
    void UstawTekstCisnienia(const QString&) override {}
    // Rows are dropped here, unlike in the older window: the newer engine's starting points are
    // placed in ircal::stan.gPunktyWej by NastawyKalibracji.
    void UstawWiersze(const ircal::WierszePunktow&) override {}
    void Zaznacz(const ircal::Fokus&) override {}
    // Keeps the text instead of opening a box, so that the run step can show it once the busy flag
    // is down. A second error replaces the first.
    void PokazBlad(const QString& procedura, const core::Blad& blad) override { tekst = core::TekstBledu(procedura, blad); }
    void OdswiezWykres(const QList<int>&) override {}
    void PokazWykres(const QList<int>&) override {}

    QString tekst;
};

// An IR board for a whole calibration: the points and both curves hold
// their own numbers, so a cell the run leaves unwritten shows.
sim::Modul PlytaKalibracji(bool nowsza)
{
    sim::Modul m = nowsza ? sim::NowszyModulIR() : sim::StarszyModulIR();
    if (nowsza)
        m.ustawCisnienieAtm(10014);
    // Cells 100 to 511 are left as the preset made them. The two filled ranges, 20 to 99 and 512
    // to the end, use the index pattern, so cell 512 starts as 00 02 5A A5.
    for (int c = 20; c < 100; ++c)
        m.ustawKomorke(c, sim::KomorkaEE{quint8(c), quint8(c >> 8), 0x5A, 0xA5});
    for (int c = 512; c < sim::kLiczbaKomorekEE; ++c)
        m.ustawKomorke(c, sim::KomorkaEE{quint8(c), quint8(c >> 8), 0x5A, 0xA5});
    return m;
}

// The settings the board's profile gives its window.
void NastawyKalibracji(bool nowsza)
{
    // Works on the shared ircal state and sets only part of it: the older branch leaves gDP,
    // gCisnienieZablokowane, gX2Odniesienia and gPunktyWej as they are. The prepare step therefore
    // calls ircal::Resetuj first and this afterwards.
    auto& n = ircal::stan.nastawy;
    if (nowsza) {
        n.gDeltaPPM = 400; // CH4 in percent
        n.gTypGazuIR = 6;
        n.gJednostkaIR = 1;
        n.gDP = 2;
        n.gDzielnik = 100;
        n.gRounder = 1;
        n.gRounder1 = 5;
        n.gKorekcjaCO2 = 8;
        n.gZeroShift = 100;
        n.gCisnienieZablokowane = false;
        n.gX2Odniesienia = 127155;
        // The arguments repeat gDeltaPPM and gJednostkaIR set above. The older window gets its
        // rows in the run step instead, as PodstawDigs(40, 0), again matching its delta and unit.
        ircal::stan.gPunktyWej = ircal::PodstawDigs(400, 1);
    } else {
        n.gDeltaPPM = 40; // CO in ppm
        n.gTypGazuIR = 4;
        n.gJednostkaIR = 0;
        n.gDzielnik = 1;
        n.gRounder = 1;
        n.gRounder1 = 10;
        n.gKorekcjaCO2 = 15;
        n.gZeroShift = 20;
    }
}

// The analog-output board: its calibration and range cells set apart from
// what the save writes.
sim::Modul PlytaWyjsc()
{
    sim::Modul m;
    m.typ = 96;
    // Both ends are included, so twenty cells hold 01 02 03 04.
    for (int c = 6; c <= 25; ++c)
        m.ustawKomorke(c, sim::KomorkaEE{1, 2, 3, 4});
    return m;
}

} // namespace

// Both drift tables with the signals of one table alike and the unused
// points' temperatures of both tables alike.
compensation::ObszarDryftu ObszarDryftuZPowtorzeniami()
{
    compensation::PolaDryftu pola = compensation::DomyslnePolaDryftu();
    // The first table uses points 0, 1 and 3, the second points 0 and 2. The differing patterns
    // give the two tables different unused points, whose equal temperatures are what a late answer
    // could be mistaken for.
    pola[0].uzyj = {true, true, false, true, false};
    pola[1].uzyj = {true, false, true, false, false};
    // If the check refuses the fields, the result is a default area rather than an error, so a
    // change to the fields above has to stay acceptable to SprawdzPolaDryftu to keep this data.
    return compensation::SprawdzPolaDryftu(pola).obszar.value_or(compensation::ObszarDryftu{});
}

// The pressure table with readings of two values only.
std::vector<compensation::ZapisKomorkiCisnienia> PlanCisnieniaZPowtorzeniami()
{
    compensation::PolaTabeliCisnienia p;
    for (int i = 0; i < 5; ++i) {
        p.txtPress[std::size_t(i)] = core::TekstLiczbyRegionalny(900 + 100 * i, 1);
        p.txtRef[std::size_t(i)] = QString::number(10 * i);
        p.Check2[std::size_t(i)] = true;
        p.cbRefGasOnOff[std::size_t(i)] = i != 4;
        // The signals form a checkerboard: row 0 reads 400, 250, 400, 250, 400 and row 1 starts
        // with 250. Neighbours in a row or column always differ, while values two places apart are
        // equal.
        for (int j = 0; j < 5; ++j)
            p.txtSignal1[std::size_t(5 * i + j)] = (i + j) % 2 ? QStringLiteral("250") : QStringLiteral("400");
    }
    return compensation::PlanZapisuTabeli(p, compensation::SortujTabeleCisnienia(p), 0);
}

// Flattens the boards and the CPU banks into one byte string, so two states of the analyzer can be
// compared with a single equality test.
QByteArray StanPlyt(const sim::Analizator& a)
{
    QByteArray s;
    // Index 0 stands for address 16, which therefore comes first, followed by 1 to 15. An empty
    // slot adds one byte with its index, so the same board in another slot gives a different
    // string.
    for (int adres = 0; adres <= 15; ++adres)
        if (const sim::Modul* m = a.modul(adres == 0 ? 16 : adres))
            s += m->obraz();
        else
            s += QByteArray(1, char(adres));
    // The bank number goes in front of the bytes, so equal contents in another bank do not compare
    // as equal.
    for (const auto& [bank, bajty] : a.cpu.banki)
        s += QByteArray::number(bank) + ':' + bajty;
    return s;
}

// Shows the box an operator would see when an operation fails with a text, then hands the result
// back unchanged. A success, or a failure without a text, opens no box.
WynikOperacji ZPudelkiemOkna(WynikOperacji w)
{
    if (!w.sukces && !w.tekst.isEmpty())
        core::MsgBox(w.tekst, core::Przyciski::OK, core::Ikona::Krytyczna, link::kTytulProgramu);
    return w;
}

// Counts from the side of the bytes taken: one beyond the end of the truth counts as different,
// but bytes missing from a short reading do not. Taking 1 2 3 4 against a truth of 1 2 9 gives 2.
int RozneBajty(const QByteArray& wziete, const QByteArray& prawda)
{
    int rozne = 0;
    for (qsizetype i = 0; i < wziete.size(); ++i)
        rozne += i >= prawda.size() || wziete.at(i) != prawda.at(i) ? 1 : 0;
    return rozne;
}

// Counts the bytes a CPU save reported as differing although the analyzer holds the wanted value.
// For those the write had worked and it was the value read back that was wrong.
int ZleOdczytyZwrotne(const sim::Analizator& a, const config::WynikZapisuCPU& w)
{
    // The check has to look in the bank the program reads back from, which is worked out from the
    // bank it wrote to.
    const int bank = config::BankOdczytuZwrotnego(w.bank);
    int zle = 0;
    // Only the bits under the mask count: with mask 0F, a wanted 25 and a stored 35 agree, so a
    // reported difference there is a wrong reading.
    for (const config::BajtCPU& b : w.rozne)
        zle += (a.cpu.bajt(bank, b.adres) & b.maska) == (b.wartosc & b.maska) ? 1 : 0;
    return zle;
}

// Compares the first n cells of an image with the board. Cells the read did not claim are left
// out, so an interrupted read is a failure but not a wrong value.
int ZleKomorki(const sim::Modul& m, const QByteArray& obraz, int n)
{
    int zle = 0;
    // The second condition stops before an incomplete cell: an image of 10 bytes is compared for
    // cells 0 and 1 only, whatever n says.
    for (int c = 0; c < n && 4 * c + 4 <= obraz.size(); ++c)
        zle += obraz.mid(4 * c, 4) != m.obraz().mid(4 * c, 4) ? 1 : 0;
    return zle;
}

QList<boards::elch::ZapisKomorki> PlanWzorcaGazowegoSzesciuGazow()
{
    return boards::elch::PlanWzorcaGazowego({QStringLiteral("CO"), QStringLiteral("NO"), QStringLiteral("NO2"),
                                             QStringLiteral("SO2"), QStringLiteral("H2S"), QStringLiteral("---")});
}

QList<boards::elch::ZapisKomorki> PlanMacierzyPrzykladowej()
{
    std::array<QString, boards::elch::kElementyMacierzy> teksty;
    // Gives large, zero and negative entries in one matrix: k = 0, 7 and 14 become 30000, later
    // multiples of 7 such as 21 become 25000, and of the rest even k gives 0 and odd k gives -5.
    for (int k = 0; k < boards::elch::kElementyMacierzy; ++k)
        teksty[std::size_t(k)] = k % 7 == 0   ? QString::number(k < 18 ? 30000 : 25000)
                                 : k % 2 == 0 ? QStringLiteral("0")
                                              : QStringLiteral("-5");
    // Texts that PlanMacierzy refuses turn into an empty plan, so the values above have to stay
    // within what it accepts for the save to write the matrix.
    return boards::elch::PlanMacierzy(teksty).value_or(QList<boards::elch::ZapisKomorki>{});
}

// Slot-dependent name, CO2max, HV and FuelNo make swapped records visible: slot 2 gets "Fuel 2",
// 20.5, 22 and 22. Fields not set here keep what config::Resetuj left, which is why the prepare
// step calls that first.
void WypelnijPaliwa()
{
    for (int s = 0; s < config::kLiczbaPaliw; ++s) {
        config::PaliwoUzytkownika& p = config::stan.gPaliwa[std::size_t(s)];
        p.Name = config::NazwaPaliwa20(QStringLiteral("Fuel %1").arg(s));
        p.CO2max = 18.5 + s;
        p.HV = 20 + s;
        p.A = 0.6;
        p.B = 0.9;
        p.O2ref = 3;
        p.Vss = 5;
        p.Vair = 5.5;
        p.FuelNo = quint8(20 + s);
    }
}

// Nothing is run while the list is built; the lambdas run later, so they capture loop variables by
// value. The ponawia flag is set on the entry just pushed, so each such line has to stay directly
// behind its push_back.
std::vector<Operacja> WszystkieOperacje()
{
    std::vector<Operacja> ops;

    // The scan: three boards behind the CPU; a slot shown with another
    // board's type is a value taken from the wrong answer.
    ops.push_back({QStringLiteral("scan"),
                   [](sim::Analizator& a) {
                       // The boards go in directly and not through Wstaw, because filling
                       // link::stan.gModuly is the very thing the scan has to do. The gas equals
                       // the address, so an answer from another slot differs in gas as well as in
                       // type.
                       sim::Modul m;
                       for (const auto& [adres, typ] : {std::pair{1, 17}, std::pair{3, 23}, std::pair{4, 112}}) {
                           m.typ = quint8(typ);
                           m.gaz = quint8(adres);
                           a.wstawModul(adres, m);
                       }
                   },
                   [](sim::Analizator& a) {
                       link::Polacz();
                       // Starts as a success and is only lowered by a board that was missed; the
                       // outcome rests on the comparison below and not on a result of the connect
                       // call.
                       WynikOperacji w{true, 0, {}};
                       for (int adres = 1; adres <= 15; ++adres) {
                           const sim::Modul* m = a.modul(adres);
                           const quint8 pokazany = link::stan.gModuly[std::size_t(adres)][0];
                           const quint8 gaz = link::stan.gModuly[std::size_t(adres)][1];
                           // A present board shown as 255 was not found, which is a failure but no
                           // false value. Slot 3 showing type 17 instead of 23, or empty slot 2
                           // showing anything but 255, counts as a wrong value.
                           if (m && pokazany == 255)
                               w.sukces = false;
                           else if (m ? pokazany != m->typ || gaz != m->gaz : pokazany != 255)
                               ++w.zleWartosci;
                       }
                       return w;
                   }});

    // Makes the run step for both ways of reading an image. The inner lambda holds its own copy of
    // the choice, since it is called after this function has returned.
    const auto odczyt = [](bool kopia) {
        return [kopia](sim::Analizator& a) {
            mainwindow::ObrazEE obraz{};
            // The filler differs from the cells the prepared board holds, so a cell reported as
            // read but left untouched is counted by ZleKomorki.
            obraz.fill(0xEE);
            // The editor reads with the busy flag up; the backup without it.
            std::optional<mainwindow::FlagaZajety> zajety;
            // The optional keeps the flag object alive until the lambda returns, so the editor
            // variant is still busy while its failure box is shown.
            if (!kopia)
                zajety.emplace();
            const mainwindow::WynikOdczytuObrazu r =
                kopia ? mainwindow::CzytajKopieModulu(kAdres, QStringLiteral("t"), obraz)
                      : mainwindow::CzytajObrazModulu(kAdres, obraz, {});
            return ZPudelkiemOkna({r.kompletny, ZleKomorki(*a.modul(kAdres), JakoBajty(obraz), r.odczytane),
                                   mainwindow::TekstNieudanegoOdczytu(r)});
        };
    };
    const auto plytaObrazu = [](sim::Analizator& a) { Wstaw(a, ZPowtorzeniami(sim::Modul{})); };
    ops.push_back({QStringLiteral("image read"), plytaObrazu, odczyt(false)});
    ops.push_back({QStringLiteral("backup"), plytaObrazu, odczyt(true)});
    ops.back().ponawia = false;
    ops.push_back({QStringLiteral("image write"), plytaObrazu, [](sim::Analizator&) {
                       mainwindow::FlagaZajety zajety;
                       const mainwindow::WynikZapisuObrazu w = mainwindow::ZapiszObrazDoModulu(kAdres, ObrazDoZapisu(), {});
                       return ZPudelkiemOkna({w.zweryfikowany(), 0, mainwindow::TekstNieudanegoZapisu(w)});
                   }});
    // Sends the same image as the image write, but through the backup tool's restore and without
    // raising the busy flag here.
    ops.push_back({QStringLiteral("restore"), plytaObrazu, [](sim::Analizator&) {
                       const mainwindow::WynikZapisuObrazu w =
                           mainwindow::PrzywrocObrazModulu(kAdres, QStringLiteral("t"), ObrazDoZapisu());
                       return ZPudelkiemOkna({w.zweryfikowany(), 0, mainwindow::TekstNieudanegoZapisu(w)});
                   }});

    enum class Kopia { Kanal, Zapis, Przywrocenie };
    // Three board kinds times three actions give nine operations, with names such as "multi-sensor
    // factory save".
    for (const RodzajPlyty p : {RodzajPlyty::Elektrochemiczna, RodzajPlyty::Wielosensorowa, RodzajPlyty::WejscAnalogowych})
        for (const Kopia k : {Kopia::Kanal, Kopia::Zapis, Kopia::Przywrocenie}) {
            const char* co = k == Kopia::Kanal ? "channel copy" : k == Kopia::Zapis ? "factory save" : "factory restore";
            ops.push_back({QStringLiteral("%1 %2").arg(QLatin1String(NazwaPlyty(p)), QLatin1String(co)),
                           [p](sim::Analizator& a) { Wstaw(a, PlytaFabryczna(p)); },
                           [p, k](sim::Analizator&) {
                               boards::OknoKopii okno;
                               // Stands in for the window's re-reading of the board: no frames are
                               // sent, only the busy flag goes down.
                               okno.czytajPlyte = [] { core::stan.gZajety = false; };
                               boards::KopiaFabryczna kopia(p, okno);
                               const boards::WynikKopii w = k == Kopia::Kanal ? kopia.KopiujKanal(0)
                                                            : k == Kopia::Zapis ? kopia.Zapisz()
                                                                                : kopia.Przywroc();
                               // Lowers the flag also when the copy ended without calling
                               // czytajPlyte, so the next operation does not start busy.
                               core::stan.gZajety = false;
                               return WynikOperacji{w.stan == boards::WynikKopii::Stan::Wykonana, 0, {}};
                           }});
        }

    // The drift and pressure saves run busy while the IR window under them
    // measures (a silent frame is resent) and not busy otherwise (it is not).
    for (const bool zajety : {false, true}) {
        const QString dopisek = zajety ? QStringLiteral(", busy") : QString();
        for (const bool nowsza : {false, true})
            ops.push_back({(nowsza ? QStringLiteral("drift save, newer window") : QStringLiteral("drift save, older window"))
                               + dopisek,
                           [nowsza](sim::Analizator& a) { Wstaw(a, PlytaIR(nowsza)); },
                           [nowsza, zajety](sim::Analizator&) {
                               // The flag is written in both variants, so the state left by an
                               // earlier operation does not matter. It goes down again before the
                               // box is built.
                               core::stan.gZajety = zajety;
                               const compensation::WynikZapisuDryftu z =
                                   compensation::ZapiszDryft(ObszarDryftuZPowtorzeniami(), nowsza, true);
                               core::stan.gZajety = false;
                               return ZPudelkiemOkna({z.zweryfikowany(), 0, compensation::TekstNieudanegoZapisuDryftu(z)});
                           }});
        // Reaches back to the two drift entries just pushed. In the first round they are at 14 and
        // 15 of 16: the older window gives 16 - 1 - 1 = 14 and the newer one 16 - 1 - 0 = 15.
        // Another push between the loops would shift this onto the wrong entries.
        for (const bool nowsza : {false, true})
            ops[ops.size() - 1 - std::size_t(nowsza ? 0 : 1)].ponawia = zajety;
        ops.push_back({QStringLiteral("pressure table save") + dopisek, [](sim::Analizator& a) { Wstaw(a, PlytaIR(true)); },
                       [zajety](sim::Analizator&) {
                           core::stan.gZajety = zajety;
                           // The plan is kept in a variable because the failure text is made from
                           // the result and the plan together.
                           const std::vector<compensation::ZapisKomorkiCisnienia> plan = PlanCisnieniaZPowtorzeniami();
                           const compensation::WynikZapisuTabeli z = compensation::ZapiszTabeleCisnienia(plan);
                           core::stan.gZajety = false;
                           return ZPudelkiemOkna({z.zweryfikowany(), 0, compensation::TekstNieudanegoZapisuTabeli(z, plan)});
                       }});
        ops.back().ponawia = zajety;
    }

    enum class Wzorzec { NTC, Gazowy, Macierz };
    for (const Wzorzec wz : {Wzorzec::NTC, Wzorzec::Gazowy, Wzorzec::Macierz})
        ops.push_back({wz == Wzorzec::NTC      ? QStringLiteral("NTC preset save")
                       : wz == Wzorzec::Gazowy ? QStringLiteral("standard gas preset save")
                                               : QStringLiteral("gas matrix save"),
                       [](sim::Analizator& a) {
                           sim::Modul m = sim::ModulElektrochemiczny();
                           // Starts at cell 1, so cell 0 keeps the preset's content; the rest get
                           // one common value against which the cells of the plan stand out.
                           for (int c = 1; c < sim::kLiczbaKomorekEE; ++c)
                               m.ustawKomorke(c, sim::KomorkaEE{0x11, 0x22, 0x33, 0x44});
                           Wstaw(a, m);
                       },
                       [wz](sim::Analizator&) {
                           QList<boards::elch::ZapisKomorki> plan;
                           if (wz == Wzorzec::NTC) {
                               plan = boards::elch::PlanWzorcaNTC();
                           } else if (wz == Wzorzec::Gazowy) {
                               plan = PlanWzorcaGazowegoSzesciuGazow();
                           } else {
                               plan = PlanMacierzyPrzykladowej();
                           }
                           core::stan.gZajety = true; // as the window runs it
                           const boards::elch::WynikPlanu w = boards::elch::ZapiszPlan(plan);
                           core::stan.gZajety = false;
                           // PokazNieudane presents the failure itself, so the result is returned
                           // without ZPudelkiemOkna, which would be a second report.
                           if (!w.udany())
                               boards::elch::PokazNieudane(w, link::kTytulProgramu);
                           return WynikOperacji{w.udany(), 0, {}};
                       }});

    // Both calibration engines with the factory copy (every question
    // answered Yes): the older window's CALIBRATE and the newer board's
    // engine, which runs with the window holding the busy flag.
    for (const bool nowsza : {false, true})
        ops.push_back({nowsza ? QStringLiteral("IR calibration, newer board engine")
                              : QStringLiteral("IR calibration, older window"),
                       [nowsza](sim::Analizator& a) {
                           // Clears what an earlier calibration left in the shared state. It has
                           // to come before NastawyKalibracji, which fills in that same state.
                           ircal::Resetuj();
                           core::stan.gKatalogDanych = KatalogDanych();
                           Wstaw(a, PlytaKalibracji(nowsza));
                           NastawyKalibracji(nowsza);
                       },
                       [nowsza](sim::Analizator&) {
                           // A fixed day keeps the calibration's input the same from one run to
                           // the next, whatever the clock says.
                           const ircal::OpcjeKalibracji opcje{QDate(2026, 12, 13)};
                           ircal::KoniecKalibracji k;
                           QString tekst;
                           if (nowsza) {
                               OknoModuluBezEkranu okno;
                               core::stan.gZajety = true;
                               k = ircal::modCalibrationIR::KalibrujSensorIR(okno, true, opcje);
                               core::stan.gZajety = false;
                               tekst = okno.tekst;
                           } else {
                               OknoKalibracjiBezEkranu okno;
                               okno.wiersze = ircal::PodstawDigs(40, 0);
                               k = ircal::KalibrujOknoIR(okno, opcje);
                           }
                           // Leaves the shared calibration state reset for the operations that
                           // follow; the end code and the error text are already held in locals.
                           ircal::Resetuj();
                           // The newer window shows its engine's error exit in a box; the
                           // older flow has shown its own.
                           if (!tekst.isEmpty())
                               return ZPudelkiemOkna({k == ircal::KoniecKalibracji::Pelna, 0, tekst});
                           // Only Pelna counts as success; a run that ended early in any other way
                           // is a failure, with the end code in the text. The text is set on
                           // success too, so it does not by itself mean an error.
                           return WynikOperacji{k == ircal::KoniecKalibracji::Pelna, 0, QStringLiteral("ended %1").arg(int(k))};
                       }});

    // The configuration sends, each from its window's state as typed, into
// CPU banks that start empty (read as zeros).
    ops.push_back({QStringLiteral("analog-output save"), [](sim::Analizator& a) { Wstaw(a, PlytaWyjsc()); },
                   [](sim::Analizator& a) {
                       std::array<config::WejscieKanalu, config::kLiczbaWyjsc> wejscie;
                       for (int n = 0; n < config::kLiczbaWyjsc; ++n)
                           wejscie[std::size_t(n)] = {QString::number(100 + n), QString::number(4000 - n),
                                                      QStringLiteral("0"), QStringLiteral("100"), n % 2 == 0, n % 4,
                                                      n % 2};
                       const auto plan = config::PrzygotujZapisAnaOut(config::DaneAnaOut{}, wejscie);
                       // A refused input comes back as the variant's other alternative. The step
                       // ends here with the flag still down and nothing sent.
                       if (!std::holds_alternative<config::PlanZapisuAnaOut>(plan))
                           return WynikOperacji{false, 0, QStringLiteral("plan refused")};
                       core::stan.gZajety = true; // as the window runs it
                       const config::WynikZapisuAnaOut w = config::WyslijAnaOut(std::get<config::PlanZapisuAnaOut>(plan));
                       core::stan.gZajety = false;
                       // The record part of the result is optional; without it there is no
                       // read-back to check and the count stays 0.
                       return ZPudelkiemOkna({w.zweryfikowany(), w.rekordy ? ZleOdczytyZwrotne(a, *w.rekordy) : 0,
                                              config::TekstNieudanegoZapisuAnaOut(w)});
                   }});

    ops.push_back({QStringLiteral("CPU settings save"), [](sim::Analizator&) {},
                   [](sim::Analizator& a) {
                       config::NastawyDoZapisu n;
                       n.limitCO = 4000;
                       n.parametrB0 = 120;
                       // The temperature is given with the program's offset added, the form the
                       // settings structure takes here.
                       n.temperaturaDocelowa = config::kOffsetTemperatury + 2500;
                       n.czasGrzania = 30;
                       n.reakcjaVOC = 200;
                       n.czasGrzaniaMin = 10;
                       n.czasGrzaniaMax = 90;
                       n.poziomSamogrzania = 60;
                       n.noWNOx = 950;
                       n.numerSeryjny = QByteArrayLiteral("21030417");
                       n.cyklPelny = 3;
                       n.cyklPlukania = 2;
                       n.cyklPomiaru = 4;
                       n.tryb = config::TrybGrzania::StalaTemperatura; // every field goes
                       const auto bajty = config::BajtyZapisuNastaw(n);
                       // The conversion can refuse the settings, in which case no memory write is
                       // started.
                       if (!bajty)
                           return WynikOperacji{false, 0, QStringLiteral("settings refused")};
                       core::stan.gZajety = true;
                       const config::WynikZapisuCPU w = config::ZapiszPamiecCPU(config::kBankZapisuNastaw, *bajty);
                       core::stan.gZajety = false;
                       return ZPudelkiemOkna({w.zweryfikowany(), ZleOdczytyZwrotne(a, w), config::TekstNieudanegoZapisuCPU(w)});
                   }});

    // The newer IR board's NTC dialog: its defaults and its type byte, each
    // written, then the channel read back, as the dialog does (not busy).
    for (const bool typ : {false, true}) {
        ops.push_back({typ ? QStringLiteral("IR NTC type save") : QStringLiteral("IR NTC defaults save"),
                       [](sim::Analizator& a) { Wstaw(a, PlytaIR(true)); },
                       [typ](sim::Analizator&) {
                           // Declared outside the inner block, so the address stays pinned for the
                           // whole step, the box included.
                           const link::PrzypietyAdres przypiety(kAdres);
                           irboards::BrakiNTC braki;
                           {
                               // The quiet scope covers the write, the read-back and the
                               // comparison and closes before ZPudelkiemOkna, so the step's own
                               // box comes after it.
                               const link::CichaPraca cicha;
                               braki = typ ? irboards::ZapiszTypNTC(irboards::kNTC1, 1)
                                           : irboards::ZapiszDomyslneNTC(irboards::kNTC1);
                               // Only the defaults are followed by the empty order; the type byte
                               // goes straight to the read-back. What is missing from the write,
                               // this order and the comparison gathers in one braki, and success
                               // means that it stayed empty.
                               if (!typ)
                                   irboards::RozkazPustyNTC(braki);
                               const irboards::NastawyNTC odczytane = irboards::CzytajNastawyNTC(irboards::kNTC1);
                               if (typ)
                                   irboards::SprawdzTypNTC(odczytane, 1, braki, irboards::kNTC1);
                               else
                                   irboards::SprawdzDomyslneNTC(odczytane, braki, irboards::kNTC1);
                           }
                           return ZPudelkiemOkna({braki.puste(), 0, irboards::TekstBrakowNTC(braki)});
                       }});
        ops.back().ponawia = false;
    }

    ops.push_back({QStringLiteral("fuels save"), [](sim::Analizator&) {
                       // The reset has to precede the filling, or it would wipe the fuels that the
                       // run step is to save.
                       config::Resetuj();
                       WypelnijPaliwa();
                   },
                   [](sim::Analizator&) { return WynikOperacji{config::ZapiszPaliwa(), 0, {}}; }});
    // The fuels, screens and printouts windows send without the busy flag.
    ops.back().ponawia = false;

    ops.push_back({QStringLiteral("screens send"), [](sim::Analizator&) {
                       config::ResetujEkrany();
                       config::stanEkranow.Ekrany = config::DomyslneEkrany();
                       config::UstawDomyslneWykresy(config::stanEkranow.WykresWlaczony);
                   },
                   [](sim::Analizator& a) {
                       const config::WynikWysylkiEkranow w = config::WyslijEkrany();
                       // The screens part is always present in the result, the charts part is
                       // optional, so the latter is checked only when it exists.
                       const int zle = ZleOdczytyZwrotne(a, w.ekrany) + (w.wykresy ? ZleOdczytyZwrotne(a, *w.wykresy) : 0);
                       return ZPudelkiemOkna({w.zweryfikowany(), zle, config::TekstNieudanejWysylki(w)});
                   }});
    ops.back().ponawia = false;

    ops.push_back({QStringLiteral("printouts send"), [](sim::Analizator&) {},
                   [](sim::Analizator& a) {
                       config::ZestawWydrukow z;
                       // One running index covers the whole grid, line by line. Every fifth
                       // position gets the no-line code and the others an offset that repeats
                       // after 40: n = 43 gives the first result code plus 3, n = 45 gives no
                       // line.
                       for (int n = 0; n < config::kBajtowWydrukow; ++n)
                           z.Wydruki[std::size_t(n / config::kLiniiWydruku)][std::size_t(n % config::kLiniiWydruku)] =
                               quint8(n % 5 == 0 ? config::kKodBezLinii : config::kKodPierwszegoWyniku + n % 40);
                       for (int t = 0; t < config::kTekstowWAnalizatorze; ++t)
                           z.TekstyUzytkownika[std::size_t(t)] = QStringLiteral("User text %1").arg(t + 1);
                       z.NazwaOperatora = QStringLiteral("Orin Vaskel");
                       const config::WynikWysylkiWydrukow w = config::WyslijWydrukiDoAnalizatora(z);
                       const int zle = (w.uklady ? ZleOdczytyZwrotne(a, *w.uklady) : 0) + (w.teksty ? ZleOdczytyZwrotne(a, *w.teksty) : 0);
                       return ZPudelkiemOkna({w.zweryfikowany(), zle, config::TekstNieudanejWysylkiWydrukow(w)});
                   }});
    ops.back().ponawia = false;

    // The read operations come last and are moved, not copied; the loop keeps the returned list
    // alive until its final entry has been taken.
    for (Operacja& o : OperacjeOdczytu())
        ops.push_back(std::move(o));
    return ops;
}

namespace {
// A command's frame as the module gets it: its own seven bytes.
QByteArray RozkazModulu(quint8 kod, const std::array<int, 6>& p)
{
    // The code byte comes first, then the six parameters cut to their low byte, so 300 becomes 2C.
    // The frames double as keys for counting, so they have to match the bytes the analyzer
    // receives.
    QByteArray r(1, char(kod));
    for (const int b : p)
        r.append(char(b & 0xFF));
    return r;
}

// Runs the command frames in turn as a board window does (busy, one quiet
// scope, one box at the end), stopping at the first one not reported done;
// each reported done must be an order the analyzer did.
WynikOperacji Polecenia(sim::Analizator& a, const std::vector<QByteArray>& rozkazy,
                        const std::function<bool(const QByteArray&)>& wyslij)
{
    core::stan.gZajety = true;
    // Counts the confirmations per frame, since the same frame may be sent several times. The
    // frame that failed is not entered, and those after it are not sent.
    std::map<QByteArray, int> zgloszone;
    bool wszystkie = true;
    link::ZebraneBledy bledy;
    {
        const link::CichaPraca cicha;
        for (const QByteArray& r : rozkazy) {
            if (!wyslij(r)) {
                wszystkie = false;
                break;
            }
            ++zgloszone[r];
        }
        // The errors have to be fetched while the quiet scope still exists, because the object
        // holding them ends with this block.
        bledy = cicha.bledy();
    }
    core::stan.gZajety = false;
    WynikOperacji w{wszystkie, 0, wszystkie ? QString() : link::TekstZBledamiLacza(QStringLiteral("command failed"), bledy)};
    // A command confirmed more often than it was carried out was lost: three confirmed and two
    // done gives 1. A command done more often than confirmed gives 0 here, so repeats are not
    // counted as losses.
    for (const auto& [r, n] : zgloszone)
        w.niedoszle += std::max(0, n - a.ileWykonano(kAdres, r));
    return ZPudelkiemOkna(w);
}
} // namespace

std::vector<Operacja> OperacjePolecen()
{
    std::vector<Operacja> ops;
    const auto plytaElch = [](sim::Analizator& a) { Wstaw(a, sim::ModulElektrochemiczny()); };
    // Widens a channel frame's three parameters to six with zeros, so it has the full length that
    // Polecenia counts by. wyslijRamke undoes this by reading only the first four bytes.
    const auto ramkaKanalu = [](const boards::RamkaKanalu& k) {
        return RozkazModulu(k.kod, {k.parametry[0], k.parametry[1], k.parametry[2], 0, 0, 0});
    };
    const auto wyslijRamke = [](const QByteArray& r) {
        const boards::RamkaKanalu k{quint8(r.at(0)), {quint8(r.at(1)), quint8(r.at(2)), quint8(r.at(3))}};
        return boards::WyslijRamkeKanalu(k);
    };
    // Builds the frames for channels 0, 1 and 2 in that order. The run steps below copy these
    // helper lambdas with [=], since the helpers are locals and the steps are called after this
    // function has ended.
    const auto kanaly = [](const std::function<QByteArray(quint8)>& ramka) {
        std::vector<QByteArray> r;
        for (quint8 k = 0; k < 3; ++k)
            r.push_back(ramka(k));
        return r;
    };
    ops.push_back({QStringLiteral("zero command, channels 0-2"), plytaElch, [=](sim::Analizator& a) {
                       return Polecenia(a, kanaly([&](quint8 k) { return ramkaKanalu(boards::RamkaZerowania(k)); }),
                                        wyslijRamke);
                   }});
    ops.push_back({QStringLiteral("calibration command, channels 0-2"), plytaElch, [=](sim::Analizator& a) {
                       // The value differs per channel, 1000, 1001 and 1002, so the three frames
                       // differ in more than the channel number.
                       return Polecenia(a,
                                        kanaly([&](quint8 k) { return ramkaKanalu(boards::RamkaKalibracji(k, 1000 + k)); }),
                                        wyslijRamke);
                   }});
    ops.push_back({QStringLiteral("removal command, channels 0-2"), plytaElch, [=](sim::Analizator& a) {
                       return Polecenia(a, kanaly([&](quint8 k) { return ramkaKanalu(boards::RamkaUsuniecia(k)); }),
                                        wyslijRamke);
                   }});
    ops.push_back({QStringLiteral("output test, outputs 0-2 and release"), [](sim::Analizator& a) { Wstaw(a, PlytaWyjsc()); },
                   [](sim::Analizator& a) {
                       std::vector<QByteArray> r;
                       for (int k = 0; k < 3; ++k)
                           r.push_back(RozkazModulu(link::kRozkazTestuWyjscia, *config::ParametryTestu(k, 100 + k)));
                       // The release goes last, after the tests of outputs 0, 1 and 2 with the
                       // values 100, 101 and 102.
                       r.push_back(RozkazModulu(link::kRozkazTestuWyjscia, config::ParametryZwolnienia()));
                       return Polecenia(a, r, [](const QByteArray& rozkaz) {
                           std::array<int, 6> p{};
                           // Skips the code byte, because WyslijRozkazTestu takes the parameters
                           // alone. Going through quint8 keeps bytes from 80 upwards positive: C8
                           // becomes 200, not -56, where char is signed.
                           for (int i = 0; i < 6; ++i)
                               p[std::size_t(i)] = quint8(rozkaz.at(i + 1));
                           return config::WyslijRozkazTestu(p);
                       });
                   }});
    ops.push_back({QStringLiteral("empty order x3"), plytaElch, [](sim::Analizator& a) {
                       // Three identical frames share one entry in the count, so a single lost
                       // order shows as 3 confirmed against 2 done.
                       const QByteArray pusty = RozkazModulu(link::kRozkazPusty, {0, 0, 0, 0, 0, 0});
                       return Polecenia(a, {pusty, pusty, pusty}, [](const QByteArray&) {
                           // The outcome is taken from the state of the last exchange, so the
                           // question has to follow directly, before anything else is sent.
                           link::WyslijRozkaz0();
                           return link::OstatniaWymianaUdana();
                       });
                   }});
    return ops;
}

} // namespace vx::operacje
