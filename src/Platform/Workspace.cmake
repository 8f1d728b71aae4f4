# The desktop around the program: front and running applications, and the desktop entries that name them.
target_sources(quorvane_platform PRIVATE
  Platform/RunningApplication.h
  Platform/Workspace.h
  Platform/DesktopEntry.h Platform/DesktopEntry.cpp
  Platform/DesktopEntryIndex.h Platform/DesktopEntryIndex.cpp
  Platform/ApplicationIcon.h Platform/ApplicationIcon.cpp
  Platform/X11Workspace.h Platform/X11Workspace.cpp
  Platform/FakeWorkspace.h Platform/FakeWorkspace.cpp
)
