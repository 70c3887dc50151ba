#pragma once

#include "kit/ClickTracker.h"

#include <QLineEdit>
#include <QSlider>
#include <QWidget>

namespace dotforge {

// A text label that paints nothing but its text when transparent, so the skin shows around it.
// A disabled label draws its text engraved, the way greyed-out texts are drawn on the panel, and
// leaves mouse presses to whatever lies beneath it (on the main window, the skin that drags it).
class TLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ Caption WRITE SetCaption)

  public:
    explicit TLabel(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    // The font the text is drawn in: the label's font, narrowed just enough to fit the label's
    // width where the stand-in font runs wider than the font the layout was made for.
    QFont FittedFont() const;
    // Bitmap fonts come without a bold face; such text is drawn twice, one pixel apart, with a
    // pixel more between letters, which is how bold bitmap text has always been made.
    bool OverstrikesBold() const;

  signals:
    void Click();

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QString caption_;
    bool transparent_ = false;
    TClickTracker click_;
};

// A one-line edit field that reports when the keyboard focus leaves it for another control of
// its window (switching to another application or opening a menu does not count).
class TEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit TEdit(const QString& text, QWidget* parent = nullptr);

  signals:
    void Exit();

  protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// A horizontal track bar. Change is emitted when the position is set from code to another value,
// and at every movement the user makes, even one that leaves the position where it was.
class TTrackBar : public QSlider {
    Q_OBJECT

  public:
    TTrackBar(int min, int max, int position, QWidget* parent = nullptr);

    int Position() const { return value(); }
    // Clamps to the range; emits Change only when the position changes.
    void SetPosition(int position) { setValue(position); }

  signals:
    void Change();

  protected:
    bool event(QEvent* event) override;

  private:
    bool movementPending_ = false;
};

} // namespace dotforge
