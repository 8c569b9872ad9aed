/*
 * Builds one frame of radio buttons per setting, preselects what the shared settings record
 * ircal::stan.nastawy holds and writes the new choice to the board. Saving runs in a fixed order:
 * collect the choice, stop at a missing one, ask for confirmation, write, then report. During the
 * write, a callback copies values from that same record into the calling window, so the window
 * shows the record and not the radio buttons. Success closes the dialog, while a failure leaves it
 * open with the choice intact.
 */
#include "irboards/ui/dividerdialog.h"

#include "core/messages.h"
#include "core/state.h"
#include "core/ui/namedcontrols.h"
#include "ircal/boardops.h"
#include "ircal/state.h"
#include "link/cyclicreading.h"
#include "link/transport.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx::irboards {

using core::Ikona;
using core::MsgBox;
using core::Odpowiedz;
using core::Przyciski;

namespace {

// Each number serves as the index in m_grupy and as the N of FrameN and OptionN(i), so changing
// one also renames controls. The frames stand in the order 1, 2, 4, 3, 5, so the numbers are not
// screen positions.
constexpr int kGrupaDzielnika = 1;
constexpr int kGrupaRoundera = 2;
constexpr int kGrupaDP = 3;
constexpr int kGrupaRoundera1 = 4;
constexpr int kGrupaJednostki = 5;

} // namespace

// Six slots let the group numbers 1 to 5 index the vector directly; slot 0 stays null.
FrmDividerIR::FrmDividerIR(QWidget* rodzic) : DialogZapisu(rodzic), m_grupy(6, nullptr)
{
    setObjectName(QStringLiteral("FrmDividerIR"));
    setWindowTitle(QStringLiteral("SensIR module settings"));
    // One frame per setting: option captions and, beside some, the fixed
    // label of what one step means (Label1(0..9)).
    struct Opis {
        int grupa;
        const char* tytul;
        std::vector<const char*> podpisy;
        // The first member is only the number in the name Label1(n). The row comes from the
        // position in the list: in the DP frame the first pair, 9 and "10", stands beside option
        // 0, captioned "-1".
        std::vector<std::pair<int, const char*>> etykiety;
    };
    const Opis opisy[] = {
        {kGrupaDzielnika, "Divider", {"1", "10", "100", "1000", "10000"},
         {{0, "1ppm"}, {1, "10ppm"}, {2, "0.01%"}, {3, "0.1%"}, {4, "1%"}}},
        {kGrupaRoundera, "Rounder", {"1", "2", "5", "10", "50", "100"}, {}},
        {kGrupaRoundera1, "Rounder1", {"1", "2", "5", "10", "50", "100"}, {}},
        {kGrupaDP, "DP", {"-1", "0", "1", "2", "3"}, {{9, "10"}, {8, "1"}, {7, "0.1"}, {6, "0.01"}, {5, "0.001"}}},
        {kGrupaJednostki, "Unit", {"ppm", "%"}, {}},
    };
    auto* ramki = new QHBoxLayout;
    for (const Opis& o : opisy) {
        QGroupBox* ramka = core::NazwanaGrupa(QStringLiteral("Frame%1").arg(o.grupa), this, QLatin1String(o.tytul));
        auto* siatka = new QGridLayout(ramka);
        // Button ids are the option indices from 0, not the captions: the divider caption "100"
        // has id 2. Opcja and Wybor both work with these ids.
        auto* grupa = new QButtonGroup(this);
        m_grupy[std::size_t(o.grupa)] = grupa;
        for (std::size_t i = 0; i < o.podpisy.size(); ++i) {
            auto* opcja = new QRadioButton(QLatin1String(o.podpisy[i]), ramka);
            opcja->setObjectName(QStringLiteral("Option%1(%2)").arg(o.grupa).arg(i));
            grupa->addButton(opcja, int(i));
            siatka->addWidget(opcja, int(i), 0);
            // A frame with an empty label list, such as Rounder, gets no second column.
            if (i < o.etykiety.size()) {
                const auto& [nr, tekst] = o.etykiety[i];
                siatka->addWidget(core::NazwanaEtykieta(QStringLiteral("Label1(%1)").arg(nr), ramka, QLatin1String(tekst)),
                                  int(i), 1);
            }
        }
        // The empty row below the last option takes the spare height, so the two unit options stay
        // at the top beside frames with five or six.
        siatka->setRowStretch(int(o.podpisy.size()), 1);
        ramki->addWidget(ramka);
    }
    auto* ok = core::NazwanyPrzycisk(QStringLiteral("OKButton"), this, QStringLiteral("Save"));
    auto* anuluj = core::NazwanyPrzycisk(QStringLiteral("CancelButton"), this, QStringLiteral("Close"));
    connect(ok, &QPushButton::clicked, this, link::Polecenie(ok, [this] { OKButton_Click(); }));
    connect(anuluj, &QPushButton::clicked, this, &FrmDividerIR::CancelButton_Click);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(ok);
    przyciski->addWidget(anuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(ramki);
    uklad->addLayout(przyciski);

    // Form_Load: the board's values preselected where they are offered.
    const ircal::NastawyIR& n = ircal::stan.nastawy;
    // An empty option leaves its whole group unchecked, and Wybor then reports that setting as not
    // chosen, so a value outside the offered ones must be picked anew before saving. The unit code
    // is its own option index, 0 or 1; a larger code selects nothing.
    const std::pair<int, std::optional<int>> wybrane[] = {
        {kGrupaDzielnika, OpcjaDzielnika(n.gDzielnik)},
        {kGrupaRoundera, OpcjaRoundera(n.gRounder)},
        {kGrupaRoundera1, OpcjaRoundera(n.gRounder1)},
        {kGrupaDP, OpcjaDP(n.gDP)},
        {kGrupaJednostki, n.gJednostkaIR <= 1 ? std::optional<int>(n.gJednostkaIR) : std::nullopt},
    };
    for (const auto& [grupa, opcja] : wybrane)
        if (opcja)
            Opcja(grupa, *opcja)->setChecked(true);
}

QWidget* UtworzFrmDividerIR(QWidget* rodzic) { return new FrmDividerIR(rodzic); }

// at() throws for a number above 5, while 0 passes and returns the null slot.
QButtonGroup* FrmDividerIR::Grupa(int grupa) const { return m_grupy.at(std::size_t(grupa)); }

QRadioButton* FrmDividerIR::Opcja(int grupa, int indeks) const
{
    // An index without a button gives null, so callers must pass an index the group really has.
    return qobject_cast<QRadioButton*>(Grupa(grupa)->button(indeks));
}

WyborDzielnika FrmDividerIR::Wybor() const
{
    const auto wybrana = [this](int grupa) {
        // checkedId() is -1 when no button is checked; as ids start at 0, the sign alone tells the
        // two cases apart.
        const int id = Grupa(grupa)->checkedId();
        return id >= 0 ? std::optional<int>(id) : std::nullopt;
    };
    // The order follows the fields of WyborDzielnika, with group 4 (Rounder1) before group 3 (DP).
    // Both have the same type, so swapping them would compile and mix up the settings.
    return {wybrana(kGrupaDzielnika), wybrana(kGrupaRoundera), wybrana(kGrupaRoundera1), wybrana(kGrupaDP),
            wybrana(kGrupaJednostki)};
}

void FrmDividerIR::PokazOdczytane(UstawienieDzielnika u)
{
    QObject* w = core::stan.gFormaWywolujaca;
    const ircal::NastawyIR& n = ircal::stan.nastawy;
    switch (u) {
    case UstawienieDzielnika::Dzielnik:
        core::UstawTekstKontrolki(w, QStringLiteral("Text7"), QString::number(n.gDzielnik));
        break;
    case UstawienieDzielnika::Rounder:
        core::UstawTekstKontrolki(w, QStringLiteral("Text8"), QString::number(n.gRounder));
        break;
    case UstawienieDzielnika::Rounder1:
        core::UstawTekstKontrolki(w, QStringLiteral("Text8a"), QString::number(n.gRounder1));
        break;
    case UstawienieDzielnika::Jednostka: {
        const QString jednostka = ircal::NazwaJednostkiIR(n.gJednostkaIR);
        core::UstawTekstKontrolki(w, QStringLiteral("Text15"), jednostka);
        // The old unit is still in lblJedn(1) here and the conversion needs it, so the label may
        // be overwritten only after this step; otherwise the number would be converted from the
        // new unit to itself. A calling window without one of the two controls skips the
        // conversion, and an empty result leaves the number as it was.
        const auto stezenie = core::TekstKontrolki(w, QStringLiteral("txtStezenie(1)"));
        const auto etykieta = core::TekstKontrolki(w, QStringLiteral("lblJedn(1)"));
        if (stezenie && etykieta)
            if (const auto nowe = PrzeliczoneStezenie(*stezenie, n.gJednostkaIR, *etykieta))
                core::UstawTekstKontrolki(w, QStringLiteral("txtStezenie(1)"), *nowe);
        core::UstawTekstKontrolki(w, QStringLiteral("lblJedn(1)"), jednostka);
        break;
    }
    case UstawienieDzielnika::DP:
        core::UstawTekstKontrolki(w, QStringLiteral("Text11"), QString::number(n.gDP));
        break;
    }
}

void FrmDividerIR::OKButton_Click()
{
    // Ignores another save while one is still running.
    if (m_trwa)
        return;
    // Taken once, so the choice that was checked and confirmed is the one that gets written.
    const WyborDzielnika w = Wybor();
    if (const auto brak = BrakujacyWybor(w)) {
        MsgBox(core::Tekst(QLatin1String(KluczBrakuWyboru(*brak))));
        // lang-keys: TxtMsg_007 TxtMsg_008 TxtMsg_009 TxtMsg_010 TxtMsg_011
        return;
    }
    if (MsgBox(core::Tekst("TxtMsg_012"), Przyciski::TakNie, Ikona::Brak, core::Tekst("TxtMsg_013")) != Odpowiedz::Tak)
        return;
    m_trwa = true;
    std::optional<UstawienieDzielnika> nieudane;
    // Declared outside the block because cicha ends with it: the collected errors are copied out
    // first, and the message boxes below open after the quiet work is over.
    link::ZebraneBledy bledy;
    {
        // One box for a failure, with the link's trouble in it.
        const link::CichaPraca cicha;
        nieudane = ZapiszUstawieniaDzielnika(w, [this](UstawienieDzielnika u) { PokazOdczytane(u); });
        bledy = cicha.bledy();
    }
    m_trwa = false;
    // An empty value means that every setting went through; otherwise it names the one that
    // failed, and its name goes into the error box.
    if (!nieudane) {
        MsgBox(core::Tekst("TxtMsg_014"));
        accept();
        return;
    }
    QString tekst = core::Tekst("TxtMsg_015") + QLatin1Char('\n') + NazwaUstawieniaDzielnika(*nieudane);
    link::DodajBledyLacza(tekst, bledy);
    MsgBox(tekst, Przyciski::OK, Ikona::Krytyczna, core::Tekst("TxtMsg_016"));
}

void FrmDividerIR::CancelButton_Click() { reject(); }

} // namespace vx::irboards
