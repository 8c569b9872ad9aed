/*
 * Takes the program from its start parameters to a visible main window. Data preparation, fonts
 * and stored settings come before the window is built, while connecting, the refresh and the
 * database check come after it is shown. A step number kept beside this sequence goes into the
 * error box of whichever step fails. Whether the window is already visible then decides if a
 * caught exception ends the program or leaves it running.
 */
#include "mainwindow/ui/startup.h"

#include "core/datafolder.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/ui/fonts.h"
#include "link/connect.h"
#include "link/state.h"
#include "link/transport.h"

#include <QLabel>

#include <exception>

namespace vx::mainwindow {

namespace {
void PokazBladStartu(const QString& opis, int etykietka)
{
    core::MsgBox(TekstBleduStartu(opis, etykietka), core::Przyciski::OK, core::Ikona::Brak, link::kTytulProgramu);
}
} // namespace

QString TekstWersji()
{
    return QStringLiteral("Version: %1.%2, revision: %3")
        .arg(VEXLOR_WERSJA_GLOWNA)
        .arg(VEXLOR_WERSJA_PODRZEDNA)
        .arg(VEXLOR_REWIZJA);
}

std::unique_ptr<MDIForm1> Start(const ParametryStartu& parametry)
{
    // Declared outside the try block so that the handler can tell a window already on screen from
    // one that never got there.
    std::unique_ptr<MDIForm1> okno;
    // Step under way: 0 until the window is shown, 1 connecting, 2 refresh, 3 database check.
    int etykietka = 0;
    try {
        const WynikPrzygotowania dane = PrzygotujDaneStartowe(parametry);
        if (!dane.ok) {
            PokazBladStartu(dane.blad, etykietka);
            return nullptr;
        }
        core::InstalujCzcionke(QStringLiteral("digital-7.ttf"));
        core::InstalujCzcionke(QStringLiteral("LCD2N_.TTF"));
        const QString zapisanyPort = CzytajUstawieniaStartu(parametry);

        okno = std::make_unique<MDIForm1>(parametry.portLinii, parametry.tikOdpowiedziMs, parametry.tikCzekaniaMs);
        if (!parametry.port.isEmpty())
            okno->UstawPortTymczasowy(zapisanyPort);
        okno->Form_Load(parametry.liniaKomend);
        okno->lblWersja()->setText(TekstWersji());

        // The table is emptied only now: the load step's refresh ran on the old one.
        for (auto& wpis : link::stan.gModuly)
            wpis.fill(255);
        okno->show();

        etykietka = 1;
        link::Polacz();
        if (link::stan.gOffLine)
            okno->PokazOkno(QStringLiteral("frmProperties"), core::Pokazanie::Modalne, QStringLiteral("Start"));

        etykietka = 2;
        core::stan.gZajety = false;
        okno->OdswiezOknoGlowne();

        etykietka = 3;
        QString blad;
        // A failure here is reported but not thrown, so the window stays and the program goes on.
        if (!core::SprawdzBaze(core::stan.gKatalogDanych, &blad))
            PokazBladStartu(QStringLiteral("Cannot make the database file ") + core::stan.gKatalogDanych +
                                QLatin1Char('/') + core::kPlikBazy + (blad.isEmpty() ? QString() : QStringLiteral(": ") + blad),
                            etykietka);
    } catch (const std::exception& e) {
        PokazBladStartu(QString::fromLocal8Bit(e.what()), etykietka);
        // Before the window is shown the program cannot go on.
        if (okno && !okno->isVisible())
            okno.reset();
    }
    return okno;
}

} // namespace vx::mainwindow
