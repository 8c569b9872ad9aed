/*
 * Serves the analyzer on a pseudo-terminal and paces its answers like a serial line. Incoming
 * bytes go to the analyzer, whose answer pieces enter a queue sorted by due time; a single-shot
 * timer then drives the writing, one byte at a time. All due times are nanoseconds on one running
 * clock, and the baud rate is taken from the terminal's settings. Opening must come first, and
 * closing drops whatever is still queued.
 */
#include "tools/ptyserver.h"

#include <QSocketNotifier>

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace vx::sim {

namespace {

// Returns 0 for a speed not listed, which predkosc takes as unknown and passes over.
int NaBaud(speed_t s)
{
    switch (s) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 0;
    }
}

// Reads errno, so it must run before any other call can change it. In otworz it is evaluated as
// the argument, before porazka closes the descriptors.
QString BladSystemu(const char* co) { return QStringLiteral("%1: %2").arg(QLatin1String(co), QString::fromLocal8Bit(std::strerror(errno))); }

bool UstawSurowy(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    // 38400 is only the starting speed; a client that sets its own changes what predkosc returns.
    cfsetispeed(&t, B38400);
    cfsetospeed(&t, B38400);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

} // namespace

SerwerPty::SerwerPty(Analizator& analizator, QObject* rodzic)
    : QObject(rodzic), m_analizator(analizator)
{
    m_zegar.setSingleShot(true);
    // Qt's default coarse timer may be off by about 5 %, too much for byte timing.
    m_zegar.setTimerType(Qt::PreciseTimer);
    connect(&m_zegar, &QTimer::timeout, this, &SerwerPty::wyslijNastepny);
    m_czas.start();
}

SerwerPty::~SerwerPty() { zamknij(); }

bool SerwerPty::otworz(QString* blad)
{
    zamknij();
    const auto porazka = [&](const QString& tekst) {
        if (blad)
            *blad = tekst;
        zamknij();
        return false;
    };

    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return porazka(BladSystemu("posix_openpt"));
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    if (grantpt(m_master) != 0)
        return porazka(BladSystemu("grantpt"));
    if (unlockpt(m_master) != 0)
        return porazka(BladSystemu("unlockpt"));
    char nazwa[256];
    if (ptsname_r(m_master, nazwa, sizeof nazwa) != 0)
        return porazka(BladSystemu("ptsname_r"));
    m_sciezka = QString::fromLocal8Bit(nazwa);

    // The server keeps its own slave descriptor open. On Linux, reading the master fails with EIO
    // once no slave is open, which would happen whenever a client closes the port.
    m_slave = ::open(nazwa, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0)
        return porazka(BladSystemu("open slave"));
    // No echo and no line editing: the frames are binary.
    if (!UstawSurowy(m_slave) || !UstawSurowy(m_master))
        return porazka(BladSystemu("tcsetattr"));
    // czytaj reads until nothing is left, so a blocking master would stall the event loop there.
    const int flagi = fcntl(m_master, F_GETFL);
    if (flagi < 0 || fcntl(m_master, F_SETFL, flagi | O_NONBLOCK) != 0)
        return porazka(BladSystemu("fcntl"));

    m_notyfikator = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notyfikator, &QSocketNotifier::activated, this, &SerwerPty::czytaj);
    // Without a previous arrival, the first data after opening is not measured against the frame
    // gap.
    m_odOstatnichDanych.invalidate();
    return true;
}

// Also runs on a half-opened server and on a closed one, since descriptors of -1 are skipped. The
// notifier goes before the descriptor it watches is closed.
void SerwerPty::zamknij()
{
    m_zegar.stop();
    m_kolejka.clear();
    m_nadawane.clear();
    m_wyslane = 0;
    m_liniaWolnaNs = 0;
    delete m_notyfikator;
    m_notyfikator = nullptr;
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
    m_sciezka.clear();
}

// On Linux the master reports the slave's settings, so this is the speed the client chose. Output
// speed comes first, then input speed, then the fallback.
int SerwerPty::predkosc() const
{
    termios t{};
    if (m_master >= 0 && tcgetattr(m_master, &t) == 0) {
        const int wy = NaBaud(cfgetospeed(&t));
        const int we = NaBaud(cfgetispeed(&t));
        if (wy != 0)
            return wy;
        if (we != 0)
            return we;
    }
    return m_predkoscZastepcza;
}

void SerwerPty::czytaj()
{
    QByteArray dane;
    char bufor[512];
    for (;;) {
        const ssize_t n = ::read(m_master, bufor, sizeof bufor);
        if (n > 0) {
            dane.append(bufor, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: all read
    }
    if (dane.isEmpty())
        return;

    // A long enough silence ends an unfinished frame, so its remains are not joined to the new
    // bytes. This must come before the clock restarts and before the data is handed over.
    if (m_analizator.maNiepelnaRamke() && m_odOstatnichDanych.isValid()
        && m_odOstatnichDanych.elapsed() > m_przerwaRamkiMs)
        m_analizator.porzucNiepelnaRamke();
    m_odOstatnichDanych.restart();

    const int baud = predkosc();
    Odpowiedz odp = m_analizator.odpowiedz(dane, baud);
    // The terminal delivers a request at once, so its time on the line is added here: 8 bytes at
    // 38400 baud take 8 x 260416 ns, about 2.1 ms.
    dodajDoKolejki(std::move(odp), m_tempoLinii ? qint64(dane.size()) * CzasBajtuNs(baud) : 0);
}

qint64 SerwerPty::CzasBajtuNs(int baud)
{
    // Start bit, eight data bits, stop bit.
    return baud > 0 ? qint64(10) * 1000000000 / baud : 0;
}

void SerwerPty::dodajDoKolejki(Odpowiedz&& odp, qint64 dodatkowoNs)
{
    if (odp.kawalki.empty())
        return;
    const qint64 teraz = m_czas.nsecsElapsed();
    // Each piece's delay counts from the piece before it, so this time accumulates through the
    // loop.
    qint64 kiedy = teraz + dodatkowoNs + qint64(m_opoznienieMs) * 1000000;
    // The analyzer answers its frames one at a time, in their order: an
    // answer's pieces start no sooner than the last piece of the one before.
    // The line's own bytes keep their times.
    qint64 przesuniecie = -1;
    for (auto& k : odp.kawalki) {
        kiedy += qint64(k.opoznienieMs) * 1000000;
        if (!k.zLinii) {
            if (przesuniecie < 0)
                przesuniecie = std::max<qint64>(0, m_koniecOdpowiedziNs - kiedy);
            kiedy += przesuniecie;
            m_koniecOdpowiedziNs = std::max(m_koniecOdpowiedziNs, kiedy);
        }
        // upper_bound places a piece after those already queued for the same moment, which keeps
        // their order.
        const auto miejsce = std::upper_bound(m_kolejka.begin(), m_kolejka.end(), kiedy,
                                              [](qint64 t, const Zaplanowany& z) { return t < z.kiedyNs; });
        m_kolejka.insert(miejsce, {kiedy, std::move(k.bajty)});
    }
    nastawZegar();
}

// Gives the moment the next byte is complete, hence the extra byte time: at 9600 baud the first
// byte is due 1041666 ns after its piece starts. Returns -1 when nothing waits.
qint64 SerwerPty::nastepnyBajtNs() const
{
    if (m_wyslane < m_nadawane.size())
        return m_poczatekNs + (m_wyslane + 1) * m_bajtNs;
    if (m_kolejka.empty())
        return -1;
    return std::max(m_kolejka.front().kiedyNs, m_liniaWolnaNs) + CzasBajtuNs(predkosc());
}

void SerwerPty::nastawZegar()
{
    const qint64 kiedy = nastepnyBajtNs();
    if (kiedy < 0) {
        m_zegar.stop();
        return;
    }
    const qint64 za = std::max<qint64>(0, kiedy - m_czas.nsecsElapsed());
    // Rounds up to whole milliseconds: 1.2 ms becomes 2, and an overdue byte gives 0.
    m_zegar.start(int((za + 999999) / 1000000));
}

void SerwerPty::wyslijNastepny()
{
    if (m_master < 0)
        return;
    // Bytes due within the next millisecond are waited for here, each
    // written at its time (a timer cannot wake that finely); no more than a
    // millisecond or two goes on that before the event loop runs again.
    const qint64 koniec = m_czas.nsecsElapsed() + 2000000;
    for (;;) {
        if (m_wyslane >= m_nadawane.size()) {
            if (m_kolejka.empty())
                break;
            // A piece waits for its own time and for the previous piece to leave the line, so two
            // pieces never overlap.
            const qint64 poczatek = std::max(m_kolejka.front().kiedyNs, m_liniaWolnaNs);
            if (poczatek > m_czas.nsecsElapsed())
                break;
            m_nadawane = std::move(m_kolejka.front().bajty);
            m_kolejka.pop_front();
            m_wyslane = 0;
            m_poczatekNs = poczatek;
            // The speed is taken once per piece; a change in the middle affects the next one.
            m_bajtNs = CzasBajtuNs(predkosc());
            m_liniaWolnaNs = poczatek + m_nadawane.size() * m_bajtNs;
            continue;
        }
        // Due times count from the start of the piece, not from the last write, so a late wake-up
        // does not add up; overdue bytes go out back to back.
        const qint64 kiedy = m_poczatekNs + (m_wyslane + 1) * m_bajtNs;
        const qint64 teraz = m_czas.nsecsElapsed();
        if (kiedy > teraz) {
            // Longer waits return to the timer. What remains is under 1000000 ns, which fits the
            // nanosecond field below.
            if (kiedy - teraz >= 1000000 || kiedy > koniec)
                break;
            const timespec t{0, long(kiedy - teraz)};
            nanosleep(&t, nullptr);
            continue;
        }
        // The index moves on before the write, so a byte that cannot be written is not tried
        // again.
        const char bajt = m_nadawane.at(m_wyslane++);
        for (;;) {
            const ssize_t n = ::write(m_master, &bajt, 1);
            if (n < 0 && errno == EINTR)
                continue;
            break; // nobody reads the slave and its queue is full: the byte is lost, as on a line
        }
    }
    // The timer is single-shot, so it has to be set again for whatever is left.
    nastawZegar();
}

} // namespace vx::sim
