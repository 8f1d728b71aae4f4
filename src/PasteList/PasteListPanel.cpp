#include "PasteList/PasteListPanel.h"

#include "Extensions/NamedColor.h"
#include "PasteList/PasteListView.h"
#include "Widgets/WindowBackgroundDrag.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int searchPixelSize = 18;
constexpr int margin = 10;
constexpr int filterIconSide = 18;

} // namespace

PasteListPanel::PasteListPanel(Workspace& workspace, QWidget* parent)
    : KeyPanel(workspace, parent, Qt::FramelessWindowHint)
    , m_listView(new PasteListView(this))
    , m_searchField(new QLineEdit(this))
    , m_filterButton(new QToolButton(this))
{
    setWindowTitle(tr("Paste List"));
    setAccessibleName(tr("Paste List"));
    setFixedSize(panelSize);
    setMovableByWindowBackground(this, true);

    m_filterButton->setPopupMode(QToolButton::InstantPopup);
    m_filterButton->setAutoRaise(true);
    m_filterButton->setIconSize(QSize(filterIconSide, filterIconSide));
    m_filterButton->setFocusPolicy(Qt::TabFocus);
    m_filterButton->setAccessibleName(tr("Filter"));

    QFont searchFont = m_searchField->font();
    searchFont.setPixelSize(searchPixelSize);
    m_searchField->setFont(searchFont);
    m_searchField->setFrame(false);
    m_searchField->setPlaceholderText(tr("Press F to search"));
    m_searchField->setAccessibleName(tr("Search"));
    m_searchField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_searchField->installEventFilter(this);

    m_listView->setAccessibleName(tr("Paste List"));
    m_listView->setFrameShape(QFrame::NoFrame);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView->viewport()->setAutoFillBackground(false);
    m_listView->setAutoFillBackground(false);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(margin, margin, margin, 0);
    top->addWidget(m_filterButton);
    top->addWidget(m_searchField, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 1);
    layout->setSpacing(margin / 2);
    layout->addLayout(top);
    layout->addWidget(m_listView, 1);
    setTabOrder(m_searchField, m_filterButton);
    setTabOrder(m_filterButton, m_listView);
}

bool PasteListPanel::isSearchFieldActive() const
{
    return m_searchField->hasFocus();
}

bool PasteListPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchField && event->type() == QEvent::KeyPress && m_searchKeyHandler) {
        return m_searchKeyHandler(*static_cast<QKeyEvent*>(event));
    }
    return KeyPanel::eventFilter(watched, event);
}

void PasteListPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(namedColor(NamedColor::Separator, palette()));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
