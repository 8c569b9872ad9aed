/*
 * Shows and changes the settings of the analog-input board, with one row of controls per channel,
 * found by name and channel number. A full read gathers what the board holds and Pokaz copies the
 * parts that arrived into the controls, while the cyclic reading refreshes only the live columns.
 * Commands check their input first, hold a Praca while they talk to the board, and then read back
 * what they changed or report the failure. The global busy flag doubles as a stop signal: clearing
 * it ends a reading early, so the flag and a QPointer to the window are tested again after an
 * exchange.
 */
#include "boards/ui/sensana.h"

#include "boards/anaboard.h"
#include "boards/boardwindow.h"
#include "boards/factorycopy.h"
#include "boards/state.h"
#include "core/bytes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "core/utils.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace vx::boards {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;
using namespace ana;

namespace {

// Copies bytes 1..6 of the shared reply buffer; byte 0 is left out. The copy matters because the
// next order overwrites the buffer: OdczytCykliczny keeps the Rozkaz1 reply this way while Rozkaz2
// runs.
BajtyOdpowiedzi Odpowiedz()
{
    const auto& o = link::stan.gOdp;
    return {o[1], o[2], o[3], o[4], o[5], o[6]};
}

const QString kTytulTabeli = QStringLiteral("SensMulti Calibration");

} // namespace

frmSensAna::frmSensAna(QWidget* rodzic) : OknoPlyty(kNazwaOknaAna, rodzic)
{
    // Comes first because the connections below refer to the controls by name, so these must
    // already exist.
    Zbuduj();
    // The outline keeps Command4; every other control follows this board's rule.
    UstawKontrolkiReguly({}, {});
    PodlaczPolecenia();
    for (int ch = 0; ch < kKanaly; ++ch) {
        PodlaczPrzycisk(core::NazwaElementu("cmdKal", ch), [this, ch] { cmdKal_Click(ch); });
        PodlaczPrzycisk(core::NazwaElementu("cmdZeruj", ch), [this, ch] { cmdZeruj_Click(ch); });
        PodlaczPrzycisk(core::NazwaElementu("cmdUsun", ch), [this, ch] { cmdUsun_Click(ch); });
        // A user's change only; the read sets the boxes without a write.
        PodlaczPrzycisk(core::NazwaElementu("Check1", ch), [this, ch] { Check1_MouseUp(ch); });
    }
    const std::pair<const char*, void (frmSensAna::*)()> przyciski[] = {
        {"Command2", &frmSensAna::Command2_Click}, {"Command5", &frmSensAna::Command5_Click},
        {"Command6", &frmSensAna::Command6_Click}, {"Command8", &frmSensAna::Command8_Click},
        {"Command9", &frmSensAna::Command9_Click},
    };
    // `metoda` is a structured binding, which C++17 does not let a lambda capture by name, hence
    // the copy into `m`. The copy also stays valid after this local table is gone.
    for (const auto& [nazwa, metoda] : przyciski)
        PodlaczPrzycisk(QLatin1String(nazwa), [this, m = metoda] { (this->*m)(); });
}

QWidget* UtworzFrmSensAna(QWidget* rodzic)
{
    auto* okno = new frmSensAna(rodzic);
    okno->Zaladuj();
    return okno;
}

void frmSensAna::Zbuduj()
{
    // A value box starts with the no-value mark and is read-only unless told otherwise. RefSig and
    // Text7 pass false: they are the two typed columns, read by cmdKal_Click and Command9_Click.
    const auto pole = [](const QString& n, QWidget* r, int znaki, bool tylkoOdczyt = true) {
        auto* p = core::NazwanePole(n, r, znaki, tylkoOdczyt);
        p->setText(core::kBrakWartosci);
        p->setAlignment(Qt::AlignRight);
        return p;
    };
    // Rows of the three frames line up: a box's height for each channel, a
    // button's below them, and any room left at the bottom.
    const int wysokosc = QLineEdit().sizeHint().height();
    // A throwaway button, made only to ask the current style for its height.
    const int wysokoscPrzycisku = QPushButton(QStringLiteral("X")).sizeHint().height();
    const auto siatka = [wysokosc, wysokoscPrzycisku](QGroupBox* g) {
        auto* s = new QGridLayout(g);
        // Row 0 holds the headings, so channels are shifted by one: channel 3 sits in row 4. The
        // same shift is made by `r` in the channel loop below.
        for (int r = 1; r <= kKanaly; ++r)
            s->setRowMinimumHeight(r, std::max(wysokosc, wysokoscPrzycisku));
        s->setRowMinimumHeight(kKanaly + 1, wysokoscPrzycisku);
        s->setRowStretch(kKanaly + 2, 1);
        return s;
    };

    // Channels.
    auto* frame2 = core::NazwanaGrupa(QStringLiteral("Frame2"), this);
    auto* g2 = siatka(frame2);
    // The blank heading gives row 0 a height here too; without it the check boxes would sit higher
    // than the boxes of their channels in the other frames.
    g2->addWidget(new QLabel(QStringLiteral(" "), frame2), 0, 0);
    // Readings.
    auto* frame3 = core::NazwanaGrupa(QStringLiteral("Frame3"), this);
    auto* g3 = siatka(frame3);
    g3->addWidget(new QLabel(QStringLiteral("uV"), frame3), 0, 0);
    g3->addWidget(new QLabel(QStringLiteral("dig"), frame3), 0, 1);
    g3->addWidget(core::NazwanaEtykieta(QStringLiteral("Label4"), frame3), 0, 2);
    g3->addWidget(new QLabel(QStringLiteral("s"), frame3), 0, 3);
    // References, calibration and zero.
    auto* frame1 = core::NazwanaGrupa(QStringLiteral("Frame1"), this);
    auto* g1 = siatka(frame1);
    g1->addWidget(new QLabel(core::Tekst("frmSAna_101"), frame1), 0, 0);
    g1->addWidget(new QLabel(core::Tekst("frmSAna_102"), frame1), 0, 1);
    g1->addWidget(new QLabel(core::Tekst("frmSAna_103"), frame1), 0, 2);
    for (int ch = 0; ch < kKanaly; ++ch) {
        const int r = ch + 1;
        auto* k = new QCheckBox(QString::number(ch), frame2);
        k->setObjectName(core::NazwaElementu("Check1", ch));
        g2->addWidget(k, r, 0);

        g3->addWidget(pole(core::NazwaElementu("txtSygnalWuV", ch), frame3, 8), r, 0);
        g3->addWidget(pole(core::NazwaElementu("Text2", ch), frame3, 5), r, 1);
        g3->addWidget(pole(core::NazwaElementu("txtWynik", ch), frame3, 7), r, 2);
        g3->addWidget(pole(core::NazwaElementu("txtUsred", ch), frame3, 3), r, 3);

        g1->addWidget(pole(core::NazwaElementu("RefSig", ch), frame1, 7, false), r, 0);
        g1->addWidget(pole(core::NazwaElementu("Text7", ch), frame1, 9, false), r, 1);
        g1->addWidget(pole(core::NazwaElementu("Text3", ch), frame1, 9), r, 2);
        // The buttons take columns 3..5, right after the three boxes in 0..2, and get their
        // captions later in UstawTekstyJezyka.
        for (const auto& [nazwa, kolumna] : {std::pair{"cmdKal", 3}, {"cmdZeruj", 4}, {"cmdUsun", 5}}) {
            auto* b = core::NazwanyPrzycisk(core::NazwaElementu(nazwa, ch), frame1);
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            g1->addWidget(b, r, kolumna);
        }
    }
    g3->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command5"), frame3), kKanaly + 1, 2, 1, 2);
    g1->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command9"), frame1), kKanaly + 1, 0, 1, 3);

    // Serial number.
    auto* frame4 = core::NazwanaGrupa(QStringLiteral("Frame4"), this);
    auto* g4 = new QHBoxLayout(frame4);
    g4->addWidget(pole(QStringLiteral("Text1"), frame4, 9));
    g4->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command2"), frame4));

    auto* kolumny = new QHBoxLayout;
    kolumny->addWidget(frame2);
    kolumny->addWidget(frame3);
    kolumny->addWidget(frame1);
    for (QGroupBox* g : {frame2, frame3, frame1})
        g->setAlignment(Qt::AlignLeft);

    auto* fabryczne = new QVBoxLayout;
    fabryczne->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command6"), this));
    fabryczne->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command8"), this));
    auto* srodek = new QHBoxLayout;
    srodek->addWidget(frame4);
    srodek->addStretch();
    srodek->addLayout(fabryczne);

    m_pasek = new QProgressBar(this);
    m_pasek->setObjectName(QStringLiteral("ProgressBar1"));
    // The channel number itself is the bar's value, so the bar is full when the last channel is
    // being read.
    m_pasek->setRange(0, kKanaly - 1);
    m_pasek->setTextVisible(false);

    auto* dol = new QHBoxLayout;
    dol->addWidget(core::NazwanaEtykieta(QStringLiteral("lblVersion"), this));
    dol->addWidget(m_pasek, 1);
    dol->addStretch();
    dol->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command4"), this));
    dol->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command7"), this));
    dol->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command1"), this));

    auto* calosc = new QVBoxLayout(this);
    calosc->addLayout(kolumny);
    calosc->addLayout(srodek);
    calosc->addLayout(dol);
}

void frmSensAna::UstawTekstyJezyka()
{
    setWindowTitle(QStringLiteral("SensAna"));
    // Zbuduj gives these controls only a name and their captions are set here by that name, so a
    // control renamed there has to be renamed in this table too.
    const std::pair<const char*, QString> podpisy[] = {
        {"Frame3", core::Tekst("frmSTmp_002")},   {"Frame1", core::Tekst("frmSTmp_004")},
        {"Frame4", core::Tekst("frmSMul_011")},   {"Label4", core::Tekst("frmSTmp_003")},
        {"Command2", core::Tekst("Txt_Change")},  {"Command5", core::Tekst("Txt_Change")},
        {"Command6", core::Tekst("frmSMul_015")}, {"Command8", core::Tekst("frmSMul_016")},
        {"Command4", core::Tekst("frmSTmp_008")}, {"Command7", core::Tekst("frmSTmp_009")},
        {"Command1", core::Tekst("Txt_Close")},   {"Frame2", QStringLiteral(" Channel")},
        {"Command9", QStringLiteral("Kalibracja \"r\u0119czna\"")},
    };
    for (const auto& [nazwa, tekst] : podpisy)
        Ustaw(QLatin1String(nazwa), tekst);
    for (int ch = 0; ch < kKanaly; ++ch) {
        Ustaw(core::NazwaElementu("cmdKal", ch), core::Tekst("Txt_Calibrate"));
        Ustaw(core::NazwaElementu("cmdZeruj", ch), core::Tekst("Txt_Zero"));
        Ustaw(core::NazwaElementu("cmdUsun", ch), core::Tekst("Txt_Remove"));
    }
}

QString frmSensAna::PodpisCommand4(bool zajety) const
{
    return zajety ? core::Tekst("Txt_Stop") : core::Tekst("frmSIR2_014");
}

// The timer and the busy flag are turned into three answers: for the reading boxes, for the
// commands and for the progress bar. Command4 is not in the list of commands, as it has to stay
// usable for stopping a measurement, and the columns RefSig, Text7 and Text3 are in neither list.
void frmSensAna::UstalAktywnoscWFormie()
{
    // Command4's caption and its Esc role.
    OknoPlyty::UstalAktywnoscWFormie();
    const AktywnoscAna a = RegulaAktywnosciAna(Timer1()->isActive(), core::stan.gZajety);
    // A handler or the reading of this window waiting for its replies keeps
    // the commands off whatever the flag says.
    const bool polecenia = a.polecenia && !pracuje();
    QStringList odczyty;
    QStringList komendy{QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("Command5"),
                        QStringLiteral("Command6"), QStringLiteral("Command7"), QStringLiteral("Command8"),
                        QStringLiteral("Command9")};
    for (int ch = 0; ch < kKanaly; ++ch) {
        odczyty << core::NazwaElementu("txtSygnalWuV", ch) << core::NazwaElementu("Text2", ch) << core::NazwaElementu("txtWynik", ch) << core::NazwaElementu("txtUsred", ch);
        komendy << core::NazwaElementu("cmdKal", ch) << core::NazwaElementu("cmdZeruj", ch) << core::NazwaElementu("cmdUsun", ch) << core::NazwaElementu("Check1", ch);
    }
    for (const QString& n : odczyty)
        if (auto* w = findChild<QWidget*>(n))
            w->setEnabled(a.odczyty);
    for (const QString& n : komendy)
        if (auto* w = findChild<QWidget*>(n))
            w->setEnabled(polecenia);
    // A factory save or restore shows its own progress.
    if (m_pasek && !m_kopiaTrwa)
        m_pasek->setVisible(a.pasek);
}

void frmSensAna::ZatrzymajPomiar()
{
    // The timer stops before the flag comes down, so whatever is refreshed on Zajety(false)
    // already sees measuring as ended.
    Timer1()->stop();
    Zajety(false);
}

// If the link was found broken while loading, measuring is switched off, since each further tick
// would only meet the same failure.
void frmSensAna::Zaladuj()
{
    Form_Load();
    if (m_laczeZerwane)
        ZatrzymajPomiar();
}

// --- reading the board ------------------------------------------------------------

void frmSensAna::CzytajDaneModulu()
{
    const QPointer<frmSensAna> okno(this);
    OdczytAna o;
    {
        // Ends with this block, so the read no longer counts in pracuje() when the enabling is
        // worked out at the end of the method.
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        // 1.
        Zajety(true);
        // 2 to 4; a stop of measuring meanwhile clears the flag.
        o = CzytajPlyte([] { return core::stan.gZajety; });
    }
    if (!okno)
        return;
    // Also done after a partial read: Pokaz skips what did not arrive and those controls keep
    // their earlier content.
    Pokaz(o);
    m_odczytPelny = o.kompletny;
    m_laczeZerwane = o.laczeZerwane;
    // 5.
    if (o.kompletny) {
        CzasyUsredniania()[8] = 1;
        CzasyUsredniania()[9] = 1;
    }
    // Only a broken link stops the timer. A read that was merely cut short by a stop lowers the
    // flag and leaves the timer as it is.
    if (o.laczeZerwane && Timer1()->isActive())
        ZatrzymajPomiar();
    else
        Zajety(false);
}

// A field of OdczytAna may be empty, which means it was not read; its control and its stored copy
// are then left untouched. This is what allows an incomplete read to be shown without wiping
// earlier values.
void frmSensAna::Pokaz(const OdczytAna& o)
{
    // Only the major number is tested, so whoever fills OdczytAna must set the minor one along
    // with it.
    if (o.wersjaGlowna)
        Ustaw(QStringLiteral("lblVersion"),
              QStringLiteral("Module software version: %1.%2").arg(*o.wersjaGlowna).arg(*o.wersjaPodrzedna));
    if (o.numerSeryjny)
        Ustaw(QStringLiteral("Text1"), *o.numerSeryjny);
    for (int ch = 0; ch < kKanaly; ++ch) {
        const KanalAna& k = o.kanaly[static_cast<std::size_t>(ch)];
        if (k.wlaczony)
            if (auto* b = findChild<QCheckBox*>(core::NazwaElementu("Check1", ch)))
                b->setChecked(*k.wlaczony);
        // The range goes to the shared state only and has no box here, while the averaging time
        // below goes both to a shared table and to its box.
        if (k.zakres)
            stan.gZakresKanalu[static_cast<std::size_t>(ch)] = *k.zakres;
        if (k.referencja)
            Ustaw(core::NazwaElementu("RefSig", ch), *k.referencja);
        if (k.sygnal)
            Ustaw(core::NazwaElementu("Text7", ch), *k.sygnal);
        if (k.wartosc)
            Ustaw(core::NazwaElementu("Text3", ch), *k.wartosc);
        if (k.czas) {
            CzasyUsredniania()[static_cast<std::size_t>(ch)] = *k.czas;
            Ustaw(core::NazwaElementu("txtUsred", ch), QString::number(*k.czas));
        }
    }
}

// Sends two orders per channel and keeps three early ends apart: `zerwane` is a failed exchange,
// `ustapil` a yield to a waiting command, and `calosc` still false without either is a stop by the
// flag. A failure or a stop leaves by the early return; a whole or yielded pass goes on to step 4.
void frmSensAna::OdczytCykliczny()
{
    const QPointer<frmSensAna> okno(this);
    bool zerwane = false;
    bool calosc = false;
    // The reading yielded to a command waiting for its turn: it ends as a whole one.
    bool ustapil = false;
    QString t0;
    {
        const link::PrzypietyAdres przypiety;
        // 1. The enabling is refreshed here only: between the readings the
        // commands stay off while measuring runs.
        core::stan.gZajety = true;
        Odswiez();
        UstalAktywnoscWFormie();
        // 2.
        t0 = TekstStatusuGlownego();
        // The suffix is added to a saved text that step 4 puts back, so it does not pile up from
        // one reading to the next.
        Status(t0 + QStringLiteral(", Reading"));
        // The bar is shared with the factory copy, which gets the same widget through Kopia(), so
        // its range is set anew for each reading.
        m_pasek->setRange(0, kKanaly - 1);
        // 3.
        for (int ch = 0; ch < kKanaly; ++ch) {
            if (!core::stan.gZajety)
                break;
            // Asked only at the start of a channel, so a yield does not split the two orders that
            // belong together.
            if (link::PomiarUtracony()) {
                ustapil = true;
                break;
            }
            m_pasek->setValue(ch);
            link::Rozkaz1(quint8(ch));
            if (!okno)
                return;
            // The flag is tested before the reply: after a deliberate stop a missing reply must
            // not be counted as a lost link.
            if (!core::stan.gZajety)
                break;
            if (!link::OstatniaWymianaUdana()) {
                zerwane = true;
                break;
            }
            const BajtyOdpowiedzi sygnal = Odpowiedz();
            link::Rozkaz2(quint8(ch));
            if (!okno)
                return;
            if (!core::stan.gZajety)
                break;
            if (!link::OstatniaWymianaUdana()) {
                zerwane = true;
                break;
            }
            // Needs both replies, the saved one of Rozkaz1 and the one of Rozkaz2 now in the
            // buffer. A channel's three boxes therefore change together or not at all.
            const OdczytKanalu k = DekodujKanal(sygnal, Odpowiedz());
            Ustaw(core::NazwaElementu("txtSygnalWuV", ch), k.sygnal);
            Ustaw(core::NazwaElementu("Text2", ch), k.druga);
            Ustaw(core::NazwaElementu("txtWynik", ch), k.wynik);
            // Becomes true only after the last channel has been shown, so leaving the loop earlier
            // keeps it false.
            calosc = ch == kKanaly - 1;
        }
    }
    if (zerwane) {
        // Measuring stops once; the tick says so in one box.
        Timer1()->stop();
        core::stan.gZajety = false;
        Odswiez();
    }
    // The zero-delay call runs from the event loop, when this reading no longer counts in
    // pracuje(); made directly, it could still find the window busy and leave the commands off.
    // With `this` as context the call is dropped if the window is destroyed first.
    if (zerwane || (!calosc && !ustapil)) {
        // Stopped or failed: the commands come on once the reading has returned.
        QTimer::singleShot(0, this, [this] { UstalAktywnoscWFormie(); });
        return;
    }
    // 4.
    if (core::stan.gZajety) {
        Status(t0);
        core::stan.gZajety = false;
    }
    link::Czekaj(2);
    // The bar goes back to its start unless a factory copy began during the pause and is now using
    // it.
    if (okno && !m_kopiaTrwa)
        m_pasek->setValue(0);
}

// --- channel switch ------------------------------------------------------------------

void frmSensAna::Check1_MouseUp(int kanal)
{
    const QPointer<frmSensAna> okno(this);
    // A failure is not shown here; its text is handed to the copy step below.
    const QString blad = ZmienStanKanalu(kanal);
    if (!okno)
        return;
    // 4. Also after a failed write: the copy follows what the board holds.
    KopiujKanalPoZmianie(Kopia(), kanal, blad);
}

QString frmSensAna::ZmienStanKanalu(int kanal)
{
    // Two functions share this name: the base window's one receives the lambda, and the lambda
    // calls the one in `ana` that does the write. Without the qualifiers, lookup inside the class
    // would find the member first.
    return OknoPlyty::ZapiszStanKanalu([this, kanal] {
        const auto* b = findChild<QCheckBox*>(core::NazwaElementu("Check1", kanal));
        // The box is read when the write is made, and a missing box counts as switched off.
        return ana::ZapiszStanKanalu(kanal, b && b->checkState() != Qt::Unchecked);
    });
}

// --- commands -------------------------------------------------------------------------

void frmSensAna::cmdKal_Click(int kanal)
{
    // A reference the board cannot hold is refused before anything is sent.
    const auto referencja = ReferencjaKalibracji(TekstPola(core::NazwaElementu("RefSig", kanal)), 100);
    if (!referencja) {
        MsgBox(core::Tekst("TxtMsg_002") + QString::number(kanal) + QLatin1Char('\n') + core::Tekst("frmSAna_001"),
               Przyciski::OK, Ikona::Krytyczna, core::Tekst("TxtMsg_067"));
        return;
    }
    // Only Yes goes on. No, Cancel and closing the box leave the board as it was.
    if (MsgBox(core::Tekst("TxtMsg_065") + QLatin1Char('\n') + core::Tekst("TxtMsg_066"), Przyciski::TakNieAnuluj,
               Ikona::Wykrzyknik, core::Tekst("TxtMsg_067"))
        != core::Odpowiedz::Tak)
        return;
    const QPointer<frmSensAna> okno(this);
    // Held to the end of the method, so the commands stay off through the send, the copy of the
    // channel and the read that follows.
    const Praca praca(this);
    const link::PrzypietyAdres przypiety;
    // The order itself goes with the flag down, as the board expects no resend.
    // One box for a failure, with the link's trouble in it.
    bool wyslany = false;
    link::ZebraneBledy bledy;
    {
        const link::CichaPraca cicha;
        wyslany = WyslijRamkeKanalu(RamkaKalibracji(quint8(kanal), *referencja));
        // Fetched while `cicha` still exists; the message that uses the errors comes after the
        // block.
        bledy = cicha.bledy();
    }
    if (!wyslany) {
        if (!okno)
            return;
        MsgBox(link::TekstZBledamiLacza(core::Tekst("frmSTmp_011") + QString::number(kanal), bledy), Przyciski::OK,
               Ikona::Krytyczna);
        UstalAktywnoscWFormie();
        return;
    }
    if (!okno)
        return;
    // The copy of this channel is brought in line with the new calibration before the window is
    // read again. The window may be gone after this call, hence another check before the read.
    Kopia().KopiujKanal(kanal);
    if (!okno)
        return;
    CzytajDaneModulu();
}

// Zeroing and removal differ only in the frame sent and in the text of success. The outcome rests
// on two variables: `odczytany` says the value was read back, `kopia` holds the result of copying
// the channel. Both good gives the success text, a value without a good copy gives the copy's
// failure, and no value gives the channel's failure with the link errors.
void frmSensAna::ZerujLubUsun(int kanal, bool zeruj)
{
    const QPointer<frmSensAna> okno(this);
    bool odczytany = false;
    std::optional<WynikKopii> kopia;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        // 1.
        Zajety(true);
        // 2, 3. One box for a failure, with the link's trouble in it.
        const quint8 k = quint8(kanal);
        std::optional<QString> wartosc;
        {
            const link::CichaPraca cicha;
            // A frame that failed skips the read-back, so `wartosc` stays empty for either failure
            // and one test below covers both.
            if (WyslijRamkeKanalu(zeruj ? RamkaZerowania(k) : RamkaUsuniecia(k)))
                wartosc = CzytajWartosc(kanal);
            bledy = cicha.bledy();
        }
        if (!okno)
            return;
        if (wartosc) {
            // Set together with `kopia`, which is why the failure branch below may dereference
            // `kopia` without testing it.
            odczytany = true;
            Ustaw(core::NazwaElementu("Text3", kanal), *wartosc);
            // 4. Its failure is said below, in the one box.
            kopia = Kopia().KopiujKanal(kanal, false);
        }
        if (!okno)
            return;
    }
    // 5.
    Zajety(false);
    // 6. Only what the board confirmed is reported as done.
    if (kopia && kopia->stan == WynikKopii::Stan::Wykonana)
        MsgBox(zeruj ? core::Tekst("TxtMsg_069") : core::Tekst("TxtMsg_071"), Przyciski::OK, Ikona::Informacja,
               core::Tekst("TxtMsg_070") + QString::number(kanal));
    else if (odczytany)
        MsgBox(TekstNieudanejKopii(*kopia), Przyciski::OK, Ikona::Krytyczna, core::Tekst("TxtMsg_143"));
    else
        MsgBox(link::TekstZBledamiLacza(core::Tekst("frmSTmp_011") + QString::number(kanal), bledy), Przyciski::OK,
               Ikona::Krytyczna);
}

void frmSensAna::cmdZeruj_Click(int kanal) { ZerujLubUsun(kanal, true); }

void frmSensAna::cmdUsun_Click(int kanal) { ZerujLubUsun(kanal, false); }

// Writes the typed references and signals of all channels as one table, without measuring. The
// texts are gathered first so that SprawdzTabele can judge the table as a whole.
void frmSensAna::Command9_Click()
{
    std::array<QString, kKanaly> referencje;
    std::array<QString, kKanaly> sygnaly;
    for (int ch = 0; ch < kKanaly; ++ch) {
        referencje[static_cast<std::size_t>(ch)] = TekstPola(core::NazwaElementu("RefSig", ch));
        sygnaly[static_cast<std::size_t>(ch)] = TekstPola(core::NazwaElementu("Text7", ch));
    }
    // Receives the channel to name in the refusal: with channel 2 at fault the box says "Range
    // Error, channel 2".
    int zly = -1;
    const auto tabela = SprawdzTabele(referencje, sygnaly, &zly);
    if (!tabela) {
        // Nothing is written while any channel holds a value the board cannot.
        MsgBox(QStringLiteral("Range Error, channel ") + QString::number(zly), Przyciski::OK, Ikona::Krytyczna,
               kTytulTabeli);
        return;
    }
    const QPointer<frmSensAna> okno(this);
    WynikTabeli wynik;
    link::ZebraneBledy bledy;
    {
        const Praca praca(this);
        const link::PrzypietyAdres przypiety;
        Zajety(true);
        {
            // One box for a failure, with the link's trouble in it.
            const link::CichaPraca cicha;
            wynik = ZapiszTabele(*tabela);
            bledy = cicha.bledy();
        }
        if (!okno)
            return;
        // Lowered before the read because CzytajDaneModulu raises and lowers the flag itself.
        Zajety(false);
        // Only a table verified whole shows the board's own texts: after a
        // failure the boxes keep what was typed, for the next Save.
        if (!wynik.laczeZerwane && wynik.niepotwierdzone.isEmpty())
            CzytajDaneModulu();
        if (!okno)
            return;
    }
    if (wynik.niepotwierdzone.isEmpty())
        return;
    // Lists the channels whose write was not confirmed: 1 and 4 appear as "1, 4" after the message
    // text.
    QStringList kanaly;
    for (int ch : wynik.niepotwierdzone)
        kanaly << QString::number(ch);
    MsgBox(link::TekstZBledamiLacza(core::Tekst("frmSAna_002") + QLatin1Char(' ') + kanaly.join(QStringLiteral(", ")),
                                    bledy),
           Przyciski::OK, Ikona::Krytyczna, kTytulTabeli);
}

void frmSensAna::Command2_Click()
{
    const QPointer<frmSensAna> okno(this);
    // `okno` is tested after the dialog has returned, since && evaluates from left to right and
    // the window may have gone while the dialog was open. A dialog that returns false causes no
    // read.
    if (OtworzDialog(QStringLiteral("frmSerialIR"), QStringLiteral("Command2")) && okno)
        CzytajDaneModulu();
}

void frmSensAna::Command5_Click()
{
    const QPointer<frmSensAna> okno(this);
    // The dialog changes no control here: the read shows its times.
    if (OtworzDialog(QStringLiteral("FrmAVRTimeIR"), QStringLiteral("Command5")) && okno)
        CzytajDaneModulu();
}

// Made anew for each use and tied to this window through its hooks: the progress bar, the flag
// m_kopiaTrwa and a full read. While that flag is up, UstalAktywnoscWFormie leaves the bar's
// visibility alone and OdczytCykliczny does not reset its value.
KopiaFabryczna frmSensAna::Kopia()
{
    return KopiaFabryczna(RodzajPlyty::WejscAnalogowych,
                          HakiKopiiFabrycznej(this, m_pasek, &m_kopiaTrwa, [this] { CzytajDaneModulu(); }));
}

void frmSensAna::Command6_Click()
{
    // Held through the whole restore, so pracuje() keeps the commands off even at moments when the
    // busy flag is down.
    const Praca praca(this);
    Kopia().Przywroc();
}

void frmSensAna::Command8_Click()
{
    // The same hold as for the restore, here around the save of the factory copy.
    const Praca praca(this);
    Kopia().Zapisz();
}

} // namespace vx::boards
