/*
 * Runs the shared editor dialog: the constructor builds the buttons and labels, a subclass adds
 * its text view through setUpViews and reports each change through textDidChange, which keeps Save
 * and the count current. Save asks the subclass for editedContent and writes it through
 * runInBackground. saveFinished then either reports the replacement and closes the sheet, or shows
 * the failure alert. While writing, m_saving blocks Cancel, Escape and edits.
 */
#include "MainWindow/TextEditor/EditorSheet.h"

#include "Core/BackgroundWork.h"
#include "Extensions/MetadataText.h"
#include "Store/History/HistoryEdits.h"
#include "Widgets/ScreenFit.h"
#include "Widgets/StyledTextLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr QSize sheetSize(520, 380);

} // namespace

EditorSheet::EditorSheet(HistoryEditorServices services, History history, QWidget* parent)
    : QDialog(parent)
    , m_services(std::move(services))
    , m_history(std::move(history))
    , m_saveButton(new QPushButton(tr("&Save"), this))
    , m_cancelButton(new QPushButton(tr("Cancel"), this))
    , m_textInfoLabel(new StyledTextLabel(this))
    , m_noticeLabel(new QLabel(this))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Edit"));
    resize(sheetSize);
    // Called after resize, so the fit works on the sheet's final size.
    ScreenFit::keepOnScreen(*this);
    m_saveButton->setEnabled(false);
    // Return belongs to the text view, and never saves from elsewhere in the sheet either: Save is pressed
    // with the pointer, Alt+S or Space, Cancel also with Escape.
    m_saveButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);
    m_textInfoLabel->setDefaultColor(NamedColor::SecondaryLabel);
    QFont countFont = m_textInfoLabel->font();
    // Shrinks the count's font to 11/13 of the default, so a 13 pt font becomes 11 pt.
    countFont.setPointSizeF(countFont.pointSizeF() * 11.0 / 13.0);
    m_textInfoLabel->setFont(countFont);
    m_noticeLabel->setTextFormat(Qt::PlainText);
    m_noticeLabel->setWordWrap(true);
    m_noticeLabel->hide();
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
}

void EditorSheet::setUpViews(QWidget* textView, const QString& heading)
{
    auto* layout = new QVBoxLayout(this);
    if (!heading.isEmpty()) {
        auto* title = new QLabel(heading, this);
        title->setTextFormat(Qt::PlainText);
        QFont font = title->font();
        // The heading grows by 14/13, so 13 pt becomes 14 pt.
        font.setPointSizeF(font.pointSizeF() * 14.0 / 13.0);
        font.setWeight(QFont::Medium);
        title->setFont(font);
        layout->addWidget(title);
    }
    // Stretch 1 gives the text view all spare height, while the notice and the button row keep
    // their natural size.
    layout->addWidget(textView, 1);
    layout->addWidget(m_noticeLabel);
    auto* buttons = new QHBoxLayout;
    // The count takes the free width, which pushes Cancel and Save to the right edge.
    buttons->addWidget(m_textInfoLabel, 1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_saveButton);
    layout->addLayout(buttons);
    textView->setFocus();
}

void EditorSheet::showInitialText(const QString& plainText)
{
    m_textInfoLabel->setStyledText(lineAndCharacterCountText(plainText));
}

void EditorSheet::textDidChange(const QString& plainText)
{
    // Each condition must hold: for example, text made empty, a refusal or a write in progress
    // each keeps Save off.
    m_saveButton->setEnabled(!m_saving && !m_savingRefused && !plainText.isEmpty());
    showInitialText(plainText);
}

void EditorSheet::refuseSaving(const QString& reason)
{
    // The flag outlives later edits, so textDidChange cannot turn Save back on.
    m_savingRefused = true;
    m_saveButton->setEnabled(false);
    m_noticeLabel->setText(reason);
    m_noticeLabel->show();
}

bool EditorSheet::save()
{
    // The button's state is the single gate, so a call made while Save is off, as during a write,
    // starts nothing.
    if (!m_saveButton->isEnabled()) {
        return false;
    }
    std::optional<EditedContent> content = editedContent();
    if (!content) {
        return false;
    }
    if (!m_services.database) {
        showSaveFailure(tr("The history was left as it was."));
        return false;
    }
    // Set before the task starts, so the text, Cancel and Escape are locked for the whole write.
    setSaving(true);
    // The persistence and favicon folders are the process's own and outlive the sheet; the task holds the
    // database and copies of the rest, so a sheet closed meanwhile only loses the answer.
    runInBackground(
        this,
        [database = m_services.database, &persistence = m_services.persistence, &favicons = m_services.favicons,
            edited = m_history, content = std::move(*content)] {
            return replaceHistoryContent(HistoryEditStore{ *database, persistence, favicons }, edited, content);
        },
        [this](const std::optional<History>& saved) { saveFinished(saved); });
    return true;
}

void EditorSheet::saveFinished(const std::optional<History>& saved)
{
    // Unlocked first, so after a failure the user can keep editing and try again.
    setSaving(false);
    if (!saved) {
        showSaveFailure(tr("The history was left as it was."));
        return;
    }
    if (m_services.replaced) {
        m_services.replaced(m_history.id, saved->id);
    }
    accept();
}

void EditorSheet::setSaving(bool saving)
{
    m_saving = saving;
    // Save was enabled when the write started, and the text could not change since.
    m_saveButton->setEnabled(!saving);
    m_cancelButton->setEnabled(!saving);
    setTextReadOnly(saving);
}

void EditorSheet::reject()
{
    // A reject during a write is dropped rather than queued; in that state the sheet closes only
    // through saveFinished's accept.
    if (!m_saving) {
        QDialog::reject();
    }
}

void EditorSheet::showSaveFailure(const QString& informativeText)
{
    // With no alert set, a failure leaves the sheet open without any message.
    if (m_services.alert) {
        m_services.alert(this, tr("Failed to Save"), informativeText);
    }
}
