#pragma once

#include "scene/Mesh.h"
#include "scene/ModelDepth.h"
#include "windows/SceneDialogs.h"

#include <QObject>
#include <QString>

#include <exception>

#include <memory>
#include <optional>

namespace dotforge {

class TPictureWork;

// Where the depth box's picture came from when it is not a picture file: a model, turned by a
// view, or a text relief. It makes their depth pictures off the window's thread, one at a time;
// what a picture was made of becomes the source once the picture has been made.
class TTurnableDepth : public QObject {
    Q_OBJECT

  public:
    explicit TTurnableDepth(QObject* parent = nullptr);

    // The work that makes the pictures; its object name is "DepthMaking". Its Finished reaches
    // this object before anyone connected later.
    TPictureWork* Work() const { return work_; }
    bool Making() const;

    // The model the depth box shows, and how it is turned; empty before a model, or once a
    // picture file or a text took its place.
    const std::shared_ptr<const scene::TModel>& Model() const { return model_; }
    const scene::TModelView& View() const { return view_; }
    // The text the depth box shows, when it shows one.
    const std::optional<TTextRequest>& Text() const { return text_; }
    // A model or a text: something that turns.
    bool Turnable() const { return model_ != nullptr || text_.has_value(); }

    // Start making the depth picture, width x height, of a model file (read in a child process,
    // so that a file the model library crashes on costs a message), of the model turned to a
    // view, or of a text. Nothing happens while a picture is being made.
    void StartModelFile(const QString& fileName, int width, int height);
    void StartView(const scene::TModelView& view, int width, int height);
    void StartText(const TTextRequest& text, int width, int height);

    // A picture file took the depth box's place: there is no model or text any more.
    void Forget();
    // Stops the pictures being made, without a word.
    void Stop();

    // Turning by hand: the model, or the text as a solid, at this view, off the window's thread,
    // without holding the depth box. A view asked for while another is being drawn waits, and
    // only the newest waiting is drawn next, so the pictures never fall behind by more than one.
    // While the mouse is still moving, the picture is a quick one.
    void TurnLive(const scene::TModelView& view, int width, int height, bool moving);
    // The mouse has let go: the latest view is drawn once more at full quality, unless it was.
    void SettleLive(int width, int height);
    // Back as it was loaded: the model at the initial view, the text as written.
    void ResetLive(int width, int height);
    // The view last asked for by hand, or the one shown.
    scene::TModelView LatestView() const { return liveView_.value_or(view_); }
    TPictureWork* LiveWork() const { return live_; }

  signals:
    // A view turned by hand has been drawn (View() is now its view), or could not be (error).
    void Turned(const std::optional<TPicture>& picture, const std::exception_ptr& error);

  private:
    void Taken(bool made);
    void StopLive();
    struct TLiveDrawing {
        scene::TModelView view;
        int width = 0;
        int height = 0;
        bool flatText = false;
        bool quick = false;
    };
    void DrawLive(const TLiveDrawing& drawing);
    void StartLive(const TLiveDrawing& drawing);
    void LiveEnded(const std::optional<TPicture>& picture, const std::exception_ptr& error);
    void Start(std::function<std::optional<TPicture>(std::stop_token)> make,
               std::shared_ptr<const scene::TModel> model, const scene::TModelView& view,
               std::optional<TTextRequest> text);

    TPictureWork* work_ = nullptr;
    std::shared_ptr<const scene::TModel> model_;
    scene::TModelView view_;
    std::optional<TTextRequest> text_;
    // What the picture being made is made of.
    std::shared_ptr<const scene::TModel> pendingModel_;
    scene::TModelView pendingView_;
    std::optional<TTextRequest> pendingText_;

    TPictureWork* live_ = nullptr;
    // The text as a solid, made on its first turn.
    std::shared_ptr<const scene::TModel> textModel_;
    std::optional<scene::TModelView> liveView_;
    // The view being drawn, and the newest one waiting.
    TLiveDrawing drawing_;
    std::optional<TLiveDrawing> waiting_;
    // Whether the picture of view_ is a quick one.
    bool shownQuick_ = false;
};

} // namespace dotforge
