#pragma once
// frmTypIR: the gas an IR board measures (byte 0 of cell 256). It writes the
// chosen code or "no gas" (255), reads it back and puts the gas name read
// back into the calling window's Text6 (gFormaWywolujaca).

#include "core/ui/writedialog.h"
#include "link/transport.h"

#include <array>

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace vx::irboards {

class frmTypIR : public core::DialogZapisu {
    Q_OBJECT
public:
    explicit frmTypIR(QWidget* rodzic = nullptr);

    void OKButton_Click();     // save the selected gas
    void Command1_Click();     // no gas
    void CancelButton_Click(); // close without writing
    QRadioButton* Option1(int indeks) const;

    // Writes and reports; the caller's Text6 shows the gas read back.
    bool ZapiszTypGazuDoEEPROM(quint8 kod);

private:
    void UstawTekstyJezyka();
    // "TxtMsg_006" with the link's trouble of the last write.
    QString TekstNiezapisanego() const;

    std::array<QRadioButton*, 7> m_option1{};
    QButtonGroup* m_grupa = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_anuluj = nullptr;
    link::ZebraneBledy m_bledy; // the transport's messages of the last write, counted
};

QWidget* UtworzFrmTypIR(QWidget* rodzic = nullptr);

} // namespace vx::irboards
