#pragma once

#include "windows/MainWindow.h"
#include "windows/ResultWindow.h"

#include <memory>

namespace dotforge {

// The program's two windows. The result window reads the main window's engine, so it is
// created after the main window and destroyed before it: on destruction, on Reset, and when
// another desktop is moved in (member-wise assignment would replace Form1 first).
struct TDesktop {
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;

    TDesktop() = default;
    TDesktop(TDesktop&&) noexcept = default;
    TDesktop& operator=(TDesktop&& other) noexcept {
        if (this == &other) return *this;
        Reset();
        Form1 = std::move(other.Form1);
        Form2 = std::move(other.Form2);
        return *this;
    }
    ~TDesktop() { Reset(); }

    void Reset() {
        Form2.reset();
        Form1.reset();
    }
};

// Creates Form1 (its stored settings applied, its shape set, FormCreate run), then Form2 hidden.
// Nothing is shown yet.
TDesktop CreateWindows(TSystemParameters& systemParameters = DefaultSystemParameters());

// Shows the main window centred on the screen, the way the program starts.
void ShowMainWindow(TForm1& form);

// The program: shows Form1 centred on the screen and runs until it has closed.
// "--screenshot FILE" saves a picture of the screen once the window is up and closes it.
int RunApplication(int argc, char** argv);

} // namespace dotforge
