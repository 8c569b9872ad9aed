#pragma once
// frmSensAna: the service window of the analog-input board (types 128 to
// 143): eight channels switched on and off, their settings and live values
// every 2 s, calibration against a reference, zero and removal per channel,
// the references and calibration signals of all channels written by hand,
// the serial-number and averaging-time dialogs and the factory copy. Logic
// in boards/anaboard.h.

#include "boards/factorycopy.h"
#include "boards/ui/boardwindow.h"

#include <QString>

class QProgressBar;

namespace vx::boards {

namespace ana {
struct OdczytAna;
}

class frmSensAna : public OknoPlyty {
    Q_OBJECT

public:
    explicit frmSensAna(QWidget* rodzic = nullptr);

    // Form_Load; measuring stays off when the first read lost the link.
    void Zaladuj();

    void UstalAktywnoscWFormie() override;
    void UstawTekstyJezyka() override;
    // Reads everything shown, with the busy flag raised; stops at the first
    // failed exchange (measuring stops too) or when measuring was stopped.
    void CzytajDaneModulu() override;
    // One reading of the eight channels: busy only while it runs.
    void OdczytCykliczny() override;

    // The mouse (or the keyboard) changed a channel's box.
    void Check1_MouseUp(int kanal);
    // The switch alone; its failure text (empty on success).
    QString ZmienStanKanalu(int kanal);
    void cmdKal_Click(int kanal);
    void cmdZeruj_Click(int kanal);
    void cmdUsun_Click(int kanal);
    void Command2_Click(); // serial number
    void Command5_Click(); // averaging times
    void Command6_Click(); // restore the factory copy
    void Command8_Click(); // save the factory copy
    void Command9_Click(); // the table by hand

    // The last read was complete.
    bool odczytPelny() const { return m_odczytPelny; }

protected:
    QString PodpisCommand4(bool zajety) const override;

private:
    void Zbuduj();
    void Pokaz(const ana::OdczytAna& o);
    // Measuring off after a failed exchange; the window stays usable.
    void ZatrzymajPomiar() override;
    void ZerujLubUsun(int kanal, bool zeruj);
    KopiaFabryczna Kopia();

    QProgressBar* m_pasek = nullptr;
    bool m_kopiaTrwa = false;
    bool m_odczytPelny = false;
    bool m_laczeZerwane = false;
};

// A new window, loaded (object name "frmSensAna"); the caller shows it.
QWidget* UtworzFrmSensAna(QWidget* rodzic = nullptr);

} // namespace vx::boards
