// Enter in a text box runs nothing the technician did not press: in every
// window and dialog the registry opens, against the shipped simulated
// analyzer, each editable box is typed into and Enter (both keys) pressed.

#include "link/connect.h"
#include "link/cyclicreading.h"
#include "link/state.h"
#include "link/transport.h"
#include "mainwindow/ui/openers.h"
#include "okno_fixture.h"
#include "symulator_w_czasie.h"
#include "tools/simconfig.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <iostream>

using namespace vx;

namespace {

// A frame that writes into the analyzer or a board: the module's memory
// writes, zeroing, calibration and calibration removal through the CPU, and
// the CPU's memory writes.
bool RamkaZapisu(const QByteArray& r)
{
    if (r.isEmpty())
        return false;
    const quint8 rozkaz = quint8(r.at(0));
    if (rozkaz == 0x0A) {
        static const QSet<quint8> kModulu = {16, 18, 19, 20, 5, 6, 7, 8};
        return r.size() >= 3 && kModulu.contains(quint8(r.at(2)));
    }
    return rozkaz == 4 || rozkaz == 5 || rozkaz == 7;
}

QString Opis(const QWidget* w)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// The boxes the technician can type into: shown, enabled, not read-only (the
// text box inside a combo or spin box is the box itself).
QList<QWidget*> PolaEdycji(QWidget* okno)
{
    QList<QWidget*> pola;
    for (QWidget* c : okno->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(okno) || !c->isEnabled())
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(c)) {
            const QWidget* p = e->parentWidget();
            if (!e->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(p) && !qobject_cast<const QComboBox*>(p))
                pola.append(e);
        } else if (auto* s = qobject_cast<QAbstractSpinBox*>(c)) {
            if (!s->isReadOnly())
                pola.append(s);
        } else if (auto* k = qobject_cast<QComboBox*>(c)) {
            if (k->isEditable() && k->lineEdit())
                pola.append(k);
        } else if (auto* t = qobject_cast<QTextEdit*>(c)) {
            if (!t->isReadOnly())
                pola.append(t);
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(c)) {
            if (!t->isReadOnly())
                pola.append(t);
        }
    }
    return pola;
}

// Types a number into the box as the technician does (the old text
// replaced) and gives the widget that takes the keys.
QWidget* Wpisz(QWidget* pole)
{
    QWidget* cel = pole;
    if (auto* k = qobject_cast<QComboBox*>(pole))
        cel = k->lineEdit();
    if (auto* e = qobject_cast<QLineEdit*>(cel))
        e->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(cel))
        s->selectAll();
    QTest::keyClicks(cel, QStringLiteral("131"));
    return cel;
}

void CzekajNaLacze()
{
    test::DoczekajSie([] { return !link::BiezaceLacze().czeka(); });
}

struct Wiersz {
    const char* okno;
    int slot;                    // the slot selected first (-1: as it is)
    core::Pokazanie jak;         // how the main window shows it (a dialog: Modalne)
    const char* wywolujace = nullptr; // the board window that opens the dialog
    const char* przycisk = nullptr;   // its button that does
    // A single-purpose dialog whose one command Enter is: the button Enter presses.
    const char* poleceniemEntera = nullptr;
    // Opened and checked while its caller measures (it captures readings).
    bool mierzy = false;
};

// Boxes whose own command Enter is (it writes nothing): the report grid's
// serial box shows the rows of the serial typed.
const QSet<QString> kWlasneEntera = {QStringLiteral("frmReportBase/Combo1")};

using P = core::Pokazanie;

// Every window the main window opens and every dialog of the board windows.
const Wiersz kWiersze[] = {
    {"frmNastawyCPU", 0, P::Modalne},
    {"frmProperties", -1, P::Modalne},
    {"frmDebugRX", -1, P::Osobne},
    {"frmAbout", -1, P::Osobne},
    {"frmFlashEE", 3, P::Potomne},
    {"frmRestoreFactory", 3, P::Potomne},
    {"frmRaportROM", 3, P::Modalne},
    {"frmScreens", 0, P::Potomne},
    {"frmPrintOuts", 0, P::Osobne},
    {"frmFuel", 0, P::Potomne},
    {"frmReportBase", -1, P::Modalne},
    {"frmConvertReport", -1, P::Potomne},
    {"frmReportBasedOnFlow", -1, P::Potomne},
    {"frmResults", 0, P::Modalne},
    {"frmSensIRAll", 0, P::Potomne},
    {"frmSensIR2ch_vexlor", 3, P::Potomne},
    {"frmSensElch", 4, P::Potomne},
    {"frmSensTemp", 5, P::Potomne},
    {"frmSensIR2ch", 6, P::Potomne},
    {"frmSensMulti", 7, P::Potomne},
    {"frmSensAna", 8, P::Potomne},
    {"frmAnaOutUser", 9, P::Potomne},
    // The older IR board's dialogs.
    {"frmZakresIR", 6, P::Modalne, "frmSensIR2ch", "Command6"},
    {"frmTypIR", 6, P::Modalne, "frmSensIR2ch", "Command9"},
    {"FrmDividerIR", 6, P::Modalne, "frmSensIR2ch", "Command10"},
    {"FrmAVRTimeIR", 6, P::Modalne, "frmSensIR2ch", "Command12"},
    {"frmSerialIR", 6, P::Modalne, "frmSensIR2ch", "Command16", "Command2"},
    {"frmZeroShift", 6, P::Modalne, "frmSensIR2ch", "Command17", "OKButton"},
    {"frmSensIRNTCCalib", 6, P::Modalne, "frmSensIR2ch", "Command19"},
    {"diaDryftTermiczny", 6, P::Modalne, "frmSensIR2ch", "Command20"},
    {"frmPressAtm", 6, P::Modalne, "frmSensIR2ch", "Command21"},
    // The newer IR board's dialogs.
    {"frmZakresIR", 3, P::Modalne, "frmSensIR2ch_vexlor", "Command6"},
    {"frmTypIR", 3, P::Modalne, "frmSensIR2ch_vexlor", "Command9"},
    {"FrmDividerIR", 3, P::Modalne, "frmSensIR2ch_vexlor", "Command10"},
    {"FrmAVRTimeIR", 3, P::Modalne, "frmSensIR2ch_vexlor", "Command12"},
    {"frmSerialIR", 3, P::Modalne, "frmSensIR2ch_vexlor", "Command16", "Command2"},
    {"frmZeroShift", 3, P::Modalne, "frmSensIR2ch_vexlor", "Command17", "OKButton"},
    {"frmSensIRNTCCalib_vx2", 3, P::Modalne, "frmSensIR2ch_vexlor", "Command19"},
    {"frmDryftTermiczny", 3, P::Modalne, "frmSensIR2ch_vexlor", "Command20", nullptr, true},
    {"frmPressAtm_vx2", 3, P::Modalne, "frmSensIR2ch_vexlor", "Command28"},
    // The sensor boards' dialogs.
    {"frmTypElch", 4, P::Modalne, "frmSensElch", "CmdTypGazu(0)"},
    {"FrmAVRTimeIR", 5, P::Modalne, "frmSensTemp", "Command12"},
    {"frmSerialIR", 5, P::Modalne, "frmSensTemp", "Command16", "Command2"},
    {"frmTypElch", 7, P::Modalne, "frmSensMulti", "CmdTypGazu(6)"},
    {"FrmAVRTimeIR", 7, P::Modalne, "frmSensMulti", "Command5"},
    {"frmSerialIR", 7, P::Modalne, "frmSensMulti", "Command16", "Command2"},
    {"frmO2Correction", 7, P::Modalne, "frmSensMulti", "Command11"},
    {"FrmAVRTimeIR", 8, P::Modalne, "frmSensAna", "Command5"},
    {"frmSerialIR", 8, P::Modalne, "frmSensAna", "Command2", "Command2"},
};

class EnterWOknach : public test::TestOkna {
protected:
    void SetUp() override
    {
        TestOkna::SetUp();
        core::WyrejestrujWszystkieOkna();
        mainwindow::RejestrujOknaProgramu();
        QString blad;
        ASSERT_TRUE(sim::WczytajKonfiguracje(QDir(test::KatalogZasobow()).filePath(QStringLiteral("simulator.json")),
                                             analizator, &blad))
            << blad.toStdString();
        // Enter runs in the echoing analyzer as in the strict one; the frames are what counts.
        analizator.UstawTrybScisly(false);
        test::PodlaczSymulatorWCzasie(port, analizator, 1);
        link::Polacz();
        ASSERT_FALSE(link::stan.gOffLine);
        Serwis(true);
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != okno.get() && w->isVisible())
                w->close();
        port.ustawResponderKawalkow(nullptr);
        TestOkna::TearDown();
    }

    // Types into every box of the window and presses Enter in it: no write
    // frame, no box, no button pressed, the window still open. A
    // single-purpose dialog's Enter presses its one command.
    void SprawdzEnter(QWidget* w, const Wiersz& r, int* liczbaPol)
    {
        const std::string opis = std::string(r.okno) + (r.wywolujace ? std::string(" of ") + r.wywolujace : "");
        CzekajNaLacze();
        // Measuring stopped as its Stop does: the boxes are enabled then.
        if (!r.mierzy) {
            link::ZatrzymajPomiaryCykliczne();
            CzekajNaLacze();
        }
        const QPointer<QWidget> okienko(w);
        QList<QPointer<QWidget>> pola;
        for (QWidget* p : PolaEdycji(w))
            pola.append(p);
        QStringList nacisniete;
        QObject straz;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            QObject::connect(b, &QAbstractButton::clicked, &straz, [&nacisniete, b] { nacisniete << b->objectName(); });

        if (r.poleceniemEntera) {
            ASSERT_FALSE(pola.isEmpty()) << opis;
            QTest::keyClick(Wpisz(pola.first()), Qt::Key_Return);
            CzekajNaLacze();
            EXPECT_EQ(nacisniete, QStringList{QString::fromLatin1(r.poleceniemEntera)}) << opis;
            ++*liczbaPol;
            return;
        }
        for (const QPointer<QWidget>& pole : pola) {
            for (const auto& [klawisz, modyfikator] :
                 {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
                if (!pole || !okienko)
                    break;
                const std::string gdzie = opis + ", " + Opis(pole).toStdString()
                                          + (klawisz == Qt::Key_Return ? ", Return" : ", Enter");
                analizator.wyczyscHistorie();
                const qsizetype komunikatyPrzed = komunikaty.komunikaty.size();
                const qsizetype zapytaniaPrzed = komunikaty.zapytania.size();
                nacisniete.clear();
                QTest::keyClick(Wpisz(pole), klawisz, modyfikator);
                CzekajNaLacze();
                QStringList zapisy;
                for (const auto& f : analizator.odebraneRamki())
                    if (RamkaZapisu(f.bajty))
                        zapisy << QString::fromLatin1(f.bajty.toHex(' '));
                EXPECT_TRUE(zapisy.isEmpty()) << gdzie << ": wrote " << zapisy.join(QStringLiteral(" | ")).toStdString();
                EXPECT_TRUE(nacisniete.isEmpty()) << gdzie << ": pressed " << nacisniete.join(' ').toStdString();
                const bool wlasne = kWlasneEntera.contains(QString::fromLatin1(r.okno) + QLatin1Char('/') + pole->objectName());
                if (!wlasne) {
                    EXPECT_EQ(komunikaty.komunikaty.size(), komunikatyPrzed)
                        << gdzie << ": " << komunikaty.tekstyKomunikatow().mid(komunikatyPrzed).join(' ').toStdString();
                }
                EXPECT_EQ(komunikaty.zapytania.size(), zapytaniaPrzed) << gdzie << ": asked";
                ASSERT_TRUE(okienko && okienko->isVisible()) << gdzie << ": the window closed";
            }
            ++*liczbaPol;
        }
    }

    // Opens the row's window as the main window (or its board window) does,
    // checks it and closes it.
    void Sprawdz(const Wiersz& r, int* liczbaPol)
    {
        const std::string opis = std::string(r.okno) + (r.wywolujace ? std::string(" of ") + r.wywolujace : "");
        const QString nazwa = QString::fromLatin1(r.okno);
        if (r.slot >= 0)
            okno->Option1(r.slot)->click();
        bool sprawdzone = false;
        auto sprawdz = [&] {
            QWidget* w = core::ZaladowaneOkno(nazwa);
            if (sprawdzone || !w || !w->isVisible())
                return;
            sprawdzone = true;
            SprawdzEnter(w, r, liczbaPol);
            if (QWidget* jest = core::ZaladowaneOkno(nazwa)) {
                if (auto* ramka = qobject_cast<QMdiSubWindow*>(jest->parentWidget()))
                    ramka->close();
                else
                    jest->close();
            }
        };
        // A modal window is checked from inside its own loop.
        QTimer modalne;
        QObject::connect(&modalne, &QTimer::timeout, okno.get(), [&] {
            if (QApplication::activeModalWidget())
                sprawdz();
        });
        modalne.start(5);

        QPointer<QWidget> wywolujace;
        if (r.wywolujace) {
            const QString n = QString::fromLatin1(r.wywolujace);
            core::OtwieraczOknaDla(n)(core::KontekstOtwarcia{okno.get(), okno->ObszarMDI(), P::Potomne, QStringLiteral("test")});
            wywolujace = core::ZaladowaneOkno(n);
            ASSERT_TRUE(wywolujace) << opis;
            CzekajNaLacze();
            if (!r.mierzy) {
                link::ZatrzymajPomiaryCykliczne();
                CzekajNaLacze();
            }
            auto* przycisk = wywolujace->findChild<QAbstractButton*>(QString::fromLatin1(r.przycisk));
            ASSERT_NE(przycisk, nullptr) << opis;
            ASSERT_TRUE(przycisk->isEnabled()) << opis;
            przycisk->click();
        } else {
            core::OtwieraczOknaDla(nazwa)(core::KontekstOtwarcia{okno.get(), okno->ObszarMDI(), r.jak, QStringLiteral("test")});
            sprawdz();
        }
        modalne.stop();
        EXPECT_TRUE(sprawdzone) << opis << ": not shown";
        if (wywolujace) {
            CzekajNaLacze();
            if (auto* ramka = qobject_cast<QMdiSubWindow*>(wywolujace->parentWidget()))
                ramka->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::stan.gZajety = false;
    }

    sim::Analizator analizator;
};

} // namespace

TEST_F(EnterWOknach, EnterWPoluNieUruchamiaNiczegoCzegoNieNacisnieto)
{
    // Every window and dialog the registry opens has its row.
    QSet<QString> wTabeli;
    for (const Wiersz& r : kWiersze)
        wTabeli.insert(QString::fromLatin1(r.okno));
    for (const QString& nazwa : core::ZarejestrowaneOkna())
        EXPECT_TRUE(wTabeli.contains(nazwa)) << nazwa.toStdString() << " has no row";

    int liczbaPol = 0;
    for (const Wiersz& r : kWiersze) {
        const int przed = liczbaPol;
        Sprawdz(r, &liczbaPol);
        std::cout << r.okno << (r.wywolujace ? std::string(" of ") + r.wywolujace : std::string()) << ": "
                  << liczbaPol - przed << " boxes\n";
    }
    // The windows hold many boxes; a table that found few checked little.
    EXPECT_GE(liczbaPol, 150);
}
