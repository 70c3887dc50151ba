#pragma once

#include <QWidget>

namespace dotforge {

// A horizontal progress bar with the percentage written across it: black on white, the text
// inverted where the bar has passed under it.
class TGauge : public QWidget {
    Q_OBJECT

  public:
    explicit TGauge(QWidget* parent = nullptr);

    static constexpr int MinValue = 0;
    static constexpr int MaxValue = 100;

    int Progress() const { return progress_; }
    // Clamps to MinValue..MaxValue and repaints at once when the value changes, so that the bar
    // keeps up even while its thread is kept busy.
    void SetProgress(int value);
    // With the range fixed at 0..100 the value is the percentage.
    int PercentDone() const { return progress_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int progress_ = 0;
};

} // namespace dotforge
