// The trace lines as the transport feeds them: markers, hexadecimal bytes,
// the empty line after a pause and the 500-line cap.

#include "lacze_fixture.h"
#include "link/trace.h"

#include <gtest/gtest.h>

using namespace vx;
using link::PierwszeLinie;
using link::SledzenieTransmisji;
using Reakcja = link::PortTestowy::Reakcja;
using test::Bajty;

namespace {
constexpr int B = link::kBrakParametru;
}

TEST(PierwszeLinieSledzenia, TnieZaWlasciwymZnakiemNowejLinii)
{
    struct Przypadek {
        QString tekst;
        int n;
        QString wynik;
    };
    const Przypadek przypadki[] = {
        {QStringLiteral("a\nb\nc\n"), 2, QStringLiteral("a\n")},
        {QStringLiteral("a\nb\nc\n"), 3, QStringLiteral("a\nb\n")},
        {QStringLiteral("a\nb\nc\n"), 4, QStringLiteral("a\nb\nc\n")},
        {QStringLiteral("a\nb\nc"), 9, QStringLiteral("a\nb\nc")},
        {QString(), 2, QString()},
        // The first character is not searched: a leading line feed is kept
        // with the line after it.
        {QStringLiteral("\nx\ny\n"), 2, QStringLiteral("\nx\n")},
        {QStringLiteral("\r\nTX\r\nRX\r\n"), 3, QStringLiteral("\r\nTX\r\n")},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(PierwszeLinie(p.tekst, p.n), p.wynik) << p.tekst.toStdString() << " / " << p.n;
}

class SledzenieWymiany : public test::TestLacza {
protected:
    void SetUp() override
    {
        test::TestLacza::SetUp();
        lacze->ustawOdbiorceSledzenia(&s);
        link::stan.gSledzenie = true;
    }

    SledzenieTransmisji s;
};

TEST_F(SledzenieWymiany, PierwszaWymianaIDalszeZmieniajaZnacznik)
{
    port.dodaj(Reakcja::Od(Bajty({9, 0, 0xA1, 0x12, 0, 0, 0})));
    port.dodaj(Reakcja::Od(Bajty({9, 0, 0xA1, 0x12, 0, 0, 0})));
    port.dodaj(Reakcja::Od(Bajty({9, 0, 0xA1, 0x12, 0, 0, 0})));

    ASSERT_TRUE(link::WyslijRozkaz(0, 9, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(s.tekst(), QStringLiteral("*TX(7)   9 0 0 0 0 0 0 \r\n"));
    ASSERT_EQ(link::OdbierzOdpowiedz(7).size(), 7);
    EXPECT_EQ(s.tekst(), QStringLiteral("*RX(7)   9 0 A1 12 0 0 0 \r\n"
                                        "*TX(7)   9 0 0 0 0 0 0 \r\n"));

    for (const char* znacznik : {"", "*"}) {
        ASSERT_TRUE(link::WyslijRozkaz(0, 9, 0, 0, 0, 0, 0, 0));
        ASSERT_EQ(link::OdbierzOdpowiedz(7).size(), 7);
        const QString z = QString::fromLatin1(znacznik);
        EXPECT_TRUE(s.tekst().startsWith(z + QStringLiteral("RX(7)   9 0 A1 12 0 0 0 \r\n") + z +
                                         QStringLiteral("TX(7)   9 0 0 0 0 0 0 \r\n")))
            << s.tekst().toStdString();
    }
    EXPECT_EQ(s.tekst().count(QLatin1Char('\n')), 6);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

TEST_F(SledzenieWymiany, RozkazDoModuluINadmiarowaOdpowiedz)
{
    // Ten bytes waiting for a 9-byte reply: the count says 10, nine are listed.
    port.dodaj(Reakcja::Od(Bajty({0x0A, 3, 0x11, 0xFF, 0x10, 1, 0, 0, 0, 0x77})));
    ASSERT_TRUE(link::WyslijRozkaz(3, 17, 1, 0, 0, 0, 0, 0));
    link::OdbierzOdpowiedz(9);

    const QStringList linie = s.tekst().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linie.size(), 2);
    EXPECT_EQ(linie[1], QStringLiteral("*TX(9)   A 3 11 1 0 0 0 0 0 "));
    EXPECT_EQ(linie[0], QStringLiteral("*RX(10)   A 3 11 FF 10 1 0 0 0 "));
    ASSERT_EQ(komunikaty.komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.komunikaty[0].tekst, QStringLiteral("COM Error - InBufferCount"));
}

TEST_F(SledzenieWymiany, PonowienieIBrakOdpowiedziBezLinii)
{
    core::stan.gZajety = true; // a busy line gets one resend
    port.dodaj(Reakcja::Cisza());
    port.dodaj(Reakcja::Cisza());
    ASSERT_TRUE(link::WyslijRozkaz(0, 9, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(link::OdbierzOdpowiedz(7).isEmpty());

    EXPECT_EQ(port.zapisy.size(), 2); // the frame and its resend
    EXPECT_EQ(s.tekst(), QStringLiteral("*TX(7)   9 0 0 0 0 0 0 \r\n"));
}

TEST_F(SledzenieWymiany, BezSledzeniaNicNieDochodzi)
{
    link::stan.gSledzenie = false;
    port.dodaj(Reakcja::Od(Bajty({9, 0, 0, 0, 0, 0, 0})));
    ASSERT_TRUE(link::WyslijRozkaz(0, 9, 0, 0, 0, 0, 0, 0));
    link::OdbierzOdpowiedz(7);
    EXPECT_TRUE(s.tekst().isEmpty());
    EXPECT_TRUE(s.gZnacznikTX.isEmpty());
}

TEST(SledzenieTransmisji, PustaLiniaPoPrzerwie)
{
    struct Przypadek {
        int tiki;
        bool pustaLinia;
    };
    const Przypadek przypadki[] = {{0, false}, {1, false}, {2, true}, {1000, true}};
    for (const auto& p : przypadki) {
        SledzenieTransmisji s;
        for (int i = 0; i < p.tiki; ++i)
            s.TikBezczynnosci();
        s.nadano(Bajty({9, 0, 0, 0}));
        EXPECT_EQ(s.tekst().startsWith(QStringLiteral("\r\n*TX(4)")), p.pustaLinia) << p.tiki;
        EXPECT_TRUE(s.tekst().endsWith(QStringLiteral("*TX(4)   9 0 0 0 \r\n"))) << p.tiki;
    }

    // Ticks stop at 1000; a reply clears them, so the next send after it
    // comes without an empty line, while two sends in a row after a pause
    // both get one.
    SledzenieTransmisji s;
    for (int i = 0; i < 1500; ++i)
        s.TikBezczynnosci();
    EXPECT_EQ(s.gTikiBezczynnosci, 1000);
    s.nadano(Bajty({1}));
    s.nadano(Bajty({2}));
    EXPECT_EQ(s.tekst(), QStringLiteral("\r\nTX(1)   2 \r\n\r\n*TX(1)   1 \r\n"));
    s.odebrano(1, Bajty({3}));
    EXPECT_EQ(s.gTikiBezczynnosci, 0);
    s.nadano(Bajty({4}));
    EXPECT_TRUE(s.tekst().startsWith(QStringLiteral("*TX(1)   4 \r\nRX(1)   3 \r\n"))) << s.tekst().toStdString();
}

TEST(SledzenieTransmisji, PiecsetLiniiNajnowszeNaGorze)
{
    SledzenieTransmisji s;
    int powiadomienia = 0;
    s.ustawPowiadomienie([&] { ++powiadomienia; });
    for (int i = 1; i <= 501; ++i)
        s.nadano(Bajty({i / 256, i % 256}));
    EXPECT_EQ(powiadomienia, 501);

    const QStringList linie = s.tekst().split(QStringLiteral("\r\n"));
    ASSERT_EQ(linie.size(), 501); // 500 lines and the empty rest after the last break
    EXPECT_TRUE(linie.last().isEmpty());
    EXPECT_EQ(linie.first(), QStringLiteral("*TX(2)   1 F5 ")); // line 501
    EXPECT_EQ(linie[499], QStringLiteral("TX(2)   0 2 "));     // line 2; line 1 is gone

    // A burst after a pause: its empty line counts as one of the 500.
    for (int i = 0; i < 5; ++i)
        s.TikBezczynnosci();
    s.nadano(Bajty({7}));
    EXPECT_EQ(s.tekst().count(QLatin1Char('\n')), 501);
    EXPECT_TRUE(s.tekst().startsWith(QStringLiteral("\r\nTX(1)   7 \r\n*TX(2)   1 F5 \r\n")));
    s.nadano(Bajty({8}));
    EXPECT_EQ(s.tekst().count(QLatin1Char('\n')), 501);
}
