#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QRadioButton;

namespace dotforge {

// The contrast ratio of two colours as readers of text perceive it, from 1 (the same) to 21
// (black on white).
double Contrast(const QColor& first, const QColor& second);

// A framed, titled group of radio buttons laid out in columns, with one selected item or none.
//
// Click is emitted whenever the selection changes, by the user or from code, before the call
// that changed it returns; selecting the item that is already selected emits nothing. Only the
// selected item is a tab stop, so the keyboard enters the group at its selection.
class TRadioGroup : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString title READ Caption)
    Q_PROPERTY(int itemIndex READ ItemIndex WRITE SetItemIndex)

  public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns,
                QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    QStringList Items() const;
    const QList<QRadioButton*>& Buttons() const { return buttons_; }
    // -1 when no item is selected.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    void SetColor(const QColor& color);

  signals:
    void Click();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void ButtonToggled(int index, bool checked);
    void ShowSelection();
    void ArrangeButtons();

    QString caption_;
    int columns_;
    int itemIndex_ = -1;
    QList<QRadioButton*> buttons_;
};

} // namespace dotforge
