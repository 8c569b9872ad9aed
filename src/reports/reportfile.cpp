#include "reports/reportfile.h"

#include "core/state.h"

#include <algorithm>
#include <cstring>

namespace vx::reports {

qint64 LiczbaRekordow(qint64 dlugoscBajtow)
{
    if (dlugoscBajtow <= 0)
        return 0;
    const qint64 pelne = dlugoscBajtow / kRozmiarRekordu;
    const qint64 reszta = dlugoscBajtow % kRozmiarRekordu;
    const qint64 polowa = kRozmiarRekordu / 2;
    if (reszta > polowa || (reszta == polowa && pelne % 2 == 1))
        return pelne + 1;
    return pelne;
}

bool PlikRaportu::Otworz(const QString& sciezka)
{
    Zamknij();
    m_sciezka = sciezka;
    m_plik.setFileName(sciezka);
    if (!m_plik.open(QIODevice::ReadOnly)) {
        UstawBlad(core::Tekst("TxtRepFile_001"));
        return false;
    }
    m_dlugosc = m_plik.size();
    m_liczba = LiczbaRekordow(m_dlugosc);
    if (m_bufor.empty())
        m_bufor.resize(kRekordowWBloku);
    return true;
}

void PlikRaportu::Zamknij()
{
    if (m_plik.isOpen())
        m_plik.close();
    m_blad.clear();
    m_dlugosc = 0;
    m_liczba = 0;
    m_numer = 0;
    m_pozycja = 0;
    m_wBuforze = 0;
    m_indeks = 0;
}

void PlikRaportu::UstawBlad(const QString& tekst)
{
    // The path and the system's reason follow, so the caller can show it as is.
    m_blad = tekst + QStringLiteral(": ") + m_sciezka;
    const QString powod = m_plik.errorString();
    if (!powod.isEmpty() && m_plik.error() != QFileDevice::NoError)
        m_blad += QLatin1Char('\n') + powod;
}

// Reads `ile` bytes, or fewer only where the file ends at the length it had
// when opened (the rest of a partial last record is zero-filled). A file that
// is shorter than that now, or a read failure, is an error.
bool PlikRaportu::CzytajDokladnie(char* cel, qint64 ile)
{
    const qint64 dostepne = std::max<qint64>(0, std::min(ile, m_dlugosc - m_plik.pos()));
    qint64 przeczytane = 0;
    while (przeczytane < dostepne) {
        const qint64 n = m_plik.read(cel + przeczytane, dostepne - przeczytane);
        if (n <= 0) {
            UstawBlad(core::Tekst("TxtRepFile_002"));
            return false;
        }
        przeczytane += n;
    }
    if (przeczytane < ile)
        std::memset(cel + przeczytane, 0, static_cast<size_t>(ile - przeczytane));
    return true;
}

bool PlikRaportu::WczytajBlok()
{
    const qint64 zostalo = m_liczba - m_numer;
    const int ile = static_cast<int>(std::min<qint64>(zostalo, kRekordowWBloku));
    if (ile <= 0 || !m_plik.isOpen())
        return false;
    if (m_plik.pos() != m_pozycja && !m_plik.seek(m_pozycja)) {
        UstawBlad(core::Tekst("TxtRepFile_002"));
        return false;
    }
    const qint64 bajtow = static_cast<qint64>(ile) * kRozmiarRekordu;
    if (!CzytajDokladnie(reinterpret_cast<char*>(m_bufor.data()), bajtow))
        return false;
    m_pozycja += bajtow;
    m_wBuforze = ile;
    m_indeks = 0;
    return true;
}

const RekordRaportu* PlikRaportu::Nastepny()
{
    if (!m_blad.isEmpty() || m_numer >= m_liczba)
        return nullptr;
    if (m_indeks >= m_wBuforze && !WczytajBlok())
        return nullptr;
    ++m_numer;
    return &m_bufor[static_cast<size_t>(m_indeks++)];
}

bool PlikRaportu::CzytajRekord(qint64 k, RekordRaportu& rekord)
{
    if (!m_plik.isOpen() || k < 1 || k > m_liczba)
        return false;
    const qint64 poczatek = (k - 1) * kRozmiarRekordu;
    if (!m_plik.seek(poczatek)) {
        UstawBlad(core::Tekst("TxtRepFile_002"));
        return false;
    }
    // The stream's next block is read from m_pozycja, so it seeks back itself.
    return CzytajDokladnie(reinterpret_cast<char*>(rekord.bajty.data()), kRozmiarRekordu);
}

} // namespace vx::reports
