#pragma once

#include "engine/Stereogram.h"
#include "kit/SystemParameters.h"

#include <QWidget>

class QPushButton;

namespace dotforge {

class TCoolForm;
class TEdit;
class TForm2;
class TGauge;
class TImage;
class TLabel;
class TOpenPictureDialog;
class TRadioGroup;
class TTrackBar;

// The main window: the skinned settings panel that owns the engine and starts its runs.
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
    void Stereogram1Generate(TStereogram& Sender);

    // Reads a BMP, JPEG or PNG file into the image box's picture. A file that is not a picture
    // we read leaves the picture as it was, without a message; a file that cannot be read (missing,
    // cut short, undecodable) raises its error.
    void LoadImage(TImage& Image, const QString& FileName);

    // The kind group's item as the last Zmena saw it; -1 from FormShow until the first Zmena.
    int LastKind = -1;

    // The drag-full-windows setting as FormCreate found it: 1 on, 0 off.
    int SavedDragFullWindows = 0;

    // Controls, in creation (stacking) order.
    TCoolForm* CoolForm1 = nullptr;
    TGauge* Gauge1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* lbInten = nullptr;
    TLabel* Label10 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label11 = nullptr;
    TLabel* Label12 = nullptr;
    QPushButton* Button1 = nullptr;
    TRadioGroup* RadioGroup1 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TEdit* Edit5 = nullptr;
    TRadioGroup* RadioGroup2 = nullptr;
    TEdit* Edit6 = nullptr;
    TTrackBar* TrackBar1 = nullptr;
    TRadioGroup* RadioGroup3 = nullptr;
    TRadioGroup* RadioGroup4 = nullptr;
    TEdit* Edit7 = nullptr;
    QPushButton* Button2 = nullptr;
    TOpenPictureDialog* OpenDialog1 = nullptr;

    TStereogram Stereogram1;

    // The result window, created after this one at start-up.
    TForm2* Form2 = nullptr;

    // True from the moment the window starts closing.
    bool Closing() const { return closing_; }

  signals:
    // The window has closed: the application ends.
    void Closed();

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
    void ProcessMessagesDuringRun();
    // Controls into the engine, and the engine (clamped and derived values) back into them.
    void ReadControls();
    void ShowSettings();
    // Runs the open-picture dialog and loads the chosen file into the box.
    void PickPicture(TImage& Image);

    TSystemParameters& systemParameters_;
    bool closing_ = false;
};

} // namespace dotforge
