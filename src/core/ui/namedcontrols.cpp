/*
 * Finds windows and controls by their Qt object names, reads or writes their texts, and creates
 * controls already named. Callers depend on names rather than classes, so renaming a control
 * breaks the lookups that use its old name without any error at build time.
 */
#include "core/ui/namedcontrols.h"

#include "core/state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWidget>

namespace vx::core {

QWidget* OknoONazwie(const QString& nazwa)
{
    // Unnamed widgets have an empty object name, so an empty search would match the first unnamed
    // window.
    if (nazwa.isEmpty())
        return nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        const bool okno = w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr;
        if (okno && w->objectName() == nazwa)
            return w;
    }
    return nullptr;
}

std::optional<QString> TekstKontrolki(const QObject* okno, const QString& nazwa)
{
    if (!okno)
        return std::nullopt;
    // The search covers children at any depth and takes the match findChild returns; a missing
    // control gives null, every cast below then fails and the result is nullopt.
    const QObject* k = okno->findChild<QObject*>(nazwa);
    if (auto* pole = qobject_cast<const QLineEdit*>(k))
        return pole->text();
    if (auto* etykieta = qobject_cast<const QLabel*>(k))
        return etykieta->text();
    // Also covers check boxes and radio buttons, which derive from QAbstractButton.
    if (auto* przycisk = qobject_cast<const QAbstractButton*>(k))
        return przycisk->text();
    if (auto* ramka = qobject_cast<const QGroupBox*>(k))
        return ramka->title();
    return std::nullopt;
}

bool UstawTekstKontrolki(QObject* okno, const QString& nazwa, const QString& tekst)
{
    if (!okno)
        return false;
    QObject* k = okno->findChild<QObject*>(nazwa);
    if (auto* pole = qobject_cast<QLineEdit*>(k))
        pole->setText(tekst);
    else if (auto* etykieta = qobject_cast<QLabel*>(k))
        etykieta->setText(tekst);
    else if (auto* przycisk = qobject_cast<QAbstractButton*>(k))
        przycisk->setText(tekst);
    else if (auto* ramka = qobject_cast<QGroupBox*>(k))
        ramka->setTitle(tekst);
    else
        return false;
    return true;
}

QString NazwaElementu(const char* nazwa, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(nazwa)).arg(i);
}

QLineEdit* NazwanePole(const QString& nazwa, QWidget* rodzic, int znaki, bool tylkoOdczyt)
{
    auto* p = new QLineEdit(rodzic);
    p->setObjectName(nazwa);
    p->setReadOnly(tylkoOdczyt);
    // For 8 characters and a digit 7 pixels wide this gives 8 * 7 + 12 = 68 pixels.
    p->setMinimumWidth(p->fontMetrics().horizontalAdvance(QLatin1Char('0')) * znaki + 12);
    return p;
}

QLabel* NazwanaEtykieta(const QString& nazwa, QWidget* rodzic, const QString& tekst)
{
    auto* l = new QLabel(tekst, rodzic);
    if (!nazwa.isEmpty())
        l->setObjectName(nazwa);
    return l;
}

QGroupBox* NazwanaGrupa(const QString& nazwa, QWidget* rodzic, const QString& tytul)
{
    auto* g = new QGroupBox(tytul, rodzic);
    g->setObjectName(nazwa);
    return g;
}

QPushButton* NazwanyPrzycisk(const QString& nazwa, QWidget* rodzic, const QString& tekst)
{
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(nazwa);
    return b;
}

INIfiles PolozenieOkna(const QString& nazwaOkna, const QString& klucz)
{
    INIfiles ini;
    ini.Path = PlikUstawien();
    ini.Section = QStringLiteral("StartUpPosition");
    // For a window named frmPassword and the suffix Left the key is frmPasswordLeft.
    ini.Key = nazwaOkna + klucz;
    ini.Default = QStringLiteral("0");
    return ini;
}

} // namespace vx::core
