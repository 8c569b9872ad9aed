#pragma once
// Import of a folder's report files into MMCReports: one row per record,
// every value as text cut to 10 characters. Each file is stored in one
// transaction, so a file is in the table whole or not at all, and a file not
// stored is tried again by the next import.

#include "reports/importfiles.h"
#include "reports/reportrecord.h"
#include "reports/state.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace vx::reports {

// The insert of rows: the key, NazwaPliku and the 70 columns after it,
// every value a parameter; `wierszy` rows in one statement.
QString TekstInsertuRaportu(int wierszy = 1);

// The 70 values a record stores after NazwaPliku: slots 0..12 and 14..70 of
// its decoded row (WierszTabeli, PrzeliczTablice) as text, cut to 10
// characters. Built straight into a buffer, the date and the serial through
// the decoders only when their bytes change: a card holds hundreds of
// thousands of records, and a QString for every slot costs more than the
// insert.
class TekstyWierszaTabeli {
public:
    static constexpr int kLiczbaKolumn = 70;
    static constexpr int kDlugoscWartosci = 10;

    void Przelicz(const RekordRaportu& r);
    // Column k: slot k for k <= 12, slot k + 1 after it.
    std::string_view Tekst(int kolumna) const
    {
        const auto k = static_cast<size_t>(kolumna);
        return std::string_view(m_teksty[k].data(), m_dlugosci[k]);
    }

private:
    void Ustaw(int kolumna, std::string_view tekst);
    void Liczba(int kolumna, qint64 wartosc);

    std::array<std::array<char, kDlugoscWartosci>, kLiczbaKolumn> m_teksty{};
    std::array<quint8, kLiczbaKolumn> m_dlugosci{};
    std::array<quint8, 3> m_bajtyDaty{};
    std::array<quint8, kDlugoscSerialu> m_bajtySerialu{};
    std::string m_data;
    std::string m_serial;
    bool m_saData = false;
    bool m_saSerial = false;
};

struct WynikImportuRaportow {
    bool brakPlikow = false; // the folder has no report file
    int dodane = 0;          // files stored
    int pominiete = 0;       // files whose names were stored already
    qint64 rekordy = 0;      // rows stored
    bool przerwany = false;
    QStringList nieudane;    // files not stored, each with its reason
    bool dziennikNiezapisany = false; // the query log could not be written
    QString komunikat;       // the end message shown
};

class ImportRaportow {
public:
    explicit ImportRaportow(ListyRaportow& listy = stan.listy) : m_listy(listy) {}

    void UstawPostep(ObserwatorPostepu postep) { m_postep = std::move(postep); }
    // Run after the lists were read anew and before the end message (the
    // window refills its serial list and its grid there).
    void UstawPoImporcie(std::function<void()> poImporcie) { m_poImporcie = std::move(poImporcie); }

    // Imports every report file of the folder whose name (letter case
    // included) is not stored yet, in name order, and shows the end message:
    // the only box of a run that got as far as storing, which names every
    // file not stored with its reason and a query log that failed.
    WynikImportuRaportow Importuj(const QString& katalog);

private:
    ListyRaportow& m_listy;
    ObserwatorPostepu m_postep;
    std::function<void()> m_poImporcie;
};

} // namespace vx::reports
