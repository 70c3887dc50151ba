#pragma once

#include "engine/Stereogram.h"
#include "kit/SystemParameters.h"

#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class QPushButton;

namespace dotforge {

class TControlsLock;
class TCoolForm;
class TEdit;
class TForm2;
class TGauge;
class TGenerationRun;
class TImage;
class TLabel;
class TOpenPictureDialog;
class TRadioGroup;
class TTrackBar;

// The main window: the skinned settings panel that owns the engine's settings and starts runs of
// them, one at a time, on a thread of their own.
//
// Every control carries its name as object name, so findChild<TEdit*>("Edit2") reaches it, and
// is also a public field. Handlers are public and are wired to their controls once, in the
// constructor; each runs under RunHandler, so an exception it lets escape is shown by the
// application's error display.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    // The drag-full-windows setting is read and switched here (FormCreate) and put back when
    // the window closes (FormClose).
    explicit TForm1(TSystemParameters& systemParameters = DefaultSystemParameters(),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void Zmena();
    void SetSepar();
    void TrackBar1Change();
    void Image2Click();
    void Image3Click();
    void Button1Click();
    void Button2Click();
    void Label9Click();
    void Label11Click();
    // The run's reports, on the window's thread.
    void RunProgress(int Progress);
    void RunEnded(const std::optional<TPicture>& Result, const std::exception_ptr& Error);

    // Reads a BMP, JPEG or PNG file into the image box's picture. A file that is not a picture
    // we read, or that holds no pixels (an empty file), leaves the picture as it was, without a
    // message; a file that cannot be read (missing, cut short, undecodable) raises its error.
    void LoadImage(TImage& Image, const QString& FileName);

    // The kind group's item as the last Zmena saw it; -1 from FormShow until the first Zmena.
    int LastKind = -1;

    // The drag-full-windows setting as FormCreate found it: 1 on, 0 off.
    int SavedDragFullWindows = 0;

    // Controls, in creation (stacking) order.
    TCoolForm* CoolForm1 = nullptr; // the skin: paints the panel, shapes and drags the window
    TGauge* Gauge1 = nullptr;       // progress of the run, percent
    TLabel* Label1 = nullptr;       // caption of Edit1 ("Observation distance (inch)"), off-window
    TLabel* Label2 = nullptr;       // caption of Edit2 ("Máxima profundidad 3D (inch)")
    TLabel* Label3 = nullptr;       // caption of Edit3 ("Mínima Profundidad 3D (inch)")
    TLabel* Label4 = nullptr;       // caption of Edit4 ("Separación (pixels)")
    TLabel* Label5 = nullptr;       // caption of Edit5 ("DPI (Resolución)")
    TLabel* Label6 = nullptr;       // caption of Edit6 ("Ancho")
    TLabel* Label7 = nullptr;       // caption of Edit7 ("Alto")
    TLabel* Label8 = nullptr;       // caption of TrackBar1 ("Intensidad de los puntos")
    TLabel* lbInten = nullptr;      // TrackBar1's position as a number
    TLabel* Label10 = nullptr;      // the "%" after lbInten
    TImage* Image2 = nullptr;       // depth picture; a click loads another
    TImage* Image3 = nullptr;       // texture; a click loads another
    TLabel* Label9 = nullptr;       // the author's mail address, a link
    TLabel* Label11 = nullptr;      // the author's web address, a link
    TLabel* Label12 = nullptr;      // product name, engraved ("Nivora 1.0")
    QPushButton* Button1 = nullptr; // starts a run ("Generar")
    TRadioGroup* RadioGroup1 = nullptr; // kind of stereogram ("Tipo de Estereograma")
    TEdit* Edit1 = nullptr;             // observation distance, inches; off-window
    TEdit* Edit2 = nullptr;             // far depth, inches ("Máxima profundidad 3D")
    TEdit* Edit3 = nullptr;             // near depth, inches ("Mínima Profundidad 3D")
    TEdit* Edit4 = nullptr;             // separation, pixels ("Separación")
    TEdit* Edit5 = nullptr;             // resolution, dots per inch ("DPI")
    TRadioGroup* RadioGroup2 = nullptr; // blur of the result ("Blur")
    TEdit* Edit6 = nullptr;             // result width, pixels ("Ancho")
    TTrackBar* TrackBar1 = nullptr;     // dot intensity, percent ("Intensidad de los puntos")
    TRadioGroup* RadioGroup3 = nullptr; // random-dot colours: black and white or RGB
    TRadioGroup* RadioGroup4 = nullptr; // oversampling, 1 to 8 ("Suavizado")
    TEdit* Edit7 = nullptr;             // result height, pixels ("Alto")
    QPushButton* Button2 = nullptr;     // closes the program ("x")
    TOpenPictureDialog* OpenDialog1 = nullptr; // picks the depth picture and the texture

    // The settings the controls read and write; runs are made from a copy, so this engine
    // itself never runs.
    TStereogram Stereogram1;

    // Runs the engine off the window's thread.
    TGenerationRun* Generation = nullptr;

    // The result window, created after this one at start-up.
    TForm2* Form2 = nullptr;

    // True from the moment the window starts closing.
    bool Closing() const { return closing_; }
    // From Generar until the window takes the end of the run; RunFinished follows.
    bool Running() const;

  signals:
    // The window has closed: the application ends.
    void Closed();
    // A run has ended, however it ended, and the controls are back.
    void RunFinished();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateSkin();
    void CreateLabelsAndImages();
    void CreateLinksAndProductLabel();
    void CreateSettingsControls();
    void CreateEditsAndBlurGroup();
    void SetTabOrder();
    void WireHandlers();
    void LoadStoredSettings();
    // Controls into the engine, and the engine (clamped and derived values) back into them.
    void ReadControls();
    void ShowSettings();
    // Runs the open-picture dialog and loads the chosen file into the box.
    void PickPicture(TImage& Image);

    TSystemParameters& systemParameters_;
    bool closing_ = false;
    // Holds the controls disabled while a run is in progress.
    std::unique_ptr<TControlsLock> lockedDuringRun_;
};

} // namespace dotforge
