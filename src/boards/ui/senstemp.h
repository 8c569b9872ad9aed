#pragma once
// frmSensTemp: the window of a temperature board (types 48..63). Ten rows:
// thermocouples 0..3, resistance sensors 4..7, rows 8 and 9 without a sensor
// type; live signal, temperature and (4..7) resistance every 2 s, the
// calibration reference and zero of each channel with calibrate, zero and
// remove, the board's version, serial number and averaging time. The
// logic lives in boards/tempboard.h and boards/boardwindow.h.

#include "boards/ui/boardwindow.h"

#include <QWidget>

namespace vx::boards {

class frmSensTemp : public OknoPlyty {
    Q_OBJECT

public:
    explicit frmSensTemp(QWidget* rodzic = nullptr);

    void UstawTekstyJezyka() override;
    // Reads everything shown; stops at the first exchange without a reply
    // (the fields not read keep their text). True when all was read.
    void CzytajDaneModulu() override;
    void OdczytCykliczny() override;

    void cmdKal_Click(int i);
    void cmdZeruj_Click(int i);
    void cmdUsun_Click(int i);
    void Command12_Click(); // averaging time
    void Command16_Click(); // serial number

    // The last read was complete.
    bool odczytPelny() const { return m_odczytPelny; }

private:
    void Zbuduj();
    bool CzytajZera();
    bool CzytajCzasPlyty();
    bool Odczyt();
    void ZerujLubUsun(int i, bool zeruj);

    bool m_odczytPelny = false;
    std::array<double, 10> m_zera{};
};

// A new window, loaded (object name "frmSensTemp"); the caller shows it.
QWidget* UtworzFrmSensTemp(QWidget* rodzic = nullptr);

} // namespace vx::boards
