#pragma once
// The calibration record file PlikRekorduKalibracji: the board's settings,
// the calibration points and the full table as it went into the board, one
// row appended (and flushed) after each curve cell the board confirmed.
// Both engines write it, each with its own layout of the lines before the
// table. Lines end with CR LF; numbers marked as printed look as the
// system's print statement leaves them: a blank or a minus sign, the digits
// and one blank (" 40 ", "-5 ").

#include "ircal/irsettings.h"
#include "ircal/state.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace vx::ircal {

// "CalibrationRecord_" serial ".csv"; in the serial every character other
// than a letter, a digit, "-" and "_" becomes "_", so the name stays inside
// the data folder.
QString NazwaPlikuRekorduKalibracji(const QString& numerSeryjny);

// A whole number as the print statement writes it.
QString LiczbaWydruku(qint64 wartosc);

// What the lines before the table hold.
struct DaneRekordu {
    Silnik silnik = Silnik::Okno;
    QString nazwaGazu; // line 3 (Text6)
    QString zakres;    // line 4 (Text5)
    NastawyIR nastawy; // lines 5 to 12
    // The point rows as uploaded (older window: its boxes after the
    // conversion; module: gPunktyWej).
    WierszePunktow wiersze;
    TabPunktowAproks punktyAproks; // K1 = field 2
    int typAproksymacji = 1;       // older window only (gTypAproksymacji)
};

// The row of point i: "i, G, ppm,X1, uV,X2, uV,K1, uV, X" (", -" when not
// used). Older window: X1 and X2 are the numbers at the start of the boxes;
// module: the whole numbers of the texts. G in ppm (percent x 10000).
QString WierszPunktuRekordu(const DaneRekordu& d, int i);

// Lines 1 to 32 (older window) or 1 to 30 (module engine), without line ends.
QStringList LinieNaglowkaRekordu(const DaneRekordu& d);

// Table row r: gas ", " signal.
QString WierszTabeliRekordu(qint32 gaz, qint32 sygnal);

class PlikRekorduKalibracji {
public:
    // Creates (or replaces) the file of `numerSeryjny` in `katalog` and
    // writes the lines before the table. False when it cannot; opisBledu()
    // then says why.
    bool Utworz(const QString& katalog, const QString& numerSeryjny, const QStringList& linie);
    // The same in the data folder with the record's lines before the table;
    // a failure is shown, naming the file, with the title `tytul`.
    bool UtworzIPokazBlad(const QString& numerSeryjny, const DaneRekordu& dane, const QString& tytul);
    // Appends one table row and hands it to the disk. False when the row
    // could not be written; the file stays open for the next ones.
    bool DopiszWiersz(qint32 gaz, qint32 sygnal);
    void Zamknij();

    bool otwarty() const { return m_plik.isOpen(); }
    QString sciezka() const { return m_plik.fileName(); }
    QString opisBledu() const { return m_opis; }
    int wiersze() const { return m_wiersze; }
    // A row was lost after the file had been created.
    bool bladWiersza() const { return m_bladWiersza; }

private:
    bool Zapisz(const QString& linie);

    QFile m_plik;
    QString m_opis;
    int m_wiersze = 0;
    bool m_bladWiersza = false;
};

} // namespace vx::ircal
