/*
 * Turns message and input requests into Qt dialogs and picks the window they stand over.
 * OknaKomunikatow::pokaz maps icon and buttons to Qt, runs the box and maps the pressed button
 * back. PokazPrzedOknem records a window it has shown but that is not active yet, and
 * RodzicKomunikatu reads that record, so a message raised in between can get this window as its
 * parent. The record is one shared object, holding one window at a time.
 */
#include "core/ui/messageboxes.h"

#include "core/ui/fitting.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>

namespace vx::core {

namespace {
QMessageBox::StandardButtons Przyciski_(Przyciski p)
{
    switch (p) {
    case Przyciski::OK:
        return QMessageBox::Ok;
    case Przyciski::OKAnuluj:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Przyciski::PrzerwijPonowIgnoruj:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Przyciski::TakNieAnuluj:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Przyciski::TakNie:
        return QMessageBox::Yes | QMessageBox::No;
    case Przyciski::PonowAnuluj:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon Ikona_(Ikona i)
{
    switch (i) {
    case Ikona::Brak:
        return QMessageBox::NoIcon;
    case Ikona::Krytyczna:
        return QMessageBox::Critical;
    case Ikona::Pytanie:
        return QMessageBox::Question;
    case Ikona::Wykrzyknik:
        return QMessageBox::Warning;
    case Ikona::Informacja:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The button set matters only when the result is none of the listed buttons; the answer then comes
// from PierwszyPrzycisk.
Odpowiedz Odpowiedz_(int przycisk, Przyciski p)
{
    switch (przycisk) {
    case QMessageBox::Ok:
        return Odpowiedz::OK;
    case QMessageBox::Cancel:
        return Odpowiedz::Anuluj;
    case QMessageBox::Abort:
        return Odpowiedz::Przerwij;
    case QMessageBox::Retry:
        return Odpowiedz::Ponow;
    case QMessageBox::Ignore:
        return Odpowiedz::Ignoruj;
    case QMessageBox::Yes:
        return Odpowiedz::Tak;
    case QMessageBox::No:
        return Odpowiedz::Nie;
    default:
        return PierwszyPrzycisk(p);
    }
}

// A box sizes itself by its text and buttons alone; a spacer as wide as
// the title needs keeps the title whole.
void SzerokiNaTytul(QMessageBox& box)
{
    // The spacer goes into a new row below the last one and spans all columns; with no height of
    // its own it forces only the width.
    if (auto* siatka = qobject_cast<QGridLayout*>(box.layout()))
        siatka->addItem(new QSpacerItem(SzerokoscTytulu(&box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                        siatka->rowCount(), 0, 1, siatka->columnCount());
}
} // namespace

std::unique_ptr<QMessageBox> OknoKomunikatu(const Komunikat& k, QWidget* rodzic)
{
    auto box = std::make_unique<QMessageBox>(Ikona_(k.ikona), k.tytul.isEmpty() ? QApplication::applicationName() : k.tytul,
                                             k.tekst, Przyciski_(k.przyciski), rodzic);
    SzerokiNaTytul(*box);
    return box;
}

namespace {

// The window shown in front of its owner that the window manager has not
// activated yet; forgotten when it is activated or hidden.
class OknoPrzedAktywacja : public QObject {
public:
    void ustaw(QWidget* okno)
    {
        // The filter leaves the previous window first, so at most one window is watched.
        if (m_okno)
            m_okno->removeEventFilter(this);
        m_okno = okno;
        if (m_okno)
            m_okno->installEventFilter(this);
    }
    QWidget* okno() const { return m_okno; }

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override
    {
        // Hiding counts too: a window closed before it was ever activated must not stay recorded
        // as waiting.
        if (obiekt == m_okno && (zdarzenie->type() == QEvent::WindowActivate || zdarzenie->type() == QEvent::Hide))
            ustaw(nullptr);
        return QObject::eventFilter(obiekt, zdarzenie);
    }

private:
    // Becomes null by itself when the window is deleted.
    QPointer<QWidget> m_okno;
};

OknoPrzedAktywacja& Oczekujace()
{
    static OknoPrzedAktywacja oczekujace;
    return oczekujace;
}

} // namespace

void PokazPrzedOknem(QWidget* okno, QWidget* wlasciciel)
{
    if (!okno)
        return;
    QWidget* nad = wlasciciel ? wlasciciel->window() : nullptr;
    // A window cannot be its own parent, as would happen when the given owner lies inside `okno`
    // itself.
    if (nad == okno)
        nad = nullptr;
    if (nad && (okno->parentWidget() != nad || okno->windowType() != Qt::Dialog)) {
        // setParent moves the window to (0, 0) and hides it, so the position is saved and
        // restored, and show() has to come after.
        const QPoint p = okno->pos();
        okno->setParent(nad, (okno->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        okno->move(p);
    }
    okno->show();
    UmiescNaEkranie(okno);
    okno->raise();
    okno->activateWindow();
    // Activation may arrive later from the window manager, so a window not active yet is
    // remembered; an already active one clears the earlier record.
    Oczekujace().ustaw(okno->isActiveWindow() ? nullptr : okno);
}

QWidget* RodzicKomunikatu()
{
    if (QWidget* modalny = QApplication::activeModalWidget())
        return modalny;
    QWidget* aktywne = QApplication::activeWindow();
    if (QWidget* przed = Oczekujace().okno(); przed && przed->isVisible() && !przed->isMinimized()) {
        const QWidget* wlasciciel = przed->parentWidget() ? przed->parentWidget()->window() : nullptr;
        // Once a window other than the owner is active, that one becomes the parent, even if the
        // remembered window is still visible.
        if (!aktywne || aktywne == wlasciciel)
            return przed;
    }
    return aktywne;
}

Odpowiedz OknaKomunikatow::pokaz(const Komunikat& k)
{
    const auto box = OknoKomunikatu(k, RodzicKomunikatu());
    return Odpowiedz_(box->exec(), k.przyciski);
}

QString OknaKomunikatow::zapytaj(const Zapytanie& z)
{
    QInputDialog dialog(RodzicKomunikatu());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(z.tytul.isEmpty() ? QApplication::applicationName() : z.tytul);
    dialog.setLabelText(z.tekst);
    dialog.setTextValue(z.domyslna);
    dialog.setMinimumWidth(SzerokoscTytulu(&dialog));
    // Cancel and a confirmed empty box both give an empty text, so isEmpty() cannot tell them
    // apart.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

} // namespace vx::core
