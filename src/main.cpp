// Entry of the service tool. "--simulator" serves the simulated analyzer of
// the program folder's "simulator.json" on a pseudo-terminal in this process
// and talks to it for this run (the stored port stays as it is). "--strict"
// with it makes that analyzer answer with the least the protocol promises:
// every reply byte left open is random (the configuration's "strict" key does
// the same, its "seed" chooses the draw).

#include "core/messages.h"
#include "core/ui/messageboxes.h"
#include "link/transport.h"
#include "mainwindow/ui/openers.h"
#include "mainwindow/ui/startup.h"
#include "tools/ptyserver.h"
#include "tools/simconfig.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexlor"));
    QApplication::setOrganizationName(QStringLiteral("Kavra"));

    vx::core::OknaKomunikatow komunikaty;
    vx::core::UstawUslugeKomunikatow(&komunikaty);

    QStringList argumenty = QApplication::arguments().mid(1);
    const bool symulator = argumenty.removeAll(QStringLiteral("--simulator")) > 0;
    const bool scisly = argumenty.removeAll(QStringLiteral("--strict")) > 0;

    vx::mainwindow::ParametryStartu parametry;
    parametry.liniaKomend = argumenty.join(QLatin1Char(' '));

    vx::sim::Analizator analizator;
    std::unique_ptr<vx::sim::SerwerPty> serwer;
    if (symulator) {
        const QString plik = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("simulator.json"));
        QString blad;
        if (vx::sim::WczytajKonfiguracje(plik, analizator, &blad)) {
            if (scisly)
                analizator.UstawTrybScisly(true, analizator.ziarnoScisle());
            serwer = std::make_unique<vx::sim::SerwerPty>(analizator);
            if (!serwer->otworz(&blad))
                serwer.reset();
        }
        if (!serwer) {
            vx::core::MsgBox(QStringLiteral("Cannot start the simulated analyzer: ") + blad, vx::core::Przyciski::OK,
                             vx::core::Ikona::Krytyczna, vx::link::kTytulProgramu);
            vx::core::UstawUslugeKomunikatow(nullptr);
            return 1;
        }
        parametry.port = serwer->sciezka();
    }

    vx::mainwindow::RejestrujOknaProgramu();
    std::unique_ptr<vx::mainwindow::MDIForm1> okno = vx::mainwindow::Start(parametry);
    int wynik = 1;
    if (okno)
        wynik = app.exec();
    // The window (and its port) before the line it talks to.
    okno.reset();
    serwer.reset();
    vx::core::UstawUslugeKomunikatow(nullptr);
    return wynik;
}
