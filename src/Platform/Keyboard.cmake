# Keyboard: synthetic keys, hot keys, global shortcuts, the key monitor and the accessibility probe.
target_sources(quorvane_platform PRIVATE
  Platform/KeyboardXcb.h Platform/KeyboardXcb.cpp Platform/KeyboardXkbProtocol.h
  Platform/X11KeyboardMap.h Platform/X11KeyboardMap.cpp
  Platform/QtKeySymbols.h Platform/QtKeySymbols.cpp
  Platform/KeyEventPoster.h Platform/X11KeyEventPoster.h Platform/X11KeyEventPoster.cpp
  Platform/FakeKeyEventPoster.h Platform/FakeKeyEventPoster.cpp
  Platform/HotKeyGrabber.h Platform/X11HotKeyGrabber.h Platform/X11HotKeyGrabber.cpp
  Platform/FakeHotKeyGrabber.h Platform/FakeHotKeyGrabber.cpp
  Platform/AppHotKeys.h Platform/AppHotKeys.cpp
  Platform/GlobalShortcuts.h Platform/GlobalShortcuts.cpp
  Platform/KeyEvent.h Platform/KeyMonitor.h Platform/X11KeyMonitor.h Platform/X11KeyMonitor.cpp
  Platform/FakeKeyMonitor.h Platform/FakeKeyMonitor.cpp
  Platform/AccessibilityProbe.h Platform/X11AccessibilityProbe.h Platform/X11AccessibilityProbe.cpp
  Platform/FakeAccessibilityProbe.h
)
