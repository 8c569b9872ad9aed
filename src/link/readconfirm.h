#pragma once
// Values read one by one and kept (an image, a dump, a page of settings).
// An answer taken as its frame's own is final only once the bytes after it
// agree (link/judge.h, rule 8): a copy of an earlier answer may come in a
// read's wait, with the read's own answer right behind it. Each value is
// noted as it is read; at the end, the values whose answers later bytes
// withdrew are read again, and so is the last one, which nothing after it has
// confirmed yet: a read again that agrees with it confirms it.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>

#include <functional>

namespace vx::link {

class PotwierdzenieOdczytow {
public:
    // The read of `klucz` that has just ended gave `wartosc` (a key noted
    // again replaces its value).
    void Odczytano(int klucz, const QByteArray& wartosc);

    // Reads again, in the order they were read, the values not final yet,
    // for a few rounds at most. `czytaj(klucz, wartosc)` reads once more and
    // is false when no answer came. True when every value is final.
    bool Potwierdz(const std::function<bool(int, QByteArray&)>& czytaj);

    QByteArray wartosc(int klucz) const;
    // Keys whose value is not final, in the order they were read.
    QList<int> niepotwierdzone() const;

private:
    struct Wpis {
        int klucz = 0;
        QByteArray wartosc;
        quint64 numer = 0;        // the answer's number (0: none proven)
        bool zgodny = false;      // read again, the same answer
        bool potwierdzony = false;
    };
    void ustalPotwierdzone();

    QList<Wpis> m_wpisy;
    QHash<int, qsizetype> m_indeksy;
};

} // namespace vx::link
