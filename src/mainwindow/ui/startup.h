#pragma once
// The program's start-up: defaults, data folder and first-run copy, fonts,
// settings, the main window with the command line and the language, the
// connect and scan, the settings dialog when nothing answers, the refresh
// and the database file.

#include "mainwindow/startup.h"
#include "mainwindow/ui/mainwindow.h"

#include <memory>

namespace vx::mainwindow {

// Runs the start-up and returns the main window, shown. nullptr when the
// program has to end (the failure was shown before the window was).
std::unique_ptr<MDIForm1> Start(const ParametryStartu& parametry);

// "Version: 1.0, revision: 0" of this program.
QString TekstWersji();

} // namespace vx::mainwindow
