/*
 * Works out the depth hidden in a picture on a worker and puts it into an image box placed on the
 * window. Reveal starts at once or, while a job runs, keeps its picture in waiting_, where a newer
 * one replaces an older. When the job ends, Ended discards the outcome if Drop was called, or
 * starts the waiting picture instead of showing a stale result. Otherwise it fills the box and
 * sends Revealed, with the error if there was one.
 */
#include "windows/RevealPane.h"

#include "kit/ImageBox.h"
#include "windows/PictureWork.h"

#include <QWidget>

#include <stdexcept>
#include <utility>

namespace dotforge {

namespace {

// The reveal's own reasons are the matcher's, in English; the window says it in its words.
std::exception_ptr InWindowWords(const std::exception_ptr& error) {
    try {
        // Rethrowing is how the type behind the pointer is found. The pointer must not be null,
        // which Ended checks before calling; other kinds of error are handed back as they came.
        std::rethrow_exception(error);
    } catch (const reveal::ENoRepeatFound& notFound) {
        return std::make_exception_ptr(std::runtime_error(
            "No se puede revelar esta imagen: no se repite como un autoestereograma (" +
            std::string(notFound.what()) + ")."));
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

TRevealPane::TRevealPane(QWidget& window) : QObject(&window) {
    box_ = new TImage(&window);
    box_->setObjectName(QStringLiteral("RevealedDepth"));
    box_->SetStretch(true);
    box_->hide();
    work_ = new TPictureWork(this);
    work_->setObjectName(QStringLiteral("Revealing"));
    connect(work_, &TPictureWork::Finished, this, &TRevealPane::Ended);
}

void TRevealPane::Reveal(const TPicture& picture) {
    if (!picture.HasBitmap()) return;
    dropped_ = false;
    if (work_->Running())
        waiting_ = picture;
    else
        Start(picture);
}

void TRevealPane::Drop() {
    waiting_.reset();
    // The matching takes no stop request; its result is dropped when it arrives.
    dropped_ = true;
}

void TRevealPane::Start(const TPicture& picture) {
    // The job holds its own picture and request, so a later SetRequest affects the next reveal and
    // not the one running.
    work_->StartJob([picture, request = request_](
                        std::stop_token, const TPictureWork::TReport&) -> std::optional<TPicture> {
        return TPicture(reveal::DepthPicture(reveal::Reveal(*picture.Bitmap(), request)));
    });
}

void TRevealPane::Ended(const std::optional<TPicture>& result, const std::exception_ptr& error) {
    // No picture can be waiting here: Drop empties waiting_, and Reveal clears dropped_ before it
    // fills it.
    if (dropped_) return;
    if (waiting_) {
        Start(*std::exchange(waiting_, std::nullopt));
        return;
    }
    if (error) {
        emit Revealed(InWindowWords(error));
        return;
    }
    if (result) box_->SetPicture(*result);
    emit Revealed(nullptr);
}

} // namespace dotforge
