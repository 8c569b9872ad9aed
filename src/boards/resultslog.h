#pragma once
// "Results.csv" in the data folder: the electrochemical window's log of its
// measuring cycles. Every field is quoted and followed by ";" (the last one
// too), lines end with CR LF. A header, after an empty line, goes first at
// the first logged cycle of the program and whenever the file had to be
// created.

#include "ircal/recording.h"

#include <QString>
#include <QTime>

#include <array>
#include <optional>

namespace vx::boards {

inline const QString kPlikWynikowElch = QStringLiteral("Results.csv");

inline constexpr int kKanalyLogu = 7;

struct NaglowekWynikowElch {
    std::array<QString, kKanalyLogu> nazwy;     // Label1(ch)
    std::array<QString, kKanalyLogu> jednostki; // lblUnit1(ch)
    QString podpisSygnalu;                      // Label12(1)
};

struct WierszWynikowElch {
    QTime czas;
    std::array<QString, kKanalyLogu> wyniki;   // txtWynik(ch) as shown
    std::array<QString, kKanalyLogu> sygnaly;  // txtSygnalWuV(ch) as shown, digit groups allowed
};

// The lines as they go into the file.
QString LiniaNaglowkaElch(const NaglowekWynikowElch& naglowek);
QString LiniaWynikowElch(const WierszWynikowElch& wiersz);

// Appends one cycle to `katalog`/Results.csv; `naglowekZapisany` is the
// header flag that lives as long as the program. nullopt on success.
std::optional<ircal::BladPliku> ZapiszPomiarDoPliku(const QString& katalog, const NaglowekWynikowElch& naglowek,
                                                    const WierszWynikowElch& wiersz, bool& naglowekZapisany);

} // namespace vx::boards
