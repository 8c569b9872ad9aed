#include "link/ui/settingsdialog.h"

#include "core/language.h"
#include "core/messages.h"
#include "core/state.h"
#include "link/connect.h"
#include "link/state.h"
#include "link/transport.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSerialPortInfo>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace vx::link {

using core::Tekst;

namespace {
// Runs of digits compare by their value, so ttyS2 comes before ttyS10.
bool PrzedWPorzadkuNaturalnym(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ki = i;
            qsizetype kj = j;
            while (ki < a.size() && a.at(ki).isDigit())
                ++ki;
            while (kj < b.size() && b.at(kj).isDigit())
                ++kj;
            // Without leading zeros the longer run is the larger number.
            QStringView liczbaA = QStringView(a).mid(i, ki - i);
            QStringView liczbaB = QStringView(b).mid(j, kj - j);
            while (liczbaA.size() > 1 && liczbaA.front() == QLatin1Char('0'))
                liczbaA = liczbaA.mid(1);
            while (liczbaB.size() > 1 && liczbaB.front() == QLatin1Char('0'))
                liczbaB = liczbaB.mid(1);
            if (liczbaA.size() != liczbaB.size())
                return liczbaA.size() < liczbaB.size();
            if (const int r = liczbaA.compare(liczbaB); r != 0)
                return r < 0;
            i = ki;
            j = kj;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    return a < b;
}
} // namespace

QStringList ListaPortow(const QStringList& znalezione, const QString& biezacy)
{
    QStringList lista;
    for (const QString& p : znalezione)
        if (!p.isEmpty() && !lista.contains(p))
            lista << p;
    std::sort(lista.begin(), lista.end(), PrzedWPorzadkuNaturalnym);
    // A pseudo-terminal or a port gone since it was chosen is still offered,
    // so OK never changes the port on its own.
    if (!biezacy.isEmpty() && !lista.contains(biezacy))
        lista << biezacy;
    return lista;
}

QStringList frmProperties::PortyKomputera()
{
    QStringList nazwy;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        nazwy << info.portName();
    return nazwy;
}

namespace {
QString DomyslnyWyborPliku(QWidget* rodzic, const QString& plik)
{
    QFileDialog dialog(rodzic);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // The record file is appended to, so an existing one is no reason to ask.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!plik.isEmpty())
        dialog.selectFile(plik);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

int frmProperties::Pokaz(UslugiDialoguUstawien* uslugi, QWidget* rodzic)
{
    frmProperties dialog(uslugi, rodzic);
    return dialog.exec();
}

frmProperties::frmProperties(UslugiDialoguUstawien* uslugi, QWidget* rodzic)
    : QDialog(rodzic), m_uslugi(uslugi), m_wyborPliku(DomyslnyWyborPliku)
{
    setObjectName(QStringLiteral("frmProperties"));

    m_zakladki = new QTabWidget;
    m_zakladki->setObjectName(QStringLiteral("TabStrip1"));
    for (int i = 0; i < 3; ++i) {
        m_ramki[i] = new QGroupBox;
        m_ramki[i]->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        auto* strona = new QWidget;
        strona->setObjectName(QStringLiteral("PicOptions%1").arg(i + 1));
        auto* ukladStrony = new QVBoxLayout(strona);
        ukladStrony->addWidget(m_ramki[i]);
        ukladStrony->addStretch();
        m_zakladki->addTab(strona, QString());
    }

    // Page 1: serial port. Pseudo-terminals are not listed, so a path can be typed.
    m_etykietaPortu = new QLabel;
    m_porty = new QComboBox;
    m_porty->setObjectName(QStringLiteral("cboCOMM"));
    m_porty->setEditable(true);
    m_porty->setInsertPolicy(QComboBox::NoInsert);
    auto* uklad1 = new QHBoxLayout(m_ramki[0]);
    uklad1->addWidget(m_etykietaPortu);
    uklad1->addWidget(m_porty, 1);

    // Page 2: language.
    m_etykietaJezyka = new QLabel;
    m_jezyki = new QComboBox;
    m_jezyki->setObjectName(QStringLiteral("cboLang"));
    auto* uklad2 = new QHBoxLayout(m_ramki[1]);
    uklad2->addWidget(m_etykietaJezyka);
    uklad2->addWidget(m_jezyki, 1);

    // Page 3: record settings.
    m_etykietaOdczytu = new QLabel;
    m_tikOdczytu = new QLineEdit;
    m_tikOdczytu->setObjectName(QStringLiteral("Text1"));
    m_sekundy = new QLabel;
    m_etykietaZapisu = new QLabel;
    m_tikZapisu = new QLineEdit;
    m_tikZapisu->setObjectName(QStringLiteral("Text2"));
    m_odczytow = new QLabel;
    m_etykietaPliku = new QLabel;
    m_plik = new QLineEdit;
    m_plik->setObjectName(QStringLiteral("Text3"));
    m_plik->setReadOnly(true);
    m_zmien = new QPushButton;
    m_zmien->setObjectName(QStringLiteral("Command3"));
    auto* uklad3 = new QGridLayout(m_ramki[2]);
    uklad3->addWidget(m_etykietaOdczytu, 0, 0);
    uklad3->addWidget(m_tikOdczytu, 0, 1);
    uklad3->addWidget(m_sekundy, 0, 2);
    uklad3->addWidget(m_etykietaZapisu, 1, 0);
    uklad3->addWidget(m_tikZapisu, 1, 1);
    uklad3->addWidget(m_odczytow, 1, 2);
    uklad3->addWidget(m_etykietaPliku, 2, 0, 1, 3);
    uklad3->addWidget(m_plik, 3, 0, 1, 2);
    uklad3->addWidget(m_zmien, 3, 2);

    m_ok = new QPushButton(QStringLiteral("&OK"));
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_przerwij = new QPushButton;
    m_przerwij->setObjectName(QStringLiteral("Command2"));
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(m_ok);
    przyciski->addWidget(m_przerwij);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(m_zakladki);
    uklad->addLayout(przyciski);

    connect(m_ok, &QPushButton::clicked, this, &frmProperties::Command1_Click);
    connect(m_przerwij, &QPushButton::clicked, this, &frmProperties::Command2_Click);
    connect(m_zmien, &QPushButton::clicked, this, &frmProperties::Command3_Click);
    connect(m_jezyki, &QComboBox::activated, this, [this] { cboLang_Click(); });

    // Load.
    resize(313, 280);
    if (const QScreen* ekran = screen())
        move(ekran->availableGeometry().center() - rect().center());
    m_tikOdczytu->setText(QString::number(core::stan.gTikOdczytu));
    m_tikZapisu->setText(core::stan.gTikZapisuDysku);
    m_plik->setText(core::stan.gPlikZapisu);
    // The readings stop before their port goes: a tick meanwhile would open it
    // again, and after OK it may be another port or none.
    m_przerwa.emplace();
    m_polaczenie = ZapamietajPolaczenie();
    BiezaceLacze().ZamknijPort();
    if (m_uslugi)
        m_uslugi->PokazPortWStatusie();
    WypelnijPorty();
    core::stan.gFormaWywolujaca = this;
    LicznikKlikniec = 0;
    WypelnijJezyki();
    WybierzJezyk(core::stan.gIndeksJezyka);
    UstawTekstyJezyka();
}

frmProperties::~frmProperties()
{
    // No window may be left pointing at a dialog that is gone.
    if (core::stan.gFormaWywolujaca == this)
        core::stan.gFormaWywolujaca = nullptr;
}

void frmProperties::WypelnijPorty()
{
    m_porty->clear();
    const QStringList lista = ListaPortow(PortyKomputera(), core::stan.gPortCOM);
    m_porty->addItems(lista);
    if (lista.isEmpty()) {
        core::MsgBox(Tekst("TxtMsg_031"));
        return;
    }
    // The stored port is always in the list: select it.
    m_porty->setCurrentIndex(std::max(0, static_cast<int>(lista.indexOf(core::stan.gPortCOM))));
}

void frmProperties::WypelnijJezyki()
{
    const core::ListaJezykow lista =
        core::WypelnijListeJezykow(core::KatalogProgramu(), core::stan.gTeksty, core::stan.gKodJezyka);
    const QSignalBlocker blokada(m_jezyki);
    m_jezyki->clear();
    m_jezyki->addItems(lista.pozycje);
    core::stan.gIndeksJezyka = lista.indeks;
}

void frmProperties::WybierzJezyk(int indeks)
{
    {
        const QSignalBlocker blokada(m_jezyki);
        m_jezyki->setCurrentIndex(indeks);
    }
    // Selecting an entry counts as a click of the list.
    cboLang_Click();
}

void frmProperties::cboLang_Click()
{
    ++LicznikKlikniec;
    if (LicznikKlikniec % 2 == 0)
        return;
    const int indeks = m_jezyki->currentIndex();
    if (indeks < 0)
        return;
    // A language that does not load leaves the program in the one it had; the
    // code follows it, so the settings file never names a language that is
    // not there.
    core::PrzelaczJezyk(core::KodPozycjiListy(m_jezyki->itemText(indeks), core::stan.gTeksty), core::stan.gKodJezyka);
    WypelnijJezyki();
    UstawTekstyJezyka();
    if (m_uslugi)
        m_uslugi->PodstawTekstyMDI();
    WybierzJezyk(core::stan.gIndeksJezyka);
}

void frmProperties::UstawTekstyJezyka()
{
    setWindowTitle(Tekst("frmProp_001"));
    m_zakladki->setTabText(0, Tekst("frmProp_002"));
    m_zakladki->setTabText(1, Tekst("frmProp_003"));
    m_zakladki->setTabText(2, Tekst("frmProp_004"));
    m_ramki[0]->setTitle(Tekst("frmProp_005") + QLatin1Char(':'));
    m_etykietaPortu->setText(Tekst("frmProp_006") + QLatin1Char(':'));
    m_ramki[1]->setTitle(Tekst("frmProp_007"));
    m_etykietaJezyka->setText(Tekst("frmProp_008") + QLatin1Char(':'));
    m_ramki[2]->setTitle(Tekst("frmProp_009"));
    m_etykietaOdczytu->setText(Tekst("frmProp_010") + QLatin1Char(':'));
    m_sekundy->setText(Tekst("Txt_sec"));
    m_etykietaZapisu->setText(Tekst("frmProp_011") + QLatin1Char(':'));
    m_odczytow->setText(Tekst("frmProp_012"));
    m_etykietaPliku->setText(Tekst("frmProp_013"));
    m_zmien->setText(Tekst("Txt_Change"));
    m_przerwij->setText(Tekst("Txt_Abort"));
}

void frmProperties::Command3_Click()
{
    const QString nazwa = m_wyborPliku ? m_wyborPliku(this, core::stan.gPlikZapisu) : QString();
    if (nazwa.isEmpty())
        return;
    core::stan.gPlikZapisu = nazwa;
    m_plik->setText(nazwa);
}

std::optional<int> CzytajTik(const QString& tekst)
{
    // Digits only: a blank, a sign or a base prefix is a typing slip, not a number.
    if (tekst.isEmpty())
        return std::nullopt;
    for (const QChar c : tekst)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int v = tekst.toInt(&ok, 10);
    if (!ok || v < kMinTik || v > kMaksTik)
        return std::nullopt;
    return v;
}

bool frmProperties::CzytajTik(QLineEdit* pole, const QString& komunikat, int& wynik)
{
    if (const auto v = link::CzytajTik(pole->text())) {
        wynik = *v;
        return true;
    }
    core::MsgBox(komunikat, core::Przyciski::OK, core::Ikona::Krytyczna, Tekst("TxtMsg_030"));
    m_zakladki->setCurrentIndex(2);
    pole->setFocus();
    pole->selectAll();
    return false;
}

void frmProperties::Command1_Click()
{
    // Everything is checked before anything is taken, so a refusal leaves
    // every global as it was.
    int tikOdczytu = 0;
    int tikZapisu = 0;
    if (!CzytajTik(m_tikOdczytu, Tekst("frmProp_014"), tikOdczytu))
        return;
    if (!CzytajTik(m_tikZapisu, Tekst("frmProp_015"), tikZapisu))
        return;
    const QString port = m_porty->currentText().trimmed();
    if (port.isEmpty()) {
        core::MsgBox(Tekst("frmProp_016"), core::Przyciski::OK, core::Ikona::Krytyczna, Tekst("TxtMsg_030"));
        m_zakladki->setCurrentIndex(0);
        m_porty->setFocus();
        return;
    }

    const QString poprzedni = core::stan.gPortCOM;
    core::stan.gTikZapisuDysku = QString::number(tikZapisu);
    core::stan.gTikOdczytu = tikOdczytu;
    core::stan.gPortCOM = port;
    if (m_uslugi)
        m_uslugi->UstawTekstStatusu(TekstPortu(port));
    BiezaceLacze().ZamknijPort();
    setEnabled(false);
    const std::optional<BladPortu> blad = PolaczZWybranymPortem(poprzedni);
    setEnabled(true);
    // The main window shows the outcome before the message explains it.
    if (m_uslugi)
        m_uslugi->OdswiezOknoGlowne();
    if (blad) {
        m_polaczenieZmienione = true;
        // Left open, so another port can be picked at once.
        core::MsgBox(Tekst("TxtMsg_029") + QStringLiteral("\n\n") + TekstBleduPortu(port, *blad),
                     core::Przyciski::OK, core::Ikona::Krytyczna, Tekst("TxtMsg_030"));
        m_zakladki->setCurrentIndex(0);
        m_porty->setFocus();
        return;
    }
    accept();
}

void frmProperties::Command2_Click() { reject(); }

void frmProperties::done(int wynik)
{
    // Abort after a failed OK: the port that would not open is not kept, and
    // the modules found on the old one are listed again.
    if (wynik != QDialog::Accepted && m_polaczenieZmienione) {
        PrzywrocPolaczenie(m_polaczenie);
        m_polaczenieZmienione = false;
    }
    QDialog::done(wynik);
    if (m_przerwa) {
        // A connect that found no analyzer has said so in its own box; the
        // readings then stay off (a Start tells again if it is pressed).
        if (!stan.gOffLine)
            m_przerwa->Wznow();
        m_przerwa.reset();
    }
    // Abort: the title, the slots and "On Line" instead of the port alone
    // the dialog left in the status bar (OK has refreshed after its connect).
    if (wynik != QDialog::Accepted && m_uslugi)
        m_uslugi->OdswiezOknoGlowne();
}

} // namespace vx::link
