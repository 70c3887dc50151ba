#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

namespace dotforge {

// A file dialog as the windows use it: set the file name, default extension and filter, run it,
// read the chosen file name.
class TFileDialog : public QObject {
    Q_OBJECT

  public:
    // Stands in for the modal dialog (tests): gets the dialog with its settings, sets FileName
    // to the chosen file and returns true, or returns false as a cancelled dialog does.
    using TRunner = std::function<bool(TFileDialog& dialog)>;

    explicit TFileDialog(QObject* owner = nullptr) : QObject(owner) {}

    QString FileName() const { return fileName_; }
    void SetFileName(const QString& fileName) { fileName_ = fileName; }
    QString DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const QString& extension) { defaultExt_ = extension; }
    // Pairs of description and patterns separated by '|', patterns within a pair by ';':
    // "BMP files (*.BMP)|*.BMP".
    QString Filter() const { return filter_; }
    void SetFilter(const QString& filter) { filter_ = filter; }
    // 1 for the first pair; 0 counts as 1.
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    // Where the dialog opens until a file has been chosen; later it opens where that file was.
    QString InitialDir() const { return initialDir_; }
    void SetInitialDir(const QString& folder) { initialDir_ = folder; }
    // Keeps the folder of the chosen file in the user's settings under this key, so that the
    // dialog opens there again in the next run of the program too. Empty (the default): the
    // folder is remembered only while the dialog lives.
    void SetFolderMemoryKey(const QString& key) { folderMemoryKey_ = key; }
    // Where the dialog opens when run now.
    QString StartFolder() const;

    void SetRunner(TRunner runner) { runner_ = std::move(runner); }

    // Runs the dialog modally over owner; true when a file was chosen (FileName then holds it).
    bool Execute(QWidget* owner);

    // The filter as the name filters of a Qt file dialog, each naming its patterns.
    static QStringList NameFilters(const QString& filter);

  protected:
    // A dialog of the right kind for this component; Execute adds the common settings.
    virtual std::unique_ptr<QFileDialog> CreateDialog(QWidget* owner) = 0;

  private:
    // The runner or the modal dialog; true when a file was chosen.
    bool RunDialog(QWidget* owner);

    QString fileName_;
    QString defaultExt_;
    QString filter_;
    int filterIndex_ = 1;
    QString initialDir_;
    QString lastFolder_;
    QString folderMemoryKey_;
    TRunner runner_;
};

// Asks before overwriting an existing file and accepts only files in an existing folder.
class TSaveDialog : public TFileDialog {
    Q_OBJECT

  public:
    using TFileDialog::TFileDialog;

    // Why a chosen path cannot be saved to, or an empty text when it can.
    static QString FolderProblem(const QString& path);

  protected:
    std::unique_ptr<QFileDialog> CreateDialog(QWidget* owner) override;
};

// Opens an existing picture file, showing a preview of the file under the cursor. Its patterns
// match file names in any letter case, as picture extensions come in both.
class TOpenPictureDialog : public TFileDialog {
    Q_OBJECT

  public:
    using TFileDialog::TFileDialog;

  protected:
    std::unique_ptr<QFileDialog> CreateDialog(QWidget* owner) override;
};

} // namespace dotforge
