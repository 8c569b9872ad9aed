/*
 * Stands in for the user during an import: Zapytaj logs its arguments, runs the optional hook,
 * then takes the next scripted answer and writes it into the shared flowreport::stan, where the
 * importer looks for it.
 */
#pragma once
// The import's cross-section question answered from a script; every showing
// is recorded.

#include "flowreport/emissionimport.h"
#include "flowreport/state.h"

#include <QList>
#include <QString>

#include <functional>

namespace vx::test {

class PytanieSkryptowe : public flowreport::PytanieOPrzekroj {
public:
    struct Pokazanie {
        QString komunikat;
        QString przekroj;
        bool pytajOSerial;
    };
    struct Odp {
        float przekroj = 0.5f;
        QString serial;
        bool anuluj = false;
        bool zamknij = false; // closed without a button
    };
    QList<Pokazanie> pokazania;
    QList<Odp> odpowiedzi;
    std::function<void()> przyPokazaniu;

    void Zapytaj(const QString& komunikat, const QString& przekroj, bool pytajOSerial) override
    {
        pokazania.append({komunikat, przekroj, pytajOSerial});
        if (przyPokazaniu)
            przyPokazaniu();
        // An exhausted script answers with the defaults: 0.5 and no serial.
        const Odp o = odpowiedzi.isEmpty() ? Odp{} : odpowiedzi.takeFirst();
        if (o.anuluj) {
            flowreport::stan.gPrzerwanoImport = true;
        } else if (!o.zamknij) {
            // Closing without a button leaves both this state and the cancel flag untouched, which
            // is how the importer can tell it from an answer.
            flowreport::stan.gBiezacyPrzekroj = o.przekroj;
            flowreport::stan.gPodanySerial = o.serial;
        }
    }
};

} // namespace vx::test
