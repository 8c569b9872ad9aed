#pragma once
// frmSensElch: the service window of the electrochemical board (types 32 to
// 47): its settings read, the 2-s measuring of all seven channels with the
// "Results.csv" log, zero, calibrate and remove per channel, the standard
// presets, the channel matrix, the board's baud flag, the gas-type,
// averaging-time and serial-number dialogs and the factory copy.

#include "boards/factorycopy.h"
#include "boards/ui/boardwindow.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QCloseEvent;
class QProgressBar;

namespace vx::boards {

namespace elch {
struct OdczytElch;
}

inline const QString kNazwaOknaElch = QStringLiteral("frmSensElch");

class frmSensElch : public OknoPlyty {
    Q_OBJECT

public:
    explicit frmSensElch(QWidget* rodzic = nullptr);

    // Reads the board into the window (only the channel blocks when
    // `czesciowy`), with the hourglass and the busy flag.
    void Reload(bool czesciowy);
    void UstalAktywnoscWFormie() override;

    void Command4_Click(); // start / stop measuring, the progress bar with it
    void cmdKal_Click(int kanal);
    void cmdZeruj_Click(int kanal);
    void cmdUsun_Click(int kanal);
    void cmdStandard_Click();
    void Command3_Click(); // standard NTC reference
    void Command9_Click(); // save matrix
    void Command5_Click(); // baud flag
    void CmdTypGazu_Click(int kanal);
    void Command6_Click(); // read factory
    void Command8_Click(); // save factory

    // The window's members as last read.
    std::array<int, 7> DPKanalu{};
    std::array<quint8, 7> JednostkaKanalu{};
    std::array<double, 7> ZeroKanalu{};
    std::array<double, 36> MacierzKanalow{};
    quint8 FlagaPredkosci = 0;

protected:
    void UstawTekstyJezyka() override;
    void CzytajDaneModulu() override { Reload(false); }
    void OdczytCykliczny() override;
    QString PodpisCommand4(bool zajety) const override;
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void Zbuduj();
    void Pokaz(const elch::OdczytElch& odczyt, bool czesciowy);
    void ZapiszPomiarDoPliku();
    // Measuring stopped after the link was lost during a cycle.
    void ZatrzymajPomiar() override;
    void UstawPostep(int wartosc);
    KopiaFabryczna Kopia();
    // A pattern write (`zapis`, false when the link broke) with the window
    // busy; then the board read again and the empty order.
    void ZapiszWzorzec(const std::function<bool()>& zapis);
    // Zero or removal (`rozkaz`, the new zero or nothing) with the window
    // busy; a new zero is shown and copied to the factory area.
    void ZmienZero(int kanal, const std::function<std::optional<int>(int)>& rozkaz);

    QProgressBar* m_pasek = nullptr;
    bool m_kopiaTrwa = false;
};

QWidget* UtworzFrmSensElch(QWidget* rodzic);

} // namespace vx::boards
