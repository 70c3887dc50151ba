#pragma once

#include "scene/Mesh.h"
#include "scene/ModelDepth.h"
#include "windows/SceneDialogs.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace dotforge {

class TPictureWork;

// Where the depth box's picture came from when it is not a picture file: a model, turned by a
// view, or a text relief. It makes their depth pictures off the window's thread, one at a time;
// what a picture was made of becomes the source once the picture has been made.
class TDepthSource : public QObject {
    Q_OBJECT

  public:
    explicit TDepthSource(QObject* parent = nullptr);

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
    // Stops the picture being made, without a word.
    void Stop();

  private:
    void Taken(bool made);
    void Start(std::function<TPicture(std::stop_token)> make,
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
};

} // namespace dotforge
