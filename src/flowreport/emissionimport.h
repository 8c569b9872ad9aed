#pragma once
// Emission import of report files: the files of a folder, or of the root of
// every mounted volume, that are not in the Emission table yet. Before each
// file the user confirms the duct cross-section (and types a serial number
// for a file without one); the file's records are accumulated hour by hour
// and every day is stored as 24 rows, the whole file in one transaction.

#include "core/database.h"
#include "flowreport/state.h"
#include "reports/importfiles.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace vx::reports {
class PlikRaportu;
}

namespace vx::flowreport {

// The question before each file (the window frmReportOnFlowQuestion, or a
// script in tests). One call shows it once; the answer goes into
// stan.gBiezacyPrzekroj, stan.gPodanySerial and stan.gPrzerwanoImport, and
// leaving them as they were makes the import ask again.
class PytanieOPrzekroj {
public:
    virtual ~PytanieOPrzekroj() = default;
    virtual void Zapytaj(const QString& komunikat, const QString& przekroj, bool pytajOSerial) = 0;
};

// What the import proposes for a file.
struct PropozycjaPrzekroju {
    QString serial;            // the file's 8 serial characters, "00000000" without serial
    double wartoscSerialu = 0; // its leading number
    bool bezSerialu = true;    // the number is 0: the serial is asked for
    float przekroj = 0;        // proposed cross-section (0: none)
    QString data;              // YYYYMMDD of the row that gave a positive one
    bool znaleziony = false;   // a positive cross-section is stored for the serial
    QString komunikat;         // the question's message
};

// The serial field of the file's last record as characters (of an empty
// record when the file has none).
QString SerialPliku(reports::PlikRaportu& plik);

// The proposal for a file whose serial field reads `serialPliku`: the newest
// row of that serial with a positive cross-section gives it, else the last
// row read (0 without rows). A failing lookup keeps what was found so far.
PropozycjaPrzekroju ProponujPrzekroj(core::Baza& baza, const QString& serialPliku);

// A cross-section as the question shows it: the user's number format, "0"
// for none.
QString TekstPrzekroju(float przekroj);

// Settles the cross-section (and the serial) for the file: sets
// stan.gBiezacyPrzekroj to 0, then asks until it is above 0 or the import
// was cancelled.
void UstalPrzekroj(core::Baza& baza, const QString& serialPliku, PytanieOPrzekroj& pytanie);

// The roots of the mounted volumes that are valid and ready.
QStringList KorzenieWoluminow();

struct WynikImportuEmisji {
    int zaimportowane = 0;    // files stored
    bool przerwany = false;
    QStringList nieudane;     // files not stored, each with its reason
    int pominieteRekordy = 0; // records of the stored files skipped as damaged
    bool bladDoby = false;    // a day could not be written
    bool dziennikNiezapisany = false; // the query log could not be written
    bool przeladowano = false;
};

class ImportEmisji {
public:
    explicit ImportEmisji(PytanieOPrzekroj& pytanie, ListyEmisji& listy = stan.listy);

    void UstawPostep(reports::ObserwatorPostepu postep) { m_postep = std::move(postep); }
    // The window's opening sequence, run after an import that stored a file
    // or was cancelled.
    void UstawPrzeladowanie(std::function<void()> przeladuj) { m_przeladuj = std::move(przeladuj); }
    // The roots the drive search looks at (KorzenieWoluminow by default).
    void UstawKorzenie(std::function<QStringList()> korzenie) { m_korzenie = std::move(korzenie); }

    // The import button: the folder's report files not stored yet. Nothing
    // (no message) when the folder has no report file.
    WynikImportuEmisji ImportujZKatalogu(const QString& katalog);

    // The drive search: the top level of every root. Does nothing while a
    // search or an import runs, so the reload after a drive import cannot
    // start another one inside it. Files that were cancelled or not stored
    // in this opening of the window are not offered by it again.
    void SzukajNosnikow();

    bool Trwa() const { return m_szukanie || m_import; }
    // Results of the import loops of the last call, in order.
    const QList<WynikImportuEmisji>& Wyniki() const { return m_wyniki; }

private:
    WynikImportuEmisji Importuj(const QString& katalog, const QStringList& pliki, bool zDysku);
    void KomunikatKoncowy(WynikImportuEmisji& wynik, bool zDysku);

    PytanieOPrzekroj& m_pytanie;
    ListyEmisji& m_listy;
    reports::ObserwatorPostepu m_postep;
    std::function<void()> m_przeladuj;
    std::function<QStringList()> m_korzenie;
    QSet<QString> m_pominieteWTymOtwarciu; // full paths
    QList<WynikImportuEmisji> m_wyniki;
    bool m_szukanie = false;
    bool m_import = false;
};

} // namespace vx::flowreport
