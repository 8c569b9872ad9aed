#include "link/connect.h"

#include "core/codes.h"
#include "core/messages.h"
#include "core/state.h"
#include "link/orders.h"
#include "link/ordercodes.h"
#include "link/port.h"
#include "link/readconfirm.h"
#include "link/state.h"
#include "link/transport.h"

#include <QDebug>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <utility>

namespace vx::link {

namespace {

constexpr int kDlugoscBezposrednia = 7;
constexpr int kDlugoscPrzezCPU = 9;
constexpr int kOstatniSkanowanyAdres = 11;
constexpr quint8 kMaksTypCPU = 15;        // type codes above belong to modules
constexpr quint8 kMinWersjaCPU = 17;
constexpr int kAdresSamotny = 16;
inline const QString kBrakWersji = QStringLiteral("255.255");

struct Proba {
    const char* ustawienia;
    double predkosc;
    bool cichy; // only the last attempt reports its time-out
};
constexpr std::array<Proba, 2> kProby = {{{"38400, N, 8, 1", 38400, true}, {"19200, N, 8, 1", 19200, false}}};

// major.high digit.low digit, the two digits being the halves of one byte.
QString TekstWersji(quint8 glowna, quint8 cyfry)
{
    return QStringLiteral("%1.%2.%3").arg(glowna).arg(cyfry >> 4).arg(cyfry & 0x0F);
}

void Odswiez(UslugiOknaGlownego* uslugi)
{
    if (uslugi)
        uslugi->OdswiezOknoGlowne();
}

void Status(UslugiOknaGlownego* uslugi, const QString& tekst)
{
    if (uslugi)
        uslugi->UstawTekstStatusu(tekst);
}

// Every slot empty, with no version left behind from an earlier scan.
void WyczyscModuly()
{
    for (auto& wpis : stan.gModuly)
        wpis.fill(255);
    stan.gWersjeModulow.fill(QString());
}

// What a connect that found nothing leaves: offline, every slot empty.
void BezAnalizatora()
{
    stan.gOffLine = true;
    WyczyscModuly();
}

QString TekstProby() { return QStringLiteral("19200,N,8,1: ") + TekstPortu(core::stan.gPortCOM); }

// Addresses 1 to 11 through the CPU. False when the line was lost for good
// (the port cannot be opened again): the rest is then not scanned.
bool SkanujModuly(Lacze& lacze)
{
    for (int a = 1; a <= kOstatniSkanowanyAdres; ++a)
        stan.gWersjeModulow[a] = kBrakWersji;
    // One identification; its bytes 1 to 4 (type, version, gas).
    bool utracone = false;
    // Every silent address closes the port; a port that will not open again
    // would only give a box per address and a false success.
    const auto otwarty = [&lacze, &utracone] {
        if (!utracone && !lacze.PortOtwarty())
            lacze.OtworzPort();
        utracone = utracone || !lacze.PortOtwarty();
        return !utracone;
    };
    // `odlozona`: the first pass, which puts off a slot whose answer is not
    // proven (a silent slot before it still owes answers) instead of waiting
    // out those answers at each slot.
    const auto identyfikuj = [&otwarty](int a, QByteArray& bajty, bool* odlozona = nullptr) {
        if (!otwarty())
            return false;
        const std::initializer_list<int> parametry = {0, 0, 0, 0, 0, 0};
        const bool odpowiedzial =
            odlozona ? PierwszaProbaOdczytu(quint8(a), kRozkazIdentyfikacji, parametry, kDlugoscPrzezCPU, true, odlozona)
                     : WymianaRozkazu(quint8(a), kRozkazIdentyfikacji, parametry, kDlugoscPrzezCPU, true);
        stan.gOffLine = false;
        if (!odpowiedzial)
            return false;
        bajty = QByteArray(reinterpret_cast<const char*>(&stan.gOdp[1]), 4);
        return true;
    };
    // The closing ask of a confirmation: its answer is not kept, so one not
    // proven (the silent slots' answers are still owed) is not waited out.
    const auto zamknij = [&identyfikuj](int a) {
        QByteArray bajty;
        bool odlozona = false;
        return identyfikuj(a, bajty, &odlozona) || odlozona;
    };
    // The whole answer of the slot answered last, and the slots whose answer
    // repeated the one before it byte for byte.
    QByteArray poprzednia;
    QList<int> powtorzone;
    const auto calaOdpowiedz = [] {
        return QByteArray(reinterpret_cast<const char*>(stan.gBuforRX.data()), kDlugoscPrzezCPU);
    };
    PotwierdzenieOdczytow potwierdzenie;
    // The slots whose identification stands (all those answered, when the
    // line was lost and nothing more can be asked).
    const auto wpisz = [&potwierdzenie](const QList<int>& niepewne) {
        for (int a = 1; a <= kOstatniSkanowanyAdres; ++a) {
            const QByteArray b = potwierdzenie.wartosc(a);
            if (b.size() != 4 || niepewne.contains(a))
                continue;
            stan.gModuly[a] = {quint8(b[0]), quint8(b[3])};
            stan.gWersjeModulow[a] = QStringLiteral("%1.%2").arg(quint8(b[1])).arg(quint8(b[2]));
        }
    };
    const auto odczytano = [&](int a, const QByteArray& bajty) {
        potwierdzenie.Odczytano(a, bajty);
        const QByteArray cala = calaOdpowiedz();
        if (cala == poprzednia)
            powtorzone.append(a);
        poprzednia = cala;
    };
    // The silent slots' answers stay owed for a while, and no reply is
    // proven while they do. A slot put off so is proven by agreeing answers
    // right away (more of them than those owed could make up: a few
    // identifications), and the quiet that makes them final is the next
    // silent slot's wait, shared by every slot proven since (or awaited
    // after the last slot).
    lacze.Zgodne(false); // nothing of an earlier scan
    // Nor of this one after it: its rounds count for its own slots alone.
    const auto bezZgod = qScopeGuard([&lacze] { lacze.Zgodne(false); });
    QList<int> odlozone;
    QList<int> wBiegu; // proven on the way, once the line is seen quiet
    // A round of agreeing identifications for slot `a`, or the slot put off.
    const auto policz = [&](int a) {
        if (otwarty() && lacze.ZgodnaBezCiszy(quint8(a)))
            wBiegu.append(a);
        else
            odlozone.append(a);
        stan.gOffLine = false;
    };
    // Rounds whose quiet was preceded by bytes that were no whole answers (a
    // fault) are counted again at once, on a line seen quiet, while few
    // answers are owed: waiting out every silent slot's answers costs more.
    const auto policzPonownie = [&] {
        QList<int> upadle;
        wBiegu.removeIf([&](int a) {
            if (lacze.ZgodnaTrwa(quint8(a)))
                return false;
            upadle.append(a);
            return true;
        });
        if (upadle.isEmpty())
            return;
        if (!(otwarty() && lacze.SprawdzCisze())) {
            odlozone += upadle;
            stan.gOffLine = false;
            return;
        }
        for (const int a : upadle)
            policz(a);
    };
    for (int a = 1; a <= kOstatniSkanowanyAdres; ++a) {
        QByteArray bajty;
        bool odlozona = false;
        if (identyfikuj(a, bajty, &odlozona)) {
            odczytano(a, bajty);
        } else if (utracone) {
            wpisz({});
            return false;
        } else if (odlozona) {
            policz(a);
            poprzednia = calaOdpowiedz();
        }
        // else the slot stays empty
        policzPonownie();
        if (utracone) {
            wpisz({});
            return false;
        }
    }
    // Slots left unproven on the way (a round that met other bytes, a fault
    // before its quiet, foreign bytes in an empty slot's wait) get rounds
    // now, unless the answers owed end within a few ticks anyway; then one
    // quiet for every round.
    if (!odlozone.isEmpty() && otwarty() && lacze.ZgodnaOplacalna()) {
        for (const int a : std::exchange(odlozone, {}))
            policz(a);
    }
    if (!wBiegu.isEmpty()) {
        const QMap<int, QByteArray> zgodne = lacze.Zgodne();
        for (const int a : wBiegu) {
            if (zgodne.contains(a))
                potwierdzenie.Ustalono(a, zgodne.value(a));
            else
                odlozone.append(a);
        }
        std::sort(odlozone.begin(), odlozone.end());
        stan.gOffLine = false;
    }
    // Where that fails they are awaited here, once, and the slots asked
    // again. Otherwise the connect ends without them: work after it waits
    // out only what is left of their lives, and only where an answer is not
    // proven.
    if (!odlozone.isEmpty())
        lacze.CzekajNaCzystaLinie();
    stan.gOffLine = false;
    for (const int a : odlozone) {
        QByteArray bajty;
        if (identyfikuj(a, bajty))
            odczytano(a, bajty);
        else if (utracone) {
            wpisz({});
            return false;
        }
    }
    // An identification is final once the bytes after it agree: a copy of
    // the slot before's answer taken in its wait (its own behind it) would
    // put a module where there is another or none. Those withdrawn are asked
    // again; one never confirmed leaves its slot empty.
    potwierdzenie.Potwierdz(identyfikuj, zamknij);
    stan.gOffLine = false;
    // An empty slot's wait may hold only a copy of the slot before's answer,
    // with nothing behind it to withdraw it: a slot whose answer repeated the
    // one before it byte for byte is asked once more on the quiet line, and
    // stays empty unless it answers again (two alike modules do).
    QList<int> niepewne = potwierdzenie.niepotwierdzone();
    if (!powtorzone.isEmpty()) {
        for (const int a : powtorzone) {
            QByteArray bajty;
            if (identyfikuj(a, bajty))
                potwierdzenie.Odczytano(a, bajty);
            else if (!niepewne.contains(a))
                niepewne.append(a);
            stan.gOffLine = false;
        }
        potwierdzenie.Potwierdz(identyfikuj, zamknij);
        stan.gOffLine = false;
        for (const int a : potwierdzenie.niepotwierdzone())
            if (!niepewne.contains(a))
                niepewne.append(a);
    }
    wpisz(niepewne);
    return true;
}

// One attempt's identification answered: a module alone or a CPU with its modules.
// False when the scan lost the line.
bool Rozpoznaj(Lacze& lacze)
{
    const std::array<quint8, 8> o = stan.gOdp;
    if (o[1] > kMaksTypCPU) {
        stan.gModuly[kAdresSamotny] = {o[1], o[4]};
        stan.gWersjaCPU = TekstWersji(o[2], o[3]);
        return true;
    }
    stan.gTypUrzadzenia = core::NazwaUrzadzenia(o[1]);
    stan.gWersjaCPU = TekstWersji(o[2], o[3]);
    stan.gWersjaCPUBajt = o[5];
    if (o[2] < kMinWersjaCPU)
        core::MsgBox(core::Tekst("TxtMsg_101") + QLatin1Char('\n') + core::Tekst("TxtMsg_102") +
                         QString::number(kMinWersjaCPU) + QStringLiteral(".0"),
                     core::Przyciski::OK, core::Ikona::Krytyczna, core::Tekst("TxtMsg_104") + stan.gWersjaCPU);
    stan.gModuly[0][0] = o[1];
    return SkanujModuly(lacze);
}

} // namespace

void Polacz()
{
    Lacze& lacze = BiezaceLacze();
    // Started from an event during another exchange's wait: reopening the
    // port would pull the line from under it. That exchange keeps the line.
    if (lacze.czeka()) {
        qWarning("link: connect refused, another exchange is waiting");
        return;
    }
    UslugiOknaGlownego* uslugi = lacze.uslugi();
    if (uslugi)
        uslugi->KursorOczekiwania(true);

    // The first opening only tests the port.
    lacze.OtworzPort();
    stan.gOffLine = true;
    if (lacze.PortOtwarty()) {
        lacze.ZamknijPort();
        // A connect that fails says so in one box, the last attempt's: the
        // first attempt is silent, also about the bytes it met.
        ZebraneBledy bledy;
        {
            const CichaPraca cicha;
            for (const Proba& p : kProby) {
                const QString ustawienia = QString::fromLatin1(p.ustawienia);
                core::stan.gUstawieniaPortu = ustawienia;
                core::stan.gPredkosc = p.predkosc;
                stan.gOffLine = true;
                Odswiez(uslugi);
                Status(uslugi, TekstPortu(core::stan.gPortCOM) + QStringLiteral(" (") +
                                   QString(ustawienia).remove(QLatin1Char(' ')) + QStringLiteral("), Off Line, Connecting"));
                core::stan.gZajety = true;
                WyczyscModuly();
                // Closed, so the send opens the line at this attempt's rate.
                lacze.ZamknijPort();
                if (!WymianaRozkazu(0, kRozkazIdentyfikacji, {0, 0, 0, 0, 0, 0}, kDlugoscBezposrednia, p.cichy)) {
                    stan.gOffLine = true;
                    continue;
                }
                stan.gOffLine = !Rozpoznaj(lacze);
                break;
            }
            bledy = cicha.bledy();
        }
        if (stan.gOffLine)
            PokazPudelko(bledy);
    } else {
        // The modules listed belong to a line that is not there.
        BezAnalizatora();
    }

    if (uslugi)
        uslugi->KursorOczekiwania(false);
    core::stan.gZajety = false;
    Odswiez(uslugi);
}

std::optional<BladPortu> PolaczZWybranymPortem(const QString& poprzedni)
{
    Lacze& lacze = BiezaceLacze();
    const bool innyPort = NazwaUrzadzeniaPortu(poprzedni) != NazwaUrzadzeniaPortu(core::stan.gPortCOM);
    lacze.OtworzPort();
    if (!lacze.PortOtwarty()) {
        const Port* port = lacze.port();
        BladPortu blad = port ? port->ostatniBlad() : BladPortu{};
        if (blad.powod == PowodBleduPortu::Brak)
            blad.powod = PowodBleduPortu::Inny;
        BezAnalizatora();
        return blad;
    }
    lacze.ZamknijPort();
    // The modules listed were found on the old port; on another one they
    // may be other modules or none.
    if (stan.gOffLine || innyPort)
        Polacz();
    return std::nullopt;
}

StanPolaczenia ZapamietajPolaczenie()
{
    StanPolaczenia p;
    p.port = core::stan.gPortCOM;
    p.ustawienia = core::stan.gUstawieniaPortu;
    p.predkosc = core::stan.gPredkosc;
    p.offLine = stan.gOffLine;
    p.moduly = stan.gModuly;
    p.wersjeModulow = stan.gWersjeModulow;
    p.wersjaCPU = stan.gWersjaCPU;
    p.typUrzadzenia = stan.gTypUrzadzenia;
    p.wersjaCPUBajt = stan.gWersjaCPUBajt;
    return p;
}

void PrzywrocPolaczenie(const StanPolaczenia& p)
{
    BiezaceLacze().ZamknijPort();
    core::stan.gPortCOM = p.port;
    core::stan.gUstawieniaPortu = p.ustawienia;
    core::stan.gPredkosc = p.predkosc;
    stan.gOffLine = p.offLine;
    stan.gModuly = p.moduly;
    stan.gWersjeModulow = p.wersjeModulow;
    stan.gWersjaCPU = p.wersjaCPU;
    stan.gTypUrzadzenia = p.typUrzadzenia;
    stan.gWersjaCPUBajt = p.wersjaCPUBajt;
}

QString TekstBleduPortu(const QString& portCOM, const BladPortu& blad)
{
    // A bare port number is shown as the status bar shows it, with the device it stands for.
    const QString urzadzenie = NazwaUrzadzeniaPortu(portCOM);
    QString port = TekstPortu(portCOM.trimmed());
    if (port != urzadzenie)
        port += QStringLiteral(" (") + urzadzenie + QLatin1Char(')');
    QString tekst = core::Tekst("frmProp_017") + QLatin1Char(' ') + port;
    if (!blad.tekst.isEmpty())
        tekst += QLatin1Char('\n') + core::Tekst("frmProp_018") + QLatin1Char(' ') + blad.tekst;
    if (blad.powod == PowodBleduPortu::BrakUprawnien)
        tekst += QStringLiteral("\n\n") + core::Tekst("frmProp_019");
    return tekst;
}

bool SprawdzModul(bool cichy)
{
    Lacze& lacze = BiezaceLacze();
    const quint8 adres = lacze.AdresModulu();
    if (adres == 0 || adres == kBrakAdresu) {
        core::MsgBox(core::Tekst("TxtMsg_107"), core::Przyciski::OK, core::Ikona::Brak, kTytulProgramu);
        return false;
    }
    // Reopening the port below would break the exchange that is waiting.
    if (lacze.czeka()) {
        qWarning("link: module probe refused, another exchange is waiting");
        return false;
    }
    UslugiOknaGlownego* uslugi = lacze.uslugi();
    core::stan.gZajety = true;
    Odswiez(uslugi);
    Status(uslugi, TekstProby());

    // A port that will not open is said in the one box below, with the
    // rest of the link's trouble, not in a box of its own first.
    bool odpowiedzial = false;
    ZebraneBledy bledy;
    {
        const CichaPraca cicha;
        lacze.OtworzPort(); // drops anything pending
        odpowiedzial = WymianaRozkazu(adres, kRozkazSygnalu, {0, 0, 0, 0, 0, 0},
                                      lacze.AdresBezposredni() ? kDlugoscBezposrednia : kDlugoscPrzezCPU, true,
                                      QStringLiteral(": ") + TekstPortu(core::stan.gPortCOM));
        bledy = cicha.bledy();
    }
    if (odpowiedzial)
        Status(uslugi, TekstProby());

    core::stan.gZajety = false;
    Odswiez(uslugi);
    // Over a main window that no longer shows the probe as running.
    if (!odpowiedzial && !cichy)
        core::MsgBox(TekstZBledamiLacza(core::Tekst("TxtMsg_132"), bledy), core::Przyciski::OK,
                     core::Ikona::Krytyczna, core::Tekst("TxtMsg_133"));
    return odpowiedzial;
}

QString OpisModulu(int typ, int gaz)
{
    return core::TekstTypuModulu(typ, stan.gWersjaCPU) + core::PrzyrostekGazu(gaz);
}

QString WersjaModulu(int slot)
{
    if (slot < 0 || slot >= kLiczbaAdresow)
        return {};
    const QString& wersja = stan.gWersjeModulow[static_cast<std::size_t>(slot)];
    if (wersja.isEmpty() || wersja == kBrakWersji)
        return {};
    return QStringLiteral(" v.") + wersja;
}

} // namespace vx::link
