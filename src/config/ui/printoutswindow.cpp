/*
 * Shows one of the analyzer's printout layouts as a scrollable preview and edits the set that
 * holds them. Form_Load reads the set into m_zestaw, which is the single source for the display:
 * handlers change it, then WypelnijStrone redraws the preview and lines up the lists, options and
 * text boxes with it. The current layout and selected line together address the code being edited,
 * so both must be set before a refill. Widgets write back to the set only on signals raised by the
 * user, so a refill cannot change what it shows. Nothing reaches the analyzer until
 * OKButton_Click.
 */
#include "config/ui/printoutswindow.h"
#include "core/ui/namedcontrols.h"

#include "config/quantities.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/filedialogs.h"
#include "core/ui/widgetutils.h"
#include "link/cyclicreading.h"
#include "link/state.h"
#include "link/transport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vx::config {

namespace {

const QString kNazwaOkna = QStringLiteral("frmPrintOuts");
const QString kFiltr = QStringLiteral("(*.bin)");

// Preview geometry in twips.
constexpr int kOdstepLinii = 240;
// Four header rows of 240 twips starting at 360 end at 360 + 4 * 240 = 1320, exactly where the
// first print line begins. Changing one of these values means changing the others.
constexpr int kPierwszyNaglowek = 360;
constexpr int kPierwszaLinia = 1320;
constexpr int kSzerokoscLinii = 3000;
constexpr int kLewyLinii = 420;            // room for the line numbers
constexpr int kSzerokoscNumeru = 360;
// 420 + 3000 + 120 = 3540 twips, 120 wider than the view. With 40 lines the height is 1320 + 9600
// + 240 = 11160. Both scroll ranges in Form_Load are derived from these sizes.
constexpr int kSzerokoscPlotna = kLewyLinii + kSzerokoscLinii + 120;
constexpr int kWysokoscPlotna = kPierwszaLinia + kLiniiWydruku * kOdstepLinii + kOdstepLinii;
constexpr int kSzerokoscWidoku = 3420;     // inner size of the viewport
constexpr int kWysokoscWidoku = 6000;
constexpr int kKrokPaska = 120;            // one bar unit: half a line
constexpr int kLinieZNumerem[] = {1, 5, 10, 15, 20, 25, 30, 35, 40};

const QColor kKolorZaznaczenia(207, 207, 207);
const QColor kKolorBezLinii(160, 128, 160);

// The preview's fixed-pitch font, no taller than `wysokosc` pixels: the lines
// stand 240 twips apart whatever the font found on this system.
QFont CzcionkaStalej(int wysokosc = 0)
{
    QFont f(QStringLiteral("Courier New"));
    // The hint makes Qt choose another typewriter face where Courier New is not installed, so the
    // columns of the print lines still align.
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(12);
    // Without an argument the loop is skipped and the font stays at 12 pixels. With a height it
    // shrinks pixel by pixel but stops at 6, even if the text would still be taller than the row.
    while (wysokosc > 0 && f.pixelSize() > 6 && QFontMetrics(f).height() > wysokosc)
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

} // namespace

frmPrintOuts::frmPrintOuts(QWidget* rodzic) : QWidget(rodzic)
{
    setObjectName(kNazwaOkna);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The widgets must exist before Form_Load, which writes into them. The set is therefore read
    // during construction, before the window is first shown.
    zbuduj();
    Form_Load();
}

QWidget* frmPrintOuts::zbudujPodglad()
{
    auto* ramka = new QWidget;
    auto* siatka = new QGridLayout(ramka);
    siatka->setSpacing(0);
    siatka->setContentsMargins(0, 0, 0, 0);
    // The viewport clips the canvas; its own bars stay hidden, the window's
    // two bars move the canvas.
    VPicture = core::Nazwany(new QScrollArea, QStringLiteral("VPicture"));
    VPicture->setFrameShape(QFrame::Box);
    VPicture->setLineWidth(1);
    VPicture->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VPicture->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VPicture->setBackgroundRole(QPalette::Base);
    QPalette tlo = VPicture->palette();
    tlo.setColor(QPalette::Base, Qt::white);
    VPicture->setPalette(tlo);
    const int ramkaPx = VPicture->frameWidth();
    // The frame is drawn inside the widget's size, so its width is added on both sides to keep the
    // inner view at exactly 3420 by 6000 twips.
    VPicture->setFixedSize(core::Twipy(this, kSzerokoscWidoku) + 2 * ramkaPx, core::Twipy(this, kWysokoscWidoku) + 2 * ramkaPx);
    VPicture1 = core::Nazwany(new QWidget, QStringLiteral("VPicture1"));
    VPicture1->setFixedSize(core::Twipy(this, kSzerokoscPlotna), core::Twipy(this, kWysokoscPlotna));
    VPicture->setWidget(VPicture1);

    // The font is fitted to one row here, while the lists and text boxes use the unfitted 12 pixel
    // size.
    const QFont stala = CzcionkaStalej(core::Twipy(this, kOdstepLinii));
    auto linia = [&](const QString& nazwa, int gora) {
        auto* l = core::Nazwany(new QLabel(VPicture1), nazwa);
        l->setFont(stala);
        l->setGeometry(core::Twipy(this, kLewyLinii), core::Twipy(this, gora), core::Twipy(this, kSzerokoscLinii),
                       core::Twipy(this, kOdstepLinii));
        // User texts appear in these labels. Plain text keeps characters such as < from being
        // taken as markup.
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    const char* naglowki[] = {"Label3(0)", "Label9", "Label10", "Label43"};
    for (int k = 0; k < 4; ++k)
        Naglowki[k] = linia(QString::fromLatin1(naglowki[k]), kPierwszyNaglowek + k * kOdstepLinii);
    Naglowki[1]->setText(QStringLiteral("        K a v r a"));
    Naglowki[2]->setText(QStringLiteral("    Vexlor #00000000"));
    Naglowki[3]->setText(QStringLiteral("========================"));
    for (int i = 0; i < kLiniiWydruku; ++i) {
        Label2[i] = linia(core::NazwaElementu("Label2", i), kPierwszaLinia + i * kOdstepLinii);
        // Without tracking, a label reports mouse moves only while a button is held, and the hover
        // frame would not follow the pointer. The events are handled in eventFilter.
        Label2[i]->setMouseTracking(true);
        Label2[i]->installEventFilter(this);
    }
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    arial.setPixelSize(11);
    while (arial.pixelSize() > 6 && QFontMetrics(arial).height() > core::Twipy(this, kOdstepLinii))
        arial.setPixelSize(arial.pixelSize() - 1);
    for (int n : kLinieZNumerem) {
        // The list's current size serves as the index, so the nine preview numbers become elements
        // 0 to 8 of Label1.
        auto* l = core::Nazwany(new QLabel(QString::number(n), VPicture1), core::NazwaElementu("Label1", int(Label1.size())));
        l->setFont(arial);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Number n stands beside line index n - 1: for 5 the top is 1320 + 4 * 240 = 2280 twips.
        // The column is 360 wide and the lines start at 420, which leaves a gap of 60.
        l->setGeometry(0, core::Twipy(this, kPierwszaLinia + (n - 1) * kOdstepLinii), core::Twipy(this, kSzerokoscNumeru),
                       core::Twipy(this, kOdstepLinii));
        Label1.append(l);
    }

    vscScroll = core::Nazwany(new QScrollBar(Qt::Vertical), QStringLiteral("vscScroll"));
    hscScroll = core::Nazwany(new QScrollBar(Qt::Horizontal), QStringLiteral("hscScroll"));
    // One unit is 120 twips, so a single step moves half a line and a page of 10 moves 1200 twips,
    // five lines. Form_KeyDown takes its steps from these same settings.
    vscScroll->setSingleStep(1);
    vscScroll->setPageStep(10);
    hscScroll->setSingleStep(1);
    hscScroll->setPageStep(2);
    connect(vscScroll, &QScrollBar::valueChanged, this, &frmPrintOuts::vscScroll_Change);
    connect(hscScroll, &QScrollBar::valueChanged, this, &frmPrintOuts::hscScroll_Change);
    siatka->addWidget(VPicture, 0, 0);
    siatka->addWidget(vscScroll, 0, 1, Qt::AlignTop);
    siatka->addWidget(hscScroll, 1, 0);
    return ramka;
}

void frmPrintOuts::zbuduj()
{
    auto* glowny = new QVBoxLayout(this);
    // The layout keeps the window at its size hint, so it follows longer texts after a language
    // change but cannot be resized by hand.
    glowny->setSizeConstraint(QLayout::SetFixedSize); // a fixed frame
    MultiPage1 = core::Nazwany(new QTabBar, QStringLiteral("MultiPage1"));
    // The tabs are added before currentChanged is connected at the end of this method. The first
    // tab added raises that signal, and MultiPage1_Click would then use widgets not yet created.
    for (int n = 1; n <= kLiczbaWydrukow; ++n)
        MultiPage1->addTab(QString::number(n));
    glowny->addWidget(MultiPage1);

    auto* srodek = new QHBoxLayout;
    glowny->addLayout(srodek);

    auto* lewa = new QVBoxLayout;
    Label11 = core::Nazwany(new QLabel, QStringLiteral("Label11"));
    lewa->addWidget(Label11);
    lewa->addWidget(zbudujPodglad());
    lewa->addStretch(1);
    srodek->addLayout(lewa);

    auto* prawa = new QVBoxLayout;
    srodek->addLayout(prawa, 1);
    Frame2 = core::Nazwany(new QGroupBox, QStringLiteral("Frame2"));
    auto* f2 = new QHBoxLayout(Frame2);
    Label3_1 = core::Nazwany(new QLabel, QStringLiteral("Label3(1)"));
    Label4 = core::Nazwany(new QLabel, QStringLiteral("Label4"));
    TxtNrLinii = core::Nazwany(new QLineEdit, QStringLiteral("TxtNrLinii"));
    TxtKodLinii = core::Nazwany(new QLineEdit, QStringLiteral("TxtKodLinii"));
    for (QLineEdit* p : {TxtNrLinii, TxtKodLinii}) {
        p->setReadOnly(true);
        p->setMaximumWidth(60);
    }
    f2->addWidget(Label3_1);
    f2->addWidget(TxtNrLinii);
    f2->addWidget(Label4);
    f2->addWidget(TxtKodLinii);
    f2->addStretch(1);
    prawa->addWidget(Frame2);

    const QFont stala = CzcionkaStalej();
    auto* listy = new QGridLayout;
    const char* tytuly[] = {"Label5", "Label6", "Label7", "Label8"};
    for (int k = 0; k < kLiczbaListKodow; ++k) {
        TytulyList[k] = core::Nazwany(new QLabel, QString::fromLatin1(tytuly[k]));
        Option1[k] = core::Nazwany(new QRadioButton, core::NazwaElementu("Option1", k));
        cboPrintLine[k] = core::Nazwany(new QComboBox, core::NazwaElementu("cboPrintLine", k));
        cboPrintLine[k]->setFont(stala);
        cboPrintLine[k]->setMinimumContentsLength(24);
        cboPrintLine[k]->setMaxVisibleItems(16);
        // Each list takes two grid rows, title above and list below, with its radio button beside
        // the list. The two options without a list follow in the rows after them.
        listy->addWidget(TytulyList[k], 2 * k, 1);
        listy->addWidget(Option1[k], 2 * k + 1, 0);
        listy->addWidget(cboPrintLine[k], 2 * k + 1, 1);
        // Only the user's choice stores a code; bringing the list into line does not.
        connect(cboPrintLine[k], &QComboBox::activated, this, [this, k] { cboPrintLine_Click(k); });
    }
    for (int k = 4; k < 6; ++k) {
        Option1[k] = core::Nazwany(new QRadioButton, core::NazwaElementu("Option1", k));
        listy->addWidget(Option1[k], 2 * kLiczbaListKodow + k - 4, 0, 1, 2);
    }
    for (QRadioButton* o : Option1) {
        // All six buttons end up with the window as parent, which makes them one exclusive group.
        // The clicked signal is not raised by setChecked, so UstawOknaWgLabel2 can move the mark
        // without storing a code.
        connect(o, &QRadioButton::clicked, this, &frmPrintOuts::Option1_Click);
        o->installEventFilter(this);
    }
    prawa->addLayout(listy);

    auto* linie = new QHBoxLayout;
    Command1 = core::Nazwany(new QPushButton, QStringLiteral("Command1"));
    Command2 = core::Nazwany(new QPushButton, QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, &frmPrintOuts::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmPrintOuts::Command2_Click);
    linie->addWidget(Command1);
    linie->addWidget(Command2);
    linie->addStretch(1);
    prawa->addLayout(linie);

    Frame1 = core::Nazwany(new QGroupBox, QStringLiteral("Frame1"));
    Frame1->setMouseTracking(true);
    Frame1->installEventFilter(this);
    auto* f1 = new QGridLayout(Frame1);
    for (int k = 0; k < kTekstowWAnalizatorze; ++k) {
        // These row numbers share the name Label1 with the preview's numbers, so their index
        // continues after those nine: text 0 gets element 9.
        auto* numer = core::Nazwany(new QLabel(QString::number(k)), core::NazwaElementu("Label1", int(std::size(kLinieZNumerem)) + k));
        Label1.append(numer);
        Text1[k] = core::Nazwany(new QLineEdit, core::NazwaElementu("Text1", k));
        Text1[k]->setMaxLength(kDlugoscTekstu);
        Text1[k]->setFont(stala);
        Text1[k]->setMouseTracking(true);
        Text1[k]->installEventFilter(this);
        f1->addWidget(numer, k, 0);
        f1->addWidget(Text1[k], k, 1);
        // textEdited is raised by typing and not by setText, so filling the box from the set does
        // not write back into it.
        connect(Text1[k], &QLineEdit::textEdited, this, [this, k] { Text1_Change(k); });
    }
    Label12 = core::Nazwany(new QLabel, QStringLiteral("Label12"));
    txtOperator = core::Nazwany(new QLineEdit, QStringLiteral("txtOperator"));
    txtOperator->setMaxLength(kDlugoscOperatora);
    txtOperator->setFont(stala);
    // Room for every character of a text.
    const int szerokosc = QFontMetrics(stala).horizontalAdvance(QString(kDlugoscTekstu + 2, QLatin1Char('M'))) + 12;
    for (QLineEdit* p : Text1)
        p->setMinimumWidth(szerokosc);
    txtOperator->setMinimumWidth(szerokosc);
    connect(txtOperator, &QLineEdit::textEdited, this, &frmPrintOuts::txtOperator_Change);
    f1->addWidget(Label12, kTekstowWAnalizatorze, 0);
    f1->addWidget(txtOperator, kTekstowWAnalizatorze, 1);
    prawa->addWidget(Frame1);
    prawa->addStretch(1);

    auto* polecenia = new QHBoxLayout;
    glowny->addLayout(polecenia);
    // Makes a button of the bottom row, wires it to its handler and installs the event filter,
    // through which the arrow and page keys scroll the preview even when the button has the focus.
    auto przycisk = [&](const char* nazwa, void (frmPrintOuts::*obsluga)()) {
        auto* p = core::Nazwany(new QPushButton, QString::fromLatin1(nazwa));
        // The send waits for any exchange under way; the others send nothing.
        if (obsluga == &frmPrintOuts::OKButton_Click)
            connect(p, &QPushButton::clicked, this, link::Polecenie(p, [this] { OKButton_Click(); }));
        else
            connect(p, &QPushButton::clicked, this, obsluga);
        p->installEventFilter(this);
        polecenia->addWidget(p);
        return p;
    };
    OKButton = przycisk("OKButton", &frmPrintOuts::OKButton_Click);
    cmdToFile = przycisk("cmdToFile", &frmPrintOuts::cmdToFile_Click);
    cmdFromFile = przycisk("cmdFromFile", &frmPrintOuts::cmdFromFile_Click);
    cmdDefault = przycisk("cmdDefault", &frmPrintOuts::cmdDefault_Click);
    polecenia->addStretch(1);
    CancelButton = przycisk("CancelButton", &frmPrintOuts::CancelButton_Click);
    Command1->installEventFilter(this);
    Command2->installEventFilter(this);

    connect(MultiPage1, &QTabBar::currentChanged, this, [this] { MultiPage1_Click(); });
    setMouseTracking(true);
}

void frmPrintOuts::Form_Load()
{
    {
        // The count is held only for this block. While it is above zero, closeEvent refuses to
        // close the window.
        core::LicznikPracy praca(this, m_praca, {});
        CzytajWydrukiOkna(m_zestaw);
    }
    // The lists are built once, with the naming option of now.
    m_ppmr = link::stan.gPpmrZamiastRel != 0;
    // The naming option must be stored in m_ppmr first. The preview lines use the same stored
    // value, so lists and preview name a code alike even if the global option changes while the
    // window is open.
    for (int k = 0; k < kLiczbaListKodow; ++k)
        WypelnijComboPrintLine(k);

    vscScroll->setFixedHeight(VPicture->height() - core::Twipy(this, 40));
    // (3540 - 3420) / 120 + 1 gives 2 units. One unit already reaches the right edge; the view's
    // own hidden bar stops any further move.
    hscScroll->setRange(0, qRound(double(kSzerokoscPlotna - kSzerokoscWidoku) / kKrokPaska + 1));
    // (11160 - 6000 - 150) / 120 + 1 = 42.75 rounds to 43, and 43 * 120 = 5160 twips is exactly
    // the part of the canvas that does not fit in the view.
    vscScroll->setRange(0, qRound(double(kWysokoscPlotna - kWysokoscWidoku - 150) / kKrokPaska + 1));
    vscScroll->setValue(0);
    hscScroll->setValue(0);
    for (QLabel* l : Label2)
        l->setAutoFillBackground(false);

    m_aktualnyWydruk = 0;
    m_wybranaLinia = 0;
    {
        // On a repeated load the tab may stand elsewhere. The blocker keeps the change from
        // refilling the page here, as WypelnijStrone does it once below.
        const QSignalBlocker cisza(MultiPage1);
        MultiPage1->setCurrentIndex(0);
    }
    WypelnijStrone();
    UstawTekstyJezyka();
}

void frmPrintOuts::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmPrin_001"));
    Frame1->setTitle(core::Tekst("frmPrin_002"));
    Label12->setText(core::Tekst("frmPrin_003"));
    Label11->setText(core::Tekst("frmPrin_004"));
    // The & before the number makes it the tab's shortcut, so Alt+1 opens the first layout.
    for (int k = 1; k <= kLiczbaWydrukow; ++k)
        MultiPage1->setTabText(k - 1, core::Tekst("frmPrin_005") + QStringLiteral(" &") + QString::number(k));
    Label3_1->setText(core::Tekst("frmPrin_006"));
    Label4->setText(core::Tekst("frmPrin_007"));
    TytulyList[0]->setText(core::Tekst("frmPrin_008"));
    TytulyList[1]->setText(core::Tekst("frmPrin_009"));
    TytulyList[2]->setText(core::Tekst("frmPrin_010"));
    TytulyList[3]->setText(core::Tekst("frmPrin_011"));
    Option1[4]->setText(core::Tekst("frmPrin_012"));
    Option1[5]->setText(core::Tekst("frmPrin_013"));
    Command2->setText(core::Tekst("frmPrin_014"));
    Command1->setText(core::Tekst("frmPrin_015"));
    OKButton->setText(core::Tekst("frmPrin_016"));
    cmdFromFile->setText(core::Tekst("frmPrin_017"));
    cmdToFile->setText(core::Tekst("Txt_Save"));
    cmdDefault->setText(core::Tekst("Txt_Default"));
    CancelButton->setText(core::Tekst("Txt_Close"));
}

void frmPrintOuts::WypelnijComboPrintLine(int lista)
{
    QComboBox* c = cboPrintLine[lista];
    const QSignalBlocker cisza(c);
    c->clear();
    c->addItems(PozycjeListyKodow(lista, m_ppmr));
    // No entry is chosen after a rebuild. The right one is set by UstawOknaWgLabel2, so a refill
    // has to follow.
    c->setCurrentIndex(-1);
}

void frmPrintOuts::ustawTekst(QLineEdit* pole, const QString& tekst)
{
    // The same text again would only move the cursor.
    if (pole->text() != tekst) {
        pole->setText(tekst);
        pole->setCursorPosition(0);
    }
}

// Redraws the preview and texts from the set but leaves the lists, options and focus alone.
// Option1_Click relies on this to keep the focus on the button just pressed.
void frmPrintOuts::WypelnijStrone_bezCombo()
{
    const int p = m_aktualnyWydruk;
    Naglowki[0]->setText(NaglowekWydruku(p));
    for (int i = 0; i < kLiniiWydruku; ++i) {
        const quint8 kod = m_zestaw.Wydruki[p][i];
        QLabel* l = Label2[i];
        l->setText(LiniaWydrukuWgKodu(kod, m_zestaw.TekstyUzytkownika, m_ppmr));
        QPalette paleta = l->palette();
        // A line whose code is kKodBezLinii gets its own colour and italics, which sets it apart
        // from a line with a normal code. Both are reset on each fill because the labels are
        // reused for all layouts.
        paleta.setColor(QPalette::WindowText, kod == kKodBezLinii ? kKolorBezLinii : QColor(Qt::black));
        // This background is painted only on the label for which zaznaczLinie turned on auto fill,
        // so it can be set on every line.
        paleta.setColor(QPalette::Window, kKolorZaznaczenia);
        l->setPalette(paleta);
        QFont f = l->font();
        f.setItalic(kod == kKodBezLinii);
        l->setFont(f);
    }
    for (int k = 0; k < kTekstowWAnalizatorze; ++k)
        ustawTekst(Text1[k], m_zestaw.TekstyUzytkownika[k]);
    ustawTekst(txtOperator, m_zestaw.NazwaOperatora);
}

void frmPrintOuts::WypelnijStrone()
{
    WypelnijStrone_bezCombo();
    UstawOknaWgLabel2(m_wybranaLinia);
}

// Brings the code boxes, lists, options and focus into line with the code stored at this line. An
// index outside the layout leaves everything as it was.
void frmPrintOuts::UstawOknaWgLabel2(int linia)
{
    if (linia < 0 || linia >= kLiniiWydruku)
        return;
    // Lines count from 0 in the set and from 1 on the screen.
    TxtNrLinii->setText(QString::number(linia + 1));
    const quint8 kod = m_zestaw.Wydruki[m_aktualnyWydruk][linia];
    TxtKodLinii->setText(QString::number(kod));
    // Only shown: no code is stored here, whatever the line holds.
    if (const std::optional<PozycjaNaLiscie> p = ListaKodu(kod)) {
        // Checking this option unchecks the other five. Then the list beside it takes the entry
        // and the other lists are emptied, so just one source is shown for the code.
        Option1[p->lista]->setChecked(true);
        {
            const QSignalBlocker cisza(cboPrintLine[p->lista]);
            cboPrintLine[p->lista]->setCurrentIndex(p->pozycja);
        }
        WylaczInne(p->lista);
        // The operator's code leads straight to the name box with its text selected, ready to be
        // typed over. For other codes the focus goes to the list, except that list 2 does not take
        // it.
        if (kod == kKodOperatora) {
            txtOperator->setFocus();
            txtOperator->selectAll();
        } else if (p->lista != 2) {
            cboPrintLine[p->lista]->setFocus();
        }
        return;
    }
    WylaczInne(4);
    // A code found in no list falls to one of the two plain options: kKodBezLinii checks option 5,
    // and whatever else is left checks option 4.
    QRadioButton* opcja = kod == kKodBezLinii ? Option1[5] : Option1[4];
    opcja->setChecked(true);
    opcja->setFocus();
}

// Clears the selection in each list but the given one. The lists are numbered 0 to 3, so callers
// pass 4 to clear them all.
void frmPrintOuts::WylaczInne(int lista)
{
    for (int k = 0; k < kLiczbaListKodow; ++k)
        if (k != lista) {
            const QSignalBlocker cisza(cboPrintLine[k]);
            cboPrintLine[k]->setCurrentIndex(-1);
        }
}

void frmPrintOuts::zaznaczLinie(int linia)
{
    for (int i = 0; i < kLiniiWydruku; ++i)
        Label2[i]->setAutoFillBackground(i == linia);
}

void frmPrintOuts::Label2_Click(int linia)
{
    WylaczInne(4);
    zaznaczLinie(linia);
    // The selection must be stored before the user's next pick, because the list, option, insert
    // and delete handlers all act on m_wybranaLinia.
    m_wybranaLinia = linia;
    UstawOknaWgLabel2(linia);
}

void frmPrintOuts::Label2_MouseMove(int linia)
{
    // One pass frames the line under the pointer and unframes the rest, so no earlier line has to
    // be remembered.
    for (int i = 0; i < kLiniiWydruku; ++i)
        Label2[i]->setFrameShape(i == linia ? QFrame::Box : QFrame::NoFrame);
}

void frmPrintOuts::WygaszajRamke()
{
    for (QLabel* l : Label2)
        l->setFrameShape(QFrame::NoFrame);
}

void frmPrintOuts::cboPrintLine_Click(int lista)
{
    // An index that stands for no code leaves the set untouched. Otherwise the code replaces that
    // of the selected line, and the refill also moves the option mark to this list.
    const std::optional<quint8> kod = KodZListy(lista, cboPrintLine[lista]->currentIndex());
    if (!kod)
        return;
    m_zestaw.Wydruki[m_aktualnyWydruk][m_wybranaLinia] = *kod;
    WypelnijStrone();
}

void frmPrintOuts::Option1_Click()
{
    quint8 kod = 0;
    if (Option1[4]->isChecked())
        kod = kKodPustejLinii;
    else if (Option1[5]->isChecked())
        kod = kKodBezLinii;
    else
        return; // the user picks an entry in the list beside the option
    // The lists are cleared and the code box is set by hand, since the lighter refill below
    // touches neither.
    WylaczInne(4);
    m_zestaw.Wydruki[m_aktualnyWydruk][m_wybranaLinia] = kod;
    TxtKodLinii->setText(QString::number(kod));
    WypelnijStrone_bezCombo();
}

void frmPrintOuts::Command1_Click()
{
    WstawLinie(m_zestaw.Wydruki, m_aktualnyWydruk, m_wybranaLinia);
    // The selected line may now hold another code, so the full refill is needed to update the
    // lists and options as well as the preview.
    WypelnijStrone();
}

void frmPrintOuts::Command2_Click()
{
    UsunLinie(m_zestaw.Wydruki, m_aktualnyWydruk, m_wybranaLinia);
    WypelnijStrone();
}

// Stores the text without redrawing. Preview lines that use it change with the next refill, for
// instance when the mouse is released in one of the text boxes.
void frmPrintOuts::Text1_Change(int k) { m_zestaw.TekstyUzytkownika[k] = Text1[k]->text(); }

void frmPrintOuts::Text1_Click(int k)
{
    WypelnijStrone();
    // The refill moves the focus to the control of the selected line, so it has to be given back
    // to the clicked box afterwards.
    Text1[k]->setFocus();
}

void frmPrintOuts::txtOperator_Change() { m_zestaw.NazwaOperatora = txtOperator->text(); }

void frmPrintOuts::MultiPage1_Click()
{
    // A tab bar without a current tab reports -1; the clamp keeps the value usable as an index
    // into the layouts.
    m_aktualnyWydruk = std::clamp(MultiPage1->currentIndex(), 0, kLiczbaWydrukow - 1);
    WypelnijStrone();
}

// The canvas's edge goes to -120 x the bar's value (twips), never past the
// canvas's far edge.
void frmPrintOuts::hscScroll_Change()
{
    // The hidden bar limits the value itself: at 2 the request is 240 twips, but the canvas
    // extends only 120 past the view.
    VPicture->horizontalScrollBar()->setValue(core::Twipy(this, kKrokPaska * hscScroll->value()));
}

void frmPrintOuts::vscScroll_Change()
{
    VPicture->verticalScrollBar()->setValue(core::Twipy(this, kKrokPaska * vscScroll->value()));
}

// Turns a key into a step of one of the two bars. It returns true for each scroll key, even at the
// end of the range, so the key is used up and does not act elsewhere; other keys return false and
// change nothing.
bool frmPrintOuts::Form_KeyDown(int klawisz)
{
    QScrollBar* pasek = nullptr;
    int krok = 0;
    switch (klawisz) {
    case Qt::Key_PageDown:
        pasek = vscScroll, krok = vscScroll->pageStep();
        break;
    case Qt::Key_PageUp:
        pasek = vscScroll, krok = -vscScroll->pageStep();
        break;
    case Qt::Key_Down:
        pasek = vscScroll, krok = vscScroll->singleStep();
        break;
    case Qt::Key_Up:
        pasek = vscScroll, krok = -vscScroll->singleStep();
        break;
    case Qt::Key_Right:
        pasek = hscScroll, krok = hscScroll->singleStep();
        break;
    case Qt::Key_Left:
        pasek = hscScroll, krok = -hscScroll->singleStep();
        break;
    default:
        return false;
    }
    pasek->setValue(std::clamp(pasek->value() + krok, pasek->minimum(), pasek->maximum()));
    return true;
}

void frmPrintOuts::OKButton_Click()
{
    // Input is off during the transfer, so the set cannot be edited while it is being sent.
    setEnabled(false);
    WynikWysylkiWydrukow wynik;
    {
        // The count ends with this block, before the message box opens, so it covers the transfer
        // and not the time the user takes to read the result.
        core::LicznikPracy praca(this, m_praca, {});
        wynik = WyslijWydrukiDoAnalizatora(m_zestaw);
    }
    ustawTekst(txtOperator, m_zestaw.NazwaOperatora); // sent trimmed, kept trimmed
    setEnabled(true);
    show();
    raise();
    // Success is reported only for a verified transfer. Otherwise a refusal text in the result
    // takes precedence, and without one the message is built from the result itself.
    if (wynik.zweryfikowany())
        core::MsgBox(core::Tekst("TxtMsg_027"), core::Przyciski::OK, core::Ikona::Informacja, core::Tekst("TxtMsg_028"));
    else
        core::MsgBox(wynik.odmowa.isEmpty() ? TekstNieudanejWysylkiWydrukow(wynik) : wynik.odmowa, core::Przyciski::OK,
                     core::Ikona::Krytyczna, core::Tekst("frmPrin_001"));
}

void frmPrintOuts::cmdToFile_Click()
{
    // Refused before a file is chosen: nothing of it would be written.
    if (const std::optional<QString> blad = ZnakSpozaStronyKodowej(m_zestaw, false)) {
        core::MsgBox(core::Tekst("TxtMsg_025") + QLatin1Char('\n') + *blad, core::Przyciski::OK, core::Ikona::Krytyczna,
                     core::Tekst("frmPrin_001"));
        return;
    }
    // The dialog starts in the data directory with the suggested name filled in. An empty path
    // means the user cancelled, and nothing is written.
    const QString sciezka = core::Dialogi().zapisz(
        this, QString(), core::stan.gKatalogDanych + QLatin1Char('/') + DomyslnaNazwaPlikuWydrukow(), kFiltr);
    if (sciezka.isEmpty())
        return;
    cmdToFile->setEnabled(false);
    const std::optional<QString> blad = ZapiszPlikWydrukow(m_zestaw, sciezka);
    cmdToFile->setEnabled(true);
    if (blad)
        core::MsgBox(core::Tekst("TxtMsg_025") + QLatin1Char('\n') + *blad, core::Przyciski::OK, core::Ikona::Krytyczna,
                     core::Tekst("frmPrin_001"));
}

void frmPrintOuts::cmdFromFile_Click()
{
    // The page is refilled only after a successful load. On cancel or error the method leaves
    // before the refill, so the selected line and focus stay as they are.
    const QString sciezka = core::Dialogi().otworz(this, QString(), core::stan.gKatalogDanych, kFiltr);
    if (sciezka.isEmpty())
        return;
    if (const std::optional<QString> blad = OtworzPlikWydrukow(m_zestaw, sciezka)) {
        core::MsgBox(core::Tekst("TxtMsg_026") + QLatin1Char('\n') + *blad, core::Przyciski::OK, core::Ikona::Krytyczna,
                     core::Tekst("frmPrin_001"));
        return;
    }
    WypelnijStrone();
}

void frmPrintOuts::cmdDefault_Click()
{
    if (const std::optional<QString> blad = WczytajDomyslneWydruki(m_zestaw)) {
        core::MsgBox(core::Tekst("TxtMsg_026") + QLatin1Char('\n') + *blad, core::Przyciski::OK, core::Ikona::Krytyczna,
                     core::Tekst("frmPrin_001"));
        return;
    }
    // The defaults are now in the window's set only; they reach the analyzer when the user sends
    // them.
    WypelnijStrone();
}

void frmPrintOuts::CancelButton_Click() { core::ZamknijOkno(this); }

void frmPrintOuts::closeEvent(QCloseEvent* zdarzenie)
{
    // One of this window's exchanges waits: closing now would pull the
    // window from under it.
    if (m_praca > 0) {
        link::Brzeczyk();
        zdarzenie->ignore();
        return;
    }
    QWidget::closeEvent(zdarzenie);
}

// Receives the keys that the focused child passed on. Buttons and options do not get this far with
// scroll keys, as eventFilter takes those first.
void frmPrintOuts::keyPressEvent(QKeyEvent* zdarzenie)
{
    if (Form_KeyDown(zdarzenie->key()))
        zdarzenie->accept();
    else
        QWidget::keyPressEvent(zdarzenie);
}

void frmPrintOuts::mouseMoveEvent(QMouseEvent* zdarzenie)
{
    // The pointer is over the window's bare area here, so no print line is under it and the hover
    // frame goes out.
    WygaszajRamke();
    QWidget::mouseMoveEvent(zdarzenie);
}

void frmPrintOuts::showEvent(QShowEvent* zdarzenie)
{
    QWidget::showEvent(zdarzenie);
    // The window is centred on its first show only, so a later show leaves it where the user moved
    // it. When embedded in another widget it is not moved at all.
    if (m_wysrodkowane || !isWindow())
        return;
    m_wysrodkowane = true;
    if (const QScreen* ekran = screen()) {
        // The outer frame is centred, title bar included, and move also expects the frame's top
        // left corner.
        QRect r = frameGeometry();
        r.moveCenter(ekran->availableGeometry().center());
        move(r.topLeft());
    }
}

bool frmPrintOuts::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    const QEvent::Type typ = zdarzenie->type();
    for (int i = 0; i < kLiniiWydruku; ++i) {
        if (obiekt != Label2[i])
            continue;
        if (typ == QEvent::MouseButtonPress)
            Label2_Click(i);
        else if (typ == QEvent::MouseMove || typ == QEvent::Enter)
            Label2_MouseMove(i);
        // False lets the label go on to handle the event itself; the filter only watches these
        // objects.
        return false;
    }
    for (int k = 0; k < kTekstowWAnalizatorze; ++k) {
        if (obiekt != Text1[k])
            continue;
        // Moving onto a text box also ends the hover frame, because the window's own
        // mouseMoveEvent need not see moves over its children.
        if (typ == QEvent::MouseMove)
            WygaszajRamke();
        else if (typ == QEvent::MouseButtonRelease)
            Text1_Click(k);
        return false;
    }
    if (obiekt == Frame1 && typ == QEvent::MouseMove)
        WygaszajRamke();
    // Buttons and options have no use for the arrow and page keys: they
    // scroll the preview as everywhere else in the window.
    if (typ == QEvent::KeyPress && qobject_cast<QAbstractButton*>(obiekt)) {
        // True stops the key here. Otherwise an arrow would move the focus, and among the options
        // also the mark, instead of scrolling.
        if (Form_KeyDown(static_cast<QKeyEvent*>(zdarzenie)->key()))
            return true;
    }
    return QWidget::eventFilter(obiekt, zdarzenie);
}

// The given parent is not used, so the window stands on its own and no Qt parent deletes it.
QWidget* UtworzFrmPrintOuts(QWidget*) { return new frmPrintOuts(); }

} // namespace vx::config
