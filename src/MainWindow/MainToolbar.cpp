/*
 * Builds the main window's toolbar from a comma-separated list of identifiers kept in a shared
 * setting, and rebuilds it from scratch whenever the observation set up in the constructor runs.
 * rebuild deletes every action and holder menu, then adds separators, spacers and items in list
 * order, and remembers the flexible space before the separator so that alignWithSidebar can widen
 * it. Alignment runs on a zero-interval single-shot timer that sidebar moves and resizes, toolbar
 * resizes and showing all restart, so it runs once, after layout. The context menu's toggles go
 * through setItemShown, which only writes the setting, and the toolbar changes when that write
 * reaches the observation.
 */
#include "MainWindow/MainToolbar.h"

#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/MenuMadeOnShow.h"
#include "Widgets/MenuPopup.h"
#include "Widgets/SymbolIcon.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int searchFieldWidth = 220;
// Width in pixels of each fixed "space" item.
constexpr int spaceWidth = 16;

// Flexible spacers expand to share the toolbar's leftover width; fixed ones take spaceWidth. The
// returned action is the handle rebuild uses to reach the spacer widget.
QAction* addSpacer(QToolBar& toolbar, bool flexible)
{
    auto* spacer = new QWidget(&toolbar);
    spacer->setSizePolicy(flexible ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Preferred);
    if (!flexible) {
        spacer->setFixedWidth(spaceWidth);
    }
    return toolbar.addWidget(spacer);
}

} // namespace

MainToolbar::MainToolbar(Handlers handlers, QWidget* parent)
    : QToolBar(parent)
    , m_handlers(std::move(handlers))
{
    setObjectName(QStringLiteral("MainToolbar"));
    setWindowTitle(tr("Toolbar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // Restarting a single-shot timer that is already running does not queue a second timeout, so
    // several alignment requests in one event-loop pass lead to one alignWithSidebar call, made
    // after pending layout work.
    m_alignTimer.setSingleShot(true);
    m_alignTimer.setInterval(0);
    connect(&m_alignTimer, &QTimer::timeout, this, &MainToolbar::alignWithSidebar);
    // rebuild returns early when the list is unchanged and the toolbar already has actions, so a
    // run that finds the same arrangement leaves the toolbar as it is.
    m_arrangementObservation = observe([this] {
        Shared<std::optional<QString>>(mainToolbarItemsKey).get();
        rebuild(savedItemIdentifiers());
    });
}

MainToolbar::~MainToolbar() = default;

QStringList MainToolbar::defaultItemIdentifiers()
{
    // The first flexibleSpace comes before the separator, so it is the tracking space and New sits
    // just left of the separator.
    return { flexibleSpace, rawValue(ToolbarItem::New), sidebarTrackingSeparator, rawValue(ToolbarItem::Copy),
        rawValue(ToolbarItem::CopyAsPlainText), rawValue(ToolbarItem::Open), rawValue(ToolbarItem::ShowInFinder),
        rawValue(ToolbarItem::Edit), rawValue(ToolbarItem::Search), flexibleSpace };
}

QStringList MainToolbar::allowedItemIdentifiers()
{
    // The three spacer identifiers first, then one raw value for each ToolbarItem.
    QStringList identifiers{ sidebarTrackingSeparator, flexibleSpace, space };
    for (const ToolbarItem item : allCases<ToolbarItem>()) {
        identifiers.append(rawValue(item));
    }
    return identifiers;
}

// Unknown identifiers are dropped, and an item identifier is kept only at its first place, while
// spacers and the separator may repeat. For example, "new,space,new,bogus,space" gives new, space,
// space. A saved but empty value gives an empty arrangement; only no value at all gives the
// default.
QStringList MainToolbar::savedItemIdentifiers()
{
    const std::optional<QString> saved = Shared<std::optional<QString>>(mainToolbarItemsKey).get();
    if (!saved) {
        return defaultItemIdentifiers();
    }
    const QStringList allowed = allowedItemIdentifiers();
    QStringList identifiers;
    for (const QString& identifier : saved->split(u',', Qt::SkipEmptyParts)) {
        const bool isItem = fromRawValue<ToolbarItem>(identifier).has_value();
        if (allowed.contains(identifier) && !(isItem && identifiers.contains(identifier))) {
            identifiers.append(identifier);
        }
    }
    return identifiers;
}

QAction* MainToolbar::itemAction(ToolbarItem item) const
{
    // QHash::value gives a null pointer for an item that has no action.
    return m_actions.value(item);
}

void MainToolbar::rebuild(const QStringList& identifiers)
{
    if (identifiers == m_identifiers && !actions().isEmpty()) {
        return;
    }
    // The search field is deleted along with its action below, so its text is taken first and put
    // into the new field at the end.
    const QString searchText = m_searchField ? m_searchField->text() : QString();
    const QList<QAction*> old = actions();
    clear();
    qDeleteAll(old); // their widgets (spacers, the search field) go with them
    qDeleteAll(m_holders);
    m_actions.clear();
    m_holders.clear();
    m_identifiers = identifiers;
    m_trackingSpace = nullptr;
    m_trackingSeparator = nullptr;
    // The first flexible space before the tracking separator is the one that tracks the sidebar.
    const qsizetype separatorAt = identifiers.indexOf(sidebarTrackingSeparator);
    // The tracking space is the first flexibleSpace before the first separator. For example, with
    // space, flexibleSpace, new, separator, flexibleSpace, separatorAt is 3 and trackingAt is 1.
    // With no separator, trackingAt is -1 and every flexible space is an ordinary one.
    const qsizetype trackingAt = separatorAt < 0 ? -1 : identifiers.mid(0, separatorAt).indexOf(flexibleSpace);
    for (qsizetype at = 0; at < identifiers.size(); ++at) {
        const QString& identifier = identifiers[at];
        if (identifier == sidebarTrackingSeparator) {
            // Only the first separator identifier adds a separator; any later one is skipped.
            m_trackingSeparator = m_trackingSeparator ? m_trackingSeparator : addSeparator();
        } else if (at == trackingAt) {
            // The tracking space starts as a fixed spacer of width 0, and alignWithSidebar sets
            // its width once the layout is known.
            m_trackingSpace = widgetForAction(addSpacer(*this, false));
            m_trackingSpace->setFixedWidth(0);
        } else if (identifier == flexibleSpace || identifier == space) {
            addSpacer(*this, identifier == flexibleSpace);
        } else if (const auto item = fromRawValue<ToolbarItem>(identifier)) {
            addItem(*item);
        }
    }
    m_alignTimer.start();
    if (m_searchField) {
        // Setting the text here emits textChanged when it differs from the stored query the field
        // was given, so searchTextChanged then sees the restored text.
        m_searchField->setText(searchText);
    }
    // New actions start enabled, so they take their enabled state from the handler at once.
    validate();
}

void MainToolbar::addItem(ToolbarItem item)
{
    const ToolbarItemLook look = toolbarItemLook(item);
    QAction* action = nullptr;
    switch (item) {
    case ToolbarItem::New: {
        // Assigning replaces the previous New menu and deletes it. Its action was already deleted
        // in rebuild.
        m_newMenu = std::make_unique<QMenu>();
        QAction* snippet
            = m_newMenu->addAction(symbolIcon(QStringLiteral("custom.append.page.badge.plus")), tr("New Snippet"));
        connect(snippet, &QAction::triggered, this, [this] { m_handlers.newSnippet(); });
        QAction* folder = m_newMenu->addAction(symbolIcon(QStringLiteral("folder.badge.plus")), tr("New Folder"));
        connect(folder, &QAction::triggered, this, [this] { m_handlers.newFolder(); });
        action = addAction(symbolIcon(look.symbolName), look.label);
        action->setMenu(m_newMenu.get());
        break;
    }
    case ToolbarItem::OpenWith:
        addMenuItem(item, [this](QMenu& holder) {
            if (m_handlers.fillOpenWithMenu) {
                m_handlers.fillOpenWithMenu(holder);
            } else {
                fillMenu(holder, nullptr);
            }
        });
        // addMenuItem sets the tooltip and identifier and registers the action and holder itself,
        // so this skips the shared tail below.
        return;
    case ToolbarItem::Share:
        addMenuItem(item, [this](QMenu& holder) {
            if (m_handlers.fillShareMenu) {
                m_handlers.fillShareMenu(holder);
            } else {
                fillMenu(holder, nullptr);
            }
        });
        return;
    case ToolbarItem::Search: {
        m_searchField = new QLineEdit(this);
        m_searchField->setPlaceholderText(look.label);
        m_searchField->setToolTip(look.toolTip);
        m_searchField->setAccessibleName(look.label);
        m_searchField->setClearButtonEnabled(true);
        m_searchField->addAction(symbolIcon(look.symbolName), QLineEdit::LeadingPosition);
        m_searchField->setFixedWidth(searchFieldWidth);
        // The stored query is set before textChanged is connected, so loading it does not call
        // searchTextChanged.
        m_searchField->setText(Shared<QString>(mainWindowSearchQueryKey).get());
        connect(m_searchField, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_handlers.searchTextChanged(text); });
        action = addWidget(m_searchField);
        if (m_handlers.searchFieldMade) {
            m_handlers.searchFieldMade(*m_searchField);
        }
        break;
    }
    default:
        action = addAction(symbolIcon(look.symbolName), look.label);
        connect(action, &QAction::triggered, this, [this, item] { m_handlers.trigger(item); });
        break;
    }
    action->setToolTip(look.toolTip);
    setActionIdentifier(*action, rawValue(item));
    // InstantPopup opens the menu on the first press. Only the New action has a menu when it gets
    // here.
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)); button && action->menu()) {
        button->setPopupMode(QToolButton::InstantPopup);
    }
    m_actions.insert(item, action);
}

void MainToolbar::addMenuItem(ToolbarItem item, std::function<void(QMenu& holder)> fill)
{
    const ToolbarItemLook look = toolbarItemLook(item);
    // Parented to the toolbar and listed in m_holders, so the next rebuild deletes it.
    auto* holder = new QMenu(this);
    QAction* action = addAction(symbolIcon(look.symbolName), look.label);
    action->setMenu(holder);
    action->setToolTip(look.toolTip);
    setActionIdentifier(*action, rawValue(item));
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action))) {
        button->setPopupMode(QToolButton::InstantPopup);
    }
    // The menu is filled when it opens, for the selection of that moment.
    connect(holder, &QMenu::aboutToShow, holder, [holder, fill = std::move(fill)] { fill(*holder); });
    m_holders.insert(item, holder);
    m_actions.insert(item, action);
}

void MainToolbar::validate()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        // The search field stays enabled whatever the handler says.
        if (it.key() == ToolbarItem::Search) {
            continue;
        }
        // Without a validate handler, every item is enabled.
        it.value()->setEnabled(m_handlers.validate ? m_handlers.validate(it.key()) : true);
    }
}

void MainToolbar::setItemShown(ToolbarItem item, bool shown)
{
    QStringList identifiers = m_identifiers;
    const QString identifier = rawValue(item);
    // Does nothing when the item is already in the requested state.
    if (shown == identifiers.contains(identifier)) {
        return;
    }
    if (shown) {
        // Before the search field when it is there, which stays after the items; else before a closing flexible
        // space.
        const qsizetype search = identifiers.indexOf(rawValue(ToolbarItem::Search));
        const bool closingSpace = !identifiers.isEmpty() && identifiers.last() == flexibleSpace;
        // For example, new, separator, copy, flexibleSpace with share shown: there is no search
        // item and there is a closing space, so at is 4 - 1 = 3 and share goes before that space.
        const qsizetype at = search >= 0 ? search : identifiers.size() - (closingSpace ? 1 : 0);
        identifiers.insert(at, identifier);
    } else {
        // Removes every occurrence, although savedItemIdentifiers keeps each item only once.
        identifiers.removeAll(identifier);
    }
    saveItems(identifiers);
}

void MainToolbar::restoreDefaultItems()
{
    // With no value, savedItemIdentifiers returns defaultItemIdentifiers.
    Shared<std::optional<QString>>(mainToolbarItemsKey).set(std::nullopt);
}

void MainToolbar::saveItems(const QStringList& identifiers)
{
    Shared<std::optional<QString>>(mainToolbarItemsKey).set(identifiers.join(u','));
}

std::unique_ptr<QMenu> MainToolbar::makeCustomizationMenu()
{
    auto menu = std::make_unique<QMenu>();
    for (const ToolbarItem item : allCases<ToolbarItem>()) {
        QAction* action = menu->addAction(toolbarItemLook(item).label);
        action->setCheckable(true);
        // Checked for each item that has an action in the current arrangement.
        action->setChecked(m_actions.contains(item));
        connect(action, &QAction::toggled, this, [this, item](bool shown) { setItemShown(item, shown); });
    }
    menu->addSeparator();
    connect(menu->addAction(tr("Restore Default Items")), &QAction::triggered, this, &MainToolbar::restoreDefaultItems);
    return menu;
}

void MainToolbar::trackSidebar(QWidget* sidebar)
{
    if (m_sidebar) {
        // The previous sidebar stops restarting the alignment. A null sidebar ends tracking.
        m_sidebar->removeEventFilter(this);
    }
    m_sidebar = sidebar;
    if (sidebar) {
        sidebar->installEventFilter(this);
    }
    m_alignTimer.start();
}

QWidget* MainToolbar::trackingSeparatorWidget() const
{
    return m_trackingSeparator ? widgetForAction(m_trackingSeparator) : nullptr;
}

bool MainToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sidebar && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        m_alignTimer.start();
    }
    // Only watches; the event always goes on to the base class.
    return QToolBar::eventFilter(watched, event);
}

void MainToolbar::resizeEvent(QResizeEvent* event)
{
    QToolBar::resizeEvent(event);
    m_alignTimer.start();
}

void MainToolbar::showEvent(QShowEvent* event)
{
    QToolBar::showEvent(event);
    m_alignTimer.start(); // the sidebar may have changed while the toolbar was hidden
}

void MainToolbar::alignWithSidebar()
{
    QWidget* separator = trackingSeparatorWidget();
    // Without a tracking space, a separator or a visible sidebar, the space keeps its last width.
    if (!m_sidebar || !m_trackingSpace || !separator || !isVisible() || !m_sidebar->isVisible()) {
        return;
    }
    // Both in the window's coordinates; the other items keep their widths, so the separator moves by as much
    // as the space grows.
    const int sidebarRight = m_sidebar->mapTo(window(), QPoint(m_sidebar->width(), 0)).x();
    const int separatorMiddle = separator->mapTo(window(), QPoint(separator->width() / 2, 0)).x();
    // For example, with the space at 0, the sidebar's right edge at x = 250 and the separator's
    // middle at 120, the width becomes 130. A separator already past the edge clamps the width to
    // 0.
    const int width = std::max(0, m_trackingSpace->width() + sidebarRight - separatorMiddle);
    // Setting the width only when it changes avoids one more layout pass when the toolbar is
    // already aligned.
    if (width != m_trackingSpace->width()) {
        m_trackingSpace->setFixedWidth(width);
    }
}

void MainToolbar::contextMenuEvent(QContextMenuEvent* event)
{
    // Kept in a member so the menu outlives this handler; the next context menu replaces it and
    // deletes it.
    m_customizationMenu = makeCustomizationMenu();
    popUpMenu(*m_customizationMenu, event->globalPos());
    event->accept();
}
