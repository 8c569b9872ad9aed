#include "link/transport.h"

#include "core/messages.h"
#include "core/state.h"
#include "link/cyclicreading.h"
#include "link/state.h"

#include <QDebug>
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

// The scope that collects the transport's messages now, if any.
ZebraneBledy* gZbieracz = nullptr;

enum class RodzajBledu { Inny, BrakOdpowiedzi, NadmiarBajtow, Nieotwarty };

// Every message of the transport: a box, or a count while a quiet scope runs.
void Komunikat(RodzajBledu rodzaj, const QString& tekst, Ikona ikona, const QString& tytul)
{
    if (!gZbieracz) {
        MsgBox(tekst, Przyciski::OK, ikona, tytul);
        return;
    }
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

bool WzorOdpowiedzi::zgodnyPoczatek(const QByteArray& odpowiedz) const
{
    for (const Bajt& b : bajty)
        if (b.pozycja < odpowiedz.size() && static_cast<quint8>(odpowiedz.at(b.pozycja)) != b.wartosc)
            return false;
    return true;
}

namespace {
// What is known of one kind of open byte: const or not as `echo` is.
template <typename E>
auto Wiedza(E& echo, BajtyOtwarte rodzaj, quint8 adres) -> decltype(&echo.naglowek)
{
    if (rodzaj == BajtyOtwarte::Naglowek)
        return &echo.naglowek;
    if (adres >= kLiczbaAdresow)
        return nullptr;
    return rodzaj == BajtyOtwarte::Kod ? &echo.kod[adres] : &echo.komorka[adres];
}

bool Powtarza(const EchoAnalizatora& echo, BajtyOtwarte rodzaj, quint8 adres)
{
    const WiedzaOEchu* w = Wiedza(echo, rodzaj, adres);
    return w && w->echo == Echo::Powtarza;
}
} // namespace

WzorOdpowiedzi WzorOdpowiedzi::znane(const EchoAnalizatora& echo) const
{
    WzorOdpowiedzi wynik;
    wynik.adres = adres;
    for (const Bajt& b : bajty)
        if (Powtarza(echo, b.rodzaj, adres))
            wynik.bajty.append(b);
    return wynik;
}

bool WzorOdpowiedzi::wszystkoZnane(const EchoAnalizatora& echo) const
{
    if (bajty.isEmpty())
        return false;
    for (const Bajt& b : bajty)
        if (!Powtarza(echo, b.rodzaj, adres))
            return false;
    return true;
}

WzorOdpowiedzi WzorOdpowiedziModulu(quint8 adres, quint8 kod, quint8 p1, quint8 p2, int dlugosc,
                                    const QByteArray& dane, quint8 obszar)
{
    WzorOdpowiedzi wzor;
    int poczatek = 0; // where the module's own reply starts
    if (adres >= 1 && adres <= 15 && dlugosc == 9) {
        wzor.bajty = {{0, kRozkazPrzekazania, BajtyOtwarte::Naglowek}, {1, adres, BajtyOtwarte::Naglowek}};
        poczatek = 2;
    } else if (adres != 16 || dlugosc != 7) {
        return {};
    }
    wzor.adres = adres;
    wzor.bajty.append({poczatek, kod, BajtyOtwarte::Kod});
    if (kod == kRozkazZapisuKomorkiEE) {
        wzor.bajty += {{poczatek + 1, p1, BajtyOtwarte::Komorka}, {poczatek + 2, p2, BajtyOtwarte::Komorka}};
        for (int i = 0; i < 4 && i < dane.size(); ++i)
            wzor.potwierdzenie.append({poczatek + 3 + i, static_cast<quint8>(dane.at(i))});
    }
    // A cell's four bytes; the type code, the version and the gas code.
    if ((kod == kRozkazOdczytuEE && obszar == kObszarEE) || kod == kRozkazIdentyfikacji)
        for (int i = 1; i <= 4; ++i)
            wzor.stale.append(poczatek + i);
    return wzor;
}

bool OdpowiedzDluzna::mozeBycTa(const QByteArray& odpowiedz, const EchoAnalizatora& echo) const
{
    if (odpowiedz.size() != dlugosc)
        return false;
    const auto rowny = [&odpowiedz](int pozycja, quint8 bajt) {
        return pozycja < odpowiedz.size() && static_cast<quint8>(odpowiedz.at(pozycja)) == bajt;
    };
    for (const WzorOdpowiedzi::Bajt& b : wzor.bajty)
        if (Powtarza(echo, b.rodzaj, wzor.adres) && !rowny(b.pozycja, b.wartosc))
            return false;
    for (const auto& [pozycja, bajt] : okreslone)
        if (!rowny(pozycja, bajt))
            return false;
    return true;
}

OdpowiedzDluzna DlugPoOdpowiedzi(const WzorOdpowiedzi& wzor, const QByteArray& odpowiedz)
{
    OdpowiedzDluzna d;
    d.dlugosc = static_cast<int>(odpowiedz.size());
    d.wzor = wzor;
    QList<int> pozycje = wzor.stale;
    for (const auto& p : wzor.potwierdzenie)
        pozycje.append(p.first);
    for (const int p : pozycje)
        if (p < odpowiedz.size())
            d.okreslone.append({p, static_cast<quint8>(odpowiedz.at(p))});
    return d;
}

void NauczEcha(const WzorOdpowiedzi& wzor, const QByteArray& odpowiedz, EchoAnalizatora& echo,
               const std::function<bool(BajtyOtwarte)>& wolno)
{
    for (const BajtyOtwarte rodzaj : {BajtyOtwarte::Naglowek, BajtyOtwarte::Kod, BajtyOtwarte::Komorka}) {
        WiedzaOEchu* w = Wiedza(echo, rodzaj, wzor.adres);
        if (!w || w->echo != Echo::Nieznane || (wolno && !wolno(rodzaj)))
            continue;
        bool jest = false;
        bool zgodny = true;
        int wartosc = 0;
        for (const WzorOdpowiedzi::Bajt& b : wzor.bajty) {
            if (b.rodzaj != rodzaj)
                continue;
            jest = true;
            wartosc = (wartosc << 8) | b.wartosc;
            zgodny = zgodny && b.pozycja < odpowiedz.size() && static_cast<quint8>(odpowiedz.at(b.pozycja)) == b.wartosc;
        }
        if (!jest)
            continue;
        if (rodzaj == BajtyOtwarte::Komorka) {
            // Only a write the module took tells what it does with the cell number.
            bool przyjety = !wzor.potwierdzenie.isEmpty();
            for (const auto& [pozycja, bajt] : wzor.potwierdzenie)
                przyjety = przyjety && pozycja < odpowiedz.size() && static_cast<quint8>(odpowiedz.at(pozycja)) == bajt;
            if (!przyjety)
                continue;
        }
        if (!zgodny) {
            w->echo = Echo::Dowolne;
            continue;
        }
        if (rodzaj == BajtyOtwarte::Naglowek) {
            w->echo = Echo::Powtarza;
        } else if (w->zgodne > 0 && w->ostatnia != wartosc) {
            w->echo = Echo::Powtarza;
        } else {
            w->zgodne = 1;
            w->ostatnia = wartosc;
        }
    }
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
}

CichaPraca::CichaPraca() : m_poprzednie(gZbieracz) { gZbieracz = &m_bledy; }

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
        Komunikat(RodzajBledu::Inny, tekst, Ikona::Wykrzyknik, kTytulProgramu);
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

Lacze::Lacze(Port* port, UslugiOknaGlownego* uslugi, int tikOdpowiedziMs, int tikCzekaniaMs)
    : m_port(port), m_uslugi(uslugi), m_tikOdpowiedziMs(qMax(0, tikOdpowiedziMs)),
      m_tikCzekaniaMs(qMax(0, tikCzekaniaMs))
{
    m_zegar.start();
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
    m_zalegle.clear();
    // Bytes waiting go with the closed line; answers still owed do not: the
    // analyzer goes on answering, and the line opened again hears it.
    m_ramkaBezOdpowiedzi = false;
    if (m_port) {
        if (m_port->jestOtwarty())
            m_port->zamknij();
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
    m_zalegle.clear();
    m_ramkaBezOdpowiedzi = false;
    if (m_port && m_port->jestOtwarty())
        m_port->zamknij();
}

bool Lacze::PortOtwarty() const { return m_port && m_port->jestOtwarty(); }

qint64 Lacze::oczekujace() const { return PortOtwarty() ? m_zalegle.size() + m_port->oczekujace() : 0; }

void Lacze::odrzucWszystko(bool rozliczac)
{
    QByteArray odrzucone = m_zalegle;
    m_zalegle.clear();
    if (!PortOtwarty())
        return;
    if (m_port->oczekujace() > 0)
        odrzucone += m_port->czytajWszystko();
    m_port->odrzucWejscie();
    // Bytes that are no owed answer whole may be the head of an answer whose
    // tail is still on its way: the next reply is then no value.
    if (rozliczac && rozliczNadmiar(odrzucone) > 0)
        m_smieci = true;
}

qsizetype Lacze::rozliczNadmiar(const QByteArray& bajty)
{
    usunPrzeterminowane();
    qsizetype p = 0;
    qsizetype obce = 0;
    while (p < bajty.size()) {
        qsizetype zaplacona = -1;
        for (qsizetype i = 0; i < m_dluzne.size() && zaplacona < 0; ++i) {
            const OdpowiedzDluzna& d = m_dluzne.at(i);
            if (p + d.dlugosc <= bajty.size() && d.mozeBycTa(bajty.mid(p, d.dlugosc), stan.echo))
                zaplacona = i;
        }
        if (zaplacona < 0) {
            ++p;
            ++obce;
            continue;
        }
        p += m_dluzne.at(zaplacona).dlugosc;
        m_dluzne.removeAt(zaplacona);
    }
    return obce;
}

qsizetype Lacze::dluznaDlaOdpowiedzi(const QByteArray& odpowiedz)
{
    usunPrzeterminowane();
    for (qsizetype i = 0; i < m_dluzne.size(); ++i)
        if (m_dluzne.at(i).mozeBycTa(odpowiedz, stan.echo))
            return i;
    return -1;
}

int Lacze::ileDluznychMozeBycTa(const QByteArray& odpowiedz)
{
    usunPrzeterminowane();
    int znane = 0;
    int nieznane = 0;
    for (const OdpowiedzDluzna& d : m_dluzne)
        if (d.mozeBycTa(odpowiedz, stan.echo))
            ++(d.okreslone.isEmpty() ? nieznane : znane);
    // Answers nothing was seen of (frames that got none, a silent slot of the
    // scan among them) count twice at most: two of them alike standing for
    // replies of one read takes two frames answered late and the loss or
    // delay of that read's own answers besides.
    return znane + std::min(nieznane, kMaksNieznanychDlugow);
}

bool Lacze::dluznaGdyPowtarza(const QByteArray& odpowiedz, BajtyOtwarte rodzaj, quint8 adres) const
{
    EchoAnalizatora gdyby = stan.echo;
    if (WiedzaOEchu* w = Wiedza(gdyby, rodzaj, adres))
        w->echo = Echo::Powtarza;
    return std::any_of(m_dluzne.begin(), m_dluzne.end(),
                       [&](const OdpowiedzDluzna& d) { return d.mozeBycTa(odpowiedz, gdyby); });
}

void Lacze::usunPrzeterminowane()
{
    const qint64 teraz = m_zegar.elapsed();
    const qint64 zycie = zycieDluguMs();
    m_dluzne.removeIf([&](const OdpowiedzDluzna& d) { return teraz - d.odMs > zycie; });
}

qint64 Lacze::zycieDluguMs() const { return qint64(kZycieDluguTikow) * qMax(1, m_tikOdpowiedziMs); }

void Lacze::ZapomnijDlugi()
{
    m_dluzne.clear();
    m_ogon = 0;
    m_smieci = false;
}

void Lacze::UzupelnijDlugi(quint64 od, quint64 do_, const QList<QPair<int, quint8>>& bajty)
{
    for (OdpowiedzDluzna& d : m_dluzne)
        if (d.numer > od && d.numer <= do_ && d.okreslone.isEmpty())
            d.okreslone = bajty;
}

bool Lacze::zdejmijDluzna(int n, const WzorOdpowiedzi& wzor)
{
    if (wzor.pusty() || m_dluzne.isEmpty() || !PortOtwarty())
        return false;
    if (m_port->oczekujace() > 0)
        m_zalegle += m_port->czytajWszystko();
    if (m_zalegle.size() < n)
        return false;
    // More than one answer waiting is no answer of this frame's alone (see
    // OdbierzOdpowiedz): nothing is picked out of it.
    if (m_zalegle.size() != n)
        return false;
    const QByteArray pierwsza = m_zalegle.left(n);
    const qsizetype dlug = dluznaDlaOdpowiedzi(pierwsza);
    // An answer nothing was seen of (its frame got none) says nothing of
    // what it holds: a refused write's own reply is more likely than it.
    if (dlug < 0 || m_dluzne.at(dlug).okreslone.isEmpty())
        return false;
    // A reply that does not confirm the write waited for, where an owed
    // answer can be it, is that answer; the frame's own may still come, and
    // writing again before it came would read every later echo one behind.
    bool obcyZapis = false; // a write's reply that does not echo its bytes
    for (const auto& [pozycja, bajt] : wzor.potwierdzenie)
        obcyZapis = obcyZapis || static_cast<quint8>(pierwsza.at(pozycja)) != bajt;
    if (!obcyZapis)
        return false;
    m_zalegle.remove(0, n);
    m_dluzne.removeAt(dlug);
    m_odrzucono = true;
    if (gZbieracz)
        ++gZbieracz->nieaktualne;
    if (stan.gSledzenie && m_sledzenie)
        m_sledzenie->odrzucono(pierwsza);
    return true;
}

void Lacze::przesiej(const WzorOdpowiedzi& wzor)
{
    if (!PortOtwarty())
        return;
    if (m_port->oczekujace() > 0)
        m_zalegle += m_port->czytajWszystko();
    // Byte by byte up to the first place where the awaited reply can begin:
    // a late answer, whole or cut, never joins the real one.
    qsizetype poczatek = 0;
    while (poczatek < m_zalegle.size() && !wzor.zgodnyPoczatek(m_zalegle.mid(poczatek)))
        ++poczatek;
    if (poczatek == 0)
        return;
    const QByteArray odrzucone = m_zalegle.left(poczatek);
    m_zalegle.remove(0, poczatek);
    rozliczNadmiar(odrzucone);
    qWarning("link: %d stale byte(s) dropped", int(odrzucone.size()));
    m_odrzucono = true;
    if (gZbieracz)
        ++gZbieracz->nieaktualne;
    if (stan.gSledzenie && m_sledzenie)
        m_sledzenie->odrzucono(odrzucone);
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

    if (m_bezCzekania > 0)
        dokonczNieczekana();
    // Stale input goes before the write, not after it: a peer that answers at
    // once (a pseudo-terminal) would otherwise have its reply thrown away.
    WyczyscBuforWej();
    stan.gRamkaTX = ramka;
    m_portNieOtwarty = false;
    const bool zapisano = m_port->zapisz(ramka);
    m_wczesniejszaBezOdpowiedzi = m_ramkaBezOdpowiedzi;
    m_bezCzekania = 0;
    if (zapisano) {
        m_ramkaBezOdpowiedzi = true;
        // Known until a wait takes it over: a module's reply length.
        if (adres >= 1 && adres <= 16)
            m_bezCzekania = adres == 16 ? 7 : 9;
    }
    else
        qWarning("link: the port did not take the frame of order %d", kod);
    if (stan.gSledzenie && m_sledzenie)
        m_sledzenie->nadano(ramka);
    return zapisano;
}

void Lacze::dokonczNieczekana()
{
    // Nothing marks a module's reply as its own where the analyzer fills the
    // open bytes with anything: the answer to a frame nobody waited for must
    // be in (or overdue) before the next frame goes out, and is then dropped.
    const int n = m_bezCzekania;
    m_bezCzekania = 0;
    if (!PortOtwarty() || stan.gOffLine)
        return;
    m_czeka = true;
    const auto koniec = qScopeGuard([this] {
        m_czeka = false;
        ZwolnionoLacze();
    });
    const int tiki = stan.gTikiOdpowiedzi;
    if (czekajNaBajty(n, LimitTikow(n == 9, core::stan.gPredkosc), {}) == Koniec::Odebrano) {
        m_ramkaBezOdpowiedzi = false;
        // The answer of a frame nobody waited for settles no owed answer.
        odrzucWszystko(false);
    }
    stan.gTikiOdpowiedzi = tiki;
}

void Lacze::WyczyscBuforWej()
{
    odrzucWszystko();
    stan.gWejscie.clear();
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
    m_bezCzekania = 0;

    // This wait's own copy: what the resend writes, whatever happens to the
    // kept frame meanwhile.
    const QByteArray ramka = stan.gRamkaTX;
    bool ponowiono = false;
    int glowa = 0; // bytes of a first answer waiting at the resend
    // The input holds something besides one answer of this frame alone:
    // stray bytes dropped as the frame went out, the head of a first answer
    // cut off at the resend. Nothing in such a reply is a value.
    bool metna = m_smieci;
    m_smieci = false;
    // The tail of an answer cut off by an earlier final time-out may come
    // first: the reply is awaited behind it, and without it it is no value.
    const int ogon = m_ogon > 0 && m_zegar.elapsed() - m_ogonOdMs <= zycieDluguMs() ? m_ogon : 0;
    m_ogon = 0;
    m_odrzucono = false;
    stan.odpowiedzPewna = false;
    stan.odpowiedzMetna = false;
    stan.obceOdpowiedzi = 0;
    // Only the bytes this analyzer is known to echo tell an answer apart.
    const WzorOdpowiedzi sito = wzor.znane(stan.echo);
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

        // After a resend with a first answer's head waiting, both answers
        // whole are awaited: the first one completed by its tail, then the
        // resend's. Anything short of that at the end of the pass is no value.
        Koniec koniec = czekajNaBajty(glowa > 0 ? 2 * n : ogon + n, limit, ogon > 0 ? WzorOdpowiedzi{} : sito);
        if (koniec == Koniec::CzasMinal && (glowa > 0 || ogon > 0) && oczekujace() >= n)
            koniec = Koniec::Odebrano;
        // Each owed answer settled here gives the frame's own reply a whole
        // limit more; there are only so many debts.
        while (koniec == Koniec::Odebrano && glowa == 0 && ogon == 0 && zdejmijDluzna(n, wzor))
            koniec = czekajNaBajty(n, limit, sito);
        switch (koniec) {
        case Koniec::Odebrano: {
            bool obie = false; // the first answer and the resend's, both whole
            if (glowa > 0) {
                obie = oczekujace() == 2 * n && ObieTakieSame(n, wzor);
                metna = metna || !obie;
            } else if (ogon > 0) {
                // The tail and the reply come in any order: nothing of them
                // is a value, but the line is quiet after them.
                metna = true;
            } else {
                metna = metna || oczekujace() != n;
            }
            const QByteArray odpowiedz = odbierz(n, metna ? limit : 0, obie);
            const QByteArray wlasna = odpowiedz.left(n);
            // Answers still owed by earlier frames that may be what came.
            const int dluzne = ileDluznychMozeBycTa(wlasna);
            // Nothing but an owed answer can be on its way: the reply teaches
            // each kind of byte that, were it echoed, no owed answer could show.
            const bool jedyna = !m_wczesniejszaBezOdpowiedzi && !ponowiono && !m_odrzucono && !metna;
            if (jedyna && !wzor.pusty())
                NauczEcha(wzor, odpowiedz, stan.echo, [&](BajtyOtwarte rodzaj) {
                    return dluzne == 0 || !dluznaGdyPowtarza(wlasna, rodzaj, wzor.adres);
                });
            const bool poprzednia = m_wczesniejszaBezOdpowiedzi && !wzor.wszystkoZnane(stan.echo);
            stan.obceOdpowiedzi = dluzne + (poprzednia ? 1 : 0);
            stan.odpowiedzMetna = metna;
            stan.odpowiedzPewna = stan.obceOdpowiedzi == 0 && !metna;
            if (ponowiono && !wzor.pusty() && !obie) {
                // The other answer of the two is owed until it comes, with the
                // bytes this one showed; no wait for it here, so a lost frame
                // costs no more than its first pass. What came may itself be an
                // older owed answer, or no whole answer of this frame: then
                // nothing tells what this frame's answers will hold.
                Zadluz(wzor, n, metna || dluzne > 0 ? QByteArray() : wlasna);
                m_ramkaBezOdpowiedzi = false;
            } else
                m_ramkaBezOdpowiedzi = ponowiono;
            return odpowiedz;
        }
        case Koniec::OffLine:
            return {};
        case Koniec::CzasMinal:
            break;
        }

        // The resend leaves a first answer's head where it is (pending input
        // stays for the second pass): joined with its tail it is the
        // whole first answer, joined with anything else it is no value, and
        // the reply of the second pass is then taken for nothing. No frame,
        // or a closed line, means nothing to resend.
        if (!ponowiono && core::stan.gZajety && !ramka.isEmpty() && PortOtwarty()) {
            ponowiono = true;
            glowa = int(oczekujace());
            m_port->zapisz(ramka);
            continue;
        }

        // The frame never went out because the port would not open: the send
        // has said so, and a time-out after it is the same failure again.
        if (!(m_portNieOtwarty && !PortOtwarty())) {
            // Bytes came, but none of them answered this frame: the line works.
            if (!cichy && m_odrzucono)
                Komunikat(RodzajBledu::Inny, core::Tekst("TxtMsg_130a") + QLatin1Char('\n') + opis,
                          Ikona::Wykrzyknik, core::Tekst("TxtMsg_131"));
            else if (!cichy)
                Komunikat(RodzajBledu::BrakOdpowiedzi, core::Tekst("TxtMsg_130") + QLatin1Char('\n') + opis,
                          Ikona::Wykrzyknik, core::Tekst("TxtMsg_131"));
            else if (gZbieracz)
                ++gZbieracz->brakOdpowiedzi;
            // The analyzer may still answer the frame (and its resend) after
            // the port is closed and opened again: those answers stay owed.
            if (!wzor.pusty() && !ramka.isEmpty())
                for (int i = ponowiono ? 2 : 1; i > 0; --i)
                    Zadluz(wzor, n, {});
        }
        // An answer cut off here may have its tail still on its way.
        if (const qint64 czesc = oczekujace(); czesc > 0 && czesc < n) {
            m_ogon = int(n - czesc);
            m_ogonOdMs = m_zegar.elapsed();
        }
        stan.gTikiOdpowiedzi = 0;
        ZamknijPort();
        stan.gOffLine = true;
        if (m_uslugi)
            m_uslugi->OdswiezOknoGlowne();
        return {};
    }
}

void Lacze::Zadluz(const WzorOdpowiedzi& wzor, int n, const QByteArray& odpowiedz)
{
    OdpowiedzDluzna dlug = DlugPoOdpowiedzi(wzor, odpowiedz);
    dlug.dlugosc = n;
    dlug.odMs = m_zegar.elapsed();
    dlug.numer = ++m_numerDlugu;
    m_dluzne.append(dlug);
    if (m_dluzne.size() > kMaksDluznych)
        m_dluzne.removeFirst();
}

QByteArray Lacze::uspokoj(int limit)
{
    // Bytes keep coming while the line is not quiet for a whole limit; no
    // more than a few limits are spent on them.
    QByteArray bajty;
    const int tiki = stan.gTikiOdpowiedzi;
    for (int i = 0; i < kMaksUspokojenia && PortOtwarty(); ++i) {
        const qint64 przed = oczekujace();
        if (czekajNaBajty(int(przed) + 1, limit, {}) != Koniec::Odebrano)
            break;
    }
    if (PortOtwarty())
        bajty = m_zalegle + m_port->czytajWszystko();
    m_zalegle.clear();
    stan.gTikiOdpowiedzi = tiki;
    return bajty;
}

Lacze::Koniec Lacze::czekajNaBajty(int n, int limit, const WzorOdpowiedzi& wzor)
{
    // Woken by arriving bytes, by each tick and by PodniesOffLine(); the
    // ticks are this wait's own, so nothing else can stop or reset them.
    QEventLoop petla;
    QTimer tik;
    tik.setTimerType(Qt::PreciseTimer);
    tik.setInterval(m_tikOdpowiedziMs);
    int tiki = 0;
    QObject::connect(&tik, &QTimer::timeout, &petla, [&] {
        if (tiki < kMaksTikow)
            ++tiki;
        stan.gTikiOdpowiedzi = tiki;
        petla.quit();
    });
    if (m_port)
        QObject::connect(m_port, &Port::daneDostepne, &petla, &QEventLoop::quit);
    m_petla = &petla;
    const auto koniec = qScopeGuard([this] { m_petla = nullptr; });
    tik.start();

    qint64 poprzednio = -1;
    for (;;) {
        if (!wzor.pusty())
            przesiej(wzor);
        const qint64 czeka = oczekujace();
        // One beep when a lone byte is seen, not one per pass.
        if (czeka == 1 && poprzednio != 1 && m_uslugi)
            m_uslugi->Beep();
        poprzednio = czeka;
        if (stan.gOffLine)
            return Koniec::OffLine;
        if (czeka >= n)
            return Koniec::Odebrano;
        if (tiki >= limit)
            return Koniec::CzasMinal;
        // The application is quitting: no tick or byte will wake us again.
        if (petla.exec() < 0) {
            stan.gOffLine = true;
            return Koniec::OffLine;
        }
    }
}

bool Lacze::ObieTakieSame(int n, const WzorOdpowiedzi& wzor)
{
    if (m_port->oczekujace() > 0)
        m_zalegle += m_port->czytajWszystko();
    if (m_zalegle.size() != 2 * n)
        return false;
    // Where every answer to the frame holds the same bytes, the two agree;
    // where the frame names none of them (a CPU order), the two are alike whole.
    QList<int> pozycje = wzor.stale;
    for (const auto& p : wzor.potwierdzenie)
        pozycje.append(p.first);
    if (pozycje.isEmpty())
        return m_zalegle.left(n) == m_zalegle.mid(n);
    for (const int p : pozycje)
        if (p < n && m_zalegle.at(p) != m_zalegle.at(n + p))
            return false;
    return true;
}

QByteArray Lacze::odbierz(int n, int uspokojenie, bool para)
{
    const qint64 c = para ? n : oczekujace();
    stan.gWejscie = m_zalegle + m_port->czytajWszystko();
    m_zalegle.clear();
    if (para) {
        // The resend's own answer, whole behind the first: it goes with it.
        if (stan.gSledzenie && m_sledzenie)
            m_sledzenie->odrzucono(stan.gWejscie.mid(n));
        stan.gWejscie.truncate(n);
    }
    if (c != n)
        Komunikat(RodzajBledu::NadmiarBajtow, QStringLiteral("COM Error - InBufferCount"), Ikona::Krytyczna,
                  QStringLiteral("Transmission failed"));
    if (uspokojenie > 0) {
        // A reply not alone: what is still on its way comes in and goes with
        // it, and the answers it holds settle what was owed, so the next
        // exchange starts on a quiet line.
        const QByteArray reszta = uspokoj(uspokojenie);
        rozliczNadmiar(stan.gWejscie + reszta);
        if (gZbieracz)
            ++gZbieracz->nieaktualne;
        if (stan.gSledzenie && m_sledzenie && !reszta.isEmpty())
            m_sledzenie->odrzucono(reszta);
    }

    const QByteArray& w = stan.gWejscie;
    // Nothing of a reply that did not come alone goes into the reply bytes.
    const auto bajt = [&w, uspokojenie](int i) {
        return i < w.size() && uspokojenie == 0 ? static_cast<quint8>(w[i]) : quint8(255);
    };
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

    if (stan.gSledzenie && m_sledzenie)
        m_sledzenie->odebrano(static_cast<int>(c), w.left(n));
    return stan.gWejscie;
}

void Lacze::Czekaj(int n)
{
    // Beyond the counter's cap the wait would never end.
    n = std::min(n, kMaksTikow);
    QEventLoop petla;
    QTimer tik;
    tik.setTimerType(Qt::PreciseTimer);
    tik.setInterval(m_tikCzekaniaMs);
    int tiki = 0;
    QObject::connect(&tik, &QTimer::timeout, &petla, [&] {
        if (tiki < kMaksTikow)
            ++tiki;
        stan.gTikiCzekania = tiki;
        petla.quit();
    });
    stan.gTikiCzekania = 0;
    tik.start();
    petla.processEvents(QEventLoop::AllEvents);
    while (tiki < n)
        if (petla.exec() < 0) // the application is quitting
            break;
}

void Lacze::PodniesOffLine()
{
    stan.gOffLine = true;
    if (m_petla)
        m_petla->quit();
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

} // namespace vx::link
