target_sources(quorvane_app PRIVATE
  AppDelegate/AppServices.h
  AppDelegate/AppDelegate.h AppDelegate/AppDelegate.cpp
  PasteStack/PasteStackWindowController.h PasteStack/PasteStackWindowController.cpp
  Permissions/PermissionHelper.h Permissions/PermissionHelper.cpp
)
