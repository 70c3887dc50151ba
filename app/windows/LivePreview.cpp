#include "windows/LivePreview.h"

#include <QTimer>
#include <QWidget>

namespace dotforge {

namespace {

// How long the settings must stay still before a preview run starts: long enough for a run of
// keys or a dragged track bar to count as one change.
constexpr int kPreviewQuietMs = 200;

} // namespace

TLivePreview::TLivePreview(QObject* parent) : QObject(parent) {
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("PreviewTimer"));
    timer_->setSingleShot(true);
    timer_->setInterval(kPreviewQuietMs);
    connect(timer_, &QTimer::timeout, this, &TLivePreview::Due);
}

void TLivePreview::SetOn(bool on) {
    on_ = on;
    if (!on) {
        timer_->stop();
        return;
    }
    last_.reset();
    Schedule();
}

void TLivePreview::Schedule() {
    if (on_) timer_->start();
}

void TLivePreview::Stop() {
    timer_->stop();
}

bool TLivePreview::TakeIfNew(const TStereogramSettings& settings, bool guides) {
    if (last_ && *last_ == settings && lastGuides_ == guides) return false;
    last_ = settings;
    lastGuides_ = guides;
    return true;
}

void TLivePreview::PlaceResultWindow(QWidget& window, const std::function<QPoint()>& clearPlace) {
    if (place_ && window.pos() != *place_) placedByUser_ = true;
    if (placedByUser_) return;
    window.move(clearPlace());
    place_ = window.pos();
}

} // namespace dotforge
