/*
 * Shows exceptions that escape event handlers instead of letting them leave the event loop. notify
 * catches them and ShowException passes their text to one program-wide display function, a message
 * box unless SetErrorDisplay replaces it.
 */
#include "kit/Application.h"

#include <QMessageBox>

namespace dotforge {

namespace {

void ShowErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

TErrorDisplay& CurrentDisplay() {
    static TErrorDisplay display = ShowErrorBox;
    return display;
}

} // namespace

TErrorDisplay SetErrorDisplay(TErrorDisplay display) {
    TErrorDisplay previous = std::move(CurrentDisplay());
    // An empty function brings the message box back, so ShowException can call the display without
    // checking it.
    CurrentDisplay() = display ? std::move(display) : TErrorDisplay(ShowErrorBox);
    return previous;
}

void ShowException(const std::exception_ptr& error) {
    if (!error) return;
    QString message;
    try {
        // Rethrown because an exception_ptr gives no other access to the exception's type and
        // text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    CurrentDisplay()(message);
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

} // namespace dotforge
