#pragma once
// The serial transport of order frames: the address of the selected module,
// the frames, the send with its discard, the reply wait with its limits in
// ticks and its single resend, the final time-out, and the delay used by the
// cyclic readers. The reply goes into gOdp, gBuforRX and gWejscie (state.h).
//
// The main window installs one Lacze (UstawLacze) built on its port and its
// services; the free functions below use the installed one.

#include "link/port.h"
#include "link/ordercodes.h"
#include "link/state.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QEventLoop;

namespace vx::link {

// Services of the main window that the transport needs; tests replace them
// with a recorder.
class UslugiOknaGlownego {
public:
    virtual ~UslugiOknaGlownego() = default;
    virtual void OdswiezOknoGlowne() = 0;
    virtual void UstawTekstStatusu(const QString& tekst) = 0;
    // True when the slot button of that index (0 to 16) is ticked.
    virtual bool SlotZaznaczony(int indeks) const = 0;
    virtual void Beep() = 0;
    // Hourglass pointer while a connect runs.
    virtual void KursorOczekiwania(bool /*wlaczony*/) {}
};

// Receives the traffic while the trace is on (gSledzenie): every frame sent
// (resends excepted) and every reply taken.
class OdbiorcaSledzenia {
public:
    virtual ~OdbiorcaSledzenia() = default;
    virtual void nadano(const QByteArray& ramka) = 0;
    // `liczba`: bytes waiting when the reply was read; `bajty`: the stated n bytes.
    virtual void odebrano(int liczba, const QByteArray& bajty) = 0;
    // Bytes dropped because they answer an earlier frame, not the one waited for.
    virtual void odrzucono(const QByteArray& /*bajty*/) {}
};

// What the answer to the frame just sent holds where the protocol leaves a
// reply byte open and an echoing analyzer repeats the request: the 0x0A and
// the module's address through the CPU, the order code, the cell number of a
// whole-cell write. The protocol itself fixes none of them, so the wait sifts
// only on the kinds this analyzer has been seen to echo (see EchoAnalizatora);
// with an empty pattern (CPU orders) any reply of the stated length is taken.
struct WzorOdpowiedzi {
    struct Bajt {
        int pozycja;
        quint8 wartosc;
        BajtyOtwarte rodzaj;
    };
    QList<Bajt> bajty;
    // Bytes the protocol does define: a whole-cell write's echo of the bytes written.
    QList<QPair<int, quint8>> potwierdzenie;
    // Places of the bytes every answer to this frame holds alike: a cell's
    // bytes read from the EEPROM, the identification. A second read of the
    // same thing proves the first, and an answer still owed shows them.
    QList<int> stale;
    quint8 adres = kBrakAdresu; // the module answering

    bool pusty() const { return bajty.isEmpty(); }
    // The bytes held so far (a reply's beginning) agree with the whole
    // pattern, as an analyzer that echoes everything answers.
    bool zgodnyPoczatek(const QByteArray& odpowiedz) const;
    // The pattern cut to the kinds `echo` knows this analyzer echoes.
    WzorOdpowiedzi znane(const EchoAnalizatora& echo) const;
    // Every kind of the pattern is known to be echoed.
    bool wszystkoZnane(const EchoAnalizatora& echo) const;
};

// An answer a frame still owes after its resend was answered: it may come
// at any later time, and where nothing this analyzer echoes tells it apart it
// looks like the reply of any later frame that holds the same bytes.
struct OdpowiedzDluzna {
    int dlugosc = 0;
    WzorOdpowiedzi wzor; // the owing frame's pattern (the bytes an echoing analyzer repeats)
    // Bytes it is sure to hold, by position: a whole-cell write's echo, the
    // cell a read returns, the identification; as the answer taken after the
    // resend showed them.
    QList<QPair<int, quint8>> okreslone;
    qint64 odMs = 0; // when it became owed, on the transport's clock
    quint64 numer = 0; // in the order the debts arose (NumerDlugu)

    // `odpowiedz` could be this answer: its length, the bytes `echo` knows
    // the analyzer repeats and the bytes it is sure to hold all agree.
    bool mozeBycTa(const QByteArray& odpowiedz, const EchoAnalizatora& echo) const;
};

// The answer still owed by the frame of `wzor` whose other answer was `odpowiedz`.
OdpowiedzDluzna DlugPoOdpowiedzi(const WzorOdpowiedzi& wzor, const QByteArray& odpowiedz);

// The pattern of a module order's reply: through the CPU (address 1..15,
// 9 bytes) 0x0A, the address and the order code; from a module alone on the
// line (address 16, 7 bytes) the order code; for a whole-cell write (order 19)
// also the cell number and, as its defined echo, the bytes written (`dane`);
// for an EEPROM read (`obszar` 0) and the identification the places of the
// data every answer repeats. Empty for CPU orders (their replies carry no
// header) and for a reply length that does not fit the address.
WzorOdpowiedzi WzorOdpowiedziModulu(quint8 adres, quint8 kod, quint8 p1, quint8 p2, int dlugosc,
                                    const QByteArray& dane = {}, quint8 obszar = kObszarEE);

// Learns from a reply that can only answer its own frame which open bytes
// this analyzer echoes. A kind is taken as echoed once replies show it (the
// header: one reply; the order code and the cell: two replies with different
// values, so a constant filler never passes for an echo), and as free at the
// first reply that differs; a cell is learnt only from a write whose defined
// echo matches. Known kinds stay until ZapomnijEcho. `wolno`, when given,
// says which kinds this reply may teach (those for which no other answer
// could be it, were that kind echoed).
void NauczEcha(const WzorOdpowiedzi& wzor, const QByteArray& odpowiedz, EchoAnalizatora& echo,
               const std::function<bool(BajtyOtwarte)>& wolno = {});

// The transport's messages during a long operation, counted instead of shown
// while a CichaPraca scope is open: one summary at the end tells the user
// more than a thousand boxes, and nobody kills the program half-way through a
// write because of them.
struct ZebraneBledy {
    int wymiany = 0;        // reply waits run
    int brakOdpowiedzi = 0; // final time-outs
    int nadmiarBajtow = 0;  // more bytes waiting than stated ("COM Error - InBufferCount")
    int nieaktualne = 0;    // stale replies dropped
    int nieotwarty = 0;     // the port could not be opened
    QStringList inne;       // any other message of the transport

    bool bezBledow() const
    {
        return brakOdpowiedzi == 0 && nadmiarBajtow == 0 && nieotwarty == 0 && inne.isEmpty();
    }
    void dodaj(const ZebraneBledy& z);
};

// While it lives, the transport shows no message box and counts instead.
// Scopes nest: an inner one hands its counts to the outer one when it ends.
class CichaPraca {
public:
    CichaPraca();
    ~CichaPraca();
    CichaPraca(const CichaPraca&) = delete;
    CichaPraca& operator=(const CichaPraca&) = delete;

    const ZebraneBledy& bledy() const { return m_bledy; }

private:
    ZebraneBledy m_bledy;
    ZebraneBledy* m_poprzednie;
};

// While it lives, the transport shows its messages again as outside any
// quiet scope, and counts them into none (the settings dialog's connect,
// opened inside a reading's tick, speaks for itself). Scopes nest.
class GlosnaPraca {
public:
    GlosnaPraca();
    ~GlosnaPraca();
    GlosnaPraca(const GlosnaPraca&) = delete;
    GlosnaPraca& operator=(const GlosnaPraca&) = delete;

private:
    ZebraneBledy* m_poprzednie;
};

// A failure of the link the transport's callers find (a read never proven):
// counted in the quiet scope as the transport's own messages are, else shown
// in a box unless `cichy`.
void ZglosBladLacza(const QString& tekst, bool cichy = false);

// The counts as lines for a summary message (empty when nothing went wrong
// and no exchange was counted).
QString TekstBledowLacza(const ZebraneBledy& bledy);
// Adds those lines to a failure message after a blank line when anything
// went wrong on the link.
void DodajBledyLacza(QString& tekst, const ZebraneBledy& bledy);
// The same as a new text: a failure's message for its one box.
QString TekstZBledamiLacza(QString tekst, const ZebraneBledy& bledy);

inline const QString kTytulProgramu = QStringLiteral("Vexlor");

constexpr int kBrakParametru = -1;     // an optional parameter byte not given
constexpr int kMaksDlugoscOdpowiedzi = 128;
constexpr int kMaksTikow = 1000;       // the tick counters stop here
constexpr int kDlugoscBloku = 16;      // characters of the CPU block write

// Reply limit in ticks: through the CPU 3 (4 at 19200 baud), direct and
// after a resend 5 (10 at 19200 baud).
int LimitTikow(bool przezCPU, double predkosc);

// How long an answer stays owed, in reply ticks (10 s at 100 ms): a module
// that answers later than that is not heard of; late answers seen in the
// field come within 3 s.
constexpr int kZycieDluguTikow = 100;

// Owed answers whose bytes nothing showed, counted against a reply at most
// this many times (see Lacze::OdbierzOdpowiedz).
constexpr int kMaksNieznanychDlugow = 2;

class Lacze {
public:
    // `port` and `uslugi` are not owned and may be null (no port: it never
    // opens; no services: no slot ticked, nothing refreshed, no beep).
    explicit Lacze(Port* port, UslugiOknaGlownego* uslugi = nullptr, int tikOdpowiedziMs = 100,
                   int tikCzekaniaMs = 50);
    Lacze(const Lacze&) = delete;
    Lacze& operator=(const Lacze&) = delete;

    Port* port() const { return m_port; }
    void ustawUslugi(UslugiOknaGlownego* uslugi) { m_uslugi = uslugi; }
    UslugiOknaGlownego* uslugi() const { return m_uslugi; }
    // The trace window hands itself here; gSledzenie switches the trace on.
    void ustawOdbiorceSledzenia(OdbiorcaSledzenia* odbiorca) { m_sledzenie = odbiorca; }

    // Forced address, else the first ticked slot of 0, 3..16, else 255.
    quint8 AdresModulu() const;
    // True when AdresModulu() is 0 or 16: module replies are then 7 bytes, not 9.
    bool AdresBezposredni() const;

    // (Re)opens the port with gPortCOM and the settings text; an empty text
    // keeps gUstawieniaPortu, another replaces it. The outcome is the open state.
    void OtworzPort(const QString& ustawienia = QString());
    void ZamknijPort();
    bool PortOtwarty() const;

    // Builds one order frame, discards pending input, writes the frame and
    // traces it. P4 to P6 are optional (kBrakParametru); the first missing one
    // ends the list. True when the frame was written; a refusal writes
    // nothing and drops the kept frame.
    bool WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, int p4 = kBrakParametru,
                      int p5 = kBrakParametru, int p6 = kBrakParametru);
    // CPU order 5 at address 0: the first 16 characters of `tekst` as single
    // bytes (characters outside Latin-1 become "?").
    bool WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, const QString& tekst);
    // CPU order 5 with its 16 data bytes as they are (a record in the
    // analyzer's own code page, not a text).
    bool WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, const QByteArray& bajty);

    // Drops every byte waiting; leaves gWejscie empty.
    void WyczyscBuforWej();

    // Waits for a reply of n bytes (1 to 128) while the user interface runs.
    // Returns the bytes read (also in gWejscie), or an empty block when no
    // reply was taken. While the busy flag is raised a silent line gets one
    // resend of the kept frame; the final time-out shows the message (unless
    // `cichy`), closes the port and raises gOffLine. A wait started while
    // another one is running is refused: it returns an empty block at once
    // and leaves the reply state of the running one alone.
    //
    // With a pattern, bytes that cannot begin the awaited reply (a late
    // answer to an earlier frame, told apart by the bytes this analyzer is
    // known to echo) are dropped and traced, and the wait goes on to its own
    // deadline; when it then ends without a reply its message says that the
    // analyzer answered, but not to this order. When a resend was answered,
    // the other answer of the two stays owed until bytes that can be it
    // arrive where no reply is awaited, the line is closed, or
    // kZycieDluguTikow pass. A reply an owed answer can be is taken for that
    // answer (the debt settled, the wait going on for the frame's own reply
    // for one more limit) when another reply is already behind it or when it
    // does not confirm the write waited for; otherwise it is taken, but not
    // known to answer its own frame. A reply that can only answer its own
    // frame teaches the link what the analyzer echoes (NauczEcha); whether
    // the reply is known to answer its frame is left in stan.odpowiedzPewna,
    // and how many other answers it could be in stan.obceOdpowiedzi.
    QByteArray OdbierzOdpowiedz(int n, const QString& opis = QString(), bool cichy = false,
                                const WzorOdpowiedzi& wzor = {});

    // Waits n delay ticks (at most 1000) while the user interface runs.
    void Czekaj(int n);

    // Raises gOffLine and wakes a running reply wait, which then ends at once.
    void PodniesOffLine();

    // A reply wait is running.
    bool czeka() const { return m_czeka; }

    // Forgets every owed answer and every cut answer's tail still expected
    // (tests that start a case on a line known quiet).
    void ZapomnijDlugi();
    // The number of the last answer that became owed (0: none yet).
    quint64 NumerDlugu() const { return m_numerDlugu; }
    // Answers owed after debt `od` up to debt `do_` whose bytes nothing showed
    // (the reply that followed their resend may have been an older answer)
    // take `bajty`, now that a proven reply of the same order showed them.
    void UzupelnijDlugi(quint64 od, quint64 do_, const QList<QPair<int, quint8>>& bajty);

private:
    enum class Koniec { Odebrano, CzasMinal, OffLine };

    // Bytes already taken from the port while a pattern sifts them.
    QByteArray m_zalegle;
    // The running wait dropped bytes that did not answer its frame.
    bool m_odrzucono = false;
    // A frame was written whose answer has not been taken (it may still
    // come); and the same when the last frame went out.
    bool m_ramkaBezOdpowiedzi = false;
    bool m_wczesniejszaBezOdpowiedzi = false;
    // The last send found a port that would not open (and said so).
    bool m_portNieOtwarty = false;
    // Reply length of a module frame sent with no wait after it (0: none):
    // the next send first lets that reply arrive, so it is dropped instead
    // of standing for the next frame's reply.
    int m_bezCzekania = 0;
    // Answers owed, oldest first (see OdpowiedzDluzna); kept until bytes that
    // can be one of them arrive unawaited, the line is closed or they expire.
    QList<OdpowiedzDluzna> m_dluzne;
    static constexpr int kMaksDluznych = 64;
    quint64 m_numerDlugu = 0;
    // The send dropped bytes that were no owed answer whole: the next reply
    // may hold the rest of them.
    bool m_smieci = false;
    // Bytes still missing of an answer a final time-out cut off, and when.
    int m_ogon = 0;
    qint64 m_ogonOdMs = 0;
    QElapsedTimer m_zegar;
    void dokonczNieczekana();
    void przesiej(const WzorOdpowiedzi& wzor);
    void odrzucWszystko(bool rozliczac = true);
    // Bytes that arrived where no reply was awaited: each run of them that can
    // be an owed answer settles that debt. Returns how many bytes were no
    // owed answer.
    qsizetype rozliczNadmiar(const QByteArray& bajty);
    // The frame of `wzor` owes an answer of n bytes; `odpowiedz`, when not
    // empty, is its other answer, whose bytes this one repeats.
    void Zadluz(const WzorOdpowiedzi& wzor, int n, const QByteArray& odpowiedz);
    // Takes in every byte until the line is quiet for `limit` ticks (a few
    // limits at most) and returns them.
    QByteArray uspokoj(int limit);
    static constexpr int kMaksUspokojenia = 4;
    // The index of the oldest owed answer `odpowiedz` can be, or -1.
    qsizetype dluznaDlaOdpowiedzi(const QByteArray& odpowiedz);
    int ileDluznychMozeBycTa(const QByteArray& odpowiedz);
    // Some owed answer could be `odpowiedz` even if this analyzer echoed that
    // kind of byte for the module at `adres`.
    bool dluznaGdyPowtarza(const QByteArray& odpowiedz, BajtyOtwarte rodzaj, quint8 adres) const;
    void usunPrzeterminowane();
    // How long an owed answer (or a cut answer's tail) is still awaited.
    qint64 zycieDluguMs() const;
    // The reply waiting first is an owed answer, not this frame's: settled
    // and dropped. See OdbierzOdpowiedz.
    bool zdejmijDluzna(int n, const WzorOdpowiedzi& wzor);

    bool wyslij(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, const QByteArray& opcjonalne,
                const QString* tekst);
    void odmowa(const QString& tekst, const QString& tytul);
    Koniec czekajNaBajty(int n, int limit, const WzorOdpowiedzi& wzor);
    // Reads the reply; `uspokojenie` > 0: it was not alone, and the line is
    // first let go quiet for that many ticks.
    // `para`: two whole answers of the frame and its resend wait; the first
    // is taken, the second goes with it.
    QByteArray odbierz(int n, int uspokojenie = 0, bool para = false);
    // The 2n bytes waiting are two answers that agree where every answer to
    // the frame of `wzor` holds the same bytes.
    bool ObieTakieSame(int n, const WzorOdpowiedzi& wzor);
    qint64 oczekujace() const;

    Port* m_port;
    UslugiOknaGlownego* m_uslugi;
    OdbiorcaSledzenia* m_sledzenie = nullptr;
    int m_tikOdpowiedziMs;
    int m_tikCzekaniaMs;
    bool m_czeka = false;
    QEventLoop* m_petla = nullptr;
};

// Installs the transport the free functions use (nullptr: none); returns the
// previous one. Without one, a transport with no port is used, so every send
// reports the port that cannot be opened.
Lacze* UstawLacze(Lacze* lacze);
Lacze& BiezaceLacze();

// The main window's status text and refresh through the transport's
// services (nothing without them).
void UstawStatusGlowny(const QString& tekst);
void OdswiezGlowne();
// The main window's beep, as a refused command or close gives it.
void Brzeczyk();

quint8 AdresModulu();
bool AdresBezposredni();
void OtworzPort(const QString& ustawienia = QString());
bool WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, int p4 = kBrakParametru,
                  int p5 = kBrakParametru, int p6 = kBrakParametru);
bool WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, const QString& tekst);
bool WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, const QByteArray& bajty);
void WyczyscBuforWej();
QByteArray OdbierzOdpowiedz(int n, const QString& opis = QString(), bool cichy = false,
                            const WzorOdpowiedzi& wzor = {});
void Czekaj(int n);

} // namespace vx::link
