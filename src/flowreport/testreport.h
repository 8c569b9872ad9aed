#pragma once
// Generator of test report files: consecutive records 10 s apart from one
// analyzer, fixed header values and measured values scattered at random
// around fixed nominal values.

#include "reports/reportrecord.h"

#include <QDate>
#include <QString>

#include <random>

namespace vx::flowreport {

// Uniform numbers in [0, 1). Always started from the same seed, so every run
// writes the same file.
class Losowanie {
public:
    explicit Losowanie(quint32 ziarno = 5489u) : m_generator(ziarno) {}
    double Nastepna() { return static_cast<double>(m_generator()) / 4294967296.0; }

private:
    std::mt19937 m_generator;
};

// Stored raw value of a generated slot: 0 (no value) for the nominal value
// -1, otherwise nominal x factor x scale rounded half to even, + 32768, the
// factor drawn from [0.7, 1.3).
qint32 LosowaWartosc(double nominalna, double skala, Losowanie& los);

// One record: the time stamp is the given date and time plus
// nrRekordu x interwal seconds, carried over as the calendar does.
reports::RekordRaportu ZbudujRekordTestowy(const QString& serial, int nrProtokolu, qint64 nrRekordu, int interwal,
                                           int dzien, int miesiac, int rok, int godzina, int minuta, int sekunda,
                                           Losowanie& los);

struct ParametryRaportuTestowego {
    QString serial = QStringLiteral("34412501");
    int nrProtokolu = 1;
    int interwal = 10;
    QDate dataStartu = QDate(2007, 5, 11);
    int godzina = 7;
    int minuta = 14;
    int sekunda = 11;
    qint64 liczbaRekordow = 100; // records 1..N are written
};

// Writes records 1..N to the file, replacing any file of that name as a
// whole (written aside and renamed, so a failure leaves the old file).
// False, with a message in *blad, when the file cannot be written.
bool ZapiszRaportTestowy(const QString& sciezka, const ParametryRaportuTestowego& parametry, Losowanie& los,
                         QString* blad = nullptr);

inline const QString kNazwaRaportuTestowego = QStringLiteral("losowy.rp");

// "losowy.rp" in the given folder: 100 records from 2007-05-11 07:14:21.
bool GenerujLosowyRaport(const QString& katalog, QString* blad = nullptr);

} // namespace vx::flowreport
