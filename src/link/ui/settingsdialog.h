#pragma once
// frmProperties: the settings dialog. Serial port, language (switched at
// once) and record settings; OK takes the values into their globals and
// reconnects while the program is offline. The settings file receives them
// when the main window unloads. While it is open the port is closed and every
// cyclic reading is paused; when it closes they measure again as their Start
// leaves them, or stay off when the link is down (the connect said why), and
// the main window shows the link as it is. Abort after an OK whose port would
// not open puts back the port and the link the dialog found.

#include "link/connect.h"
#include "link/cyclicreading.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vx::link {

// What the dialog needs of the main window; the main window implements it,
// tests use a recorder.
class UslugiDialoguUstawien {
public:
    virtual ~UslugiDialoguUstawien() = default;
    // Lowers gZajety, refreshes the main window and shows the port alone in
    // its status bar.
    virtual void PokazPortWStatusie() = 0;
    // The main window's captions from the dictionary.
    virtual void PodstawTekstyMDI() = 0;
    virtual void OdswiezOknoGlowne() = 0;
    virtual void UstawTekstStatusu(const QString& tekst) = 0;
};

// Entries of the port list: the device names found, in natural order
// (ttyS2 before ttyS10), and the stored port at the end when it is not among
// them. Empty names are left out.
QStringList ListaPortow(const QStringList& znalezione, const QString& biezacy);

// Limits of the two whole numbers of the record settings.
constexpr int kMinTik = 1;
constexpr int kMaksTik = 32767;

// A whole number of the record settings as typed: digits only, within the
// limits; nullopt otherwise.
std::optional<int> CzytajTik(const QString& tekst);

class frmProperties : public QDialog {
    Q_OBJECT

public:
    // Chooses the record file: starts from `plik`, returns the name chosen or
    // an empty text when cancelled.
    using WyborPliku = std::function<QString(QWidget* rodzic, const QString& plik)>;

    // Loads the dialog: fills the fields from the globals, closes the serial
    // port, shows the port in the status bar, fills the port list (the stored
    // port selected) and the language list. `uslugi` may be null.
    explicit frmProperties(UslugiDialoguUstawien* uslugi, QWidget* rodzic = nullptr);
    ~frmProperties() override;

    // Shows the dialog modally (settings command, reconnect and start-up
    // while offline); returns QDialog::Accepted after OK.
    static int Pokaz(UslugiDialoguUstawien* uslugi, QWidget* rodzic = nullptr);

    // Ports found on this computer (device names).
    static QStringList PortyKomputera();

    void ustawWyborPliku(WyborPliku wybor) { m_wyborPliku = std::move(wybor); }

    // OK, Abort and the close box all end here.
    void done(int wynik) override;

    // Event handlers.
    void cboLang_Click();
    void Command1_Click(); // OK
    void Command2_Click(); // Abort
    void Command3_Click(); // record file

    QTabWidget* TabStrip1() const { return m_zakladki; }
    QComboBox* cboCOMM() const { return m_porty; }
    QComboBox* cboLang() const { return m_jezyki; }
    QLineEdit* Text1() const { return m_tikOdczytu; }
    QLineEdit* Text2() const { return m_tikZapisu; }
    QLineEdit* Text3() const { return m_plik; }
    QPushButton* Command1() const { return m_ok; }
    QPushButton* Command2() const { return m_przerwij; }
    QPushButton* Command3() const { return m_zmien; }

    // Clicks of the language list since load; an odd click switches the
    // language, the even one is the list's own reselection afterwards.
    int LicznikKlikniec = 0;

private:
    void WypelnijPorty();
    void WypelnijJezyki();
    void WybierzJezyk(int indeks);
    void UstawTekstyJezyka();
    // A whole number within the limits, or the message and the field focused.
    bool CzytajTik(QLineEdit* pole, const QString& komunikat, int& wynik);

    UslugiDialoguUstawien* m_uslugi;
    WyborPliku m_wyborPliku;
    // The readings measuring when the dialog opened, and the connection then.
    std::optional<PrzerwaPomiarow> m_przerwa;
    StanPolaczenia m_polaczenie;
    // An OK whose port would not open has left the program without a link.
    bool m_polaczenieZmienione = false;

    QTabWidget* m_zakladki = nullptr;
    QGroupBox* m_ramki[3] = {};
    QLabel* m_etykietaPortu = nullptr;    // Label2
    QLabel* m_etykietaJezyka = nullptr;   // Label6
    QLabel* m_etykietaOdczytu = nullptr;  // Label4
    QLabel* m_sekundy = nullptr;          // Label1
    QLabel* m_etykietaZapisu = nullptr;   // Label5
    QLabel* m_odczytow = nullptr;         // Label3
    QLabel* m_etykietaPliku = nullptr;    // Label7
    QComboBox* m_porty = nullptr;
    QComboBox* m_jezyki = nullptr;
    QLineEdit* m_tikOdczytu = nullptr;
    QLineEdit* m_tikZapisu = nullptr;
    QLineEdit* m_plik = nullptr;
    QPushButton* m_zmien = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_przerwij = nullptr;
};

} // namespace vx::link
