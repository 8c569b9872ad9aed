#pragma once
// Values read one by one and kept (an image, a dump, a page of settings).
// An answer taken as its frame's own is final only once the line was seen
// quiet after it with every byte accounted for (link/judge.h, rule 8): one
// byte too many anywhere in a run of reads, or a copy of an earlier answer,
// shifts the answers after it and still makes up their counts. Each value is
// noted as it is read; at the end the last one is asked once more (an answer
// held until the next frame comes only in front of another one) and the line
// is watched for a whole reply limit. The values whose answers were withdrawn
// (or never proven) are read again, round by round, until every one stands
// or a few rounds have passed.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace vx::link {

class PotwierdzenieOdczytow {
public:
    // The read of `klucz` that has just ended gave `wartosc` (a key noted
    // again replaces its value).
    void Odczytano(int klucz, const QByteArray& wartosc);
    // A value already final by its own proof (agreeing answers and the line
    // seen quiet after them): nothing after it withdraws it.
    void Ustalono(int klucz, const QByteArray& wartosc);

    // Asks the last value once more and watches the line quiet, then reads
    // again, in the order they were read, the values not final yet, for a
    // few rounds at most. Where every value is final already (by its own
    // proof, or the line was seen quiet after it), nothing is asked. `czytaj(klucz, wartosc)` reads once more and is
    // false when no answer came. True when every value is final. A read that
    // fails with the link down ends it. `zamknij`, when given, sends the
    // closing ask in place of `czytaj`: its answer is not kept, so it need
    // not be proven its own (an unproven one withdraws what it may have
    // shifted, which is then read again).
    bool Potwierdz(const std::function<bool(int, QByteArray&)>& czytaj,
                   const std::function<bool(int)>& zamknij = {});

    QByteArray wartosc(int klucz) const;
    // The value of `klucz` when it is final; none when it was never read or
    // is not final.
    std::optional<QByteArray> stojaca(int klucz) const;
    // Keys whose value is not final, in the order they were read.
    QList<int> niepotwierdzone() const;

private:
    struct Wpis {
        int klucz = 0;
        QByteArray wartosc;
        quint64 numer = 0; // the answer's number (0: none proven)
        bool potwierdzony = false;
        bool ustalony = false; // final by its own proof
    };
    void wpisz(const Wpis& w);
    void ustalPotwierdzone();
    // Ends the confirmation where it stands: true when every value is final.
    bool zakoncz();

    QList<Wpis> m_wpisy;
    QHash<int, qsizetype> m_indeksy;
};

// One value read as PotwierdzenieOdczytow confirms a run of them, for a
// value that is shown or written on: none when `czytaj` failed or the
// answer never stood.
std::optional<QByteArray> OdczytPotwierdzony(const std::function<bool(QByteArray&)>& czytaj);

} // namespace vx::link
