// The pseudo-terminal server, in process and as the program: the host side
// opens the slave path with plain POSIX calls as a serial port would be.

#include "ramki.h"
#include "tools/ptyserver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace vx::sim;
using vx::test::Bajty;
using vx::test::IdentyfikacjaCpu;
using vx::test::PrzezCpu;
using vx::test::UsterkaNaRamce;

namespace {

// The host's end of the line.
class Host {
public:
    explicit Host(const QString& sciezka)
        : m_fd(::open(sciezka.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {
    }
    ~Host()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool otwarty() const { return m_fd >= 0; }

    bool ustawPredkosc(speed_t predkosc)
    {
        termios t{};
        if (tcgetattr(m_fd, &t) != 0)
            return false;
        cfmakeraw(&t);
        cfsetispeed(&t, predkosc);
        cfsetospeed(&t, predkosc);
        return tcsetattr(m_fd, TCSANOW, &t) == 0;
    }

    bool pisz(const QByteArray& dane) { return ::write(m_fd, dane.constData(), size_t(dane.size())) == dane.size(); }

    // Waits for `ile` bytes at most `ms`; `pompuj` runs this process's event
    // loop meanwhile (an in-process server needs it).
    QByteArray czytaj(int ile, int ms, bool pompuj)
    {
        QByteArray wynik;
        QElapsedTimer zegar;
        zegar.start();
        while (wynik.size() < ile && zegar.elapsed() < ms) {
            if (pompuj)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, pompuj ? 1 : 20) > 0 && (p.revents & POLLIN)) {
                char bufor[256];
                const ssize_t n = ::read(m_fd, bufor, sizeof bufor);
                if (n > 0)
                    wynik.append(bufor, n);
            }
        }
        return wynik;
    }

private:
    int m_fd;
};

} // namespace

TEST(SerwerPtySymulatora, IdentyfikacjaPrzezPtyWProcesie)
{
    Analizator a;
    a.cpu.wersjaGlowna = 18;
    a.cpu.wersjaPodrzedna = 0x12;
    Modul m;
    m.typ = 23;
    m.gaz = 5;
    a.wstawModul(1, m);
    SerwerPty serwer(a);
    QString blad;
    ASSERT_TRUE(serwer.otworz(&blad)) << blad.toStdString();
    ASSERT_FALSE(serwer.sciezka().isEmpty());

    Host host(serwer.sciezka());
    ASSERT_TRUE(host.otwarty());
    ASSERT_TRUE(host.ustawPredkosc(B38400));
    ASSERT_TRUE(host.pisz(IdentyfikacjaCpu()));
    EXPECT_EQ(host.czytaj(7, 2000, true), Bajty({9, 0, 18, 0x12, 0, 0, 0}));

    // A frame written in two parts is still one frame.
    const QByteArray przez = PrzezCpu(1, 9);
    ASSERT_TRUE(host.pisz(przez.left(4)));
    EXPECT_TRUE(host.czytaj(1, 50, true).isEmpty());
    ASSERT_TRUE(host.pisz(przez.mid(4)));
    EXPECT_EQ(host.czytaj(9, 2000, true), Bajty({10, 1, 9, 23, 1, 0, 5, 0, 0}));
}

TEST(SerwerPtySymulatora, PredkoscUstawionaPrzezHostaWidocznaDlaSerwera)
{
    Analizator a;
    a.tylko19200 = true;
    SerwerPty serwer(a);
    serwer.ustawPredkoscZastepcza(19200);
    ASSERT_TRUE(serwer.otworz());
    Host host(serwer.sciezka());
    ASSERT_TRUE(host.otwarty());

    ASSERT_TRUE(host.ustawPredkosc(B38400));
    EXPECT_EQ(serwer.predkosc(), 38400);
    ASSERT_TRUE(host.pisz(IdentyfikacjaCpu()));
    EXPECT_TRUE(host.czytaj(1, 200, true).isEmpty());

    ASSERT_TRUE(host.ustawPredkosc(B19200));
    EXPECT_EQ(serwer.predkosc(), 19200);
    ASSERT_TRUE(host.pisz(IdentyfikacjaCpu()));
    EXPECT_EQ(host.czytaj(7, 2000, true).size(), 7);
}

TEST(SerwerPtySymulatora, OdpowiedzWKawalkachDochodziPozniejICala)
{
    Analizator a;
    a.cpu.usterki.push_back({RodzajUsterki::WKawalkach, -1, -1, 3, 60});
    SerwerPty serwer(a);
    ASSERT_TRUE(serwer.otworz());
    Host host(serwer.sciezka());
    ASSERT_TRUE(host.ustawPredkosc(B38400));

    QElapsedTimer zegar;
    zegar.start();
    ASSERT_TRUE(host.pisz(IdentyfikacjaCpu()));
    // Pieces of 3, 3 and 1 bytes, 60 ms apart: the whole reply, unchanged,
    // only after both gaps.
    EXPECT_EQ(host.czytaj(7, 3000, true), Bajty({9, 0, 17, 0, 0, 0, 0}));
    EXPECT_GE(zegar.elapsed(), 120);
}

TEST(SerwerPtySymulatora, ProgramPodajeSciezkeObslugujeIKonczySieNaSIGTERM)
{
    QProcess program;
    program.start(QStringLiteral(VEXLOR_PROGRAM_DIR "/vexlor-sim"), {});
    ASSERT_TRUE(program.waitForStarted(5000));
    QByteArray wiersz;
    QElapsedTimer zegar;
    zegar.start();
    // The simulator may take a while to start on a busy machine: the path
    // line is awaited, with a generous deadline, not a first short wait.
    while (!wiersz.contains('\n') && zegar.elapsed() < 10000 && program.state() != QProcess::NotRunning) {
        program.waitForReadyRead(100);
        wiersz += program.readAllStandardOutput();
    }
    wiersz += program.readAllStandardOutput();
    const QString sciezka = QString::fromLocal8Bit(wiersz).section(QLatin1Char('\n'), 0, 0);
    ASSERT_TRUE(sciezka.startsWith(QLatin1String("/dev/"))) << wiersz.toStdString();

    {
        Host host(sciezka);
        ASSERT_TRUE(host.otwarty());
        ASSERT_TRUE(host.ustawPredkosc(B38400));
        ASSERT_TRUE(host.pisz(PrzezCpu(3, 9)));
        // The shipped configuration: an IR board measuring CO2 at address 3.
        const QByteArray odp = host.czytaj(9, 3000, false);
        ASSERT_EQ(odp.size(), 9);
        EXPECT_EQ(quint8(odp[3]), 23);
        EXPECT_EQ(quint8(odp[6]), 5);
    }

    program.terminate(); // SIGTERM
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(SerwerPtySymulatora, ProgramOdrzucaZlaKonfiguracje)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString plik = katalog.filePath(QStringLiteral("zla.json"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({ "modules": [ { "address": 1, "type": 300 } ] })");
    f.close();

    QProcess program;
    program.start(QStringLiteral(VEXLOR_PROGRAM_DIR "/vexlor-sim"), {plik});
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(program.readAllStandardError().contains("modules[0].type")) << plik.toStdString();
}

TEST(SerwerPtySymulatora, TempoLiniiOpozniaOdpowiedzOCzasBajtowNaLinii)
{
    Analizator a;
    a.wstawModul(1, Modul{});
    SerwerPty serwer(a);
    serwer.ustawOpoznienieOdpowiedzi(0);
    serwer.ustawTempoLinii(true);
    ASSERT_TRUE(serwer.otworz());
    Host host(serwer.sciezka());
    ASSERT_TRUE(host.otwarty());

    struct Przypadek {
        speed_t predkosc;
        int odMs;
        int doMs;
    };
    // A 9-byte frame and a 9-byte reply: 180 bits on the line.
    const Przypadek przypadki[] = {{B1200, 145, 400}, {B9600, 18, 250}};
    for (const auto& p : przypadki) {
        ASSERT_TRUE(host.ustawPredkosc(p.predkosc));
        QElapsedTimer zegar;
        zegar.start();
        ASSERT_TRUE(host.pisz(PrzezCpu(1, 9)));
        EXPECT_EQ(host.czytaj(9, 3000, true).size(), 9);
        EXPECT_GE(zegar.elapsed(), p.odMs) << p.predkosc;
        EXPECT_LT(zegar.elapsed(), p.doMs) << p.predkosc;
    }

    // Without pacing the reply does not wait for the line.
    serwer.ustawTempoLinii(false);
    ASSERT_TRUE(host.ustawPredkosc(B1200));
    QElapsedTimer zegar;
    zegar.start();
    ASSERT_TRUE(host.pisz(PrzezCpu(1, 9)));
    EXPECT_EQ(host.czytaj(9, 3000, true).size(), 9);
    EXPECT_LT(zegar.elapsed(), 100);
}

// Every reply byte goes out by itself at the line speed of the rate the host
// set: byte k not before k + 1 byte times after the frame, the last one a
// whole reply's time after the first.
TEST(SerwerPtySymulatora, OdpowiedzBajtPoBajcieWTempieLinii)
{
    Analizator a;
    SerwerPty serwer(a);
    serwer.ustawOpoznienieOdpowiedzi(0);
    ASSERT_TRUE(serwer.otworz());
    Host host(serwer.sciezka());
    ASSERT_TRUE(host.otwarty());
    struct Przypadek {
        speed_t predkosc;
        double msNaBajt;
    };
    for (const Przypadek& p : {Przypadek{B1200, 10000.0 / 1200}, Przypadek{B4800, 10000.0 / 4800}}) {
        ASSERT_TRUE(host.ustawPredkosc(p.predkosc));
        QElapsedTimer zegar;
        zegar.start();
        ASSERT_TRUE(host.pisz(IdentyfikacjaCpu()));
        QByteArray odebrane;
        QList<double> czasy;
        while (odebrane.size() < 7 && zegar.elapsed() < 3000) {
            const QByteArray kawalek = host.czytaj(1, 20, true);
            for (const char b : kawalek) {
                odebrane.append(b);
                czasy.append(zegar.nsecsElapsed() / 1e6);
            }
        }
        ASSERT_EQ(odebrane, Bajty({9, 0, 17, 0, 0, 0, 0})) << p.msNaBajt;
        for (int k = 0; k < 7; ++k)
            EXPECT_GE(czasy[k], (k + 1) * p.msNaBajt - 0.5) << p.msNaBajt << ", byte " << k;
        // Not one burst at the end: the last byte a byte time after the
        // first at least (a reader woken late may take the first few
        // bytes together, so no more is asked of the spread).
        EXPECT_GE(czasy[6] - czasy[0], p.msNaBajt - 0.5) << p.msNaBajt;
    }
}


// A held reply goes out with the next frame's own, in one write; a late one
// holds back the replies after it: the analyzer answers in order.
TEST(SerwerPtySymulatora, WstrzymanaZNastepnaIPoznaWstrzymujeKolejne)
{
    Analizator a;
    a.wstawModul(1, Modul{});
    a.usterkiLinii = {UsterkaNaRamce(RodzajUsterki::Wstrzymana, 0), UsterkaNaRamce(RodzajUsterki::Opoznienie, 2, 3, 600)};
    SerwerPty serwer(a);
    ASSERT_TRUE(serwer.otworz());
    Host host(serwer.sciezka());
    ASSERT_TRUE(host.ustawPredkosc(B38400));
    const QByteArray identyfikacja = Bajty({10, 1, 9, 17, 1, 0, 0, 0, 0});

    ASSERT_TRUE(host.pisz(PrzezCpu(1, 9)));
    EXPECT_TRUE(host.czytaj(1, 150, true).isEmpty());
    ASSERT_TRUE(host.pisz(PrzezCpu(1, 9)));
    EXPECT_EQ(host.czytaj(18, 2000, true), identyfikacja + identyfikacja);

    QElapsedTimer zegar;
    zegar.start();
    ASSERT_TRUE(host.pisz(PrzezCpu(1, 9))); // frame 2: 600 ms late
    EXPECT_TRUE(host.czytaj(1, 50, true).isEmpty());
    ASSERT_TRUE(host.pisz(PrzezCpu(1, 9))); // frame 3: at once, behind frame 2's
    EXPECT_EQ(host.czytaj(18, 3000, true), identyfikacja + identyfikacja);
    EXPECT_GE(zegar.elapsed(), 600);
}

// A reply still owed when the host closes the line arrives when it is open
// again, as a real analyzer goes on sending whatever the port does.
TEST(SerwerPtySymulatora, OdpowiedzPoZamknieciuIOtwarciuDochodziNaNowaLinie)
{
    Analizator a;
    a.usterkiLinii = {UsterkaNaRamce(RodzajUsterki::Opoznienie, 0, 3, 400)};
    SerwerPty serwer(a);
    ASSERT_TRUE(serwer.otworz());
    {
        Host host(serwer.sciezka());
        ASSERT_TRUE(host.ustawPredkosc(B38400));
        ASSERT_TRUE(host.pisz(IdentyfikacjaCpu()));
        EXPECT_TRUE(host.czytaj(1, 100, true).isEmpty());
    }
    Host ponownie(serwer.sciezka());
    ASSERT_TRUE(ponownie.otwarty());
    ASSERT_TRUE(ponownie.ustawPredkosc(B38400));
    EXPECT_EQ(ponownie.czytaj(7, 3000, true), Bajty({9, 0, 17, 0, 0, 0, 0}));
    // And it answers the reopened line's own frames.
    ASSERT_TRUE(ponownie.pisz(IdentyfikacjaCpu()));
    EXPECT_EQ(ponownie.czytaj(7, 3000, true), Bajty({9, 0, 17, 0, 0, 0, 0}));
}

// The program takes faults of the line on its command line and refuses a
// bad one before it serves.
TEST(SerwerPtySymulatora, ProgramBierzeUsterkiLiniiZWierszaPolecen)
{
    {
        QProcess zly;
        zly.start(QStringLiteral(VEXLOR_PROGRAM_DIR "/vexlor-sim"), {QStringLiteral("--fault"), QStringLiteral("{\"kind\":\"nap\"}")});
        ASSERT_TRUE(zly.waitForFinished(5000));
        EXPECT_EQ(zly.exitCode(), 2);
        EXPECT_TRUE(zly.readAllStandardError().contains("kind"));
    }
    QProcess program;
    program.start(QStringLiteral(VEXLOR_PROGRAM_DIR "/vexlor-sim"),
                  {QStringLiteral("--fault"), QStringLiteral("{\"kind\":\"replyLost\",\"frame\":0}"),
                   QStringLiteral("--fault"), QStringLiteral("{\"kind\":\"cut\",\"frame\":1,\"bytes\":2,\"ms\":300}")});
    ASSERT_TRUE(program.waitForStarted(5000));
    QByteArray wiersz;
    QElapsedTimer zegar;
    zegar.start();
    while (!wiersz.contains('\n') && zegar.elapsed() < 10000 && program.state() != QProcess::NotRunning) {
        program.waitForReadyRead(100);
        wiersz += program.readAllStandardOutput();
    }
    const QString sciezka = QString::fromLocal8Bit(wiersz).section(QLatin1Char('\n'), 0, 0);
    ASSERT_TRUE(sciezka.startsWith(QLatin1String("/dev/"))) << wiersz.toStdString();
    {
        Host host(sciezka);
        ASSERT_TRUE(host.ustawPredkosc(B38400));
        ASSERT_TRUE(host.pisz(PrzezCpu(3, 9)));
        EXPECT_TRUE(host.czytaj(1, 200, false).isEmpty());
        ASSERT_TRUE(host.pisz(PrzezCpu(3, 9)));
        EXPECT_EQ(host.czytaj(9, 150, false).size(), 2); // the tail is 300 ms behind
        EXPECT_EQ(host.czytaj(7, 3000, false).size(), 7);
    }
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitCode(), 0);
}
