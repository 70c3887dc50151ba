#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace dotforge {

// Shows an error that escaped a handler. The default puts up a message box with the text, an
// error icon and the application's title.
using TErrorDisplay = std::function<void(const QString& message)>;

// Replaces the error display (tests record the messages instead); returns the one it replaces.
// An empty display restores the default.
TErrorDisplay SetErrorDisplay(TErrorDisplay display);

// Hands the exception to the error display.
void ShowException(const std::exception_ptr& error);

// Runs a handler so that any exception it lets escape goes to the error display and the
// application goes on. Every handler wired to a control runs this way.
template <typename Handler>
void RunHandler(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        ShowException(std::current_exception());
    }
}

// The application object. Any exception that still reaches the event loop goes to the error
// display, so that one failing event does not end the program.
class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace dotforge
