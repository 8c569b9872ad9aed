#include "mainwindow/memorytools/ui/flashee.h"

#include "core/ui/widgetutils.h"
#include "mainwindow/memorytools/ui/workguard.h"

#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"
#include "link/cellcheck.h"
#include "link/connect.h"
#include "link/cyclicreading.h"
#include "link/state.h"
#include "link/transport.h"
#include "mainwindow/memorytools/cellnames.h"
#include "mainwindow/memorytools/editorops.h"
#include "mainwindow/memorytools/imagemodel.h"
#include "core/ui/filedialogs.h"
#include "mainwindow/memorytools/filenames.h"
#include "mainwindow/memorytools/ui/progress.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vx::mainwindow {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;

// The window is disabled and cannot be closed while a command runs: every
// command waits for replies with the user interface running.
namespace {
QLabel* Etykieta(const QString& nazwa, QWidget* rodzic)
{
    auto* l = new QLabel(rodzic);
    l->setObjectName(nazwa);
    return l;
}
} // namespace

frmFlashEE::frmFlashEE(QWidget* rodzic) : QWidget(rodzic)
{
    setObjectName(QStringLiteral("frmFlashEE"));

    m_model = new ModelObrazuEE(&stanPamieci.gObrazEE, this);
    m_siatka = new QTableView(this);
    m_siatka->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_siatka->setModel(m_model);
    m_siatka->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_siatka->verticalHeader()->hide();
    m_siatka->verticalHeader()->setDefaultSectionSize(m_siatka->fontMetrics().height() + 4);
    connect(m_siatka->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { MSFlexGrid1_SelChange(); });
    connect(m_siatka->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { MSFlexGrid1_SelChange(); });

    const char* nazwyPolecen[] = {"Command1", "Command2", "Command3", "Command4", "Command5"};
    const char* teksty[] = {"Read from module", "Save to file", "Read from file", "Save to module", "Close"};
    auto* polecenia = new QVBoxLayout;
    for (int i = 1; i <= 5; ++i) {
        m_command[i] = new QPushButton(QString::fromLatin1(teksty[i - 1]), this);
        m_command[i]->setObjectName(QString::fromLatin1(nazwyPolecen[i - 1]));
        polecenia->addWidget(m_command[i]);
    }
    // The read, the file save (it asks the module's number) and the write wait
    // for any exchange under way; the file read and Close send nothing.
    connect(m_command[1], &QPushButton::clicked, this, link::Polecenie(m_command[1], [this] { Command1_Click(); }));
    connect(m_command[2], &QPushButton::clicked, this, link::Polecenie(m_command[2], [this] { Command2_Click(); }));
    connect(m_command[3], &QPushButton::clicked, this, &frmFlashEE::Command3_Click);
    connect(m_command[4], &QPushButton::clicked, this, link::Polecenie(m_command[4], [this] { Command4_Click(); }));
    connect(m_command[5], &QPushButton::clicked, this, &frmFlashEE::Command5_Click);

    // Single-cell write.
    m_frmSaveData = new QGroupBox(QStringLiteral("Saving data"), this);
    m_frmSaveData->setObjectName(QStringLiteral("frmSaveData"));
    auto* zapis = new QGridLayout(m_frmSaveData);
    auto* label5 = new QLabel(QStringLiteral("Page #:"), m_frmSaveData);
    label5->setObjectName(QStringLiteral("Label5"));
    m_txtEEAddr = new QLineEdit(QStringLiteral("0"), m_frmSaveData);
    m_txtEEAddr->setObjectName(QStringLiteral("txtEEAddr"));
    zapis->addWidget(label5, 0, 0);
    zapis->addWidget(m_txtEEAddr, 0, 1, 1, 3);
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::number(i + 1) + QLatin1Char(':'), m_frmSaveData);
        l->setObjectName(QStringLiteral("lblBytes2Save(%1)").arg(i));
        m_txtEEData[i] = new QLineEdit(QStringLiteral("FF"), m_frmSaveData);
        m_txtEEData[i]->setObjectName(QStringLiteral("txtEEData(%1)").arg(i));
        m_txtEEData[i]->setMaxLength(8);
        zapis->addWidget(l, 1 + i / 2, 2 * (i % 2));
        zapis->addWidget(m_txtEEData[i], 1 + i / 2, 2 * (i % 2) + 1);
    }
    m_cbHexFormat = new QCheckBox(QStringLiteral("Hex format"), m_frmSaveData);
    m_cbHexFormat->setObjectName(QStringLiteral("cbHexFormat"));
    m_cbHexFormat->setChecked(true);
    m_btnSaveEE = new QPushButton(QStringLiteral("Save in EE"), m_frmSaveData);
    m_btnSaveEE->setObjectName(QStringLiteral("btnSaveEE"));
    zapis->addWidget(m_cbHexFormat, 3, 0, 1, 4);
    zapis->addWidget(m_btnSaveEE, 4, 0, 1, 4);
    connect(m_btnSaveEE, &QPushButton::clicked, this, link::Polecenie(m_btnSaveEE, [this] { btnSaveEE_Click(); }));

    // Selected cell.
    auto* bajty = new QVBoxLayout;
    const char* nazwyBajtow[] = {"Lbl1", "lbl2", "lbl3", "lbl4"};
    for (int i = 0; i < 4; ++i) {
        m_lblBajt[i] = Etykieta(QString::fromLatin1(nazwyBajtow[i]), this);
        bajty->addWidget(m_lblBajt[i]);
    }
    m_frame1 = new QGroupBox(QStringLiteral("Multiple Bytes"), this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    auto* wiele = new QVBoxLayout(m_frame1);
    m_lbl21 = Etykieta(QStringLiteral("Lbl21"), m_frame1);
    m_lbl43 = Etykieta(QStringLiteral("Lbl43"), m_frame1);
    m_label2 = Etykieta(QStringLiteral("Label2"), m_frame1);
    m_label1 = Etykieta(QStringLiteral("Label1"), m_frame1);
    m_label4 = Etykieta(QStringLiteral("Label4"), m_frame1);
    m_label3 = Etykieta(QStringLiteral("Label3"), m_frame1);
    for (QLabel* l : {m_lbl21, m_lbl43, m_label2, m_label1, m_label4, m_label3})
        wiele->addWidget(l);

    auto* prawa = new QVBoxLayout;
    prawa->addLayout(polecenia);
    prawa->addWidget(m_frmSaveData);
    prawa->addLayout(bajty);
    prawa->addWidget(m_frame1);
    prawa->addStretch();

    // The image's origin and the write's target, also where a narrow frame
    // cuts the title.
    m_lblObraz = Etykieta(QStringLiteral("lblObraz"), this);
    m_lblObraz->setWordWrap(true);
    auto* lewa = new QVBoxLayout;
    lewa->addWidget(m_lblObraz);
    lewa->addWidget(m_siatka, 1);

    auto* uklad = new QHBoxLayout(this);
    uklad->addLayout(lewa, 1);
    uklad->addLayout(prawa);

    // Columns 0 and 2..5 are 500 twips wide; the name column takes the rest.
    QHeaderView* naglowek = m_siatka->horizontalHeader();
    for (int k : {0, 2, 3, 4, 5}) {
        naglowek->setSectionResizeMode(k, QHeaderView::Fixed);
        m_siatka->setColumnWidth(
            k, std::max(core::Twipy(this, 500), m_siatka->fontMetrics().horizontalAdvance(QStringLiteral("DTA4")) + 8));
    }
    naglowek->setSectionResizeMode(ModelObrazuEE::KolumnaNazwy, QHeaderView::Stretch);
    resize(760, 560);

    // The title follows the main window's slot selection: it names the
    // module a write would go to.
    m_tytul = new QTimer(this);
    m_tytul->setInterval(300);
    connect(m_tytul, &QTimer::timeout, this, &frmFlashEE::AktualizujTytul);
}

frmFlashEE::~frmFlashEE() = default;

QWidget* UtworzFrmFlashEE(QWidget* rodzic) { return new frmFlashEE(rodzic); }

void frmFlashEE::showEvent(QShowEvent* zdarzenie)
{
    QWidget::showEvent(zdarzenie);
    // The load may read the whole module: the window is on screen first.
    if (!m_zaladowana)
        QTimer::singleShot(0, this, &frmFlashEE::Form_Load);
}

void frmFlashEE::closeEvent(QCloseEvent* zdarzenie)
{
    if (m_trwa) {
        zdarzenie->ignore();
        // Closing mid-way is how a board gets half an image: ask, and stop
        // between pages so the operation can still report what it did.
        if (m_postep && !m_postep->anulowano()
            && MsgBox(core::Tekst("frmFla_036"), Przyciski::TakNie, Ikona::Pytanie, Podpis()) == core::Odpowiedz::Tak
            && m_postep)
            m_postep->anuluj();
        return;
    }
    QWidget::closeEvent(zdarzenie);
    // Form_Unload.
    OdswiezOknoLacza();
}

void frmFlashEE::Form_Load()
{
    if (m_zaladowana)
        return;
    // Another window's memory operation owns the link and the shared image:
    // wait for its end with every command off, then load as usual.
    if (TrwaOperacjaPamieci()) {
        if (!m_czekaNaOperacje) {
            m_czekaNaOperacje = true;
            setEnabled(false);
            UstawTekstyJezyka();
            UstawStatusLacza(core::Tekst("frmFla_037"));
        }
        QTimer::singleShot(100, this, &frmFlashEE::Form_Load);
        return;
    }
    if (m_czekaNaOperacje) {
        m_czekaNaOperacje = false;
        setEnabled(true);
    }
    m_zaladowana = true;
    m_command[4]->setVisible(core::stan.gTrybSerwisowy);
    AktualizujTytul();
    OdswiezOknoLacza();
    const quint8 adres = link::AdresModulu();
    if (!(stanPamieci.gObrazEEWazny && stanPamieci.gObrazEEAdres == adres))
        WypelnijFrmFlashEE();
    PodstawNazwyStron();
    WypelnijSiatkeEE();
    UstawTekstyJezyka();
    m_tytul->start();
}

QString frmFlashEE::Podpis() const { return core::Tekst("frmFla_001"); }

void frmFlashEE::AktualizujTytul()
{
    const quint8 adres = link::AdresModulu();
    const QString tytul = TytulEdytoraEE(Podpis(), stanPamieci.gZrodloObrazu, adres);
    if (tytul != windowTitle())
        setWindowTitle(tytul);
    QString opis = OpisZrodlaEE(stanPamieci.gZrodloObrazu);
    if (const QString cel = OpisCeluEE(adres); !cel.isEmpty())
        opis += QLatin1Char('\n') + cel;
    if (opis != m_lblObraz->text())
        m_lblObraz->setText(opis);
}

void frmFlashEE::UstawTekstyJezyka()
{
    AktualizujTytul();
    m_command[1]->setText(core::Tekst("frmFla_002"));
    m_command[2]->setText(core::Tekst("frmFla_003"));
    m_command[3]->setText(core::Tekst("frmFla_004"));
    m_command[4]->setText(core::Tekst("frmFla_005"));
    m_command[5]->setText(core::Tekst("frmFla_006"));
    m_label2->setText(core::Tekst("frmFla_007") + QLatin1Char(':'));
    m_label4->setText(core::Tekst("frmFla_008") + QLatin1Char(':'));
}

bool frmFlashEE::WypelnijFrmFlashEE()
{
    WynikOdczytuObrazu wynik;
    {
        PracaOkna praca(this, m_trwa);
        PostepOkna postep(this, Podpis());
        m_postep = &postep;
        wynik = WypelnijObrazEE(
            link::AdresModulu(), [this](int komorka) { m_model->zmienionaKomorka(komorka); }, postep.postep());
        m_postep = nullptr;
    }
    AktualizujTytul();
    if (wynik.kompletny)
        MSFlexGrid1_SelChange();
    else
        MsgBox(TekstNieudanegoOdczytu(wynik), Przyciski::OK, Ikona::Krytyczna, Podpis());
    return wynik.kompletny;
}

void frmFlashEE::PodstawNazwyStron()
{
    const quint8 adres = link::AdresModulu();
    const int typ = adres < link::kLiczbaAdresow ? link::stan.gModuly[adres][0] : 255;
    const QString plik = core::KatalogProgramu() + QLatin1Char('/') + PlikNazwKomorekDlaTypu(typ);
    m_model->ustawNazwy(CzytajNazwyKomorek(plik));
}

void frmFlashEE::WypelnijSiatkeEE() { m_model->zmienionyObraz(); }

void frmFlashEE::MSFlexGrid1_SelChange()
{
    // The end row follows the mouse (Qt's current cell); the other end of
    // the selection is where it started.
    const QModelIndex biezacy = m_siatka->currentIndex();
    const int koniec = biezacy.isValid() ? biezacy.row() : 0;
    int poczatek = koniec;
    for (const QItemSelectionRange& r : m_siatka->selectionModel()->selection())
        if (r.top() <= koniec && koniec <= r.bottom())
            poczatek = koniec == r.top() ? r.bottom() : r.top();

    const WartosciKomorki w = Wartosci(KomorkaObrazu(stanPamieci.gObrazEE, koniec));
    for (int i = 0; i < 4; ++i)
        m_lblBajt[i]->setText(QString::number(i + 1) + QStringLiteral(":  ") + QString::number(w.b[i]));
    m_lbl21->setText(QStringLiteral("2-1:  ") + QString::number(w.slowo21));
    m_lbl43->setText(QStringLiteral("4-3:  ") + QString::number(w.slowo43));
    m_label1->setText(QString::number(w.bezZnaku));
    m_label3->setText(QString::number(w.zeZnakiem));

    PokazBajtyWPolach(KomorkaObrazu(stanPamieci.gObrazEE, poczatek));
    m_txtEEAddr->setText(QString::number(poczatek));
}

void frmFlashEE::PokazBajtyWPolach(const std::array<quint8, 4>& bajty)
{
    const bool hex = m_cbHexFormat->isChecked();
    for (int i = 0; i < 4; ++i)
        m_txtEEData[i]->setText(hex ? core::Hex2(bajty[i]) : QString::number(bajty[i]));
}

void frmFlashEE::Command1_Click()
{
    if (m_trwa)
        return;
    const quint8 adres = link::AdresModulu();
    bool odpowiada = false;
    link::ZebraneBledy bledy;
    {
        PracaOkna praca(this, m_trwa);
        const link::CichaPraca cicha;
        odpowiada = link::SprawdzModul(true);
        bledy = cicha.bledy();
    }
    // A module that does not answer is not read: one box says why (a port
    // that would not open included), not one per exchange and a summary.
    if (!odpowiada && adres != 0 && adres != link::kBrakAdresu) {
        QString tekst = core::Tekst("TxtMsg_132");
        link::DodajBledyLacza(tekst, bledy);
        MsgBox(tekst, Przyciski::OK, Ikona::Krytyczna, core::Tekst("TxtMsg_133"));
        return;
    }
    // Only a complete read made now may go to this module's file: an earlier
    // mark may stand over an image loaded from another module's file since.
    const bool kompletny = WypelnijFrmFlashEE();
    if (kompletny && stanPamieci.gObrazEEWazny && stanPamieci.gObrazEEAdres == adres)
        Command2_Click();
}

void frmFlashEE::Command2_Click()
{
    if (m_trwa)
        return;
    WynikZapisuPlikuEE wynik;
    {
        PracaOkna praca(this, m_trwa);
        wynik = ZapiszObrazEEDoPliku(link::AdresModulu());
    }
    switch (wynik.stan) {
    case WynikZapisuPlikuEE::Stan::Zapisany:
        MsgBox(TekstZapisuPlikuEE(wynik), Przyciski::OK, Ikona::Brak, link::kTytulProgramu);
        break;
    case WynikZapisuPlikuEE::Stan::BladPliku:
        MsgBox(core::Tekst("frmFla_012") + QLatin1Char('\n') + wynik.sciezka + QLatin1Char('\n') + wynik.blad,
               Przyciski::OK, Ikona::Krytyczna, Podpis());
        break;
    case WynikZapisuPlikuEE::Stan::Czesciowy:
        MsgBox(core::Tekst("frmFla_013"), Przyciski::OK, Ikona::Krytyczna, Podpis());
        break;
    case WynikZapisuPlikuEE::Stan::BrakNumeru:
        break; // the transport has told why
    }
}

void frmFlashEE::Command3_Click()
{
    if (m_trwa)
        return;
    const QString plik = core::Dialogi().otworz(this, Podpis(), core::stan.gKatalogDanych + QStringLiteral("/FlashEE.bin"),
                                          FiltrObrazowEE());
    if (plik.isEmpty())
        return;
    switch (WczytajObrazEEZPliku(plik)) {
    case BladPlikuObrazu::Brak:
        WypelnijSiatkeEE();
        MSFlexGrid1_SelChange();
        AktualizujTytul();
        break;
    case BladPlikuObrazu::ZaKrotki:
        MsgBox(core::Tekst("frmFla_010") + QLatin1Char('\n') + plik, Przyciski::OK, Ikona::Krytyczna, Podpis());
        break;
    case BladPlikuObrazu::NieMoznaOtworzyc:
    case BladPlikuObrazu::BladOdczytu:
        MsgBox(core::Tekst("frmFla_011") + QLatin1Char('\n') + plik, Przyciski::OK, Ikona::Krytyczna, Podpis());
        break;
    }
}

void frmFlashEE::Command4_Click()
{
    if (m_trwa)
        return;
    for (;;) {
        std::optional<WynikZapisuObrazu> wynik;
        {
            PracaOkna praca(this, m_trwa);
            PostepOkna postep(this, Podpis());
            m_postep = &postep;
            wynik = ZapiszObrazEEDoModulu(link::AdresModulu(), postep.postep());
            m_postep = nullptr;
        }
        if (!wynik) {
            MsgBox(core::Tekst("frmFla_013"), Przyciski::OK, Ikona::Krytyczna, Podpis());
            return;
        }
        MSFlexGrid1_SelChange();
        UstawStatusLacza(TekstStatusuCOM());
        if (wynik->zweryfikowany()) {
            MsgBox(core::Tekst("TxtMsg_020"), Przyciski::OK, Ikona::Informacja, core::Tekst("TxtMsg_021"));
            return;
        }
        // Nothing went out: nothing to write again over.
        if (wynik->nicNieWyslano()) {
            MsgBox(TekstNieudanegoZapisu(*wynik), Przyciski::OK, Ikona::Krytyczna, link::kTytulProgramu);
            return;
        }
        // A module left with part of the old and part of the new image: say
        // so, and offer the whole write again.
        if (MsgBox(TekstNieudanegoZapisu(*wynik) + QStringLiteral("\n\n") + core::Tekst("frmFla_023"),
                   Przyciski::TakNie, Ikona::Krytyczna, link::kTytulProgramu)
            != core::Odpowiedz::Tak)
            return;
    }
}

void frmFlashEE::Command5_Click()
{
    core::ZamknijOkno(this);
}

void frmFlashEE::btnSaveEE_Click()
{
    if (m_trwa)
        return;
    const bool hex = m_cbHexFormat->isChecked();
    const std::array<QString, 4> bajty{m_txtEEData[0]->text(), m_txtEEData[1]->text(), m_txtEEData[2]->text(),
                                       m_txtEEData[3]->text()};
    const auto wpis = CzytajWpisKomorki(m_txtEEAddr->text(), bajty, hex);
    std::optional<link::WynikZapisuKomorki> wynik;
    link::ZebraneBledy bledy;
    if (wpis) {
        PracaOkna praca(this, m_trwa);
        wynik = ZapiszKomorkeEE(link::AdresModulu(), *wpis, &bledy);
    }
    // The status bar shows the link as this write left it (an earlier
    // failure's "Off Line" no longer stands after an exchange that answered).
    OdswiezOknoLacza();
    if (!wynik) {
        MsgBox(core::Tekst("txtFlashEE_008"), Przyciski::OK, Ikona::Krytyczna, Podpis());
        return;
    }
    // Only a verified page reaches the boxes and the grid. After a failure the
    // boxes keep what was typed (a second Save writes that, never bytes the
    // failed verification left), and the box names what was read, if anything.
    const bool udany = wynik->stan == link::StanZapisuKomorki::Zweryfikowany;
    if (udany) {
        PokazBajtyWPolach(wynik->odczytane);
        m_model->zmienionaKomorka(wpis->komorka);
    }
    MsgBox(TekstZapisuKomorki(*wynik, bledy), Przyciski::OK, udany ? Ikona::Informacja : Ikona::Krytyczna, Podpis());
}

} // namespace vx::mainwindow
