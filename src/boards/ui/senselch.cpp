/*
 * Builds the service window of an electrochemical sensor board, fills it from the board and sends
 * its commands. Button handlers raise the busy flag, run an exchange through the elch or link
 * functions, and then mostly call Reload, which reads the board and hands the answer to Pokaz.
 * Pokaz fills the boxes and also the shared channel tables, from which the cyclic reading takes
 * its decimal places, so a reload has to come before measuring. An exchange can outlive the
 * window, so handlers hold a QPointer and test it before touching members again.
 */
#include "boards/ui/senselch.h"

#include "boards/elch.h"
#include "boards/resultslog.h"
#include "boards/state.h"
#include "core/codes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "core/utils.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace vx::boards {

namespace {

using elch::kElementyMacierzy;
using elch::kKanaly;
using elch::kKanalyGazowe;
using elch::kKanalNTC;

// Matrix element k sits in box c of row array r (both from 1).
QString PoleMacierzy(int k) { return core::NazwaElementu(qPrintable(QStringLiteral("txtCalSig%1").arg(k / 6 + 1)), k % 6 + 1); }

// A box of fixed width, so the window stays as narrow as its numbers.
QLineEdit* Pole(const QString& nazwa, QWidget* rodzic, int znaki, bool tylkoOdczyt = true)
{
    // The box comes with a minimum width worked out from znaki; fixing the width to that value
    // stops the layout from stretching it.
    QLineEdit* p = core::NazwanePole(nazwa, rodzic, znaki, tylkoOdczyt);
    p->setFixedWidth(p->minimumWidth());
    return p;
}

QString Grupy(double wartosc) { return core::FormatujZGrupami(qRound64(wartosc), 2); }

// Indexed by channel number. The first six entries also head the matrix rows and columns and name
// the faulty element in Command9_Click, so their order must follow the board's channel order.
const char* const kNazwyKanalow[kKanaly] = {"Tox1", "Tox2", "Tox3", "Tox4", "Tox5", "Tox6", "NTC"};

} // namespace

// Only builds the controls and connects them; nothing is read from the board here. Loading is the
// separate Form_Load step.
frmSensElch::frmSensElch(QWidget* rodzic) : OknoPlyty(kNazwaOknaElch, rodzic)
{
    Zbuduj();
}

// Creates the window and loads it before handing it back, still hidden. With a parent given, Qt
// deletes it together with that parent.
QWidget* UtworzFrmSensElch(QWidget* rodzic)
{
    auto* okno = new frmSensElch(rodzic);
    okno->Form_Load();
    return okno;
}

// Creates every control under the object name by which the rest of the class finds it again. Only
// the progress bar is kept as a member, so a name changed here must change in Pokaz, the language
// texts, the activity rules and the handlers too.
void frmSensElch::Zbuduj()
{
    auto* glowny = new QVBoxLayout(this);

    // Channels: one row each.
    auto* frame3 = core::NazwanaGrupa(QStringLiteral("Frame3"), this);
    auto* kanaly = new QGridLayout(frame3);
    kanaly->setHorizontalSpacing(4);
    kanaly->setVerticalSpacing(2);
    // Each pair is a grid column and its heading, all placed in row 0. The columns left out hold
    // units and buttons, which need no heading.
    const std::pair<int, QWidget*> naglowki[] = {
        {1, new QLabel(core::Tekst("frmSElch_101"), frame3)},
        {3, new QLabel(core::Tekst("frmSElch_102"), frame3)},
        {5, core::NazwanaEtykieta(core::NazwaElementu("Label12", 1), frame3)},
        {6, new QLabel(QStringLiteral("[s]"), frame3)},
        {7, new QLabel(core::Tekst("frmSElch_103"), frame3)},
        {10, new QLabel(core::Tekst("frmSElch_104"), frame3)},
    };
    for (const auto& [kolumna, w] : naglowki)
        kanaly->addWidget(w, 0, kolumna);
    for (int ch = 0; ch < kKanaly; ++ch) {
        // Row 0 belongs to the headings, so channel ch sits in row ch + 1 while its control names
        // keep the index ch.
        const int w = ch + 1;
        kanaly->addWidget(core::NazwanaEtykieta(core::NazwaElementu("Label1", ch), frame3, QString::fromLatin1(kNazwyKanalow[ch])), w, 0);
        if (ch < kKanalyGazowe) {
            kanaly->addWidget(Pole(core::NazwaElementu("Text1", ch), frame3, 5), w, 1);
            kanaly->addWidget(core::NazwanyPrzycisk(core::NazwaElementu("CmdTypGazu", ch), frame3), w, 2);
        } else {
            // The NTC channel's resistance sits where the others show their gas.
            kanaly->addWidget(Pole(core::NazwaElementu("txtWynikAux", 0), frame3, 5), w, 1);
            kanaly->addWidget(new QLabel(QStringLiteral("Ohm"), frame3), w, 2);
        }
        kanaly->addWidget(Pole(core::NazwaElementu("txtWynik", ch), frame3, 6), w, 3);
        kanaly->addWidget(core::NazwanaEtykieta(core::NazwaElementu("lblUnit1", ch), frame3), w, 4);
        kanaly->addWidget(Pole(core::NazwaElementu("txtSygnalWuV", ch), frame3, 9), w, 5);
        kanaly->addWidget(Pole(core::NazwaElementu("txtUsred", ch), frame3, 3), w, 6);
        kanaly->addWidget(Pole(core::NazwaElementu("Text3", ch), frame3, 9), w, 7);
        kanaly->addWidget(core::NazwanyPrzycisk(core::NazwaElementu("cmdZeruj", ch), frame3), w, 8);
        kanaly->addWidget(core::NazwanyPrzycisk(core::NazwaElementu("cmdUsun", ch), frame3), w, 9);
        // The reference is the one box in a channel row that can be typed into; cmdKal_Click reads
        // it as text.
        kanaly->addWidget(Pole(core::NazwaElementu("RefSig", ch), frame3, 7, false), w, 10);
        kanaly->addWidget(core::NazwanaEtykieta(core::NazwaElementu("lblJednostka", ch), frame3), w, 11);
        kanaly->addWidget(core::NazwanyPrzycisk(core::NazwaElementu("cmdKal", ch), frame3), w, 12);
    }
    auto* usrednianie = new QHBoxLayout;
    usrednianie->addStretch();
    usrednianie->addWidget(core::NazwanaEtykieta(QStringLiteral("Label4"), frame3));
    usrednianie->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command2"), frame3));
    // The channels end in row kKanaly, so this goes one below them. It spans columns 0 to 6, and
    // the calibration signals beside it span 7 to 12, which together cover the full width of a
    // channel row.
    kanaly->addLayout(usrednianie, kKanaly + 1, 0, 1, 7);
    // The signals at the calibration point of the last two channels.
    auto* sygnalyKal = new QHBoxLayout;
    sygnalyKal->addStretch();
    sygnalyKal->addWidget(new QLabel(core::Tekst("frmSElch_105"), frame3));
    sygnalyKal->addWidget(Pole(core::NazwaElementu("Text7", 5), frame3, 9));
    sygnalyKal->addWidget(Pole(core::NazwaElementu("Text7", 6), frame3, 9));
    kanaly->addLayout(sygnalyKal, kKanaly + 1, 7, 1, 6);
    // Column 13 holds nothing and takes all spare width, which keeps the channel columns packed to
    // the left.
    kanaly->setColumnStretch(13, 1);
    glowny->addWidget(frame3);

    auto* dol = new QHBoxLayout;
    // The channel matrix with its commands.
    auto* frame1 = core::NazwanaGrupa(QStringLiteral("Frame1"), this);
    auto* macierz = new QGridLayout(frame1);
    macierz->setHorizontalSpacing(4);
    macierz->setVerticalSpacing(2);
    // The row and column headings use the same channel names; the elements themselves start at
    // grid position (1, 1).
    for (int i = 0; i < 6; ++i) {
        macierz->addWidget(core::NazwanaEtykieta(core::NazwaElementu("lblKolumna", i + 1), frame1, QString::fromLatin1(kNazwyKanalow[i])),
                           0, i + 1);
        macierz->addWidget(core::NazwanaEtykieta(core::NazwaElementu("lblWiersz", i + 1), frame1, QString::fromLatin1(kNazwyKanalow[i])),
                           i + 1, 0);
    }
    for (int k = 0; k < kElementyMacierzy; ++k)
        macierz->addWidget(Pole(PoleMacierzy(k), frame1, 8, false), k / 6 + 1, k % 6 + 1);
    auto* polecenia = new QHBoxLayout;
    polecenia->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command9"), frame1, QStringLiteral("Save Matrix")));
    polecenia->addWidget(core::NazwanyPrzycisk(QStringLiteral("cmdStandard"), frame1));
    polecenia->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command3"), frame1));
    polecenia->addStretch();
    macierz->addLayout(polecenia, 7, 0, 1, 7);
    dol->addWidget(frame1);

    auto* prawa = new QVBoxLayout;
    auto* numer = core::NazwanaGrupa(QStringLiteral("Frame2"), this, QStringLiteral("Serial No"));
    auto* numerL = new QHBoxLayout(numer);
    numerL->addWidget(Pole(QStringLiteral("Text13"), numer, 8));
    numerL->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command16"), numer));
    prawa->addWidget(numer);

    auto* predkosc = core::NazwanaGrupa(QStringLiteral("Frame4"), this, QStringLiteral("Baudrate"));
    auto* predkoscL = new QHBoxLayout(predkosc);
    for (int i = 0; i < 2; ++i) {
        auto* opcja = new QRadioButton(i == 0 ? QStringLiteral("19200") : QStringLiteral("38400"), predkosc);
        opcja->setObjectName(core::NazwaElementu("Option1", i));
        opcja->setAutoExclusive(false); // a flag of another value ticks neither
        // With auto-exclusion off, a click on the option already ticked would untick it. The
        // handler therefore clears the other option and ticks this one again, so after a click
        // exactly one is set.
        connect(opcja, &QRadioButton::clicked, this, [this, i](bool) {
            if (auto* druga = findChild<QRadioButton*>(core::NazwaElementu("Option1", 1 - i)))
                druga->setChecked(false);
            if (auto* ta = findChild<QRadioButton*>(core::NazwaElementu("Option1", i)))
                ta->setChecked(true);
        });
        predkoscL->addWidget(opcja);
    }
    predkoscL->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command5"), predkosc));
    prawa->addWidget(predkosc);

    auto* frame5 = core::NazwanaGrupa(QStringLiteral("Frame5"), this);
    auto* fabryczne = new QHBoxLayout(frame5);
    fabryczne->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command6"), frame5));
    fabryczne->addWidget(core::NazwanyPrzycisk(QStringLiteral("Command8"), frame5));
    prawa->addWidget(frame5);

    auto* zapis = new QCheckBox(QStringLiteral("zapis wynikow"), this);
    zapis->setObjectName(QStringLiteral("chkResultsSave"));
    prawa->addWidget(zapis);
    prawa->addWidget(core::NazwanaEtykieta(QStringLiteral("lblVersion"), this));
    prawa->addStretch();
    dol->addLayout(prawa);
    dol->addStretch();
    glowny->addLayout(dol);

    auto* stopka = new QHBoxLayout;
    m_pasek = new QProgressBar(this);
    m_pasek->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar shows the number of the channel being read, so it is full at the last channel,
    // kKanaly - 1.
    m_pasek->setRange(0, kKanaly - 1);
    m_pasek->setTextVisible(false);
    stopka->addWidget(m_pasek, 1);
    for (const char* p : {"Command4", "Command7", "Command1"})
        stopka->addWidget(core::NazwanyPrzycisk(QString::fromLatin1(p), this));
    glowny->addLayout(stopka);

    // Handlers.
    PodlaczPrzyciskBezLacza(QStringLiteral("Command4"), [this] { Command4_Click(); });
    PodlaczPrzycisk(QStringLiteral("Command7"), [this] { Reload(false); });
    PodlaczPrzyciskBezLacza(QStringLiteral("Command1"), [this] { Command1_Click(); });
    for (int ch = 0; ch < kKanaly; ++ch) {
        // The channel number is captured by value; the loop variable is gone by the time a button
        // is pressed.
        PodlaczPrzycisk(core::NazwaElementu("cmdKal", ch), [this, ch] { cmdKal_Click(ch); });
        PodlaczPrzycisk(core::NazwaElementu("cmdZeruj", ch), [this, ch] { cmdZeruj_Click(ch); });
        PodlaczPrzycisk(core::NazwaElementu("cmdUsun", ch), [this, ch] { cmdUsun_Click(ch); });
    }
    for (int ch = 0; ch < kKanalyGazowe; ++ch)
        PodlaczPrzycisk(core::NazwaElementu("CmdTypGazu", ch), [this, ch] { CmdTypGazu_Click(ch); });
    PodlaczPrzycisk(QStringLiteral("cmdStandard"), [this] { cmdStandard_Click(); });
    PodlaczPrzycisk(QStringLiteral("Command3"), [this] { Command3_Click(); });
    PodlaczPrzycisk(QStringLiteral("Command9"), [this] { Command9_Click(); });
    PodlaczPrzycisk(QStringLiteral("Command5"), [this] { Command5_Click(); });
    PodlaczPrzycisk(QStringLiteral("Command6"), [this] { Command6_Click(); });
    PodlaczPrzycisk(QStringLiteral("Command8"), [this] { Command8_Click(); });
    PodlaczDialog(QStringLiteral("Command2"), QStringLiteral("FrmAVRTimeIR"));
    PodlaczDialog(QStringLiteral("Command16"), QStringLiteral("frmSerialIR"));
}

// Puts the texts of the current language on the controls. Captions given as literals in Zbuduj,
// such as "Save Matrix" and "Baudrate", are not touched here.
void frmSensElch::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmSElch_001"));
    Ustaw(QStringLiteral("Frame3"), core::Tekst("frmSElch_002"));
    Ustaw(QStringLiteral("Label4"), core::Tekst("frmSElch_003"));
    Ustaw(QStringLiteral("Command2"), core::Tekst("Txt_Change"));
    Ustaw(QStringLiteral("Frame1"), core::Tekst("frmSElch_004"));
    Ustaw(core::NazwaElementu("Label12", 1), core::Tekst("frmSElch_005"));
    for (int ch = 0; ch < kKanaly; ++ch) {
        Ustaw(core::NazwaElementu("cmdKal", ch), core::Tekst("Txt_Calibrate"));
        Ustaw(core::NazwaElementu("cmdZeruj", ch), core::Tekst("Txt_Zero"));
        Ustaw(core::NazwaElementu("cmdUsun", ch), core::Tekst("Txt_Remove"));
    }
    for (int ch = 0; ch < kKanalyGazowe; ++ch)
        Ustaw(core::NazwaElementu("CmdTypGazu", ch), core::Tekst("Txt_Change"));
    Ustaw(QStringLiteral("Command5"), core::Tekst("Txt_Change"));
    Ustaw(QStringLiteral("Frame5"), core::Tekst("frmSElch_006"));
    Ustaw(QStringLiteral("Command16"), core::Tekst("Txt_Change"));
    Ustaw(QStringLiteral("Command7"), core::Tekst("frmSElch_013"));
    Ustaw(QStringLiteral("Command4"), core::Tekst("frmSElch_014"));
    Ustaw(QStringLiteral("Command1"), core::Tekst("Txt_Close"));
    Ustaw(QStringLiteral("Command6"), core::Tekst("frmSElch_015"));
    Ustaw(QStringLiteral("Command8"), core::Tekst("frmSElch_016"));
    Ustaw(QStringLiteral("cmdStandard"), core::Tekst("frmSElch_009"));
    Ustaw(QStringLiteral("Command3"), core::Tekst("frmSElch_010"));
    // The channel rows' buttons as narrow as their captions.
    for (auto* b : findChildren<QPushButton*>()) {
        // Runs after the captions are set because the width is measured from them. The test is
        // case-sensitive: cmdKal, cmdZeruj, cmdUsun and also cmdStandard match, while the buttons
        // named Command… keep their natural width.
        const QString n = b->objectName();
        if (n.startsWith(QLatin1String("cmd")) || n.startsWith(QLatin1String("CmdTypGazu")))
            b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
    }
}

// While busy the button offers to stop. Otherwise its caption depends on the service mode, so it
// does not simply go back to the text set in UstawTekstyJezyka.
QString frmSensElch::PodpisCommand4(bool zajety) const
{
    if (zajety)
        return core::Tekst("Txt_Stop");
    return core::stan.gTrybSerwisowy ? core::Tekst("frmSElch_014") : core::Tekst("frmSIRA_014");
}

// Sorts the controls into readings, commands and service-only commands, and lets the base class
// apply the busy rule to them. The lists are rebuilt at each call, so a change of service mode
// takes effect at the next one.
void frmSensElch::UstalAktywnoscWFormie()
{
    QStringList odczyty;
    QStringList polecenia{QStringLiteral("cmdStandard"), QStringLiteral("Command3"), QStringLiteral("Command5"),
                          QStringLiteral("Command2"),    QStringLiteral("Command7"), QStringLiteral("Command1"),
                          // The matrix save and the baud options follow the busy flag in both modes.
                          QStringLiteral("Command9"),    core::NazwaElementu("Option1", 0),            core::NazwaElementu("Option1", 1)};
    QStringList serwisowe{QStringLiteral("Command6"), QStringLiteral("Command8"), QStringLiteral("Command16")};
    for (int ch = 0; ch < kKanaly; ++ch) {
        odczyty << core::NazwaElementu("txtSygnalWuV", ch) << core::NazwaElementu("txtWynik", ch);
        polecenia << core::NazwaElementu("cmdKal", ch) << core::NazwaElementu("cmdZeruj", ch) << core::NazwaElementu("cmdUsun", ch);
    }
    odczyty << core::NazwaElementu("txtWynikAux", 0);
    for (int ch = 0; ch < kKanalyGazowe; ++ch)
        serwisowe << core::NazwaElementu("CmdTypGazu", ch);
    UstawKontrolkiReguly(odczyty, core::stan.gTrybSerwisowy ? polecenia + serwisowe : polecenia);
    OknoPlyty::UstalAktywnoscWFormie();
    // Outside the service mode the gas type, serial number and factory copy commands are left out
    // of the rule above, so they are switched off here by hand. This follows the base call so that
    // it has the last word.
    if (!core::stan.gTrybSerwisowy)
        for (const QString& n : serwisowe)
            if (auto* w = findChild<QWidget*>(n))
                w->setEnabled(false);
    // The bar is visible only while the measuring timer runs. A factory copy uses the same bar for
    // its own progress, so its visibility is left alone while m_kopiaTrwa is set.
    if (!m_kopiaTrwa && m_pasek)
        m_pasek->setVisible(Timer1()->isActive());
}

// Reads the board in one go and shows the result; czesciowy asks for the shorter reading that is
// enough after a change of gas type. It takes its own Praca guard and busy flag, so callers close
// theirs first.
void frmSensElch::Reload(bool czesciowy)
{
    const Praca praca(this);
    const QPointer<frmSensElch> okno(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Zajety(true);
    const elch::OdczytElch odczyt = elch::CzytajPlyte(czesciowy);
    // The cursor override belongs to the whole application, so it is taken back before the window
    // is tested; returning first would leave the wait cursor on for good.
    QApplication::restoreOverrideCursor();
    if (!okno)
        return;
    Pokaz(odczyt, czesciowy);
    Zajety(false);
}

// Copies a reading into the boxes and the shared tables. A field that was not read is empty and
// leaves the previous value in place, so a broken reading updates only the part that arrived.
void frmSensElch::Pokaz(const elch::OdczytElch& o, bool czesciowy)
{
    for (int ch = 0; ch < kKanaly; ++ch) {
        const elch::KanalElch& k = o.kanaly[ch];
        // gaz stands for all three of gas, decimal places and unit: dp and jednostka are
        // dereferenced without a test of their own, so the reading must fill them together.
        if (k.gaz) {
            DPKanalu[ch] = *k.dp;
            JednostkaKanalu[ch] = *k.jednostka;
            stan.gTypGazu[ch] = *k.gaz;
            stan.gJednostkaKanalu[ch] = *k.jednostka;
            stan.gDPKanalu[ch] = *k.dp;
            if (ch < kKanalyGazowe)
                Ustaw(core::NazwaElementu("Text1", ch), core::NazwaBloku(*k.gaz));
            Ustaw(core::NazwaElementu("lblJednostka", ch), core::NazwaJednostki(*k.jednostka));
            Ustaw(core::NazwaElementu("lblUnit1", ch), core::NazwaJednostki(*k.jednostka));
        }
        if (k.zeroShift)
            stan.gZeroShiftKanalu[ch] = *k.zeroShift;
        if (k.czasUsredniania) {
            CzasyUsredniania()[ch] = *k.czasUsredniania;
            Ustaw(core::NazwaElementu("txtUsred", ch), QString::number(*k.czasUsredniania));
        }
    }
    // Written after the loop because the loop puts the channel's own unit into the same label; the
    // NTC reference is given in ohms whatever that unit is.
    Ustaw(core::NazwaElementu("lblJednostka", kKanalNTC), QStringLiteral("Ohm"));
    // A partial reading ends here, with types, units, decimal places, zero shifts and averaging
    // times updated. Typed references and matrix elements stay as they are.
    if (czesciowy)
        return;

    if (o.wersjaGlowna) {
        Ustaw(QStringLiteral("lblVersion"),
              QStringLiteral("Module software version: %1.%2").arg(*o.wersjaGlowna).arg(*o.wersjaPodrzedna));
        // The board's version decides whether the sixth channel has a matrix row and column.
        // Elements 30 to 35 are the row and 5, 11, 17, 23, 29 and 35 the column, so element 35 is
        // set twice, harmlessly. The headings follow.
        const bool szosty = o.szostyWiersz();
        for (int i = 1; i <= 6; ++i) {
            if (auto* w = findChild<QWidget*>(PoleMacierzy(5 * 6 + i - 1)))
                w->setVisible(szosty);
            if (auto* w = findChild<QWidget*>(PoleMacierzy((i - 1) * 6 + 5)))
                w->setVisible(szosty);
        }
        for (const QString& n : {core::NazwaElementu("lblKolumna", 6), core::NazwaElementu("lblWiersz", 6)})
            if (auto* w = findChild<QWidget*>(n))
                w->setVisible(szosty);
        // The sixth channel's single calibration signal is the counterpart of its matrix row: one
        // of the two is shown, not both.
        if (auto* w = findChild<QWidget*>(core::NazwaElementu("Text7", 5)))
            w->setVisible(!szosty);
    }
    for (int ch = 0; ch < kKanaly; ++ch) {
        const elch::KanalElch& k = o.kanaly[ch];
        if (k.zero) {
            ZeroKanalu[ch] = *k.zero;
            Ustaw(core::NazwaElementu("Text3", ch), Grupy(*k.zero));
        }
        if (k.referencja)
            Ustaw(core::NazwaElementu("RefSig", ch), Grupy(*k.referencja));
        if (k.sygnalKalibracji)
            Ustaw(core::NazwaElementu("Text7", ch), Grupy(*k.sygnalKalibracji));
    }
    for (int e = 0; e < kElementyMacierzy; ++e)
        if (o.macierz[e]) {
            MacierzKanalow[e] = *o.macierz[e];
            Ustaw(PoleMacierzy(e), Grupy(*o.macierz[e]));
        }
    if (o.flagaPredkosci) {
        FlagaPredkosci = *o.flagaPredkosci;
        // Flag 0 ticks 19200 and flag 1 ticks 38400. With any other value both comparisons fail
        // and neither option is ticked.
        for (int i = 0; i < 2; ++i)
            if (auto* opcja = findChild<QRadioButton*>(core::NazwaElementu("Option1", i)))
                opcja->setChecked(FlagaPredkosci == i);
    }
    if (o.numerSeryjny)
        Ustaw(QStringLiteral("Text13"), *o.numerSeryjny);
}

// The base class switches measuring; this adds the bar. The range is set back to the channel scale
// because the factory copy is given the same bar.
void frmSensElch::Command4_Click()
{
    OknoPlyty::Command4_Click();
    m_pasek->setRange(0, kKanaly - 1);
    m_pasek->setVisible(core::stan.gZajety);
}

// Stops by the same route as the button. The timer test matters because Command4 serves for
// starting too, and calling it with measuring already off must not start it.
void frmSensElch::ZatrzymajPomiar()
{
    if (Timer1()->isActive())
        Command4_Click();
}

void frmSensElch::UstawPostep(int wartosc)
{
    if (m_pasek)
        m_pasek->setValue(wartosc);
}

// One pass over the channels with two exchanges for each: Rozkaz1 brings the signal, Rozkaz2 the
// result. Every answer lands in the shared link::stan.gOdp and has to be decoded before the next
// exchange replaces it. The busy flag is tested throughout, so a stop takes effect between
// exchanges.
void frmSensElch::OdczytCykliczny()
{
    const QPointer<frmSensElch> okno(this);
    // A cycle that lost the link stops measuring once; the tick says so in
    // one box.
    const auto przerwany = [&] {
        // The window is tested first, since the rest may call a member. A cleared busy flag means
        // the user stopped measuring during the exchange.
        if (!okno || !core::stan.gZajety)
            return true;
        if (link::OstatniaWymianaUdana())
            return false;
        // Only a link marked off-line ends the measuring. After any other failed exchange just
        // this pass is dropped and the timer goes on to the next.
        if (link::stan.gOffLine)
            ZatrzymajPomiar();
        return true;
    };
    if (!core::stan.gZajety)
        return;
    // As every board window: ", Reading" while it reads, the text put back
    // after a complete reading only.
    const QString t0 = TekstStatusuGlownego();
    Status(t0 + QStringLiteral(", Reading"));
    for (int ch = 0; ch < kKanaly; ++ch) {
        if (!core::stan.gZajety)
            return;
        // A command waits for its turn: the reading yields to it.
        if (link::PomiarUtracony()) {
            Status(t0);
            UstawPostep(0);
            return;
        }
        UstawPostep(ch);
        link::Rozkaz1(quint8(ch));
        if (przerwany())
            return;
        Ustaw(core::NazwaElementu("txtSygnalWuV", ch), Grupy(elch::SygnalZOdpowiedzi(link::stan.gOdp)));
        link::Rozkaz2(quint8(ch));
        if (przerwany())
            return;
        // The raw result is scaled with the decimal places stored by the last reload, so a new gas
        // type shows correctly only after Reload(true).
        Ustaw(core::NazwaElementu("txtWynik", ch), elch::WynikZOdpowiedzi(link::stan.gOdp, DPKanalu[ch]));
        // The NTC answer carries the resistance as well as the result, so both boxes are filled
        // from the same exchange.
        if (ch == kKanalNTC)
            Ustaw(core::NazwaElementu("txtWynikAux", 0), QString::number(elch::RezystancjaZOdpowiedzi(link::stan.gOdp)));
    }
    Status(t0);
    // Reached only when all channels were read, so a pass that was cut short adds no row to the
    // results file.
    if (auto* zapis = findChild<QCheckBox*>(QStringLiteral("chkResultsSave")); zapis && zapis->isChecked())
        ZapiszPomiarDoPliku();
    UstawPostep(0);
}

// Takes names, units and values from the boxes, not from the raw answers, so the file holds
// exactly what the window shows, with the same rounding and grouping.
void frmSensElch::ZapiszPomiarDoPliku()
{
    NaglowekWynikowElch naglowek;
    WierszWynikowElch wiersz;
    wiersz.czas = QTime::currentTime();
    for (int ch = 0; ch < kKanaly; ++ch) {
        naglowek.nazwy[ch] = TekstPola(core::NazwaElementu("Label1", ch));
        naglowek.jednostki[ch] = TekstPola(core::NazwaElementu("lblUnit1", ch));
        wiersz.wyniki[ch] = TekstPola(core::NazwaElementu("txtWynik", ch));
        wiersz.sygnaly[ch] = TekstPola(core::NazwaElementu("txtSygnalWuV", ch));
    }
    naglowek.podpisSygnalu = TekstPola(core::NazwaElementu("Label12", 1));
    // The qualifier is needed: inside the class the plain name would find this method and hide the
    // free function. A returned value means failure and carries the number and text for the
    // message.
    const auto blad = boards::ZapiszPomiarDoPliku(core::stan.gKatalogDanych, naglowek, wiersz, stan.naglowekWynikowElch);
    if (blad)
        core::MsgBox(core::Tekst("TxtMsg_064") + QLatin1Char(' ') + QString::number(blad->numer) + QLatin1Char(' ')
                         + blad->opis,
                     core::Przyciski::OK, core::Ikona::Krytyczna);
}

void frmSensElch::closeEvent(QCloseEvent* zdarzenie)
{
    // The window does not close while it measures; no message.
    if (Timer1()->isActive()) {
        zdarzenie->ignore();
        return;
    }
    OknoPlyty::closeEvent(zdarzenie);
}

// --- commands -------------------------------------------------------------------

void frmSensElch::cmdKal_Click(int kanal)
{
    // Sends the typed reference as text; checking it is left to elch::Kalibruj, which also gets
    // the channel's name.
    const QString referencja = TekstPola(core::NazwaElementu("RefSig", kanal));
    const QPointer<frmSensElch> okno(this);
    bool wyslany = false;
    {
        const Praca praca(this);
        Zajety(true);
        wyslany = elch::Kalibruj(kanal, referencja, TekstPola(core::NazwaElementu("Label1", kanal)));
        if (!okno)
            return;
        Zajety(false);
    }
    // The inner block has released its guard by now, and Reload takes its own. When no calibration
    // was sent there is nothing new to read, and the typed reference stays in its box.
    if (wyslany)
        Reload(false);
}

void frmSensElch::cmdZeruj_Click(int kanal) { ZmienZero(kanal, elch::Zeruj); }

void frmSensElch::cmdUsun_Click(int kanal) { ZmienZero(kanal, elch::UsunKalibracje); }

// Shared by zeroing and removal, which differ only in the order passed in. An empty result leaves
// the stored zero and its box alone; a new zero is stored, shown and then passed on to the factory
// copy for that channel, all under one busy flag.
void frmSensElch::ZmienZero(int kanal, const std::function<std::optional<int>(int)>& rozkaz)
{
    const Praca praca(this);
    const QPointer<frmSensElch> okno(this);
    Zajety(true);
    const auto zero = rozkaz(kanal);
    if (!okno)
        return;
    if (zero) {
        ZeroKanalu[kanal] = *zero;
        Ustaw(core::NazwaElementu("Text3", kanal), Grupy(*zero));
        Kopia().KopiujKanal(kanal);
        // The copy step exchanges with the board too, so the window has to be tested a second
        // time.
        if (!okno)
            return;
    }
    Zajety(false);
}

// Common frame for the two standard-matrix commands: zapis does the writing and returns false only
// when the link broke, which skips everything after it. Guard and busy flag are released before
// Reload and taken again for the closing Rozkaz0.
void frmSensElch::ZapiszWzorzec(const std::function<bool()>& zapis)
{
    const QPointer<frmSensElch> okno(this);
    bool dalej = true;
    {
        const Praca praca(this);
        Zajety(true);
        dalej = zapis();
        if (!okno)
            return;
        Zajety(false);
    }
    if (!dalej)
        return;
    // Whatever the answer: the board read again and the empty order.
    Reload(false);
    if (!okno)
        return;
    const Praca praca(this);
    Zajety(true);
    link::Rozkaz0();
    if (okno)
        Zajety(false);
}

void frmSensElch::cmdStandard_Click()
{
    ZapiszWzorzec([this] {
        // Declining returns true, not false: nothing is written, but the board is still read again
        // and the empty order sent.
        if (core::MsgBox(core::Tekst("frmSElch_020"), core::Przyciski::TakNie, core::Ikona::Pytanie,
                         core::Tekst("frmSElch_009"))
            != core::Odpowiedz::Tak)
            return true;
        // The plan is made from the gas names shown in the channel rows, so it follows the types
        // of the last reading. They are collected only after the user has agreed.
        std::array<QString, kKanalyGazowe> gazy;
        for (int ch = 0; ch < kKanalyGazowe; ++ch)
            gazy[ch] = TekstPola(core::NazwaElementu("Text1", ch));
        const elch::WynikPlanu wynik = elch::ZapiszPlan(elch::PlanWzorcaGazowego(gazy));
        elch::PokazNieudane(wynik, core::Tekst("frmSElch_009"));
        return !wynik.laczeZerwane;
    });
}

void frmSensElch::Command3_Click()
{
    ZapiszWzorzec([] {
        const elch::WynikPlanu wynik = elch::ZapiszPlan(elch::PlanWzorcaNTC());
        elch::PokazNieudane(wynik, core::Tekst("frmSElch_010"));
        return !wynik.laczeZerwane;
    });
}

// Checks all boxes first and sends nothing unless every one is valid. It then writes the plan,
// reports failures, sends the empty order and reloads only after full success.
void frmSensElch::Command9_Click()
{
    std::array<QString, kElementyMacierzy> teksty;
    for (int k = 0; k < kElementyMacierzy; ++k)
        teksty[k] = TekstPola(PoleMacierzy(k));
    int zly = -1;
    const auto plan = elch::PlanMacierzy(teksty, &zly);
    // zly gives the element at fault. For 15 the message names row 15 / 6 = 2 and column 15 % 6 =
    // 3, that is "Tox3 / Tox4", and the cursor goes to element 4 of txtCalSig3. A hidden box of
    // the sixth row or column gets the message but no focus.
    if (!plan) {
        // Nothing is sent while any box is not a matrix element.
        core::MsgBox(core::Tekst("TxtBrd_003")
                         + QStringLiteral(" (%1 / %2)").arg(QLatin1String(kNazwyKanalow[zly / 6]),
                                                            QLatin1String(kNazwyKanalow[zly % 6])),
                     core::Przyciski::OK, core::Ikona::Wykrzyknik, QStringLiteral("Save Matrix"));
        if (auto* pole = findChild<QLineEdit*>(PoleMacierzy(zly)); pole && pole->isVisible()) {
            pole->setFocus();
            pole->selectAll();
        }
        return;
    }
    const QPointer<frmSensElch> okno(this);
    elch::WynikPlanu wynik;
    {
        const Praca praca(this);
        Zajety(true);
        wynik = elch::ZapiszPlan(*plan);
        elch::PokazNieudane(wynik, QStringLiteral("Save Matrix"));
        if (!okno)
            return;
        // On a broken link the empty order would fail as well, so the command ends here with the
        // typed matrix still in the boxes.
        if (wynik.laczeZerwane) {
            Zajety(false);
            return;
        }
        link::Rozkaz0();
        if (!okno)
            return;
        Zajety(false);
    }
    // Only a matrix verified whole shows the board's own texts: after a
    // failure the boxes keep what was typed, for the next Save.
    if (wynik.udany())
        Reload(false);
}

void frmSensElch::Command5_Click()
{
    const auto* opcja38400 = findChild<QRadioButton*>(core::NazwaElementu("Option1", 1));
    // The 38400 option alone decides: ticked gives 1, anything else gives 0. With neither option
    // ticked the command therefore sends 19200.
    const quint8 flaga = opcja38400 && opcja38400->isChecked() ? 1 : 0;
    const Praca praca(this);
    const QPointer<frmSensElch> okno(this);
    Zajety(true);
    bool zgodna = false;
    std::optional<quint8> odczytana;
    link::ZebraneBledy bledy;
    {
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        odczytana = elch::ZmienFlagePredkosci(flaga, &zgodna);
        // The errors are copied out while cicha still exists, because the message is built after
        // its block has ended.
        bledy = cicha.bledy();
    }
    if (!okno)
        return;
    // The options are set to the flag read back, not to the one asked for. If 38400 was chosen and
    // the board still answers 0, the tick returns to 19200 and the message below appears.
    if (odczytana) {
        FlagaPredkosci = *odczytana;
        for (int i = 0; i < 2; ++i)
            if (auto* o = findChild<QRadioButton*>(core::NazwaElementu("Option1", i)))
                o->setChecked(FlagaPredkosci == i);
    }
    Zajety(false);
    if (!zgodna)
        core::MsgBox(link::TekstZBledamiLacza(core::Tekst("TxtBrd_005"), bledy), core::Przyciski::OK,
                     core::Ikona::Krytyczna);
}

// A dialog left without a change ends the command. Otherwise the partial reading is enough, as it
// brings the new type, unit and decimal places without overwriting typed references or matrix
// elements.
void frmSensElch::CmdTypGazu_Click(int kanal)
{
    const QPointer<frmSensElch> okno(this);
    // The dialog finds its channel in the command that opened it.
    if (!OtworzDialog(QStringLiteral("frmTypElch"), core::NazwaElementu("CmdTypGazu", kanal)) || !okno)
        return;
    Reload(true);
}

// Builds a fresh copy object for each use. Its hooks hold this window, its progress bar, the flag
// that tells UstalAktywnoscWFormie to leave the bar alone, and a full reload.
KopiaFabryczna frmSensElch::Kopia()
{
    return KopiaFabryczna(RodzajPlyty::Elektrochemiczna,
                          HakiKopiiFabrycznej(this, m_pasek, &m_kopiaTrwa, [this] { Reload(false); }));
}

void frmSensElch::Command6_Click()
{
    // The guard covers the whole copy; progress and the reload go through the hooks given in
    // Kopia. Saving below works the same way.
    const Praca praca(this);
    Kopia().Przywroc();
}

void frmSensElch::Command8_Click()
{
    const Praca praca(this);
    Kopia().Zapisz();
}

} // namespace vx::boards
