/*
 * Lets the user pick a report file, the CSV columns and the units, and runs the conversion through
 * m_konwerter. Form_Load fills the boxes from the settings file and closeEvent writes them back,
 * both using the values 0, 1 and 2 for a box. Group boxes pass their value on to their columns
 * through signals, so the order in which the settings are loaded matters. During a conversion the
 * converter calls back for the save name, the unit display and the progress, while m_trwa blocks a
 * second start and closing.
 */
#include "reports/ui/convertreport.h"

#include "core/ui/widgetutils.h"

#include "core/inifile.h"
#include "core/state.h"
#include "core/ui/filedialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx::reports {

namespace {

const QString kSekcja = QStringLiteral("ConvertReport");
constexpr int kWierszyKolumn = 15;

core::INIfiles Ustawienie(const QString& klucz)
{
    core::INIfiles ini;
    ini.Path = core::PlikUstawien();
    ini.Section = kSekcja;
    ini.Key = klucz;
    // A missing key therefore reads as 1: a ticked box, or ppm for Option1.
    ini.Default = QStringLiteral("1");
    return ini;
}

// A stored value that is not a number (or not a box value) reads as the default 1.
int CzytajLiczbe(const QString& klucz)
{
    bool ok = false;
    const int n = Ustawienie(klucz).Value().trimmed().toInt(&ok);
    // " 0 " gives 0 and "2" gives 2, while "7" and "abc" both give 1.
    return ok && n >= 0 && n <= 2 ? n : 1;
}

// Serves both as the settings key and as the object name of a column box, for example Check5(3).
// Changing the form would lose the choices already stored.
QString KluczCheck5(int i) { return QStringLiteral("Check5(") + QString::number(i) + QLatin1Char(')'); }

} // namespace

int WartoscPola(const QCheckBox* pole)
{
    // The third state has its own number, so a partly ticked box survives saving and loading.
    switch (pole->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void UstawWartoscPola(QCheckBox* pole, int wartosc)
{
    // Not undone for 0 or 1: a box that once received 2 keeps offering the third state to clicks.
    if (wartosc == 2)
        pole->setTristate(true);
    pole->setCheckState(wartosc == 1 ? Qt::Checked : wartosc == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

frmConvertReport::frmConvertReport(QWidget* rodzic)
    : QWidget(rodzic)
{
    setObjectName(QStringLiteral("frmConvertReport"));
    auto pole = [this](const char* nazwa, QWidget* w) {
        w->setObjectName(QString::fromLatin1(nazwa));
        return w;
    };

    m_frame4 = new QGroupBox(this);
    pole("Frame4", m_frame4);
    m_text1 = new QLineEdit(m_frame4);
    pole("Text1", m_text1);
    m_command3 = new QPushButton(m_frame4);
    pole("Command3", m_command3);
    auto* wiersz4 = new QHBoxLayout(m_frame4);
    wiersz4->addWidget(m_text1, 1);
    wiersz4->addWidget(m_command3);

    m_frame1 = new QGroupBox(this);
    pole("Frame1", m_frame1);
    auto nowyCheck = [&](const char* nazwa, QWidget* rodzicPola) {
        auto* c = new QCheckBox(rodzicPola);
        pole(nazwa, c);
        return c;
    };
    // Created in the order they are laid out, 1, 2, 3, 6, 4, since Qt's default tab order follows
    // creation.
    m_check1 = nowyCheck("Check1", m_frame1);
    m_check2 = nowyCheck("Check2", m_frame1);
    m_check3 = nowyCheck("Check3", m_frame1);
    m_check6 = nowyCheck("Check6", m_frame1);
    m_check4 = nowyCheck("Check4", m_frame1);
    m_frame3 = new QGroupBox(m_frame1);
    pole("Frame3", m_frame3);
    m_check7 = nowyCheck("Check7", m_frame3);
    m_option1[0] = new QRadioButton(QStringLiteral("ppm"), m_frame3);
    pole("Option1(0)", m_option1[0]);
    m_option1[1] = new QRadioButton(QStringLiteral("mg/m3"), m_frame3);
    pole("Option1(1)", m_option1[1]);
    auto* uklad3 = new QVBoxLayout(m_frame3);
    uklad3->addWidget(m_check7);
    uklad3->addWidget(m_option1[0]);
    uklad3->addWidget(m_option1[1]);
    auto* uklad1 = new QVBoxLayout(m_frame1);
    for (QWidget* w : {static_cast<QWidget*>(m_check1), static_cast<QWidget*>(m_check2),
                       static_cast<QWidget*>(m_check3), static_cast<QWidget*>(m_check6),
                       static_cast<QWidget*>(m_check4), static_cast<QWidget*>(m_frame3)})
        uklad1->addWidget(w);
    uklad1->addStretch();

    m_frame2 = new QGroupBox(this);
    pole("Frame2", m_frame2);
    auto* siatka = new QGridLayout(m_frame2);
    siatka->setVerticalSpacing(0);
    for (int i = 0; i < kLiczbaKolumnCSV; ++i) {
        auto* c = new QCheckBox(m_frame2);
        c->setObjectName(KluczCheck5(i));
        m_check5[static_cast<size_t>(i)] = c;
        // Filled downwards, 15 boxes to a grid column: box 17 lands in row 2 of column 1, counted
        // from 0.
        siatka->addWidget(c, i % kWierszyKolumn, i / kWierszyKolumn);
    }

    m_ok = new QPushButton(this);
    pole("OKButton", m_ok);
    m_anuluj = new QPushButton(this);
    pole("CancelButton", m_anuluj);

    auto* gora = new QHBoxLayout;
    gora->addWidget(m_frame1);
    gora->addWidget(m_frame2, 1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(m_ok);
    przyciski->addWidget(m_anuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(m_frame4);
    uklad->addLayout(gora, 1);
    uklad->addLayout(przyciski);

    // A group box that changes value switches its columns, also when the
    // settings are read.
    connect(m_check1, &QCheckBox::stateChanged, this,
            [this] { PrzelaczGrupe(GrupaKolumny::Check1, WartoscPola(m_check1)); });
    connect(m_check2, &QCheckBox::stateChanged, this,
            [this] { PrzelaczGrupe(GrupaKolumny::Check2, WartoscPola(m_check2)); });
    connect(m_check3, &QCheckBox::stateChanged, this,
            [this] { PrzelaczGrupe(GrupaKolumny::Check3, WartoscPola(m_check3)); });
    connect(m_check6, &QCheckBox::stateChanged, this,
            [this] { PrzelaczGrupe(GrupaKolumny::Check6, WartoscPola(m_check6)); });
    connect(m_command3, &QPushButton::clicked, this, &frmConvertReport::Command3_Click);
    connect(m_ok, &QPushButton::clicked, this, &frmConvertReport::OKButton_Click);
    connect(m_anuluj, &QPushButton::clicked, this, &frmConvertReport::CancelButton_Click);

    // Comes last, because it needs every widget to exist and the group signals to be connected.
    Form_Load();
}

QCheckBox* frmConvertReport::Check(int nr) const
{
    // There is no number 5, as Check5 is the array of column boxes. Callers use the result without
    // a null test, so their number lists must match these cases.
    switch (nr) {
    case 1: return m_check1;
    case 2: return m_check2;
    case 3: return m_check3;
    case 4: return m_check4;
    case 6: return m_check6;
    case 7: return m_check7;
    default: return nullptr;
    }
}

void frmConvertReport::PrzelaczGrupe(GrupaKolumny grupa, int wartosc)
{
    // Overwrites the individual choices within the group, and passes on the third state too.
    for (int i = 0; i < kLiczbaKolumnCSV; ++i)
        if (NalezyDoGrupy(i, grupa))
            UstawWartoscPola(m_check5[static_cast<size_t>(i)], wartosc);
}

void frmConvertReport::UstawTekstyJezyka()
{
    using core::Tekst;
    setWindowTitle(Tekst("frmConvertRP_001"));
    m_frame4->setTitle(Tekst("frmConvertRP_031"));
    m_command3->setText(Tekst("frmRFlow_007"));
    m_frame1->setTitle(Tekst("frmConvertRP_008"));
    m_check1->setText(Tekst("frmConvertRP_003"));
    m_check2->setText(Tekst("frmConvertRP_004"));
    m_check3->setText(Tekst("frmConvertRP_005"));
    m_check6->setText(Tekst("frmConvertRP_007"));
    m_check4->setText(Tekst("frmConvertRP_006"));
    m_frame3->setTitle(Tekst("frmConvertRP_033"));
    m_check7->setText(Tekst("frmConvertRP_010"));
    m_frame2->setTitle(Tekst("frmConvertRP_009"));
    m_ok->setText(Tekst("frmConvertRP_032"));
    m_anuluj->setText(Tekst("Txt_Close"));
}

void frmConvertReport::Form_Load()
{
    // Inside an MDI area the subwindow has to move; moving the form would only shift it within its
    // frame.
    QWidget* okno = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    okno->move(core::Twipy(this, 500), core::Twipy(this, 200));
    // The group boxes must come before the column boxes. Setting one fires stateChanged, which
    // writes its value over the whole group; the stored column values then follow. With Check1
    // stored as 1 and one of its columns as 0, the group is ticked first and that column is then
    // cleared. In the opposite order the column would end up ticked.
    for (const int nr : {1, 2, 3, 4, 6, 7})
        UstawWartoscPola(Check(nr), CzytajLiczbe(QStringLiteral("Check") + QString::number(nr)));
    for (int i = 0; i < kLiczbaKolumnCSV; ++i)
        UstawWartoscPola(m_check5[static_cast<size_t>(i)], CzytajLiczbe(KluczCheck5(i)));
    bool ok = false;
    // Only a readable number other than 1 selects mg/m3; text that is not a number falls back to
    // ppm.
    const int opcja = Ustawienie(QStringLiteral("Option1")).Value().trimmed().toInt(&ok);
    (!ok || opcja == 1 ? m_option1[0] : m_option1[1])->setChecked(true);
    UstawTekstyJezyka();
    // Has to precede the OpisPola calls below, which take the labels from the converter.
    m_konwerter.UstawPoczatkoweKolumny();
    m_text1->setText(core::stan.gKatalogDanych);
    m_frame3->setVisible(true);
    for (int i = 0; i < kLiczbaKolumnCSV; ++i)
        m_check5[static_cast<size_t>(i)]->setText(m_konwerter.OpisPola(i));
}

void frmConvertReport::Form_Unload()
{
    // Stores what CzytajLiczbe accepts, 0 to 2, under the same keys that Form_Load reads.
    for (const int nr : {1, 2, 3, 4, 6, 7})
        Ustawienie(QStringLiteral("Check") + QString::number(nr)).SetValue(QString::number(WartoscPola(Check(nr))));
    for (int i = 0; i < kLiczbaKolumnCSV; ++i)
        Ustawienie(KluczCheck5(i)).SetValue(QString::number(WartoscPola(m_check5[static_cast<size_t>(i)])));
    Ustawienie(QStringLiteral("Option1")).SetValue(m_option1[0]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmConvertReport::closeEvent(QCloseEvent* zdarzenie)
{
    // The progress callback runs the event loop, so a close request can arrive in the middle of a
    // conversion. Accepting it would close the form while OKButton_Click is still working with it.
    if (m_trwa) {
        zdarzenie->ignore();
        return;
    }
    QWidget::closeEvent(zdarzenie);
    Form_Unload();
}

void frmConvertReport::CancelButton_Click()
{
    core::ZamknijOkno(this);
}

void frmConvertReport::Command3_Click()
{
    const QString plik =
        core::Dialogi().otworz(this, QString(), core::stan.gKatalogDanych, QStringLiteral("(*.rp)"));
    // Cancelled: back to the data folder.
    const QString sciezka = plik.isEmpty() ? core::stan.gKatalogDanych : plik;
    m_konwerter.SciezkaRaportu = sciezka;
    m_text1->setText(sciezka);
}

OpcjeKonwersji frmConvertReport::Opcje() const
{
    OpcjeKonwersji o;
    // Only a full tick selects a column; the third state counts as not selected.
    for (int i = 0; i < kLiczbaKolumnCSV; ++i)
        o.wybrane[static_cast<size_t>(i)] = WartoscPola(m_check5[static_cast<size_t>(i)]) == 1;
    o.pominPuste = WartoscPola(m_check4) == 1;
    o.kolumnyPrzeliczone = WartoscPola(m_check7) == 1;
    return o;
}

void frmConvertReport::OdswiezJednostki()
{
    // Called back by the converter during a run, so the form follows the units it has set.
    m_frame3->setVisible(m_konwerter.Frame3Widoczna);
    if (m_konwerter.OpcjaMgM3) {
        m_option1[1]->setChecked(true);
        // The request is used up once, so a later switch to ppm by the user is not reversed by an
        // old request.
        m_konwerter.OpcjaMgM3 = false;
    }
    // The labels are fetched again because the converter's descriptions may have changed with the
    // units.
    for (int i = 0; i < kLiczbaKolumnCSV; ++i)
        m_check5[static_cast<size_t>(i)]->setText(m_konwerter.OpisPola(i));
}

void frmConvertReport::OKButton_Click()
{
    // Guards against a second start from an event handled while a conversion is running.
    if (m_trwa)
        return;
    m_trwa = true;
    setEnabled(false);
    // The text box decides, so a path typed by hand replaces the one Command3_Click stored.
    m_konwerter.SciezkaRaportu = m_text1->text();

    QProgressDialog* postep = nullptr;
    UslugiKonwersji u;
    u.dialogZapisu = [this] {
        return core::Dialogi().zapisz(this, QString(), core::stan.gKatalogDanych, QStringLiteral("(*.csv)"));
    };
    u.poJednostkach = [this] { OdswiezJednostki(); };
    // Captures the local pointer by reference, so it must not be called after this method returns.
    // The dialog is made at the first call, so a run that ends before reporting progress shows
    // none. Its maximum is the n of that first call; later values of n are ignored.
    u.postep = [this, &postep](qint64 r, qint64 n) {
        if (!postep) {
            postep = new QProgressDialog(core::Tekst("frmConvertRP_104"), core::Tekst("Txt_Cancel"), 0,
                                         static_cast<int>(n), this);
            postep->setObjectName(QStringLiteral("PostepKonwersji"));
            postep->setWindowModality(Qt::WindowModal);
            // Qt shows the dialog only when the work is expected to take longer than this many
            // milliseconds, so short conversions do not flash a window.
            postep->setMinimumDuration(400);
        }
        postep->setValue(static_cast<int>(r));
        // The conversion occupies the GUI thread, so a click on Cancel is handled only while
        // events are processed here. The result turns false once the user has cancelled.
        QCoreApplication::processEvents();
        return !postep->wasCanceled();
    };
    // The boxes are read at each Convert, so the columns are the ones shown.
    m_konwerter.Konwertuj(Opcje(), u);
    // The pointer is still null when no progress was reported, and deleting null does nothing.
    delete postep;
    setEnabled(true);
    // Cleared last, so closing and starting again are allowed only once the dialog is gone and the
    // form is enabled.
    m_trwa = false;
}

} // namespace vx::reports
