#include "link/cyclicreading.h"

#include "core/state.h"
#include "link/connect.h"
#include "link/state.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStringList>
#include <QTimerEvent>
#include <QVariant>

#include <utility>

namespace vx::link {

namespace {
// The cyclic readings alive, and the tick running now.
QList<const PomiarCykliczny*> gPomiaryCykliczne;
TikPomiaru* gBiezacyTik = nullptr;
// Boxes of a lost link shown so far: a tick during which another one was
// shown (a tick that ran inside its wait) repeats nothing.
int gPokazaneUtraty = 0;
quint64 gNastepnyNumer = 1;
// Every reading was stopped by a lost link, which was told: the count of
// message boxes then. A tick that finds the link down while no box has come
// since was started after that stop (Start pressed while the analyzer is
// still gone): nothing has told that Start yet.
std::optional<int> gZatrzymanePoUtracie;

void ZatrzymanePoUtracie() { gZatrzymanePoUtracie = core::LiczbaKomunikatow(); }

// The windows tied to a slot, alive.
QList<PlytaOkna*> gPlytyOkien;
// Pauses begun so far: a tick that saw one begin is over.
quint64 gPrzerwy = 0;

// The readings that hold an owed-tick record, and whether their run is posted.
QList<ZaleglyTik*> gZalegle;
bool gZalegleZlecone = false;

// Commands waiting for their turn, oldest first (see UruchomPolecenie).
struct ZleconePolecenie {
    QPointer<const QObject> zrodlo;
    std::function<void()> polecenie;
    // The link was down already at the click: the command tries it as it
    // would have at once.
    bool offLine = false;
    // An owed close (ZamknijPoWymianie): sends nothing, so neither a control
    // turned off nor a lost link stops it, and it is no command under way.
    bool zamkniecie = false;
};
QList<ZleconePolecenie> gZlecone;
// The controls of the commands running now, the innermost last.
QList<QPointer<const QObject>> gTrwajace;
bool gPoleceniaZlecone = false;
// A lost link's box is open: its loop runs nothing that waited for the tick.
bool gPudelkoUtraty = false;
// What the last tick that lost the link counted (why a command waiting then
// was not carried out).
std::optional<ZebraneBledy> gOstatniaUtrata;

// The modal window `o` belongs to (the nearest ancestor shown modally), or none.
const QObject* OknoModalne(const QObject* o)
{
    for (; o; o = o->parent())
        if (o->isWidgetType() && o->property("modal").toBool())
            return o;
    return nullptr;
}

bool Zawiera(const QObject* okno, const QObject* o)
{
    for (; o; o = o->parent())
        if (o == okno)
            return true;
    return false;
}

// The command of `zrodlo` may run inside the commands running now: none
// runs, or it belongs to a modal dialog the innermost one opened (that
// command's own work, which must go on while it waits for the dialog).
bool WolnoWTrwajacych(const QObject* zrodlo)
{
    if (gTrwajace.isEmpty())
        return true;
    const QObject* modalne = OknoModalne(zrodlo);
    if (!modalne)
        return false;
    const QObject* trwa = gTrwajace.constLast().data();
    return !trwa || !Zawiera(modalne, trwa);
}

// No exchange waits and no reading's tick runs.
bool LaczeWolne() { return !BiezaceLacze().czeka() && !gBiezacyTik && !gPudelkoUtraty; }

// The first command waiting that may run inside the ones running now (-1:
// none); commands whose control went away are dropped.
qsizetype PierwszeZlecone()
{
    gZlecone.removeIf([](const ZleconePolecenie& z) { return z.zrodlo.isNull(); });
    for (qsizetype i = 0; i < gZlecone.size(); ++i)
        if (WolnoWTrwajacych(gZlecone[i].zrodlo.data()))
            return i;
    return -1;
}

void Wykonaj(const QObject* zrodlo, const std::function<void()>& polecenie)
{
    gTrwajace.append(QPointer<const QObject>(zrodlo));
    const auto koniec = qScopeGuard([] {
        gTrwajace.removeLast();
        // What waited behind it: the next command, the owed ticks.
        ZwolnionoLacze();
    });
    polecenie();
}

QString TekstNiewyslanegoPolecenia()
{
    QString tekst = core::Tekst("TxtLink_019");
    const ZebraneBledy bledy = gOstatniaUtrata.value_or(ZebraneBledy{});
    tekst += QLatin1Char('\n') + (bledy.nieotwarty > 0 ? core::Tekst("TxtMsg_128") : core::Tekst("TxtMsg_130"));
    return tekst;
}

void UruchomZlecone()
{
    while (LaczeWolne()) {
        const qsizetype i = PierwszeZlecone();
        if (i < 0)
            break;
        const ZleconePolecenie z = gZlecone.takeAt(i);
        if (z.zamkniecie) {
            z.polecenie();
            continue;
        }
        const QObject* zrodlo = z.zrodlo.data();
        // Its control was turned off meanwhile (the window's board went away,
        // the window began other work): the command no longer applies.
        if (const QVariant wlaczone = zrodlo->property("enabled"); wlaczone.isValid() && !wlaczone.toBool()) {
            Brzeczyk();
            continue;
        }
        // The link was lost while it waited: nothing goes out, and its one
        // box says so, not what a failed exchange would have.
        if (stan.gOffLine && !z.offLine) {
            core::MsgBox(TekstNiewyslanegoPolecenia(), core::Przyciski::OK, core::Ikona::Wykrzyknik,
                         core::Tekst("TxtLink_020"));
            continue;
        }
        Wykonaj(zrodlo, z.polecenie);
    }
}

// The commands waiting run from the event loop, once nothing is in their way.
void ZlecPolecenia()
{
    if (gPoleceniaZlecone || gZlecone.isEmpty() || !QCoreApplication::instance())
        return;
    gPoleceniaZlecone = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            gPoleceniaZlecone = false;
            UruchomZlecone();
        },
        Qt::QueuedConnection);
}
} // namespace

PlytaOkna::PlytaOkna(quint8 adres, std::function<bool(int)> rodzaj, std::function<void()> czytaj,
                     std::function<void(bool)> obca, const PomiarCykliczny* pomiar)
    : m_adres(adres), m_rodzaj(std::move(rodzaj)), m_czytaj(std::move(czytaj)), m_ustawObca(std::move(obca)),
      m_pomiar(pomiar)
{
    gPlytyOkien.append(this);
}

PlytaOkna::~PlytaOkna() { gPlytyOkien.removeOne(this); }

QString TekstObcejPlyty(quint8 adres)
{
    const int typ = adres < kLiczbaAdresow ? stan.gModuly[adres][0] : 255;
    const QString co = typ == 255 ? core::Tekst("TxtLink_015")
                                  : OpisModulu(typ, stan.gModuly[adres][1]) + WersjaModulu(adres);
    return core::Tekst("TxtLink_014").arg(adres).arg(co);
}

PomiarCykliczny::PomiarCykliczny(std::function<void()> zatrzymaj, std::function<bool()> mierzy,
                                 std::function<void()> wznow)
    : m_zatrzymaj(std::move(zatrzymaj)), m_mierzy(std::move(mierzy)), m_wznow(std::move(wznow)),
      m_numer(gNastepnyNumer++)
{
    gPomiaryCykliczne.append(this);
}

PomiarCykliczny::~PomiarCykliczny() { gPomiaryCykliczne.removeOne(this); }

void PomiarCykliczny::Zatrzymaj() const
{
    if (m_zatrzymaj)
        m_zatrzymaj();
}

bool PomiarCykliczny::Mierzy() const { return m_mierzy && m_mierzy(); }

void PomiarCykliczny::Wznow() const
{
    if (m_wznow && !Mierzy())
        m_wznow();
}

PrzerwaPomiarow::PrzerwaPomiarow()
{
    ++gPrzerwy;
    const QList<const PomiarCykliczny*> pomiary = gPomiaryCykliczne;
    for (const PomiarCykliczny* p : pomiary)
        if (gPomiaryCykliczne.contains(p) && p->Mierzy())
            m_przerwane.append(p->numer());
    for (const PomiarCykliczny* p : pomiary)
        if (gPomiaryCykliczne.contains(p) && m_przerwane.contains(p->numer()))
            p->Zatrzymaj();
}

PrzerwaPomiarow::~PrzerwaPomiarow() = default;

void PrzerwaPomiarow::Wznow()
{
    // Numbers, not addresses: a reading closed meanwhile is not mistaken for
    // a new one at its place.
    const QList<quint64> przerwane = std::exchange(m_przerwane, {});
    // Every window over its slot first, measuring or not: one that stood
    // still would otherwise save what it read from the old board into the
    // new one. A window may close during another's read, hence the copy.
    QList<quint64> bezPlyty;
    QStringList obce;
    // The box's title fits its lines: slots left empty, other boards, or both.
    bool pusty = false;
    bool innaPlyta = false;
    const QList<PlytaOkna*> plyty = gPlytyOkien;
    for (PlytaOkna* p : plyty) {
        if (!gPlytyOkien.contains(p))
            continue;
        const int typ = p->m_adres < kLiczbaAdresow ? stan.gModuly[p->m_adres][0] : 255;
        if (p->m_adres == kBrakAdresu || (typ != 255 && p->m_rodzaj && p->m_rodzaj(typ))) {
            const bool byla = std::exchange(p->m_obca, false);
            if (byla && p->m_ustawObca)
                p->m_ustawObca(false);
            if (gPlytyOkien.contains(p) && p->m_czytaj)
                p->m_czytaj();
            continue;
        }
        if (p->m_pomiar)
            bezPlyty.append(p->m_pomiar->numer());
        const QString linia = TekstObcejPlyty(p->m_adres);
        if (!obce.contains(linia))
            obce.append(linia);
        (typ == 255 ? pusty : innaPlyta) = true;
        p->m_obca = true;
        if (p->m_ustawObca)
            p->m_ustawObca(true);
    }
    if (!obce.isEmpty())
        core::MsgBox(obce.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + core::Tekst("TxtLink_016"),
                     core::Przyciski::OK, core::Ikona::Wykrzyknik,
                     !innaPlyta ? core::Tekst("TxtLink_017") : pusty ? core::Tekst("TxtLink_018")
                                                                    : core::Tekst("TxtLink_013"));
    const QList<const PomiarCykliczny*> pomiary = gPomiaryCykliczne;
    for (const PomiarCykliczny* p : pomiary)
        if (gPomiaryCykliczne.contains(p) && przerwane.contains(p->numer()) && !bezPlyty.contains(p->numer()))
            p->Wznow();
}

void ZapomnijUtrate() { gZatrzymanePoUtracie.reset(); }

void ZatrzymajPomiaryCykliczne()
{
    // A stop may close or open nothing, but the list is copied anyway: a
    // reading that goes away meanwhile is no longer asked.
    const QList<const PomiarCykliczny*> pomiary = gPomiaryCykliczne;
    for (const PomiarCykliczny* p : pomiary)
        if (gPomiaryCykliczne.contains(p))
            p->Zatrzymaj();
}

bool LaczeUtracone(const ZebraneBledy& b, RegulaUtraty regula)
{
    switch (regula) {
    case RegulaUtraty::KazdaWymiana:
        return b.brakOdpowiedzi > 0 || b.nieotwarty > 0 || !b.inne.isEmpty();
    case RegulaUtraty::ZadnaOdpowiedz:
        return b.nieotwarty > 0 || (b.wymiany > 0 && b.brakOdpowiedzi >= b.wymiany);
    case RegulaUtraty::Zgloszona:
        return false;
    }
    return false;
}

QString TekstUtratyLacza(const ZebraneBledy& b, bool startBezLacza)
{
    QString tekst = startBezLacza ? core::Tekst("TxtLink_012") : core::Tekst("TxtLink_010");
    if (b.nieotwarty > 0)
        tekst += QLatin1Char('\n') + core::Tekst("TxtMsg_128");
    else if (b.brakOdpowiedzi > 0)
        tekst += QLatin1Char('\n') + core::Tekst("TxtMsg_130");
    DodajBledyLacza(tekst, b);
    return tekst;
}

TikPomiaru::TikPomiaru(RegulaUtraty regula, bool otwarcie)
    : m_regula(regula),
      m_startBezLacza(stan.gOffLine
                      && (otwarcie || (gZatrzymanePoUtracie && *gZatrzymanePoUtracie == core::LiczbaKomunikatow()))),
      m_otwarcie(otwarcie), m_poprzedni(gBiezacyTik), m_pokazanePrzedTikiem(gPokazaneUtraty),
      m_przerwyPrzedTikiem(gPrzerwy)
{
    m_wczesniejOffLine = stan.gOffLine && !m_startBezLacza;
    m_cicha.emplace();
    gBiezacyTik = this;
}

TikPomiaru::~TikPomiaru()
{
    zamknij();
    ZlecPolecenia();
}

const ZebraneBledy& TikPomiaru::bledy() const { return m_cicha ? m_cicha->bledy() : m_bledy; }

bool TikPomiaru::utracone() const { return m_zgloszona || LaczeUtracone(bledy(), m_regula); }

bool TikPomiaru::przerwany() const { return gPrzerwy != m_przerwyPrzedTikiem; }

bool TikPomiaru::przerwac() const
{
    if (przerwany())
        return true;
    // A command waits for its turn: the reading yields (an opening's reads
    // finish, the window needs them whole).
    if (!m_otwarcie && PolecenieCzeka())
        return true;
    if (m_regula == RegulaUtraty::ZadnaOdpowiedz)
        return m_zgloszona || bledy().nieotwarty > 0;
    return utracone();
}

bool TikPomiaru::zamknij()
{
    if (m_cicha) {
        m_bledy = m_cicha->bledy();
        m_cicha.reset();
        gBiezacyTik = m_poprzedni;
    }
    return utracone();
}

bool TikPomiaru::Zakoncz()
{
    // The port was taken from the readings meanwhile: the pause stopped them
    // and resumes them, and what was counted was not this reading's.
    if (przerwany()) {
        zamknij();
        return false;
    }
    if (!zamknij()) {
        gZatrzymanePoUtracie.reset();
        return false;
    }
    gOstatniaUtrata = m_bledy;
    // The link was down before this tick began: whatever took it down (a
    // save, the window's first reading, a connect) has said so in its own
    // box. Measuring stops without a second one.
    if (m_wczesniejOffLine) {
        ZatrzymajPomiaryCykliczne();
        ZatrzymanePoUtracie();
        OdswiezGlowne();
        return true;
    }
    return pokaz(TekstUtratyLacza(m_bledy, m_startBezLacza), core::Tekst("TxtLink_011"), core::Ikona::Wykrzyknik);
}

bool TikPomiaru::Zakoncz(const QString& tekst, const QString& tytul, core::Ikona ikona)
{
    if (przerwany()) {
        zamknij();
        return false;
    }
    if (!zamknij()) {
        gZatrzymanePoUtracie.reset();
        return false;
    }
    gOstatniaUtrata = m_bledy;
    return pokaz(tekst, tytul, ikona);
}

bool TikPomiaru::pokaz(const QString& tekst, const QString& tytul, core::Ikona ikona)
{
    // Every reading stops before the box opens: the box's own event loop
    // would otherwise run their ticks and stack their boxes over it.
    ZatrzymajPomiaryCykliczne();
    OdswiezGlowne();
    if (gPokazaneUtraty == m_pokazanePrzedTikiem) {
        ++gPokazaneUtraty;
        // A command that waited for this tick runs after the box, not in its loop.
        const QScopedValueRollback<bool> pudelko(gPudelkoUtraty, true);
        core::MsgBox(tekst, core::Przyciski::OK, ikona, tytul);
    }
    ZatrzymanePoUtracie();
    return true;
}

ZaleglyTik::ZaleglyTik(std::function<QTimer*()> timer) : m_timer(std::move(timer)) { gZalegle.append(this); }

ZaleglyTik::~ZaleglyTik() { gZalegle.removeOne(this); }

bool ZaleglyTik::LaczeZajete()
{
    m_zalegly = OdczytMusiCzekac();
    return m_zalegly;
}

void ZwolnionoLacze()
{
    // A command waiting for its turn goes before any owed tick.
    ZlecPolecenia();
    if (gZalegleZlecone || !QCoreApplication::instance())
        return;
    bool ktos = false;
    for (const ZaleglyTik* z : std::as_const(gZalegle))
        ktos = ktos || z->m_zalegly;
    if (!ktos)
        return;
    // Queued: the wait that just ended belongs to a reading that goes on with
    // its next exchange; an event is handled before any timer, so the owed
    // tick comes before that reading's next tick once it is over.
    gZalegleZlecone = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            gZalegleZlecone = false;
            // Still inside the reading (its next exchange waits), or a command
            // goes first: the end of that wait or command asks again.
            if (OdczytMusiCzekac())
                return;
            // A tick may close a window or start another wait; the list is copied.
            const QList<ZaleglyTik*> zalegle = gZalegle;
            for (ZaleglyTik* z : zalegle) {
                if (!gZalegle.contains(z) || !z->m_zalegly || OdczytMusiCzekac())
                    continue;
                z->m_zalegly = false;
                // The timer's own tick, late: whatever watches its ticks sees it.
                QTimer* timer = z->m_timer ? z->m_timer() : nullptr;
                if (timer && timer->isActive()) {
                    QTimerEvent tik(timer->timerId());
                    QCoreApplication::sendEvent(timer, &tik);
                }
            }
        },
        Qt::QueuedConnection);
}

bool PomiarUtracony() { return gBiezacyTik && gBiezacyTik->przerwac(); }

bool UruchomPolecenie(const QObject* zrodlo, std::function<void()> polecenie)
{
    if (!zrodlo || !polecenie)
        return false;
    // Once: a second click of a command waiting or under way adds nothing
    // (nor does the signal a command gives its own control meanwhile).
    for (const ZleconePolecenie& z : std::as_const(gZlecone))
        if (z.zrodlo == zrodlo)
            return false;
    for (const QPointer<const QObject>& t : std::as_const(gTrwajace))
        if (t == zrodlo)
            return false;
    if (LaczeWolne() && WolnoWTrwajacych(zrodlo) && PierwszeZlecone() < 0) {
        Wykonaj(zrodlo, polecenie);
        return true;
    }
    gZlecone.append({QPointer<const QObject>(zrodlo), std::move(polecenie), stan.gOffLine});
    ZlecPolecenia();
    return false;
}

bool ZamknijPoWymianie(const QObject* okno, std::function<void()> zamknij)
{
    // Nothing in its way (as when an owed close runs): the caller closes now.
    // So an owed close that runs never owes itself again.
    if (!okno || !zamknij || (LaczeWolne() && WolnoWTrwajacych(okno)))
        return false;
    for (const ZleconePolecenie& z : std::as_const(gZlecone))
        if (z.zrodlo == okno && z.zamkniecie)
            return true;
    gZlecone.append({QPointer<const QObject>(okno), std::move(zamknij), false, true});
    ZlecPolecenia();
    return true;
}

std::function<void()> Polecenie(const QObject* zrodlo, std::function<void()> polecenie)
{
    return [zrodlo = QPointer<const QObject>(zrodlo), polecenie = std::move(polecenie)] {
        if (zrodlo)
            UruchomPolecenie(zrodlo.data(), polecenie);
    };
}

bool PolecenieCzeka() { return PierwszeZlecone() >= 0; }

bool PolecenieTrwa() { return !gTrwajace.isEmpty(); }

bool OdczytMusiCzekac()
{
    if (BiezaceLacze().czeka())
        return true;
    if (!PolecenieCzeka())
        return false;
    ZlecPolecenia();
    return true;
}

void ZapomnijPolecenia() { gZlecone.clear(); }

} // namespace vx::link
