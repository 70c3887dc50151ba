#pragma once

#include "animation/DepthFrames.h"
#include "animation/FrameWriters.h"
#include "scene/ModelDepth.h"
#include "scene/TextDepth.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QDoubleSpinBox;
class QFontComboBox;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace dotforge {

// What "Texto 3D..." asks for: the words, their font and their profile.
struct TTextRequest {
    std::string text; // UTF-8, line feeds break the lines
    scene::TTextStyle style;
};

// "Texto 3D...": the text, the font family, bold or not, and rounded or flat letters. Opens
// with the last request; OK is offered only while there is something to write.
class TTextDialog : public QDialog {
    Q_OBJECT

  public:
    TTextDialog(const TTextRequest& last, QWidget* parent);

    TTextRequest Request() const;

    QPlainTextEdit* TextEdit = nullptr;
    QFontComboBox* FontBox = nullptr;
    QCheckBox* BoldBox = nullptr;
    QRadioButton* RoundButton = nullptr;
    QRadioButton* FlatButton = nullptr;
};

// "Girar modelo...": yaw, pitch and roll of the loaded model, in degrees.
class TTurnDialog : public QDialog {
    Q_OBJECT

  public:
    TTurnDialog(const scene::TModelView& view, QWidget* parent);

    // The view it opened with, turned as the boxes say.
    scene::TModelView View() const;

    QDoubleSpinBox* YawBox = nullptr;
    QDoubleSpinBox* PitchBox = nullptr;
    QDoubleSpinBox* RollBox = nullptr;

  private:
    scene::TModelView view_;
};

// What "Animación..." asks for: how many frames, how far the model or text turns over them, and
// how fast they play.
struct TAnimationRequest {
    int frames = animation::kDefaultTurntableFrames;
    double turn = animation::kDefaultTurntableTurn; // degrees
    double fps = animation::kDefaultFps;
};

// "Animación...": the frames, the turn and the frames per second. Opens with the last request.
class TAnimationDialog : public QDialog {
    Q_OBJECT

  public:
    TAnimationDialog(const TAnimationRequest& last, QWidget* parent);

    TAnimationRequest Request() const;

    QSpinBox* FramesBox = nullptr;
    QDoubleSpinBox* TurnBox = nullptr;
    QDoubleSpinBox* FpsBox = nullptr;
};

// The fontconfig pattern naming this family, with the characters its syntax gives a meaning
// escaped: "DejaVu Sans" and bold give "DejaVu Sans:bold".
std::string FontPattern(const QString& family, bool bold);
// The family a pattern of FontPattern's making names; empty for any other pattern.
QString FamilyOfPattern(const std::string& pattern);

} // namespace dotforge
