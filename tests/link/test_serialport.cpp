// The serial-port implementation over a real pseudo-terminal: the transport
// gets the slave's path, the test answers from the master.

#include "core/state.h"
#include "komunikaty_rejestrator.h"
#include "lacze_fixture.h"
#include "link/serialport.h"

#include <gtest/gtest.h>

#include <QSocketNotifier>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

using namespace vx;
using test::Bajty;
using test::Kolejne;

namespace {

// Plays the device at the far end of a serial line: it owns the master of a pseudo-terminal while
// the port under test opens the slave by its path. The tests send orders through link::Lacze or
// open the port directly, then compare what reached the master, what came back and the speed set
// on the line. A failed construction does not throw, so gotowy() has to be checked before use.
// Copying is deleted because two owners would close the same descriptor twice.
class Pseudoterminal {
public:
    Pseudoterminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The slave cannot be opened until both calls succeed. An early return leaves m_slave
        // empty, so gotowy() is false even with a valid descriptor, which the destructor still
        // closes.
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_slave = QString::fromLocal8Bit(::ptsname(m_master));
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    ~Pseudoterminal()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    Pseudoterminal(const Pseudoterminal&) = delete;
    Pseudoterminal& operator=(const Pseudoterminal&) = delete;

    bool gotowy() const { return m_master >= 0 && !m_slave.isEmpty(); }
    int master() const { return m_master; }
    const QString& slave() const { return m_slave; }

    // The master is non-blocking, so the loop ends with -1 once nothing is waiting. The result may
    // be empty, part of a frame or several frames together.
    QByteArray czytaj()
    {
        QByteArray dane;
        char bufor[256];
        ssize_t n;
        while ((n = ::read(m_master, bufor, sizeof bufor)) > 0)
            dane.append(bufor, n);
        return dane;
    }
    // A short write fails the test, but the ASSERT leaves just this method and the caller goes on.
    void pisz(const QByteArray& dane) { ASSERT_EQ(::write(m_master, dane.constData(), dane.size()), dane.size()); }

    // On Linux the master reports the terminal settings made on the slave, so this is the speed
    // the opened port has set.
    speed_t predkosc() const
    {
        termios t{};
        ::tcgetattr(m_master, &t);
        return ::cfgetospeed(&t);
    }

private:
    int m_master = -1;
    QString m_slave;
};

class PortSzeregowyNaPty : public test::TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        link::Resetuj();
        // A fatal failure here keeps the test body from running without a terminal.
        ASSERT_TRUE(pty.gotowy());
        core::stan.gPortCOM = pty.slave();
    }
    void TearDown() override
    {
        link::Resetuj();
        TestRdzenia::TearDown();
    }

    Pseudoterminal pty;
    test::RejestratorKomunikatow komunikaty;
};

} // namespace

TEST_F(PortSzeregowyNaPty, WymianaPrzezCPU)
{
    link::PortSzeregowy port;
    link::Lacze lacze(&port, nullptr, 50, 10);

    // The far end: a 9-byte reply to every complete 9-byte frame.
    QByteArray odebrane;
    QList<QByteArray> ramki;
    // The answers come from the same thread, so they are sent only while the event loop runs.
    QSocketNotifier powiadomienie(pty.master(), QSocketNotifier::Read);
    QObject::connect(&powiadomienie, &QSocketNotifier::activated, [&] {
        odebrane += pty.czytaj();
        // Reads do not follow frame borders: 14 collected bytes give one frame and leave 5 for the
        // next read.
        while (odebrane.size() >= 9) {
            ramki.append(odebrane.left(9));
            odebrane.remove(0, 9);
            pty.pisz(Kolejne(0x31, 9));
        }
    });

    lacze.OtworzPort();
    ASSERT_TRUE(lacze.PortOtwarty()) << port.tekstBledu().toStdString();
    EXPECT_EQ(pty.predkosc(), speed_t(B38400));

    // Bytes waiting before the send are taken in by it until the line is
    // quiet: the reply after them is alone, and a value.
    pty.pisz(Bajty({0xEE, 0xEE, 0xEE}));
    test::Pompuj(20);
    ASSERT_TRUE(lacze.WyslijRozkaz(3, 17, 0x0D, 0x0A, 0x13, 0xFF, 0x11, 0));
    lacze.OdbierzOdpowiedz(9, QStringLiteral("pty"));
    EXPECT_FALSE(link::stan.odpowiedzMetna);
    EXPECT_TRUE(link::stan.odpowiedzPewna);
    // Values start at the third reply byte: 0x31 and 0x32 are skipped, and 0x33 lands in gOdp[0].
    EXPECT_EQ(link::stan.gOdp[0], 0x33);
    // The first frame has to be counted before the list is cleared, or it could be mixed up with
    // the second one checked below.
    test::DoczekajSie([&] { return ramki.size() == 1; });
    ramki.clear();

    // Frame bytes that a cooked line would alter (CR, LF, XOFF, 0xFF) pass unchanged.
    ASSERT_TRUE(lacze.WyslijRozkaz(3, 17, 0x0D, 0x0A, 0x13, 0xFF, 0x11, 0));
    const QByteArray wynik = lacze.OdbierzOdpowiedz(9, QStringLiteral("pty"));
    EXPECT_EQ(wynik, Kolejne(0x31, 9));
    EXPECT_FALSE(link::stan.gOffLine);
    EXPECT_EQ(link::stan.gOdp[0], 0x33);
    EXPECT_EQ(link::stan.gOdp[6], 0x39);
    // Nine reply bytes less the first two fill indexes 0 to 6; index 7 has no byte and holds 255.
    EXPECT_EQ(link::stan.gOdp[7], 255);
    ASSERT_EQ(ramki.size(), 1);
    // The frame is 0x0A followed by the eight arguments in their order.
    EXPECT_EQ(ramki[0], Bajty({0x0A, 3, 17, 0x0D, 0x0A, 0x13, 0xFF, 0x11, 0}));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());

    // The baud-change settings text reopens the line at 19200.
    lacze.OtworzPort(QStringLiteral("19200,N,8,1"));
    ASSERT_TRUE(lacze.PortOtwarty());
    EXPECT_EQ(pty.predkosc(), speed_t(B19200));
}

TEST_F(PortSzeregowyNaPty, UrzadzenieKtoregoNieMa)
{
    link::PortSzeregowy port;
    link::Lacze lacze(&port, nullptr, 2, 1);
    core::stan.gPortCOM = QStringLiteral("/nonexistent/ttyVX9");
    // Nothing has opened the port yet, so the send tries to. The failed open makes it return
    // false, sets gOffLine and shows one message titled with the port.
    EXPECT_FALSE(lacze.WyslijRozkaz(0, 9, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(lacze.PortOtwarty());
    EXPECT_TRUE(link::stan.gOffLine);
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tytul, core::stan.gPortCOM);
}

TEST(PowodBleduPortuSzeregowego, RodzajeBledowQt)
{
    // A missing device and a missing permission have reasons of their own; the other three errors
    // listed share Inny.
    const std::pair<QSerialPort::SerialPortError, link::PowodBleduPortu> przypadki[] = {
        {QSerialPort::NoError, link::PowodBleduPortu::Brak},
        {QSerialPort::DeviceNotFoundError, link::PowodBleduPortu::BrakUrzadzenia},
        {QSerialPort::PermissionError, link::PowodBleduPortu::BrakUprawnien},
        {QSerialPort::OpenError, link::PowodBleduPortu::Inny},
        {QSerialPort::UnsupportedOperationError, link::PowodBleduPortu::Inny},
        {QSerialPort::UnknownError, link::PowodBleduPortu::Inny},
    };
    for (const auto& [qt, powod] : przypadki)
        EXPECT_EQ(link::PowodBleduQt(qt), powod) << static_cast<int>(qt);
}

TEST_F(PortSzeregowyNaPty, OstatniBladPodajePowodSystemu)
{
    link::PortSzeregowy port;
    EXPECT_FALSE(port.otworz(QStringLiteral("/dev/ttyNOPE"), {}));
    const link::BladPortu brak = port.ostatniBlad();
    EXPECT_EQ(brak.powod, link::PowodBleduPortu::BrakUrzadzenia);
    EXPECT_FALSE(brak.tekst.isEmpty());

    // An empty name is reported as a missing device too.
    EXPECT_FALSE(port.otworz(QString(), {}));
    EXPECT_EQ(port.ostatniBlad().powod, link::PowodBleduPortu::BrakUrzadzenia);

    // An open that succeeds forgets the earlier reason.
    ASSERT_TRUE(port.otworz(pty.slave(), {})) << port.tekstBledu().toStdString();
    EXPECT_EQ(port.ostatniBlad().powod, link::PowodBleduPortu::Brak);
    EXPECT_TRUE(port.ostatniBlad().tekst.isEmpty());
}
