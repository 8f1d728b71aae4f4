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
  AppDelegate/LoginItem.h AppDelegate/LoginItem.cpp
  AppDelegate/UpdateChecker.h AppDelegate/UpdateChecker.cpp
  MenuBarExtra/MenuBarActions.h
  MenuBarExtra/MenuBarExtra.h MenuBarExtra/MenuBarExtra.cpp
)

# Tray images and the bundled stand-ins for menu icons a theme may lack, as :/icons/tray/<name>.svg
# and :/icons/menu/<freedesktop icon name>.svg.
set(quorvane_icon_dir ${PROJECT_SOURCE_DIR}/resources/icons)
qt_add_resources(quorvane_app quorvane_icons
  PREFIX /icons
  BASE ${quorvane_icon_dir}
  FILES
    ${quorvane_icon_dir}/tray/manuBarIconFull.svg
    ${quorvane_icon_dir}/tray/menuBarIconClipboard.svg
    ${quorvane_icon_dir}/tray/menuBarIconSnippets.svg
    ${quorvane_icon_dir}/tray/menuBarIconPaused.svg
    ${quorvane_icon_dir}/menu/window-new.svg
    ${quorvane_icon_dir}/menu/edit-paste.svg
    ${quorvane_icon_dir}/menu/edit-copy.svg
    ${quorvane_icon_dir}/menu/document-open-recent.svg
    ${quorvane_icon_dir}/menu/media-playback-pause.svg
    ${quorvane_icon_dir}/menu/media-playback-start.svg
    ${quorvane_icon_dir}/menu/preferences-system.svg
    ${quorvane_icon_dir}/menu/application-exit.svg
)
include(PasteboardMonitor/FollowUps.cmake OPTIONAL)
include(KeypressMonitor/KeypressMonitor.cmake OPTIONAL)
