#pragma once
// The serial port as the transport sees it: open with settings, count and
// read the bytes waiting, write a block, and a signal when bytes arrive.
// PortSzeregowy (serialport.h) drives a real line, PortTestowy (testport.h)
// answers from a script.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

namespace vx::link {

enum class Parzystosc { Brak, Parzysta, Nieparzysta, Znacznik, Odstep };
enum class BityStopu { Jeden, JedenIPol, Dwa };

struct UstawieniaPortu {
    int predkosc = 38400;
    Parzystosc parzystosc = Parzystosc::Brak;
    int bityDanych = 8;
    BityStopu bityStopu = BityStopu::Jeden;
    bool operator==(const UstawieniaPortu&) const = default;
};

// A settings text "baud, parity, data bits, stop bits" such as "38400, N, 8, 1"
// or "38400,N,8,1" (blanks around the parts are allowed). Parity letters N, E,
// O, M, S; 5 to 8 data bits; 1, 1.5 or 2 stop bits. nullopt when malformed.
std::optional<UstawieniaPortu> CzytajUstawieniaPortu(const QString& tekst);

// Device of the port setting: a device name or path ("ttyUSB0",
// "/dev/ttyUSB0", a pseudo-terminal) is taken as it is; a bare port number n
// names COMn on Windows and /dev/ttyS(n-1) elsewhere.
QString NazwaUrzadzeniaPortu(const QString& portCOM);

// The port as status texts show it: "COM" and the number for a bare port
// number (an old settings file), else the device name or path as it is.
QString TekstPortu(const QString& portCOM);
// Title of a box about the port: a port number after `przedrostek` ("Port
// COM" as the language gives it), a device path alone.
QString TytulPortu(const QString& portCOM, const QString& przedrostek);

// Input and output buffers of the line, in bytes.
constexpr int kRozmiarBufora = 5000;

// Why an open failed, as far as the system tells.
enum class PowodBleduPortu {
    Brak,           // the open succeeded, or the port cannot say
    BrakUrzadzenia, // no such device
    BrakUprawnien,  // the device is there but this user may not open it
    Inny,
};

struct BladPortu {
    PowodBleduPortu powod = PowodBleduPortu::Brak;
    QString tekst; // the system's own words, as they are
};

class Port : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Port() override = default;

    // Closes first when open. False when the port could not be opened.
    virtual bool otworz(const QString& nazwa, const UstawieniaPortu& ustawienia) = 0;
    // Why the last open failed; nothing after one that succeeded. A port
    // without a system behind it has no reason to give.
    virtual BladPortu ostatniBlad() const { return {}; }
    virtual void zamknij() = 0;
    virtual bool jestOtwarty() const = 0;
    // Bytes waiting in the input (0 when closed).
    virtual qint64 oczekujace() = 0;
    // Every byte waiting, taken out of the input.
    virtual QByteArray czytajWszystko() = 0;
    // Drops every byte waiting, also what the line has not handed over yet.
    virtual void odrzucWejscie() = 0;
    // Writes the block in one write. False when the port is closed or the write fails.
    virtual bool zapisz(const QByteArray& dane) = 0;

Q_SIGNALS:
    // New bytes are waiting; emitted from the event loop, never inside zapisz().
    void daneDostepne();
};

} // namespace vx::link
