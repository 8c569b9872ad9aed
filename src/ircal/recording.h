#pragma once
// The recording file Recording.csv in the data folder, shared by every
// window that records its readings, each with its own columns, and the
// older window's snapshot of its calibration points.
//
// Recording rules: the file is created with the writer's header line and a
// line "----------" when it does not exist, otherwise only appended to; one
// record is one line, and the file is closed after each record. Lines are in
// list form: items separated by commas, texts in double quotes, numbers bare
// with a period as decimal separator, an empty item as nothing; CR LF ends
// each line.

#include "ircal/state.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <utility>

namespace vx::ircal {

// One item of a list-form line.
class PozycjaListy {
public:
    static PozycjaListy Tekst(const QString& tekst) { return PozycjaListy(Rodzaj::Tekst, tekst); }
    static PozycjaListy Liczba(double wartosc);
    static PozycjaListy Pusta() { return PozycjaListy(Rodzaj::Pusta, QString()); }
    // A number when `wartosc` holds one, else the empty item.
    static PozycjaListy LiczbaLubPusta(std::optional<double> wartosc);

    // The item as it stands in the line.
    QString zapis() const;

private:
    enum class Rodzaj { Tekst, Liczba, Pusta };
    PozycjaListy(Rodzaj rodzaj, QString tresc) : m_rodzaj(rodzaj), m_tresc(std::move(tresc)) {}
    Rodzaj m_rodzaj;
    QString m_tresc;
};

// The items joined by commas, with CR LF.
QString LiniaListy(const QList<PozycjaListy>& pozycje);
// A header of text items.
QList<PozycjaListy> NaglowekListy(const QStringList& teksty);

// Why a file could not be written: the file error's number and text.
struct BladPliku {
    int numer = 0;
    QString opis;
};

inline const QString kPlikRejestracji = QStringLiteral("Recording.csv");
inline const QString kSeparatorRejestracji = QStringLiteral("----------");

// Appends one record to Recording.csv of `katalog` by the recording rules;
// `naglowek` goes first when the file is created. nullopt on success.
std::optional<BladPliku> DopiszDoPlikuRejestracji(const QString& katalog, const QList<PozycjaListy>& naglowek,
                                                   const QList<PozycjaListy>& rekord);

// The older IR window's columns.
QList<PozycjaListy> NaglowekPomiaruIR();
// Its record from the texts shown: X1 and X2 as numbers (empty when not a
// number, as "---"), the concentration as a number turned back into text,
// the unit, the temperature text and the time "hh:mm:ss".
QList<PozycjaListy> RekordPomiaruIR(const QString& x1, const QString& x2, const QString& stezenie,
                                    const QString& jednostka, const QString& temperatura, const QTime& czas);

// --- point snapshot ---------------------------------------------------------

// "Tymczas_" and the serial number, with every character but ASCII letters,
// digits, "-" and "_" made "_", and ".csv".
QString NazwaPlikuPunktow(const QString& numerSeryjny);

// Its lines (CR LF each): the heading, the column line and one line per
// point: gas in ppm (times 10000 for a percent board), X1, X2, K1 of the
// last approximation and the tick.
QByteArray TrescPlikuPunktow(const WierszePunktow& wiersze, int jednostka, const TabPunktowAproks& punktyAproks);

// Writes the snapshot into `katalog`, replacing an earlier one; the path
// written, or the error. The file is closed on every path.
struct ZapisPunktow {
    QString sciezka;
    std::optional<BladPliku> blad;
};
ZapisPunktow ZapiszPlikPunktow(const QString& katalog, const QString& numerSeryjny, const WierszePunktow& wiersze,
                               int jednostka, const TabPunktowAproks& punktyAproks);

// The newer board's snapshot, under the same name: gas, X1 and X2 must be
// numbers (group blanks belong to them), X1 and X2 are written as whole
// numbers. A row that is not ends the file before it, with the lines before
// it written, and is the error. The file is closed on every path.
ZapisPunktow ZapiszPlikPunktowModulu(const QString& katalog, const QString& numerSeryjny,
                                     const WierszePunktow& wiersze, int jednostka,
                                     const TabPunktowAproks& punktyAproks);

} // namespace vx::ircal
