#include "link/transport.h"

#include "core/messages.h"
#include "core/state.h"
#include "link/cyclicreading.h"
#include "link/state.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace vx::link {

using core::Ikona;
using core::MsgBox;
using core::Przyciski;

namespace {
QByteArray Bajty(std::initializer_list<quint8> bajty)
{
    QByteArray a;
    for (const quint8 b : bajty)
        a.append(static_cast<char>(b));
    return a;
}

// Boxes a quiet scope keeps; a long operation's summary counts the rest.
constexpr qsizetype kMaksPudelek = 8;

// The scope that collects the transport's messages now, if any.
ZebraneBledy* gZbieracz = nullptr;

enum class RodzajBledu { Inny, BrakOdpowiedzi, NadmiarBajtow, Nieotwarty };

// Every message of the transport: a box, or a count while a quiet scope
// runs (with the box it would have been, unless `pudelko` is false).
void Komunikat(RodzajBledu rodzaj, const QString& tekst, Ikona ikona, const QString& tytul, bool pudelko = true)
{
    if (!gZbieracz) {
        if (pudelko)
            MsgBox(tekst, Przyciski::OK, ikona, tytul);
        return;
    }
    if (pudelko && gZbieracz->pudelka.size() < kMaksPudelek)
        gZbieracz->pudelka.append({tekst, ikona, tytul});
    switch (rodzaj) {
    case RodzajBledu::BrakOdpowiedzi:
        ++gZbieracz->brakOdpowiedzi;
        break;
    case RodzajBledu::NadmiarBajtow:
        ++gZbieracz->nadmiarBajtow;
        break;
    case RodzajBledu::Nieotwarty:
        ++gZbieracz->nieotwarty;
        break;
    case RodzajBledu::Inny:
        if (!gZbieracz->inne.contains(tekst))
            gZbieracz->inne.append(tekst);
        break;
    }
}
} // namespace

WzorOdpowiedzi WzorOdpowiedziModulu(quint8 adres, quint8 kod, quint8 /*p1*/, quint8 /*p2*/, int dlugosc,
                                    const QByteArray& dane, quint8 obszar)
{
    WzorOdpowiedzi wzor;
    int poczatek = 0; // where the module's own reply starts
    if (adres >= 1 && adres <= 15 && dlugosc == 9)
        poczatek = 2;
    else if (adres != 16 || dlugosc != 7)
        return {};
    wzor.adres = adres;
    if (kod == kRozkazZapisuKomorkiEE)
        for (int i = 0; i < 4 && i < dane.size(); ++i)
            wzor.potwierdzenie.append({poczatek + 3 + i, static_cast<quint8>(dane.at(i))});
    // A cell's four bytes; the type code, the version and the gas code.
    if ((kod == kRozkazOdczytuEE && obszar == kObszarEE) || kod == kRozkazIdentyfikacji)
        for (int i = 1; i <= 4; ++i)
            wzor.stale.append(poczatek + i);
    return wzor;
}

void ZebraneBledy::dodaj(const ZebraneBledy& z)
{
    wymiany += z.wymiany;
    brakOdpowiedzi += z.brakOdpowiedzi;
    nadmiarBajtow += z.nadmiarBajtow;
    nieaktualne += z.nieaktualne;
    nieotwarty += z.nieotwarty;
    for (const QString& t : z.inne)
        if (!inne.contains(t))
            inne.append(t);
    for (const Pudelko& p : z.pudelka)
        if (pudelka.size() < 8)
            pudelka.append(p);
}

CichaPraca::CichaPraca() : m_poprzednie(gZbieracz) { gZbieracz = &m_bledy; }

bool CichaPraca::Trwa() { return gZbieracz != nullptr; }

CichaPraca::~CichaPraca()
{
    gZbieracz = m_poprzednie;
    if (m_poprzednie)
        m_poprzednie->dodaj(m_bledy);
}

GlosnaPraca::GlosnaPraca() : m_poprzednie(std::exchange(gZbieracz, nullptr)) {}

GlosnaPraca::~GlosnaPraca() { gZbieracz = m_poprzednie; }

void ZglosBladLacza(const QString& tekst, bool cichy)
{
    if (gZbieracz || !cichy)
        Komunikat(RodzajBledu::Inny, tekst, Ikona::Wykrzyknik, kTytulProgramu, !cichy);
}

void PokazPudelko(const ZebraneBledy& bledy)
{
    if (gZbieracz || bledy.pudelka.isEmpty())
        return;
    const ZebraneBledy::Pudelko& p = bledy.pudelka.last();
    MsgBox(p.tekst, Przyciski::OK, p.ikona, p.tytul);
}

QString TekstBledowLacza(const ZebraneBledy& b)
{
    QStringList linie;
    const auto linia = [&](const QString& tekst, int liczba) {
        if (liczba > 0)
            linie.append(tekst + QLatin1Char(' ') + QString::number(liczba));
    };
    linia(core::Tekst("TxtLink_001"), b.wymiany);
    linia(core::Tekst("TxtLink_002"), b.brakOdpowiedzi);
    linia(core::Tekst("TxtLink_003"), b.nadmiarBajtow);
    linia(core::Tekst("TxtLink_004"), b.nieaktualne);
    linia(core::Tekst("TxtLink_005"), b.nieotwarty);
    linie += b.inne;
    return linie.join(QLatin1Char('\n'));
}

void DodajBledyLacza(QString& tekst, const ZebraneBledy& bledy)
{
    const QString lacze = TekstBledowLacza(bledy);
    if (!bledy.bezBledow() && !lacze.isEmpty())
        tekst += QStringLiteral("\n\n") + lacze;
}

QString TekstZBledamiLacza(QString tekst, const ZebraneBledy& bledy)
{
    DodajBledyLacza(tekst, bledy);
    return tekst;
}

int LimitTikow(bool przezCPU, double predkosc)
{
    const bool wolno = predkosc == 19200;
    if (przezCPU)
        return wolno ? 4 : 3;
    return wolno ? 10 : 5;
}

ZegarPetli::ZegarPetli(Port* port) : m_port(port) { m_czas.start(); }

qint64 ZegarPetli::teraz() { return m_czas.nsecsElapsed() / 1000; }

bool ZegarPetli::czekaj(qint64 doUs)
{
    // The loop's first pass takes in whatever is ready by now.
    const qint64 poczatek = teraz();
    QEventLoop petla;
    QTimer budzik;
    budzik.setSingleShot(true);
    budzik.setTimerType(Qt::PreciseTimer);
    QObject::connect(&budzik, &QTimer::timeout, &petla, &QEventLoop::quit);
    if (m_port)
        QObject::connect(m_port, &Port::daneDostepne, &petla, &QEventLoop::quit);
    // Below a millisecond the loop turns over at once and the caller
    // asks the time again.
    const qint64 zostalo = doUs - poczatek;
    budzik.start(int(std::clamp<qint64>(zostalo / 1000, 0, 1000000)));
    QEventLoop* poprzednia = std::exchange(m_petla, &petla);
    const int wynik = petla.exec();
    m_petla = poprzednia;
    m_obejrzano = std::max(m_obejrzano, poczatek);
    return wynik >= 0;
}

void ZegarPetli::obudz()
{
    if (m_petla)
        m_petla->quit();
}

namespace {
// Bytes a drain takes in before it gives up on a line that does not go quiet.
constexpr int kMaksLimitowOsuszania = 3;
// Byte times of quiet that end a reply (more than the gap between two bytes
// of one answer, so a byte right before or after it is seen with it), and
// the least guard at all.
constexpr int kBajtyStrazy = 2;
constexpr qint64 kMinStrazUs = 500;
// Guards granted once a reply's second limit is over, before bytes that keep
// coming count as a line that does not go quiet.
constexpr int kMaksStrazyPoLimicie = 3;
// The reply tick of the real line, against which a test's shorter one is scaled.
constexpr int kTikOdpowiedziMs = 100;
} // namespace


Lacze::Lacze(Port* port, UslugiOknaGlownego* uslugi, int tikOdpowiedziMs, int tikCzekaniaMs, ZegarLacza* zegar)
    : m_port(port), m_uslugi(uslugi), m_tikOdpowiedziMs(qMax(0, tikOdpowiedziMs)),
      m_tikCzekaniaMs(qMax(0, tikCzekaniaMs)), m_zegar(zegar),
      m_sedzia(qint64(kZycieDluguTikow) * qMax(1, tikOdpowiedziMs) * 1000)
{
    if (!m_zegar) {
        m_wlasnyZegar = std::make_unique<ZegarPetli>(port);
        m_zegar = m_wlasnyZegar.get();
    }
}

Lacze::~Lacze() = default;

qint64 Lacze::teraz() const { return m_zegar->teraz(); }

qint64 Lacze::obejrzano() const { return m_zegar->obejrzano(); }

bool Lacze::czekajDo(qint64 doUs) { return m_zegar->czekaj(doUs); }

qint64 Lacze::strazUs() const
{
    if (m_strazUs > 0)
        return m_strazUs;
    // Ten bits a byte on the line; a link of shorter ticks (a test's line,
    // all its times scaled alike) keeps the same proportion.
    const double predkosc = core::stan.gPredkosc > 0 ? core::stan.gPredkosc : 38400;
    const double straz = std::max(double(kMinStrazUs), kBajtyStrazy * 10 * 1e6 / predkosc);
    return std::max<qint64>(1, qint64(straz * qMax(1, m_tikOdpowiedziMs) / kTikOdpowiedziMs + 0.5));
}

quint8 Lacze::AdresModulu() const
{
    if (stan.gWymuszonyAdres != kBrakAdresu)
        return stan.gWymuszonyAdres;
    if (!m_uslugi)
        return kBrakAdresu;
    // Slots 1 and 2 have no button.
    if (m_uslugi->SlotZaznaczony(0))
        return 0;
    for (int i = 3; i < kLiczbaAdresow; ++i)
        if (m_uslugi->SlotZaznaczony(i))
            return static_cast<quint8>(i);
    return kBrakAdresu;
}

bool Lacze::AdresBezposredni() const
{
    const quint8 adres = AdresModulu();
    return adres == 0 || adres == 16;
}

void Lacze::OtworzPort(const QString& ustawienia)
{
    if (!ustawienia.isEmpty())
        core::stan.gUstawieniaPortu = ustawienia;
    // Bytes waiting go with the closed line; answers still owed do not: the
    // analyzer goes on answering, and the line opened again hears it. The
    // judge is told: what it never saw may have held a piece of them.
    ZamknijPort();
    if (m_port) {
        // A malformed settings text leaves the port closed, like any other open failure.
        if (const auto u = CzytajUstawieniaPortu(core::stan.gUstawieniaPortu))
            m_port->otworz(NazwaUrzadzeniaPortu(core::stan.gPortCOM), *u);
    }
    // The kept frame belongs to a line that is gone: a later wait must not resend it.
    if (!PortOtwarty())
        stan.gRamkaTX.clear();
}

void Lacze::ZamknijPort()
{
    // What the port holds is read and judged before it closes: only what
    // comes while it is closed goes unseen.
    if (PortOtwarty() && m_port->oczekujace() > 0)
        m_zalegle += m_port->czytajWszystko();
    if (!m_zalegle.isEmpty()) {
        nieCale();
        m_sedzia.Rozlicz(m_zalegle, obejrzano());
    }
    m_zalegle.clear();
    m_bezCzekania = 0;
    if (m_port && m_port->jestOtwarty()) {
        m_port->zamknij();
        nieCale();
        m_sedzia.Utracono();
    }
}

bool Lacze::PortOtwarty() const { return m_port && m_port->jestOtwarty(); }

qint64 Lacze::oczekujace() const { return PortOtwarty() ? m_zalegle.size() + m_port->oczekujace() : 0; }

void Lacze::ZapomnijDlugi()
{
    m_sedzia.Zapomnij();
    m_metnaLinia = false;
}

bool Lacze::osusz(QByteArray& bajty, bool* pelnaCisza)
{
    // Bytes nobody waited for (or more than one answer) may be pieces of an
    // answer whose rest is still on its way, with pauses far longer than
    // the guard between them: the line must stay quiet for a whole reply
    // limit before anything more is judged or a frame goes out; a few limits
    // of bytes at most.
    const qint64 cisza = LimitTikow(true, core::stan.gPredkosc) * tikUs();
    const qint64 koniec = teraz() + kMaksLimitowOsuszania * LimitTikow(false, core::stan.gPredkosc) * tikUs();
    qint64 ostatni = teraz();
    int poKoncu = 0;
    for (;;) {
        if (!PortOtwarty())
            return true;
        if (m_port->oczekujace() > 0) {
            m_zalegle += m_port->czytajWszystko();
            ostatni = teraz();
        }
        const qint64 t = teraz();
        if (obejrzano() - ostatni >= cisza)
            break;
        if ((t >= koniec && ++poKoncu > kMaksStrazyPoLimicie) || stan.gOffLine)
            break;
        if (!czekajDo(t >= koniec ? ostatni + strazUs() : std::min(koniec, ostatni + cisza)))
            break;
    }
    bajty += m_zalegle;
    m_zalegle.clear();
    if (pelnaCisza)
        *pelnaCisza = PortOtwarty() && obejrzano() - ostatni >= cisza;
    return obejrzano() - ostatni >= std::min(cisza, strazUs());
}

void Lacze::rozliczOsuszone(const QByteArray& bajty, bool pelnaCisza)
{
    m_osuszone += quint64(bajty.size());
    if (!bajty.isEmpty())
        nieCale();
    m_sedzia.Rozlicz(bajty, obejrzano());
    // A whole limit of quiet after them: whatever was on its way is in.
    if (pelnaCisza)
        cisza();
    if (!bajty.isEmpty() && stan.gSledzenie && m_sledzenie)
        m_sledzenie->odrzucono(bajty);
}

void Lacze::WyczyscBuforWej()
{
    if (PortOtwarty() && oczekujace() > 0) {
        // No exchange starts from an event while the drain waits.
        const bool czekal = std::exchange(m_czeka, true);
        const auto koniec = qScopeGuard([this, czekal] {
            m_czeka = czekal;
            if (!czekal)
                ZwolnionoLacze();
        });
        QByteArray bajty;
        bool pelnaCisza = false;
        const bool cicho = osusz(bajty, &pelnaCisza);
        rozliczOsuszone(bajty, pelnaCisza);
        if (!cicho)
            m_metnaLinia = true;
        if (gZbieracz)
            ++gZbieracz->nieaktualne;
    }
    m_zalegle.clear();
    // No flush of the driver here: it would drop unseen what the port had not
    // handed over yet (the rest of an answer, stray bytes), and the judge
    // would take the next reply as untouched. Those bytes come into the next
    // wait instead and are judged there.
    stan.gWejscie.clear();
}

bool Lacze::WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, int p4, int p5, int p6)
{
    QByteArray opcjonalne;
    for (const int p : {p4, p5, p6}) {
        if (p < 0)
            break;
        opcjonalne.append(static_cast<char>(p & 0xFF));
    }
    return wyslij(adres, kod, p1, p2, p3, opcjonalne, nullptr);
}

bool Lacze::WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, const QString& tekst)
{
    return wyslij(adres, kod, p1, p2, p3, QByteArray(), &tekst);
}

bool Lacze::WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, const QByteArray& bajty)
{
    // Latin-1 maps bytes 0..255 to the characters of the same code and back.
    return WyslijRozkaz(adres, kod, p1, p2, p3, QString::fromLatin1(bajty));
}

void Lacze::odmowa(const QString& tekst, const QString& tytul)
{
    Komunikat(RodzajBledu::Inny, tekst, Ikona::Krytyczna, tytul);
    stan.gRamkaTX.clear();
    WyczyscBuforWej();
}

namespace {
// The reply length a frame owes: a module's by its address, the CPU's by its order.
int DlugoscOdpowiedziRamki(quint8 adres, quint8 kod, quint8 p2)
{
    if (adres >= 1 && adres <= 15)
        return 9;
    if (adres == 16)
        return 7;
    switch (kod) {
    case kRozkazOdczytuWynikow:
        return kMaksDlugoscOdpowiedzi;
    case kRozkazOdczytuPamieci:
        return std::clamp(16 * int(p2), 1, kMaksDlugoscOdpowiedzi);
    case kRozkazIdentyfikacji:
        return 7;
    default:
        return 1;
    }
}
// What every answer to a frame holds, whatever that attempt did: a
// whole-cell write echoes the four bytes written, or shows the refusal mark
// at b1's place (the rest of a refusal's bytes are open).
QList<Sedzia::Bajty> MozliweOdpowiedzi(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3,
                                       const QByteArray& opcjonalne)
{
    if (kod != kRozkazZapisuKomorkiEE)
        return {};
    const WzorOdpowiedzi wzor = WzorOdpowiedziModulu(adres, kod, p1, p2, DlugoscOdpowiedziRamki(adres, kod, p2),
                                                     QByteArray(1, static_cast<char>(p3)) + opcjonalne);
    if (wzor.potwierdzenie.size() != 4)
        return {};
    return {wzor.potwierdzenie, {{wzor.potwierdzenie.at(1).first, kZnacznikNieprzyjetegoZapisu}}};
}
} // namespace

bool Lacze::wyslij(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, const QByteArray& opcjonalne,
                   const QString* tekst)
{
    // An exchange started from an event handler while another one waits would
    // take its reply bytes and upset its wait: refuse it without touching the
    // port or the reply of the waiting one.
    if (m_czeka) {
        qWarning("link: order %d to address %d refused, another exchange is waiting", kod, adres);
        stan.gRamkaTX.clear();
        return false;
    }

    stan.gRozkazDoModulu = false;
    const bool blokCPU = adres == 0 && kod == 5;
    if (blokCPU && (!tekst || tekst->size() < kDlugoscBloku)) {
        odmowa(QStringLiteral("Zbyt krotki rozkaz &H5."), kTytulProgramu);
        return false;
    }
    if ((adres == 0 && kod == 6) || (tekst && !blokCPU)) {
        odmowa(QStringLiteral("Rozkaz nie obslugiwany."), kTytulProgramu);
        return false;
    }

    if (!PortOtwarty()) {
        OtworzPort();
        if (!PortOtwarty()) {
            Komunikat(RodzajBledu::Nieotwarty, core::Tekst("TxtMsg_128"), Ikona::Krytyczna,
                      TytulPortu(core::stan.gPortCOM, core::Tekst("TxtMsg_129")));
            m_portNieOtwarty = true;
            stan.gOffLine = true;
            stan.gRamkaTX.clear();
            return false;
        }
    }

    QByteArray ramka;
    if (adres == 0 || adres == 16) {
        ramka = Bajty({kod, p1, p2, p3});
        ramka += blokCPU ? tekst->left(kDlugoscBloku).toLatin1() : opcjonalne;
    } else if (adres >= 1 && adres <= 15) {
        if (opcjonalne.size() < 3) {
            odmowa(QStringLiteral("Error! Faulty order length (Module)."), QStringLiteral("Order send"));
            return false;
        }
        ramka = Bajty({kRozkazPrzekazania, adres, kod, p1, p2, p3}) + opcjonalne;
        stan.gRozkazDoModulu = true;
    } else {
        odmowa(QStringLiteral("Zly adres rozkazu"), kTytulProgramu);
        return false;
    }

    // The answer of a frame nobody waited for comes in before this one goes
    // out and is judged as that frame's own (a limit at most), so on a quiet
    // line it settles what it owed instead of leaving it owed.
    if (m_bezCzekania > 0 && PortOtwarty() && !stan.gOffLine) {
        m_czeka = true;
        bool cicho = false;
        const Koniec k = czekajNaBajty(m_bezCzekania, LimitTikow(m_bezCzekania == 9, core::stan.gPredkosc), &cicho, false);
        m_czeka = false;
        ZwolnionoLacze();
        if (k == Koniec::Odebrano && cicho && !m_metnaLinia) {
            const QByteArray bajty = m_zalegle + (PortOtwarty() ? m_port->czytajWszystko() : QByteArray());
            m_zalegle.clear();
            if (!bajty.isEmpty())
                nieCale();
            m_sedzia.Osadz(bajty, m_bezCzekania, m_wymiana, m_pustaOd, true);
        }
    }
    m_bezCzekania = 0;
    // Stale input goes before the write, not after it: a peer that answers at
    // once (a pseudo-terminal) would otherwise have its reply thrown away.
    m_metnaLinia = false;
    WyczyscBuforWej();
    stan.gRamkaTX = ramka;
    m_portNieOtwarty = false;
    const bool zapisano = PortOtwarty() && m_port->zapisz(ramka);
    ++m_wymiana;
    m_dlugoscWymiany = DlugoscOdpowiedziRamki(adres, kod, p2);
    m_adresWymiany = adres;
    m_kodWymiany = kod;
    m_mozliweWymiany = MozliweOdpowiedzi(adres, kod, p1, p2, p3, opcjonalne);
    if (zapisano) {
        m_sedzia.Wyslano(m_dlugoscWymiany, m_wymiana, teraz(), adres, ramka, m_mozliweWymiany);
        m_bezCzekania = m_dlugoscWymiany;
    } else {
        qWarning("link: the port did not take the frame of order %d", kod);
    }
    if (stan.gSledzenie && m_sledzenie)
        m_sledzenie->nadano(ramka);
    return zapisano;
}

QByteArray Lacze::OdbierzOdpowiedz(int n, const QString& opis, bool cichy, const WzorOdpowiedzi& wzor)
{
    if (m_czeka) {
        qWarning("link: reply wait refused, another exchange is waiting");
        return {};
    }
    m_czeka = true;
    const auto koniec = qScopeGuard([this] {
        m_czeka = false;
        ZwolnionoLacze();
    });
    // This wait takes the frame's answer: nobody has to wait for it at the next send.
    m_bezCzekania = 0;
    // A frame owes the length the caller waits for (a reply stated otherwise
    // than the order's own length is this caller's).
    if (n != m_dlugoscWymiany && n >= 1 && n <= kMaksDlugoscOdpowiedzi) {
        m_sedzia.ZmienDlugosc(m_wymiana, n);
        m_dlugoscWymiany = n;
        m_mozliweWymiany.clear();
    }

    // This wait's own copy: what the resend writes, whatever happens to the
    // kept frame meanwhile.
    const QByteArray ramka = stan.gRamkaTX;
    bool ponowiono = false;
    // Bytes of a first answer waiting at the resend: its tail and the
    // resend's answer may come in any order, so nothing of the input is one
    // answer alone.
    bool glowa = false;
    stan.odpowiedzPewna = false;
    stan.odpowiedzMetna = false;
    stan.obceOdpowiedzi = 0;
    if (gZbieracz)
        ++gZbieracz->wymiany;
    for (;;) {
        stan.gOffLine = false;
        stan.gTikiOdpowiedzi = 0;
        stan.gOdp.fill(255);
        std::fill(stan.gBuforRX.begin(), stan.gBuforRX.begin() + 256, quint8(255));

        if (n > kMaksDlugoscOdpowiedzi || n < 1) {
            Komunikat(RodzajBledu::Inny, QStringLiteral("Dev: buffor odpowiedzi ma pojemnosc do 128 znakow!"),
                      Ikona::Krytyczna, kTytulProgramu);
            stan.gOffLine = true;
            return {};
        }

        const int limit = LimitTikow(stan.gRozkazDoModulu, core::stan.gPredkosc);
        stan.gRozkazDoModulu = false;

        // After a head, both answers whole are awaited (so the line is quiet
        // after them); whatever came, it is muddled.
        bool cicho = false;
        // A resend owes two answers: both whole are one input.
        switch (czekajNaBajty(glowa ? 2 * n : n, limit, &cicho, true, ponowiono ? 2 * n : 0)) {
        case Koniec::Odebrano:
            return odbierz(n, cicho && !glowa, wzor);
        case Koniec::OffLine:
            return {};
        case Koniec::CzasMinal:
            if (glowa && oczekujace() >= n)
                return odbierz(n, false, wzor);
            break;
        }

        // The resend leaves what came of a first answer where it is (pending
        // input stays for the second pass): the judge counts both answers.
        // No frame, or a closed line, means nothing to resend.
        if (!ponowiono && core::stan.gZajety && !ramka.isEmpty() && PortOtwarty()) {
            ponowiono = true;
            glowa = oczekujace() > 0;
            // A whole limit that heard nothing: no byte of the answers before
            // was still on its way.
            if (!glowa)
                cisza();
            if (m_port->zapisz(ramka))
                m_sedzia.Wyslano(n, m_wymiana, teraz(), m_adresWymiany, {}, m_mozliweWymiany);
            continue;
        }

        // The frame never went out because the port would not open: the send
        // has said so, and a time-out after it is the same failure again.
        if (!(m_portNieOtwarty && !PortOtwarty())) {
            if (!cichy)
                Komunikat(RodzajBledu::BrakOdpowiedzi, core::Tekst("TxtMsg_130") + QLatin1Char('\n') + opis,
                          Ikona::Wykrzyknik, core::Tekst("TxtMsg_131"));
            else if (gZbieracz)
                Komunikat(RodzajBledu::BrakOdpowiedzi, {}, Ikona::Wykrzyknik, {}, false);
        }
        // The answers of the frame and its resend stay owed across the close:
        // the analyzer may still send them, and the line opened again hears them.
        // A wait that heard nothing at all leaves the answer before it standing.
        if (oczekujace() == 0)
            cisza();
        stan.gTikiOdpowiedzi = 0;
        ZamknijPort();
        stan.gOffLine = true;
        if (m_uslugi)
            m_uslugi->OdswiezOknoGlowne();
        return {};
    }
}

Lacze::Koniec Lacze::czekajNaBajty(int n, int limit, bool* cicho, bool brzeczyk, int calosc)
{
    const qint64 start = teraz();
    const qint64 termin = start + qint64(limit) * tikUs();
    qint64 liczba = -1;
    qint64 ostatni = start;
    bool zabrzeczal = false;
    int poDogrywce = 0;
    int poTerminie = 0;
    for (;;) {
        if (PortOtwarty() && m_port->oczekujace() > 0)
            m_zalegle += m_port->czytajWszystko();
        const qint64 czeka = oczekujace();
        if (czeka == 0)
            m_pustaOd = obejrzano();
        const qint64 t = teraz();
        const bool przybylo = liczba >= 0 && czeka > liczba;
        if (czeka != liczba) {
            if (liczba >= 0)
                ostatni = t;
            liczba = czeka;
        }
        // One beep when a lone byte is seen, not one per pass.
        if (czeka == 1 && !zabrzeczal && brzeczyk && m_uslugi) {
            zabrzeczal = true;
            m_uslugi->Beep();
        }
        stan.gTikiOdpowiedzi = int(std::min<qint64>((t - start) / tikUs(), kMaksTikow));
        if (stan.gOffLine)
            return Koniec::OffLine;
        // Quiet and time-out only as far as the line was looked at: after a
        // stall the reply may be waiting unread.
        const qint64 o = obejrzano();
        const bool spokoj = o - ostatni >= strazUs();
        // Bytes past one answer that are not the next whole yet wait for it
        // within the limit (after a resend: a first answer it released, and
        // the resend's own handed over in pieces).
        const bool niepelna = calosc > n && czeka > n && czeka < calosc && o < termin;
        if (czeka >= n && spokoj && !niepelna) {
            if (cicho)
                *cicho = true;
            return Koniec::Odebrano;
        }
        // The limit is for the reply to come; once it is here the line gets
        // its guard of quiet (a busy event loop may have kept us from seeing
        // it sooner), but bytes that keep coming for another limit are no
        // answer alone. Only looks that brought bytes count: on a fast
        // machine looks turn over far quicker than a guard of quiet passes.
        const qint64 dogrywka = termin + qint64(limit) * tikUs();
        if (czeka >= n && t >= dogrywka && przybylo && ++poDogrywce > kMaksStrazyPoLimicie) {
            if (cicho)
                *cicho = false;
            return Koniec::Odebrano;
        }
        // A look that still brought bytes is no time-out yet: what came
        // during a stall may be handed over a piece per look (n looks more
        // at most; a real driver hands it over at once).
        if (czeka < n && o >= termin && !(przybylo && ++poTerminie <= n)) {
            stan.gTikiOdpowiedzi = std::min(stan.gTikiOdpowiedzi, limit);
            return Koniec::CzasMinal;
        }
        const qint64 budzik = czeka >= n && !niepelna ? std::max(t, ostatni + strazUs()) : termin;
        // The application is quitting: no tick or byte will wake us again.
        if (!czekajDo(budzik)) {
            stan.gOffLine = true;
            return Koniec::OffLine;
        }
    }
}

QByteArray Lacze::odbierz(int n, bool cicho, const WzorOdpowiedzi& wzor)
{
    stan.gWejscie = m_zalegle + (PortOtwarty() ? m_port->czytajWszystko() : QByteArray());
    m_zalegle.clear();
    const qint64 odKiedy = m_pustaOd; // the input came after this
    const int c = int(stan.gWejscie.size());
    Osad osad;
    if (c > 0)
        nieCale(cicho && !m_metnaLinia && c % n == 0 ? n : 0);
    if (cicho && !m_metnaLinia) {
        osad = m_sedzia.Osadz(stan.gWejscie, n, m_wymiana, odKiedy, true, wzor.stale, m_zrownanieCPU);
    } else {
        // The line never went quiet (before the frame or after its reply):
        // nothing of it is a value; what is still on its way comes in first.
        QByteArray reszta;
        bool pelnaCisza = false;
        osusz(reszta, &pelnaCisza);
        stan.gWejscie += reszta;
        if (!reszta.isEmpty())
            nieCale();
        m_sedzia.Osadz(stan.gWejscie, n, m_wymiana, odKiedy, false);
        if (pelnaCisza)
            cisza();
        osad.werdykt = Werdykt::Metna;
    }
    m_metnaLinia = false;
    if (c != n)
        Komunikat(RodzajBledu::NadmiarBajtow, QStringLiteral("COM Error - InBufferCount"), Ikona::Krytyczna,
                  QStringLiteral("Transmission failed"));
    stan.odpowiedzMetna = osad.werdykt == Werdykt::Metna;
    stan.odpowiedzPewna = osad.werdykt == Werdykt::Wlasna;
    m_wejscieCale = stan.gWejscie;
    // An identification proven: what its answers hold (rule 10). A module
    // alone on the line answers the connect's at address 0 with the same
    // bytes, type and version and gas code.
    if (stan.odpowiedzPewna && !m_zrownanieCPU && m_kodWymiany == kRozkazIdentyfikacji && m_adresWymiany >= 0
        && m_adresWymiany <= 16
        && n == DlugoscOdpowiedziRamki(quint8(m_adresWymiany), kRozkazIdentyfikacji, 0)) {
        Identyfikacja& id = m_identyfikacje[m_adresWymiany];
        id.bajty.clear();
        const int poczatek = n == 9 ? 2 : 0; // where the module's own reply starts
        for (int p = poczatek + 1; p <= poczatek + 4; ++p)
            id.bajty.append({p, static_cast<quint8>(stan.gWejscie.at(c - n + p))});
        id.numer = m_sedzia.OstatniaPrzyjeta();
        id.stoi = false;
    }
    stan.obceOdpowiedzi = osad.obce;
    if (stan.odpowiedzMetna && gZbieracz)
        ++gZbieracz->nieaktualne;

    // The answer is the last one of the input (a frame and its resend may
    // both have answered); nothing of a muddled input goes into the reply bytes.
    const QByteArray odpowiedz = stan.odpowiedzMetna ? QByteArray() : stan.gWejscie.right(n);
    const auto bajt = [&odpowiedz](int i) { return i < odpowiedz.size() ? static_cast<quint8>(odpowiedz[i]) : quint8(255); };
    if (n == 9) {
        // A module's reply through the CPU: its data start at byte 2.
        for (int k = 0; k < 7; ++k)
            stan.gOdp[k] = bajt(k + 2);
    } else {
        for (int k = 0; k < std::min(n, 8); ++k)
            stan.gOdp[k] = bajt(k);
    }
    for (int i = 0; i < n; ++i)
        stan.gBuforRX[i] = bajt(i);
    if (stan.gSledzenie && m_sledzenie) {
        // What came besides the answer taken, where one was.
        if (!stan.odpowiedzMetna && c > n)
            m_sledzenie->odrzucono(stan.gWejscie.left(c - n));
        m_sledzenie->odebrano(c, stan.odpowiedzMetna ? stan.gWejscie.left(n) : odpowiedz);
    }
    // Two answers of the frame and its resend: the one taken.
    if (!stan.odpowiedzMetna && c > n)
        stan.gWejscie = odpowiedz;
    return stan.gWejscie;
}

bool Lacze::CzekajNaCzystaLinie()
{
    if (m_czeka)
        return false;
    m_czeka = true;
    const auto koniec = qScopeGuard([this] {
        m_czeka = false;
        ZwolnionoLacze();
    });
    // A closed port hears nothing meanwhile: what comes then is lost with it.
    for (;;) {
        const qint64 t = obejrzano();
        if (m_sedzia.Obce(0, t) == 0)
            return true;
        if (stan.gOffLine && PortOtwarty())
            return false;
        if (oczekujace() > 0) {
            QByteArray bajty;
            bool pelnaCisza = false;
            osusz(bajty, &pelnaCisza);
            rozliczOsuszone(bajty, pelnaCisza);
            continue;
        }
        if (!czekajDo(m_sedzia.KoniecObcych(0, t) + 1))
            return false;
    }
}

int Lacze::TikiDoCzystejLinii() const
{
    const qint64 t = obejrzano();
    return int((m_sedzia.KoniecObcych(0, t) - t + tikUs() - 1) / tikUs());
}

namespace {
// Rounds of identifications that bring a module in step before the link
// waits out the answers' lives instead.
constexpr int kRundyZrownania = 2;
// Identifications asked in one round before the bytes they hold are known
// (answers that are not whole end the round sooner).
constexpr int kMaksProbZgody = 64;
// Answers owed that end within these reply ticks are awaited rather than
// outcounted by agreeing identifications (a few of them and a reply limit
// of quiet).
constexpr int kOplacalneCzekanieTikow = 6;
} // namespace

bool Lacze::moznaPytacModulu(quint8 adres) const
{
    return !m_czeka && PortOtwarty() && !stan.gOffLine && m_bezCzekania == 0 && adres >= 1 && adres <= 16;
}

bool Lacze::ZrownajZModulem(quint8 adres)
{
    if (!moznaPytacModulu(adres))
        return false;
    auto id = m_identyfikacje.find(adres);
    if (adres == 16 && id == m_identyfikacje.end())
        id = m_identyfikacje.find(0);
    if (id == m_identyfikacje.end() || id->bajty.size() != 4)
        return false;
    // Its answer stands (once it does, for good), and shows the module the
    // connect listed there.
    if (!id->stoi && !(id->stoi = m_sedzia.Potwierdzona(id->numer)))
        return false;
    if (stan.gModuly[adres][0] != id->bajty.at(0).second || stan.gModuly[adres][1] != id->bajty.at(3).second)
        return false;
    // In step, the next ask is still not proven while another device owes
    // an answer: those end it here, and the caller waits them out.
    Sedzia::Bajty bajty = id->bajty;
    return zgodneIdentyfikacje(adres, bajty, false);
}

bool Lacze::ZrownajZCPU()
{
    constexpr quint8 kAdresCPU = 0;
    constexpr int kProbyZrownaniaCPU = 2;
    if (m_czeka || !PortOtwarty() || stan.gOffLine || m_bezCzekania != 0)
        return false;
    // What the CPU, or every device, still owes, all told (0: nothing).
    const auto dluzne = [this](bool tylkoCPU) {
        const qint64 t = obejrzano();
        qint64 bajty = 0;
        for (const Sedzia::Dlug& d : m_sedzia.dlugi())
            if ((d.adres == kAdresCPU || !tylkoCPU) && !d.cien && d.smierc >= t)
                bajty += d.dlugosc;
        return bajty;
    };
    for (int proba = 0; proba < kProbyZrownaniaCPU; ++proba) {
        const qint64 winne = dluzne(true);
        if (winne == 0)
            return dluzne(false) == 0;
        // Another device's answers owed could be in its answer too: the
        // next read waits for them anyway, and the CPU's end with them.
        if (dluzne(false) > winne)
            return false;
        // The identification where its answer is longer than what is owed,
        // else the live results page: both change nothing in the analyzer.
        const int nIdentyfikacji = DlugoscOdpowiedziRamki(kAdresCPU, kRozkazIdentyfikacji, 0);
        const int nWynikow = DlugoscOdpowiedziRamki(kAdresCPU, kRozkazOdczytuWynikow, 0);
        bool wyslano = false;
        int n = 0;
        if (winne < nIdentyfikacji) {
            n = nIdentyfikacji;
            wyslano = WyslijRozkaz(kAdresCPU, kRozkazIdentyfikacji, 0, 0, 0, 0, 0, 0);
        } else if (winne < nWynikow) {
            n = nWynikow;
            wyslano = WyslijRozkaz(kAdresCPU, kRozkazOdczytuWynikow, 0, 0, 0, 0);
        } else {
            return false;
        }
        if (!wyslano)
            return false;
        m_zrownanieCPU = true;
        OdbierzOdpowiedz(n, {}, true);
        m_zrownanieCPU = false;
        if (stan.gOffLine)
            return false;
        // Answers owed came in front of its own: their bytes and its own.
        if (!stan.odpowiedzPewna)
            m_sedzia.ZrownanoWymiana(m_wymiana, kAdresCPU, m_wejscieCale.size(), n, obejrzano());
        // Answers owed may have come in front of its own, so its tail may
        // still be on its way (a FIFO or a slow line hands the last bytes
        // over late) and would be the next answer's head: the line must be
        // seen quiet first.
        if (dluzne(true) == 0)
            return SprawdzCisze() && dluzne(false) == 0;
        // An answer that may be a copy of the one before it settles nothing
        // (rule 11): asked once more.
    }
    return dluzne(false) == 0;
}

std::optional<QByteArray> Lacze::IdentyfikacjaZgodna(quint8 adres)
{
    if (!moznaPytacModulu(adres) || !ZgodnaOplacalna())
        return std::nullopt;
    Sedzia::Bajty bajty;
    {
        // No box of its own: where it cannot prove it, the caller asks again.
        const CichaPraca cicha;
        if (!zgodneIdentyfikacje(adres, bajty, false) || bajty.size() != 4)
            return std::nullopt;
    }
    return ustalonaIdentyfikacja(adres, bajty);
}

QByteArray Lacze::ustalonaIdentyfikacja(quint8 adres, const Sedzia::Bajty& bajty)
{
    // What a proven answer would have shown, and it stands: the module can
    // be brought in step by it later.
    Identyfikacja& id = m_identyfikacje[adres];
    id.bajty = bajty;
    id.numer = m_sedzia.OstatniaPrzyjeta();
    id.stoi = true;
    QByteArray wynik;
    for (const auto& b : bajty)
        wynik.append(static_cast<char>(b.second));
    return wynik;
}

bool Lacze::zgodneIdentyfikacje(quint8 adres, Sedzia::Bajty& bajty, bool obce, bool bezCiszy)
{
    const int n = DlugoscOdpowiedziRamki(adres, kRozkazIdentyfikacji, 0);
    const WzorOdpowiedzi wzor = WzorOdpowiedziModulu(adres, kRozkazIdentyfikacji, 0, 0, n);
    const bool znane = !bajty.isEmpty();
    if (!znane && wzor.stale.isEmpty())
        return false;
    // A round that met other bytes (the rest of a cut answer, pieces a FIFO
    // handed over late) may be followed by one more, on a line drained quiet.
    bool cicha = true; // the round before ended on a line seen quiet
    for (int runda = 0; runda < kRundyZrownania; ++runda) {
        if (!cicha && !SprawdzCisze())
            return false;
        if (!znane)
            bajty.clear(); // taken anew from the round's first answer
        const quint64 odRundy = m_wymiana + 1;
        // The answers owed from before as the round begins. Those that could
        // look like the identification count; one of another length could
        // be anything, as could one of another device where `obce` is not
        // set. The round's own identifications are what is looked for; an
        // earlier round's count as any other (they met other bytes: their
        // pieces and copies may still come, and line up alike shifted).
        const qint64 t = obejrzano();
        QList<Sedzia::Dlug> przed;
        for (const Sedzia::Dlug& d : m_sedzia.dlugi()) {
            if (d.smierc < t || (d.adres == adres && d.wymiana >= odRundy))
                continue;
            // A round still waiting for its quiet counts as it will stand:
            // that quiet proves this round and it together, or neither. One
            // proven so, with nothing but whole answers seen since, still
            // holds its bytes whole: no piece of its answers was seen.
            const auto runda = std::find_if(m_zgodyBezCiszy.cbegin(), m_zgodyBezCiszy.cend(),
                                            [&d](const Zgoda& z) { return z.adres == d.adres; });
            if (runda == m_zgodyBezCiszy.cend()) {
                przed.append(d);
            } else if (d.wymiana >= runda->odRundy) {
                Sedzia::Dlug znany = d;
                znany.znane = runda->bajty;
                znany.dotkniety = false;
                przed.append(znany);
            }
        }
        // Answers holding the bytes that those could make up: an answer may
        // come twice (rule 11), so each may be two, and the copy of the last
        // answer before them one more. -1: it cannot be counted.
        const auto moglyBy = [&]() {
            int mozliwe = 0;
            for (const Sedzia::Dlug& d : przed) {
                if (d.wykluczaBajty(bajty))
                    continue;
                if (d.dlugosc != n || (!obce && d.adres != adres))
                    return -1;
                ++mozliwe;
            }
            return 2 * mozliwe + 1;
        };
        int granica = -1; // not known before the bytes are
        if (znane) {
            granica = moglyBy();
            if (granica < 0)
                return false;
            // Nothing owed could look like it.
            if (granica == 1)
                return true;
        }
        int jak = 0; // answers that hold the identification
        bool calosc = true;
        const quint64 osuszone = m_osuszone;
        for (int proba = 0; calosc && (granica < 0 || jak <= granica); ++proba) {
            m_wejscieCale.clear();
            if ((granica >= 0 && proba > granica + 2) || proba > kMaksProbZgody
                || !WyslijRozkaz(adres, kRozkazIdentyfikacji, 0, 0, 0, 0, 0, 0))
                return false;
            OdbierzOdpowiedz(n, QString(), true, wzor);
            if (stan.gOffLine)
                return false;
            // Every byte since the round began is in the waits' inputs (a
            // muddled one's with the rest that came before its quiet), whole
            // answers.
            calosc = m_osuszone == osuszone && !m_wejscieCale.isEmpty() && m_wejscieCale.size() % n == 0;
            if (calosc && bajty.isEmpty()) {
                for (const int p : wzor.stale)
                    bajty.append({p, static_cast<quint8>(m_wejscieCale.at(p))});
                granica = moglyBy();
                if (granica < 0)
                    return false;
            }
            for (qsizetype k = 0; calosc && k + n <= m_wejscieCale.size(); k += n)
                if (std::all_of(bajty.begin(), bajty.end(), [&](const QPair<int, quint8>& b) {
                        return static_cast<quint8>(m_wejscieCale.at(k + b.first)) == b.second;
                    }))
                    ++jak;
        }
        cicha = false;
        if (!calosc)
            continue;
        // The quiet left to the line: the next one seen proves it, unless
        // bytes that are no whole answers of its length come first.
        if (bezCiszy) {
            m_zgodyBezCiszy.append({adres, odRundy, n, bajty});
            return true;
        }
        // Nothing more may come: a byte too many anywhere among them (a copy,
        // a shifted answer) shows only in the count at the quiet.
        const quint64 przedCisza = m_osuszone;
        cicha = SprawdzCisze();
        if (cicha && m_osuszone == przedCisza) {
            if (stan.gSledzenie && m_sledzenie)
                m_sledzenie->zrownano(int(m_wymiana + 1 - odRundy));
            m_sedzia.Zrownano(adres, odRundy, bajty);
            return true;
        }
    }
    return false;
}

bool Lacze::ZgodnaBezCiszy(quint8 adres)
{
    if (!moznaPytacModulu(adres))
        return false;
    Sedzia::Bajty bajty;
    const CichaPraca cicha;
    return zgodneIdentyfikacje(adres, bajty, true, true);
}

QMap<int, QByteArray> Lacze::Zgodne(bool czekaj)
{
    if (czekaj && std::any_of(m_zgodyBezCiszy.cbegin(), m_zgodyBezCiszy.cend(), [](const Zgoda& z) { return !z.stoi; }))
        SprawdzCisze();
    m_zgodyBezCiszy.clear();
    return std::exchange(m_zgodne, {});
}

bool Lacze::ZgodnaOplacalna() const { return TikiDoCzystejLinii() > kOplacalneCzekanieTikow; }

bool Lacze::ZgodnaTrwa(quint8 adres) const
{
    return m_zgodne.contains(adres) || std::any_of(m_zgodyBezCiszy.cbegin(), m_zgodyBezCiszy.cend(), [adres](const Zgoda& z) {
               return z.adres == adres && !z.stoi;
           });
}

void Lacze::cisza()
{
    m_sedzia.Cisza();
    // Rounds of identifications whose every byte since was whole answers:
    // each is proven now (rule 10).
    for (Zgoda& z : m_zgodyBezCiszy) {
        if (z.stoi)
            continue;
        z.stoi = true;
        if (stan.gSledzenie && m_sledzenie)
            m_sledzenie->zrownano(int(m_wymiana + 1 - z.odRundy));
        m_sedzia.Zrownano(z.adres, z.odRundy, z.bajty);
        m_zgodne.insert(z.adres, ustalonaIdentyfikacja(z.adres, z.bajty));
    }
}

void Lacze::nieCale(int dlugosc)
{
    m_zgodyBezCiszy.removeIf([dlugosc](const Zgoda& z) { return z.n != dlugosc; });
}

bool Lacze::SprawdzCisze()
{
    if (m_czeka || !PortOtwarty() || stan.gOffLine)
        return false;
    m_czeka = true;
    const auto koniec = qScopeGuard([this] {
        m_czeka = false;
        ZwolnionoLacze();
    });
    // The answer of a frame nobody waited for would be no byte too many.
    if (m_bezCzekania > 0)
        return false;
    QByteArray bajty;
    bool pelnaCisza = false;
    osusz(bajty, &pelnaCisza);
    rozliczOsuszone(bajty, pelnaCisza);
    if (!bajty.isEmpty() && gZbieracz)
        ++gZbieracz->nieaktualne;
    return pelnaCisza;
}

void Lacze::Czekaj(int n)
{
    // Beyond the counter's cap the wait would never end.
    n = std::min(n, kMaksTikow);
    const qint64 start = teraz();
    const qint64 tik = qint64(qMax(1, m_tikCzekaniaMs)) * 1000;
    stan.gTikiCzekania = 0;
    // The events are processed at least once.
    bool raz = false;
    for (;;) {
        const qint64 t = teraz();
        stan.gTikiCzekania = int(std::min<qint64>((t - start) / tik, kMaksTikow));
        if (raz && stan.gTikiCzekania >= n) {
            // The counter counts the ticks of the delay: a busy machine that
            // woke late does not add ticks the delay never waited for.
            stan.gTikiCzekania = n;
            break;
        }
        raz = true;
        if (!czekajDo(std::max(t, start + n * tik))) // the application is quitting
            break;
    }
}

void Lacze::PodniesOffLine()
{
    stan.gOffLine = true;
    m_zegar->obudz();
}

namespace {
Lacze* gLacze = nullptr;
} // namespace

Lacze* UstawLacze(Lacze* lacze)
{
    Lacze* poprzednie = gLacze;
    gLacze = lacze;
    return poprzednie;
}

Lacze& BiezaceLacze()
{
    static Lacze bezPortu(nullptr);
    return gLacze ? *gLacze : bezPortu;
}

void UstawStatusGlowny(const QString& tekst)
{
    if (UslugiOknaGlownego* u = BiezaceLacze().uslugi())
        u->UstawTekstStatusu(tekst);
}

void OdswiezGlowne()
{
    if (UslugiOknaGlownego* u = BiezaceLacze().uslugi())
        u->OdswiezOknoGlowne();
}

void Brzeczyk()
{
    if (UslugiOknaGlownego* u = BiezaceLacze().uslugi())
        u->Beep();
}

quint8 AdresModulu() { return BiezaceLacze().AdresModulu(); }
bool AdresBezposredni() { return BiezaceLacze().AdresBezposredni(); }
void OtworzPort(const QString& ustawienia) { BiezaceLacze().OtworzPort(ustawienia); }
bool WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, int p4, int p5, int p6)
{
    return BiezaceLacze().WyslijRozkaz(adres, kod, p1, p2, p3, p4, p5, p6);
}
bool WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, const QString& tekst)
{
    return BiezaceLacze().WyslijRozkaz(adres, kod, p1, p2, p3, tekst);
}
bool WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, const QByteArray& bajty)
{
    return BiezaceLacze().WyslijRozkaz(adres, kod, p1, p2, p3, bajty);
}
void WyczyscBuforWej() { BiezaceLacze().WyczyscBuforWej(); }
QByteArray OdbierzOdpowiedz(int n, const QString& opis, bool cichy, const WzorOdpowiedzi& wzor)
{
    return BiezaceLacze().OdbierzOdpowiedz(n, opis, cichy, wzor);
}
void Czekaj(int n) { BiezaceLacze().Czekaj(n); }

quint64 NumerOdpowiedzi()
{
    return stan.odpowiedzPewna ? BiezaceLacze().sedzia().OstatniaPrzyjeta() : 0;
}

bool SprawdzCisze() { return BiezaceLacze().SprawdzCisze(); }

bool OdpowiedzWycofana(quint64 numer) { return BiezaceLacze().sedzia().Wycofana(numer); }

bool OdpowiedzPotwierdzona(quint64 numer) { return BiezaceLacze().sedzia().Potwierdzona(numer); }

bool ZrownajZCPU() { return BiezaceLacze().ZrownajZCPU(); }

bool OdpowiedzMozeBycKopia()
{
    const quint64 numer = NumerOdpowiedzi();
    return numer != 0 && BiezaceLacze().sedzia().Podejrzana(numer);
}

} // namespace vx::link
