#include "PasteList/PasteListKeys.h"

#include "PasteList/PasteListKey.h"
#include "Widgets/KeyModifiers.h"

namespace {

using Kind = PasteListKeyCommand::Kind;

PasteListKeyCommand command(Kind kind)
{
    return { .kind = kind };
}

PasteListKeyCommand pasteSelected(const QKeyEvent& event)
{
    const bool plainText
        = (significantModifiers(event) & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) != Qt::NoModifier;
    return { .kind = Kind::PasteSelected, .plainText = plainText };
}

// A key that acts only with exactly these modifiers and is taken, without effect, with any others.
PasteListKeyCommand onlyWith(const QKeyEvent& event, Qt::KeyboardModifiers modifiers, Kind kind)
{
    return command(hasOnlyModifiers(event, modifiers) ? kind : Kind::Consume);
}

PasteListKeyCommand tableKeyCommand(const QKeyEvent& event, PasteListKey key)
{
    if (const auto row = digitIndex(key)) {
        return { .kind = Kind::PasteRow, .row = *row };
    }
    switch (key) {
    case PasteListKey::N:
        return onlyWith(event, Qt::ControlModifier, Kind::SelectNext);
    case PasteListKey::P:
        return onlyWith(event, Qt::ControlModifier, Kind::SelectPrevious);
    case PasteListKey::DownArrow:
    case PasteListKey::J:
        return onlyWith(event, Qt::NoModifier, Kind::SelectNext);
    case PasteListKey::UpArrow:
    case PasteListKey::K:
        return onlyWith(event, Qt::NoModifier, Kind::SelectPrevious);
    case PasteListKey::F:
    case PasteListKey::Slash:
        return onlyWith(event, Qt::NoModifier, Kind::FocusSearch);
    case PasteListKey::Return:
        return hasOnlyModifiers(event, Qt::ControlModifier) ? command(Kind::Reveal) : pasteSelected(event);
    default:
        break;
    }
    return {};
}

} // namespace

PasteListKeyCommand keyEquivalentCommand(const QKeyEvent& event)
{
    if (!hasOnlyModifiers(event, Qt::ControlModifier)) {
        return {};
    }
    const auto key = pasteListKey(event);
    if (!key) {
        return {};
    }
    if (const auto row = digitIndex(*key)) {
        return { .kind = Kind::PasteRow, .row = *row };
    }
    return key == PasteListKey::Return ? command(Kind::Reveal) : PasteListKeyCommand{};
}

PasteListKeyCommand listKeyCommand(const QKeyEvent& event)
{
    if (const auto key = pasteListKey(event)) {
        return tableKeyCommand(event, *key);
    }
    if (event.key() == Qt::Key_Space && hasNoModifier(event)) {
        return command(Kind::QuickLook);
    }
    if (event.key() == Qt::Key_Escape) {
        return command(Kind::Close);
    }
    return {};
}

PasteListKeyCommand searchFieldKeyCommand(const QKeyEvent& event, bool fieldIsEmpty)
{
    switch (event.key()) {
    case Qt::Key_Up:
        return command(Kind::SelectPrevious);
    case Qt::Key_Down:
        return command(Kind::SelectNext);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return pasteSelected(event);
    case Qt::Key_Escape:
        return command(fieldIsEmpty ? Kind::Close : Kind::ClearSearch);
    default:
        break;
    }
    return {};
}
