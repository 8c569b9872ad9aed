/*
 * Carries the Port interface over a QSerialPort, translating settings into Qt's enums and Qt's
 * errors back into PowodBleduPortu. An open attempt closes the old connection, applies the
 * settings and leaves the cause of a failure in m_blad. Reads, writes and discards check isOpen
 * first, so on a closed port they yield nothing or false. Arriving bytes are announced by passing
 * readyRead on as daneDostepne.
 */
#include "link/serialport.h"

namespace vx::link {

namespace {

QSerialPort::Parity ParzystoscQt(Parzystosc p)
{
    switch (p) {
    case Parzystosc::Brak:
        return QSerialPort::NoParity;
    case Parzystosc::Parzysta:
        return QSerialPort::EvenParity;
    case Parzystosc::Nieparzysta:
        return QSerialPort::OddParity;
    case Parzystosc::Znacznik:
        return QSerialPort::MarkParity;
    case Parzystosc::Odstep:
        return QSerialPort::SpaceParity;
    }
    // Reached only by a value outside the enumerators, for instance one cast from a number.
    return QSerialPort::NoParity;
}

QSerialPort::StopBits BityStopuQt(BityStopu b)
{
    switch (b) {
    case BityStopu::Jeden:
        return QSerialPort::OneStop;
    case BityStopu::JedenIPol:
        return QSerialPort::OneAndHalfStop;
    case BityStopu::Dwa:
        return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

} // namespace

PowodBleduPortu PowodBleduQt(QSerialPort::SerialPortError blad)
{
    switch (blad) {
    case QSerialPort::NoError:
        return PowodBleduPortu::Brak;
    case QSerialPort::DeviceNotFoundError:
        return PowodBleduPortu::BrakUrzadzenia;
    case QSerialPort::PermissionError:
        return PowodBleduPortu::BrakUprawnien;
    default:
        return PowodBleduPortu::Inny;
    }
}

PortSzeregowy::PortSzeregowy(QObject* rodzic) : Port(rodzic)
{
    connect(&m_port, &QSerialPort::readyRead, this, &Port::daneDostepne);
}

PortSzeregowy::~PortSzeregowy() { m_port.close(); }

bool PortSzeregowy::otworz(const QString& nazwa, const UstawieniaPortu& u)
{
    // QSerialPort refuses to open twice, so a reopen with new settings has to close first.
    if (m_port.isOpen())
        m_port.close();
    m_blad = {};
    if (nazwa.isEmpty()) {
        m_blad.powod = PowodBleduPortu::BrakUrzadzenia;
        return false;
    }
    m_port.setPortName(nazwa);
    m_port.setBaudRate(u.predkosc);
    m_port.setParity(ParzystoscQt(u.parzystosc));
    // Qt's enumerators equal their bit counts, so 8 becomes Data8 without a table.
    m_port.setDataBits(static_cast<QSerialPort::DataBits>(u.bityDanych));
    m_port.setStopBits(BityStopuQt(u.bityStopu));
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_port.setReadBufferSize(kRozmiarBufora);
    // Settings the driver refuses make the open fail as a whole.
    if (m_port.open(QIODevice::ReadWrite))
        return true;
    // Read straight after the failed open, before another call on m_port can replace the error.
    m_blad = {PowodBleduQt(m_port.error()), m_port.errorString()};
    // Some drivers report a failure without naming it.
    if (m_blad.powod == PowodBleduPortu::Brak)
        m_blad.powod = PowodBleduPortu::Inny;
    return false;
}

void PortSzeregowy::zamknij()
{
    if (m_port.isOpen())
        m_port.close();
}

bool PortSzeregowy::jestOtwarty() const { return m_port.isOpen(); }

qint64 PortSzeregowy::oczekujace() { return m_port.isOpen() ? m_port.bytesAvailable() : 0; }

QByteArray PortSzeregowy::czytajWszystko() { return m_port.isOpen() ? m_port.readAll() : QByteArray(); }

void PortSzeregowy::odrzucWejscie()
{
    if (!m_port.isOpen())
        return;
    // Empties Qt's own buffer; the clear below also drops what the driver still holds.
    m_port.readAll();
    m_port.clear(QSerialPort::Input);
}

bool PortSzeregowy::zapisz(const QByteArray& dane)
{
    if (!m_port.isOpen())
        return false;
    // Qt queues the bytes and returns how many it took, or -1, so true means accepted, not yet
    // sent.
    if (m_port.write(dane) != dane.size())
        return false;
    // Hand the frame to the line now rather than at the next event-loop pass.
    m_port.flush();
    return true;
}

} // namespace vx::link
