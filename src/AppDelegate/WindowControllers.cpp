#include "AppDelegate/WindowControllers.h"

#include "PasteList/PasteListWindowController.h"
#include "PasteStack/PasteStackWindowController.h"
#include "Permissions/AccessibilityRequiredWindowController.h"
#include "Platform/HotKeys/AppHotKeys.h"
#include "RecentHistories/RecentHistoriesWindowController.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsWindow/SettingsWindowController.h"
#include "SharedValues/Shared.h"
#include "Tutorial/TutorialWindowController.h"
#include "WindowController/WindowController.h"

namespace {

// The controller in `slot`, made with `make` the first time.
template <typename Controller, typename Make> Controller& onFirstUse(std::unique_ptr<Controller>& slot, Make make)
{
    if (!slot) {
        slot = make();
    }
    return *slot;
}

} // namespace

WindowControllers::WindowControllers(const AppServices& services)
    : m_services(services)
    , m_appHotKeys(std::make_unique<AppHotKeys>(services.hotKeyGrabber))
{
}

WindowControllers::~WindowControllers() = default;

WindowController& WindowControllers::windowController()
{
    return onFirstUse(m_windowController, [] { return std::make_unique<WindowController>(); });
}

PasteListWindowController& WindowControllers::pasteListWindowController()
{
    return onFirstUse(m_pasteListWindowController, [] { return std::make_unique<PasteListWindowController>(); });
}

PasteStackWindowController& WindowControllers::pasteStackWindowController()
{
    return onFirstUse(m_pasteStackWindowController, [this] {
        return std::make_unique<PasteStackWindowController>(
            m_services.persistence, m_services.pasteboard, m_services.workspace, *m_appHotKeys,
            m_services.keyEventPoster, m_services.accessibilityProbe,
            [this] { askForKeyboardAccess(AccessibilitySource::PasteStack); }, m_services.followUps);
    });
}

RecentHistoriesWindowController& WindowControllers::recentHistoriesWindowController()
{
    return onFirstUse(
        m_recentHistoriesWindowController, [] { return std::make_unique<RecentHistoriesWindowController>(); });
}

SettingsWindowController& WindowControllers::settingsWindowController()
{
    return onFirstUse(m_settingsWindowController, [] { return std::make_unique<SettingsWindowController>(); });
}

TutorialWindowController& WindowControllers::tutorialWindowController()
{
    return onFirstUse(m_tutorialWindowController, [] { return std::make_unique<TutorialWindowController>(); });
}

AccessibilityRequiredWindowController& WindowControllers::accessibilityRequiredWindowController()
{
    return onFirstUse(m_accessibilityRequiredWindowController,
        [] { return std::make_unique<AccessibilityRequiredWindowController>(); });
}

void WindowControllers::toggleMainWindow()
{
    windowController().toggle();
}

void WindowControllers::togglePasteList()
{
    PasteListWindowController& controller = pasteListWindowController();
    if (!controller.isWindowLoaded()) {
        controller.showPanel();
    } else {
        Shared<bool>(isPasteListVisibleKey).toggle();
    }
}

void WindowControllers::togglePasteStack()
{
    pasteStackWindowController().togglePanel();
}

void WindowControllers::toggleRecentHistories()
{
    RecentHistoriesWindowController& controller = recentHistoriesWindowController();
    if (controller.isWindowLoaded() && controller.isVisible()) {
        controller.hidePanel();
    } else {
        controller.showPanel();
    }
}

void WindowControllers::askForKeyboardAccess(AccessibilitySource source)
{
    Shared<AccessibilitySource>(accessibilitySourceKey).set(source);
    accessibilityRequiredWindowController().showWindow();
}
