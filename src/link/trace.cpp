/*
 * Builds the transmission trace as one text: frames sent, replies taken and bytes dropped each
 * become a line put before the older ones. The three share an exchange marker and an idle count,
 * and DodajLinie joins, trims and notifies for them. Sledzenie() hands out one shared instance.
 */
#include "link/trace.h"

namespace vx::link {

namespace {
const QString kKoniecLinii = QStringLiteral("\r\n");
const QString kPoNaglowku = QStringLiteral(")   ");
} // namespace

QString PierwszeLinie(const QString& tekst, int n)
{
    qsizetype pozycja = 0; // the first character is not searched
    // With n = 3, "a\nb\nc" has feeds at 1 and 3, so "a\nb\n" is kept.
    for (int i = 1; i < n; ++i) {
        pozycja = tekst.indexOf(QLatin1Char('\n'), pozycja + 1);
        if (pozycja < 0)
            return tekst;
    }
    return tekst.left(pozycja + 1);
}

QString BajtyHex(const QByteArray& bajty)
{
    QString wynik;
    wynik.reserve(bajty.size() * 3);
    for (const char b : bajty) {
        // Where char is signed, a byte above 7F would turn negative without the cast.
        wynik += QString::number(static_cast<quint8>(b), 16).toUpper();
        wynik += QLatin1Char(' ');
    }
    return wynik;
}

void SledzenieTransmisji::nadano(const QByteArray& ramka)
{
    // Flipped before the line is built, so the replies that follow carry this frame's marker.
    gZnacznikTX = gZnacznikTX == QLatin1String("*") ? QString() : QStringLiteral("*");
    QString linia;
    // A pause in the traffic shows as an empty line between the bursts.
    if (gTikiBezczynnosci > 1)
        linia = kKoniecLinii;
    linia += gZnacznikTX + QStringLiteral("TX(") + QString::number(ramka.size()) + kPoNaglowku + BajtyHex(ramka) +
             kKoniecLinii;
    DodajLinie(linia);
}

void SledzenieTransmisji::odebrano(int liczba, const QByteArray& bajty)
{
    gTikiBezczynnosci = 0;
    // The count may exceed the bytes shown: two 9-byte answers give STALE(9), then RX(18) with
    // nine bytes.
    DodajLinie(gZnacznikTX + QStringLiteral("RX(") + QString::number(liczba) + kPoNaglowku + BajtyHex(bajty) +
               kKoniecLinii);
}

void SledzenieTransmisji::odrzucono(const QByteArray& bajty)
{
    DodajLinie(gZnacznikTX + QStringLiteral("STALE(") + QString::number(bajty.size()) + kPoNaglowku +
               BajtyHex(bajty) + kKoniecLinii);
}

void SledzenieTransmisji::TikBezczynnosci()
{
    if (gTikiBezczynnosci < kMaksTikowBezczynnosci)
        ++gTikiBezczynnosci;
}

void SledzenieTransmisji::Wyczysc()
{
    m_tekst.clear();
    if (m_powiadomienie)
        m_powiadomienie();
}

void SledzenieTransmisji::DodajLinie(const QString& linia)
{
    // At most 499 old line feeds stay below the new text.
    m_tekst = linia + PierwszeLinie(m_tekst, kLinieSledzenia);
    if (m_powiadomienie)
        m_powiadomienie();
}

SledzenieTransmisji& Sledzenie()
{
    static SledzenieTransmisji sledzenie;
    return sledzenie;
}

void ResetujSledzenie()
{
    SledzenieTransmisji& s = Sledzenie();
    // Dropped first, or Wyczysc would still call it.
    s.ustawPowiadomienie({});
    s.Wyczysc();
    s.gZnacznikTX.clear();
    s.gTikiBezczynnosci = 0;
}

} // namespace vx::link
