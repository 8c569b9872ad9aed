// The older IR window's CALIBRATE against the simulated board: the cells it
// writes and their order, the model and the record file after it, and its
// ends when the board or the disk fails.

#include "przeplyw_fixture.h"

#include "ircal/calrecord.h"

#include <QFile>

using namespace vx;
using namespace vx::ircal;
using core::Odpowiedz;
using sim::RodzajUsterki;
using sim::Usterka;

namespace {

// The number counts days from 30 December 1899. It goes into cell 1 low byte first: 181 * 256 + 33
// = 46369.
const QDate kData(2026, 12, 13); // day number 46369

class KalibracjaOknaIR : public test::TestPrzeplywu {
protected:
    // The base fixture has to exist before the older board and its settings are put in place. Each
    // test then starts from eleven good rows and changes only what it needs.
    void SetUp() override
    {
        TestPrzeplywu::SetUp();
        StarszaPlyta();
        NastawyStarszej();
        forma.wiersze = PodstawDigs(40, 0); // 0 .. 10000 ppm, X2 all 127155
    }

    // Runs the whole calibration with a fixed date, so the date cell doesn't depend on the day the
    // tests are run.
    KoniecKalibracji Kalibruj() { return KalibrujOknoIR(forma, OpcjeKalibracji{kData}); }
    QString Rekord() const { return SciezkaDanych(NazwaPlikuRekorduKalibracji(forma.numer)); }

    // Built on the fixture's message recorder, so the form can stamp its events with the number of
    // boxes shown so far. "refresh @3" means a refresh after the third box.
    test::OknoKalibracjiIRTestowe forma{komunikaty};
};

// Fetches a message by its key, which keeps the expectations independent of the wording.
QString T(const char* klucz) { return core::Tekst(QString::fromLatin1(klucz)); }

} // namespace

TEST_F(KalibracjaOknaIR, PelnaKalibracjaZapisujeKomorkiWKolejnosciIPotwierdzaKazda)
{
    ASSERT_EQ(Kalibruj(), KoniecKalibracji::Pelna);

    // The factory points are read first, then only the calibration's writes.
    const QList<QByteArray> rozkazy = test::ZwinPowtorzenia(Rozkazy());
    // Eleven points with three cells each give 33 reads, in the order gas, X1, X2 for each point.
    // For k = 4 the point is 4 / 3 + 1 = 2 and the remainder 1 picks 119, so cell 121 is expected.
    for (int k = 0; k < 33; ++k) {
        const int i = k / 3 + 1;
        const int komorka = (k % 3 == 0 ? 99 : k % 3 == 1 ? 119 : 139) + i;
        EXPECT_EQ(quint8(rozkazy.at(k)[0]), 17) << k;
        EXPECT_EQ(quint8(rozkazy.at(k)[1]), komorka) << k;
    }
    // The full order of writes: removal of the zero (20), the active points, the date in cell 1,
    // the active curve, then the factory points and the factory curve. The date comes only after
    // the points are confirmed.
    QStringList oczekiwane{QStringLiteral("20")};
    oczekiwane << ZapisyPunktow(false) << QStringLiteral("19:1") << ZapisyKrzywej(false) << ZapisyPunktow(true)
               << ZapisyKrzywej(true);
    EXPECT_EQ(Zapisy(), oczekiwane);

    // The board holds what the model says it holds.
    EXPECT_EQ(plyta->komorka(1), (sim::KomorkaEE{33, 181, 0, 0}));
    const auto& s = stan;
    // Active gas, X1 and X2 start at cells 20, 40 and 80; their factory copies start at 100, 120
    // and 140. The copies are compared with the active cells, so both sets must match.
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(plyta->komorka(19 + i), O24(s.gPunktyKal(kPoleGaz, i))) << i;
        EXPECT_EQ(plyta->komorka(39 + i), O24(s.gPunktyKal(kPoleX1, i))) << i;
        EXPECT_EQ(plyta->komorka(79 + i), O24(127155)) << i;
        EXPECT_EQ(plyta->komorka(99 + i), plyta->komorka(19 + i)) << i;
        EXPECT_EQ(plyta->komorka(119 + i), plyta->komorka(39 + i)) << i;
        EXPECT_EQ(plyta->komorka(139 + i), plyta->komorka(79 + i)) << i;
        EXPECT_EQ(s.gPunktyKal(kPoleGazFabryczny, i), s.gPunktyKal(kPoleGaz, i)) << i;
        EXPECT_EQ(s.gPunktyKal(kPoleX1Fabryczny, i), s.gPunktyKal(kPoleX1, i)) << i;
    }
    // Row r of the curve sits in cell 768 + r for the active table and 512 + r for the factory
    // table. The model's active and factory columns must end up equal to the computed one.
    for (int r = 0; r < 256; ++r) {
        EXPECT_EQ(plyta->komorka(768 + r), O24(s.gTabKal(kKolumnaObliczona, r))) << r;
        EXPECT_EQ(plyta->komorka(512 + r), O24(s.gTabKal(kKolumnaObliczona, r))) << r;
        EXPECT_EQ(s.gTabKal(kKolumnaAktywna, r), s.gTabKal(kKolumnaObliczona, r)) << r;
        EXPECT_EQ(s.gTabKal(kKolumnaFabryczna, r), s.gTabKal(kKolumnaObliczona, r)) << r;
    }

    // Questions and boxes in their order; the chart drawn, shown and redrawn.
    EXPECT_EQ(Teksty(), (QStringList{T("TxtMsg_055"), T("TxtMsg_056") + QStringLiteral("\n\n") + T("TxtMsg_057"),
                                     T("TxtMsg_058")}));
    // The chart is drawn and shown before the first question, so the user sees the curve before
    // agreeing to the upload. The last refresh follows the third box.
    EXPECT_EQ(forma.zapis.zdarzenia,
              (QStringList{QStringLiteral("rows@0"), QStringLiteral("refresh @0"), QStringLiteral("show @0"),
                           QStringLiteral("refresh @3")}));
    // The commands stayed off from the first check to the last box.
    ASSERT_GE(forma.zajetosc.size(), 2);
    EXPECT_TRUE(forma.zajetosc.first());
    EXPECT_FALSE(forma.zajetosc.last());
    // Exactly one switch on and one off: the window isn't released between the active and the
    // factory upload.
    EXPECT_EQ(forma.zajetosc.size(), 2);
    EXPECT_FALSE(core::stan.gZajety);
    // Rows are counted from 0 in the status text, so the last of the 256 is #255.
    EXPECT_TRUE(okno.statusy.contains(QStringLiteral("SensIR calibration, ACTIVE curve. Saving point #255 of 256")));
    EXPECT_TRUE(okno.statusy.contains(QStringLiteral("SensIR calibration, FACTORY curve. Saving point #0 of 256")));
    // The status line goes back to the port's text once the run is over.
    EXPECT_EQ(okno.statusy.last(), link::TekstPortu(core::stan.gPortCOM));
}

TEST_F(KalibracjaOknaIR, RekordKalibracjiWierszPoWierszu)
{
    ASSERT_EQ(Kalibruj(), KoniecKalibracji::Pelna);
    const QStringList linie = LiniePliku(Rekord());
    // 15 heading lines, 11 points, 6 lines before the table and 256 table rows make 288. The
    // offsets used below follow from this layout.
    ASSERT_EQ(linie.size(), 288);
    const QStringList naglowek{
        QStringLiteral("SENSOR SETTINGS"),
        QString(),
        QStringLiteral("Gas type:,CO"),
        QStringLiteral("Range:,10000ppm"),
        QStringLiteral("DeltaPPM:, 40 "),
        QStringLiteral("Divider:, 1 "),
        QStringLiteral("Rounder:, 1 "),
        QStringLiteral("Rounder1:, 10 "),
        QStringLiteral("DP:, 0 "),
        QStringLiteral("CO2 correction:, 15 "),
        QStringLiteral("CH4 correction:, 0 "),
        QStringLiteral("ZeroShift:, 20 "),
        QString(),
        QStringLiteral("CALIBRATION POINTS"),
        QStringLiteral("#, Gas, , X1i, , X2i, ,K1i, ,Active"),
    };
    EXPECT_EQ(linie.mid(0, 15), naglowek);
    // Every X2 equals row 1's, so K1 is X1.
    const int x1[] = {127155, 339567, 452641, 538192, 607551, 665643, 715199, 757940, 795044, 827364, 855543};
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(linie.at(14 + i), QStringLiteral("%1, %2, ppm,%3, uV,127155, uV,%3, uV, X")
                                        .arg(i)
                                        .arg((i - 1) * 1000)
                                        .arg(x1[i - 1]));
    EXPECT_EQ(linie.mid(26, 6), (QStringList{QString(), QStringLiteral("Approximation type:, 1 "), QString(),
                                             QStringLiteral("Full Calibration Table"), QStringLiteral("Gas, Signal"),
                                             QStringLiteral("[ppm], [uV]")}));
    for (int r = 0; r < 256; ++r)
        EXPECT_EQ(linie.at(32 + r), QStringLiteral("%1, %2").arg(r * 40).arg(stan.gTabKal(kKolumnaObliczona, r))) << r;
    // Row 0 is zero gas, so its signal is exactly the X1 of the first point.
    EXPECT_EQ(linie.at(32), QStringLiteral("0, 127155"));
}

TEST_F(KalibracjaOknaIR, NieNaKopieFabrycznaOdswiezaWykresINicWiecejNieWysyla)
{
    // The first answer agrees to the active upload, the second declines the factory copy.
    komunikaty.odpowiedzi = {Odpowiedz::Tak, Odpowiedz::Nie};
    ASSERT_EQ(Kalibruj(), KoniecKalibracji::Aktywna);
    QStringList oczekiwane{QStringLiteral("20")};
    oczekiwane << ZapisyPunktow(false) << QStringLiteral("19:1") << ZapisyKrzywej(false);
    EXPECT_EQ(Zapisy(), oczekiwane);
    // First cells of the three factory point groups and both ends of the factory curve: still the
    // board's untouched 0xFF.
    for (int c : {100, 120, 140, 512, 767})
        EXPECT_EQ(plyta->komorka(c), (sim::KomorkaEE{0xFF, 0xFF, 0xFF, 0xFF})) << c;
    EXPECT_EQ(Teksty().size(), 2);
    EXPECT_EQ(forma.zapis.zdarzenia.last(), QStringLiteral("refresh @2"));
    // The record is already complete, because its table rows come from the active upload and not
    // from the factory copy.
    EXPECT_EQ(LiniePliku(Rekord()).size(), 288);
}

// Ends before anything is written: the board takes no write and no record
// file is left behind (none but the one that could not be made).
TEST_F(KalibracjaOknaIR, KonczySieBezZapisuDoPlyty)
{
    struct Przypadek {
        const char* nazwa;
        // Sets up the one condition that differs from a good run. It is called after the defaults
        // are restored, otherwise they would overwrite it.
        std::function<void()> przygotuj;
        QList<Odpowiedz> odpowiedzi;
        KoniecKalibracji koniec;
        QString pierwszyKomunikat; // the start of the first box
        bool wykres;               // the chart was drawn and shown
    };
    const QString aproksymacja = T("TxtMsg_060") + QStringLiteral("\n\n") + T("TxtMsg_061");
    const Przypadek przypadki[] = {
        {"range ???", [this] { forma.zakres = QStringLiteral("???"); }, {},
         KoniecKalibracji::Odrzucona, T("TxtMsg_041"), false},
        {"upload question answered No", [] {}, {Odpowiedz::Nie}, KoniecKalibracji::Odrzucona,
         T("TxtMsg_055"), true},
        {"upload question cancelled", [] {}, {Odpowiedz::Anuluj}, KoniecKalibracji::Odrzucona,
         T("TxtMsg_055"), true},
        {"coverage declined",
         [this] {
             // Rows 7 to 11 switched off leave row 6 as the highest, with a gas of (6 - 1) * 1000
             // = 5000.
             for (int i = 7; i <= 11; ++i)
                 forma.wiersze(i).Aktywny = false; // highest gas 5000 < 7168
         },
         {Odpowiedz::Nie}, KoniecKalibracji::Odrzucona, T("TxtMsg_051"), false},
        {"curve without a point at zero gas",
         [this] { forma.wiersze(1).Aktywny = false; }, {}, KoniecKalibracji::BladAproksymacji,
         aproksymacja, true},
        {"table value below 0",
         [this] { forma.wiersze(1).X1 = QStringLiteral("-5000"); }, {},
         KoniecKalibracji::BladAproksymacji, aproksymacja, true},
        {"record file cannot be created",
         [this] { ASSERT_TRUE(QDir(m_dane.path()).mkdir(NazwaPlikuRekorduKalibracji(forma.numer))); },
         {}, KoniecKalibracji::BladPliku, T("TxtMsg_055"), true},
        {"factory points not read",
         [this] {
             // Cell 121 is the factory X1 of point 2. The factory points are read before the chart
             // is shown, so silence there ends the run with neither a chart nor a question.
             Usterka u;
             u.rodzaj = RodzajUsterki::Cisza;
             u.komorka = 121;
             plyta->usterki = {u};
         },
         {}, KoniecKalibracji::BladOdczytu, T("TxtIRC_004") + QStringLiteral(" 121"), false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Clears the settings too, so the older board's settings have to be loaded again right
        // after it.
        ircal::Resetuj();
        NastawyStarszej();
        analizator.wyczyscHistorie();
        plyta->usterki.clear();
        komunikaty.komunikaty.clear();
        forma.zapis.zdarzenia.clear();
        forma.wiersze = PodstawDigs(40, 0);
        forma.zakres = QStringLiteral("10000ppm");
        // The case with the record file puts a directory in the file's place. It is taken away
        // here for the next case; where there is none the call simply fails without effect.
        QDir(m_dane.path()).rmdir(NazwaPlikuRekorduKalibracji(forma.numer));
        p.przygotuj();
        komunikaty.odpowiedzi = p.odpowiedzi;

        EXPECT_EQ(Kalibruj(), p.koniec);
        EXPECT_TRUE(Zapisy().isEmpty()) << Zapisy().join(QLatin1Char(' ')).toStdString();
        ASSERT_FALSE(komunikaty.komunikaty.isEmpty());
        EXPECT_TRUE(komunikaty.komunikaty.first().tekst.startsWith(p.pierwszyKomunikat))
            << komunikaty.komunikaty.first().tekst.toStdString();
        // The number after "show" is the count of boxes before it. A chart may come up before the
        // first box or after one, and either counts as shown.
        EXPECT_EQ(forma.zapis.zdarzenia.contains(QStringLiteral("show @0")) || forma.zapis.zdarzenia.contains(QStringLiteral("show @1")),
                  p.wykres);
        // isFile is false for a directory as well, so the check also holds in the case where a
        // directory occupies the name.
        EXPECT_EQ(QFileInfo(Rekord()).isFile(), false);
        EXPECT_FALSE(core::stan.gZajety);
    }
    // The file that could not be made is named in its box.
    plyta->usterki.clear();
    ircal::Resetuj();
    NastawyStarszej();
    forma.wiersze = PodstawDigs(40, 0);
    ASSERT_TRUE(QDir(m_dane.path()).mkdir(NazwaPlikuRekorduKalibracji(forma.numer)));
    komunikaty.komunikaty.clear();
    komunikaty.odpowiedzi = {};
    EXPECT_EQ(Kalibruj(), KoniecKalibracji::BladPliku);
    EXPECT_TRUE(komunikaty.komunikaty.last().tekst.startsWith(T("TxtIRC_003") + QLatin1Char('\n') + Rekord()));
}

// A board that echoes wrongly is written again; past the twentieth mismatch
// each repetition asks first, and stopping ends the upload as failed.
TEST_F(KalibracjaOknaIR, ZleEchoPowtarzaPytaIPrzerwanieKonczyNiepowodzeniem)
{
    struct Przypadek {
        const char* nazwa;
        int ileRazy;                  // wrong echoes of cell 800
        QList<Odpowiedz> odpowiedzi;  // upload question, then the counter boxes
        KoniecKalibracji koniec;
        // One more than the number of wrong echoes when the run recovers: 22 bad echoes need 23
        // writes. When the user stops it, the count equals the number shown in the last box.
        int zapisow800;
        QStringList liczniki;         // counters shown
    };
    // No to a counter box means go on, Yes means stop. Where the list of answers runs out the
    // recorder's default applies, which is why the empty list ends the endless fault at the first
    // question.
    const Przypadek przypadki[] = {
        {"once, repeated silently", 1, {}, KoniecKalibracji::Pelna, 2, {}},
        {"22 times, repeated after two questions", 22, {Odpowiedz::Tak, Odpowiedz::Nie, Odpowiedz::Nie},
         KoniecKalibracji::Pelna, 23, {QStringLiteral("21"), QStringLiteral("22")}},
        {"for ever, stopped at the first question", -1, {}, KoniecKalibracji::BladAktywnej, 21,
         {QStringLiteral("21")}},
        {"for ever, stopped at the third question", -1,
         {Odpowiedz::Tak, Odpowiedz::Nie, Odpowiedz::Nie, Odpowiedz::Tak}, KoniecKalibracji::BladAktywnej, 23,
         {QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23")}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        ircal::Resetuj();
        NastawyStarszej();
        analizator.wyczyscHistorie();
        komunikaty.komunikaty.clear();
        forma.zapis.zdarzenia.clear();
        forma.wiersze = PodstawDigs(40, 0);
        Usterka u;
        u.rodzaj = RodzajUsterki::ZleEcho;
        u.komorka = 800;
        // Only the write order is disturbed, so the echo of cell 800 is wrong while other orders
        // are answered normally.
        u.rozkaz = 19;
        u.ileRozkazow = p.ileRazy;
        plyta->usterki = {u};
        komunikaty.odpowiedzi = p.odpowiedzi;

        EXPECT_EQ(Kalibruj(), p.koniec);
        EXPECT_EQ(Zapisy().count(QStringLiteral("19:800")), p.zapisow800);
        QStringList liczniki;
        for (const QString& t : Teksty())
            if (t.contains(T("TxtMsg_072")))
                liczniki.append(t.section(T("TxtMsg_072"), 0, 0));
        EXPECT_EQ(liczniki, p.liczniki);
        // Only the first counter box is compared in full, and the loop stops after it; the numbers
        // of all of them were checked above.
        for (const auto& k : komunikaty.komunikaty)
            if (k.tekst.contains(T("TxtMsg_072"))) {
                EXPECT_EQ(k.tekst, liczniki.first() + T("TxtMsg_072") + QStringLiteral("\n\n") + T("TxtIRC_001"));
                EXPECT_EQ(k.przyciski, core::Przyciski::TakNie);
                EXPECT_EQ(k.ikona, core::Ikona::Brak);
                break;
            }
        if (p.koniec == KoniecKalibracji::BladAktywnej) {
            // Never success: the failure box names the cell; nothing after it is written.
            EXPECT_EQ(Teksty().last(), T("TxtMsg_059") + QStringLiteral("\n\n") + T("TxtIRC_002") + QStringLiteral(" 800")
                                           + TekstPoUsunieciuZera(true, true, false));
            EXPECT_EQ(Zapisy().last(), QStringLiteral("19:800"));
            EXPECT_FALSE(Teksty().contains(T("TxtMsg_058")));
            // The record holds the rows confirmed before it: 0..31.
            const QStringList linie = LiniePliku(Rekord());
            // Cell 800 is row 800 - 768 = 32, so rows 0 to 31 were confirmed. They follow the 32
            // lines written before the table.
            EXPECT_EQ(linie.size(), 32 + 32);
            EXPECT_EQ(stan.gTabKal(kKolumnaAktywna, 31), stan.gTabKal(kKolumnaObliczona, 31));
            // Row 32 was computed but not confirmed, so the active column keeps the zero it got
            // from the reset.
            EXPECT_EQ(stan.gTabKal(kKolumnaAktywna, 32), 0);
            // The chart is refreshed even after a failed active upload, since part of the active
            // curve has already changed.
            EXPECT_EQ(forma.zapis.zdarzenia.last(), QStringLiteral("refresh @%1").arg(Teksty().size()));
        }
    }
}

TEST_F(KalibracjaOknaIR, LaczeUtraconeWCzasieKrzywejKonczyBledemZWierszamiPotwierdzonymi)
{
    Usterka u;
    u.rodzaj = RodzajUsterki::Cisza;
    // Cell 900 is row 900 - 768 = 132 of the active curve, so the last confirmed row is 131.
    u.komorka = 900;
    plyta->usterki = {u};
    ASSERT_EQ(Kalibruj(), KoniecKalibracji::BladAktywnej);
    const QString ostatni = Teksty().last();
    // The box names the cell first and then adds the reason the link gave.
    EXPECT_TRUE(ostatni.startsWith(T("TxtMsg_059") + QStringLiteral("\n\n") + T("TxtIRC_002") + QStringLiteral(" 900\n\n")))
        << ostatni.toStdString();
    EXPECT_TRUE(ostatni.contains(T("TxtLink_002"))) << ostatni.toStdString();
    // The frame and its one resend, then nothing.
    EXPECT_EQ(Zapisy().last(), QStringLiteral("19:900"));
    // Neither the next row nor the first factory point is sent after the failure.
    EXPECT_FALSE(Zapisy().contains(QStringLiteral("19:901")));
    EXPECT_FALSE(Zapisy().contains(QStringLiteral("19:100")));
    const QStringList linie = LiniePliku(Rekord());
    ASSERT_EQ(linie.size(), 32 + 132);
    // The last line is row 131 with a gas of 131 * 40 = 5240, which ties the record to what the
    // board confirmed.
    EXPECT_EQ(linie.last(), QStringLiteral("%1, %2").arg(131 * 40).arg(stan.gTabKal(kKolumnaObliczona, 131)));
    EXPECT_EQ(Teksty().size(), 2); // the question and the failure; the transport said nothing itself
}

// Every cell of the active upload is verified: a point gas, X1 or X2 cell or
// the date cell that the board does not confirm ends the run there.
TEST_F(KalibracjaOknaIR, NiepotwierdzonaKomorkaPunktowLubDatyKonczyPrzebieg)
{
    struct Przypadek {
        RodzajUsterki rodzaj;
        int komorka;
    };
    // Cells 25, 45 and 85 are the gas, X1 and X2 of point 6, and cell 1 is the date. Each is
    // paired with a different kind of fault, so silence, a wrong echo, a lost write and a
    // corrupted write all have to be noticed.
    const Przypadek przypadki[] = {
        {RodzajUsterki::Cisza, 25},
        {RodzajUsterki::ZleEcho, 45},
        {RodzajUsterki::ZapisNieprzyjety, 85},
        {RodzajUsterki::ZapisZepsuty, 1},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.komorka);
        ircal::Resetuj();
        NastawyStarszej();
        // Each case on a line known quiet: the silent row's answers, still
        // owed, would leave the next row's echoes unproven.
        link::BiezaceLacze().ZapomnijDlugi();
        analizator.wyczyscHistorie();
        komunikaty.komunikaty.clear();
        forma.wiersze = PodstawDigs(40, 0);
        Usterka u;
        u.rodzaj = p.rodzaj;
        u.komorka = p.komorka;
        plyta->usterki = {u};

        EXPECT_EQ(Kalibruj(), KoniecKalibracji::BladAktywnej);
        // The failing cell is the last one written. Points and date come before the curve, so cell
        // 768, its first row, must not appear.
        EXPECT_EQ(Zapisy().last(), QStringLiteral("19:%1").arg(p.komorka));
        EXPECT_FALSE(Zapisy().contains(QStringLiteral("19:768")));
        EXPECT_TRUE(Teksty().last().startsWith(T("TxtMsg_059") + QStringLiteral("\n\n") + T("TxtIRC_002")
                                               + QStringLiteral(" %1").arg(p.komorka)))
            << Teksty().last().toStdString();
        // The record was begun before the upload and holds its 32 opening lines, but no table row,
        // as none was confirmed.
        EXPECT_EQ(LiniePliku(Rekord()).size(), 32);
    }
}

TEST_F(KalibracjaOknaIR, NiepotwierdzonaKopiaFabrycznaKonczyBezOdswiezenia)
{
    // Cell 105 is the factory gas of point 6, cell 600 is row 600 - 512 = 88 of the factory curve.
    // One fault hits the points, the other the curve.
    for (const int komorka : {105, 600}) {
        SCOPED_TRACE(komorka);
        ircal::Resetuj();
        NastawyStarszej();
        analizator.wyczyscHistorie();
        komunikaty.komunikaty.clear();
        forma.zapis.zdarzenia.clear();
        forma.wiersze = PodstawDigs(40, 0);
        Usterka u;
        u.rodzaj = RodzajUsterki::ZleEcho;
        u.komorka = komorka;
        // Limited to the write order, because cell 105 is also read at the start of the run and
        // that reading has to succeed.
        u.rozkaz = 19;
        plyta->usterki = {u};

        EXPECT_EQ(Kalibruj(), KoniecKalibracji::BladFabrycznej);
        EXPECT_EQ(Zapisy().last(), QStringLiteral("19:%1").arg(komorka));
        EXPECT_EQ(Teksty().last(), T("TxtMsg_060") + QStringLiteral("\n\n") + T("TxtMsg_061") + QStringLiteral("\n\n")
                                       + T("TxtIRC_002") + QStringLiteral(" %1").arg(komorka));
        EXPECT_FALSE(Teksty().contains(T("TxtMsg_058")));
        // The last event is still the showing before the first question: a failed factory copy
        // ends without the final refresh.
        EXPECT_EQ(forma.zapis.zdarzenia.last(), QStringLiteral("show @0"));
        // The factory point upload stopped: no factory curve row was sent.
        if (komorka == 105) {
            EXPECT_FALSE(Zapisy().contains(QStringLiteral("19:512")));
        }
    }
}

TEST_F(KalibracjaOknaIR, KolejnoscSprawdzenRownegoX1PrzedRownymGazem)
{
    // Equal X1 texts and two gas texts of one whole ppm: the equal-X1 fault
    // is the first one shown.
    forma.wiersze = test::Wiersze({{true, "0", "100000", "100000"},
                                   {true, "500", "200000", "100000"},
                                   {true, "500.0", "200000", "100000"}});
    // The row order matters here: row 3 repeats row 2's X1 as well as its gas, so both faults are
    // present at once.
    EXPECT_EQ(Kalibruj(), KoniecKalibracji::Odrzucona);
    ASSERT_EQ(Teksty().size(), 1);
    EXPECT_EQ(Teksty().first(), T("TxtMsg_048"));
    ASSERT_EQ(forma.fokusy.size(), 1);
    EXPECT_EQ(forma.fokusy.first(), (Fokus{3, Kolumna::X1}));
    // The checks on the rows come before any exchange, so not even the reading of the factory
    // points was started.
    EXPECT_TRUE(Rozkazy().isEmpty());
}

TEST_F(KalibracjaOknaIR, PunktyZPlytyDoWierszyOkna)
{
    // A full run is needed, since the second pass reads the factory cells, which only the factory
    // copy fills.
    ASSERT_EQ(Kalibruj(), KoniecKalibracji::Pelna);
    // The window shows other rows now; both reads bring the board's back.
    for (const bool fabryczne : {false, true}) {
        SCOPED_TRACE(fabryczne);
        // A single inactive row with unreadable signals. Anything left of it after the read would
        // break the checks on the eleven rows.
        forma.wiersze = test::Wiersze({{false, "7", "x", "y"}});
        forma.zajetosc.clear();
        const WynikOdczytu w = CzytajPunktyDoOkna(forma, fabryczne);
        EXPECT_TRUE(w.ok);
        for (int i = 1; i <= 11; ++i) {
            EXPECT_TRUE(forma.wiersze(i).Aktywny) << i;
            EXPECT_EQ(forma.wiersze(i).Stezenie, QString::number((i - 1) * 1000)) << i;
        }
        // Signals come back with their digits grouped, the way the window shows captured ones.
        EXPECT_EQ(forma.wiersze(2).X1, QStringLiteral("339 567"));
        EXPECT_EQ(forma.wiersze(11).X2, QStringLiteral("127 155"));
        // Each read turns the busy state on once and off once.
        EXPECT_EQ(forma.zajetosc, (QList<bool>{true, false}));
    }
}

// A failure after the zero removal says the board's zero is gone and which
// of the points, the date and the curve reached the board.
TEST_F(KalibracjaOknaIR, BladPoUsunieciuZeraMowiCoPlytaTrzyma)
{
    struct Przypadek {
        const char* nazwa;
        int komorka;
        bool punkty, data;
    };
    // Cell 20 is the first point cell, so nothing has been confirmed yet. Cell 1 fails with the
    // points already in place, and cell 900 fails with both the points and the date in place.
    for (const Przypadek& p : {Przypadek{"points", 20, false, false}, Przypadek{"date", 1, true, false},
                               Przypadek{"curve", 900, true, true}}) {
        SCOPED_TRACE(p.nazwa);
        Usterka u;
        u.rodzaj = RodzajUsterki::Cisza;
        u.komorka = p.komorka;
        // Without this limit the fault would not be tied to the write order, and the case is about
        // a failure after the zero has been removed.
        u.rozkaz = 19;
        plyta->usterki = {u};
        komunikaty.komunikaty.clear();
        ASSERT_EQ(Kalibruj(), KoniecKalibracji::BladAktywnej);
        const QString ostatni = Teksty().last();
        EXPECT_TRUE(ostatni.contains(T("TxtIRC_008"))) << ostatni.toStdString();
        EXPECT_TRUE(ostatni.endsWith(TekstPoUsunieciuZera(p.punkty, p.data, false))) << ostatni.toStdString();
        EXPECT_TRUE(ostatni.contains(T("TxtIRC_010") + QLatin1Char(' '))) << ostatni.toStdString();
        // This sentence appears only when the points were confirmed, so it is tied to that flag in
        // both directions.
        EXPECT_EQ(ostatni.contains(T("TxtIRC_009")), p.punkty) << ostatni.toStdString();
        plyta->usterki.clear();
        // The link's offline flag is cleared by hand so that the silence of this case doesn't
        // affect the next one.
        link::stan.gOffLine = false;
    }
    // The board's zero removal itself failing says nothing of the kind.
    EXPECT_FALSE(TekstPoUsunieciuZera(true, true, true).contains(T("TxtIRC_010")));
}

TEST_F(KalibracjaOknaIR, ZerowanieBezOdpowiedziKonczyPrzedPunktami)
{
    Usterka u;
    u.rodzaj = RodzajUsterki::Cisza;
    // No cell is named: the fault strikes the removal of the zero itself, the first order that
    // changes the board.
    u.rozkaz = 20;
    plyta->usterki = {u};
    EXPECT_EQ(Kalibruj(), KoniecKalibracji::BladAktywnej);
    // The frame and its resend; no cell.
    EXPECT_EQ(Zapisy(), (QStringList{QStringLiteral("20"), QStringLiteral("20")}));
    // The message names the failed removal and no cell, because none was written.
    EXPECT_TRUE(Teksty().last().startsWith(T("TxtMsg_059") + QStringLiteral("\n\n") + T("TxtIRC_007")))
        << Teksty().last().toStdString();
    EXPECT_FALSE(Teksty().last().contains(T("TxtIRC_008"))) << "the zero is still there";
    // The record already has its opening lines at this point, so it is begun before the zero is
    // removed.
    EXPECT_EQ(LiniePliku(Rekord()).size(), 32);
}
