#pragma once
// The port over a real serial line (QSerialPort): a device name or path, or
// a pseudo-terminal. No handshaking; the DTR and RTS lines are left alone.

#include "link/port.h"

#include <QSerialPort>

namespace vx::link {

// The kind of a QSerialPort error as the port interface tells it.
PowodBleduPortu PowodBleduQt(QSerialPort::SerialPortError blad);

class PortSzeregowy : public Port {
    Q_OBJECT
public:
    explicit PortSzeregowy(QObject* rodzic = nullptr);
    ~PortSzeregowy() override;

    bool otworz(const QString& nazwa, const UstawieniaPortu& ustawienia) override;
    void zamknij() override;
    bool jestOtwarty() const override;
    qint64 oczekujace() override;
    QByteArray czytajWszystko() override;
    void odrzucWejscie() override;
    bool zapisz(const QByteArray& dane) override;
    BladPortu ostatniBlad() const override { return m_blad; }

    // Text of the last error of the line (for logs).
    QString tekstBledu() const { return m_port.errorString(); }

private:
    QSerialPort m_port;
    BladPortu m_blad;
};

} // namespace vx::link
