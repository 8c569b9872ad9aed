// vexlor-sim [--strict] [--fault JSON]... [config.json]: serves a simulated
// analyzer on a pseudo-terminal; --strict draws every reply byte the protocol
// leaves open; each --fault adds a fault of the line, a JSON object as in the
// configuration's "lineFaults" (e.g. {"kind":"held","frame":12}).
// The first line of stdout is the slave path to open as the serial port; the
// program serves until SIGTERM or SIGINT.

#include "tools/analyzer.h"
#include "tools/ptyserver.h"
#include "tools/simconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

int gPotokSygnalu[2] = {-1, -1};

// Only an async-signal-safe write here; the event loop does the rest.
void NaSygnal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(gPotokSygnalu[0], &c, 1);
}

bool ZainstalujSygnaly()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gPotokSygnalu) != 0)
        return false;
    struct sigaction sa {};
    sa.sa_handler = NaSygnal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &sa, nullptr) == 0 && ::sigaction(SIGINT, &sa, nullptr) == 0;
}

void Wypisz(FILE* f, const QString& tekst)
{
    std::fputs(tekst.toLocal8Bit().constData(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList argumenty = app.arguments();
    const bool scisly = argumenty.removeAll(QStringLiteral("--strict")) > 0;
    std::vector<vx::sim::Usterka> usterki;
    QString blad;
    for (qsizetype i = 1; i < argumenty.size();) {
        if (argumenty[i] != QStringLiteral("--fault")) {
            ++i;
            continue;
        }
        vx::sim::Usterka u;
        if (i + 1 >= argumenty.size() || !vx::sim::UsterkaZJson(argumenty[i + 1].toUtf8(), u, &blad)) {
            Wypisz(stderr, QStringLiteral("vexlor-sim: --fault: ") + (blad.isEmpty() ? QStringLiteral("no fault given") : blad));
            return 2;
        }
        usterki.push_back(u);
        argumenty.remove(i, 2);
    }
    if (argumenty.size() > 2 || (argumenty.size() == 2 && argumenty[1].startsWith(QLatin1Char('-')))) {
        Wypisz(stderr, QStringLiteral("usage: vexlor-sim [--strict] [--fault JSON]... [config.json]"));
        return 2;
    }
    const QString plik = argumenty.size() == 2
                             ? argumenty[1]
                             : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("simulator.json"));

    vx::sim::Analizator analizator;
    if (!vx::sim::WczytajKonfiguracje(plik, analizator, &blad)) {
        Wypisz(stderr, QStringLiteral("vexlor-sim: ") + blad);
        return 1;
    }
    analizator.usterkiLinii.insert(analizator.usterkiLinii.end(), usterki.begin(), usterki.end());
    if (scisly)
        analizator.UstawTrybScisly(true, analizator.ziarnoScisle());
    if (!ZainstalujSygnaly()) {
        Wypisz(stderr, QStringLiteral("vexlor-sim: cannot install the signal handlers"));
        return 1;
    }
    QSocketNotifier sygnal(gPotokSygnalu[1], QSocketNotifier::Read);
    QObject::connect(&sygnal, &QSocketNotifier::activated, &app, [&] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(gPotokSygnalu[1], &c, 1);
        QCoreApplication::quit();
    });

    vx::sim::SerwerPty serwer(analizator);
    if (!serwer.otworz(&blad)) {
        Wypisz(stderr, QStringLiteral("vexlor-sim: cannot open a pseudo-terminal: ") + blad);
        return 1;
    }
    Wypisz(stdout, serwer.sciezka());
    const int wynik = app.exec();
    serwer.zamknij();
    return wynik;
}
