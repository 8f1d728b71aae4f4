#include "Widgets/ShortcutRecorder.h"

#include "Platform/HotKeys/GlobalShortcuts.h"
#include "Settings/ShortcutName.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

constexpr Qt::KeyboardModifiers recordedModifiers
    = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;

// A key alone, or with Shift only, would fire whenever the user types it.
bool needsModifier(const QKeyCombination& combination)
{
    const bool functionKey = combination.key() >= Qt::Key_F1 && combination.key() <= Qt::Key_F35;
    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !functionKey && !(combination.keyboardModifiers() & chord);
}

QString shown(const QKeySequence& sequence)
{
    return sequence.toString(QKeySequence::NativeText);
}

// The modifiers held so far, as the field shows them while the user looks for the key: "Ctrl+Alt+…".
QString heldModifiers(Qt::KeyboardModifiers modifiers)
{
    QString text = QKeySequence(QKeyCombination(modifiers, Qt::Key_A)).toString(QKeySequence::NativeText);
    text.chop(1);
    return text + QStringLiteral("…");
}

} // namespace

ShortcutRecorder::ShortcutRecorder(GlobalShortcuts& shortcuts, QString name, QWidget* parent)
    : QWidget(parent)
    , m_shortcuts(shortcuts)
    , m_name(std::move(name))
    , m_field(new QPushButton(this))
    , m_clear(new QToolButton(this))
    , m_message(new QLabel(this))
{
    m_field->setObjectName(QStringLiteral("field"));
    m_field->setMinimumWidth(160);
    m_field->setAutoDefault(false);
    m_field->installEventFilter(this);
    m_clear->setObjectName(QStringLiteral("clear"));
    m_clear->setText(QStringLiteral("×"));
    m_clear->setToolTip(tr("Clear Shortcut"));
    m_clear->setAutoRaise(true);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setForegroundRole(QPalette::PlaceholderText);
    m_message->hide();
    setFocusProxy(m_field);
    // A screen reader names the field after the shortcut it records and reads the combination as its
    // description: the field's own text is only the combination.
    const auto shortcut = fromRawValue<ShortcutName>(m_name);
    const QString label = shortcut && !title(*shortcut).isEmpty() ? title(*shortcut) : m_name;
    setAccessibleName(label);
    m_field->setAccessibleName(label);
    m_clear->setAccessibleName(tr("Clear Shortcut"));
    m_clear->setAccessibleDescription(label);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_field, 1);
    row->addWidget(m_clear);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(row);
    layout->addWidget(m_message);

    connect(m_field, &QPushButton::clicked, this, [this] { m_recording ? cancelByUser() : startRecording(); });
    connect(m_clear, &QToolButton::clicked, this, [this] { record(QKeySequence()); });
    connect(&m_shortcuts, &GlobalShortcuts::shortcutChanged, this, [this](const QString& changed) {
        if (changed == m_name && !m_recording) {
            showStored();
        }
    });
    showStored();
}

ShortcutRecorder::~ShortcutRecorder()
{
    if (m_recording) {
        stopRecording();
    }
}

QString ShortcutRecorder::message() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

QString ShortcutRecorder::fieldText() const
{
    return m_field->text();
}

void ShortcutRecorder::startRecording()
{
    if (m_recording) {
        return;
    }
    m_recording = true;
    m_message->hide();
    setFieldText(tr("Type Shortcut…"));
    m_field->setFocus(Qt::OtherFocusReason);
    // Keys another program grabbed never reach a focused window; while the keyboard is ours they do, so
    // such a combination can be refused here instead of silently never arriving.
    m_field->grabKeyboard();
    m_shortcuts.setPaused(true);
}

void ShortcutRecorder::cancelRecording()
{
    if (m_recording) {
        stopRecording();
        showStored();
    }
}

void ShortcutRecorder::cancelByUser()
{
    if (m_recording) {
        cancelRecording();
        emit cancelled();
    }
}

void ShortcutRecorder::stopRecording()
{
    m_recording = false;
    m_field->releaseKeyboard();
    m_shortcuts.setPaused(false);
}

void ShortcutRecorder::record(const QKeySequence& sequence)
{
    if (m_recording) {
        stopRecording();
    }
    if (const QString refusal = refusalFor(sequence); !refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    const ShortcutChange change = m_shortcuts.setShortcut(m_name, sequence);
    switch (change.failure) {
    case ShortcutChange::Failure::None:
        m_message->hide();
        showStored();
        emit recorded();
        return;
    case ShortcutChange::Failure::NotStored:
        refuse(tr("%1 could not be saved: the settings file cannot be written.").arg(shown(sequence)));
        return;
    case ShortcutChange::Failure::Unusable:
    case ShortcutChange::Failure::HeldByAnotherProgram:
        refuse(tr("%1 is held by another program. Choose another combination.").arg(shown(sequence)));
        return;
    }
}

QString ShortcutRecorder::refusalFor(const QKeySequence& sequence) const
{
    if (sequence.isEmpty()) {
        return {};
    }
    if (needsModifier(sequence[0])) {
        return tr("Use %1 with Ctrl, Alt or Super, so that typing it does not trigger the shortcut.")
            .arg(shown(sequence));
    }
    if (const QString other = m_shortcuts.nameUsing(sequence, m_name); !other.isEmpty()) {
        const auto otherName = fromRawValue<ShortcutName>(other);
        const QString otherTitle = otherName && !title(*otherName).isEmpty() ? title(*otherName) : other;
        return tr("%1 is already used for “%2”.").arg(shown(sequence), otherTitle);
    }
    return {};
}

void ShortcutRecorder::refuse(const QString& message)
{
    m_message->setText(message);
    m_message->show();
    showStored();
    emit refused();
}

void ShortcutRecorder::showStored()
{
    const QKeySequence stored = m_shortcuts.shortcut(m_name);
    setFieldText(stored.isEmpty() ? tr("Record Shortcut") : shown(stored));
    m_clear->setEnabled(!stored.isEmpty());
}

void ShortcutRecorder::setFieldText(const QString& text)
{
    m_field->setText(text);
    m_field->setAccessibleDescription(text);
}

bool ShortcutRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleKey(static_cast<const QKeyEvent&>(*event));
    case QEvent::KeyRelease: {
        // The button would take the release of the Space that started listening as a click.
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (m_recording || key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            return true;
        }
        break;
    }
    case QEvent::ShortcutOverride:
        // While listening every key is ours, also the ones the window uses as shortcuts.
        if (m_recording) {
            event->accept();
            return true;
        }
        break;
    case QEvent::FocusOut:
    case QEvent::Hide:
        cancelRecording();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool ShortcutRecorder::handleKey(const QKeyEvent& event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers() & recordedModifiers;
    if (!m_recording) {
        if (modifiers == Qt::NoModifier && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            startRecording();
            return true;
        }
        return false;
    }
    if (isModifierKey(key) || key == Qt::Key_unknown || key == 0) {
        setFieldText(modifiers == Qt::NoModifier ? tr("Type Shortcut…") : heldModifiers(modifiers));
        return true;
    }
    if (modifiers == Qt::NoModifier && key == Qt::Key_Escape) {
        cancelByUser();
    } else if (modifiers == Qt::NoModifier && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        record(QKeySequence());
    } else {
        record(QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key))));
    }
    return true;
}
