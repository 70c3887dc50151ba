#pragma once

#include "kit/Application.h"
#include "kit/Controls.h"
#include "kit/RadioGroup.h"
#include "kit/SystemParameters.h"
#include "pixelbuffer/Picture.h"
#include "windows/StartUp.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

#include <memory>
#include <vector>

namespace dotforge::testing {

// How long a test waits for a run to end: generous, for the sanitizer build on a busy machine.
constexpr int kRunTimeoutMs = 30000;

// Collects what the error display would show, for as long as it lives.
class TRecordedErrors {
  public:
    TRecordedErrors()
        : previous_(SetErrorDisplay([this](const QString& message) { Messages.append(message); })) {
    }
    ~TRecordedErrors() { SetErrorDisplay(std::move(previous_)); }
    TRecordedErrors(const TRecordedErrors&) = delete;
    TRecordedErrors& operator=(const TRecordedErrors&) = delete;

    QStringList Messages;

  private:
    TErrorDisplay previous_;
};

// A drag-full-windows setting that remembers every value written to it.
class TRecordingSystemParameters : public TSystemParameters {
  public:
    explicit TRecordingSystemParameters(int initial) : value_(initial) {}

    int DragFullWindows() const override { return value_; }
    void SetDragFullWindows(int value) override {
        value_ = value;
        Written.push_back(value);
    }

    std::vector<int> Written;

  private:
    int value_;
};

// The windows as the program starts them, with the error display and the drag-full-windows
// setting recorded, for the tests that drive the main window.
struct TShownDesktop {
    std::unique_ptr<TRecordingSystemParameters> Parameters;
    std::unique_ptr<TRecordedErrors> Errors;
    TDesktop Desktop;

    // False when the main window never became active.
    bool Show() {
        Parameters = std::make_unique<TRecordingSystemParameters>(1);
        Errors = std::make_unique<TRecordedErrors>();
        Desktop = CreateWindows(*Parameters);
        ShowMainWindow(*Desktop.Form1);
        return QTest::qWaitForWindowActive(Desktop.Form1.get());
    }

    void Close() {
        Desktop.Reset();
        Errors.reset();
        Parameters.reset();
    }
};

#ifdef DOTFORGE_SAMPLES_DIR
// A file among the bundled samples.
inline QString Sample(const char* name) {
    return QStringLiteral(DOTFORGE_SAMPLES_DIR "/") + QString::fromLatin1(name);
}
#endif

// A 24-bit picture in which no two neighbouring pixels are alike.
inline TPicture PatternPicture(int width, int height) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetColor(x, y,
                            TDibColor{static_cast<std::uint8_t>(x * 7),
                                      static_cast<std::uint8_t>(y * 11),
                                      static_cast<std::uint8_t>((x + y) * 5)});
    return TPicture(std::move(bitmap));
}

// Types the text over the field's contents, then tabs to the next control, as a user does.
inline void TypeAndLeave(TEdit* edit, const QString& text) {
    edit->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != edit);
}

// On the item's circle: a radio button takes clicks on its circle and text only.
inline void ClickItem(TRadioGroup* group, int item) {
    QRadioButton* button = group->Buttons().at(item);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// The menu's item texts in order, "-" for a separator.
inline QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* item : menu->actions())
        captions.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return captions;
}

} // namespace dotforge::testing
