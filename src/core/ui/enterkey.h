#pragma once
// Enter in a text box runs no command the technician did not press. A dialog
// presses its default button (the one marked, or the first auto-default one)
// when Enter reaches it from a control that did not take the key: in the CPU
// settings that was a write of the heater PWM from any of its boxes. Windows
// the registry shows keep Enter to what has the focus: a box takes it as its
// own (a grid's cell editor), a button with the focus is pressed, and nothing
// else happens. A single-purpose dialog whose one command writes what its box
// holds (a serial number, a zero shift) may keep Enter as that command.

class QPushButton;
class QWidget;

namespace vx::core {

// Installs the rule on a dialog (any other window has no default button and
// is left alone); calling it again does nothing more.
void PilnujEntera(QWidget* okno);

// `polecenie` is the dialog's one command and Enter presses it from any of
// its boxes.
void EnterJestPoleceniem(QWidget* dialog, QPushButton* polecenie);

} // namespace vx::core
