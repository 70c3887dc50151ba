// The main window's context menu: made depth pictures, the settings beyond the classic controls,
// and the live preview.

#include "kit/Application.h"
#include "kit/Controls.h"
#include "kit/Gauge.h"
#include "kit/WindowGeometry.h"
#include "windows/GenerationRun.h"
#include "windows/GeometryWindow.h"
#include "windows/LivePreview.h"
#include "windows/MainWindow.h"
#include "windows/ResultWindow.h"
#include "windows/TurnableDepth.h"

#include "engine/Guides.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QScreen>
#include <QToolTip>

namespace dotforge {

namespace {

// Nothing on the skin shows that the right button opens a menu.
const QString kMenuHint = QStringLiteral("Haz clic con el botón derecho para ver más opciones");

} // namespace

QAction* TForm1::AddMenuItem(const char* name, const QString& caption, void (TForm1::*handler)(),
                             bool checkable) {
    QAction* item = PopupMenu1->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(checkable);
    connect(item, &QAction::triggered, this,
            [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    return item;
}

// Every checkable item starts unchecked: the window starts as the classic one did.
void TForm1::CreateContextMenu() {
    // Not a child widget: it belongs to no place on the skin.
    popupMenu_ = std::make_unique<QMenu>();
    PopupMenu1 = popupMenu_.get();
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Text3D1 = AddMenuItem("Text3D1", QStringLiteral("Texto 3D..."), &TForm1::Text3D1Click);
    TurnModel1 =
        AddMenuItem("TurnModel1", QStringLiteral("Girar modelo..."), &TForm1::TurnModel1Click);
    Animation1 =
        AddMenuItem("Animation1", QStringLiteral("Animación..."), &TForm1::Animation1Click);
    // A window of its own, which follows the settings; the main window keeps no handle on it.
    QAction* geometry = PopupMenu1->addAction(QStringLiteral("Geometría..."));
    geometry->setObjectName(QStringLiteral("Geometry1"));
    connect(geometry, &QAction::triggered, this, [this] {
        RunHandler([this] {
            ShowGeometryWindow(
                this, [this]() -> const TStereogramSettings& { return Stereogram1.Settings(); });
        });
    });
    PopupMenu1->addSeparator();
    Guides1 = AddMenuItem("Guides1", QStringLiteral("Guías de convergencia"), &TForm1::Guides1Click,
                          true);
    CrossEyed1 =
        AddMenuItem("CrossEyed1", QStringLiteral("Vista cruzada"), &TForm1::CrossEyed1Click, true);
    LargeSize1 =
        AddMenuItem("LargeSize1", QStringLiteral("Tamaño grande"), &TForm1::LargeSize1Click, true);
    PopupMenu1->addSeparator();
    LivePreview1 = AddMenuItem("LivePreview1", QStringLiteral("Vista previa automática"),
                               &TForm1::LivePreview1Click, true);

    preview_ = new TLivePreview(this);
    preview_->setObjectName(QStringLiteral("LivePreview"));
    PreviewTimer = preview_->Timer();
    connect(preview_, &TLivePreview::Due, this, [this] { RunHandler([this] { PreviewDue(); }); });
    UpdateMenuItems();
    // The controls without a hint of their own pass the request on to the window.
    setToolTip(kMenuHint);
}

// The edit fields open their own menu, so the window's hint would name the wrong one there.
bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip &&
        qobject_cast<TEdit*>(childAt(static_cast<QHelpEvent*>(event)->pos()))) {
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// A run started with Generar, or an animation, holds the settings as the controls do; a depth
// picture being made holds the depth box. "Girar modelo..." needs a model, "Animación..." a model
// or a text.
void TForm1::UpdateMenuItems() {
    const bool settingsFree = !busy_.SettingsHeld();
    const bool depthFree = busy_.DepthFree();
    Text3D1->setEnabled(depthFree);
    TurnModel1->setEnabled(depthFree && turnableDepth_->Model() != nullptr);
    Animation1->setEnabled(depthFree && turnableDepth_->Turnable());
    for (QAction* setting : {Guides1, CrossEyed1, LargeSize1})
        setting->setEnabled(settingsFree);
}

// The edit fields keep their own menu; everywhere else on the skin this one opens.
void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    UpdateMenuItems();
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

void TForm1::Guides1Click() {
    SchedulePreview();
}

void TForm1::CrossEyed1Click() {
    Stereogram1.SetCrossEyed(CrossEyed1->isChecked());
    ShowSettings();
}

// The fields are read again, so that a size the classic limit cut down gets what was typed.
void TForm1::LargeSize1Click() {
    Stereogram1.SetSizeLimit(LargeSize1->isChecked() ? TSizeLimit::slLarge : TSizeLimit::slClassic);
    ReadControls();
    ShowSettings();
}

void TForm1::LivePreview1Click() {
    preview_->SetOn(LivePreview1->isChecked() && !busy_.Closing());
}

void TForm1::SchedulePreview() {
    if (preview_ && !busy_.Closing()) preview_->Schedule();
}

void TForm1::StopPreviewRun() {
    previewAfterRun_ = false;
    if (busy_.Run() != TBusyState::TRun::Previewing) return;
    Generation->Stop();
    busy_.EndRun();
}

void TForm1::PreviewDue() {
    // A run started with Generar holds the controls; its result is on its way.
    if (!preview_->On() || !busy_.MayStart(TBusyState::TRun::Previewing)) return;
    const TStereogramSettings& settings = Stereogram1.Settings();
    // Nothing to make a picture of yet: the preview waits for a depth picture, whose arrival
    // shows the settings again and so brings it back.
    if (!settings.DepthMap.HasBitmap()) return;
    if (!preview_->TakeIfNew(settings, Guides1->isChecked())) return;
    StopPreviewRun();
    busy_.Start(TBusyState::TRun::Previewing);
    runSettings_ = settings;
    Gauge1->SetProgress(0);
    Generation->Start(runSettings_);
    emit PreviewStarted();
}

// A preview follows the settings without taking the keyboard from the field being edited, and,
// where the screen has room, clear of the controls it follows.
void TForm1::ShowPreviewResult() {
    if (Form2->isVisible()) return;
    Form2->setAttribute(Qt::WA_ShowWithoutActivating, true);
    Form2->show();
    Form2->setAttribute(Qt::WA_ShowWithoutActivating, false);
    const QScreen* display = screen();
    if (!display) return;
    preview_->PlaceResultWindow(*Form2, [this, display] {
        return ClearOfControls(Form2->frameGeometry(), frameGeometry(), ControlFrames(),
                               display->availableGeometry());
    });
}

// The guide band is drawn for the run's own settings, which a preview's window may have left.
TPicture TForm1::WithGuidesIfAsked(const TPicture& Result) const {
    if (Guides1->isChecked() && Result.HasBitmap())
        return TPicture(WithGuides(*Result.Bitmap(), ResolveAsIs(runSettings_), TGuidesPlace::Top));
    return Result;
}

} // namespace dotforge
