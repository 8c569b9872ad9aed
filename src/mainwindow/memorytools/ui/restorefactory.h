#pragma once
// frmRestoreFactory: backup copies of the modules' EEPROMs on disk. A row per
// slot 3..11 shows the module found there; a module's whole image is read
// into a backup file in the data folder, the files of a chosen folder are
// paired with the modules by serial number and description, and a paired
// file is written back into its module.

#include <QString>
#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vx::mainwindow {

class frmRestoreFactory : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPierwszySlot = 3;
    static constexpr int kOstatniSlot = 11;

    explicit frmRestoreFactory(QWidget* rodzic = nullptr);
    ~frmRestoreFactory() override;

    struct WierszModulu {
        QString opis;
        QString wersja;
        QString numerSeryjny;
        QString plikPrzywracania; // full path of the file paired with the row
    };

    // Runs once, after the window is first shown (or when called).
    void Form_Load();

    void OdswiezListeModulow();
    void ListaPlikowKopii();
    void DopasujPlikiKopii();
    // Backup of one slot; `cichy` keeps the final message back. True when a
    // file was written.
    bool ZapiszKopieModulu(int slot, bool cichy);
    // Why the last backup of a slot saved nothing (empty after a saved one).
    const QString& powodBrakuKopii() const { return m_powod; }

    void Command1_Click();         // back up every present module
    void Command2_Click(int slot); // back up this slot
    void Command3_Click();         // browse for the folder
    void Command4_Click(int slot); // restore the row's file
    void Command5_Click();         // refresh
    void Command6_Click(int slot); // choose the row's file by hand
    void cmdCancel_Click();

    const WierszModulu& wiersz(int slot) const { return m_wiersze[static_cast<std::size_t>(slot)]; }
    const QStringList& plikiKopii() const { return m_pliki; }
    bool trwa() const { return m_trwa; }
    // The progress of the running backup or restore (nullptr when none runs).
    class PostepOkna* postep() const { return m_postep; }

protected:
    void showEvent(QShowEvent* zdarzenie) override;
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    struct KontrolkiWiersza {
        QLabel* label1 = nullptr;
        QLabel* label2 = nullptr;
        QLabel* label3 = nullptr;
        QPushButton* command2 = nullptr;
        QLabel* label7 = nullptr;
        QPushButton* command6 = nullptr;
        QPushButton* command4 = nullptr;
    };
    void UstawTekstyJezyka();
    void PokazPlikWiersza(int slot, const QString& sciezka);
    bool ModulObecny(int slot) const;

    std::array<WierszModulu, 17> m_wiersze;
    std::array<KontrolkiWiersza, 17> m_kontrolki;
    QStringList m_pliki;
    QGroupBox* m_frame1 = nullptr;
    QGroupBox* m_frame4 = nullptr;
    QLabel* m_naglowki[5] = {}; // Label4, Label5, Label6, Label8, Label9
    QLineEdit* m_text1 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_command5 = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    bool m_zaladowana = false;
    bool m_trwa = false;
    class PostepOkna* m_postep = nullptr;
    QString m_powod;
};

// A new backup and restore window (object name "frmRestoreFactory"); the
// caller shows it.
QWidget* UtworzFrmRestoreFactory(QWidget* rodzic = nullptr);

} // namespace vx::mainwindow
