#pragma once
// The thermal-drift windows of both IR generations, one design:
// diaDryftTermiczny for the older board (opened by frmSensIR2ch.Command20)
// and frmDryftTermiczny for the newer one (frmSensIR2ch_vexlor.Command20).
// Both reach their caller only through gFormaWywolujaca and its control
// names: its measuring timer "Timer1", its live signal "Text1" and its
// temperature ("Text14" older, "Text22" newer).

#include "compensation/drift.h"

#include <QDialog>
#include <QPointer>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vx::compensation {

class OknoDryftu : public QDialog {
    Q_OBJECT
public:
    // Fields as typed.
    PolaDryftu Pola() const;
    void PokazPola(const PolaDryftu& pola);

    QLineEdit* Wzorzec(int tabela) const { return m_wzorzec[std::size_t(tabela)]; }
    QLineEdit* Gaz(int tabela, int i) const { return m_gaz[std::size_t(tabela)][std::size_t(i)]; }
    QLineEdit* Temp(int tabela, int i) const { return m_temp[std::size_t(tabela)][std::size_t(i)]; }
    QCheckBox* Uzyj(int tabela, int i) const { return m_uzyj[std::size_t(tabela)][std::size_t(i)]; }
    QPushButton* Zlap(int tabela, int i) const { return m_zlap[std::size_t(tabela)][std::size_t(i)]; }
    QPushButton* Zapisz() const { return m_zapisz; }
    QPushButton* Domyslne() const { return m_domyslne; }

    // Default: fields only, nothing written.
    void Domyslne_Click();
    // Capture of point `i` of table C0 (0) or C1 (1).
    void zlap_Click(int tabela, int indeks);
    void Command1_Click();

    void reject() override;

protected:
    OknoDryftu(const QString& nazwa, const QString& przyciskZapisu, const QString& przyciskDomyslnych,
               const QString& ramka, QWidget* rodzic);

    // The caller's temperature box.
    virtual QString PoleTemperaturyWywolujacej() const = 0;
    // A use box changed (by the user, a read or Default).
    virtual void UzycieZmienione() {}

    // The check of every field before anything is sent; a field that is not
    // a number or lies outside its cell gets its message (temperatures are
    // checked by the caller first, with their own message).
    std::optional<ObszarDryftu> SprawdzPola();
    // The write, the empty order and the read-back shown in the fields.
    WynikZapisuDryftu ZapiszTabele(const ObszarDryftu& obszar, bool stopNaBledzie, bool cichyOdczyt,
                                   const std::function<void(int)>& przedZapisem);
    // "TxtMsg_020" only when every cell verified, else the cells that failed.
    void PokazWynikZapisu(const WynikZapisuDryftu& wynik);
    void CzytajTabele(bool cichy);

    // The caller's measuring timer, while the caller lives.
    QTimer* TimerWywolujacej() const;
    // The captions over the tables' fields, as the window shows them.
    NaglowkiDryftu Naglowki() const;

    QPointer<QObject> m_wywolujaca;
    QGroupBox* m_ramka = nullptr;
    std::array<QLabel*, 2> m_tabela{}, m_label2{}, m_label8{}, m_label10{};
    QPushButton* m_command1 = nullptr;
    QPushButton* m_zapisz = nullptr;
    QPushButton* m_domyslne = nullptr;
    bool m_trwa = false;

private:
    std::array<QLineEdit*, 2> m_wzorzec{};
    std::array<std::array<QLineEdit*, kLiczbaPunktowDryftu>, 2> m_gaz{}, m_temp{};
    std::array<std::array<QCheckBox*, kLiczbaPunktowDryftu>, 2> m_uzyj{};
    std::array<std::array<QPushButton*, kLiczbaPunktowDryftu>, 2> m_zlap{};
};

// The older board's window: fixed texts, its own silent read, ACTIVE/INACTIVE.
class diaDryftTermiczny : public OknoDryftu {
    Q_OBJECT
public:
    explicit diaDryftTermiczny(QWidget* rodzic = nullptr);

    void Form_Load();
    void Command13_Click(); // Save
    void Command2_Click() { Domyslne_Click(); }
    void ActiveInactive();

protected:
    QString PoleTemperaturyWywolujacej() const override { return QStringLiteral("Text14"); }
    void UzycieZmienione() override { ActiveInactive(); }

private:
    QLabel* m_label3 = nullptr;
};

// The newer board's window: language captions, the correction flag of cell
// 64, service mode for capture, Save and Default, a wait before writing.
class frmDryftTermiczny : public OknoDryftu {
    Q_OBJECT
public:
    explicit frmDryftTermiczny(QWidget* rodzic = nullptr);

    void Form_Load();
    void UstawTekstyJezyka();
    void CzytajFlageKorekcji();
    void cbOnOffTempCorr_Click();
    void UstalDostepSerwisowy();
    void UstalAktywnoscKorekcji();
    void btnSave_Click();
    void btnDefault_Click() { Domyslne_Click(); }

    QCheckBox* FlagaKorekcji() const { return m_flaga; }

    // Delay ticks after pausing the caller, before the first write.
    int TikiPrzedZapisem = 1000;

protected:
    QString PoleTemperaturyWywolujacej() const override { return QStringLiteral("Text22"); }

private:
    QCheckBox* m_flaga = nullptr;
};

QWidget* UtworzDiaDryftTermiczny(QWidget* rodzic = nullptr);
QWidget* UtworzFrmDryftTermiczny(QWidget* rodzic = nullptr);

} // namespace vx::compensation
