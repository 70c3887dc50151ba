#include "windows/MainWindow.h"

#include "kit/Application.h"
#include "kit/Controls.h"
#include "kit/ControlsLock.h"
#include "kit/CoolForm.h"
#include "kit/FileDialogs.h"
#include "kit/Fonts.h"
#include "kit/Gauge.h"
#include "kit/ImageBox.h"
#include "kit/Links.h"
#include "kit/RadioGroup.h"
#include "kit/WindowGeometry.h"
#include "windows/AnimationMaking.h"
#include "windows/GenerationRun.h"
#include "windows/LivePreview.h"
#include "windows/PictureWork.h"
#include "windows/SamplesFolder.h"
#include "windows/SettingsBinding.h"
#include "windows/TurnGesture.h"
#include "windows/TurnableDepth.h"

#include "engine/SettingLimits.h"

#include <QCloseEvent>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <stdexcept>

namespace dotforge {

namespace {

constexpr QSize kClientSize(655, 469);
constexpr int kKindColor = 14472845;  // DCD68D
constexpr int kGroupColor = 14143641; // D7D099

// Colour values of the window system keep red in the low byte.
QColor ColorFromRgbValue(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

template <typename Control, typename... Args>
Control* Place(QWidget* form, const char* name, QRect geometry, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., form);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

TLabel* PlaceLabel(QWidget* form, const char* name, QRect geometry, const QString& text,
                   bool transparent = true) {
    auto* label = Place<TLabel>(form, name, geometry, text);
    label->SetTransparent(transparent);
    return label;
}

TLabel* PlaceLink(QWidget* form, const char* name, QRect geometry, const QString& text,
                  const QColor& colour) {
    TLabel* link = PlaceLabel(form, name, geometry, text);
    link->setFont(SansSerifFont(12, true));
    link->setCursor(Qt::PointingHandCursor);
    QPalette coloured = link->palette();
    coloured.setColor(QPalette::WindowText, colour);
    link->setPalette(coloured);
    return link;
}

QByteArray ReadResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Missing resource " + path.toStdString());
    return file.readAll();
}

} // namespace

TForm1::TForm1(TSystemParameters& systemParameters, QWidget* parent)
    : QWidget(parent), systemParameters_(systemParameters) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Dotforge ( uses TStereogram component )"));
    setFixedSize(kClientSize);
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    LoadApplicationFonts();
    setFont(SansSerifFont(11));

    CreateSkin();
    CreateLabelsAndImages();
    CreateLinksAndProductLabel();
    CreateSettingsControls();
    CreateContextMenu();
    SetTabOrder();
    WireHandlers();
    LoadStoredSettings();
    FormCreate();
}

TForm1::~TForm1() {
    // The run's thread ends first, and what it had still to report is dropped with it; an
    // animation leaves no file behind.
    delete AnimationMaking;
    AnimationMaking = nullptr;
    delete Generation;
    Generation = nullptr;
    delete turnGesture_;
    turnGesture_ = nullptr;
    delete turnableDepth_;
    turnableDepth_ = nullptr;
    DepthMaking = nullptr;
    // The controls outlive the engine by a moment (they are deleted with the QWidget base); no
    // handler may run in that moment, whatever the window system sends them on the way out.
    for (QObject* control : findChildren<QObject*>() + popupMenu_->findChildren<QObject*>())
        control->disconnect(this);
}

void TForm1::CreateSkin() {
    CoolForm1 = new TCoolForm(this);
    CoolForm1->setObjectName(QStringLiteral("CoolForm1"));
    CoolForm1->SetPicture(QImage(QStringLiteral(":/skin/skin.png")));
    CoolForm1->SetDoubleSizePicture(QImage(QStringLiteral(":/skin/skin@2x.png")));
    const QByteArray mask = ReadResource(QStringLiteral(":/skin/skin.mask2"));
    CoolForm1->SetMask2(std::span(reinterpret_cast<const std::uint8_t*>(mask.constData()),
                                  static_cast<std::size_t>(mask.size())));
}

void TForm1::CreateLabelsAndImages() {
    Gauge1 = Place<TGauge>(this, "Gauge1", {288, 352, 97, 21});
    Label1 = PlaceLabel(this, "Label1", {688, -40, 129, 13},
                        QStringLiteral("Observation distance (inch)"), false);
    Label2 = PlaceLabel(this, "Label2", {492, 177, 141, 13},
                        QStringLiteral("Máxima profundidad 3D (inch)"));
    Label3 = PlaceLabel(this, "Label3", {496, 217, 141, 13},
                        QStringLiteral("Mínima Profundidad 3D (inch)"));
    Label4 = PlaceLabel(this, "Label4", {513, 261, 89, 13}, QStringLiteral("Separación (pixels)"));
    Label5 = PlaceLabel(this, "Label5", {372, 262, 80, 13}, QStringLiteral("DPI (Resolución)"));
    Label6 = PlaceLabel(this, "Label6", {364, 218, 31, 13}, QStringLiteral("Ancho"));
    Label7 = PlaceLabel(this, "Label7", {436, 218, 18, 13}, QStringLiteral("Alto"));
    Label8 =
        PlaceLabel(this, "Label8", {360, 168, 115, 13}, QStringLiteral("Intensidad de los puntos"));
    lbInten = PlaceLabel(this, "lbInten", {404, 205, 15, 13}, QStringLiteral("50"));
    lbInten->setFont(SansSerifFont(11, true));
    Label10 = PlaceLabel(this, "Label10", {421, 205, 10, 13}, QStringLiteral("%"));
    Label10->setFont(SansSerifFont(11, true));

    Image2 = Place<TImage>(this, "Image2", {20, 16, 161, 97});
    Image2->SetStretch(true);
    Image2->setToolTip(QStringLiteral("Haz click para cargar imagen 3d"));
    Image3 = Place<TImage>(this, "Image3", {432, 12, 157, 97});
    Image3->SetStretch(true);
    Image3->setToolTip(QStringLiteral("Haz click para cargar textura"));
}

void TForm1::CreateLinksAndProductLabel() {
    Label9 = PlaceLink(this, "Label9", {224, 436, 161, 13}, AuthorMailAddress(), Qt::black);
    Label11 = PlaceLink(this, "Label11", {252, 420, 102, 13}, AuthorWebAddress(), Qt::blue);

    Label12 = PlaceLabel(this, "Label12", {220, 368, 161, 42}, QStringLiteral("Nivora 1.0"));
    Label12->setFont(TimesFont(37, true));
    Label12->setEnabled(false);
}

void TForm1::CreateSettingsControls() {
    Button1 = Place<QPushButton>(this, "Button1", {224, 352, 61, 21}, QStringLiteral("Generar"));
    Button1->setToolTip(QStringLiteral("Generar Estereograma"));
    RadioGroup1 = Place<TRadioGroup>(this, "RadioGroup1", {180, 168, 169, 133},
                                     QStringLiteral("Tipo de Estereograma"),
                                     TSettingsBinding::KindItems(), 1);
    RadioGroup1->SetColor(ColorFromRgbValue(kKindColor));
    RadioGroup1->SetItemIndex(0);
    CreateEditsAndBlurGroup();
    TrackBar1 = Place<TTrackBar>(this, "TrackBar1", {360, 181, 113, 21}, limits::kDotIntensity.low,
                                 limits::kDotIntensity.high, limits::kDotIntensity.initial);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(5);
    RadioGroup3 = Place<TRadioGroup>(
        this, "RadioGroup3", {33, 250, 148, 51}, QStringLiteral("Colores de Puntos Aleatorios"),
        QStringList{QStringLiteral("Blanco y Negro"), QStringLiteral("Color RGB")}, 1);
    RadioGroup3->SetColor(ColorFromRgbValue(kGroupColor));
    RadioGroup3->SetItemIndex(0);
    RadioGroup4 =
        Place<TRadioGroup>(this, "RadioGroup4", {104, 165, 77, 84}, QStringLiteral("Suavizado"),
                           TSettingsBinding::RangeItems(limits::kOversampling), 2);
    RadioGroup4->SetColor(ColorFromRgbValue(kGroupColor));
    RadioGroup4->SetItemIndex(3);
    Edit7 = Place<TEdit>(this, "Edit7", {417, 233, 56, 21}, QStringLiteral("480"));
    Button2 = Place<QPushButton>(this, "Button2", {608, 152, 21, 17}, QStringLiteral("x"));
    Button2->setFont(SansSerifFont(16, true));
    Button2->setToolTip(QStringLiteral("Salir"));

    OpenDialog1 = new TOpenPictureDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->SetInitialDir(SamplesFolder());
    OpenDialog1->SetFolderMemoryKey(QStringLiteral("OpenFolder"));

    Generation = new TGenerationRun(this);
    Generation->setObjectName(QStringLiteral("Generation"));
    turnableDepth_ = new TTurnableDepth(this);
    turnableDepth_->setObjectName(QStringLiteral("TurnableDepth"));
    DepthMaking = turnableDepth_->Work();
    CreateTurnGesture();
    AnimationMaking = new TAnimationMaking(this);
    AnimationMaking->setObjectName(QStringLiteral("AnimationMaking"));
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->SetFolderMemoryKey(QStringLiteral("SaveFolder"));

    // A file dropped anywhere but on the texture box loads into the depth box, the fields too:
    // a path typed into a number field by a drop would only be read as a bad number.
    setAcceptDrops(true);
    for (TEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7})
        edit->setAcceptDrops(false);
    BindSettings();
}

// In the order Zmena reads the controls and ShowSettings shows them. DPI, width and height keep
// what the user typed even where the engine clamped it; the separation has a handler of its own.
void TForm1::BindSettings() {
    using TWay = TSettingsBinding::TWay;
    binding_ = std::make_unique<TSettingsBinding>(std::initializer_list<TSettingsBinding::TBound>{
        {TSetting::Kind, RadioGroup1},
        {TSetting::Blur, RadioGroup2},
        {TSetting::DotIntensity, TrackBar1},
        {TSetting::DotColor, RadioGroup3},
        {TSetting::Oversampling, RadioGroup4},
        {TSetting::ObservDistance, Edit1},
        {TSetting::MaxDepth, Edit2},
        {TSetting::MinDepth, Edit3},
        {TSetting::Separation, Edit4, TWay::ShowOnly},
        {TSetting::DPI, Edit5, TWay::ReadOnly},
        {TSetting::Height, Edit7, TWay::ReadOnly},
        {TSetting::Width, Edit6, TWay::ReadOnly},
    });
}

// Edit1 to Edit5, the blur group and Edit6, which come between the kind group and the track bar
// in the stacking order.
void TForm1::CreateEditsAndBlurGroup() {
    Edit1 = Place<TEdit>(this, "Edit1", {696, -24, 113, 21}, QStringLiteral("14"));
    Edit2 = Place<TEdit>(this, "Edit2", {504, 191, 113, 21}, QStringLiteral("14"));
    Edit3 = Place<TEdit>(this, "Edit3", {504, 232, 113, 21}, QStringLiteral("8"));
    Edit4 = Place<TEdit>(this, "Edit4", {505, 276, 113, 21}, QStringLiteral("90"));
    Edit5 = Place<TEdit>(this, "Edit5", {361, 277, 113, 21}, QStringLiteral("72"));
    RadioGroup2 = Place<TRadioGroup>(this, "RadioGroup2", {32, 164, 73, 85}, QStringLiteral("Blur"),
                                     QStringList{QStringLiteral("No"), QStringLiteral("Suave"),
                                                 QStringLiteral("Medio"), QStringLiteral("Fuerte")},
                                     1);
    RadioGroup2->SetColor(ColorFromRgbValue(kGroupColor));
    RadioGroup2->SetItemIndex(0);
    Edit6 = Place<TEdit>(this, "Edit6", {357, 233, 52, 21}, QStringLiteral("640"));
}

void TForm1::SetTabOrder() {
    QList<QWidget*> chain;
    const auto add = [&chain](QWidget* control) {
        if (auto* group = qobject_cast<TRadioGroup*>(control))
            for (QRadioButton* button : group->Buttons())
                chain.append(button);
        else
            chain.append(control);
    };
    for (QWidget* control : std::initializer_list<QWidget*>{
             Button1, RadioGroup1, RadioGroup2, TrackBar1, RadioGroup3, RadioGroup4, Edit1, Edit2,
             Edit3, Edit4, Edit5, Edit6, Edit7, Button2})
        add(control);
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);
    Button1->setFocus();
}

void TForm1::WireHandlers() {
    const auto wire = [this](auto* control, auto signal, void (TForm1::*handler)()) {
        connect(control, signal, this,
                [this, handler] { RunHandler([=, this] { (this->*handler)(); }); });
    };
    for (TRadioGroup* group : {RadioGroup1, RadioGroup2, RadioGroup3, RadioGroup4})
        wire(group, &TRadioGroup::Click, &TForm1::Zmena);
    for (TEdit* edit : {Edit1, Edit2, Edit3, Edit5, Edit6, Edit7})
        wire(edit, &TEdit::Exit, &TForm1::Zmena);
    wire(Edit4, &TEdit::Exit, &TForm1::SetSepar);
    wire(TrackBar1, &TTrackBar::Change, &TForm1::TrackBar1Change);
    wire(Image2, &TImage::Click, &TForm1::Image2Click);
    wire(Image3, &TImage::Click, &TForm1::Image3Click);
    // The field being edited must be left, and so read, before the run starts. A mouse press
    // moves the focus to the button by itself; click() from code does not, which is what this
    // connection is for.
    connect(Button1, &QPushButton::pressed, this,
            [this] { Button1->setFocus(Qt::MouseFocusReason); });
    wire(Button1, &QPushButton::clicked, &TForm1::Button1Click);
    wire(Button2, &QPushButton::clicked, &TForm1::Button2Click);
    wire(Label9, &TLabel::Click, &TForm1::Label9Click);
    wire(Label11, &TLabel::Click, &TForm1::Label11Click);
    connect(Generation, &TGenerationRun::ProgressChanged, this,
            [this](int percent) { RunHandler([=, this] { RunProgress(percent); }); });
    connect(Generation, &TGenerationRun::Finished, this,
            [this](const std::optional<TPicture>& result, const std::exception_ptr& error) {
                RunHandler([&, this] { RunEnded(result, error); });
                emit RunFinished();
            });
    connect(turnableDepth_->Work(), &TPictureWork::Finished, this,
            [this](const std::optional<TPicture>& result, const std::exception_ptr& error) {
                RunHandler([&, this] { DepthEnded(result, error); });
                emit DepthMade();
            });
    // Each frame is a step of its own: the gauge follows them one by one.
    connect(AnimationMaking, &TPictureWork::ProgressChanged, this,
            [this](int percent) { Gauge1->SetProgress(percent); });
    connect(AnimationMaking, &TPictureWork::Finished, this,
            [this](const std::optional<TPicture>& result, const std::exception_ptr& error) {
                RunHandler([&, this] { AnimationEnded(result, error); });
                emit AnimationFinished();
            });
}

// The settings the classic window kept with its engine, written as every front end writes
// settings (the kind before the oversampling the fast random-dot kind would hold at 1). The
// distances it kept are the engine's initial ones.
void TForm1::LoadStoredSettings() {
    TSettingValues stored;
    stored.StereoType = TStereoGramType::sgtTextured;
    stored.Blur = TBlurType::blurNone;
    stored.RandomDotColor = TRandomDotColorType::dctBlackWhite;
    stored.Oversampling = TSettingsBinding::kTexturedOversampling;
    ApplySettings(Stereogram1, stored);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) RunHandler([this] { FormShow(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    if (busy_.Closing()) return;
    busy_.Close();
    preview_->Stop();
    // A run does not outlive its window: it ends at the row it is on, and its result is never
    // shown.
    if (Running()) {
        Generation->Stop();
        busy_.EndRun();
        lockedDuringRun_.reset();
        emit RunFinished();
    }
    // Nor does the reading of a model, which may take up to its time limit, nor a view turned by
    // hand.
    turnableDepth_->Stop();
    if (busy_.MakingDepth()) {
        busy_.EndDepth();
        lockedDuringDepth_.reset();
    }
    // Nor does an animation: its frames stop, and its file is not left half-written.
    if (Animating()) {
        AnimationMaking->Stop();
        busy_.EndRun();
        lockedDuringRun_.reset();
        emit AnimationFinished();
    }
    RunHandler([this] { FormClose(); });
    emit Closed();
}

void TForm1::FormCreate() {
    SavedDragFullWindows = systemParameters_.DragFullWindows();
    if (SavedDragFullWindows == 0) systemParameters_.SetDragFullWindows(1);
}

void TForm1::FormClose() {
    // Each move takes effect at once; the window slides off the top of the screen.
    for (const int top : SlidingCloseTops(frameGeometry().top(), frameGeometry().height()))
        move(x(), top);
    if (SavedDragFullWindows == 1)
        systemParameters_.SetDragFullWindows(1);
    else if (SavedDragFullWindows == 0)
        systemParameters_.SetDragFullWindows(0);
}

void TForm1::Button2Click() {
    close();
}

void TForm1::Label9Click() {
    OpenLink(QStringLiteral("mailto:") + AuthorMailAddress());
}

void TForm1::Label11Click() {
    OpenLink(QStringLiteral("http://") + AuthorWebAddress());
}

} // namespace dotforge
