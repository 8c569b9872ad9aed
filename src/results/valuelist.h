#pragma once
// The live value list: which quantities the results window offers, under
// which names, units and decimals codes. Built once per opening from result
// page 0, the module table and one settings cell per gas-board channel.

#include "ircal/irsettings.h"
#include "link/state.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

namespace vx::results {

inline constexpr int kMaksKanalow = 58;
inline constexpr int kLambda = 53;

struct KanalModulu {
    int adres = 0;  // slot in gModuly (1..16)
    int kanal = 0;
    QString nazwa;
    int dp = 0;     // decimals code (KodDP)
};

struct WierszWielkosci {
    bool oferowana = false;
    int dp = 0;
    QString nazwa; // display name
};

using ModulyAnalizatora = std::array<std::array<quint8, 2>, link::kLiczbaAdresow>;

// Reads a channel cell of the module at the given slot. nullopt: no reply
// (the bytes then count as 255, as the transport leaves them).
class CzytnikKanalow {
public:
    virtual ~CzytnikKanalow() = default;
    virtual std::optional<ircal::BajtyKomorki> CzytajKomorke(int slot, int komorka) = 0;
};

// Over the link: the forced address set to the slot only around each read.
class CzytnikKanalowLacza : public CzytnikKanalow {
public:
    std::optional<ircal::BajtyKomorki> CzytajKomorke(int slot, int komorka) override;
};

// The multi-sensor board's fixed channel layout.
QString RodzajCzujnika(int kanal);
int DzielnikiPlytkiMulti(int kanal);

// Unit code (KodJednostki) of quantity q shown with decimals code `dp`.
int WyznaczJednostke(int q, int dp, bool ppmr);

class ListaWielkosci {
public:
    // Reads the ppmr option and page 0 (with the transport's messages), then
    // builds the tables from gModuly and the boards' channel cells.
    void UstalListeWielkosci(CzytnikKanalow& czytnik);
    // The build itself from what was read (page 0 may be empty).
    void Zbuduj(const QByteArray& strona0, const ModulyAnalizatora& moduly, bool ppmr, CzytnikKanalow& czytnik);

    void OpiszKanalIR(int slot, CzytnikKanalow& czytnik);
    void OpiszKanalyElch(int slot, CzytnikKanalow& czytnik);
    void OpiszKanalyMulti(int slot, CzytnikKanalow& czytnik);

    int DzielnikWgNazwy(const QString& nazwa) const;
    QString NazwaToxWgKanalu(const QString& nazwa) const;
    void DodajWariantyJednostek(int q);

    // "name [unit]" of an offered quantity with its current decimals code.
    QString TekstPozycji(int q) const;
    int WyznaczJednostke(int q, int dp) const { return results::WyznaczJednostke(q, dp, m_ppmr); }

    const std::vector<KanalModulu>& KanalyModulow() const { return m_kanaly; }
    int LiczbaKanalow() const { return int(m_kanaly.size()); }
    const std::array<WierszWielkosci, 58>& TabelaWielkosci() const { return m_tabela; }
    // Decimals codes of quantities 0..9 follow page 2 on every refresh.
    void UstawDP(int q, int dp);
    bool Oferowana(int q) const { return q >= 0 && q < 58 && m_tabela[std::size_t(q)].oferowana; }
    int DP(int q) const { return (q >= 0 && q < 58) ? m_tabela[std::size_t(q)].dp : 0; }

private:
    bool DodajKanal(int slot, int kanal, const QString& nazwa, int dp);
    void Oferuj(int q, int dp, const QString& nazwa);

    std::vector<KanalModulu> m_kanaly;
    std::array<WierszWielkosci, 58> m_tabela{};
    ModulyAnalizatora m_moduly{};
    bool m_ppmr = false;
};

} // namespace vx::results
