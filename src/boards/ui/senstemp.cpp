/*
 * Builds and runs a service window for ten numbered channels, showing their signals and results,
 * reference values and stored zeros, with buttons to calibrate, zero or remove each one. Controls
 * are found by object name plus channel index, so one loop counter ties a row's fields, buttons
 * and board commands together. A full read goes through CzytajDaneModulu and Odczyt, while
 * OdczytCykliczny refreshes the live columns. Answers arrive in the shared buffers of link::stan
 * and have to be taken out before the next exchange. The flag core::stan.gZajety marks the link as
 * busy, and control enabling is worked out again after it changes.
 */
#include "boards/ui/senstemp.h"

#include "boards/boardwindow.h"
#include "boards/tempboard.h"
#include "core/bytes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "link/orders.h"
#include "link/ordercodes.h"
#include "link/port.h"
#include "link/state.h"
#include "link/transport.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vx::boards {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;

namespace {

// Copies bytes 1 to 6 of the last answer, leaving out byte 0. The result is a value, so a caller
// may keep it while later exchanges refill link::stan.gOdp.
BajtyOdpowiedziPlyty Odpowiedz()
{
    const auto& o = link::stan.gOdp;
    return {o[1], o[2], o[3], o[4], o[5], o[6]};
}

// The counterpart of Odpowiedz for cells read with CzytajEE: it copies bytes 1 to 4 of gSlowoEE.
// Call it only after OstatniaWymianaUdana has confirmed the read, otherwise the bytes may not
// belong to the requested cell.
BajtyKomorki Komorka()
{
    const auto& s = link::stan.gSlowoEE;
    return {s[1], s[2], s[3], s[4]};
}

} // namespace

frmSensTemp::frmSensTemp(QWidget* rodzic) : OknoPlyty(kNazwaOknaTemp, rodzic)
{
    // The controls must exist before the calls below, which refer to them by object name.
    Zbuduj();
    QStringList odczyty;
    QStringList polecenia{QStringLiteral("Command16"), QStringLiteral("Command12"), QStringLiteral("Command7")};
    for (int i = 0; i < 10; ++i) {
        odczyty << core::NazwaElementu("txtSygnalWuV", i) << core::NazwaElementu("Text2", i) << core::NazwaElementu("txtWynik", i);
        // Only resistance channels have a txtWynikAux field. The condition has to match the one in
        // Zbuduj and OdczytCykliczny, or a name would be listed without a control behind it.
        if (KanalRezystancyjny(i))
            odczyty << core::NazwaElementu("txtWynikAux", i);
        polecenia << core::NazwaElementu("cmdKal", i) << core::NazwaElementu("cmdZeruj", i) << core::NazwaElementu("cmdUsun", i);
    }
    UstawKontrolkiReguly(odczyty, polecenia);
    PodlaczPolecenia();
    PodlaczPrzycisk(QStringLiteral("Command12"), [this] { Command12_Click(); });
    PodlaczPrzycisk(QStringLiteral("Command16"), [this] { Command16_Click(); });
    for (int i = 0; i < 10; ++i) {
        // The index is captured by value, so each button keeps its own channel after the loop has
        // ended.
        PodlaczPrzycisk(core::NazwaElementu("cmdKal", i), [this, i] { cmdKal_Click(i); });
        PodlaczPrzycisk(core::NazwaElementu("cmdZeruj", i), [this, i] { cmdZeruj_Click(i); });
        PodlaczPrzycisk(core::NazwaElementu("cmdUsun", i), [this, i] { cmdUsun_Click(i); });
    }
}

QWidget* UtworzFrmSensTemp(QWidget* rodzic)
{
    auto* okno = new frmSensTemp(rodzic);
    // Loading runs on the finished object rather than in a constructor, so a virtual call made
    // while loading reaches the overrides of frmSensTemp.
    okno->Form_Load();
    return okno;
}

void frmSensTemp::Zbuduj()
{
    // Makes a right-aligned field that shows the placeholder until something is read. Fields are
    // read-only by default; RefSig is the one created editable, because cmdKal_Click takes the
    // reference from it.
    const auto pole = [](const QString& n, QWidget* r, int znaki, bool tylkoOdczyt = true) {
        auto* p = core::NazwanePole(n, r, znaki, tylkoOdczyt);
        p->setText(core::kBrakWartosci);
        p->setAlignment(Qt::AlignRight);
        return p;
    };
    // Readings.
    auto* frame3 = core::NazwanaGrupa(QStringLiteral("Frame3"), this);
    auto* g3 = new QGridLayout(frame3);
    g3->addWidget(new QLabel(QStringLiteral("uV"), frame3), 0, 2);
    g3->addWidget(new QLabel(QStringLiteral("dig"), frame3), 0, 3);
    g3->addWidget(core::NazwanaEtykieta(QStringLiteral("Label4"), frame3), 0, 6);
    // Calibration.
    auto* frame1 = core::NazwanaGrupa(QStringLiteral("Frame1(0)"), this);
    auto* g1 = new QGridLayout(frame1);
    g1->addWidget(new QLabel(QStringLiteral("Ref1"), frame1), 0, 0);
    g1->addWidget(new QLabel(core::Tekst("frmSTmp_101"), frame1), 0, 2);
    for (int i = 0; i < 10; ++i) {
        // Row 0 of both grids holds the headings, so channel 0 sits in row 1 and channel 9 in row
        // 10.
        const int r = i + 1;
        g3->addWidget(core::NazwanaEtykieta(core::NazwaElementu("Label3", i), frame3, QStringLiteral("%1.").arg(i)), r, 0);
        g3->addWidget(new QLabel(NazwaWierszaTemp(i), frame3), r, 1);
        g3->addWidget(pole(core::NazwaElementu("txtSygnalWuV", i), frame3, 9), r, 2);
        g3->addWidget(pole(core::NazwaElementu("Text2", i), frame3, 6), r, 3);
        // For other channels columns 4 and 5 stay empty, which keeps txtWynik in column 6 on every
        // row.
        if (KanalRezystancyjny(i)) {
            g3->addWidget(pole(core::NazwaElementu("txtWynikAux", i), frame3, 6), r, 4);
            g3->addWidget(new QLabel(QStringLiteral("ohm"), frame3), r, 5);
        }
        g3->addWidget(pole(core::NazwaElementu("txtWynik", i), frame3, 6), r, 6);
        // Channels 0 to 7 are labelled in degrees Celsius; channels 8 and 9 get the placeholder
        // instead of a unit.
        g3->addWidget(new QLabel(i >= 8 ? core::kBrakWartosci : QStringLiteral("\u00B0C"), frame3), r, 7);

        g1->addWidget(pole(core::NazwaElementu("RefSig", i), frame1, 7, false), r, 0);
        g1->addWidget(core::NazwanaEtykieta(core::NazwaElementu("lblJednostka", i), frame1, JednostkaReferencjiTemp(i)), r, 1);
        g1->addWidget(pole(core::NazwaElementu("Text3", i), frame1, 9), r, 2);
        // The first element fixes the list's type as a pair of const char* and int, which lets the
        // other two be written as plain braces. For channel 3 this puts cmdKal, cmdZeruj and
        // cmdUsun in columns 3, 4 and 5 of row 4.
        for (const auto& [nazwa, kolumna] : {std::pair{"cmdKal", 3}, {"cmdZeruj", 4}, {"cmdUsun", 5}}) {
            auto* b = core::NazwanyPrzycisk(core::NazwaElementu(nazwa, i), frame1);
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            g1->addWidget(b, r, kolumna);
        }
    }
    // Settings.
    auto* frame2 = core::NazwanaGrupa(QStringLiteral("Frame2"), this);
    auto* g2 = new QGridLayout(frame2);
    g2->addWidget(core::NazwanaEtykieta(QStringLiteral("Label13"), frame2), 0, 0);
    g2->addWidget(pole(QStringLiteral("txtUsred"), frame2, 4), 0, 1);
    // Column 4 holds no control; it takes the spare width so that the fields and buttons stay
    // together on the left.
    g2->setColumnStretch(4, 1);
    g2->addWidget(core::NazwanaEtykieta(QStringLiteral("Label14"), frame2), 0, 2);
    g2->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command12"), frame2), 0, 3);
    g2->addWidget(core::NazwanaEtykieta(QStringLiteral("Label11"), frame2), 1, 0);
    g2->addWidget(pole(QStringLiteral("Text13"), frame2, 9), 1, 1, 1, 2);
    g2->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command16"), frame2), 1, 3);

    auto* dol = new QHBoxLayout;
    dol->addWidget(core::NazwanaEtykieta(QStringLiteral("lblVersion"), this), 1);
    dol->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command4"), this));
    dol->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command7"), this));
    dol->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command1"), this));

    auto* prawa = new QVBoxLayout;
    prawa->addWidget(frame1);
    prawa->addStretch();
    auto* kolumny = new QHBoxLayout;
    auto* lewa = new QVBoxLayout;
    lewa->addWidget(frame3);
    lewa->addWidget(frame2);
    lewa->addStretch();
    kolumny->addLayout(lewa);
    kolumny->addLayout(prawa);
    auto* calosc = new QVBoxLayout(this);
    calosc->addLayout(kolumny);
    calosc->addLayout(dol);
}

// Only sets texts on controls that already exist, so it can be run again without rebuilding the
// window.
void frmSensTemp::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmSTmp_001"));
    const std::pair<const char*, QString> podpisy[] = {
        {"Frame3", core::Tekst("frmSTmp_002")},   {"Label4", core::Tekst("frmSTmp_003")},
        {"Frame1(0)", core::Tekst("frmSTmp_004")}, {"Frame2", core::Tekst("frmSTmp_005")},
        {"Label11", core::Tekst("frmSTmp_006")},  {"Label13", core::Tekst("frmSTmp_007")},
        {"Label14", core::Tekst("Txt_sec")},      {"Command16", core::Tekst("Txt_Change")},
        {"Command12", core::Tekst("Txt_Change")}, {"Command4", core::Tekst("frmSTmp_008")},
        {"Command7", core::Tekst("frmSTmp_009")}, {"Command1", core::Tekst("Txt_Close")},
    };
    for (const auto& [nazwa, tekst] : podpisy)
        Ustaw(QLatin1String(nazwa), tekst);
    for (int i = 0; i < 10; ++i) {
        Ustaw(core::NazwaElementu("cmdKal", i), core::Tekst("Txt_Calibrate"));
        Ustaw(core::NazwaElementu("cmdZeruj", i), core::Tekst("Txt_Zero"));
        Ustaw(core::NazwaElementu("cmdUsun", i), core::Tekst("Txt_Remove"));
    }
}

// --- reading the board ----------------------------------------------------------

bool frmSensTemp::CzytajZera()
{
    const quint8 adres = link::AdresModulu();
    for (int i = 0; i < 10; ++i) {
        const int a = AdresZeraKanalu(i);
        // The address is sent low byte first: 300 would go out as 44 and 1. This exchange is made
        // directly, so its answer is taken from gOdp through Odpowiedz, not from gSlowoEE.
        if (!link::WymianaRozkazu(adres, link::kRozkazOdczytuEE, {a % 256, a / 256, link::kObszarRAM, 0, 0, 0},
                                  link::DlugoscOdpowiedziModulu(adres)))
            return false;
        const auto b = Odpowiedz();
        m_zera[static_cast<std::size_t>(i)] = core::ZOffset24(b[0], b[1], b[2]);
        Ustaw(core::NazwaElementu("Text3", i), TekstZeraKanalu(b[0], b[1], b[2]));
    }
    return true;
}

// Shared by the full read and Command12_Click. On failure txtUsred keeps what it showed before.
bool frmSensTemp::CzytajCzasPlyty()
{
    link::CzytajEE(kKomorkaCzasuPlytyTemp);
    if (!link::OstatniaWymianaUdana())
        return false;
    Ustaw(QStringLiteral("txtUsred"), QString::number(link::stan.gSlowoEE[1]));
    return true;
}

// Steps 2 to 6 of CzytajDaneModulu, which does 1 and 7. Each step shows its data as soon as it
// succeeds, and the first failure ends the read, so false can leave a mix of new and old fields on
// screen.
bool frmSensTemp::Odczyt()
{
    // 2.
    link::CzytajIdentyfikacje();
    if (!link::OstatniaWymianaUdana())
        return false;
    // The version bytes are taken now, before the next exchange can replace the answer in gOdp.
    Ustaw(QStringLiteral("lblVersion"), TekstWersjiModulu(link::stan.gOdp[2], link::stan.gOdp[3]));
    // 3.
    if (!CzytajCzasPlyty())
        return false;
    // 4.
    for (int i = 0; i < 10; ++i) {
        link::CzytajEE(KomorkaPola(i, PolaBloku::Referencja1));
        if (!link::OstatniaWymianaUdana())
            return false;
        Ustaw(core::NazwaElementu("RefSig", i), TekstReferencjiTemp(i, Komorka()));
    }
    // 5.
    if (!CzytajZera())
        return false;
    // 6.
    const QString numer = link::CzytajNumerSeryjny();
    // The returned text counts only if the exchange succeeded; after a failure Text13 is left
    // untouched.
    if (!link::OstatniaWymianaUdana())
        return false;
    Ustaw(QStringLiteral("Text13"), numer);
    return true;
}

void frmSensTemp::CzytajDaneModulu()
{
    // The pointer turns null if the window is destroyed while the work is going on. It is a local,
    // so it can still be tested when the object itself is gone.
    const QPointer<frmSensTemp> okno(this);
    bool pelny = false;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        // 1.
        Status(QString());
        core::stan.gZajety = true;
        UstalAktywnoscWFormie();
        Odswiez();
        // The result waits in a local variable, because the member may be written only after the
        // check that the window still exists.
        pelny = Odczyt();
    }
    if (!okno)
        return;
    m_odczytPelny = pelny;
    // 7.
    core::stan.gZajety = false;
    UstalAktywnoscWFormie();
    Odswiez();
}

// One measuring tick: two commands per channel, so at most 20 exchanges. It ends in one of three
// ways: all channels read, an early stop to let a command in, or a lost link, and only the last
// one stops measuring.
void frmSensTemp::OdczytCykliczny()
{
    const QPointer<frmSensTemp> okno(this);
    bool utracone = false;
    {
        const link::PrzypietyAdres przypiety;
        // 1.
        core::stan.gZajety = true;
        Odswiez();
        UstalAktywnoscWFormie();
        Status(QString());
        Status(link::TekstPortu(core::stan.gPortCOM));
        // 2.
        for (int i = 0; i < 10 && !utracone; ++i) {
            // A command waits for its turn: the reading yields to it.
            if (link::PomiarUtracony())
                break;
            link::Rozkaz1(static_cast<quint8>(i));
            if (!link::OstatniaWymianaUdana()) {
                utracone = true;
                break;
            }
            // Both texts are made from this answer before Rozkaz2 is sent, since its answer is
            // fetched from the same buffer.
            const auto s = Odpowiedz();
            Ustaw(core::NazwaElementu("txtSygnalWuV", i), TekstSygnaluTemp(s));
            Ustaw(core::NazwaElementu("Text2", i), TekstDrugiejTemp(s));
            link::Rozkaz2(static_cast<quint8>(i));
            if (!link::OstatniaWymianaUdana()) {
                utracone = true;
                break;
            }
            const auto w = Odpowiedz();
            Ustaw(core::NazwaElementu("txtWynik", i), TekstWynikuTemp(w));
            if (KanalRezystancyjny(i))
                Ustaw(core::NazwaElementu("txtWynikAux", i), TekstRezystancjiTemp(w));
        }
    }
    if (!okno)
        return;
    if (utracone) {
        // Measuring stops, so the window stays usable; the tick says so in
        // one box, and the next start reconnects.
        ZatrzymajPomiar();
        return;
    }
    // 3. The busy flag stays up while measuring runs: dropping it between
    // ticks would let other windows start exchanges that the next tick meets.
    core::stan.gZajety = Timer1()->isActive();
}

// --- commands ---------------------------------------------------------------------

void frmSensTemp::cmdKal_Click(int i)
{
    // The typed text and the channel's multiplier give the reference. If no value comes out, the
    // user gets a message and nothing is sent to the board.
    const auto referencja = ReferencjaKalibracji(TekstPola(core::NazwaElementu("RefSig", i)), MnoznikReferencjiTemp(i));
    if (!referencja) {
        MsgBox(core::Tekst("TxtMsg_002") + QString::number(i) + QLatin1Char('\n') + core::Tekst("frmSTmp_010"),
               Przyciski::OK, Ikona::Krytyczna);
        return;
    }
    const QPointer<frmSensTemp> okno(this);
    bool odpowiedz = false;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        odpowiedz = WyslijRamkeKanalu(RamkaKalibracji(static_cast<quint8>(i), *referencja));
        // The collected errors are copied out here because cicha ends with this block, while the
        // message is built after it.
        bledy = cicha.bledy();
    }
    if (!okno)
        return;
    if (!odpowiedz) {
        MsgBox(link::TekstZBledamiLacza(core::Tekst("frmSTmp_011") + QString::number(i), bledy), Przyciski::OK,
               Ikona::Krytyczna);
        UstalAktywnoscWFormie();
        return;
    }
    // Reads everything back so that the window shows what the board now holds. The block above is
    // closed by then, so its work guard and pinned address are released before this read takes its
    // own.
    CzytajDaneModulu();
}

// Zeroing and removal differ only in the frame sent and the text shown on success, so both buttons
// share this path.
void frmSensTemp::ZerujLubUsun(int i, bool zeruj)
{
    const QPointer<frmSensTemp> okno(this);
    bool wszystkie = false;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        // 1.
        core::stan.gZajety = true;
        Odswiez();
        UstalAktywnoscWFormie();
        // 2, 3. One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        const quint8 k = static_cast<quint8>(i);
        // The zeros are read back only if the frame was answered, and success needs both. A frame
        // that went through followed by a failed read, true and then false, is reported with the
        // failure box.
        wszystkie = WyslijRamkeKanalu(zeruj ? RamkaZerowania(k) : RamkaUsuniecia(k)) && CzytajZera();
        bledy = cicha.bledy();
    }
    if (!okno)
        return;
    // 4.
    core::stan.gZajety = false;
    Odswiez();
    UstalAktywnoscWFormie();
    // 5. Only what the board confirmed is reported as done.
    if (wszystkie)
        MsgBox(zeruj ? core::Tekst("TxtMsg_069") : core::Tekst("TxtMsg_071"), Przyciski::OK, Ikona::Informacja,
               core::Tekst("TxtMsg_070") + QString::number(i));
    else
        MsgBox(link::TekstZBledamiLacza(core::Tekst("frmSTmp_011") + QString::number(i), bledy), Przyciski::OK,
               Ikona::Krytyczna);
}

void frmSensTemp::cmdZeruj_Click(int i) { ZerujLubUsun(i, true); }

void frmSensTemp::cmdUsun_Click(int i) { ZerujLubUsun(i, false); }

void frmSensTemp::Command12_Click()
{
    const QPointer<frmSensTemp> okno(this);
    // The window is tested after the dialog returns, because it may have been destroyed while the
    // dialog was open.
    if (!OtworzDialog(QStringLiteral("FrmAVRTimeIR"), QStringLiteral("Command12")) || !okno)
        return;
    // The dialog writes the channels' times; the field shows the board-wide
    // one of cell 0, read again now.
    {
        // The guard and the pinned address are taken only for the short read, not for the whole
        // time the dialog is open.
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        CzytajCzasPlyty();
    }
}

void frmSensTemp::Command16_Click() { OtworzDialog(QStringLiteral("frmSerialIR"), QStringLiteral("Command16")); }

} // namespace vx::boards
