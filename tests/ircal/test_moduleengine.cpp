// modCalibrationIR, the newer IR board's engine, against the simulated board:
// its cells and their order (date mark, live pressure), its record file, its
// one-byte counter and error exits, and its ends when the board fails.

#include "przeplyw_fixture.h"

#include "ircal/calrecord.h"
#include "tools/simconfig.h"

using namespace vx;
using namespace vx::ircal;
using core::Odpowiedz;
using sim::RodzajUsterki;
using sim::Usterka;

namespace {

const QDate kData(2026, 12, 13); // day number 46369

QString T(const char* klucz) { return core::Tekst(QString::fromLatin1(klucz)); }

// Runs the engine against one simulated newer board. The run's inputs lie in three places that
// must agree: the input rows and settings in stan, the window's texts in forma, and the cells and
// faults in plyta. What a run did is read back from the analyzer's history, the message list,
// forma's event list and the status texts.
class SilnikModulu : public test::TestPrzeplywu {
protected:
    void SetUp() override
    {
        TestPrzeplywu::SetUp();
        // The board is put on the line first because Przygotuj clears the faults through plyta.
        NowszaPlyta();
        Przygotuj();
    }
    // What the window does before CALIBRATE: its rows, the reference X2, the
    // busy flag held for the whole run.
    void Przygotuj()
    {
        // The reset comes before the settings, the rows and the reference X2, which would
        // otherwise be wiped again.
        ircal::Resetuj();
        NastawyNowszej();
        stan.gPunktyWej = PodstawDigs(400, 1); // 0 .. 10 %, X2 all 127155
        stan.nastawy.gX2Odniesienia = 127155;
        core::stan.gZajety = true;
        // Histories, messages and events are emptied so that the exact lists and counts in the
        // tests cover one run, even when a test loops over several cases.
        analizator.wyczyscHistorie();
        komunikaty.komunikaty.clear();
        // With no answers queued the questions are taken as Yes, so a plain run goes through the
        // upload and the factory copy. A queued answer is used up in the order the boxes appear.
        komunikaty.odpowiedzi = {};
        forma.zapis.zdarzenia.clear();
        forma.text25.clear();
        forma.bledy.clear();
        okno.statusy.clear();
        // Clears the faults only. Cells written by an earlier run are not put back here, and
        // neither are forma's range text and rows; a test that depends on them sets them itself.
        plyta->usterki.clear();
    }
    KoniecKalibracji Kalibruj(bool uzyjOkna = true)
    {
        // The fixed date makes the bytes of cell 1 predictable; uzyjOkna false runs the engine
        // without its window.
        return modCalibrationIR::KalibrujSensorIR(forma, uzyjOkna, OpcjeKalibracji{kData});
    }
    QString Rekord() const { return SciezkaDanych(NazwaPlikuRekorduKalibracji(forma.numer)); }
    // Puts one fault on the board, replacing those set before. A -1 leaves a condition open: any
    // cell, any command, or a fault that never wears off. Giving command 19 limits it to the cell
    // writes, so the read-backs of that cell still get their answers.
    void Usterka_(RodzajUsterki rodzaj, int komorka, int rozkaz = -1, int ile = -1)
    {
        Usterka u;
        u.rodzaj = rodzaj;
        u.komorka = komorka;
        u.rozkaz = rozkaz;
        u.ileRozkazow = ile;
        plyta->usterki = {u};
    }
    // Counts the boxes of the repeat counter. It looks for the text inside the box, so other words
    // around it do not matter.
    int Liczniki() const
    {
        int n = 0;
        for (const QString& t : Teksty())
            n += t.contains(T("TxtMsg_p_072")) ? 1 : 0;
        return n;
    }

    test::OknoModuluIRTestowe forma{komunikaty};
};

} // namespace

// A run without faults, checked from four sides: the order of the frames, the cells of the board,
// the columns held in memory, and what the user was shown.
TEST_F(SilnikModulu, PelnyPrzebiegKomorkiWKolejnosciZnacznikDatyICisnienie)
{
    ASSERT_EQ(Kalibruj(), KoniecKalibracji::Pelna);
    // Command 20, the zero removal, comes first; then the active points, date, mark, pressure and
    // active curve, and last the factory points and curve. The argument false picks the active
    // cells, true the factory ones.
    QStringList oczekiwane{QStringLiteral("20")};
    oczekiwane << ZapisyPunktow(false) << QStringLiteral("19:1") << QStringLiteral("16:5") << QStringLiteral("18:62")
               << ZapisyKrzywej(false) << ZapisyPunktow(true) << ZapisyKrzywej(true);
    EXPECT_EQ(Zapisy(), oczekiwane);

    // Between the date and the curve: the mark read back, the live pressure
    // read, written into cell 62 and read back.
    const QList<QByteArray> r = Rozkazy();
    qsizetype d = -1;
    // Finds the last write of the date cell, so a repeated write would not shift the five frames
    // compared below. The third byte must be 0 because curve cells such as 769 (3 * 256 + 1) also
    // have 1 as their low address byte.
    for (qsizetype k = 0; k < r.size(); ++k)
        if (quint8(r[k][0]) == 19 && quint8(r[k][1]) == 1 && quint8(r[k][2]) == 0)
            d = k;
    // Without a date write d stays -1 and the comparison would start at the first frame of the
    // run, so the test stops here.
    ASSERT_GE(d, 0);
    // The pressure goes into cell 62 with 32768 added: 10014 + 32768 = 42782 = 167 * 256 + 30,
    // hence the bytes 30 and 167.
    EXPECT_EQ(r.mid(d + 1, 5), (QList<QByteArray>{test::Bajty({16, 5, 0, 0, 0xAA, 0, 0}), test::Bajty({17, 5, 0, 0, 0, 0, 0}),
                                                  test::Bajty({17, 24, 0, 2, 0, 0, 0}), test::Bajty({18, 62, 0, 0, 30, 167, 0}),
                                                  test::Bajty({17, 62, 0, 0, 0, 0, 0})}));
    // Day number 46369 is 181 * 256 + 33, stored low byte first.
    EXPECT_EQ(plyta->komorka(1), (sim::KomorkaEE{33, 181, 0, 0}));
    EXPECT_EQ(plyta->komorka(5)[0], 0xAA);
    // Command 18 carries just the two pressure bytes; the upper half of the cell must still read
    // 0x55, 0xAA.
    EXPECT_EQ(plyta->komorka(62), (sim::KomorkaEE{30, 167, 0x55, 0xAA}));
    EXPECT_EQ(stan.nastawy.gCisnienieAtm, 10014);
    // The stored pressure is in tenths, so 10014 is shown as 1001.4.
    EXPECT_EQ(forma.text25, QStringList{core::TekstLiczbyRegionalny(1001.4, 1)});

    const auto& s = stan;
    // Eleven points 10000 ppm apart, 0 to 100000, in cells 20 to 30 and again in the factory cells
    // 100 to 110.
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(plyta->komorka(19 + i), O24((i - 1) * 10000)) << i;
        EXPECT_EQ(plyta->komorka(99 + i), O24((i - 1) * 10000)) << i;
        EXPECT_EQ(s.gPunktyKal(kPoleGazFabryczny, i), (i - 1) * 10000) << i;
    }
    // After a full run the calculated, active and factory columns are the same curve, and cells
    // 768 to 1023 hold it row by row.
    for (int r2 = 0; r2 < 256; ++r2) {
        EXPECT_EQ(plyta->komorka(768 + r2), O24(s.gTabKal(kKolumnaObliczona, r2))) << r2;
        EXPECT_EQ(s.gTabKal(kKolumnaAktywna, r2), s.gTabKal(kKolumnaObliczona, r2)) << r2;
        EXPECT_EQ(s.gTabKal(kKolumnaFabryczna, r2), s.gTabKal(kKolumnaObliczona, r2)) << r2;
    }

    // Three boxes: the upload question, the factory copy question and the closing message.
    EXPECT_EQ(Teksty(), (QStringList{T("TxtMsg_p_055"), T("TxtMsg_p_056") + QStringLiteral("\n\n") + T("TxtMsg_p_057"),
                                     T("TxtMsg_p_058")}));
    // The number after @ is how many boxes had been shown by then: the chart is drawn before the
    // first question, and refreshed once more after the third box.
    EXPECT_EQ(forma.zapis.zdarzenia, (QStringList{QStringLiteral("refresh 2,4@0"), QStringLiteral("show 2,4@0"),
                                                  QStringLiteral("refresh @3")}));
    EXPECT_TRUE(forma.bledy.isEmpty());
    // The engine leaves the busy flag to its window.
    EXPECT_TRUE(core::stan.gZajety);
    EXPECT_EQ(okno.statusy.last(), T("TxtMDIG_043"));
    EXPECT_TRUE(okno.statusy.contains(QStringLiteral("Reading factory calibration gases #11")));
}

// The 286 lines are 15 of settings and point headings, 11 points, 4 of table heading and 256 table
// rows. A line added or dropped in the heading shifts every index used below.
TEST_F(SilnikModulu, RekordKalibracjiModuluWierszPoWierszu)
{
    ASSERT_EQ(Kalibruj(), KoniecKalibracji::Pelna);
    const QStringList linie = LiniePliku(Rekord());
    ASSERT_EQ(linie.size(), 286);
    EXPECT_EQ(linie.mid(0, 15),
              (QStringList{QStringLiteral("SENSOR SETTINGS"), QString(), QStringLiteral("Gas type:,CH4"),
                           QStringLiteral("Range:,10%"), QStringLiteral("DeltaPPM:, 400 "), QStringLiteral("Divider:, 100 "),
                           QStringLiteral("Rounder:, 1 "), QStringLiteral("Rounder1:, 5 "), QStringLiteral("DP:, 2 "),
                           QStringLiteral("CO2 correction:, 8 "), QStringLiteral("CH4 correction:, 0 "),
                           QStringLiteral("ZeroShift:, 100 "), QString(), QStringLiteral("CALIBRATION POINTS"),
                           QStringLiteral("#, Gas, , X1i, , X2i, ,K1i, ,Active")}));
    const int x1[] = {127155, 339567, 452641, 538192, 607551, 665643, 715199, 757940, 795044, 827364, 855543};
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(linie.at(14 + i), QStringLiteral("%1, %2, ppm,%3, uV,127155, uV,%4, uV, X")
                                        .arg(i)
                                        .arg((i - 1) * 10000)
                                        .arg(x1[i - 1])
                                        .arg(stan.gPunktyAproks(2, i)));
    // No approximation line: the table header is on line 28, the last row on 286.
    EXPECT_EQ(linie.mid(26, 4), (QStringList{QString(), QStringLiteral("Full Calibration Table"),
                                             QStringLiteral("Gas, Signal"), QStringLiteral("[ppm], [uV]")}));
    // Table rows are one DeltaPPM apart, so row 255 stands at 255 * 400 = 102000 ppm, beyond the
    // last point at 100000.
    for (int r = 0; r < 256; ++r)
        EXPECT_EQ(linie.at(30 + r), QStringLiteral("%1, %2").arg(r * 400).arg(stan.gTabKal(kKolumnaObliczona, r))) << r;
}

TEST_F(SilnikModulu, BezOknaIZablokowanymCisnieniem)
{
    // Locked pressure: Text25 shows "Lock".
    stan.nastawy.gCisnienieZablokowane = true;
    ASSERT_EQ(Kalibruj(), KoniecKalibracji::Pelna);
    EXPECT_EQ(forma.text25, QStringList{QStringLiteral("Lock")});
    // The lock changes what Text25 shows, not what is stored: cell 62 still gets the live value,
    // whose low byte is 30.
    EXPECT_EQ(plyta->komorka(62)[0], 30);

    // Without its window the engine neither checks the range text nor
    // writes Text25 nor puts rows back, and still records the window's texts.
    Przygotuj();
    forma.zakres = QStringLiteral("???");
    // Swapping the 1 % and 10 % rows makes the input unsorted. The engine sorts stan.gPunktyWej
    // with or without the window; only the copy back into the boxes needs the window.
    std::swap(stan.gPunktyWej(2), stan.gPunktyWej(11));
    EXPECT_EQ(Kalibruj(false), KoniecKalibracji::Pelna);
    EXPECT_TRUE(forma.text25.isEmpty());
    EXPECT_FALSE(forma.zapis.zdarzenia.contains(QStringLiteral("rows@1")));
    EXPECT_EQ(stan.gPunktyWej(2).Stezenie, QStringLiteral("1"));
    EXPECT_EQ(LiniePliku(Rekord()).at(3), QStringLiteral("Range:,???"));

    // With it, the sorted rows go back into the window's boxes.
    Przygotuj();
    forma.zakres = QStringLiteral("10%");
    std::swap(stan.gPunktyWej(2), stan.gPunktyWej(11));
    EXPECT_EQ(Kalibruj(), KoniecKalibracji::Pelna) << Teksty().join(QLatin1Char('|')).toStdString();
    // The rows go back after one box has been shown, and before any chart event.
    EXPECT_EQ(forma.zapis.zdarzenia.first(), QStringLiteral("rows@1"));
    EXPECT_EQ(forma.wiersze(2).Stezenie, QStringLiteral("1"));
}

// Each case stops the run before the first write, so the board must see no write command at all,
// not even the zero removal, and no record file may be left behind.
TEST_F(SilnikModulu, KonczySieBezZapisuDoPlyty)
{
    struct Przypadek {
        const char* nazwa;
        std::function<void()> przygotuj;
        KoniecKalibracji koniec;
        QString pierwszyKomunikat;
    };
    const QString aproksymacja = T("TxtMsg_p_060") + QStringLiteral("\n\n") + T("TxtMsg_p_061");
    const Przypadek przypadki[] = {
        {"curve without a point at zero gas", [this] { stan.gPunktyWej(1).Aktywny = false; },
         KoniecKalibracji::BladAproksymacji, aproksymacja},
        {"table value above 8388607", [this] { stan.gPunktyWej(11).X1 = QStringLiteral("8388000"); },
         KoniecKalibracji::BladAproksymacji, aproksymacja},
        {"record file cannot be created",
         [this] { ASSERT_TRUE(QDir(m_dane.path()).mkdir(NazwaPlikuRekorduKalibracji(forma.numer))); },
         KoniecKalibracji::BladPliku, T("TxtIRC_003") + QLatin1Char('\n') + SciezkaDanych(NazwaPlikuRekorduKalibracji(forma.numer))},
        {"factory points not read", [this] { Usterka_(RodzajUsterki::Cisza, 100); }, KoniecKalibracji::BladOdczytu,
         T("TxtIRC_004") + QStringLiteral(" 100")},
        {"upload question answered No", [this] { komunikaty.odpowiedzi = {Odpowiedz::Nie}; },
         KoniecKalibracji::Odrzucona, T("TxtMsg_p_055")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Przygotuj();
        // Removes the directory an earlier case may have left; in the other cases there is nothing
        // to remove and the result does not matter.
        QDir(m_dane.path()).rmdir(NazwaPlikuRekorduKalibracji(forma.numer));
        // The case's own change must follow Przygotuj, which would undo it.
        p.przygotuj();
        EXPECT_EQ(Kalibruj(), p.koniec);
        EXPECT_TRUE(Zapisy().isEmpty()) << Zapisy().join(QLatin1Char(' ')).toStdString();
        ASSERT_FALSE(Teksty().isEmpty());
        EXPECT_TRUE(Teksty().last().startsWith(p.pierwszyKomunikat)) << Teksty().last().toStdString();
        // Asks for a file rather than for existence, because in one case a directory has that
        // name.
        EXPECT_FALSE(QFileInfo(Rekord()).isFile());
    }
}

// The one-byte counter: 20 silent repetitions, the 21st to the 255th with
// their box, the 256th the engine's error exit.
TEST_F(SilnikModulu, PrzepelnienieLicznikaWyjsciemBledu)
{
    struct Przypadek {
        const char* nazwa;
        int komorka;
        const char* procedura;     // whose error exit shows its box
        KoniecKalibracji koniec;
        QString ostatni;           // the last box
    };
    const QString bladKalibracji = core::TekstBledu(QStringLiteral("KalibrujSensorIR"), modCalibrationIR::BladPrzepelnienia());
    const Przypadek przypadki[] = {
        {"point gas cell", 20, "KalibrujSensorIR", KoniecKalibracji::BladProgramu, bladKalibracji},
        {"date cell", 1, "KalibrujSensorIR", KoniecKalibracji::BladProgramu, bladKalibracji},
        {"active curve", 800, "OdeslijTabeleKalibracyjna", KoniecKalibracji::BladAktywnej,
         T("TxtMsg_p_059") + QStringLiteral("\n\n") + T("TxtIRC_002") + QStringLiteral(" 800")
             + TekstPoUsunieciuZera(true, true, false)},
        {"factory curve", 600, "KalibrujSensorIR", KoniecKalibracji::BladProgramu, bladKalibracji},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Przygotuj();
        Usterka_(RodzajUsterki::ZleEcho, p.komorka, 19);
        komunikaty.odpowiedzi = {Odpowiedz::Tak};
        if (p.komorka == 600)
            komunikaty.odpowiedzi.append(Odpowiedz::Tak); // the factory question
        // One No for each box from the 21st to the 255th repetition, 235 in all; each keeps the
        // write repeating until the counter overflows.
        for (int n = 21; n <= 255; ++n)
            komunikaty.odpowiedzi.append(Odpowiedz::Nie);

        EXPECT_EQ(Kalibruj(), p.koniec);
        // 20 silent repetitions, 235 with a box and the one that overflows make 256 writes of the
        // same cell.
        EXPECT_EQ(Zapisy().count(QStringLiteral("19:%1").arg(p.komorka)), 256);
        EXPECT_EQ(Liczniki(), 235);
        EXPECT_EQ(forma.bledy, QStringList{QLatin1String(p.procedura)});
        EXPECT_EQ(Teksty().last(), p.ostatni);
        EXPECT_EQ(Zapisy().last(), QStringLiteral("19:%1").arg(p.komorka));
        // The error exit of the run ends it without a chart refresh.
        EXPECT_FALSE(forma.zapis.zdarzenia.contains(QStringLiteral("refresh @%1").arg(Teksty().size())));
        EXPECT_EQ(okno.statusy.last(), T("TxtMDIG_043"));
    }
    // After the curve's own exit the record holds the rows confirmed.
    Przygotuj();
    Usterka_(RodzajUsterki::ZleEcho, 800, 19);
    komunikaty.odpowiedzi = {Odpowiedz::Tak};
    for (int n = 21; n <= 255; ++n)
        komunikaty.odpowiedzi.append(Odpowiedz::Nie);
    Kalibruj();
    // Cell 800 is row 32 of the curve (800 - 768), so rows 0 to 31 were confirmed and follow the
    // 30 heading lines.
    EXPECT_EQ(LiniePliku(Rekord()).size(), 30 + 32);
}

// A failure after the zero removal says the board's zero is gone and which
// of the points, the date and the curve reached the board.
TEST_F(SilnikModulu, BladPoUsunieciuZeraMowiCoPlytaTrzyma)
{
    struct Przypadek {
        const char* nazwa;
        int komorka;
        bool punkty, data;
    };
    // The cells follow the order of the upload: cell 20 is the first point, so nothing has been
    // written yet; at cell 1 the points are in; at cell 900 the date is in as well.
    for (const Przypadek& p : {Przypadek{"points", 20, false, false}, Przypadek{"date", 1, true, false},
                               Przypadek{"curve", 900, true, true}}) {
        SCOPED_TRACE(p.nazwa);
        Przygotuj();
        Usterka_(RodzajUsterki::Cisza, p.komorka, 19);
        // One answer is enough, since a failed active upload never reaches the factory question.
        komunikaty.odpowiedzi = {Odpowiedz::Tak};
        ASSERT_EQ(Kalibruj(), KoniecKalibracji::BladAktywnej) << Teksty().join(QLatin1Char('|')).toStdString();
        const QString ostatni = Teksty().last();
        EXPECT_TRUE(ostatni.startsWith(T("TxtMsg_p_059"))) << ostatni.toStdString();
        EXPECT_TRUE(ostatni.endsWith(TekstPoUsunieciuZera(p.punkty, p.data, false))) << ostatni.toStdString();
        EXPECT_EQ(ostatni.contains(T("TxtIRC_009")), p.punkty) << ostatni.toStdString();
    }
}

// Failures in each stage after the upload question. They decide the result, the heading of the
// last box, and whether the chart is refreshed at the end, which here happens only when the
// factory copy fails.
TEST_F(SilnikModulu, NiepowodzeniaKoncza)
{
    struct Przypadek {
        const char* nazwa;
        RodzajUsterki rodzaj;
        int komorka;
        int rozkaz;
        QList<Odpowiedz> odpowiedzi;
        KoniecKalibracji koniec;
        bool odswiezenieNaKoncu;
    };
    const Przypadek przypadki[] = {
        {"point X1 stopped at the counter box", RodzajUsterki::ZleEcho, 45, 19, {}, KoniecKalibracji::BladAktywnej, false},
        {"date mark not taken", RodzajUsterki::ZapisNieprzyjety, 5, -1, {}, KoniecKalibracji::BladAktywnej, false},
        {"pressure cell not taken", RodzajUsterki::ZapisNieprzyjety, 62, -1, {}, KoniecKalibracji::BladAktywnej, false},
        {"link lost in the active curve", RodzajUsterki::Cisza, 900, -1, {}, KoniecKalibracji::BladAktywnej, false},
        {"factory point not confirmed", RodzajUsterki::ZleEcho, 125, 19, {}, KoniecKalibracji::BladFabrycznej, true},
        {"link lost in the factory curve", RodzajUsterki::Cisza, 700, -1, {}, KoniecKalibracji::BladFabrycznej, true},
        {"factory copy declined", RodzajUsterki::Cisza, 700, -1, {Odpowiedz::Tak, Odpowiedz::Nie},
         KoniecKalibracji::Aktywna, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Przygotuj();
        Usterka_(p.rodzaj, p.komorka, p.rozkaz);
        // The mark is in the profile already: a write not taken must show.
        plyta->ustawKomorke(5, sim::KomorkaEE{0, 0xFF, 0xFF, 0xFF});
        komunikaty.odpowiedzi = p.odpowiedzi;
        EXPECT_EQ(Kalibruj(), p.koniec) << Zapisy().join(QLatin1Char(' ')).right(200).toStdString() << Teksty().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(forma.bledy.isEmpty());
        if (p.koniec != KoniecKalibracji::Aktywna) {
            const QString naglowek = p.koniec == KoniecKalibracji::BladAktywnej
                                         ? T("TxtMsg_p_059")
                                         : T("TxtMsg_p_060") + QStringLiteral("\n\n") + T("TxtMsg_p_061");
            EXPECT_TRUE(Teksty().last().startsWith(naglowek + QStringLiteral("\n\n") + T("TxtIRC_002")
                                                   + QStringLiteral(" %1").arg(p.komorka)))
                << Teksty().last().toStdString();
            // Nothing is written after the cell that failed.
            const QStringList z = Zapisy();
            // Only the cell is compared, as the command before the colon differs: 16 for the mark,
            // 18 for the pressure, 19 for points and curves.
            EXPECT_TRUE(z.last().endsWith(QStringLiteral(":%1").arg(p.komorka))) << z.last().toStdString();
        } else {
            EXPECT_FALSE(Zapisy().contains(QStringLiteral("19:100")));
        }
        EXPECT_FALSE(Teksty().contains(T("TxtMsg_p_058")));
        // The closing refresh names no columns, so "refresh @" does not match the opening "refresh
        // 2,4@0".
        EXPECT_EQ(forma.zapis.zdarzenia.last().startsWith(QStringLiteral("refresh @")), p.odswiezenieNaKoncu);
    }
}

// Calls the two steps directly, outside a calibration, as commands of their own with their own
// results.
TEST_F(SilnikModulu, OsobneRozkazyOkna)
{
    // The date command: cell 1 of 13 December 2026 and the mark, both confirmed.
    const WynikWysylki data = modCalibrationIR::OdeslijDateKalibracji(kData);
    EXPECT_TRUE(data.ok());
    EXPECT_EQ(data.zweryfikowane, 2);
    EXPECT_EQ(plyta->komorka(1), (sim::KomorkaEE{33, 181, 0, 0}));
    EXPECT_EQ(plyta->komorka(5)[0], 0xAA);

    // The pressure read against a silent board stores and writes nothing.
    struct Przypadek {
        int cisnienie;
        bool cichy;
        StanWysylki stan;
        std::optional<int> komorka;
    };
    // In the last case every read (command 17) is silent, whatever the cell, and the failure is
    // still reported against cell 62.
    for (const Przypadek p : {Przypadek{10014, false, StanWysylki::Zweryfikowana, std::nullopt},
                              Przypadek{9500, false, StanWysylki::Zweryfikowana, std::nullopt},
                              Przypadek{9500, true, StanWysylki::BrakOdpowiedzi, 62}}) {
        SCOPED_TRACE(p.cisnienie);
        Przygotuj();
        // A value no case uses, so a pressure left unstored can be told from one that was stored.
        stan.nastawy.gCisnienieAtm = 1;
        plyta->ustawCisnienieAtm(p.cisnienie);
        if (p.cichy)
            Usterka_(RodzajUsterki::Cisza, -1, 17);
        const sim::KomorkaEE przed = plyta->komorka(62);
        const WynikWysylki w = modCalibrationIR::CzytajCisnienieAtm(&forma);
        EXPECT_EQ(w.stan, p.stan);
        EXPECT_EQ(w.komorka, p.komorka);
        if (p.cichy) {
            EXPECT_EQ(stan.nastawy.gCisnienieAtm, 1);
            EXPECT_EQ(plyta->komorka(62), przed);
            EXPECT_TRUE(forma.text25.isEmpty());
            // The case before may have left 9500 in cell 62 already, and then an unchanged cell
            // would not prove that nothing was written; the history does.
            EXPECT_FALSE(Zapisy().contains(QStringLiteral("18:62")));
        } else {
            EXPECT_EQ(stan.nastawy.gCisnienieAtm, p.cisnienie);
            // For 9500 the cell holds 42268, the bytes 28 and 165.
            EXPECT_EQ(plyta->komorka(62)[0] | (plyta->komorka(62)[1] << 8), p.cisnienie + 32768);
            EXPECT_EQ(forma.text25, QStringList{core::TekstLiczbyRegionalny(p.cisnienie / 10.0, 1)});
        }
    }
}

// The newer board of the simulator's configuration carries its live pressure.
TEST_F(SilnikModulu, ProfilNowszejPlytyMaCisnienieNaZywo)
{
    struct Przypadek {
        const char* json;
        int cisnienie;
    };
    const Przypadek przypadki[] = {
        {R"({ "modules": [ { "address": 3, "profile": "newerIR" } ] })", 10014},
        {R"({ "modules": [ { "address": 3, "profile": "newerIR",
              "ram": [ { "area": 2, "address": 24, "bytes": [148, 167] } ] } ] })", 10132},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.cisnienie);
        sim::Analizator konfiguracja;
        QString blad;
        ASSERT_TRUE(sim::KonfiguracjaZJson(QByteArray(p.json), QString(), konfiguracja, &blad)) << blad.toStdString();
        ASSERT_NE(konfiguracja.modul(3), nullptr);
        EXPECT_EQ(konfiguracja.modul(3)->cisnienieAtm(), p.cisnienie);
        analizator.usunModul(3);
        // plyta has to point at the newly inserted board before Przygotuj uses it, since the one
        // it pointed to was just removed.
        plyta = analizator.wstawModul(3, *konfiguracja.modul(3));
        Przygotuj();
        // Without a window the pressure is still stored and written to cell 62; there is just no
        // Text25 to fill.
        const WynikWysylki w = modCalibrationIR::CzytajCisnienieAtm(nullptr);
        EXPECT_TRUE(w.ok());
        EXPECT_EQ(stan.nastawy.gCisnienieAtm, p.cisnienie);
        EXPECT_EQ(plyta->komorka(62)[0] | (plyta->komorka(62)[1] << 8), p.cisnienie + 32768);
    }
}
