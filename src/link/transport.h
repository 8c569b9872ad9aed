#pragma once
// The serial transport of order frames: the address of the selected module,
// the frames, the send with its discard, the reply wait with its limits in
// ticks and its single resend, the final time-out, and the delay used by the
// cyclic readers. The reply goes into gOdp, gBuforRX and gWejscie (state.h).
//
// The main window installs one Lacze (UstawLacze) built on its port and its
// services; the free functions below use the installed one.

#include "core/messages.h"
#include "link/judge.h"
#include "link/port.h"
#include "link/ordercodes.h"
#include "link/state.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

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
    // The line was brought in step with a module by the answers of the
    // last `wymiany` exchanges, each counted whole (none of them proven alone).
    virtual void zrownano(int /*wymiany*/) {}
};

// What every answer to a module order holds alike, and what a whole-cell
// write's answer echoes. The protocol fixes no byte that tells an answer's
// frame (the analyzer fills the open ones with anything), so these serve a
// read's proof and a write's confirmation, never to pick an answer out.
struct WzorOdpowiedzi {
    // Bytes the protocol does define: a whole-cell write's echo of the bytes written.
    QList<QPair<int, quint8>> potwierdzenie;
    // Places of the bytes every answer to this frame holds alike: a cell's
    // bytes read from the EEPROM, the identification. Replies of the same
    // read that agree there prove each other.
    QList<int> stale;
    quint8 adres = kBrakAdresu; // the module answering
};

// The pattern of a module order's reply: for a whole-cell write (order 19)
// the bytes written as its defined echo (`dane`); for an EEPROM read
// (`obszar` 0) and the identification the places of the data every answer
// repeats. Empty for CPU orders and for a reply length that does not fit the
// address (through the CPU 9 bytes, alone on the line 7).
WzorOdpowiedzi WzorOdpowiedziModulu(quint8 adres, quint8 kod, quint8 p1, quint8 p2, int dlugosc,
                                    const QByteArray& dane = {}, quint8 obszar = kObszarEE);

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
    // The boxes the transport would have shown, in order: one of them may
    // still be the one box of a failure (see WymianaRozkazu).
    struct Pudelko {
        QString tekst;
        core::Ikona ikona = core::Ikona::Brak;
        QString tytul;
    };
    QList<Pudelko> pudelka;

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
    // A quiet scope is open now.
    static bool Trwa();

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

// The one box of an operation whose quiet scope ended in failure: the last
// box the transport would have shown (nothing inside another quiet scope,
// which counts it, nor when there was none).
void PokazPudelko(const ZebraneBledy& bledy);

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

// How long an answer stays owed, in reply ticks (3 s at 100 ms): late
// answers seen in the field come within 3 s. See link/judge.h.
constexpr int kZycieDluguTikow = 30;

// The link's clock: the time and the waiting between events. The program's
// runs the event loop (the user interface keeps running, bytes arriving wake
// it); a test may step time itself and deliver bytes as it goes.
class ZegarLacza {
public:
    virtual ~ZegarLacza() = default;
    // Microseconds from an arbitrary start.
    virtual qint64 teraz() = 0;
    // Lets time pass up to `doUs` at the latest, or until bytes arrive on the
    // port or obudz() is called. False when no more time can pass (the
    // application is quitting).
    virtual bool czekaj(qint64 doUs) = 0;
    virtual void obudz() = 0;
    // The moment up to which everything that reached the port has been
    // handed to it. Time read after a stall (the machine busy, the process
    // not scheduled) is not time the line was looked at: a time-out or a
    // quiet line is judged by this moment, never by teraz() alone. A clock
    // that hands bytes over as its time passes sees up to teraz().
    virtual qint64 obejrzano() { return teraz(); }
};

// The event loop's clock: waits run the user interface; bytes arriving on
// the port and obudz() end them early. Bytes reach the port only while it
// waits, so the line has been looked at up to the start of the last wait.
class ZegarPetli : public ZegarLacza {
public:
    explicit ZegarPetli(Port* port);
    qint64 teraz() override;
    bool czekaj(qint64 doUs) override;
    void obudz() override;
    qint64 obejrzano() override { return m_obejrzano; }

private:
    Port* m_port;
    QElapsedTimer m_czas;
    QEventLoop* m_petla = nullptr;
    qint64 m_obejrzano = 0;
};

class Lacze {
public:
    // `port` and `uslugi` are not owned and may be null (no port: it never
    // opens; no services: no slot ticked, nothing refreshed, no beep).
    // `zegar`: not owned; null = the event loop's own.
    explicit Lacze(Port* port, UslugiOknaGlownego* uslugi = nullptr, int tikOdpowiedziMs = 100,
                   int tikCzekaniaMs = 50, ZegarLacza* zegar = nullptr);
    ~Lacze();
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

    // Builds one order frame, drains the line, writes the frame and traces
    // it. P4 to P6 are optional (kBrakParametru); the first missing one ends
    // the list. True when the frame was written; a refusal writes nothing and
    // drops the kept frame. The frame owes its answer from now on (see
    // link/judge.h), whether anybody waits for it or not.
    bool WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, int p4 = kBrakParametru,
                      int p5 = kBrakParametru, int p6 = kBrakParametru);
    // CPU order 5 at address 0: the first 16 characters of `tekst` as single
    // bytes (characters outside Latin-1 become "?").
    bool WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, const QString& tekst);
    // CPU order 5 with its 16 data bytes as they are (a record in the
    // analyzer's own code page, not a text).
    bool WyslijRozkaz(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, const QByteArray& bajty);

    // Takes in what is waiting until the line is quiet (a few limits at
    // most); whole answers among it settle what was owed. Leaves gWejscie empty.
    void WyczyscBuforWej();

    // Waits for a reply of n bytes (1 to 128) while the user interface runs,
    // and judges it once the line is quiet after it (link/judge.h). Returns
    // the bytes read (also in gWejscie), or an empty block when no reply was
    // taken. gOdp and gBuforRX hold the answer only when it is one answer
    // (proven or not: stan.odpowiedzPewna, stan.obceOdpowiedzi); a muddled
    // input (stan.odpowiedzMetna) leaves them 255. While the busy flag is
    // raised a silent line gets one resend of the kept frame; the final
    // time-out shows the message (unless `cichy`), closes the port and raises
    // gOffLine. A wait started while another one is running is refused: it
    // returns an empty block at once and leaves the reply state of the
    // running one alone.
    // `wzor`: what every answer to the frame holds alike (a module order's).
    QByteArray OdbierzOdpowiedz(int n, const QString& opis = QString(), bool cichy = false,
                                const WzorOdpowiedzi& wzor = {});

    // Waits, taking in whatever comes, until no frame owes an answer any
    // more (their life ends at the latest): the next frame's answer can then
    // be proven its own. False when the link went down or another exchange waits.
    bool CzekajNaCzystaLinie();

    // Brings the line in step with module `adres` (1 to 16) by its
    // identification (the judge's rule 10): after it no answer the module
    // owed from before can be taken as a later frame's own. Costs a few
    // identifications and a reply limit of quiet (a second round, on a line
    // drained quiet, when other bytes came among them), instead of waiting
    // out the answers' lives. False when that cannot be proven so (its
    // identification not proven yet, answers of other addresses or lengths
    // owed that could look like it, other bytes came, the line never went
    // quiet): the caller then waits (CzekajNaCzystaLinie).
    bool ZrownajZModulem(quint8 adres);

    // Brings the line in step with the CPU after an exchange left answers it
    // owes (a frame lost or a reply that did not come whole): one exchange
    // whose answer holds more bytes than those could fill, the
    // identification or else the live results page (the judge's rule 13),
    // asked twice at most, then a reply limit of quiet, instead of waiting
    // out their lives while every later one-byte answer could be one of them.
    // True when nothing is owed any more, the CPU's or another device's
    // (the next CPU read can be proven); false otherwise (the CPU's answers
    // owed could not be settled so: other devices' answers could be in it,
    // more owed than it holds, the line went down; or other devices still
    // owe answers): the caller goes on as before. Only after the CPU's own
    // orders: a module alone on the line shares its address.
    bool ZrownajZCPU();

    // The identification of module `adres` (1 to 16) where its answer could
    // not be proven its own and only the module itself still owes answers:
    // asked until more answers hold the same bytes than those owed from
    // before could make up, every byte among them in whole answers, and the
    // line then seen quiet (the judge's rule 10, the bytes taken from the
    // answers themselves). Its bytes 1 to 4 of the module's reply (type,
    // version, gas); none when it cannot be proven so (an answer of another
    // length or of another device owed, other bytes came, the line never went
    // quiet, or the answers owed end within a few ticks anyway, which costs
    // less): the caller then waits (CzekajNaCzystaLinie). It shows no box.
    // After it the module is in step and its next answer can be proven.
    std::optional<QByteArray> IdentyfikacjaZgodna(quint8 adres);

    // The scan's form of it, where other devices owe answers of its length
    // too (its silent slots), each counting as the module's do: the
    // identifications are asked at once and their quiet is left to the line
    // (the next wait that hears nothing for a whole reply limit, a silent
    // slot's), so the rounds of several slots share one. True when they were counted so; the module
    // is proven when that quiet comes with nothing seen before it but whole
    // answers of the identification's length (Zgodne tells). A later round
    // counts an earlier one's identifications as holding its bytes.
    bool ZgodnaBezCiszy(quint8 adres);
    // Its round still waits for the quiet, or was proven by it.
    bool ZgodnaTrwa(quint8 adres) const;
    // The answers owed last long enough that agreeing identifications cost
    // less than waiting them out.
    bool ZgodnaOplacalna() const;
    // The modules proven so since the last call, by address: bytes 1 to 4 of
    // the module's reply. Rounds still waiting for their quiet have it
    // awaited here (`czekaj`) or are dropped.
    QMap<int, QByteArray> Zgodne(bool czekaj = true);

    // Waits until the line has been quiet for a whole reply limit, taking in
    // whatever comes (link/judge.h, rule 8): the answers taken before then
    // stand, unless bytes came that were no answer, which withdraw them.
    // False when the line never went quiet, the link is down or another
    // exchange waits.
    bool SprawdzCisze();

    // Waits n delay ticks (at most 1000) while the user interface runs.
    void Czekaj(int n);

    // Raises gOffLine and wakes a running reply wait, which then ends at once.
    void PodniesOffLine();

    // A reply wait is running.
    bool czeka() const { return m_czeka; }

    // Forgets every owed answer (tests that start a case on a line known quiet).
    void ZapomnijDlugi();
    const Sedzia& sedzia() const { return m_sedzia; }
    // The quiet after the last byte before bytes are judged, in microseconds.
    qint64 strazUs() const;
    // 0: two byte times at the port's speed (at least 0.5 ms), scaled with a short reply tick.
    void ustawStraz(qint64 us) { m_strazUs = us; }

private:
    enum class Koniec { Odebrano, CzasMinal, OffLine };

    bool wyslij(quint8 adres, quint8 kod, quint8 p1, quint8 p2, quint8 p3, const QByteArray& opcjonalne,
                const QString* tekst);
    void odmowa(const QString& tekst, const QString& tytul);
    // Waits until n bytes have come and the line has then been quiet for the
    // guard, or `limit` ticks pass. `cicho`: the line went quiet after them.
    // `brzeczyk`: a lone byte waiting beeps, as in a reply wait. `calosc`:
    // more than n bytes but fewer than these wait on for the rest, within
    // the limit.
    Koniec czekajNaBajty(int n, int limit, bool* cicho = nullptr, bool brzeczyk = true, int calosc = 0);
    // Identifications may go out to module `adres` (1 to 16) now: the port
    // open and the link up, no other wait running, no answer left unawaited.
    bool moznaPytacModulu(quint8 adres) const;
    // Reply ticks until no frame owes an answer any more (their lives end).
    int TikiDoCzystejLinii() const;
    // The identifications of rule 10: `bajty` what they hold (empty: what
    // the first whole answer shows, set here); `obce`: answers owed by other
    // devices count as the module's do (else they end it).
    // `bezCiszy`: the quiet after them is left to the line (ZgodnaBezCiszy).
    bool zgodneIdentyfikacje(quint8 adres, Sedzia::Bajty& bajty, bool obce, bool bezCiszy = false);
    // Records the identification `bajty` proven for module `adres` (it stands
    // from now on) and gives its bytes 1 to 4.
    QByteArray ustalonaIdentyfikacja(quint8 adres, const Sedzia::Bajty& bajty);
    // The line seen quiet for a whole reply limit (to the judge); rounds
    // waiting for it are proven.
    void cisza();
    // Bytes seen that are not whole answers of `dlugosc` (0: of any length):
    // rounds waiting for their quiet that those may have shifted are dropped.
    void nieCale(int dlugosc = 0);
    // Reads the input and judges it.
    QByteArray odbierz(int n, bool cicho, const WzorOdpowiedzi& wzor);
    // Takes in what is waiting until the line is quiet (bounded); true when it
    // went quiet. `pelnaCisza`: quiet for a whole reply limit at the end.
    bool osusz(QByteArray& bajty, bool* pelnaCisza = nullptr);
    // Drained bytes to the judge (and the trace); the quiet after them settles.
    void rozliczOsuszone(const QByteArray& bajty, bool pelnaCisza);
    qint64 oczekujace() const;
    qint64 teraz() const;
    // What the line showed up to (ZegarLacza::obejrzano); judging uses this.
    qint64 obejrzano() const;
    bool czekajDo(qint64 doUs);
    qint64 tikUs() const { return qint64(qMax(1, m_tikOdpowiedziMs)) * 1000; }

    Port* m_port;
    UslugiOknaGlownego* m_uslugi;
    OdbiorcaSledzenia* m_sledzenie = nullptr;
    int m_tikOdpowiedziMs;
    int m_tikCzekaniaMs;
    ZegarLacza* m_zegar;
    std::unique_ptr<ZegarLacza> m_wlasnyZegar;
    bool m_czeka = false;
    Sedzia m_sedzia;
    qint64 m_strazUs = 0;
    // Bytes already taken from the port and not judged yet.
    QByteArray m_zalegle;
    // Exchanges numbered as their frames go out; the wait judges for the last.
    quint64 m_wymiana = 0;
    int m_dlugoscWymiany = 0; // the reply length the last frame owes
    int m_adresWymiany = -1;  // the address the last frame went to
    QList<Sedzia::Bajty> m_mozliweWymiany; // what its answers can hold (the judge's rule 5)
    int m_kodWymiany = -1;    // its order code
    QByteArray m_wejscieCale; // the last wait's whole input
    quint64 m_osuszone = 0;   // bytes drained (no wait's input), all told
    // The modules' identifications, as a proven answer showed them, and
    // that answer's number (rule 10 uses one that stands).
    struct Identyfikacja {
        Sedzia::Bajty bajty;
        quint64 numer = 0;
        bool stoi = false; // seen standing
    };
    QHash<int, Identyfikacja> m_identyfikacje;
    // Rounds of identifications counted (ZgodnaBezCiszy), waiting for the
    // line to be seen quiet or proven by it, kept while nothing but whole
    // answers of their length is seen; and the modules proven so.
    struct Zgoda {
        quint8 adres = 0;
        quint64 odRundy = 0; // the round's first exchange
        int n = 0;           // its answers' length
        Sedzia::Bajty bajty;
        bool stoi = false; // proven by a quiet
    };
    QList<Zgoda> m_zgodyBezCiszy;
    QMap<int, QByteArray> m_zgodne;
    // The line did not go quiet before the last frame went out: its reply is no value.
    bool m_metnaLinia = false;
    // The wait running brings the CPU in step (ZrownajZCPU): its answer is no value.
    bool m_zrownanieCPU = false;
    // The port was last read empty after a wait that began here: whatever
    // is read later came after it. Answers are judged owed or dead as of
    // this moment, so a reply that came in time is its frame's own however
    // late (a stall) the program gets to judge it.
    qint64 m_pustaOd = 0;
    // The last send found a port that would not open (and said so).
    bool m_portNieOtwarty = false;
    // Reply length of a frame sent with no wait after it (0: none): the next
    // send first lets that reply arrive and judges it as that frame's own.
    int m_bezCzekania = 0;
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

// The number of the last exchange's answer when it was proven its frame's
// own (0 otherwise), and whether bytes that came after it withdrew it
// (link/judge.h, rule 8): a caller that keeps the answer asks once the line
// was seen quiet (SprawdzCisze).
quint64 NumerOdpowiedzi();
// Lacze::SprawdzCisze on the installed transport.
bool SprawdzCisze();
bool OdpowiedzWycofana(quint64 numer);
// The answer stands: the line was seen quiet after it with nothing between
// that was no answer taken.
bool OdpowiedzPotwierdzona(quint64 numer);
// The last exchange's answer was proven its frame's own but repeats the
// answer before it, to another frame: it may be that one's copy until an
// answer to its frame agrees (link/judge.h, rule 11).
bool OdpowiedzMozeBycKopia();
// Lacze::ZrownajZCPU on the installed transport.
bool ZrownajZCPU();

} // namespace vx::link
