#include "link/cyclicreading.h"

#include "core/state.h"
#include "link/state.h"

#include <QList>

namespace vx::link {

namespace {
// The cyclic readings alive, and the tick running now.
QList<const PomiarCykliczny*> gPomiaryCykliczne;
TikPomiaru* gBiezacyTik = nullptr;
// Boxes of a lost link shown so far: a tick during which another one was
// shown (a tick that ran inside its wait) repeats nothing.
int gPokazaneUtraty = 0;
} // namespace

PomiarCykliczny::PomiarCykliczny(std::function<void()> zatrzymaj) : m_zatrzymaj(std::move(zatrzymaj))
{
    gPomiaryCykliczne.append(this);
}

PomiarCykliczny::~PomiarCykliczny() { gPomiaryCykliczne.removeOne(this); }

void PomiarCykliczny::Zatrzymaj() const
{
    if (m_zatrzymaj)
        m_zatrzymaj();
}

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

QString TekstUtratyLacza(const ZebraneBledy& b)
{
    QString tekst = core::Tekst("TxtLink_010");
    if (b.nieotwarty > 0)
        tekst += QLatin1Char('\n') + core::Tekst("TxtMsg_128");
    else if (b.brakOdpowiedzi > 0)
        tekst += QLatin1Char('\n') + core::Tekst("TxtMsg_130");
    DodajBledyLacza(tekst, b);
    return tekst;
}

TikPomiaru::TikPomiaru(RegulaUtraty regula, bool otwarcie)
    : m_regula(regula), m_wczesniejOffLine(stan.gOffLine && !otwarcie), m_poprzedni(gBiezacyTik),
      m_pokazanePrzedTikiem(gPokazaneUtraty)
{
    m_cicha.emplace();
    gBiezacyTik = this;
}

TikPomiaru::~TikPomiaru() { zamknij(); }

const ZebraneBledy& TikPomiaru::bledy() const { return m_cicha ? m_cicha->bledy() : m_bledy; }

bool TikPomiaru::utracone() const { return m_zgloszona || LaczeUtracone(bledy(), m_regula); }

bool TikPomiaru::przerwac() const
{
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
    if (!zamknij())
        return false;
    // The link was down before this tick began: whatever took it down (a
    // save, the window's first reading, a connect) has said so in its own
    // box. Measuring stops without a second one.
    if (m_wczesniejOffLine) {
        ZatrzymajPomiaryCykliczne();
        OdswiezGlowne();
        return true;
    }
    return pokaz(TekstUtratyLacza(m_bledy), core::Tekst("TxtLink_011"), core::Ikona::Wykrzyknik);
}

bool TikPomiaru::Zakoncz(const QString& tekst, const QString& tytul, core::Ikona ikona)
{
    if (!zamknij())
        return false;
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
        core::MsgBox(tekst, core::Przyciski::OK, ikona, tytul);
    }
    return true;
}

bool PomiarUtracony() { return gBiezacyTik && gBiezacyTik->przerwac(); }

} // namespace vx::link
