#pragma once

#include "engine/Stereogram.h"
#include "kit/SystemParameters.h"
#include "scene/Mesh.h"
#include "scene/ModelDepth.h"
#include "windows/BusyState.h"
#include "windows/SceneDialogs.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QDialog;
class QMenu;
class QPushButton;
class QTimer;

namespace dotforge {

class TAnimationMaking;
class TControlsLock;
class TCoolForm;
class TTurnableDepth;
class TEdit;
class TForm2;
class TGauge;
class TGenerationRun;
class TImage;
class TLabel;
class TLivePreview;
class TOpenPictureDialog;
class TPictureWork;
class TRadioGroup;
class TSaveDialog;
class TSettingsBinding;
class TTurnGesture;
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

    // Beyond the classic window: the context menu's items, and files dropped on the window.
    void Text3D1Click();
    void TurnModel1Click();
    void Guides1Click();
    void CrossEyed1Click();
    void LargeSize1Click();
    void LivePreview1Click();
    void Animation1Click();
    // As if the file had been chosen in the dialog of the box (Image2 or Image3).
    void DropFile(TImage& Image, const QString& FileName);
    // The live preview's quiet period is over: a run of the current settings starts, in place of
    // one still going, unless these settings were the last to run.
    void PreviewDue();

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

    // The context menu (right button on the skin): Spanish like the rest.
    QMenu* PopupMenu1 = nullptr;
    QAction* Text3D1 = nullptr;      // "Texto 3D...": a text becomes the depth picture
    QAction* TurnModel1 = nullptr;   // "Girar modelo...": enabled once a model was loaded
    QAction* Guides1 = nullptr;      // "Guías de convergencia": checkable
    QAction* CrossEyed1 = nullptr;   // "Vista cruzada": checkable
    QAction* LargeSize1 = nullptr;   // "Tamaño grande": checkable, the large size limit
    QAction* LivePreview1 = nullptr; // "Vista previa automática": checkable
    QAction* Animation1 = nullptr;   // "Animación...": enabled while a model or text is the depth
    // Picks the file "Animación..." writes.
    TSaveDialog* SaveDialog1 = nullptr;
    // Waits for the settings to stay still before a preview run (the live preview's).
    QTimer* PreviewTimer = nullptr;
    // Stands in for the modal text, turn and animation dialogs (tests): gets the dialog with its
    // values, may change them, and returns true for OK.
    std::function<bool(QDialog& dialog)> DialogRunner;

    // The settings the controls read and write; runs are made from a copy, so this engine
    // itself never runs.
    TStereogram Stereogram1;

    // Runs the engine off the window's thread.
    TGenerationRun* Generation = nullptr;
    // Makes the depth picture of a model or a text off the window's thread (the depth
    // source's).
    TPictureWork* DepthMaking = nullptr;
    // Renders "Animación..." off the window's thread.
    TAnimationMaking* AnimationMaking = nullptr;

    // The result window, created after this one at start-up.
    TForm2* Form2 = nullptr;

    // True from the moment the window starts closing.
    bool Closing() const { return busy_.Closing(); }
    // From Generar, or a preview's start, until the window takes the end of the run;
    // RunFinished follows.
    bool Running() const;
    // From "Animación..." until the window takes the animation's end; AnimationFinished follows.
    bool Animating() const;
    // The model last loaded into the depth box, and how it is turned; empty before a model.
    const std::shared_ptr<const scene::TModel>& Model() const;
    const scene::TModelView& ModelView() const;

  signals:
    // The window has closed: the application ends.
    void Closed();
    // A run has ended, however it ended, and the controls are back.
    void RunFinished();
    // A live preview run has started, at the end of the quiet period.
    void PreviewStarted();
    // The depth picture of a model or a text has been made and shown, or its error reported.
    void DepthMade();
    // An animation has ended, however it ended, and the controls are back.
    void AnimationFinished();
    // A view of the model or text turned by hand on the depth box is shown, or its error
    // reported.
    void DepthTurned();

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void CreateSkin();
    void CreateLabelsAndImages();
    void CreateLinksAndProductLabel();
    void CreateSettingsControls();
    void CreateEditsAndBlurGroup();
    void BindSettings();
    void SetTabOrder();
    void WireHandlers();
    void LoadStoredSettings();
    // Controls into the engine, and the engine (clamped and derived values) back into them.
    void ReadControls();
    void ShowSettings();
    void CreateContextMenu();
    QAction* AddMenuItem(const char* name, const QString& caption, void (TForm1::*handler)(),
                         bool checkable = false);
    void UpdateMenuItems();
    // Runs the open-picture dialog with the filter; the chosen file, if any.
    std::optional<QString> PickFile(const QString& filter);
    // Loads a file into the box as its dialog does, then hands the box's picture to the engine
    // and shows the settings; a model goes to the depth box through MakeDepth.
    void OpenFile(TImage& Image, const std::optional<QString>& FileName);
    // Starts the depth source's work unless something holds the depth box; the box and the
    // engine take the picture when done, and what it was made of becomes what "Girar modelo..."
    // and "Animación..." turn.
    void MakeDepth(const std::function<void(TTurnableDepth& turnable)>& start);
    // The dialog's modal run, or DialogRunner's stand-in; true for OK.
    bool RunDialog(QDialog& dialog);
    void DepthEnded(const std::optional<TPicture>& Result, const std::exception_ptr& Error);
    // Turning by hand on the depth box: the gesture, and the views it has drawn.
    void CreateTurnGesture();
    void TurnEnded(const std::optional<TPicture>& Result, const std::exception_ptr& Error);
    void AnimationEnded(const std::optional<TPicture>& Result, const std::exception_ptr& Error);
    // Holds every setting and picture as they are, for a run or an animation of them.
    std::unique_ptr<TControlsLock> LockSettings();
    void StartModel(const QString& FileName);
    // The box a drop at this point goes to; nothing while the boxes are locked.
    TImage* DropTarget(const QPoint& position) const;
    // Restarts the live preview's quiet period, when the preview is on.
    void SchedulePreview();
    // Stops a preview's run, which gives way to Generar and to an animation.
    void StopPreviewRun();
    // Shows a run's result in the result window.
    void ShowResult(const TPicture& Result);
    void ShowPreviewResult();
    // The result with the guide band when "Guías de convergencia" is checked.
    TPicture WithGuidesIfAsked(const TPicture& Result) const;
    // The frames of the shown controls on the screen, which a preview's result window leaves
    // clear where the screen has room.
    std::vector<QRect> ControlFrames() const;

    TSystemParameters& systemParameters_;
    // What the window is doing, and so what it may start.
    TBusyState busy_;
    std::unique_ptr<TSettingsBinding> binding_;
    TLivePreview* preview_ = nullptr;
    TTurnableDepth* turnableDepth_ = nullptr;
    TTurnGesture* turnGesture_ = nullptr;
    // Holds the controls disabled while a run or an animation is in progress.
    std::unique_ptr<TControlsLock> lockedDuringRun_;
    // Holds the boxes and Generar disabled while a depth picture is being made.
    std::unique_ptr<TControlsLock> lockedDuringDepth_;
    // The settings the run in progress, or the last run, started from.
    TStereogramSettings runSettings_;
    // The run whose result is shown was a preview's.
    bool previewRun_ = false;
    // A view turned by hand was drawn while a preview run was in progress: it runs next.
    bool previewAfterRun_ = false;
    std::unique_ptr<QMenu> popupMenu_;
    TTextRequest lastText_;
    TAnimationRequest lastAnimation_;
};

} // namespace dotforge
