# Opening links and files, Open With, revealing files and sharing by mail.
target_sources(quorvane_platform PRIVATE
  Platform/DesktopApplication.h Platform/DesktopApplication.cpp
  Platform/Desktop.h
  Platform/DesktopExecLine.h Platform/DesktopExecLine.cpp
  Platform/XdgApplicationIndex.h Platform/XdgApplicationIndex.cpp
  Platform/XdgDesktop.h Platform/XdgDesktop.cpp
  Platform/FakeDesktop.h Platform/FakeDesktop.cpp
  Platform/OpenWith.h Platform/OpenWith.cpp
  Platform/ShareMenu.h Platform/ShareMenu.cpp
)
