#include "windows/StartUp.h"

#include "kit/Application.h"
#include "kit/Translations.h"
#include "kit/WindowGeometry.h"

#include <QCommandLineParser>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace dotforge {

namespace {

// Long enough for the window system to have drawn the window.
constexpr int kScreenshotDelayMs = 1000;

void ScheduleScreenshot(TForm1& form, const QString& fileName, int& exitCode) {
    QTimer::singleShot(kScreenshotDelayMs, &form, [&form, fileName, &exitCode] {
        QScreen* screen = form.screen();
        if (!screen || !screen->grabWindow(0).save(fileName)) {
            std::fprintf(stderr, "dotforge: cannot save the screenshot to %s\n",
                         qPrintable(fileName));
            exitCode = 1;
        }
        form.close();
    });
}

} // namespace

TDesktop CreateWindows(TSystemParameters& systemParameters) {
    TDesktop desktop;
    desktop.Form1 = std::make_unique<TForm1>(systemParameters);
    desktop.Form2 = std::make_unique<TForm2>(desktop.Form1->Stereogram1);
    desktop.Form1->Form2 = desktop.Form2.get();
    return desktop;
}

void ShowMainWindow(TForm1& form) {
    CenterOnScreen(form);
    form.show();
}

int RunApplication(int argc, char** argv) {
    // Answered before the window system is asked for, so that it works without a display (as
    // package checks and scripts run it).
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::printf("dotforge %s\n", DOTFORGE_VERSION);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
    TApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(DOTFORGE_VERSION));
    // Desktops group the window under the installed entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(DOTFORGE_APP_ID));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save a picture of the screen to <file> once the window is up, then quit."),
        QStringLiteral("file"));
    parser.addOption(screenshot);
    parser.process(application);
    if (!InstallSpanishTranslations())
        std::fprintf(stderr, "dotforge: Qt's Spanish translations are missing; the standard "
                             "dialogs will speak English\n");

    // The main window alone decides when the program ends, whatever the result window does.
    application.setQuitOnLastWindowClosed(false);
    const TDesktop desktop = CreateWindows();
    QObject::connect(desktop.Form1.get(), &TForm1::Closed, &application,
                     [] { QCoreApplication::exit(0); });
    ShowMainWindow(*desktop.Form1);

    int exitCode = 0;
    if (parser.isSet(screenshot))
        ScheduleScreenshot(*desktop.Form1, parser.value(screenshot), exitCode);
    const int loopCode = application.exec();
    return exitCode != 0 ? exitCode : loopCode;
}

} // namespace dotforge
