#include "MainWindow/Snippets/Detail/SnippetsDetailViewController.h"

#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/MetadataText.h"
#include "RichText/RtfReader.h"
#include "RichText/RtfWriter.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Store/Snippet/AbbreviationFormatter.h"
#include "Store/Snippet/SnippetActions.h"
#include "Store/Snippet/SnippetKeys.h"
#include "Widgets/StyledTextLabel.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

QLineEdit* makeField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    QFont font = field->font();
    font.setWeight(QFont::Medium);
    field->setFont(font);
    field->setFrame(false);
    return field;
}

QLabel* makeHeader(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

SnippetsDetailViewController::SnippetsDetailViewController(
    std::shared_ptr<DatabaseWriter> database, ActionAlert alert, QWidget* parent)
    : QWidget(parent)
    , m_database(std::move(database))
    , m_alert(std::move(alert))
    , m_tabs(new QStackedWidget(this))
    , m_noSelection(new QLabel(this))
    , m_title(makeField(this))
    , m_abbreviation(makeField(this))
    , m_contentType(new QComboBox(this))
    , m_text(new QTextEdit(this))
    , m_contentLength(new StyledTextLabel(this))
    , m_cursorPosition(new QLabel(this))
{
    buildViews();
    m_selectionObservation = observe([this] { showSelection(); });
}

SnippetsDetailViewController::~SnippetsDetailViewController()
{
    m_text->removeEventFilter(this);
}

void SnippetsDetailViewController::buildViews()
{
    m_noSelection->setTextFormat(Qt::PlainText);
    m_noSelection->setAlignment(Qt::AlignCenter);
    m_noSelection->setForegroundRole(QPalette::PlaceholderText);
    QFont font = m_noSelection->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setWeight(QFont::Medium);
    m_noSelection->setFont(font);

    m_title->setAccessibleName(tr("Title"));
    m_abbreviation->setAccessibleName(tr("Abbreviation"));
    m_abbreviation->setValidator(new AbbreviationFormatter(m_abbreviation));
    for (const SnippetContentType type : SnippetContentTypes::allCases) {
        m_contentType->addItem(
            SnippetContentTypes::title(type), QVariant::fromValue(SnippetContentTypes::rawValue(type)));
    }
    // A snippet keeps the kind it was made with: converting would have to drop or invent formatting.
    m_contentType->setEnabled(false);
    m_text->setAccessibleName(tr("Text"));
    m_text->setAcceptRichText(false); // pasted markup arrives as its text; a rich snippet keeps its own formatting
    m_text->document()->setDocumentMargin(10);
    m_cursorPosition->hide();
    m_contentLength->setDefaultColor(NamedColor::SecondaryLabel);

    auto* editor = new QWidget(m_tabs);
    auto* fields = new QFormLayout;
    fields->addRow(makeHeader(tr("Title:"), editor), m_title);
    fields->addRow(makeHeader(tr("Abbreviation:"), editor), m_abbreviation);
    fields->addRow(makeHeader(tr("Content Type:"), editor), m_contentType);
    auto* editorLayout = new QVBoxLayout(editor);
    editorLayout->addLayout(fields);
    editorLayout->addWidget(m_text, 1);
    auto* footer = new QHBoxLayout;
    footer->addWidget(m_contentLength);
    footer->addStretch();
    footer->addWidget(m_cursorPosition);
    editorLayout->addLayout(footer);
    m_tabs->addWidget(m_noSelection);
    m_tabs->addWidget(editor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);

    connect(m_title, &QLineEdit::editingFinished, this, [this] { saveSnippetEdits(); });
    connect(
        m_abbreviation, &QLineEdit::editingFinished, this, &SnippetsDetailViewController::abbreviationEditingFinished);
    connect(m_text, &QTextEdit::textChanged, this, &SnippetsDetailViewController::followTextEdit);
    // The document tells of each new step of its undo history before the change it made; an undo or a redo
    // adds none and moves through the steps instead.
    connect(m_text->document(), &QTextDocument::undoCommandAdded, this, [this] { m_undoStepAdded = true; });
    // Where each change was; two before the text is followed leave it to comparing the texts.
    connect(m_text->document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        m_changeCount += 1;
        m_change = ShownStoredText::Span{ position, removed, added };
    });
    m_text->installEventFilter(this);
}

int SnippetsDetailViewController::currentTab() const
{
    return m_tabs->currentIndex();
}

void SnippetsDetailViewController::showSelection()
{
    const QList<Snippet> snippets = Shared<QList<Snippet>>(currentSnippetsKey).get();
    // An edit still open belongs to the snippet shown until now.
    saveSnippetEdits();
    if (snippets.size() == 1) {
        m_tabs->setCurrentIndex(1);
        showSnippet(snippets.first());
        return;
    }
    m_snippet.reset();
    m_noSelection->setText(
        snippets.isEmpty() ? tr("No Selection") : tr("%n Snippets Selected", nullptr, int(snippets.size())));
    m_tabs->setCurrentIndex(0);
}

void SnippetsDetailViewController::showSnippet(const Snippet& snippet)
{
    m_snippet = snippet;
    m_refusedAbbreviation.reset();
    m_title->setText(snippet.title);
    // Shown as stored: the rule applies to typing, not to what is already there.
    const QValidator* formatter = m_abbreviation->validator();
    m_abbreviation->setValidator(nullptr);
    m_abbreviation->setText(snippet.abbreviation);
    m_abbreviation->setValidator(formatter);
    const QSignalBlocker blocker(m_text);
    m_text->clear();
    std::unique_ptr<QTextDocument> rich;
    if (snippet.contentType == SnippetContentType::RichText && snippet.rtfData) {
        rich = RtfReader::read(*snippet.rtfData);
    }
    if (rich) {
        QTextCursor(m_text->document()).insertFragment(QTextDocumentFragment(rich.get()));
    } else {
        m_text->setPlainText(snippet.content);
    }
    m_text->document()->setModified(false);
    m_shownText.emplace(snippet.content, m_text->document()->toRawText());
    m_undoSteps = m_text->document()->availableUndoSteps();
    m_undoStepAdded = false;
    m_changeCount = 0;
    m_contentLength->setStyledText(lineAndCharacterCountText(snippet.content));
    m_contentType->setCurrentIndex(m_contentType->findData(SnippetContentTypes::rawValue(snippet.contentType)));
}

void SnippetsDetailViewController::beginEditing()
{
    if (m_snippet) {
        m_title->setFocus(Qt::OtherFocusReason);
        m_title->selectAll();
    }
}

void SnippetsDetailViewController::followTextEdit()
{
    // Typing adds a step to the undo history or grows the last one; an undo or a redo goes back or forth.
    const int steps = m_text->document()->availableUndoSteps();
    const bool typed = std::exchange(m_undoStepAdded, false) || steps == m_undoSteps;
    using Edit = ShownStoredText::Edit;
    const Edit edit = typed ? Edit::Typed : (steps < m_undoSteps ? Edit::Undo : Edit::Redo);
    m_undoSteps = steps;
    const std::optional<ShownStoredText::Span> change
        = std::exchange(m_changeCount, 0) == 1 ? std::optional(m_change) : std::nullopt;
    if (m_shownText) {
        m_shownText->follow(m_text->document()->toRawText(), edit, change);
    }
    m_contentLength->setStyledText(lineAndCharacterCountText(m_text->toPlainText()));
}

bool SnippetsDetailViewController::checkAbbreviationAvailable()
{
    const QString text = m_abbreviation->text();
    if (text.isEmpty() || !m_snippet || !m_database) {
        return true;
    }
    const auto lookup = withErrorReporting([&] {
        return m_database->read([&](Database& db) { return fetchSnippetWithAbbreviation(db, m_snippet->id, text); });
    });
    if (lookup && !lookup->failed && !lookup->snippet) {
        return true;
    }
    // A lookup that failed cannot promise the abbreviation is free, and two snippets must never share one.
    const QString informative = lookup && lookup->snippet
        ? tr("Abbreviation “%1” has been assigned to “%2”.").arg(text, lookup->snippet->title)
        : tr("Abbreviation “%1” could not be checked.").arg(text);
    m_refusedAbbreviation = text;
    m_alert(window(), tr("Abbreviation Not Available"), informative);
    return false;
}

void SnippetsDetailViewController::abbreviationEditingFinished()
{
    if (m_snippet && m_abbreviation->text() != m_snippet->abbreviation && !checkAbbreviationAvailable()) {
        // The field keeps the refused text and the focus, as if editing had not ended; unless the focus left it
        // for another snippet, which is then shown in its place.
        QTimer::singleShot(0, m_abbreviation, [this, id = m_snippet->id] {
            if (m_snippet && m_snippet->id == id) {
                m_abbreviation->setFocus(Qt::OtherFocusReason);
            }
        });
        return;
    }
    saveSnippetEdits();
}

bool SnippetsDetailViewController::saveSnippetEdits()
{
    if (!m_snippet || !m_database) {
        return false;
    }
    QString abbreviation = m_abbreviation->text();
    // An abbreviation refused already is not asked about again (the user has seen why).
    if (abbreviation != m_snippet->abbreviation
        && (abbreviation == m_refusedAbbreviation || !checkAbbreviationAvailable())) {
        abbreviation = m_snippet->abbreviation; // the other edits are still kept
    }
    // Only what the user changed is written: a title or text as it was shown stays as stored, even where the
    // field or the document shows some of its characters differently.
    const QString typedTitle = m_title->text();
    const QString title = typedTitle == m_snippet->title ? typedTitle : typedTitle.trimmed();
    m_shownText->follow(m_text->document()->toRawText());
    const QString content = m_shownText->text();
    const bool rich = m_snippet->contentType == SnippetContentType::RichText;
    const bool textChanged = content != m_snippet->content || (rich && m_text->document()->isModified());
    if (title == m_snippet->title && abbreviation == m_snippet->abbreviation && !textChanged) {
        return false;
    }
    // A rich-text snippet's RTF is written again from what the editor holds, so it says what `content` says.
    const std::optional<QByteArray> rtf
        = rich && textChanged ? std::optional(RtfWriter::write(*m_text->document())) : std::nullopt;
    const SnippetEdits edits{ title, abbreviation, content, rtf };
    const auto saved = withErrorReporting(
        [&] { return m_database->write([&](Database& db) { return ::saveSnippetEdits(db, m_snippet->id, edits); }); });
    if (!saved || !*saved) {
        return false;
    }
    m_snippet->title = title;
    m_snippet->abbreviation = AbbreviationFormatter::formatted(abbreviation).value_or(abbreviation);
    m_snippet->content = content;
    if (rtf) {
        m_snippet->rtfData = rtf;
    }
    m_text->document()->setModified(false);
    m_shownText->saved();
    return true;
}

bool SnippetsDetailViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::FocusOut) {
        saveSnippetEdits();
    }
    return QWidget::eventFilter(watched, event);
}
