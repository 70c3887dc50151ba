#include "kit/FileDialogs.h"

#include "kit/FilePath.h"
#include "kit/ImageBox.h"
#include "picturefiles/PictureFiles.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>

namespace dotforge {

namespace {

// The only things the program keeps between runs are the dialogs' last folders.
QSettings UserSettings() {
    return QSettings(QStringLiteral("Dotforge"), QStringLiteral("dotforge"));
}

constexpr QSize kPreviewSize(160, 120);
// Far beyond any picture the program makes or ships; the preview would hold the dialog up while
// it decodes.
constexpr qint64 kMaxPreviewBytes = qint64{64} << 20;

// Qt's own dialog, so that the checks below apply whatever the desktop offers.
std::unique_ptr<QFileDialog> NewWidgetDialog(std::unique_ptr<QFileDialog> dialog) {
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // The descriptions already name their patterns.
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    return dialog;
}

class TFolderCheckingDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        const QString problem = files.isEmpty() ? QString() : TSaveDialog::FolderProblem(files[0]);
        if (!problem.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), problem);
            return;
        }
        QFileDialog::accept();
    }
};

// The preview of the file under the cursor. Clicking a file reports it twice (as the current
// file and as the selection), and a preview decodes the whole picture, so a file just shown is not
// read again, and a file too large to be a picture worth waiting for is not read at all.
class TPicturePreview : public QLabel {
  public:
    explicit TPicturePreview(QWidget* parent) : QLabel(parent) {
        setObjectName(QStringLiteral("preview"));
        setFixedSize(kPreviewSize);
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::StyledPanel);
    }

    void Show(const QString& path) {
        if (path == shown_) return;
        shown_ = path;
        clear();
        const QFileInfo info(path);
        if (!info.isFile() || info.size() > kMaxPreviewBytes) return;
        try {
            const TPicture picture = LoadPictureFile(FilePath(path));
            if (!picture.HasBitmap()) return;
            const QImage image = ToQImage(*picture.Bitmap());
            setPixmap(QPixmap::fromImage(
                image.scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        } catch (const std::exception&) {
            // Not a picture we can read: the preview stays empty, as it does for a folder.
        }
    }

  private:
    QString shown_;
};

} // namespace

QStringList TFileDialog::NameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(QStringLiteral("%1 (%2)").arg(parts[i], patterns));
    }
    return filters;
}

QString TFileDialog::StartFolder() const {
    if (!lastFolder_.isEmpty()) return lastFolder_;
    if (!folderMemoryKey_.isEmpty()) {
        const QString remembered = UserSettings().value(folderMemoryKey_).toString();
        // A folder removed since, or a hand-edited value, is no place to open in.
        if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return remembered;
    }
    return initialDir_;
}

bool TFileDialog::Execute(QWidget* owner) {
    if (!RunDialog(owner)) return false;
    lastFolder_ = QFileInfo(fileName_).absolutePath();
    if (!folderMemoryKey_.isEmpty()) UserSettings().setValue(folderMemoryKey_, lastFolder_);
    return true;
}

bool TFileDialog::RunDialog(QWidget* owner) {
    if (runner_) return runner_(*this);
    const std::unique_ptr<QFileDialog> dialog = CreateDialog(owner);
    const QStringList filters = NameFilters(filter_);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        dialog->selectNameFilter(filters.value(std::max(filterIndex_, 1) - 1, filters.first()));
    }
    QString suffix = defaultExt_;
    if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    dialog->setDefaultSuffix(suffix);
    if (const QString folder = StartFolder(); !folder.isEmpty()) dialog->setDirectory(folder);
    if (!fileName_.isEmpty()) dialog->selectFile(fileName_);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return false;
    fileName_ = dialog->selectedFiles().first();
    return true;
}

QString TSaveDialog::FolderProblem(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return {}; // the dialog opens the folder instead of saving to it
    const QDir folder = info.absoluteDir();
    if (folder.exists()) return {};
    return QStringLiteral("%1\nThe folder does not exist. Check the path and try again.")
        .arg(QDir::toNativeSeparators(folder.path()));
}

std::unique_ptr<QFileDialog> TSaveDialog::CreateDialog(QWidget* owner) {
    auto dialog = NewWidgetDialog(std::make_unique<TFolderCheckingDialog>(owner));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Ask before overwriting an existing file (Qt's default, stated because it matters here).
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    return dialog;
}

std::unique_ptr<QFileDialog> TOpenPictureDialog::CreateDialog(QWidget* owner) {
    auto dialog = NewWidgetDialog(std::make_unique<QFileDialog>(owner));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Picture extensions come in either case; a platform whose file names are case-sensitive
    // must not hide "photo.jpg" from "*.JPG".
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        auto* preview = new TPicturePreview(dialog.get());
        grid->addWidget(preview, 1, grid->columnCount(), Qt::AlignTop);
        QObject::connect(dialog.get(), &QFileDialog::currentChanged, preview,
                         [preview](const QString& path) { preview->Show(path); });
        // A file picked by typing its name is selected without becoming the current one.
        QFileDialog* picker = dialog.get();
        if (auto* list = picker->findChild<QAbstractItemView*>(QStringLiteral("listView")))
            QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged,
                             preview, [picker, preview] {
                                 const QStringList chosen = picker->selectedFiles();
                                 if (!chosen.isEmpty()) preview->Show(chosen.first());
                             });
    }
    return dialog;
}

} // namespace dotforge
