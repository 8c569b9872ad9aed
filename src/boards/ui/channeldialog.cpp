/*
 * Edits the settings of one sensor channel: gas, unit, decimal places code, range, zero shift and
 * corrections. After Form_Load has filled the texts and the DP list, the opener calls
 * PrzygotujDlaElch, which reads the board first, or PrzygotujDlaMulti, which shows what the shared
 * `stan` holds. The channel number travels as text in Tag and indexes the arrays of `stan`.
 * OKButton_Click checks the boxes, passes a ZapisKanalu to ZapiszNastawyKanalu, updates the open
 * board windows and closes the dialog only if no field failed.
 */
#include "boards/ui/channeldialog.h"

#include "boards/channeldialog.h"
#include "boards/state.h"
#include "core/bytes.h"
#include "core/codes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "core/utils.h"
#include "link/cyclicreading.h"
#include "link/orders.h"
#include "link/state.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx::boards {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;

namespace {

// The position here is the option's button id, so the order matters: UstalPolaKorekcji counts on
// 0, 1 and 3 being CO, NO and SO2. The constructor's loop takes exactly these nine.
const char* const kGazy[] = {"CO", "NO", "NO2", "SO2", "H2S", "H2", "NH3", "Cl2", "HCl"};

// Keeps the index within the arrays of `stan`: channel -1 gives 0, and one too high gives the last
// channel. It hides a wrong number, so the save checks the channel itself as well.
std::size_t K(int kanal) { return static_cast<std::size_t>(std::clamp(kanal, 0, kLiczbaKanalowPlyty - 1)); }

// Takes elements 1 to 4 of the shared read buffer, so element 0 of the result is gSlowoEE[1]. Call
// it after a read has succeeded and before the next one refills the buffer.
BajtyKomorki Komorka()
{
    const auto& s = link::stan.gSlowoEE;
    return {s[1], s[2], s[3], s[4]};
}

} // namespace

frmTypElch::frmTypElch(QWidget* rodzic) : QDialog(rodzic)
{
    setObjectName(kNazwaDialoguKanalu);
    setModal(true);
    auto* frame2 = core::NazwanaGrupa(QStringLiteral("Frame2"), this);
    auto* g2 = new QGridLayout(frame2);
    m_gazy = new QButtonGroup(this);
    const auto opcja = [&](int indeks, const QString& tekst, int r, int c) {
        auto* o = new QRadioButton(tekst, frame2);
        o->setObjectName(QStringLiteral("Option1(%1)").arg(indeks));
        m_gazy->addButton(o, indeks);
        g2->addWidget(o, r, c);
    };
    // Filled downwards in fours: i = 6 lands in row 2, column 1. The last gas, i = 8, takes row 0
    // of column 2, which leaves rows 1 and 2 there for the two options below.
    for (int i = 0; i < 9; ++i)
        opcja(i, QLatin1String(kGazy[i]), i % 4, i / 4);
    opcja(kOpcjaHF, QStringLiteral("HF"), 1, 2);
    opcja(kOpcjaWylaczony, core::kBrakWartosci, 2, 2);
    // idClicked comes from a user's click and not from setChecked, so code that selects a gas
    // itself must call UstalPolaKorekcji afterwards.
    connect(m_gazy, &QButtonGroup::idClicked, this, [this] { Option1_Click(); });

    const auto ramka = [this](const char* nazwa, const char* tytul) {
        return core::NazwanaGrupa(QLatin1String(nazwa), this, QLatin1String(tytul));
    };
    auto* frame7 = ramka("Frame7", "Unit");
    auto* g7 = new QHBoxLayout(frame7);
    for (int i = 0; i < 2; ++i) {
        // These two are in no button group; they exclude each other because radio buttons with the
        // same parent do so by default. Moving one to another parent would let both be checked.
        auto* o = new QRadioButton(i == 0 ? QStringLiteral("ppm") : QStringLiteral("%"), frame7);
        o->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        g7->addWidget(o);
    }
    auto* frame8 = ramka("Frame8", "DP");
    auto* g8 = new QHBoxLayout(frame8);
    m_combo1 = new QComboBox(frame8);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    QFont staly(QStringLiteral("Monospace"));
    // The hint makes Qt pick another fixed-width font where no family of that name is installed.
    staly.setStyleHint(QFont::TypeWriter);
    m_combo1->setFont(staly);
    g8->addWidget(m_combo1);

    const auto poleZEtykieta = [this](QGroupBox* g, const char* pole, const char* etykieta) {
        auto* l = new QHBoxLayout(g);
        l->addWidget(core::NazwanePole(QLatin1String(pole), g, 7, false));
        l->addWidget(new QLabel(QLatin1String(etykieta), g));
    };
    auto* frame5 = ramka("Frame5", "Range");
    poleZEtykieta(frame5, "Text4", "ppm");
    auto* frame3 = ramka("Frame3", "");
    poleZEtykieta(frame3, "Text1", "ppm");
    auto* frame1 = ramka("Frame1", "");
    poleZEtykieta(frame1, "Text2", "unit/1000 units");
    auto* frame4 = ramka("Frame4", "");
    poleZEtykieta(frame4, "Text3", "unit/1000 units");
    auto* frame6 = ramka("Frame6", "Correction for CO");
    poleZEtykieta(frame6, "Text5", "unit/1000 units");

    auto* ok = core::NazwanyPrzycisk(QStringLiteral("OKButton"), this);
    auto* anuluj = core::NazwanyPrzycisk(QStringLiteral("CancelButton"), this);
    // Keeps Enter in a text box from pressing Save or Close.
    ok->setAutoDefault(false);
    anuluj->setAutoDefault(false);
    // Save talks to the board and goes through link::Polecenie; Close sends nothing and is
    // connected directly.
    connect(ok, &QPushButton::clicked, this, link::Polecenie(ok, [this] { OKButton_Click(); }));
    connect(anuluj, &QPushButton::clicked, this, &frmTypElch::CancelButton_Click);

    auto* lewa = new QVBoxLayout;
    lewa->addWidget(frame2);
    lewa->addWidget(frame7);
    lewa->addWidget(frame8);
    lewa->addWidget(frame5);
    auto* prawa = new QVBoxLayout;
    for (QGroupBox* g : {frame3, frame1, frame4, frame6})
        prawa->addWidget(g);
    prawa->addStretch();
    auto* kolumny = new QHBoxLayout;
    kolumny->addLayout(lewa);
    kolumny->addLayout(prawa);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(ok);
    przyciski->addWidget(anuluj);
    auto* calosc = new QVBoxLayout(this);
    calosc->addLayout(kolumny);
    calosc->addLayout(przyciski);
}

QWidget* UtworzFrmTypElch(QWidget* rodzic)
{
    auto* d = new frmTypElch(rodzic);
    d->Form_Load();
    return d;
}

// Leaves the values empty. It has to run before a Przygotuj method, since a DP code can only be
// selected once the list has its items.
void frmTypElch::Form_Load()
{
    UstawTekstyJezyka();
    m_combo1->clear();
    m_combo1->addItems(PozycjeDP());
}

void frmTypElch::UstawTekstyJezyka()
{
    // lang-keys: frmTEL_001 frmTEL_001DRX
    setWindowTitle(core::Tekst(KluczTytuluKanalu(link::stan.gTypUrzadzenia)));
    core::UstawTekstKontrolki(this, QStringLiteral("Frame2"), core::Tekst("frmTEL_002"));
    core::UstawTekstKontrolki(this, QStringLiteral("Frame3"), core::Tekst("frmTEL_003"));
    core::UstawTekstKontrolki(this, QStringLiteral("Frame1"), core::Tekst("frmTEL_004"));
    core::UstawTekstKontrolki(this, QStringLiteral("Frame4"), core::Tekst("frmTEL_005"));
    core::UstawTekstKontrolki(this, QStringLiteral("OKButton"), core::Tekst("Txt_Save"));
    core::UstawTekstKontrolki(this, QStringLiteral("CancelButton"), core::Tekst("Txt_Close"));
}

// A Tag that is empty or not a number gives channel 0.
int frmTypElch::Kanal() const { return Tag.trimmed().toInt(); }

QRadioButton* frmTypElch::Opcja(int indeks) const
{
    return qobject_cast<QRadioButton*>(m_gazy->button(indeks));
}

void frmTypElch::WybierzGaz(int indeks)
{
    if (QRadioButton* o = Opcja(indeks)) {
        o->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all are cleared. WybranyGaz then returns -1.
    m_gazy->setExclusive(false);
    for (QAbstractButton* b : m_gazy->buttons())
        b->setChecked(false);
    m_gazy->setExclusive(true);
}

int frmTypElch::WybranyGaz() const { return m_gazy->checkedId(); }

void frmTypElch::UstawJednostke(quint8 kod)
{
    // Any code other than 0 selects "%"; 0 selects "ppm".
    if (auto* o = findChild<QRadioButton*>(kod != 0 ? QStringLiteral("Option2(1)") : QStringLiteral("Option2(0)")))
        o->setChecked(true);
}

void frmTypElch::UstawDP(quint8 kod)
{
    m_combo1->setCurrentIndex(IndeksDP(kod));
}

// Reads the channel cell by cell, putting values into the controls and mostly into `stan` as well.
// It returns false at the first failed exchange; what was read before that stays in place and the
// later fields keep their old values.
bool frmTypElch::CzytajNastawySensElch()
{
    const int ch = Kanal();
    auto& s = stan;
    const link::PrzypietyAdres przypiety;
    // 1.
    link::CzytajEE(KomorkaPola(ch, PolaBloku::Typ));
    // Asked after each read and before its bytes are used: after a failure, Komorka() could return
    // what an earlier read left in the buffer.
    if (!link::OstatniaWymianaUdana())
        return false;
    const BajtyKomorki typ = Komorka();
    // A gas code without an option gives a negative number; the gas selected before the read then
    // stays.
    if (const int opcja = OpcjaGazuOdczytu(typ[0]); opcja >= 0)
        WybierzGaz(opcja);
    // Elements 2 and 3 of the cell are the unit and DP codes. They are stored as read, even when
    // the DP list has no item for the code.
    UstawJednostke(typ[2]);
    UstawDP(typ[3]); // a code without an item selects none
    s.gJednostkaKanalu[K(ch)] = typ[2];
    s.gDPKanalu[K(ch)] = typ[3];
    // 2.
    link::CzytajEE(KomorkaPola(ch, PolaBloku::Zakres));
    if (!link::OstatniaWymianaUdana())
        return false;
    s.gZakresKanalu[K(ch)] = DekodujPole(PolaBloku::Zakres, Komorka());
    core::UstawTekstKontrolki(this, QStringLiteral("Text4"),
                              core::FormatujZGrupami(static_cast<qint64>(s.gZakresKanalu[K(ch)]), 2));
    // 3, 4.
    const auto toks = KomorkiKanaluToks(RodzajPlyty::Elektrochemiczna, ch);
    // A channel without such cells skips both reads, and the method still returns true.
    if (toks) {
        link::CzytajEE(toks->zeroShift.komorka);
        if (!link::OstatniaWymianaUdana())
            return false;
        s.gZeroShiftKanalu[K(ch)] = DekodujToks(toks->zeroShift, Komorka());
        core::UstawTekstKontrolki(this, QStringLiteral("Text1"), QString::number(s.gZeroShiftKanalu[K(ch)]));
        link::CzytajEE(toks->co->komorka);
        if (!link::OstatniaWymianaUdana())
            return false;
        // The CO correction goes to its box alone; gKorekcjaCOTox is not changed here, unlike the
        // zero shift above.
        core::UstawTekstKontrolki(this, QStringLiteral("Text5"), QString::number(DekodujToks(*toks->co, Komorka())));
    }
    // 5.
    UstalPolaKorekcji();
    // The correction boxes were set only now because the read may have selected a different gas.
    return true;
}

void frmTypElch::UstalPolaKorekcji()
{
    // Each correction box is off for its own gas: with NO chosen (1), Text3 is off while Text2 and
    // Text5 are on. With no gas chosen the value is -1 and all three are on.
    const int gaz = WybranyGaz();
    const auto wlacz = [this](const char* pole, bool w) {
        if (auto* p = findChild<QLineEdit*>(QLatin1String(pole)))
            p->setEnabled(w);
    };
    wlacz("Text2", gaz != 3); // SO2
    wlacz("Text3", gaz != 1); // NO
    wlacz("Text5", gaz != 0); // CO
}

void frmTypElch::Option1_Click() { UstalPolaKorekcji(); }

void frmTypElch::PrzygotujDlaElch(int kanal)
{
    // Set before the read, because CzytajNastawySensElch takes its channel from Tag through
    // Kanal().
    Tag = QString::number(kanal);
    const auto& s = stan;
    WybierzGaz(OpcjaGazuOtwarcia(s.gTypGazu[K(kanal)]));
    // The result is not used: after a failed read the dialog is still filled from `stan`, with new
    // values for the cells that were read and earlier ones for the rest.
    CzytajNastawySensElch();
    setWindowTitle(windowTitle() + QStringLiteral(", Channel #") + QString::number(kanal));
    core::UstawTekstKontrolki(this, QStringLiteral("Text1"), QString::number(s.gZeroShiftKanalu[K(kanal)]));
    core::UstawTekstKontrolki(this, QStringLiteral("Text2"), QString::number(s.gKorekcjaSO2Tox[K(kanal)]));
    core::UstawTekstKontrolki(this, QStringLiteral("Text3"), QString::number(s.gKorekcjaNOTox[K(kanal)]));
    // Replaces the grouped number that the read put into this box with a plain one.
    core::UstawTekstKontrolki(this, QStringLiteral("Text4"), QString::number(s.gZakresKanalu[K(kanal)]));
    UstawJednostke(s.gJednostkaKanalu[K(kanal)]);
    UstawDP(s.gDPKanalu[K(kanal)]);
    // Overrides what the read set through UstalPolaKorekcji. The boxes start disabled, and the
    // first click on a gas applies the usual rule to them.
    for (const char* pole : {"Text2", "Text3", "Text5"})
        if (auto* p = findChild<QLineEdit*>(QLatin1String(pole)))
            p->setEnabled(false);
}

// Sends nothing to the board, so `stan` must already hold this channel's values when the opener
// calls it.
void frmTypElch::PrzygotujDlaMulti(int kanal)
{
    Tag = QString::number(kanal);
    const auto& s = stan;
    WybierzGaz(OpcjaGazuOtwarcia(s.gTypGazu[K(kanal)]));
    setWindowTitle(windowTitle() + QStringLiteral(", Channel #") + QString::number(kanal));
    core::UstawTekstKontrolki(this, QStringLiteral("Text1"), QString::number(s.gZeroShiftKanalu[K(kanal)]));
    core::UstawTekstKontrolki(this, QStringLiteral("Text2"), QString::number(s.gKorekcjaSO2Tox[K(kanal)]));
    core::UstawTekstKontrolki(this, QStringLiteral("Text3"), QString::number(s.gKorekcjaNOTox[K(kanal)]));
    core::UstawTekstKontrolki(this, QStringLiteral("Text5"), QString::number(s.gKorekcjaCOTox[K(kanal)]));
    core::UstawTekstKontrolki(this, QStringLiteral("Text4"), QString::number(s.gZakresKanalu[K(kanal)]));
    UstawJednostke(s.gJednostkaKanalu[K(kanal)]);
    const quint8 dp = s.gDPKanalu[K(kanal)];
    // Code 255 is item 0 and codes 0 to 3 are items 1 to 4, so 2 selects item 3. A code outside
    // these, such as 7, falls back to item 1, where UstawDP would select none.
    m_combo1->setCurrentIndex(dp == 255 ? 0 : (dp <= 3 ? dp + 1 : 1));
    UstalPolaKorekcji();
}

// Called after a failed save too: frmSensMulti then shows what `stan` holds at that moment. For
// another opener only this dialog's CO box is rewritten, and only after a full success.
void frmTypElch::WpiszDoOpenera(bool zapisany)
{
    const int ch = Kanal();
    const QString opener = core::stan.gNazwaFormyWywolujacej;
    const auto& s = stan;
    if (opener == QLatin1String("frmSensMulti")) {
        if (QWidget* f = core::OknoONazwie(opener)) {
            core::UstawTekstKontrolki(f, QStringLiteral("Text4(%1)").arg(ch), QString::number(s.gZeroShiftKanalu[K(ch)]));
            core::UstawTekstKontrolki(f, QStringLiteral("Text5(%1)").arg(ch), QString::number(s.gKorekcjaSO2Tox[K(ch)]));
            core::UstawTekstKontrolki(f, QStringLiteral("Text6(%1)").arg(ch), QString::number(s.gKorekcjaNOTox[K(ch)]));
            // The CO corrections share the Text6 names with NO, six places lower: channel 7 has
            // its NO value in Text6(7) and its CO value in Text6(1).
            core::UstawTekstKontrolki(f, QStringLiteral("Text6(%1)").arg(ch - 6), QString::number(s.gKorekcjaCOTox[K(ch)]));
        }
    } else if (zapisany) {
        core::UstawTekstKontrolki(this, QStringLiteral("Text5"), QString::number(s.gKorekcjaCOTox[K(ch)]));
    }
}

void frmTypElch::OKButton_Click()
{
    // Events still arrive while the write waits for the board, so a second click could otherwise
    // start another save inside the first.
    if (m_zapis)
        return;
    const int ch = Kanal();
    // The opener's name decides the kind of board, and with it the cells that the channel must
    // have below.
    const bool multi = core::stan.gNazwaFormyWywolujacej == QLatin1String("frmSensMulti");
    // Every box is checked before the first byte goes to the board.
    WpisKanalu wpis;
    wpis.zeroShift = core::TekstKontrolki(this, QStringLiteral("Text1")).value_or(QString());
    wpis.so2 = core::TekstKontrolki(this, QStringLiteral("Text2")).value_or(QString());
    wpis.no = core::TekstKontrolki(this, QStringLiteral("Text3")).value_or(QString());
    wpis.zakres = core::TekstKontrolki(this, QStringLiteral("Text4")).value_or(QString());
    wpis.co = core::TekstKontrolki(this, QStringLiteral("Text5")).value_or(QString());
    wpis.indeksDP = m_combo1->currentIndex();
    const auto sprawdzone = SprawdzWpisKanalu(wpis);
    // The check yields either an error or the converted values. On an error the dialog stays open
    // with the entries as typed, and the second key adds a line only when there is one.
    if (const auto* blad = std::get_if<BladWpisu>(&sprawdzone)) {
        // lang-keys: TxtMsg_075 TxtMsg_076 TxtMsg_077 TxtMsg_078 TxtMsg_079 frmTEL_008
        QString tekst = core::Tekst(blad->klucz1);
        if (!blad->klucz2.isEmpty())
            tekst += QLatin1Char('\n') + core::Tekst(blad->klucz2);
        MsgBox(tekst, Przyciski::OK, Ikona::Brak);
        return;
    }
    // Tests the real channel number. K() would bend a wrong one onto an existing channel, whose
    // values would then be mixed with this save.
    if (ch < 0 || ch >= kLiczbaKanalowPlyty || !KomorkiKanaluToks(multi ? RodzajPlyty::Wielosensorowa
                                                                              : RodzajPlyty::Elektrochemiczna,
                                                                        ch))
        return;

    ZapisKanalu zapis;
    zapis.kanal = ch;
    zapis.multi = multi;
    zapis.wartosci = std::get<WartosciKanalu>(sprawdzone);
    const auto* procent = findChild<QRadioButton*>(QStringLiteral("Option2(1)"));
    zapis.jednostka = procent && procent->isChecked() ? 1 : 0;
    // Without a chosen gas `zapis.gaz` stays empty, and the gas names in the board windows are
    // left alone further down.
    if (const int gaz = WybranyGaz(); gaz >= 0)
        zapis.gaz = KodGazuOpcji(gaz);

    const QPointer<frmTypElch> okno(this);
    m_zapis = true;
    WynikZapisuKanalu wynik;
    {
        // Lives for the write alone and is gone before the message boxes open.
        const link::PrzypietyAdres przypiety;
        wynik = ZapiszNastawyKanalu(zapis);
    }
    // If the dialog was deleted during the write, nothing of it may be used, not even to report
    // the result.
    if (!okno)
        return;
    m_zapis = false;
    WpiszDoOpenera(!wynik.blad);
    // The gas name in the board windows follows the copy, written or not.
    if (zapis.gaz && (wynik.gazZapisany || wynik.blad == PoleKanalu::Gaz))
        for (const char* nazwa : {"frmSensElch", "frmSensMulti"})
            if (QWidget* f = core::OknoONazwie(QLatin1String(nazwa)))
                core::UstawTekstKontrolki(f, QStringLiteral("Text1(%1)").arg(ch), core::NazwaBloku(stan.gTypGazu[K(ch)]));
    // Names the field that failed and adds the link's errors. The dialog stays open with its
    // entries, so the save can be repeated.
    if (wynik.blad) {
        QString tekst = core::Tekst("TxtMsg_074") + OpisPolaKanalu(*wynik.blad);
        link::DodajBledyLacza(tekst, wynik.bledy);
        MsgBox(tekst, Przyciski::OK, Ikona::Krytyczna, core::Tekst("TxtMsg_081"));
        return;
    }
    // The message appears only when a gas was written; any other successful save closes the dialog
    // without one.
    if (wynik.gazZapisany)
        MsgBox(core::Tekst("TxtMsg_080"), Przyciski::OK, multi ? Ikona::Informacja : Ikona::Brak,
               core::Tekst("TxtMsg_081"));
    accept();
}

void frmTypElch::CancelButton_Click() { reject(); }

void frmTypElch::reject()
{
    // Esc and the title bar's close button end up here too, so the dialog cannot be dismissed by
    // them while a save is under way.
    if (m_zapis)
        return;
    QDialog::reject();
}

} // namespace vx::boards
