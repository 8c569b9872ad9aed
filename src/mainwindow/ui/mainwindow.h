#pragma once
// MDIForm1: the main window. It owns the serial port and the transport, shows
// the shared state (device, modules, selection, busy, recording, offline,
// service mode) through the one refresh, and carries out the menu commands:
// the module dispatch of the calibration command, the open-window guard,
// service mode, reconnect and the windows of the other subsystems, which it
// opens by name through the window registry.

#include "link/transport.h"
#include "link/ui/settingsdialog.h"
#include "mainwindow/dispatch.h"
#include "core/ui/windowregistry.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QWidget;

namespace vx::mainwindow {

class MDIForm1 : public QMainWindow, public link::UslugiOknaGlownego, public link::UslugiDialoguUstawien {
    Q_OBJECT

public:
    // `port`: the line to talk through (not owned); nullptr: the window's own
    // serial port. The tick lengths go to the transport.
    explicit MDIForm1(link::Port* port = nullptr, int tikOdpowiedziMs = 100, int tikCzekaniaMs = 50,
                      QWidget* rodzic = nullptr);
    ~MDIForm1() override;

    // The main window while one exists, else nullptr.
    static MDIForm1* Instancja();

    // Load step: the command line, the language, the captions, the refresh.
    void Form_Load(const QString& liniaKomend);

    // The current "ComPort" is for this run only; `zapisany` is what the
    // settings file keeps unless the user picks another port meanwhile.
    void UstawPortTymczasowy(const QString& zapisany);

    // Services for the transport and the settings dialog.
    void OdswiezOknoGlowne() override;
    void UstawTekstStatusu(const QString& tekst) override;
    bool SlotZaznaczony(int indeks) const override;
    void Beep() override;
    void KursorOczekiwania(bool wlaczony) override;

    void OdswiezOkno() { OdswiezOknoGlowne(); }
    // Lowers the busy flag, refreshes and leaves only the port in the status bar.
    void PokazPortWStatusie() override;
    // Captions from the dictionary.
    void PodstawTekstyMDI() override;

    // Opens a window through its registered opener, shown as `jak` says;
    // false when no opener is registered under the name.
    bool PokazOkno(const QString& nazwa, core::Pokazanie jak, const QString& polecenie = QString());

    // Controls other windows use.
    link::Lacze& Lacze() { return *m_lacze; }
    link::Port* Port() const { return m_port; }
    QRadioButton* Option1(int indeks) const; // nullptr for 1, 2 and out of range
    QLabel* lblWersja() const { return m_lblWersja; }
    QLineEdit* Text1() const { return m_text1; }
    QLineEdit* Text2() const { return m_text2; }
    QFrame* Picture2() const { return m_picture2; }
    QFrame* Picture4() const { return m_picture4; }
    QMdiArea* ObszarMDI() const { return m_obszar; }
    QString TekstStatusu() const;

    // Asks for the service password; the text confirmed in this showing, or
    // nullopt. Replaceable for tests; by default the password dialog.
    std::function<std::optional<QString>(QWidget*)> zapytajOHaslo;

    // Menu and button handlers.
    void mnuKalibracja_Click();
    void mnuSensIRAll_Click();
    void mnuScreens_Click();
    void mnuPrintOuts_Click();
    void mnuFuels_Click();
    void mnuFlow_Click();
    void mnuConvertReport_Click();
    void Command3_Click(); // "Test": the report grid, modal
    void mnuFlashEE_Click();
    void xxx_Click();
    void mnuRX_Click();
    void mnuRaportROM_Click();
    void mnuRestoreFactory_Click();
    void mnuReconnect_Click();
    void mnuPort_Click();
    void mnuMode_Click();
    void mnuO_Click();
    void mnuQuit_Click();
    void Command1_Click(); // release port, also mnuZwolnij
    void Command6_Click(); // debug order
    void Option1_Click();  // selection mark

    // Openers of the calibration command.
    void OtworzNastawyCPU();
    void OtworzFormeIR() { OtworzForme(Otwieracz::IR); }
    void OtworzFormeSensElch() { OtworzForme(Otwieracz::SensElch); }
    void OtworzFormeSensTemp() { OtworzForme(Otwieracz::SensTemp); }
    void OtworzFormeAnaOut() { OtworzForme(Otwieracz::AnaOut); }
    void OtworzFormeSensMulti() { OtworzForme(Otwieracz::SensMulti); }
    void OtworzFormeSensAna() { OtworzForme(Otwieracz::SensAna); }

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    // True (with a beep) while an exchange waits: the port must stay as it is.
    bool PortWUzyciu();
    void Zbuduj();
    QAction* Akcja(QMenu* menu, const char* nazwa, const QString& tekst, void (MDIForm1::*obsluga)());
    void OtworzForme(Otwieracz otwieracz);
    void OtworzScreensLubPrintOuts(const QString& okno, core::Pokazanie jak, const QString& polecenie);
    // Beeps and shows the guard message when a guarded window is open.
    bool StrazBlokuje(const QString& kluczKomunikatu = QStringLiteral("TxtMsg_111"));
    void PokazOdmowe(const Odmowa& odmowa);
    void ZaznaczSlot(int indeks);
    int ZaznaczonySlot() const;
    bool ZapiszUstawienia();

    link::Port* m_port = nullptr;
    std::unique_ptr<link::Port> m_wlasnyPort;
    std::unique_ptr<link::Lacze> m_lacze;
    link::Lacze* m_poprzednieLacze = nullptr;
    std::optional<QString> m_portZapisany; // set while the port is for this run only
    QString m_portTymczasowy;
    int m_kursory = 0;

    std::array<QRadioButton*, link::kLiczbaAdresow> m_option1{};
    QButtonGroup* m_grupa = nullptr;
    QMdiArea* m_obszar = nullptr;
    QWidget* m_picture1 = nullptr;
    QFrame* m_picture3 = nullptr;
    QFrame* m_picture2 = nullptr;
    QFrame* m_picture4 = nullptr;
    QFrame* m_picture6 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_lblWersja = nullptr;
    QLabel* m_status = nullptr;
    QLineEdit* m_text1 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command6 = nullptr;

    QMenu* m_mnuFile = nullptr;
    QMenu* m_mnuMMCReport = nullptr;
    QMenu* m_mnuDebug = nullptr;
    QAction* m_mnuReconnect = nullptr;
    QAction* m_mnuPort = nullptr;
    QAction* m_mnuMode = nullptr;
    QAction* m_mnuRestoreFactory = nullptr;
    QAction* m_mnuQuit = nullptr;
    QAction* m_mnuKalibracja = nullptr;
    QAction* m_mnuSensIRAll = nullptr;
    QAction* m_mnuScreens = nullptr;
    QAction* m_mnuPrintOuts = nullptr;
    QAction* m_mnuFuels = nullptr;
    QAction* m_mnuFlow = nullptr;
    QAction* m_mnuConvertReport = nullptr;
    QAction* m_command3 = nullptr;
    QAction* m_mnuFlashEE = nullptr;
    QAction* m_mnuO = nullptr;
};

// The main window's procedures for the other windows; they do nothing while
// no main window exists.
void OdswiezOknoGlowne();
void OdswiezOkno();
void PokazPortWStatusie();
void PodstawTekstyMDI();

} // namespace vx::mainwindow
