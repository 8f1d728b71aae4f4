# The application shell: links, commands from the command line and the session bus, the tray
# menu, launch at login, update notices and the window controllers.
target_sources(quorvane_app PRIVATE
  Settings/SelectedSettingPane.h
  AppDelegate/URLSchemeActions.h AppDelegate/URLSchemeActions.cpp
  AppDelegate/URLSchemeHandler.h AppDelegate/URLSchemeHandler.cpp
  AppDelegate/ApplicationCommand.h
  AppDelegate/ApplicationCommandHandler.h
  AppDelegate/CommandLine.h AppDelegate/CommandLine.cpp
  AppDelegate/ApplicationCommands.h AppDelegate/ApplicationCommands.cpp
  WindowController/PlaceholderWindow.h WindowController/PlaceholderWindow.cpp
  WindowController/VisibilityFlag.h
  WindowController/WindowController.h WindowController/WindowController.cpp
  PasteList/PasteListWindowController.h PasteList/PasteListWindowController.cpp
  RecentHistories/RecentHistoriesWindowController.h RecentHistories/RecentHistoriesWindowController.cpp
  Settings/SettingsWindowController.h Settings/SettingsWindowController.cpp
  Tutorial/TutorialWindowController.h Tutorial/TutorialWindowController.cpp
  Permissions/AccessibilityRequiredWindowController.h Permissions/AccessibilityRequiredWindowController.cpp
)
