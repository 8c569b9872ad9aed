#pragma once
// The judge of the line: what the bytes that come in are. Frames carry no
// checksum and no length; a reply is known only by its count of bytes, and
// the analyzer fills the bytes the protocol leaves open with anything. So
// the judge counts bytes and answers owed, and says "not proven" wherever
// the bytes could be anything but the frame's own answer.
//
// What the line may do: an answer may come late (after its wait, after the
// port was closed and opened again), in pieces with pauses between them,
// held back and then sent right before a later answer, or never; a frame
// may never reach the analyzer; stray and noise bytes may come at any time.
// The analyzer sends one answer at a time: once an answer's first byte is
// out, no byte of another answer comes before its last one. Each device (the
// CPU with its own orders, each module, a module alone on the line) answers
// the frames sent to it in the order it heard them, however late: an answer
// held or late comes before the answer to any later frame to the same
// address. Answers of different devices keep no order between them (the CPU
// may pass a module's late answer on after it answered a later order of its
// own).
//
// The rule:
// 1. Every frame written owes one answer of its reply length from the moment
//    it goes out (a resend owes one more), whatever it is: a module order,
//    a CPU order, a frame nobody waits for. An answer stays owed until it is
//    taken as its frame's own (4), or its life ends (kZycieDluguTikow: late
//    answers seen in the field come within 3 s). Nothing else settles it: a
//    count of bytes cannot tell which answer they were. An input is judged
//    against the answers owed when the line was last seen empty before it,
//    however late the program gets to judge it (a busy machine).
// 2. Bytes are judged only once the line has stayed quiet for the guard (a
//    few byte times) after the last of them. A frame goes out only on a line
//    drained quiet; what comes after it is its wait's input.
// 3. Bytes seen that are not taken as a frame's own answers (a drain's, a
//    muddled or unproven input) may hold a piece of any answer owed: every
//    answer owed then is "touched" and proves nothing by its bytes (5). So
//    may bytes never seen: a port closed with bytes in it touches every
//    answer owed.
// 4. A wait's input is its frame's own answer, proven (Werdykt::Wlasna), when
//    it is a whole number of answers of its length, no more than its frame
//    (and its resend) owe, on a line drained quiet before it (no head of an
//    answer waiting at the resend), and no other frame's answer owed could
//    be in it (5). It settles that many of its frame's answers.
// 5. Another frame's answer owed could be in the input unless it is of the
//    same length, untouched, with bytes known (6) or bytes it holds one set
//    of whatever that attempt did (a whole-cell write's answer: the echo of
//    the four bytes written, or the refusal mark 0xA2 at b1's place), and
//    every answer in the input differs from them: then it is not there whole, and a
//    piece of it cannot be there either (a piece would need its other piece
//    seen before, which touched it, or an answer of another length beside it).
// 6. Where every answer to a frame holds the same bytes (a cell's bytes read,
//    the identification; not a write's echo, which shows what that attempt
//    did: a refused resend echoes 0xA2), the frame's answer still owed after
//    one was proven holds the bytes that one showed there (one that may be a
//    copy, rule 11, shows nothing of it). Such a frame sent
//    again byte for byte in the exchanges right after it (nothing else sent
//    between) is the same frame: the answers those earlier exchanges still
//    owe count as the latest one's own (4), the earliest taken first.
// 7. Anything else that is whole answers of the length, where answers owed
//    could make it up, is an answer not proven its frame's own
//    (Werdykt::Niepewna): no value and no confirmation by itself; the caller
//    waits until nothing is owed (every life over at the latest) and asks
//    again. Any other count is muddled (Werdykt::Metna): nothing in it counts.
//
// 8. An answer taken as its frame's own is final only once the line was
//    seen quiet after it (a whole reply limit that heard nothing, at a wait,
//    a drain or a check) with every byte since taken as answers. Any byte
//    seen otherwise (a drain's, a muddled or unproven input, a port closed
//    with bytes in it) withdraws every answer taken since the line was last
//    seen so: one byte too many anywhere in a run of answers shifts each
//    answer after it by one and still makes up their counts (a port that
//    hands the last bytes over late, a copy of an answer that comes alone),
//    and only the count at the quiet shows it. A caller that keeps a value or
//    a confirmation asks whether it was withdrawn (Wycofana) or stands
//    (Potwierdzona) once the line was seen quiet.
//
// 9. An answer taken as its frame's own (4) settles every answer still owed
//    by earlier frames to the same address: by the order above they came
//    before it or never will. It settles nothing of another address, nor of
//    a frame whose address is not known.
//
// 10. A line may be brought in step with a module instead of waiting out the
//    lives of the answers it owes: its identification, whose bytes a proven
//    answer showed, is asked until more answers holding them came than the
//    answers owed could make up (every answer owed of another address is
//    one no such answer can be; those of the module each count two, as an
//    answer may come twice, and the last answer before them one more), every
//    byte among them in whole answers (others are answers owed that came),
//    and the line is then seen quiet. One of them is then the
//    identification's own, and by the order every answer the module owed
//    before came or never will. The same count proves an identification no
//    answer proved yet, where other devices still owe answers of its length
//    (the scan's silent slots): the bytes looked for are those the round's
//    first answer shows, and each answer owed by another device counts two
//    as the module's do. It tells what the module's identification is and
//    brings the module in step; no other device. The answers owed are all
//    those from before the round of asks that counts, an earlier round's
//    identifications among them (they met other bytes: their pieces and
//    copies may still come, and line up alike, shifted). The quiet may come
//    after more exchanges, where every byte seen before it is whole answers
//    of the identification's length (no drain, no close of the port): one
//    quiet then proves every round before it. A later round counts such an
//    earlier one's identifications, of another module, as holding the bytes
//    that round showed, untouched (whole answers hold no piece of them): the
//    quiet proves both or neither.
//
// 11. An answer taken as its frame's own (4) that holds, byte for byte, the
//    answer that came right before it, to another frame, may be a copy of
//    that one (an answer sent twice, its own lost or yet to come): no count
//    shows it. It settles its frame's answer owed, and nothing else (9): it
//    tells nothing of the bytes of its frame's answers still owed (6), but an
//    answer in front of it in the same input taken as the frame's own does
//    (a first answer come late with its resend's, the second alike). It
//    stands (8) only once a later answer to its frame, taken as its own
//    and no such copy itself, agrees with it. One that shows other bytes
//    shows it was a copy: the answer of its frame it stood for is owed again
//    (it may still come, and would put every answer after it a frame late),
//    until the life of the answer the copy settled ends (1).
//    Until an answer to its frame decides, that answer is possible (12),
//    holding nothing known but what every answer to the frame holds (5).
//    An answer to another frame that differs from the one before it is no
//    copy. The first of several answers in one input that repeats the
//    answer before it, to any frame, settles no answer owed either, nor
//    does one that repeats the answer before it in the input (which, the
//    last, may be a copy likewise). An input of answers of another length
//    than the answer before it, that begins with that answer whole or is its
//    head, may be its copy (with a piece of its frame's own, or cut)
//    likewise; then the rest of its frame's own answer may come in front of
//    the next answer's head, so an answer to its frame that shows other
//    bytes is no answer proven (7) and touches what is owed (3): only one
//    that agrees stands. Bytes drained since the last input judged end with
//    the answer before the next input, where they are whole answers of its
//    length: the answer of the frame sent last before them (late, or its
//    copy), unless it repeats the answer judged before them (then it is that
//    one's copy, to its frame).
//
// 12. An answer taken as its frame's own that holds, byte for byte, the
//    answer before it to the same frame (sent again right after it) may be a
//    copy of that one too, its own still to come, where every answer to the
//    frame holds the same bytes (6). Its frame's answer then stays possible,
//    not awaited (nothing waits for it; its life bounds it): an answer of
//    another frame that could be it by the bytes it is sure to hold (5) is
//    taken as a possible copy (11) in its place, and it is possible no more.
//    An answer of its address proven and no copy settles it (9); bytes seen
//    that were no answer taken end it (they may have held it).
//
// 13. A device may be brought in step by one exchange instead of waiting out
//    the lives of the answers it owes (the CPU, whose orders' answers are
//    of lengths nothing fixes the bytes of): an exchange sent for that alone,
//    its answer used for nothing else, whose input is whole answers of its
//    length and holds more bytes than every answer the device owes from
//    earlier frames could fill (touched or not). Some byte of it is then the
//    exchange's own answer (its head may be answers owed that came, its tail
//    may still be on its way), so by the order every answer the device owed
//    before came or never will: taken as its own (4), it settles them (9).
//    Other devices' answers owed are judged as for any input (5). An input
//    that is no whole answers (answers owed came in front of its own) does
//    the same where it holds at least the exchange's answer's length and
//    more bytes than every other answer owed, of any device, could fill.
//    Either way the exchange's own answer may not be all there (answers owed
//    in front of it): the device counts as in step only once the line was
//    then seen quiet, its tail drained.
//
// What cannot be told apart at all: an answer later than its life with no
// later answer of its device proven since, and noise
// that makes up an answer's count where the frame's own is not there whole
// (lost, or still on its way in pieces), be it taken (4) or counted among
// the answers that bring a line in step (10). Both need a fault besides the
// noise.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtGlobal>

namespace vx::link {

enum class Werdykt {
    Wlasna,   // the frame's own answer, proven
    Niepewna, // whole answers, but not proven the frame's own
    Metna,    // not whole answers: nothing in it counts
};

struct Osad {
    Werdykt werdykt = Werdykt::Metna;
    int odpowiedzi = 0; // whole answers the input holds (Wlasna, Niepewna)
    int obce = 0;       // answers other frames owe, still alive
    bool kopia = false; // Wlasna, but it may be a copy of the answer before it (rule 11)
};

class Sedzia {
public:
    using Bajty = QList<QPair<int, quint8>>; // bytes by place

    struct Dlug {
        int dlugosc = 0;
        quint64 wymiana = 0; // the exchange whose frame owes it
        qint64 smierc = 0;   // no longer awaited after this time
        QList<QPair<int, quint8>> znane; // bytes it is sure to hold, by place
        bool dotkniety = false;          // bytes seen since may have held a piece of it
        int adres = -1;                  // the frame's address (-1: not known)
        // What it holds whatever that attempt did: all the bytes of one of
        // these (a whole-cell write's answer: the four bytes written echoed,
        // or the refusal mark at b1's place). Empty: anything.
        QList<Bajty> mozliwe;
        // Not awaited, only possible (rule 12): the answer of a frame that got
        // what may have been a copy of its answer before; `ramka` its frame.
        bool cien = false;
        QByteArray ramka;

        // `odpowiedz` is surely not this answer.
        bool wykluczona(const QByteArray& odpowiedz) const;
        // No answer holding `bajty` can be this one.
        bool wykluczaBajty(const Bajty& bajty) const;
    };

    // `zycie`: how long an answer stays owed, in the unit of the times given
    // (the link uses microseconds).
    explicit Sedzia(qint64 zycie) : m_zycie(zycie) {}

    void ustawZycie(qint64 zycie) { m_zycie = zycie; }
    qint64 zycie() const { return m_zycie; }

    // A frame of exchange `wymiana` to `adres` (-1: not known) went out and
    // owes an answer of n bytes. `ramka`: the frame's bytes (empty: not
    // known), so a frame sent again in the next exchange is known as the
    // same (rule 6). `mozliwe`: every answer to it holds all the bytes of
    // one of these (rule 5).
    void Wyslano(int n, quint64 wymiana, qint64 teraz, int adres = -1, const QByteArray& ramka = {},
                 const QList<Bajty>& mozliwe = {});
    // The caller of exchange `wymiana` waits for n bytes, not the order's own count.
    void ZmienDlugosc(quint64 wymiana, int n);
    // Bytes that came where no reply was awaited (a drain).
    void Rozlicz(const QByteArray& bajty, qint64 teraz);
    // Bytes may have gone unseen (the port was closed with them in it): every
    // answer owed may have lost a piece, and may come in pieces.
    void Utracono()
    {
        dotknij();
        wycofaj();
    }
    // The input of exchange `wymiana`'s wait, answers of n bytes. `czysta`:
    // the line was drained quiet before the frame and no head of an answer
    // waited at its resend. `stale`: the places where every answer to its
    // frame holds the same bytes. `teraz`: a moment before the input came
    // (answers dead by then are not in it). `zrownanie`: the exchange only
    // brings its device in step (rule 13).
    Osad Osadz(const QByteArray& wejscie, int n, quint64 wymiana, qint64 teraz, bool czysta,
               const QList<int>& stale = {}, bool zrownanie = false);

    // Answers owed by frames of other exchanges than `wymiana` (0: all), still alive.
    int Obce(quint64 wymiana, qint64 teraz) const;
    // When the last of those stops being owed (teraz when there is none).
    qint64 KoniecObcych(quint64 wymiana, qint64 teraz) const;
    // The number of the last answer taken as its frame's own (0: none yet).
    quint64 OstatniaPrzyjeta() const { return m_przyjete; }
    // Bytes came after answer `nr` that were no answer taken (rule 8).
    bool Wycofana(quint64 nr) const;
    // Answer `nr` stands: the line was seen quiet after it, and no byte came
    // between that was no answer taken (rule 8).
    bool Potwierdzona(quint64 nr) const { return nr != 0 && nr < m_odCiszy && !Wycofana(nr) && !Podejrzana(nr); }
    // Answer `nr` may be a copy of the answer before it, and no other answer
    // to its frame agreed with it yet (rule 11).
    bool Podejrzana(quint64 nr) const;
    // The line was seen quiet for a whole reply limit: every answer taken
    // since it was last seen so, and not withdrawn, stands.
    void Cisza() { m_odCiszy = m_przyjete + 1; }

    // Answers of `adres` to the frames of exchange `odWymiany` on, whose
    // answers all hold `identyfikacja`, came: more of them than the answers
    // owed before could make up, and the line was seen quiet after them with
    // every byte taken as such answers (rule 10). Every answer owed by an
    // earlier frame to that address came before them or never will; theirs
    // still owed hold `identyfikacja`.
    void Zrownano(int adres, quint64 odWymiany, const Bajty& identyfikacja);
    // Exchange `wymiana`, sent to `adres` only to bring it in step and owing
    // one answer of n bytes, took `liczba` bytes, judged otherwise than its
    // own (answers owed came in front of it): where they are at least its
    // answer's length and more than every other answer owed could fill, its
    // answer came, and by the order every answer `adres` owed before it
    // (rule 13). Settles them and true; false, nothing settled, otherwise.
    bool ZrownanoWymiana(quint64 wymiana, int adres, qint64 liczba, int n, qint64 teraz);

    // Every answer still owed (for tests and the trace).
    const QList<Dlug>& dlugi() const { return m_dlugi; }
    void Zapomnij() { m_dlugi.clear(); }

private:
    void usunMartwe(qint64 teraz);
    void dotknij();
    // Bytes came that were no answer taken: every answer taken since the
    // line was last seen quiet is withdrawn (rule 8).
    void wycofaj();

    qint64 m_zycie;
    quint64 m_przyjete = 0; // answers taken as their frame's own
    quint64 m_odCiszy = 1;  // the first of them taken since the line was last seen quiet
    // Runs of answers withdrawn, the latest (a bounded list).
    QList<QPair<quint64, quint64>> m_wycofane;
    QList<Dlug> m_dlugi;
    // The last exchange whose frame went out, and the first of the
    // exchanges that sent the same frame as it one right after the other
    // (rule 6), and that frame.
    quint64 m_ostatniaWymiana = 0;
    quint64 m_poczatekSerii = 0;
    QByteArray m_ramkaSerii;
    // The last whole answer judged and the frame it came for (empty: not known).
    QByteArray m_poprzednia;
    QByteArray m_ramkaPoprzedniej;
    // Bytes drained since the last input judged, the latest: where they are
    // whole answers, their last is the one before the next input, and may
    // come again (rule 11).
    QByteArray m_niewziete;
    QByteArray m_ramkaNiewzietych; // the frame sent last before them (empty: not known)
    void niewziete(const QByteArray& bajty);
    // Answers that may be copies (rule 11), not yet agreed with (a bounded list).
    struct Podejrzenie {
        quint64 nr = 0;
        QByteArray ramka;
        QByteArray odpowiedz;
        bool rozstrzygniete = false; // an answer to its frame showed other bytes: it was a copy
        // It began with the answer before it of another length, or was its
        // head: its frame's own answer may be on its way in pieces (rule 11).
        bool wKawalkach = false;
        // When the answers owed it settled stopped being owed: the one it
        // stood for, were it a copy, comes by then or never.
        qint64 smierc = 0;
    };
    QList<Podejrzenie> m_podejrzane;
};

} // namespace vx::link
