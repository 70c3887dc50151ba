#pragma once

#include "pixelbuffer/Picture.h"
#include "reveal/Reveal.h"

#include <QObject>

#include <exception>
#include <optional>

class QWidget;

namespace dotforge {

class TImage;
class TPictureWork;

// The result window's "Revelar": the depth recovered from the picture shown, in a box of its own
// beside it. The matching runs off the window's thread; a picture that arrives while another is
// being revealed waits, and only the newest of those is revealed next, so the box never shows a
// depth older than the one before it.
class TRevealPane : public QObject {
    Q_OBJECT

  public:
    // The box is a hidden child of window.
    explicit TRevealPane(QWidget& window);

    // The box showing the revealed depth ("RevealedDepth").
    TImage* Box() const { return box_; }
    // The work that reveals ("Revealing").
    TPictureWork* Work() const { return work_; }

    // The settings the pictures to come were made with; without them the depth is relative.
    void SetRequest(const reveal::TRevealRequest& request) { request_ = request; }
    // Reveals the picture, after the one in progress if any; an empty picture is skipped.
    void Reveal(const TPicture& picture);
    // Forgets the pictures waiting and what is in progress: nothing more reaches the box.
    void Drop();

  signals:
    // A depth has been put into the box, or the picture could not be revealed (error).
    void Revealed(const std::exception_ptr& error);

  private:
    void Start(const TPicture& picture);
    void Ended(const std::optional<TPicture>& result, const std::exception_ptr& error);

    TImage* box_ = nullptr;
    TPictureWork* work_ = nullptr;
    reveal::TRevealRequest request_;
    std::optional<TPicture> waiting_;
    bool dropped_ = false;
};

} // namespace dotforge
