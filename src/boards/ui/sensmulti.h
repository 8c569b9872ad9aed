#pragma once
// frmSensMulti: the service window of the multi-sensor board (types 112 to
// 127): ten channels switched on and off by their type codes, their live
// values every 2 s (and, in service mode, the board's calibration status
// logged to "bledy_kalibracji.txt"), calibration at one or (APress) two
// points, zero and removal, presets, manual calibration entry, the toxic
// channels' settings dialog, the O2 sensor settings and correction, the
// module's baud rate, averaging times, serial number and the factory copy.
// Logic in boards/multiboard.h.

#include "boards/factorycopy.h"
#include "boards/ui/boardwindow.h"

#include <QString>

#include <array>

class QComboBox;
class QProgressBar;

namespace vx::boards {

namespace multi {
struct OdczytMulti;
}

class frmSensMulti : public OknoPlyty {
    Q_OBJECT

public:
    explicit frmSensMulti(QWidget* rodzic = nullptr);
    ~frmSensMulti() override;

    void UstalAktywnoscWFormie() override;
    void UstawTekstyJezyka() override;
    void CzytajDaneModulu() override;
    void OdczytCykliczny() override;

    void Check1_Click(int kanal);
    // The mouse released over a channel box.
    void Check1_MouseUp(int kanal);
    // The switch alone; its failure text (empty on success).
    QString ZmienAktywnoscKanalu(int kanal);
    void CmdTypGazu_Click(int kanal);
    void cmdKal_Click(int indeks);
    void cmdZeruj_Click(int kanal);
    void cmdUsun_Click(int kanal);
    void Command2_Click(); // "+15hPa"
    void Command3_Click(); // "20.95%"
    void Command5_Click(); // averaging times
    void Command6_Click(); // read the factory copy back
    void Command8_Click(); // save the factory copy
    void Command9_Click(); // manual calibration entry
    void Command10_Click(); // module baud rate
    void Command11_Click(); // O2 correction
    void Command16_Click(); // serial number
    void btnO2Settings_Click();
    // The O2 lists' colouring.
    void KolorujListyO2();

    // Values kept between events (as last read).
    std::array<quint8, 10> TypKanalu{};
    std::array<quint8, 10> OpcjaKanalu{};
    std::array<quint8, 10> JednostkaKanalu{};
    std::array<int, 10> DPKanalu{};
    std::array<double, 10> ZeroKanalu{};
    quint8 ZakresO2 = 0;
    quint8 ZaokraglenieO2 = 0;
    QString PoprzednieUstawieniaPortu;
    // The status line last appended to the log since the window opened.
    QString OstatniStanKalibracji;
    // The board status last put into the main window's IN box; taken out
    // again when the window goes, so the box never shows a closed board.
    QString TekstIN;
    bool odczytPelny() const { return m_odczytPelny; }

protected:
    QString PodpisCommand4(bool zajety) const override;
    void Form_Unload() override;

private:
    void Zbuduj();
    void Pokaz(const multi::OdczytMulti& o);
    void ZatrzymajPomiar() override;
    void ZerujLubUsun(int kanal, bool zeruj);
    bool Zaznaczony(int kanal) const;
    KopiaFabryczna Kopia();

    QProgressBar* m_pasek = nullptr;
    QComboBox* m_typO2 = nullptr;
    QComboBox* m_zakresO2 = nullptr;
    QComboBox* m_zaokraglenieO2 = nullptr;
    bool m_kopiaTrwa = false;
    bool m_odczytPelny = false;
};

// A new window, loaded (object name "frmSensMulti"); the caller shows it.
QWidget* UtworzFrmSensMulti(QWidget* rodzic = nullptr);

} // namespace vx::boards
